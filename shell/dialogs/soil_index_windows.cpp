/*
 * Two dialogs for statistics on soil properties: one edits the measured values of a single index,
 * the other collects such indices and has a report made of them. The statistics window owns the
 * values window; it reads the values out when an index is added, inserted or changed, and puts
 * them back when a row of its list is selected. Its list shows one line per stored index, so a row
 * number is also a position in indices_ and both must change together. In both windows filling_ is
 * raised while code changes a list, so that the selection handler leaves the entry fields alone.
 */
#include "shell/dialogs/soil_index_windows.h"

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
#include "shell/dialogs/dialog_kit.h"
#include "shell/main/app_state.h"
#include "soilstats/index_report.h"

namespace fundo {

namespace {

// CountText finds the count again by looking for the first colon in the label, so this caption
// must keep exactly one colon, placed right before the number.
const QString kCountCaption = QStringLiteral("Số lượng các chỉ tiêu cục bộ : ");
// Shared by both windows: it reports a full list of values as well as a full list of indices.
const std::string kTooMany = "Số lượng các chỉ tiêu vượt quá giới hạn của chương trình !";

// An index stores the text of its name, not its position here, and OnSelected finds the choice
// again by comparing trimmed texts. The first entry is the one the name box falls back to. Blanks
// at the end, as in "Giới hạn chảy ", do no harm because the names are trimmed before they are
// stored, compared or measured.
const char* const kIndexNames[] = {
    "Dung trọng tự nhiên", "Dung trọng khô", "Dung trọng hạt", "Tỷ trọng",          "Độ rỗng",
    "Hệ số rỗng",          "Độ ẩm",          "Độ bão hòa",     "Giới hạn chảy ",    "Giới hạn dẻo",
    "Chỉ số dẻo",          "Độ sệt",         "Độ chặt tương đối", "Hệ số thấm",     "Hệ số nén",
    "Lực dính đơn vị",     "Góc ma sát trong", "áp lực tiêu chuẩn",
};

QString Trimmed(const QString& text) { return Q(Trim(S(text))); }

// Average character width of a font as the window system's dialog units
// measure it; 4 horizontal dialog units make one.
int DialogBaseUnit(const QFont& font) {
    // The sample holds 52 letters, so the average is width / 52, rounded to the nearest pixel by
    // halving width / 26 after adding one. A width of 364 gives 14, then 15 / 2 = 7; a width of
    // 390 gives 15, then 16 / 2 = 8. The lower bound of 1 keeps the tab stop derived from it above
    // zero, since BuildIndexList divides by that stop.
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
    // The base class handles the key first, so the reset has the last word. The empty-box test is
    // needed because there is no item 0 to go back to then.
    void keyReleaseEvent(QKeyEvent* event) override {
        QComboBox::keyReleaseEvent(event);
        if (event->key() != Qt::Key_Up && event->key() != Qt::Key_Down && count() > 0) {
            setCurrentIndex(0);
            // OnSelected can leave an edit text that matches no choice, so the text is written
            // along with the index.
            setEditText(itemText(0));
        }
    }
};

// Draws a list entry's TAB-separated fields at fixed column offsets, so
// the fields line up under the headings whatever the width of each name.
class TabbedEntryDelegate : public QStyledItemDelegate {
public:
    // The offsets are pixels from the left edge of the text area, in ascending order. The parent
    // owns the delegate, because a view does not take ownership of the one it is given.
    TabbedEntryDelegate(std::vector<int> columns, QObject* parent)
        : QStyledItemDelegate(parent), columns_(std::move(columns)) {}

    // Works in two passes: the style draws the item without its text, which gives the background,
    // selection and focus look, and then the fields are drawn on top one by one.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const QString text = opt.text;
        // Without this the style would draw the whole entry, TABs included, underneath the
        // separate fields.
        opt.text.clear();
        const QWidget* widget = opt.widget;
        QStyle* style = widget != nullptr ? widget->style() : nullptr;
        // The style comes from the view's widget; an option without a widget draws nothing.
        if (style == nullptr) {
            return;
        }
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        // The same text margin as the list's own items and the headings.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const QRect area =
            style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget).adjusted(margin, 0, -margin, 0);
        const bool selected = (opt.state & QStyle::State_Selected) != 0;
        // The painter is shared by the items of the view, so the font and pen set here are put
        // back at the end.
        painter->save();
        painter->setFont(opt.font);
        painter->setPen(opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        const QStringList fields = text.split(QLatin1Char('\t'));
        int x = area.left();
        for (int i = 0; i < fields.size(); ++i) {
            if (i < static_cast<int>(columns_.size())) {
                // A field starts at its column but never left of where the previous one ended.
                // Fields beyond the last column have no offset and simply follow on.
                x = std::max(x, area.left() + columns_[static_cast<std::size_t>(i)]);
            }
            // A field ends 4 pixels before the next column, or at the right edge when no column
            // follows. With columns 0, 210 and 420, the first field gets 206 pixels and the second
            // runs from 210 to 416; longer text is cut with an ellipsis instead of running into
            // its neighbour.
            const int end = i + 1 < static_cast<int>(columns_.size())
                                ? area.left() + columns_[static_cast<std::size_t>(i) + 1] - 4
                                : area.right();
            // In a very narrow list the end can lie left of the start; the width is then 0 rather
            // than negative.
            const QRect cell(x, area.top(), std::max(0, end - x), area.height());
            const QString shown = opt.fontMetrics.elidedText(fields[i], Qt::ElideRight, cell.width());
            painter->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, shown);
            x = cell.right() + 4;
        }
        painter->restore();
    }

private:
    std::vector<int> columns_;
};

}  // namespace

// ---------------------------------------------------------------------------
// Individual values

SoilIndexValuesWindow::SoilIndexValuesWindow(UserInterface& ui, HelpSystem& help, QWidget* parent)
    : QDialog(parent), ui_(ui), help_(help), valueEdit_(new QLineEdit(this)), valueList_(new QListWidget(this)) {
    setObjectName(QStringLiteral("Tfrmctct"));
    setWindowTitle(QStringLiteral("Các chỉ tiêu riêng"));
    SetHint(this, QStringLiteral("Vào các chỉ tiêu riêng về một tính chất cơ lý"));
    setFont(ProgramFont());

    valueEdit_->setObjectName(QStringLiteral("edi_ctcb"));
    SetHint(valueEdit_, QStringLiteral("Giá trị của chỉ tiêu riêng"));
    valueList_->setObjectName(QStringLiteral("lstchitieu"));
    SetHint(valueList_, QStringLiteral("Danh sách các chỉ tiêu riêng trong tập hợp"));
    SetHelpTopic(valueList_, 28);
    valueList_->setSelectionMode(QAbstractItemView::SingleSelection);
    valueList_->setMinimumSize(200, 220);
    MakeLightYellow(valueEdit_);
    MakeLightYellow(valueList_);

    const ListCommandButtons commands =
        MakeListCommandButtons(this, QStringLiteral("Đưa chỉ tiêu riêng hiện thời vào tập hợp tính toán"),
                               QStringLiteral("Xoá bỏ chỉ tiêu riêng hiện thời trong tập hợp"),
                               QStringLiteral("Đặt chỉ tiêu riêng vào tập hợp tại vị trí hiện thời"),
                               QStringLiteral("Thay đổi giá trị chỉ tiêu riêng hiện thời"));
    auto* accept = MakeButton(this, QStringLiteral("&Nhận "), "bitb_nhan",
                              QStringLiteral("Chấp nhận các chỉ tiêu riêng đã vào"), 16);
    auto* helpButton = MakeButton(this, QStringLiteral("&Giúp đỡ "), "bitb_giup",
                                  QStringLiteral("Các trợ giúp cụ thể về cách vào các chỉ tiêu"));

    connect(commands.add, &QPushButton::clicked, this, &SoilIndexValuesWindow::AddValue);
    connect(commands.remove, &QPushButton::clicked, this, &SoilIndexValuesWindow::DeleteValue);
    connect(commands.insert, &QPushButton::clicked, this, &SoilIndexValuesWindow::InsertValue);
    connect(commands.change, &QPushButton::clicked, this, &SoilIndexValuesWindow::ChangeValue);
    connect(accept, &QPushButton::clicked, this, &QDialog::accept);
    connect(helpButton, &QPushButton::clicked, this, [this] { help_.ShowTopic(4); });
    // Both signals are needed: currentRowChanged covers the keyboard and moves to another row, but
    // a click on the row that is already current does not send it. The click signal lets the user
    // load that value again, for instance after typing over it or after a deletion moved the
    // selection.
    connect(valueList_, &QListWidget::currentRowChanged, this, &SoilIndexValuesWindow::OnSelected);
    connect(valueList_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { OnSelected(valueList_->row(item)); });

    auto* left = new QVBoxLayout;
    left->addWidget(MakeLabel(this, QStringLiteral("Giá trị của chỉ tiêu riêng"), "lblgiatri", valueEdit_));
    left->addWidget(valueEdit_);
    left->addSpacing(6);
    left->addWidget(MakeLabel(this, QStringLiteral("Giá trị chỉ tiêu riêng"), "lbldanhsach", valueList_));
    left->addWidget(valueList_, 1);
    auto* right = new QVBoxLayout;
    // Leaves room for one line of text, so that the buttons start roughly level with the entry box
    // and not with the label above it.
    right->addSpacing(QFontMetrics(font()).height() + 4);
    for (QPushButton* button : {commands.add, commands.remove, commands.insert, commands.change}) {
        right->addWidget(button);
    }
    right->addStretch(1);
    right->addWidget(accept);
    right->addWidget(helpButton);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addSpacing(6);
    layout->addLayout(right);
    // The dialog takes the size its layout asks for and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    InstallHelpKey(this, help_);
}

// Runs modally and tells whether the user accepted. Closing it another way undoes nothing: the
// list keeps its edits, and Values() returns them from then on.
bool SoilIndexValuesWindow::Edit() {
    valueEdit_->setFocus();
    return exec() == QDialog::Accepted;
}

int SoilIndexValuesWindow::count() const { return valueList_->count(); }

// The list texts are the only store of the values, so they are parsed again on each call. An entry
// that does not parse is left out, in which case the result is shorter than count().
std::vector<double> SoilIndexValuesWindow::Values() const {
    std::vector<double> values;
    values.reserve(static_cast<std::size_t>(valueList_->count()));
    for (int i = 0; i < valueList_->count(); ++i) {
        if (const auto value = ParseNumber(S(valueList_->item(i)->text()))) {
            values.push_back(*value);
        }
    }
    return values;
}

// Replaces the whole list but leaves the entry box as it was; Clear empties both.
void SoilIndexValuesWindow::SetValues(const std::vector<double>& values) {
    filling_ = true;
    valueList_->clear();
    for (double value : values) {
        valueList_->addItem(QStringLiteral("  ") + Q(FormatGeneral(value)));
    }
    filling_ = false;
}

void SoilIndexValuesWindow::Clear() {
    filling_ = true;
    valueEdit_->clear();
    valueList_->clear();
    filling_ = false;
}

// The form in which a value enters the list: two leading blanks, then the typed text without its
// outer blanks. OnSelected trims the blanks off again.
QString SoilIndexValuesWindow::Entry() const { return QStringLiteral("  ") + Trimmed(valueEdit_->text()); }

// Tests the text exactly as it would be stored, leading blanks included. AddValue, InsertValue and
// ChangeValue depend on this to keep non-numbers out of the list.
bool SoilIndexValuesWindow::Acceptable() const { return IsNumber(S(Entry())); }

void SoilIndexValuesWindow::OnSelected(int row) {
    // A row of -1 means that nothing is current, as after the list is cleared or its last entry
    // deleted.
    if (filling_ || row < 0 || row >= valueList_->count()) {
        return;
    }
    valueEdit_->setText(Trimmed(valueList_->item(row)->text()));
}

// Appends the typed value if it is a number and there is room. The text stays in the box
// afterwards, and the focus returns there only on success.
void SoilIndexValuesWindow::AddValue() {
    if (!Acceptable()) {
        ui_.ShowNotice("Giá trị chỉ tiêu cục bộ không phù hợp");
    } else if (valueList_->count() >= static_cast<int>(SoilIndexList::kMaxValues)) {
        ui_.ShowNotice(kTooMany);
    } else {
        filling_ = true;
        valueList_->addItem(Entry());
        filling_ = false;
        valueEdit_->setFocus();
    }
}

// Puts the typed value before the current row: with row 2 current, the new value becomes row 2 and
// the old one moves to row 3. It needs a current row, so the first value of an empty list has to
// come through AddValue.
void SoilIndexValuesWindow::InsertValue() {
    const int row = valueList_->currentRow();
    if (valueList_->count() == 0 || row < 0) {
        ui_.ShowNotice("Số lượng chỉ tiêu tính toán bằng 0 hoặc bạn chưa chọn");
    } else if (valueList_->count() >= static_cast<int>(SoilIndexList::kMaxValues)) {
        ui_.ShowNotice(kTooMany);
    } else if (!Acceptable()) {
        ui_.ShowNotice("Giá trị chỉ tiêu cục bộ không hpù hợp");
    } else {
        // Inserting above the current item shifts its row number, and the signal for that would
        // otherwise overwrite what the user typed.
        filling_ = true;
        valueList_->insertItem(row, Entry());
        filling_ = false;
    }
    valueEdit_->setFocus();
}

// The number of values stays the same, so the limit is not tested. One notice covers both a bad
// number and a missing selection.
void SoilIndexValuesWindow::ChangeValue() {
    const int row = valueList_->currentRow();
    if (Acceptable() && row >= 0 && row < valueList_->count()) {
        valueList_->item(row)->setText(Entry());
    } else {
        ui_.ShowNotice("Giá trị chỉ tiêu cục bộ không phù hợp hoặc bạn chưa chọn");
    }
    valueEdit_->setFocus();
}

void SoilIndexValuesWindow::DeleteValue() {
    const int row = valueList_->currentRow();
    if (valueList_->count() == 0 || row < 0) {
        ui_.ShowNotice("Số lượng chỉ tiêu tính toán bằng 0 hoặc bạn chưa chọn chỉ tiêu");
        return;
    }
    filling_ = true;
    // takeItem hands the item over to the caller, which therefore has to delete it.
    delete valueList_->takeItem(row);
    // The entry that moved up becomes current: deleting row 1 of three selects the former row 2,
    // now row 1. Deleting the last row selects nothing. Since filling_ is still set, the new
    // current value is not loaded into the box, which is emptied below.
    valueList_->setCurrentRow(row < valueList_->count() ? row : -1);
    filling_ = false;
    valueEdit_->clear();
}

// ---------------------------------------------------------------------------
// Statistics

SoilIndexListWindow::SoilIndexListWindow(UserInterface& ui, HelpSystem& help, TextWindow& text, QWidget* parent)
    : QDialog(parent),
      ui_(ui),
      help_(help),
      textWindow_(text),
      valuesWindow_(new SoilIndexValuesWindow(ui, help, this)),
      nameBox_(new IndexNameBox(this)),
      countLabel_(new QLabel(kCountCaption + QStringLiteral("0"), this)),
      methodButtons_(new QButtonGroup(this)),
      indexList_(new QListWidget(this)) {
    setObjectName(QStringLiteral("Tfrmctcl"));
    const QString caption = QStringLiteral("Xử lý các chỉ tiêu cơ lý của đất");
    setWindowTitle(caption);
    SetHint(this, caption);
    const QFont font = ProgramFont();
    setFont(font);

    // The three builders create the buttons that SetTabOrder lists further down, so they have to
    // run before it. The window font is set before them because the list columns are measured with
    // it.
    QGroupBox* group = BuildIndexGroup();
    QWidget* headingRow = BuildIndexList(font);
    QVBoxLayout* commandColumn = BuildCommandColumn();

    auto* left = new QVBoxLayout;
    left->addWidget(group);
    left->addSpacing(6);
    left->addWidget(headingRow);
    left->addWidget(indexList_, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addSpacing(6);
    layout->addLayout(commandColumn);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Tab order as the window reads, top to bottom, then the commands.
    SetTabOrder({nameBox_, detailsButton_, methodA_, methodB_, indexList_, commands_.add, commands_.remove,
                 commands_.insert, commands_.change, reportButton_, transferButton_, acceptButton_, helpButton_});
    InstallHelpKey(this, help_);
}

QGroupBox* SoilIndexListWindow::BuildIndexGroup() {
    // The index being edited.
    auto* group = new QGroupBox(QStringLiteral(" Các thông số về chỉ tiêu cơ lý của đất "), this);
    group->setObjectName(QStringLiteral("grbthongso"));
    SetHelpTopic(group, 29);
    nameBox_->setParent(group);
    nameBox_->setObjectName(QStringLiteral("combochitieu"));
    SetHint(nameBox_, QStringLiteral("Tên chỉ tiêu cơ lý của đất"));
    // Editable but with a read-only line: this allows OnSelected to show a stored name through
    // setEditText while the user can only pick from the choices.
    nameBox_->setEditable(true);
    nameBox_->lineEdit()->setReadOnly(true);
    nameBox_->setInsertPolicy(QComboBox::NoInsert);
    nameBox_->setMaxVisibleItems(18);
    for (const char* choice : kIndexNames) {
        nameBox_->addItem(QString::fromUtf8(choice));
    }
    nameBox_->setCurrentIndex(0);
    nameBox_->setMinimumWidth(200);
    MakeLightYellow(nameBox_);
    countLabel_->setParent(group);
    countLabel_->setObjectName(QStringLiteral("lblslct"));
    SetHint(countLabel_, QStringLiteral("Số lượng các chỉ tiêu cục bộ , từ đó xác định các chỉ tiêu tính toán"));
    detailsButton_ = MakeButton(group, QStringLiteral("C&hi tiết..."), "btbchitiet",
                                QStringLiteral("Vào các giá trị của các chỉ tiêu cục bộ "));
    connect(detailsButton_, &QPushButton::clicked, this, &SoilIndexListWindow::ShowDetails);
    QGroupBox* methods = BuildMethodGroup(group);

    auto* grid = new QGridLayout(group);
    grid->addWidget(MakeLabel(group, QStringLiteral("Loại chỉ tiêu"), "lblloaichitieu", nameBox_), 0, 0);
    grid->addWidget(nameBox_, 0, 1);
    grid->addWidget(countLabel_, 1, 0, 1, 2);
    grid->addWidget(detailsButton_, 1, 2);
    grid->addWidget(methods, 2, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    return group;
}

QGroupBox* SoilIndexListWindow::BuildMethodGroup(QWidget* parent) {
    auto* methods = new QGroupBox(QStringLiteral(" Phương pháp xác định chỉ tiêu tính toán "), parent);
    methods->setObjectName(QStringLiteral("rgrpp"));
    SetHint(methods, QStringLiteral("Phương pháp xác suất thống kê nhằm xác định các chỉ tiêu tính toán"));
    methodA_ = new QRadioButton(QStringLiteral("Phương pháp sai số bình phương trung bình (A)"), methods);
    methodA_->setObjectName(QStringLiteral("rdbA"));
    methodB_ = new QRadioButton(QStringLiteral("Phương pháp trị số trung bình cực tiểu (B)"), methods);
    methodB_->setObjectName(QStringLiteral("rdbB"));
    // The button group makes A and B exclusive. Neither is checked here, so until the user chooses
    // one or code sets one, FieldsIndex reports that there is no method.
    methodButtons_->addButton(methodA_);
    methodButtons_->addButton(methodB_);
    auto* column = new QVBoxLayout(methods);
    column->addWidget(methodA_);
    column->addWidget(methodB_);
    return methods;
}

QWidget* SoilIndexListWindow::BuildIndexList(const QFont& font) {
    // The list: its entries' fields stand at tab stops every 40 dialog
    // units, beyond the widest heading or name before them.
    indexList_->setObjectName(QStringLiteral("lstchitieu"));
    SetHint(indexList_, QStringLiteral("Danh sách các chỉ tiêu tính toán"));
    SetHelpTopic(indexList_, 28);
    indexList_->setSelectionMode(QAbstractItemView::SingleSelection);
    MakeLightYellow(indexList_);
    const QFontMetrics metrics(font);
    // Four dialog units make one base unit, so 40 of them are 10 base units; a base unit of 7
    // pixels gives a stop of 70.
    const int stop = 10 * DialogBaseUnit(font);
    // Gives the first tab stop strictly beyond x. With a stop of 70, 150 gives 210, and 140,
    // itself a stop, gives 210 as well.
    auto beyond = [stop](int x) { return (x / stop + 1) * stop; };
    const QString headings[] = {QStringLiteral("Tên chỉ tiêu"), QStringLiteral("Số lượng chỉ tiêu cục bộ"),
                                QStringLiteral("Phương pháp xác định")};
    int widestName = metrics.horizontalAdvance(headings[0]);
    for (const char* choice : kIndexNames) {
        // Measures each name trimmed and padded by PadLabel rather than bare, so that the column
        // leaves room for the padding too.
        widestName = std::max(widestName, metrics.horizontalAdvance(Q(PadLabel(Trim(choice), 25))));
    }
    // The 4 pixels added here match the gap that the delegate keeps before the next column, so a
    // name of the measured width is not cut.
    std::vector<int> columns{0, beyond(widestName + 4)};
    columns.push_back(beyond(columns[1] + metrics.horizontalAdvance(headings[1]) + 12));
    indexList_->setItemDelegate(new TabbedEntryDelegate(columns, indexList_));
    // The heading row lies outside the list, so its offsets must add the list's frame and text
    // margin to stand above the fields.
    const int textLeft = indexList_->frameWidth() + ListTextMargin(indexList_);
    QWidget* headingRow = MakeHeadingRow(this, {{headings[0], QStringLiteral("lbltenchitieu"), textLeft + columns[0]},
                                                {headings[1], QStringLiteral("lblsoluong"), textLeft + columns[1]},
                                                {headings[2], QStringLiteral("lblphuongphap"), textLeft + columns[2]}});
    // Wide enough for the last heading with a vertical scroll bar showing, so that the bar does
    // not cover the third column.
    const int listWidth = textLeft * 2 + columns[2] + metrics.horizontalAdvance(headings[2]) + 8 +
                          style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, indexList_);
    headingRow->setFixedHeight(metrics.height() + 2);
    headingRow->setMinimumWidth(listWidth);
    indexList_->setMinimumSize(listWidth, 170);
    connect(indexList_, &QListWidget::currentRowChanged, this, &SoilIndexListWindow::OnSelected);
    connect(indexList_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { OnSelected(indexList_->row(item)); });
    return headingRow;
}

QVBoxLayout* SoilIndexListWindow::BuildCommandColumn() {
    commands_ = MakeListCommandButtons(this, QStringLiteral("Chấp nhận chỉ tiêu hiện thời vào trong danh sách"),
                                       QStringLiteral("Xoá bỏ chỉ tiêu tại vị tríhiện thời trong danh sách"),
                                       QStringLiteral("Chèn chỉ tiêu vào vị trí hiện thời trong danh sách"),
                                       QStringLiteral("Thay đổi các số liệu về chỉ tiêu hện thời"));
    reportButton_ = MakeButton(this, QStringLiteral("&Báo cáo..."), "btbbaocao",
                               QStringLiteral("Lập báo cáo về giá trị các chỉ tiêu tính toán"));
    // Carrying the results into the problem's soil layers is not offered:
    // the button stays, and does nothing.
    transferButton_ =
        MakeButton(this, QStringLiteral("C&huyển..."), "btbchuyen",
                   QStringLiteral("Chuyển các kết quả tính toán sang phần số liệu về đất để tính toán móng đơn"));
    acceptButton_ = MakeButton(this, QStringLiteral("&Nhận "), "bitb_nhan",
                               QStringLiteral("Chấp nhận danh sách các chỉ tiêu đã đưa vào"), 16);
    helpButton_ = MakeButton(this, QStringLiteral("&Giúp đỡ "), "bitb_giup",
                             QStringLiteral("Các trợ giúp cụ thể khi đưa các chỉ tiêu cơ lý vào tính toán"));

    connect(commands_.add, &QPushButton::clicked, this, &SoilIndexListWindow::AddIndex);
    connect(commands_.remove, &QPushButton::clicked, this, &SoilIndexListWindow::DeleteIndex);
    connect(commands_.insert, &QPushButton::clicked, this, &SoilIndexListWindow::InsertIndex);
    connect(commands_.change, &QPushButton::clicked, this, &SoilIndexListWindow::ChangeIndex);
    connect(reportButton_, &QPushButton::clicked, this, &SoilIndexListWindow::MakeReport);
    connect(acceptButton_, &QPushButton::clicked, this, &QDialog::accept);
    connect(helpButton_, &QPushButton::clicked, this, [this] { help_.ShowTopic(4); });

    auto* column = new QVBoxLayout;
    for (QPushButton* button : {commands_.add, commands_.remove, commands_.insert, commands_.change}) {
        column->addWidget(button);
    }
    column->addSpacing(12);
    column->addWidget(reportButton_);
    column->addWidget(transferButton_);
    column->addStretch(1);
    column->addWidget(acceptButton_);
    column->addWidget(helpButton_);
    return column;
}

void SoilIndexListWindow::Edit() { exec(); }

QRadioButton* SoilIndexListWindow::methodButton(IndexMethod method) const {
    return method == IndexMethod::MeanSquareError ? methodA_ : methodB_;
}

// The label is the only place where the current count is kept, so it is read back from there: a
// label ending in ": 5" gives "5". A label without a colon gives an empty text.
QString SoilIndexListWindow::CountText() const {
    const QString label = countLabel_->text();
    const qsizetype colon = label.indexOf(QLatin1Char(':'));
    return colon < 0 ? QString() : Trimmed(label.mid(colon + 1));
}

void SoilIndexListWindow::SetCount(const QString& countText) { countLabel_->setText(kCountCaption + countText); }

// Gathers an index from the fields without judging it. With neither button checked the method
// still comes out as MeanSquareError, so callers must look at hasMethod before they use the
// result. The count comes from the label and the values from the other window, and the two can
// differ.
SoilIndex SoilIndexListWindow::FieldsIndex(bool& hasMethod) const {
    SoilIndex index;
    index.name = S(Trimmed(nameBox_->currentText()));
    index.countText = S(CountText());
    hasMethod = methodA_->isChecked() || methodB_->isChecked();
    index.method = methodB_->isChecked() ? IndexMethod::MeanMinimum : IndexMethod::MeanSquareError;
    index.values = valuesWindow_->Values();
    return index;
}

void SoilIndexListWindow::ShowDetails() {
    // The label changes only on acceptance. After any other way of closing it keeps the old count,
    // although the values window keeps its edited list.
    if (valuesWindow_->Edit()) {
        SetCount(QString::number(valuesWindow_->count()));
    }
}

// Checks name, method, values and room in that order and reports only the first one that fails.
// The fields stay filled after a success, so a similar index can follow.
void SoilIndexListWindow::AddIndex() {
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
        // The line for the list has to be made first, because the move on the next line may empty
        // the index.
        const QString entry = Q(ListEntry(index));
        // The list gets its line only when the index was really stored; otherwise its rows would
        // no longer match the positions in indices_.
        if (indices_.Append(std::move(index))) {
            filling_ = true;
            indexList_->addItem(entry);
            filling_ = false;
        }
    }
}

// Like AddIndex, but places the index before the current row, in indices_ and in the list alike.
// It needs a current row, so the first index has to come through AddIndex.
void SoilIndexListWindow::InsertIndex() {
    const int row = indexList_->currentRow();
    bool hasMethod = false;
    SoilIndex index = FieldsIndex(hasMethod);
    if (indexList_->count() == 0 || row < 0) {
        ui_.ShowNotice("Số lượng các chỉ tiêu tính toán bằng 0 hoặc bạn chưa chọn");
    } else if (!hasMethod) {
        ui_.ShowNotice("Bạn chưa chọn phương pháp xác định chỉ tiêu tính toán");
    } else if (index.countText == "0" || index.values.empty()) {
        ui_.ShowNotice("Số lượng các chỉ tiêu cục bộ bằng 0");
        nameBox_->setFocus();
    } else if (indices_.full()) {
        ui_.ShowNotice(kTooMany);
    } else {
        const QString entry = Q(ListEntry(index));
        if (indices_.Insert(static_cast<std::size_t>(row), std::move(index))) {
            filling_ = true;
            indexList_->insertItem(row, entry);
            filling_ = false;
        }
        nameBox_->setFocus();
    }
}

// Replaces the current index with what the fields hold now. The count of indices does not grow, so
// a full list is no obstacle.
void SoilIndexListWindow::ChangeIndex() {
    const int row = indexList_->currentRow();
    bool hasMethod = false;
    SoilIndex index = FieldsIndex(hasMethod);
    if (row < 0 || row >= indexList_->count()) {
        ui_.ShowNotice("Bạn chưa chọn chỉ tiêu tính toán");
    } else if (!hasMethod) {
        ui_.ShowNotice("Bạn chưa chọn phương pháp xác định chỉ tiêu tính toán");
    } else if (index.countText == "0" || index.values.empty()) {
        ui_.ShowNotice("Số lượng các chỉ tiêu cục bộ bằng 0");
        nameBox_->setFocus();
    } else {
        const QString entry = Q(ListEntry(index));
        if (indices_.Replace(static_cast<std::size_t>(row), std::move(index))) {
            indexList_->item(row)->setText(entry);
        }
        nameBox_->setFocus();
    }
}

void SoilIndexListWindow::DeleteIndex() {
    const int row = indexList_->currentRow();
    if (indexList_->count() == 0 || row < 0) {
        ui_.ShowNotice("Chưa có số liệu về chỉ tiêu tính toán hoặc bạn chưa chọn");
        return;
    }
    // The same row leaves both indices_ and the list, which keeps them in step.
    indices_.Remove(static_cast<std::size_t>(row));
    filling_ = true;
    delete indexList_->takeItem(row);
    // Selects the index that moved up, or nothing after the last row was deleted. Its data is not
    // loaded because filling_ is set; the fields are reset instead, and a click on the row loads
    // it.
    indexList_->setCurrentRow(row < indexList_->count() ? row : -1);
    filling_ = false;
    ResetFields();
}

// Brings the fields back to a start state: no values, a count of 0 and method A. With that count
// AddIndex refuses until values have been entered and accepted. The name stays at the current
// choice, or at the first if there is none.
void SoilIndexListWindow::ResetFields() {
    nameBox_->setEditText(nameBox_->itemText(std::max(0, nameBox_->currentIndex())));
    SetCount(QStringLiteral("0"));
    methodA_->setChecked(true);
    valuesWindow_->Clear();
}

void SoilIndexListWindow::OnSelected(int row) {
    // The bound is the number of stored indices, not of list rows, because the row is used to read
    // indices_.
    if (filling_ || row < 0 || static_cast<std::size_t>(row) >= indices_.size()) {
        return;
    }
    const SoilIndex& index = indices_.at(static_cast<std::size_t>(row));
    const QString name = Q(index.name);
    for (int i = 0; i < nameBox_->count(); ++i) {
        // The choices are trimmed for the comparison because the stored name was trimmed, while
        // some choices end in a blank.
        if (Trimmed(nameBox_->itemText(i)) == name) {
            nameBox_->setCurrentIndex(i);
            break;
        }
    }
    // Shows the stored name even when no choice matched it; the box's current index then stays
    // where it was.
    nameBox_->setEditText(name);
    SetCount(Q(index.countText));
    // The count shown decides how many values come back; it never reaches
    // beyond the values the index holds.
    bool ok = false;
    const int shown = Q(index.countText).toInt(&ok);
    // For an index with 5 values, a count text of "3" brings back the first 3, "7" is held to 5,
    // and a text that is not a number brings back all 5. A following ChangeIndex stores only the
    // values that were brought back.
    const auto n = static_cast<std::size_t>(ok ? std::clamp(shown, 0, index.n()) : index.n());
    valuesWindow_->SetValues(
        std::vector<double>(index.values.begin(), index.values.begin() + static_cast<std::ptrdiff_t>(n)));
    methodButton(index.method)->setChecked(true);
}

// Writes the report for the stored indices, not for what stands in the fields, and then opens it
// in the text window. A FileError ends in a notice with path and reason, and the viewer is not
// opened.
void SoilIndexListWindow::MakeReport() {
    std::string path;
    try {
        path = WriteIndexReport(indices_, ui_);
    } catch (const FileError& e) {
        ui_.ShowNotice("Không ghi được tệp " + e.path() + ": " + e.reason());
        return;
    }
    textWindow_.ViewReport(Q(path));
}

}  // namespace fundo
