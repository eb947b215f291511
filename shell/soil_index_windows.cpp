/*
 * Two dialogs gather laboratory values of soil properties and turn them into a statistics report.
 * Tfrmctct edits a plain list of numbers, while Tfrmctcl joins those numbers with a property name
 * and a calculation method into one SoilIndex and keeps a list of such entries. The path runs from
 * the values dialog through the count label and FieldsIndex into indices_, and from there to
 * WriteIndexReport and the report viewer. In Tfrmctcl, row i of the visible list stands for
 * element i of indices_, so both must change together. Each dialog raises its filling_ flag around
 * its own list changes, because the selection handlers would otherwise overwrite the entry fields.
 */
#include "shell/soil_index_windows.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

#include "model/file_io.h"
#include "model/numbers.h"
#include "model/text.h"
#include "shell/app_state.h"
#include "shell/dialog_kit.h"
#include "soilstats/index_report.h"

namespace fundo {

namespace {

// CountText reads the count back from the label by cutting after the first colon, so the caption
// must hold exactly one colon and end with it, apart from blanks.
const QString kCountCaption = QStringLiteral("Số lượng các chỉ tiêu cục bộ : ");
// Shown for both limits: too many values in one index and too many indices in the list.
const std::string kTooMany = "Số lượng các chỉ tiêu vượt quá giới hạn của chương trình !";

// These are UTF-8 literals, and some carry a trailing blank, so a choice must be trimmed before it
// is compared with a stored name. The same table fills the name box and sets the width of the
// first list column.
const char* const kIndexNames[] = {
    "Dung trọng tự nhiên", "Dung trọng khô", "Dung trọng hạt", "Tỷ trọng",          "Độ rỗng",
    "Hệ số rỗng",          "Độ ẩm",          "Độ bão hòa",     "Giới hạn chảy ",    "Giới hạn dẻo",
    "Chỉ số dẻo",          "Độ sệt",         "Độ chặt tương đối", "Hệ số thấm",     "Hệ số nén",
    "Lực dính đơn vị",     "Góc ma sát trong", "áp lực tiêu chuẩn",
};

QString Trimmed(const QString& text) { return Q(Trim(S(text))); }

// Topic 0 means the button gets no help topic of its own.
QPushButton* Button(QWidget* parent, const QString& caption, const char* name, const QString& hint, int topic = 0) {
    QPushButton* button = MakeButton(parent, caption, name, hint);
    if (topic != 0) {
        SetHelpTopic(button, topic);
    }
    return button;
}

QLabel* Label(QWidget* parent, const QString& caption, const char* name, QWidget* buddy = nullptr) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    if (buddy != nullptr) {
        label->setBuddy(buddy);
    }
    return label;
}

// Average character width of a font as the window system's dialog units
// measure it; 4 horizontal dialog units make one.
int DialogBaseUnit(const QFont& font) {
    // The sample has 52 letters, so width / 26 is twice the average width, and adding 1 before
    // halving rounds to the nearest pixel. A width of 290 gives 11, then 12 / 2 = 6. The lower
    // bound of 1 matters because the tab stop built from this value is used as a divisor.
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return std::max(1, (width / 26 + 1) / 2);
}

// Index names take no typed text: releasing any key but the arrows that
// move through the choices puts back the first choice.
class IndexNameBox : public QComboBox {
public:
    using QComboBox::QComboBox;

protected:
    // The base class handles the key first, so the reset has the last word. Both setters are
    // needed: when choice 0 is already current, setCurrentIndex changes nothing, yet the edit line
    // may still show another text that OnSelected put there. An empty box is left alone, as it has
    // no choice to return to.
    void keyReleaseEvent(QKeyEvent* event) override {
        QComboBox::keyReleaseEvent(event);
        if (event->key() != Qt::Key_Up && event->key() != Qt::Key_Down && count() > 0) {
            setCurrentIndex(0);
            setEditText(itemText(0));
        }
    }
};

// Draws a list entry's TAB-separated fields at fixed column offsets, so
// the fields line up under the headings whatever the width of each name.
class TabbedEntryDelegate : public QStyledItemDelegate {
public:
    TabbedEntryDelegate(std::vector<int> columns, QObject* parent)
        : QStyledItemDelegate(parent), columns_(std::move(columns)) {}

    // The style draws the row without its text, then the fields are drawn one by one, each clipped
    // with an ellipsis to its own column. Without a widget there is no style to ask, and nothing
    // is painted.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const QString text = opt.text;
        // The text is taken out before the style draws the item; otherwise the whole entry would
        // appear a second time under the separate fields.
        opt.text.clear();
        const QWidget* widget = opt.widget;
        QStyle* style = widget != nullptr ? widget->style() : nullptr;
        if (style == nullptr) {
            return;
        }
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        // The same text margin as the list's own items and the headings.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const QRect area =
            style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget).adjusted(margin, 0, -margin, 0);
        const bool selected = (opt.state & QStyle::State_Selected) != 0;
        // The font and pen set here belong to this row only; the painter is shared with the rest
        // of the view, so its state is restored at the end.
        painter->save();
        painter->setFont(opt.font);
        painter->setPen(opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        const QStringList fields = text.split(QLatin1Char('\t'));
        int x = area.left();
        for (int i = 0; i < fields.size(); ++i) {
            // A field starts at its column, or further right if the previous cell already reaches
            // past it. With columns 0 and 200 the first cell ends 4 pixels short, at width 196, x
            // becomes 199, and the second field is moved to 200.
            if (i < static_cast<int>(columns_.size())) {
                x = std::max(x, area.left() + columns_[static_cast<std::size_t>(i)]);
            }
            // The last column runs to the right edge of the area. A field beyond the known columns
            // starts past that edge and gets a cell of width 0.
            const int end = i + 1 < static_cast<int>(columns_.size())
                                ? area.left() + columns_[static_cast<std::size_t>(i) + 1] - 4
                                : area.right();
            const QRect cell(x, area.top(), std::max(0, end - x), area.height());
            const QString shown = opt.fontMetrics.elidedText(fields[i], Qt::ElideRight, cell.width());
            painter->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, shown);
            x = cell.right() + 4;
        }
        painter->restore();
    }

private:
    // Pixel offsets from the left edge of the text area. They must ascend, because each cell takes
    // its right limit from the next offset.
    std::vector<int> columns_;
};

}  // namespace

// ---------------------------------------------------------------------------
// Individual values

Tfrmctct::Tfrmctct(UserInterface& ui, HelpSystem& help, QWidget* parent)
    : QDialog(parent), ui_(ui), help_(help), edit_(new QLineEdit(this)), list_(new QListWidget(this)) {
    setObjectName(QStringLiteral("Tfrmctct"));
    setWindowTitle(QStringLiteral("Các chỉ tiêu riêng"));
    SetHint(this, QStringLiteral("Vào các chỉ tiêu riêng về một tính chất cơ lý"));
    setFont(QFont(QStringLiteral("Tahoma"), 8));

    edit_->setObjectName(QStringLiteral("edi_ctcb"));
    SetHint(edit_, QStringLiteral("Giá trị của chỉ tiêu riêng"));
    list_->setObjectName(QStringLiteral("lstchitieu"));
    SetHint(list_, QStringLiteral("Danh sách các chỉ tiêu riêng trong tập hợp"));
    SetHelpTopic(list_, 28);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setMinimumSize(200, 220);
    MakeLightYellow(edit_);
    MakeLightYellow(list_);

    auto* add = Button(this, QStringLiteral("&Thêm"), "btbthem",
                       QStringLiteral("Đưa chỉ tiêu riêng hiện thời vào tập hợp tính toán"), 35);
    auto* remove = Button(this, QStringLiteral("&Xoá"), "btbxoa",
                          QStringLiteral("Xoá bỏ chỉ tiêu riêng hiện thời trong tập hợp"), 33);
    auto* insert = Button(this, QStringLiteral("&Chèn"), "btbchen",
                          QStringLiteral("Đặt chỉ tiêu riêng vào tập hợp tại vị trí hiện thời"), 34);
    auto* change = Button(this, QStringLiteral("Th&ay đổi "), "btbthaydoi",
                          QStringLiteral("Thay đổi giá trị chỉ tiêu riêng hiện thời"), 32);
    auto* accept = Button(this, QStringLiteral("&Nhận "), "bitb_nhan",
                          QStringLiteral("Chấp nhận các chỉ tiêu riêng đã vào"), 16);
    auto* helpButton = Button(this, QStringLiteral("&Giúp đỡ "), "bitb_giup",
                              QStringLiteral("Các trợ giúp cụ thể về cách vào các chỉ tiêu"));

    connect(add, &QPushButton::clicked, this, &Tfrmctct::AddValue);
    connect(remove, &QPushButton::clicked, this, &Tfrmctct::DeleteValue);
    connect(insert, &QPushButton::clicked, this, &Tfrmctct::InsertValue);
    connect(change, &QPushButton::clicked, this, &Tfrmctct::ChangeValue);
    connect(accept, &QPushButton::clicked, this, &QDialog::accept);
    connect(helpButton, &QPushButton::clicked, this, [this] { help_.ShowTopic(4); });
    // Both signals are needed: currentRowChanged covers the keyboard and a move to another row,
    // while itemClicked also fires on the row that is already current. A click there brings its
    // value back after the box was edited or cleared.
    connect(list_, &QListWidget::currentRowChanged, this, &Tfrmctct::OnSelected);
    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { OnSelected(list_->row(item)); });

    auto* left = new QVBoxLayout;
    left->addWidget(Label(this, QStringLiteral("Giá trị của chỉ tiêu riêng"), "lblgiatri", edit_));
    left->addWidget(edit_);
    left->addSpacing(6);
    left->addWidget(Label(this, QStringLiteral("Giá trị chỉ tiêu riêng"), "lbldanhsach", list_));
    left->addWidget(list_, 1);
    auto* right = new QVBoxLayout;
    // Moves the buttons down by about the height of the label over the entry box, so that the
    // first one stands level with the box.
    right->addSpacing(QFontMetrics(font()).height() + 4);
    for (QPushButton* button : {add, remove, insert, change}) {
        right->addWidget(button);
    }
    right->addStretch(1);
    right->addWidget(accept);
    right->addWidget(helpButton);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addSpacing(6);
    layout->addLayout(right);
    // The window keeps the size the layout asks for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    InstallHelpKey(this, help_);
}

// Runs modally and tells whether the user accepted. Closing in another way does not undo anything:
// the list keeps the changes already made.
bool Tfrmctct::Edit() {
    edit_->setFocus();
    return exec() == QDialog::Accepted;
}

int Tfrmctct::count() const { return list_->count(); }

// The row texts are the only store of the values, so a number set by SetValues comes back with the
// digits FormatGeneral wrote. A row that does not parse is skipped, which would make the result
// shorter than count().
std::vector<double> Tfrmctct::Values() const {
    std::vector<double> values;
    values.reserve(static_cast<std::size_t>(list_->count()));
    for (int i = 0; i < list_->count(); ++i) {
        if (const auto value = ParseNumber(S(list_->item(i)->text()))) {
            values.push_back(*value);
        }
    }
    return values;
}

// Replaces all rows but leaves the entry box as it is. Clearing the list can move the current row,
// hence the flag. The two leading blanks match the form that Entry gives to typed values.
void Tfrmctct::SetValues(const std::vector<double>& values) {
    filling_ = true;
    list_->clear();
    for (double value : values) {
        list_->addItem(QStringLiteral("  ") + Q(FormatGeneral(value)));
    }
    filling_ = false;
}

void Tfrmctct::Clear() {
    filling_ = true;
    edit_->clear();
    list_->clear();
    filling_ = false;
}

// The row form of the typed text: two blanks, then the text without its outer blanks. An empty box
// gives just the two blanks.
QString Tfrmctct::Entry() const { return QStringLiteral("  ") + Trimmed(edit_->text()); }

// Tests the text exactly as it would be stored, leading blanks included, since Values later parses
// that same form.
bool Tfrmctct::Acceptable() const { return IsNumber(S(Entry())); }

// Copies the row into the entry box. Row -1, which Qt reports when nothing is current, is ignored,
// so the box then keeps its text.
void Tfrmctct::OnSelected(int row) {
    if (filling_ || row < 0 || row >= list_->count()) {
        return;
    }
    edit_->setText(Trimmed(list_->item(row)->text()));
}

// Appends the typed value. The limit is the one SoilIndexList sets for a single index, so a full
// list here still fits into one index. The typed text stays in the box after a success.
void Tfrmctct::AddValue() {
    if (!Acceptable()) {
        ui_.ShowNotice("Giá trị chỉ tiêu cục bộ không phù hợp");
    } else if (list_->count() >= static_cast<int>(SoilIndexList::kMaxValues)) {
        ui_.ShowNotice(kTooMany);
    } else {
        filling_ = true;
        list_->addItem(Entry());
        filling_ = false;
        edit_->setFocus();
    }
}

// The value goes in front of the selected row: with 5, 6, 7 and the 6 selected, typing 9 gives 5,
// 9, 6, 7. The 6 stays current, so several inserts in a row end up in the order they were typed.
void Tfrmctct::InsertValue() {
    const int row = list_->currentRow();
    if (list_->count() == 0 || row < 0) {
        ui_.ShowNotice("Số lượng chỉ tiêu tính toán bằng 0 hoặc bạn chưa chọn");
    } else if (list_->count() >= static_cast<int>(SoilIndexList::kMaxValues)) {
        ui_.ShowNotice(kTooMany);
    } else if (!Acceptable()) {
        ui_.ShowNotice("Giá trị chỉ tiêu cục bộ không hpù hợp");
    } else {
        filling_ = true;
        list_->insertItem(row, Entry());
        filling_ = false;
    }
    edit_->setFocus();
}

// A bad number and a missing selection share one notice. No flag is needed, because setText does
// not move the current row.
void Tfrmctct::ChangeValue() {
    const int row = list_->currentRow();
    if (Acceptable() && row >= 0 && row < list_->count()) {
        list_->item(row)->setText(Entry());
    } else {
        ui_.ShowNotice("Giá trị chỉ tiêu cục bộ không phù hợp hoặc bạn chưa chọn");
    }
    edit_->setFocus();
}

void Tfrmctct::DeleteValue() {
    const int row = list_->currentRow();
    if (list_->count() == 0 || row < 0) {
        ui_.ShowNotice("Số lượng chỉ tiêu tính toán bằng 0 hoặc bạn chưa chọn chỉ tiêu");
        return;
    }
    filling_ = true;
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete list_->takeItem(row);
    // The row that moves up becomes current; after the last row goes, nothing is. Of three rows,
    // deleting row 1 leaves two and keeps row 1 current, while deleting row 2 gives -1.
    list_->setCurrentRow(row < list_->count() ? row : -1);
    filling_ = false;
    // The box ends up empty even when a neighbour is now current, since the handler was muted.
    // Clicking that row loads its value.
    edit_->clear();
}

// ---------------------------------------------------------------------------
// Statistics

Tfrmctcl::Tfrmctcl(UserInterface& ui, HelpSystem& help, Tfrm_text& text, QWidget* parent)
    : QDialog(parent),
      ui_(ui),
      help_(help),
      text_(text),
      values_(new Tfrmctct(ui, help, this)),
      name_(new IndexNameBox(this)),
      count_(new QLabel(kCountCaption + QStringLiteral("0"), this)),
      methods_(new QButtonGroup(this)),
      list_(new QListWidget(this)) {
    setObjectName(QStringLiteral("Tfrmctcl"));
    const QString caption = QStringLiteral("Xử lý các chỉ tiêu cơ lý của đất");
    setWindowTitle(caption);
    SetHint(this, caption);
    const QFont font(QStringLiteral("Tahoma"), 8);
    setFont(font);

    // The index being edited.
    auto* group = new QGroupBox(QStringLiteral(" Các thông số về chỉ tiêu cơ lý của đất "), this);
    group->setObjectName(QStringLiteral("grbthongso"));
    SetHelpTopic(group, 29);
    // The box was created in the initializer list, before the group existed, so it moves into the
    // group only now.
    name_->setParent(group);
    name_->setObjectName(QStringLiteral("combochitieu"));
    SetHint(name_, QStringLiteral("Tên chỉ tiêu cơ lý của đất"));
    // Editable but read-only: the program can show any text through setEditText, even a name
    // outside the choices, while the user can only pick from the list.
    name_->setEditable(true);
    name_->lineEdit()->setReadOnly(true);
    name_->setInsertPolicy(QComboBox::NoInsert);
    name_->setMaxVisibleItems(18);
    for (const char* choice : kIndexNames) {
        name_->addItem(QString::fromUtf8(choice));
    }
    name_->setCurrentIndex(0);
    name_->setMinimumWidth(200);
    MakeLightYellow(name_);
    count_->setParent(group);
    count_->setObjectName(QStringLiteral("lblslct"));
    SetHint(count_, QStringLiteral("Số lượng các chỉ tiêu cục bộ , từ đó xác định các chỉ tiêu tính toán"));
    auto* details = Button(group, QStringLiteral("C&hi tiết..."), "btbchitiet",
                           QStringLiteral("Vào các giá trị của các chỉ tiêu cục bộ "));
    connect(details, &QPushButton::clicked, this, &Tfrmctcl::ShowDetails);

    auto* methodsBox = new QGroupBox(QStringLiteral(" Phương pháp xác định chỉ tiêu tính toán "), group);
    methodsBox->setObjectName(QStringLiteral("rgrpp"));
    SetHint(methodsBox, QStringLiteral("Phương pháp xác suất thống kê nhằm xác định các chỉ tiêu tính toán"));
    methodA_ = new QRadioButton(QStringLiteral("Phương pháp sai số bình phương trung bình (A)"), methodsBox);
    methodA_->setObjectName(QStringLiteral("rdbA"));
    methodB_ = new QRadioButton(QStringLiteral("Phương pháp trị số trung bình cực tiểu (B)"), methodsBox);
    methodB_->setObjectName(QStringLiteral("rdbB"));
    // The button group makes the two methods exclude each other. Neither is checked at this point,
    // so the commands must test whether a method has been chosen.
    methods_->addButton(methodA_);
    methods_->addButton(methodB_);
    auto* methodsLayout = new QVBoxLayout(methodsBox);
    methodsLayout->addWidget(methodA_);
    methodsLayout->addWidget(methodB_);

    auto* groupLayout = new QGridLayout(group);
    groupLayout->addWidget(Label(group, QStringLiteral("Loại chỉ tiêu"), "lblloaichitieu", name_), 0, 0);
    groupLayout->addWidget(name_, 0, 1);
    groupLayout->addWidget(count_, 1, 0, 1, 2);
    groupLayout->addWidget(details, 1, 2);
    groupLayout->addWidget(methodsBox, 2, 0, 1, 3);
    groupLayout->setColumnStretch(1, 1);

    // The list: its entries' fields stand at tab stops every 40 dialog
    // units, beyond the widest heading or name before them.
    list_->setObjectName(QStringLiteral("lstchitieu"));
    SetHint(list_, QStringLiteral("Danh sách các chỉ tiêu tính toán"));
    SetHelpTopic(list_, 28);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    MakeLightYellow(list_);
    const QFontMetrics metrics(font);
    // Forty horizontal dialog units are ten average characters, so a base unit of 6 pixels gives a
    // stop of 60.
    const int stop = 10 * DialogBaseUnit(font);
    // Gives the first tab stop strictly to the right of x. With a stop of 60, both 120 and 130
    // lead to 180, so a text ending exactly on a stop still gets a gap.
    auto beyond = [stop](int x) { return (x / stop + 1) * stop; };
    const QString headings[] = {QStringLiteral("Tên chỉ tiêu"), QStringLiteral("Số lượng chỉ tiêu cục bộ"),
                                QStringLiteral("Phương pháp xác định")};
    int widestName = metrics.horizontalAdvance(headings[0]);
    for (const char* choice : kIndexNames) {
        widestName = std::max(widestName, metrics.horizontalAdvance(Q(PadLabel(Trim(choice), 25))));
    }
    // With a stop of 60, a widest name of 170 and a second heading of 130 pixels, the columns are
    // 0, 180 (beyond 174) and 360 (beyond 322).
    std::vector<int> columns{0, beyond(widestName + 4)};
    columns.push_back(beyond(columns[1] + metrics.horizontalAdvance(headings[1]) + 12));
    list_->setItemDelegate(new TabbedEntryDelegate(columns, list_));
    auto* headingRow = new QWidget(this);
    headingRow->setObjectName(QStringLiteral("pnltieude"));
    // List frame plus the margin that TabbedEntryDelegate::paint adds. The two calculations must
    // stay alike, or the headings no longer stand over their fields.
    const int textLeft = list_->frameWidth() + style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list_) + 1;
    const char* headingNames[] = {"lbltenchitieu", "lblsoluong", "lblphuongphap"};
    for (int i = 0; i < 3; ++i) {
        QLabel* heading = Label(headingRow, headings[i], headingNames[i]);
        // The heading row has no layout, so each label must size itself and is placed by hand. For
        // the same reason the row gets its height and minimum width explicitly below.
        heading->adjustSize();
        heading->move(textLeft + columns[static_cast<std::size_t>(i)], 0);
    }
    // Room for the margins on both sides, the third heading with a little slack, and a vertical
    // scroll bar, so the bar does not cover the last column.
    const int listWidth = textLeft * 2 + columns[2] + metrics.horizontalAdvance(headings[2]) + 8 +
                          style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list_);
    headingRow->setFixedHeight(metrics.height() + 2);
    headingRow->setMinimumWidth(listWidth);
    list_->setMinimumSize(listWidth, 170);

    // Commands.
    auto* add = Button(this, QStringLiteral("&Thêm"), "btbthem",
                       QStringLiteral("Chấp nhận chỉ tiêu hiện thời vào trong danh sách"), 35);
    auto* remove = Button(this, QStringLiteral("&Xoá"), "btbxoa",
                          QStringLiteral("Xoá bỏ chỉ tiêu tại vị tríhiện thời trong danh sách"), 33);
    auto* insert = Button(this, QStringLiteral("&Chèn"), "btbchen",
                          QStringLiteral("Chèn chỉ tiêu vào vị trí hiện thời trong danh sách"), 34);
    auto* change = Button(this, QStringLiteral("Th&ay đổi "), "btbthaydoi",
                          QStringLiteral("Thay đổi các số liệu về chỉ tiêu hện thời"), 32);
    auto* report = Button(this, QStringLiteral("&Báo cáo..."), "btbbaocao",
                          QStringLiteral("Lập báo cáo về giá trị các chỉ tiêu tính toán"));
    // Carrying the results into the problem's soil layers is not offered:
    // the button stays, and does nothing.
    auto* transfer = Button(this, QStringLiteral("C&huyển..."), "btbchuyen",
                            QStringLiteral("Chuyển các kết quả tính toán sang phần số liệu về đất để tính toán móng đơn"));
    auto* accept = Button(this, QStringLiteral("&Nhận "), "bitb_nhan",
                          QStringLiteral("Chấp nhận danh sách các chỉ tiêu đã đưa vào"), 16);
    auto* helpButton = Button(this, QStringLiteral("&Giúp đỡ "), "bitb_giup",
                              QStringLiteral("Các trợ giúp cụ thể khi đưa các chỉ tiêu cơ lý vào tính toán"));

    connect(add, &QPushButton::clicked, this, &Tfrmctcl::AddIndex);
    connect(remove, &QPushButton::clicked, this, &Tfrmctcl::DeleteIndex);
    connect(insert, &QPushButton::clicked, this, &Tfrmctcl::InsertIndex);
    connect(change, &QPushButton::clicked, this, &Tfrmctcl::ChangeIndex);
    connect(report, &QPushButton::clicked, this, &Tfrmctcl::MakeReport);
    connect(accept, &QPushButton::clicked, this, &QDialog::accept);
    connect(helpButton, &QPushButton::clicked, this, [this] { help_.ShowTopic(4); });
    connect(list_, &QListWidget::currentRowChanged, this, &Tfrmctcl::OnSelected);
    // Clicking the row that is already current reloads its fields, for instance after they were
    // edited or after a deletion reset them.
    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { OnSelected(list_->row(item)); });

    auto* left = new QVBoxLayout;
    left->addWidget(group);
    left->addSpacing(6);
    left->addWidget(headingRow);
    left->addWidget(list_, 1);
    auto* right = new QVBoxLayout;
    for (QPushButton* button : {add, remove, insert, change}) {
        right->addWidget(button);
    }
    right->addSpacing(12);
    right->addWidget(report);
    right->addWidget(transfer);
    right->addStretch(1);
    right->addWidget(accept);
    right->addWidget(helpButton);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addSpacing(6);
    layout->addLayout(right);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Tab order as the window reads, top to bottom, then the commands.
    const QList<QWidget*> order{name_, details, methodA_, methodB_, list_, add, remove, insert, change,
                                report, transfer, accept, helpButton};
    for (qsizetype i = 1; i < order.size(); ++i) {
        QWidget::setTabOrder(order[i - 1], order[i]);
    }
    InstallHelpKey(this, help_);
}

// The result of exec is ignored because each command has already changed indices_; accepting or
// closing makes no difference to the list.
void Tfrmctcl::Edit() { exec(); }

// Any method other than MeanSquareError maps to button B.
QRadioButton* Tfrmctcl::methodButton(IndexMethod method) const {
    return method == IndexMethod::MeanSquareError ? methodA_ : methodB_;
}

// The label itself stores the count: the part after the colon, trimmed, so a caption ending in ":
// 12" gives "12". A label without a colon gives an empty text.
QString Tfrmctcl::CountText() const {
    const QString label = count_->text();
    const qsizetype colon = label.indexOf(QLatin1Char(':'));
    return colon < 0 ? QString() : Trimmed(label.mid(colon + 1));
}

void Tfrmctcl::SetCount(const QString& countText) { count_->setText(kCountCaption + countText); }

// Collects the fields into a new index without checking them. The method falls back to
// MeanSquareError when neither button is checked, so callers must look at hasMethod before they
// use it. The count comes from the label and the values from the other dialog, and the two may
// differ.
SoilIndex Tfrmctcl::FieldsIndex(bool& hasMethod) const {
    SoilIndex index;
    index.name = S(Trimmed(name_->currentText()));
    index.countText = S(CountText());
    hasMethod = methodA_->isChecked() || methodB_->isChecked();
    index.method = methodB_->isChecked() ? IndexMethod::MeanMinimum : IndexMethod::MeanSquareError;
    index.values = values_->Values();
    return index;
}

// The label follows the values dialog only when that was accepted. After any other way of closing
// it, the old count stays although the values may have changed.
void Tfrmctcl::ShowDetails() {
    if (values_->Edit()) {
        SetCount(QString::number(values_->count()));
    }
}

// Appends an index built from the fields, once it has a name, a method and values and the list has
// room. The first test that fails decides which notice appears.
void Tfrmctcl::AddIndex() {
    bool hasMethod = false;
    SoilIndex index = FieldsIndex(hasMethod);
    if (index.name.empty()) {
        ui_.ShowNotice("Bạn chưa chọn tên chỉ tiêu");
    } else if (!hasMethod) {
        ui_.ShowNotice("Bạn chưa chọn phương pháp tính toán chỉ tiêu");
    } else if (index.countText == "0" || index.values.empty()) {
        // An index without values has no design value; the label can still
        // show a count when its values were deleted without accepting.
        ui_.ShowNotice("Chưa có số liệu chi tiết về chỉ tiêu tính toán");
    } else if (indices_.full()) {
        ui_.ShowNotice(kTooMany);
    } else {
        // The row text must be made before the index is moved into indices_, since a moved-from
        // index can no longer be relied on.
        const QString entry = Q(ListEntry(index));
        // The visible row is added only if the store took the index; otherwise rows and indices
        // would no longer match.
        if (indices_.Append(std::move(index))) {
            filling_ = true;
            list_->addItem(entry);
            filling_ = false;
        }
    }
}

// Puts the new index in front of the selected row, at the same position in the store and in the
// list. OnSelected, ChangeIndex and DeleteIndex use the row number directly as the position in
// indices_.
void Tfrmctcl::InsertIndex() {
    const int row = list_->currentRow();
    bool hasMethod = false;
    SoilIndex index = FieldsIndex(hasMethod);
    if (list_->count() == 0 || row < 0) {
        ui_.ShowNotice("Số lượng các chỉ tiêu tính toán bằng 0 hoặc bạn chưa chọn");
    } else if (!hasMethod) {
        ui_.ShowNotice("Bạn chưa chọn phương pháp xác định chỉ tiêu tính toán");
    } else if (index.countText == "0" || index.values.empty()) {
        ui_.ShowNotice("Số lượng các chỉ tiêu cục bộ bằng 0");
        name_->setFocus();
    } else if (indices_.full()) {
        ui_.ShowNotice(kTooMany);
    } else {
        const QString entry = Q(ListEntry(index));
        if (indices_.Insert(static_cast<std::size_t>(row), std::move(index))) {
            filling_ = true;
            list_->insertItem(row, entry);
            filling_ = false;
        }
        name_->setFocus();
    }
}

// Overwrites the selected index with the current fields. The number of indices does not grow, so
// there is no test for a full list, and the row text changes only if the store accepted the
// replacement.
void Tfrmctcl::ChangeIndex() {
    const int row = list_->currentRow();
    bool hasMethod = false;
    SoilIndex index = FieldsIndex(hasMethod);
    if (row < 0 || row >= list_->count()) {
        ui_.ShowNotice("Bạn chưa chọn chỉ tiêu tính toán");
    } else if (!hasMethod) {
        ui_.ShowNotice("Bạn chưa chọn phương pháp xác định chỉ tiêu tính toán");
    } else if (index.countText == "0" || index.values.empty()) {
        ui_.ShowNotice("Số lượng các chỉ tiêu cục bộ bằng 0");
        name_->setFocus();
    } else {
        const QString entry = Q(ListEntry(index));
        if (indices_.Replace(static_cast<std::size_t>(row), std::move(index))) {
            list_->item(row)->setText(entry);
        }
        name_->setFocus();
    }
}

void Tfrmctcl::DeleteIndex() {
    const int row = list_->currentRow();
    if (list_->count() == 0 || row < 0) {
        ui_.ShowNotice("Chưa có số liệu về chỉ tiêu tính toán hoặc bạn chưa chọn");
        return;
    }
    // The store loses its element first, and the row goes while the handler is muted. In between,
    // the row numbers and the store do not agree, so OnSelected must not run.
    indices_.Remove(static_cast<std::size_t>(row));
    filling_ = true;
    delete list_->takeItem(row);
    list_->setCurrentRow(row < list_->count() ? row : -1);
    filling_ = false;
    ResetFields();
}

// Brings the fields back to a neutral state with method A and no values. The current name choice
// is kept, but its own text is written again in case OnSelected left another one; with no current
// choice the first is shown.
void Tfrmctcl::ResetFields() {
    name_->setEditText(name_->itemText(std::max(0, name_->currentIndex())));
    SetCount(QStringLiteral("0"));
    methodA_->setChecked(true);
    values_->Clear();
}

// Loads a stored index back into the fields and the values dialog. The row is checked against the
// store rather than the list, because the store is what gets read.
void Tfrmctcl::OnSelected(int row) {
    if (filling_ || row < 0 || static_cast<std::size_t>(row) >= indices_.size()) {
        return;
    }
    const SoilIndex& index = indices_.at(static_cast<std::size_t>(row));
    const QString name = Q(index.name);
    for (int i = 0; i < name_->count(); ++i) {
        // Choices are trimmed for the comparison because stored names have no outer blanks: "Giới
        // hạn chảy " must still be found for "Giới hạn chảy".
        if (Trimmed(name_->itemText(i)) == name) {
            name_->setCurrentIndex(i);
            break;
        }
    }
    // Shows the stored name even when no choice matches it, in which case the box keeps its
    // earlier current choice.
    name_->setEditText(name);
    SetCount(Q(index.countText));
    // The count shown decides how many values come back; it never reaches
    // beyond the values the index holds.
    bool ok = false;
    const int shown = Q(index.countText).toInt(&ok);
    // With five stored values, a count text of "3" loads the first three, "9" is cut to five, and
    // a text that is not a whole number loads all five.
    const auto n = static_cast<std::size_t>(ok ? std::clamp(shown, 0, index.n()) : index.n());
    values_->SetValues(std::vector<double>(index.values.begin(), index.values.begin() + static_cast<std::ptrdiff_t>(n)));
    methodButton(index.method)->setChecked(true);
}

// Writes the report and opens it in the text window. A FileError ends in a notice with the path
// and the reason, and nothing is opened. The viewer is called outside the try block, so a failure
// there is not reported as a failed write.
void Tfrmctcl::MakeReport() {
    std::string path;
    try {
        path = WriteIndexReport(indices_, ui_);
    } catch (const FileError& e) {
        ui_.ShowNotice("Không ghi được tệp " + e.path() + ": " + e.reason());
        return;
    }
    text_.ViewReport(Q(path));
}

}  // namespace fundo
