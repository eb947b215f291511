/*
 * Runs the window where a problem's soil layers are typed, listed and edited, plus a small dialog
 * that works out E0 from a compressibility coefficient. A layer is one string of five numbers
 * joined by TABs: BuildSoilEntry makes it from the entry boxes and SplitSoilEntry takes it apart
 * again. The list widget and state_.problem.soilLayers hold the same strings in the same order, so
 * the editing commands change both at the same row. Typed text goes to the shared state at once
 * through textChanged, and Refresh loads the widgets from that state before the window is shown.
 */
#include "shell/dialogs/soil_dialog.h"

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
#include "shell/dialogs/dialog_kit.h"
#include "shell/dialogs/unit_text.h"

namespace fundo {

namespace {

constexpr char kTab = '\t';
constexpr int kBoxWidth = 90;

// Add and Change share this notice; Change also gives it when the values are good but no row is
// selected.
const std::string kNotSuitable = "Các chỉ tiêu cơ lý của lớp đất hiện thời không phù hợp";
// The Insert command has always answered with this spelling.
const std::string kNotSuitableInsert = "Các chỉ tiêu cơ lý của lớp đất hiện thời không hpù hợp";
const std::string kNoLayerToInsertAt = "Chưa có số liệu về đất hoặc bạn chưa chọn";
const std::string kNoLayerToDelete = "Chưa có dữ liệu về đất hoặc bạn chưa chọn";

// Draws each list entry with its TABs expanded to the fixed tab stops, so the
// five values stand under the column headings.
class TabStopDelegate : public QStyledItemDelegate {
public:
    TabStopDelegate(qreal stop, QObject* parent) : QStyledItemDelegate(parent), stop_(stop) {}

    // Paints in two passes: the style draws the item without its text, which gives background and
    // selection, then the text goes on top with the tab stops set. With a stop of 60 pixels the
    // fields start at 0, 60, 120, 180 and 240 from the margin; a field wider than its column
    // pushes the next one to a later stop.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString text = opt.text;
        // The text is copied out first and then cleared here, otherwise the style would draw it a
        // second time without these tab stops.
        opt.text.clear();
        const QWidget* widget = opt.widget;
        const QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

        QTextOption layout;
        layout.setTabStopDistance(stop_);
        layout.setWrapMode(QTextOption::NoWrap);
        layout.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        const bool selected = (opt.state & QStyle::State_Selected) != 0;
        // The painter is shared with the other items of the list, so pen and font are put back
        // afterwards.
        painter->save();
        painter->setPen(opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->setFont(opt.font);
        // BuildListColumn adds the same margin when it places the headings; the two must agree or
        // the columns drift apart.
        const int margin = ListTextMargin(widget);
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
    TopicHelp(QWidget* window, HelpSystem& help) : QObject(window), help_(help) {
        window->installEventFilter(this);
        for (QWidget* w : window->findChildren<QWidget*>()) {
            // findChildren also returns the controls of child dialogs such as the E0 dialog. Those
            // belong to another window and are skipped here; the E0 dialog installs its own help
            // key.
            if (w->window() == window) {
                w->installEventFilter(this);
            }
        }
    }

protected:
    // Returning false lets the event go on to the control, which is what happens to everything but
    // a plain F1; F1 with Shift or Ctrl passes through as well.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1 ||
            static_cast<QKeyEvent*>(event)->modifiers() != Qt::NoModifier) {
            return false;
        }
        // The key is consumed after this lookup, so it does not travel on to the parent widgets,
        // which are watched too and would answer the same key press again.
        const int topic = HelpTopicOf(qobject_cast<QWidget*>(watched));
        if (topic > 0) {
            help_.ShowTopic(topic);
        }
        return true;  // a control without a topic has no help
    }

private:
    HelpSystem& help_;
};

}  // namespace

// Joins the five texts, trimmed of spaces, in box order: " 2", "1.8", "18 ", "0.5", "1200" become
// "2\t1.8\t18\t0.5\t1200". One text that is not a number makes the whole result empty, so no
// partial layer is stored. Sign and range are not checked here.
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
    // Cuts off the first four fields; the fifth is whatever remains. "2\t\t18" gives "2", then an
    // empty field because the next TAB is at position 0, then "18" with no TAB left, and the last
    // two stay empty.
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

DeformationModulusDialog::DeformationModulusDialog(QWidget* parent, HelpSystem* help)
    : QDialog(parent),
      aEdit_(MakeBox(this, "edia", kBoxWidth)),
      eEdit_(MakeBox(this, "edie", kBoxWidth)),
      betaEdit_(MakeBox(this, "edibeta", kBoxWidth)) {
    setObjectName(QStringLiteral("TfrmxdE"));
    setWindowTitle(QStringLiteral("X.định E theo hsố nén a"));
    setFont(ProgramFont());
    // Only a starting value: the soil window keeps one instance of this dialog, so later openings
    // show the text left from the time before.
    betaEdit_->setText(QStringLiteral("0.8"));

    auto* grid = new QGridLayout;
    grid->addWidget(MakeLabel(this, QStringLiteral("Hệ số nén a "), "lbla", aEdit_), 0, 0);
    grid->addWidget(aEdit_, 0, 1);
    // e and β have no unit; a is in the inverse of the stress unit.
    aUnit_ = MakeUnitLabel(aEdit_);
    grid->addWidget(aUnit_, 0, 2);
    grid->addWidget(MakeLabel(this, QStringLiteral("Hệ số độ rõng e"), "lble", eEdit_), 1, 0);
    grid->addWidget(eEdit_, 1, 1);
    grid->addWidget(MakeLabel(this, QStringLiteral("Hệ số điều chỉnh bê ta"), "lblbeta", betaEdit_), 2, 0);
    grid->addWidget(betaEdit_, 2, 1);

    auto* ok = MakeButton(this, QStringLiteral("&Nhận "), "btbnhan", QString());
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &DeformationModulusDialog::Accept);
    auto* helpButton = MakeButton(this, QStringLiteral("&Giúp đỡ "), "btbgiup", QString());
    // Without a help system the button is still shown but does nothing, and F1 is not installed.
    if (help != nullptr) {
        connect(helpButton, &QPushButton::clicked, this, [help] { help->ShowTopic(27); });
        SetHelpTopic(this, 27);
        InstallHelpKey(this, *help);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(CentredButtonRow({ok, helpButton}));
    // The window keeps to the size its contents ask for, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// ComputeE0 calls this before each showing, since the problem's units may have changed while the
// dialog was closed.
void DeformationModulusDialog::ShowUnits(const UnitSystem& units) {
    aUnit_->setText(UnitText(units, Quantity::Compressibility));
}

// The focus moves after the message is closed, and the whole text is selected so that typing
// replaces the refused value.
void DeformationModulusDialog::Refuse(QLineEdit* box, const QString& message) {
    QMessageBox warning(QMessageBox::Warning, QCoreApplication::applicationName(), message, QMessageBox::Ok, this);
    warning.exec();
    box->setFocus();
    box->selectAll();
}

// Checks the boxes from top to bottom and stops at the first bad one, leaving the dialog open. Ett
// changes only when all the checks have passed.
void DeformationModulusDialog::Accept() {
    const auto a = ParseNumber(S(aEdit_->text()));
    // Zero is refused here because a is the divisor below; e and beta may be zero.
    if (!a || *a <= 0) {
        Refuse(aEdit_, QStringLiteral("Sai dữ liệu về hệ số nén lún"));
        return;
    }
    const auto e = ParseNumber(S(eEdit_->text()));
    if (!e || *e < 0) {
        Refuse(eEdit_, QStringLiteral("Sai dữ liệu về hệ số độ rỗng"));
        return;
    }
    const auto beta = ParseNumber(S(betaEdit_->text()));
    if (!beta || *beta < 0) {
        Refuse(betaEdit_, QStringLiteral("Sai dữ liệu về hệ số điều chỉnh bê ta "));
        return;
    }
    // E0 = β(1 + e)/a. With β = 0.8, e = 0.6 and a = 0.04 this is 0.8 × 1.6 / 0.04 = 32, in the
    // stress unit that is the inverse of the unit of a.
    const double ett = *beta * (1 + *e) / *a;
    // A coefficient a so small that E0 overflows would put "INF" into the
    // E0 box; it is refused like any other unusable a.
    if (!std::isfinite(ett)) {
        Refuse(aEdit_, QStringLiteral("Sai dữ liệu về hệ số nén lún"));
        return;
    }
    // Stored before the dialog closes, because ComputeE0 reads it as soon as exec returns.
    Ett = ett;
    accept();
}

// ---------------------------------------------------------------------------

SoilLayersDialog::SoilLayersDialog(AppState& state, UserInterface& ui, HelpSystem& help, QWidget* parent)
    : QDialog(parent),
      state_(state),
      ui_(ui),
      help_(help),
      layerList_(new QListWidget(this)),
      puEdit_(MakeBox(this, "edipu", kBoxWidth)),
      rtcEdit_(MakeBox(this, "edirtc", kBoxWidth)),
      puLabel_(MakeLabel(this, QStringLiteral("Khả năng chịu lực của nền (Pu/Fs)"), "lblpu", puEdit_)),
      rtcLabel_(MakeLabel(this, QStringLiteral("áp lực tính toán qui ước (Rtc)"), "lblrtc", rtcEdit_)),
      e0Dialog_(new DeformationModulusDialog(this, &help)) {
    setObjectName(QStringLiteral("Tfrmdat"));
    setWindowTitle(QStringLiteral("Vào các số liệu về nền đất dưới móng"));
    SetHint(this, QStringLiteral("Vào các đặc trưng hình học và các đặc trưng cơ lý của các lớp đất dưới móng"));
    setFont(ProgramFont());

    // These builders create the buttons and entry boxes that SetTabOrder names below, so they have
    // to run before it.
    QVBoxLayout* entryColumn = BuildEntryColumn();
    QVBoxLayout* listColumn = BuildListColumn();
    QVBoxLayout* commandColumn = BuildCommandColumn();
    QGridLayout* userValues = BuildUserValues();

    auto* top = new QHBoxLayout;
    top->addLayout(entryColumn);
    top->addLayout(listColumn, 1);
    top->addLayout(commandColumn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(userValues);

    // Tab goes through the layer first, then the list and its commands.
    SetTabOrder({entryEdits_[0], entryEdits_[1], entryEdits_[2], entryEdits_[3], entryEdits_[4], e0Button_,
                 libraryButton_, layerList_, commands_.add, commands_.remove, commands_.insert, commands_.change,
                 closeButton_, helpButton_, puEdit_, rtcEdit_});

    // Comes last because it watches only the controls that exist when it is constructed. The
    // window is its parent and deletes it.
    new TopicHelp(this, help_);
}

// Box order is fixed: 0 thickness, 1 γ, 2 φ, 3 c, 4 E0. The same index is used for
// state_.soilEntryTexts, for the fields of a stored layer and for the unit table below, so a
// change of order has to be made in all of them.
QVBoxLayout* SoilLayersDialog::BuildEntryColumn() {
    // The layer being typed.
    auto* group = new QGroupBox(QStringLiteral(" Các đặc trưng cơ lý của lớp đất "), this);
    group->setObjectName(QStringLiteral("grpdactrung"));
    SetHelpTopic(group, 29);
    static const char* const kEntryNames[5] = {"ediday", "editlt", "edigms", "edilucdinh", "edie0"};
    for (std::size_t i = 0; i < entryEdits_.size(); ++i) {
        entryEdits_[i] = MakeBox(group, kEntryNames[i], kBoxWidth);
        // textChanged also fires when the program sets or clears a box, so values taken from a
        // layer or from the E0 dialog reach the state by this same route.
        connect(entryEdits_[i], &QLineEdit::textChanged, this,
                [this, i](const QString& text) { state_.soilEntryTexts[i] = S(text); });
    }
    e0Button_ = MakeButton(group, QStringLiteral(">>"), "btbxde", QString());
    e0Button_->setFixedWidth(32);
    connect(e0Button_, &QPushButton::clicked, this, &SoilLayersDialog::ComputeE0);

    auto* grid = new QGridLayout(group);
    // Labels that carry their symbol in the text span the first two columns; γ and φ have the
    // symbol in a label of its own in the second.
    grid->addWidget(MakeLabel(group, QStringLiteral("Bề dày lớp đất (h)"), "lblday", entryEdits_[0]), 0, 0, 1, 2);
    grid->addWidget(MakeLabel(group, QStringLiteral("Trọng lượng thể tích"), "lbltlt", entryEdits_[1]), 1, 0);
    grid->addWidget(MakeLabel(group, QStringLiteral("(γ)"), "lblg"), 1, 1);
    grid->addWidget(MakeLabel(group, QStringLiteral("Góc ma sát trong "), "lblgms", entryEdits_[2]), 2, 0);
    grid->addWidget(MakeLabel(group, QStringLiteral("(φ)"), "lblf"), 2, 1);
    grid->addWidget(MakeLabel(group, QStringLiteral("Lực dính đơn vị (c)"), "lbllucdinh", entryEdits_[3]), 3, 0, 1, 2);
    grid->addWidget(MakeLabel(group, QStringLiteral("Mô đun biến dạng (E0)"), "lble0", entryEdits_[4]), 4, 0, 1, 2);
    // The units follow the problem's: thickness L, γ F/L³, φ in degrees, c
    // and E0 F/L².
    static const Quantity kEntryUnits[5] = {Quantity::Length, Quantity::UnitWeight, Quantity::Degrees,
                                            Quantity::Stress, Quantity::Stress};
    for (int row = 0; row < 5; ++row) {
        QLineEdit* box = entryEdits_[static_cast<std::size_t>(row)];
        grid->addWidget(box, row, 2);
        QLabel* unit = MakeUnitLabel(box);
        // Remembered with its quantity so that Refresh can write the unit again for the problem's
        // current unit system.
        unitLabels_.emplace_back(unit, kEntryUnits[row]);
        grid->addWidget(unit, row, 3);
    }
    grid->addWidget(e0Button_, 4, 4);
    grid->setColumnMinimumWidth(4, 32);

    libraryButton_ = MakeButton(this, QStringLiteral("Thư &viện các loại đất..."), "btbthuvien",
                                QStringLiteral("Lấy số liệu trực tiếp từ thư viện loại đất"), 30);
    connect(libraryButton_, &QPushButton::clicked, this, &SoilLayersDialog::OpenLibrary);

    auto* column = new QVBoxLayout;
    column->addWidget(group);
    column->addWidget(libraryButton_, 0, Qt::AlignLeft);
    column->addStretch();
    return column;
}

QVBoxLayout* SoilLayersDialog::BuildListColumn() {
    // The layer list, with the headings standing over the tab stops.
    const qreal stop = DialogUnitsToPixels(font(), 40);
    layerList_->setObjectName(QStringLiteral("lstdat"));
    SetHint(layerList_, QStringLiteral("Danh sách các lớp đất đã nhập vào"));
    SetHelpTopic(layerList_, 28);
    layerList_->setSelectionMode(QAbstractItemView::SingleSelection);
    // The delegate gets the same stop that places the headings below; changing one without the
    // other would put the values beside their headings.
    layerList_->setItemDelegate(new TabStopDelegate(stop, layerList_));
    // Wide enough for five columns, the frame on both sides and 24 pixels more.
    layerList_->setMinimumSize(static_cast<int>(stop * 5) + 2 * layerList_->frameWidth() + 24, 200);
    // Both signals are needed: a click on the row already selected changes no selection but should
    // load the layer again, for instance after the boxes were edited, while moving by keyboard
    // gives no click.
    connect(layerList_, &QListWidget::itemClicked, this, [this] { TakeSelectedLayer(); });
    connect(layerList_, &QListWidget::itemSelectionChanged, this, [this] {
        // selecting_ is set while the code itself changes the list, so that such changes do not
        // overwrite what is in the entry boxes.
        if (!selecting_) {
            TakeSelectedLayer();
        }
    });

    static const char* const kHeadingNames[5] = {"lblcoth", "lblcotg", "lblcotf", "lblcotc", "lblcote0"};
    static const char* const kHeadings[5] = {"h", "(γ)", "(φ)", "C", "Eo"};
    // Entry text starts after the list's frame and the delegate's margin, so the headings do too.
    // With a frame of 1, a margin of 3 and a stop of 62.5, the second heading stands at 4 + 63 =
    // 67 and the third at 4 + 125 = 129.
    const int left = layerList_->frameWidth() + ListTextMargin(layerList_);
    std::vector<ColumnHeading> headings;
    for (int i = 0; i < 5; ++i) {
        headings.push_back({QString::fromUtf8(kHeadings[i]), QString::fromLatin1(kHeadingNames[i]),
                            left + static_cast<int>(std::lround(stop * i))});
    }
    QWidget* headingRow = MakeHeadingRow(this, headings);

    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    column->addWidget(headingRow);
    column->addWidget(layerList_, 1);
    return column;
}

QVBoxLayout* SoilLayersDialog::BuildCommandColumn() {
    commands_ = MakeListCommandButtons(this, QStringLiteral("Chấp nhận lớp đất hiện thời vào trong thư viện"),
                                       QStringLiteral("Xoá bỏ lớp đất tại vị tríhiện thời trong thư viện"),
                                       QStringLiteral("Chèn lớp đất vào vị trí hiện thời trong thư viện"),
                                       QStringLiteral("Thay đổi các số liệu về lớp đất hiện thời"));
    closeButton_ = MakeButton(this, QStringLiteral("&Nhận "), "btbnhan",
                              QStringLiteral("Chấp nhận các số liệu đất hiện thời"), 16);
    helpButton_ = MakeButton(this, QStringLiteral("&Giúp đỡ "), "btbgiup",
                             QStringLiteral("Các trợ giúp cụ thể khi nhập số liệu về đất"));
    connect(commands_.add, &QPushButton::clicked, this, &SoilLayersDialog::AddLayer);
    connect(commands_.remove, &QPushButton::clicked, this, &SoilLayersDialog::DeleteLayer);
    connect(commands_.insert, &QPushButton::clicked, this, &SoilLayersDialog::InsertLayer);
    connect(commands_.change, &QPushButton::clicked, this, &SoilLayersDialog::ChangeLayer);
    // Closing has nothing left to store, because the list commands and the boxes have already
    // written to the state.
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::accept);
    connect(helpButton_, &QPushButton::clicked, this, [this] { help_.ShowTopic(4); });

    auto* column = new QVBoxLayout;
    for (QPushButton* b :
         {commands_.add, commands_.remove, commands_.insert, commands_.change, closeButton_, helpButton_}) {
        b->setMinimumWidth(90);
        column->addWidget(b);
    }
    column->addStretch();
    return column;
}

QGridLayout* SoilLayersDialog::BuildUserValues() {
    // The user-given values, open only when the problem type asks for them.
    SetHint(puEdit_, QStringLiteral("Giá trị ứng suất cực hạn của đất do người sử dụng xác định"));
    SetHint(rtcEdit_, QStringLiteral("Giá trị áp lực tiêu chuẩ của đất do người sử dụng xác định"));
    // The text is kept as typed, with no check here that it is a number.
    connect(puEdit_, &QLineEdit::textChanged, this,
            [this](const QString& text) { state_.problem.params.userPu = S(text); });
    connect(rtcEdit_, &QLineEdit::textChanged, this,
            [this](const QString& text) { state_.problem.params.userRtc = S(text); });

    auto* grid = new QGridLayout;
    int row = 0;
    for (const auto& [label, box] : {std::pair{puLabel_, puEdit_}, std::pair{rtcLabel_, rtcEdit_}}) {
        QLabel* unit = MakeUnitLabel(box);
        unitLabels_.emplace_back(unit, Quantity::Stress);
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row, 1);
        grid->addWidget(unit, row, 2);
        ++row;
    }
    // The empty fourth column takes the spare width, so labels, boxes and units stay together on
    // the left.
    grid->setColumnStretch(3, 1);
    return grid;
}

// Loads the window from the state, then blocks until it is closed. The result of exec is ignored:
// however the window is closed, the edits made in it remain.
void SoilLayersDialog::Edit() {
    Refresh();
    entryEdits_[0]->setFocus();
    exec();
}

// Rebuilds the list and reloads the boxes from the state. No layer is selected afterwards, so the
// entry boxes show the saved entry texts and not those of a layer.
void SoilLayersDialog::Refresh() {
    const Problem& problem = state_.problem;
    // Without the guard, selection changes during the rebuild could load a layer into the boxes
    // and, through textChanged, over the saved entry texts.
    selecting_ = true;
    layerList_->clear();
    for (const std::string& entry : problem.soilLayers) {
        layerList_->addItem(Q(entry));
    }
    layerList_->setCurrentRow(-1);
    layerList_->clearSelection();
    selecting_ = false;
    ShowEntryTexts();
    // Copies first: setting one box writes its text back into the problem.
    const std::string pu = problem.params.userPu;
    const std::string rtc = problem.params.userRtc;
    puEdit_->setText(Q(pu));
    rtcEdit_->setText(Q(rtc));
    // The text is loaded whether or not the box is open; only the chosen method decides if it can
    // be edited.
    SetOpen(puEdit_, puLabel_, problem.options.puMethod == PuMethod::UserValue);
    SetOpen(rtcEdit_, rtcLabel_, problem.options.rtcMethod == RtcMethod::UserValue);
    for (const auto& [label, quantity] : unitLabels_) {
        label->setText(UnitText(problem.units, quantity));
    }
}

void SoilLayersDialog::ShowEntryTexts() {
    // Works on a copy, because setting a box writes back into the very array being shown.
    const std::array<std::string, 5> texts = state_.soilEntryTexts;
    for (std::size_t i = 0; i < entryEdits_.size(); ++i) {
        entryEdits_[i]->setText(Q(texts[i]));
        // Puts the start of a long value in view, not its end.
        entryEdits_[i]->setCursorPosition(0);
    }
}

void SoilLayersDialog::SetOpen(QLineEdit* box, QLabel* label, bool open) {
    SetBoxOpen(box, open);
    label->setEnabled(open);
    // The unit label is found by name, the box's own name plus "Unit": for the box "edipu" that is
    // "edipuUnit". Renaming either one breaks the link, and the unit then no longer greys with its
    // box.
    if (auto* unit = findChild<QLabel*>(box->objectName() + QStringLiteral("Unit"))) {
        unit->setEnabled(open);
    }
}

std::array<std::string, 5> SoilLayersDialog::EntryTexts() const {
    std::array<std::string, 5> texts;
    for (std::size_t i = 0; i < entryEdits_.size(); ++i) {
        texts[i] = S(entryEdits_[i]->text());
    }
    return texts;
}

// Asks for the selected items and not the current row, since a list can have a current row that is
// not selected. Gives -1 when nothing is selected, which the callers test for.
int SoilLayersDialog::SelectedRow() const {
    const QList<QListWidgetItem*> selected = layerList_->selectedItems();
    return selected.isEmpty() ? -1 : layerList_->row(selected.first());
}

// Moves the selection without loading the layer into the boxes. A row outside the list, such as -1
// or the old last row after a deletion, clears the selection.
void SoilLayersDialog::SelectRow(int row) {
    selecting_ = true;
    if (row >= 0 && row < layerList_->count()) {
        layerList_->setCurrentRow(row);
    } else {
        layerList_->setCurrentRow(-1);
        layerList_->clearSelection();
    }
    selecting_ = false;
}

// Inserts the entry in the problem and in the list at the same row, which must lie between 0 and
// the number of layers; the latter appends. With row 2 selected, inserting at 2 moves the
// selection to 3, while appending at 5 leaves it at 2.
void SoilLayersDialog::AddListItem(int row, const std::string& entry) {
    auto& layers = state_.problem.soilLayers;
    const int selected = SelectedRow();
    selecting_ = true;
    layers.insert(layers.begin() + row, entry);
    layerList_->insertItem(row, Q(entry));
    selecting_ = false;
    // The selection stays on the layer it was on.
    SelectRow(selected < 0 ? -1 : (selected >= row ? selected + 1 : selected));
}

// Appends below the last layer whatever is selected. The boxes keep their values, so the next
// layer can be typed by changing only what differs.
void SoilLayersDialog::AddLayer() {
    const auto entry = BuildSoilEntry(EntryTexts());
    if (!entry) {
        ui_.ShowNotice(kNotSuitable);
        return;
    }
    AddListItem(layerList_->count(), *entry);
}

// The new layer goes in above the selected one, which moves down a row and stays selected. Needs a
// selected row, and tests for it before looking at the values.
void SoilLayersDialog::InsertLayer() {
    const int row = SelectedRow();
    if (layerList_->count() == 0 || row < 0) {
        ui_.ShowNotice(kNoLayerToInsertAt);
        return;
    }
    const auto entry = BuildSoilEntry(EntryTexts());
    if (entry) {
        AddListItem(row, *entry);
    } else {
        ui_.ShowNotice(kNotSuitableInsert);
    }
    entryEdits_[0]->setFocus();
}

// Overwrites the selected layer in both the problem and the list. The row is tested before it is
// used as an index, since -1 would turn into a huge unsigned value.
void SoilLayersDialog::ChangeLayer() {
    const int row = SelectedRow();
    const auto entry = BuildSoilEntry(EntryTexts());
    if (entry && row >= 0) {
        state_.problem.soilLayers[static_cast<std::size_t>(row)] = *entry;
        layerList_->item(row)->setText(Q(*entry));
    } else {
        ui_.ShowNotice(kNotSuitable);
    }
    entryEdits_[0]->setFocus();
}

void SoilLayersDialog::DeleteLayer() {
    const int row = SelectedRow();
    if (layerList_->count() == 0 || row < 0) {
        ui_.ShowNotice(kNoLayerToDelete);
        return;
    }
    auto& layers = state_.problem.soilLayers;
    // Taking out the selected row makes the list move its selection, which would load a
    // neighbouring layer in the middle of the deletion.
    selecting_ = true;
    layers.erase(layers.begin() + row);
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete layerList_->takeItem(row);
    selecting_ = false;
    SelectRow(row);  // the entry now at the same place; none after the last
    // The boxes end up empty even when a following layer is now selected, because SelectRow loads
    // nothing. Clearing them also empties the saved entry texts.
    for (QLineEdit* box : entryEdits_) {
        box->clear();
    }
    entryEdits_[0]->setFocus();
}

// Splits the selected row's text into the boxes, and through their textChanged into the saved
// entry texts, replacing whatever was typed there. With no selection the boxes are left as they
// are.
void SoilLayersDialog::TakeSelectedLayer() {
    const int row = SelectedRow();
    if (row < 0) {
        return;
    }
    const std::array<std::string, 5> texts = SplitSoilEntry(S(layerList_->item(row)->text()));
    for (std::size_t i = 0; i < entryEdits_.size(); ++i) {
        entryEdits_[i]->setText(Q(texts[i]));
        entryEdits_[i]->setCursorPosition(0);
    }
}

// Puts the computed value into the E0 box only when the dialog was accepted; cancelling keeps the
// old text. The layer in the list does not change until Add, Insert or Change is used.
void SoilLayersDialog::ComputeE0() {
    e0Dialog_->ShowUnits(state_.problem.units);
    if (e0Dialog_->exec() == QDialog::Accepted) {
        entryEdits_[4]->setText(Q(FormatGeneral(e0Dialog_->Ett)));
    }
}

void SoilLayersDialog::OpenLibrary() {
    // The callback is set from outside this class; while it is empty the button does nothing, as
    // calling an empty std::function would throw.
    if (!openSoilLibrary) {
        return;
    }
    openSoilLibrary();
    // The soil library picker writes to state_.soilEntryTexts and not to the boxes, so they have
    // to be filled again from there. If nothing was picked, this shows the same texts once more.
    ShowEntryTexts();
}

}  // namespace fundo
