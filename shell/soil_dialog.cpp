/*
 * Lets the user enter the soil layers under a footing, keep them in an ordered list, and work out
 * the deformation modulus E0 in a small dialog of its own. A layer passes from five text boxes
 * through BuildSoilEntry into one TAB-separated string, and selecting it in the list sends it back
 * through SplitSoilEntry. Edits go straight into state_.problem as they are made, so closing the
 * window has nothing left to apply. Row n of the list and soilLayers[n] must hold the same entry,
 * which is why both are changed together. The selecting_ flag marks selection changes made by the
 * code, so that they do not overwrite what is typed in the boxes.
 */
#include "shell/soil_dialog.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTextOption>
#include <QVBoxLayout>

#include <cmath>

#include "model/numbers.h"
#include "model/text.h"
#include "shell/dialog_kit.h"

namespace fundo {

namespace {

const QColor kOpenColour(255, 255, 234);
const QColor kClosedColour(192, 192, 192);
// Separates the five fields inside a stored layer and is also what the list's delegate expands to
// columns, so stored text and display depend on the same character.
constexpr char kTab = '\t';

const std::string kNotSuitable = "Các chỉ tiêu cơ lý của lớp đất hiện thời không phù hợp";
// The Insert command has always answered with this spelling.
const std::string kNotSuitableInsert = "Các chỉ tiêu cơ lý của lớp đất hiện thời không hpù hợp";
const std::string kNoLayerToInsertAt = "Chưa có số liệu về đất hoặc bạn chưa chọn";
const std::string kNoLayerToDelete = "Chưa có dữ liệu về đất hoặc bạn chưa chọn";

// Sets the base colour for all three palette groups, because a disabled box draws from its own
// group and would otherwise not take the closed colour.
void Paint(QLineEdit* box, const QColor& colour) {
    QPalette pal = box->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Base, colour);
    }
    box->setPalette(pal);
}

QLineEdit* TextBox(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setFixedWidth(90);
    Paint(box, kOpenColour);
    return box;
}

QLabel* Label(QWidget* parent, const QString& text, const char* name, QWidget* buddy = nullptr) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    if (buddy != nullptr) {
        label->setBuddy(buddy);
    }
    return label;
}

// Enter in an entry box must not close the dialog or run a command: the
// kit's buttons are not auto-default.
QPushButton* Button(QWidget* parent, const QString& caption, const char* name, const QString& hint, int topic) {
    QPushButton* button = MakeButton(parent, caption, name, hint);
    // Topic 0 leaves the button without a topic of its own, so F1 on it falls back to an enclosing
    // control: the ">>" button inside the soil group gets the group's topic.
    if (topic > 0) {
        SetHelpTopic(button, topic);
    }
    return button;
}

// Horizontal dialog units to pixels for the font: a dialog unit is a quarter
// of the font's average character width.
qreal DialogUnitsX(const QFont& font, int units) {
    const QFontMetricsF fm(font);
    const qreal average =
        fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 52.0;
    // With an average letter 6 pixels wide, 40 units give 6 * 40 / 4 = 60 pixels.
    return average * units / 4.0;
}

// Draws each list entry with its TABs expanded to the fixed tab stops, so the
// five values stand under the column headings.
class TabStopDelegate : public QStyledItemDelegate {
public:
    // The stop is a distance in pixels, already converted from dialog units, and applies to each
    // TAB of a row.
    TabStopDelegate(qreal stop, QObject* parent) : QStyledItemDelegate(parent), stop_(stop) {}

    // The left inset of an item's text. The headings above the list use the same value, so
    // changing it here moves both and keeps them aligned. A null widget falls back to the
    // application's style.
    static int TextMargin(const QWidget* widget) {
        const QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
        return style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString text = opt.text;
        // The style draws the background, selection and focus from an item without text; the text
        // is kept aside and drawn afterwards with the tab stops. Leaving it in would draw it
        // twice, once with unexpanded columns.
        opt.text.clear();
        const QWidget* widget = opt.widget;
        const QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

        QTextOption layout;
        layout.setTabStopDistance(stop_);
        // Without wrapping, a long row stays on one line and does not break its columns.
        layout.setWrapMode(QTextOption::NoWrap);
        layout.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        const bool selected = (opt.state & QStyle::State_Selected) != 0;
        // The view uses one painter for its rows, so the pen and font set here must be restored
        // before the next row is drawn.
        painter->save();
        painter->setPen(opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->setFont(opt.font);
        const int margin = TextMargin(widget);
        painter->drawText(QRectF(opt.rect).adjusted(margin, 0, -margin, 0), text, layout);
        painter->restore();
    }

private:
    qreal stop_;
};

// F1 opens the help topic of the control that has the focus, or else of
// the nearest enclosing one that names a topic (the soil group covers its
// boxes). The key reaches the focused control first, so each control of the
// window is watched.
class TopicHelp : public QObject {
public:
    // The window owns this object through the QObject parent. Children are collected once, here,
    // so it must be created after the window's controls exist; a control added later is not
    // watched.
    TopicHelp(QWidget* window, HelpSystem& help) : QObject(window), help_(help) {
        window->installEventFilter(this);
        for (QWidget* w : window->findChildren<QWidget*>()) {
            // findChildren also reaches into dialogs parented to this window, such as the E0
            // dialog. Their controls report a different window() and are left out.
            if (w->window() == window) {
                w->installEventFilter(this);
            }
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The type is tested first, since the casts to QKeyEvent are valid just for key events. F1
        // with a modifier such as Shift passes through untouched.
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1 ||
            static_cast<QKeyEvent*>(event)->modifiers() != Qt::NoModifier) {
            return false;
        }
        const int topic = HelpTopicOf(qobject_cast<QWidget*>(watched));
        if (topic > 0) {
            help_.ShowTopic(topic);
        }
        // Consuming the key also stops it from travelling up to the parent widgets, which are
        // watched too and would open the topic again.
        return true;  // a control without a topic has no help
    }

private:
    HelpSystem& help_;
};

}  // namespace

// Joins the five trimmed texts with TABs, or returns nothing as soon as one is not a number, so a
// partly valid layer is not stored. For example " 2", "1.8", "18", "0.5", "1200" become "2",
// "1.8", "18", "0.5", "1200" with one TAB between neighbours. The text is kept as typed apart from
// the trimming; it is not reformatted.
std::optional<std::string> BuildSoilEntry(const std::array<std::string, 5>& texts) {
    std::string entry;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string value(TrimSpaces(texts[i]));
        if (!IsNumber(value)) {
            return std::nullopt;
        }
        if (i > 0) {
            entry += kTab;
        }
        entry += value;
    }
    return entry;
}

// Spaces only are trimmed: a TAB separates fields and keeps an empty one in
// its own column.
std::array<std::string, 5> SplitSoilEntry(const std::string& entry) {
    std::array<std::string, 5> texts;
    std::string rest(TrimSpaces(entry));
    // Cuts off up to four fields and leaves the remainder to the fifth. With "2", TAB, TAB, "18",
    // the first pass takes "2", the second finds a TAB at position 0 and stores an empty text, and
    // the third finds no TAB and puts "18" in the third place. Any TABs beyond the fourth stay
    // inside the last field.
    for (std::size_t i = 0; i + 1 < texts.size(); ++i) {
        const std::size_t tab = rest.find(kTab);
        if (tab == std::string::npos) {
            // Fewer than five fields: the ones that are there keep their
            // places, the others stay empty.
            texts[i] = rest;
            return texts;
        }
        texts[i] = rest.substr(0, tab);
        rest = std::string(TrimSpaces(std::string_view(rest).substr(tab + 1)));
    }
    texts.back() = rest;
    return texts;
}

// ---------------------------------------------------------------------------

TfrmxdE::TfrmxdE(QWidget* parent)
    : QDialog(parent), a_(TextBox(this, "edia")), e_(TextBox(this, "edie")), beta_(TextBox(this, "edibeta")) {
    setObjectName(QStringLiteral("TfrmxdE"));
    setWindowTitle(QStringLiteral("X.định E theo hsố nén a"));
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    // Set once, at construction. The soil window keeps a single instance of this dialog, so values
    // typed here are still present the next time it opens.
    beta_->setText(QStringLiteral("0.8"));

    auto* grid = new QGridLayout;
    grid->addWidget(Label(this, QStringLiteral("Hệ số nén a "), "lbla", a_), 0, 0);
    grid->addWidget(a_, 0, 1);
    grid->addWidget(Label(this, QStringLiteral("Hệ số độ rõng e"), "lble", e_), 1, 0);
    grid->addWidget(e_, 1, 1);
    grid->addWidget(Label(this, QStringLiteral("Hệ số điều chỉnh bê ta"), "lblbeta", beta_), 2, 0);
    grid->addWidget(beta_, 2, 1);

    auto* ok = Button(this, QStringLiteral("&Nhận "), "btbnhan", QString(), 0);
    // Enter in one of the boxes presses this button, unlike in the soil window, where no button is
    // made the default.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &TfrmxdE::Accept);
    // The help button has no page to show.
    auto* helpButton = Button(this, QStringLiteral("&Giúp đỡ "), "btbgiup", QString(), 0);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(helpButton);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Blocks until the warning is closed, then selects the whole text of the faulty box so that typing
// replaces it. The dialog itself stays open.
void TfrmxdE::Refuse(QLineEdit* box, const QString& message) {
    QMessageBox box_(QMessageBox::Warning, QCoreApplication::applicationName(), message, QMessageBox::Ok, this);
    box_.exec();
    box->setFocus();
    box->selectAll();
}

// Computes E0 = beta * (1 + e) / a, checking the boxes from top to bottom and stopping at the
// first one refused. With a = 0.02, e = 0.6 and beta = 0.8 the result is 0.8 * 1.6 / 0.02 = 64.
void TfrmxdE::Accept() {
    const auto a = ParseNumber(S(a_->text()));
    // Zero is refused here because a is the divisor; e and beta may be zero.
    if (!a || *a <= 0) {
        Refuse(a_, QStringLiteral("Sai dữ liệu về hệ số nén lún"));
        return;
    }
    const auto e = ParseNumber(S(e_->text()));
    if (!e || *e < 0) {
        Refuse(e_, QStringLiteral("Sai dữ liệu về hệ số độ rỗng"));
        return;
    }
    const auto beta = ParseNumber(S(beta_->text()));
    if (!beta || *beta < 0) {
        Refuse(beta_, QStringLiteral("Sai dữ liệu về hệ số điều chỉnh bê ta "));
        return;
    }
    const double ett = *beta * (1 + *e) / *a;
    // A coefficient a so small that E0 overflows would put "INF" into the
    // E0 box; it is refused like any other unusable a.
    if (!std::isfinite(ett)) {
        Refuse(a_, QStringLiteral("Sai dữ liệu về hệ số nén lún"));
        return;
    }
    // Set just before accepting, so a refused or cancelled dialog leaves the earlier value. The
    // caller must therefore check the dialog's result before reading it.
    Ett = ett;
    accept();
}

// ---------------------------------------------------------------------------

Tfrmdat::Tfrmdat(AppState& state, UserInterface& ui, HelpSystem& help, QWidget* parent)
    : QDialog(parent),
      state_(state),
      ui_(ui),
      help_(help),
      list_(new QListWidget(this)),
      pu_(TextBox(this, "edipu")),
      rtc_(TextBox(this, "edirtc")),
      puLabel_(Label(this, QStringLiteral("Khả năng chịu lực của nền (Pu/Fs)"), "lblpu", pu_)),
      rtcLabel_(Label(this, QStringLiteral("áp lực tính toán qui ước (Rtc)"), "lblrtc", rtc_)),
      xde_(new TfrmxdE(this)) {
    setObjectName(QStringLiteral("Tfrmdat"));
    setWindowTitle(QStringLiteral("Vào các số liệu về nền đất dưới móng"));
    SetHint(this, QStringLiteral("Vào các đặc trưng hình học và các đặc trưng cơ lý của các lớp đất dưới móng"));
    setFont(QFont(QStringLiteral("Tahoma"), 8));

    // The layer being typed.
    auto* group = new QGroupBox(QStringLiteral(" Các đặc trưng cơ lý của lớp đất "), this);
    group->setObjectName(QStringLiteral("grpdactrung"));
    SetHelpTopic(group, 29);
    static const char* const kEntryNames[5] = {"ediday", "editlt", "edigms", "edilucdinh", "edie0"};
    // The index of a box is also its field number in a stored layer: thickness, unit weight,
    // friction angle, cohesion, E0. The names, labels and column headings follow this order and
    // must be changed together.
    for (std::size_t i = 0; i < entry_.size(); ++i) {
        entry_[i] = TextBox(group, kEntryNames[i]);
        // Each change of text, typed or set by code, is copied into the problem, so half-typed
        // values outlive the window. The index is captured by value because the loop variable is
        // gone when the signal arrives.
        connect(entry_[i], &QLineEdit::textChanged, this,
                [this, i](const QString& text) { state_.problem.soilEntryTexts[i] = S(text); });
    }
    auto* e0Button = Button(group, QStringLiteral(">>"), "btbxde", QString(), 0);
    e0Button->setFixedWidth(32);
    connect(e0Button, &QPushButton::clicked, this, &Tfrmdat::ComputeE0);

    auto* groupGrid = new QGridLayout(group);
    groupGrid->addWidget(Label(group, QStringLiteral("Bề dày lớp đất (h)"), "lblday", entry_[0]), 0, 0, 1, 2);
    groupGrid->addWidget(Label(group, QStringLiteral("Trọng lượng thể tích"), "lbltlt", entry_[1]), 1, 0);
    groupGrid->addWidget(Label(group, QStringLiteral("(g)"), "lblg"), 1, 1);
    groupGrid->addWidget(Label(group, QStringLiteral("Góc ma sát trong "), "lblgms", entry_[2]), 2, 0);
    groupGrid->addWidget(Label(group, QStringLiteral("(f)"), "lblf"), 2, 1);
    groupGrid->addWidget(Label(group, QStringLiteral("Lực dính đơn vị (c)"), "lbllucdinh", entry_[3]), 3, 0, 1, 2);
    groupGrid->addWidget(Label(group, QStringLiteral("Mô đun biến dạng (E0)"), "lble0", entry_[4]), 4, 0, 1, 2);
    for (int row = 0; row < 5; ++row) {
        groupGrid->addWidget(entry_[static_cast<std::size_t>(row)], row, 2);
    }
    groupGrid->addWidget(e0Button, 4, 3);
    groupGrid->setColumnMinimumWidth(3, 32);

    auto* library = Button(this, QStringLiteral("Thư &viện các loại đất..."), "btbthuvien",
                           QStringLiteral("Lấy số liệu trực tiếp từ thư viện loại đất"), 30);
    connect(library, &QPushButton::clicked, this, &Tfrmdat::OpenLibrary);

    // The layer list, with the headings standing over the tab stops.
    const qreal stop = DialogUnitsX(font(), 40);
    list_->setObjectName(QStringLiteral("lstdat"));
    SetHint(list_, QStringLiteral("Danh sách các lớp đất đã nhập vào"));
    SetHelpTopic(list_, 28);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setItemDelegate(new TabStopDelegate(stop, list_));
    // Room for five columns plus both frame edges and 24 spare pixels; with a stop of 60 this is
    // 324 pixels plus the frame.
    list_->setMinimumSize(static_cast<int>(stop * 5) + 2 * list_->frameWidth() + 24, 200);
    // A click on the layer already selected changes no selection, so this signal is what reloads
    // its values after the boxes were edited.
    connect(list_, &QListWidget::itemClicked, this, [this] { TakeSelectedLayer(); });
    connect(list_, &QListWidget::itemSelectionChanged, this, [this] {
        if (!selecting_) {
            TakeSelectedLayer();
        }
    });

    auto* headings = new QWidget(this);
    headings->setObjectName(QStringLiteral("pnltieude"));
    static const char* const kHeadingNames[5] = {"lblcoth", "lblcotg", "lblcotf", "lblcotc", "lblcote0"};
    static const char* const kHeadings[5] = {"h", "(g)", "(f)", "C", "Eo"};
    // The heading panel starts at the list's outer edge, while the row text starts after the frame
    // and the text margin, so both are added here.
    const int left = list_->frameWidth() + TabStopDelegate::TextMargin(list_);
    int headingHeight = 0;
    for (int i = 0; i < 5; ++i) {
        QLabel* heading = Label(headings, QString::fromUtf8(kHeadings[i]), kHeadingNames[i]);
        heading->adjustSize();
        // The labels are placed by hand, not by a layout: with a stop of 60 they stand 0, 60, 120,
        // 180 and 240 pixels from the left inset.
        heading->move(left + static_cast<int>(std::lround(stop * i)), 0);
        headingHeight = std::max(headingHeight, heading->height());
    }
    // Without a layout the panel has no height of its own, so it takes that of the tallest
    // heading.
    headings->setFixedHeight(headingHeight);

    // The column of commands.
    auto* add = Button(this, QStringLiteral("&Thêm"), "btbthem",
                       QStringLiteral("Chấp nhận lớp đất hiện thời vào trong thư viện"), 35);
    auto* remove = Button(this, QStringLiteral("&Xoá"), "btbxoa",
                          QStringLiteral("Xoá bỏ lớp đất tại vị tríhiện thời trong thư viện"), 33);
    auto* insert = Button(this, QStringLiteral("&Chèn"), "btbchen",
                          QStringLiteral("Chèn lớp đất vào vị trí hiện thời trong thư viện"), 34);
    auto* change = Button(this, QStringLiteral("Th&ay đổi "), "btbthaydoi",
                          QStringLiteral("Thay đổi các số liệu về lớp đất hiện thời"), 32);
    auto* close = Button(this, QStringLiteral("&Nhận "), "btbnhan",
                         QStringLiteral("Chấp nhận các số liệu đất hiện thời"), 16);
    auto* helpButton = Button(this, QStringLiteral("&Giúp đỡ "), "btbgiup",
                              QStringLiteral("Các trợ giúp cụ thể khi nhập số liệu về đất"), 0);
    connect(add, &QPushButton::clicked, this, &Tfrmdat::AddLayer);
    connect(remove, &QPushButton::clicked, this, &Tfrmdat::DeleteLayer);
    connect(insert, &QPushButton::clicked, this, &Tfrmdat::InsertLayer);
    connect(change, &QPushButton::clicked, this, &Tfrmdat::ChangeLayer);
    // Accepting just closes the window. The layers and texts are already in the problem, and
    // closing it another way keeps them as well.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(helpButton, &QPushButton::clicked, this, [this] { help_.ShowTopic(4); });

    // The user-given values, open only when the problem type asks for them.
    SetHint(pu_, QStringLiteral("Giá trị ứng suất cực hạn của đất do người sử dụng xác định"));
    SetHint(rtc_, QStringLiteral("Giá trị áp lực tiêu chuẩ của đất do người sử dụng xác định"));
    connect(pu_, &QLineEdit::textChanged, this, [this](const QString& text) { state_.problem.params.userPu = S(text); });
    connect(rtc_, &QLineEdit::textChanged, this,
            [this](const QString& text) { state_.problem.params.userRtc = S(text); });

    auto* left_column = new QVBoxLayout;
    left_column->addWidget(group);
    left_column->addWidget(library, 0, Qt::AlignLeft);
    left_column->addStretch();

    auto* middle = new QVBoxLayout;
    middle->setSpacing(2);
    middle->addWidget(headings);
    middle->addWidget(list_, 1);

    auto* right = new QVBoxLayout;
    for (QPushButton* b : {add, remove, insert, change, close, helpButton}) {
        b->setMinimumWidth(90);
        right->addWidget(b);
    }
    right->addStretch();

    auto* top = new QHBoxLayout;
    top->addLayout(left_column);
    top->addLayout(middle, 1);
    top->addLayout(right);

    auto* bottom = new QGridLayout;
    bottom->addWidget(puLabel_, 0, 0);
    bottom->addWidget(pu_, 0, 1);
    bottom->addWidget(rtcLabel_, 1, 0);
    bottom->addWidget(rtc_, 1, 1);
    bottom->setColumnStretch(2, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);

    // Tab goes through the layer first, then the list and its commands.
    const QList<QWidget*> order = {entry_[0], entry_[1], entry_[2], entry_[3], entry_[4], e0Button, library,
                                   list_, add, remove, insert, change, close, helpButton, pu_, rtc_};
    // setTabOrder links one pair at a time, so the pairs must be set from first to last to form a
    // single chain.
    for (qsizetype i = 1; i < order.size(); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }

    // Comes last because it looks up the existing children; the window owns and deletes it.
    new TopicHelp(this, help_);
}

// Loads the current problem before showing the window, so one instance can be opened repeatedly.
// The call returns when the window is closed.
void Tfrmdat::Edit() {
    Refresh();
    entry_[0]->setFocus();
    exec();
}

void Tfrmdat::Refresh() {
    const Problem& problem = state_.problem;
    // Rebuilding the list can change the selection. The flag keeps those changes from loading a
    // layer over the entry texts, which are shown separately below.
    selecting_ = true;
    list_->clear();
    for (const std::string& entry : problem.soilLayers) {
        list_->addItem(Q(entry));
    }
    list_->setCurrentRow(-1);
    list_->clearSelection();
    selecting_ = false;
    ShowEntryTexts();
    // Copies first: setting one box writes its text back into the problem.
    const std::string pu = problem.params.userPu;
    const std::string rtc = problem.params.userRtc;
    pu_->setText(Q(pu));
    rtc_->setText(Q(rtc));
    // Method 1 opens the box for the user's own value. With another method the box is greyed but
    // still shows the stored text.
    SetOpen(pu_, puLabel_, problem.options.puMethod == 1);
    SetOpen(rtc_, rtcLabel_, problem.options.rtcMethod == 1);
}

void Tfrmdat::ShowEntryTexts() {
    // A copy is taken because each setText writes its box back into this same array through
    // textChanged.
    const std::array<std::string, 5> texts = state_.problem.soilEntryTexts;
    for (std::size_t i = 0; i < entry_.size(); ++i) {
        entry_[i]->setText(Q(texts[i]));
        // Shows the start of a value too long for the box, since setText leaves the cursor at the
        // end.
        entry_[i]->setCursorPosition(0);
    }
}

void Tfrmdat::SetOpen(QLineEdit* box, QLabel* label, bool open) {
    box->setEnabled(open);
    label->setEnabled(open);
    Paint(box, open ? kOpenColour : kClosedColour);
}

std::array<std::string, 5> Tfrmdat::EntryTexts() const {
    std::array<std::string, 5> texts;
    for (std::size_t i = 0; i < entry_.size(); ++i) {
        texts[i] = S(entry_[i]->text());
    }
    return texts;
}

// Goes by the selection and not by the current row, because a list can have a current row with
// nothing selected. Returns -1 for none, which the commands test before indexing the layers.
int Tfrmdat::SelectedRow() const {
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    return selected.isEmpty() ? -1 : list_->row(selected.first());
}

// Selects a row without loading it into the boxes. A row outside the list, such as -1 or the one
// just past the end, clears the selection, so callers need not check the range.
void Tfrmdat::SelectRow(int row) {
    selecting_ = true;
    if (row >= 0 && row < list_->count()) {
        list_->setCurrentRow(row);
    } else {
        list_->setCurrentRow(-1);
        list_->clearSelection();
    }
    selecting_ = false;
}

// Inserts one entry at the same row in the problem and in the list. The row must lie between 0 and
// the number of layers; the upper end appends.
void Tfrmdat::AddListItem(int row, const std::string& entry) {
    auto& layers = state_.problem.soilLayers;
    // Read before the insertion, while row numbers still refer to the old list.
    const int selected = SelectedRow();
    selecting_ = true;
    layers.insert(layers.begin() + row, entry);
    list_->insertItem(row, Q(entry));
    selecting_ = false;
    // The selection stays on the layer it was on.
    SelectRow(selected < 0 ? -1 : (selected >= row ? selected + 1 : selected));
}

void Tfrmdat::AddLayer() {
    const auto entry = BuildSoilEntry(EntryTexts());
    if (!entry) {
        ui_.ShowNotice(kNotSuitable);
        return;
    }
    // The list's count equals the number of layers, so this row appends. The boxes keep their
    // text, ready to be altered for the next layer.
    AddListItem(list_->count(), *entry);
}

// Puts the typed layer above the selected one, checking for a selection before the values. The
// selected layer moves down and stays selected, so repeated insertions keep their order: with row
// 1 selected, the first goes to row 1 and the next to row 2.
void Tfrmdat::InsertLayer() {
    const int row = SelectedRow();
    if (list_->count() == 0 || row < 0) {
        ui_.ShowNotice(kNoLayerToInsertAt);
        return;
    }
    const auto entry = BuildSoilEntry(EntryTexts());
    if (entry) {
        AddListItem(row, *entry);
    } else {
        ui_.ShowNotice(kNotSuitableInsert);
    }
    entry_[0]->setFocus();
}

// Overwrites the selected layer in the problem and in the list. A missing selection and an
// unsuitable value give the same notice, and neither changes anything.
void Tfrmdat::ChangeLayer() {
    const int row = SelectedRow();
    const auto entry = BuildSoilEntry(EntryTexts());
    if (entry && row >= 0) {
        state_.problem.soilLayers[static_cast<std::size_t>(row)] = *entry;
        list_->item(row)->setText(Q(*entry));
    } else {
        ui_.ShowNotice(kNotSuitable);
    }
    entry_[0]->setFocus();
}

void Tfrmdat::DeleteLayer() {
    const int row = SelectedRow();
    if (list_->count() == 0 || row < 0) {
        ui_.ShowNotice(kNoLayerToDelete);
        return;
    }
    auto& layers = state_.problem.soilLayers;
    // Removing the row can make the list select a neighbour by itself; the flag keeps that from
    // loading it into the boxes.
    selecting_ = true;
    layers.erase(layers.begin() + row);
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete list_->takeItem(row);
    selecting_ = false;
    // Of three layers, deleting row 1 selects the former row 2; deleting row 2 asks for a row past
    // the end and leaves nothing selected.
    SelectRow(row);  // the entry now at the same place; none after the last
    for (QLineEdit* box : entry_) {
        // Clearing also empties the saved entry texts through textChanged. The boxes stay empty
        // even when a following layer is now selected; clicking it loads its values.
        box->clear();
    }
    entry_[0]->setFocus();
}

// Copies the selected layer into the boxes and, through their signals, into the saved entry texts,
// replacing whatever was typed there. With nothing selected the boxes stay as they are.
void Tfrmdat::TakeSelectedLayer() {
    const int row = SelectedRow();
    if (row < 0) {
        return;
    }
    const std::array<std::string, 5> texts = SplitSoilEntry(S(list_->item(row)->text()));
    for (std::size_t i = 0; i < entry_.size(); ++i) {
        entry_[i]->setText(Q(texts[i]));
        entry_[i]->setCursorPosition(0);
    }
}

// The result goes into the fifth box as text, as if typed, and is saved with the other entry
// texts. It reaches a layer when the user adds, inserts or changes one. Cancelling leaves the box
// alone.
void Tfrmdat::ComputeE0() {
    if (xde_->exec() == QDialog::Accepted) {
        entry_[4]->setText(Q(FormatGeneral(xde_->Ett)));
    }
}

void Tfrmdat::OpenLibrary() {
    // The callback is optional; while none is set, the button does nothing.
    if (!openSoilLibrary) {
        return;
    }
    openSoilLibrary();
    // Reloads the boxes from the problem's entry texts, so values placed there during the call
    // become visible.
    ShowEntryTexts();
}

}  // namespace fundo
