/*
 * Three dialogs edit the shared problem directly: every change is written into AppState by a
 * signal as it happens, so closing a dialog in whatever way keeps the changes and there is nothing
 * to cancel. Each constructor builds the widgets, connects them and ends with Refresh, which loads
 * the problem's values with signals blocked so that loading does not write back. Edit refreshes
 * again before showing the dialog, because the problem may have changed since it was last open.
 * The constructors tie each widget to its option or field, and these pairs drive both directions.
 */
#include "shell/dialogs/basic_dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <type_traits>
#include <utility>

#include "shell/dialogs/dialog_kit.h"
#include "shell/dialogs/library_pickers.h"
#include "shell/dialogs/unit_text.h"

namespace fundo {

namespace {

// A drop-down list whose face is a plain field of the box colour (Base),
// drawn as the style draws an edit field with its arrow; the style would
// otherwise paint a shaded button face.
class ChoiceBox : public QComboBox {
public:
    using QComboBox::QComboBox;

protected:
    // Two copies of the style option are needed. The frame is drawn from the one marked editable,
    // which gives the plain field; the label is drawn from the unmarked one, because styles leave
    // the text of an editable box to its line edit and the choice would not appear.
    void paintEvent(QPaintEvent* /*event*/) override {
        QStylePainter painter(this);
        painter.setPen(palette().color(QPalette::Text));
        QStyleOptionComboBox option;
        initStyleOption(&option);
        QStyleOptionComboBox face = option;
        face.editable = true;
        painter.drawComplexControl(QStyle::CC_ComboBox, face);
        painter.drawControl(QStyle::CE_ComboBoxLabel, option);
    }
};

// "Nhận" closes the dialog; "Giúp đỡ" opens the help topic, or does
// nothing when there is none.
void AddOkAndHelpButtons(QDialog* dialog, QVBoxLayout* layout, const QString& okCaption, const QString& okHint,
                         const QString& helpCaption, const QString& helpHint, HelpSystem* help, int helpTopic) {
    QPushButton* ok = MakeButton(dialog, okCaption, "bitb_nhan", okHint);
    // MakeButton switched auto-default off, so this is the button that Enter presses.
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QPushButton* helpButton = MakeButton(dialog, helpCaption, "bitb_giup", helpHint);
    if (help != nullptr) {
        // The lambda keeps the bare pointer, so the help system must live as long as the dialog.
        QObject::connect(helpButton, &QPushButton::clicked, dialog, [help, helpTopic] { help->ShowTopic(helpTopic); });
    }
    layout->addSpacing(6);
    layout->addLayout(CentredButtonRow({ok, helpButton}));
    // The dialog keeps to the size its layout asks for and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// The option behind `Field` read and written as its code.
template <auto Field>
OptionCodeAccess AccessByCode() {
    using Option = std::remove_cvref_t<decltype(std::declval<ProblemOptions&>().*Field)>;
    // The field is a template argument, so the lambdas capture nothing and receive the options on
    // each call; an access holds no pointer into a particular problem. The setter casts without a
    // check, so callers must pass a code the option really has.
    return {[](const ProblemOptions& o) { return CodeOf(o.*Field); },
            [](ProblemOptions& o, int code) { o.*Field = static_cast<Option>(code); }};
}

}  // namespace

// ---------------------------------------------------------------- ProblemTypeDialog

ProblemTypeDialog::ProblemTypeDialog(AppState& state, HelpSystem& help, QWidget* parent)
    : QDialog(parent), state_(state) {
    setObjectName(QStringLiteral("Tfrmxac"));
    setWindowTitle(QStringLiteral("Xác lập kiểu bài toán"));
    ShowCloseBoxOnly(this);

    auto* layout = new QVBoxLayout(this);
    auto addBox = [&](const char* labelName, const char* name, const QString& label, const QString& hint,
                      const QStringList& choices, OptionCodeAccess option) {
        // The box comes first because the label is made for it, although the label stands above it
        // in the layout.
        QComboBox* box = AddChoiceBox(name, hint, choices, option);
        layout->addWidget(MakeLabel(this, label, labelName, box));
        layout->addWidget(box);
        layout->addSpacing(4);
    };
    // The position of a choice in its list is the code stored in the option: picking the second
    // shape stores 1. Reordering a list, or inserting a choice before the end, would change the
    // meaning of the codes.
    addBox("lblhdm", "combohdm", QStringLiteral("Hình dạng của móng đơn"),
           QStringLiteral("Hình dạng trên mặt bằng của móng đơn"),
           {QStringLiteral("Móng và cột hình chữ nhật (vuông)"), QStringLiteral("Móng chữ nhật có cột hình tròn")},
           AccessByCode<&ProblemOptions::footingShape>());
    addBox("lblctm", "comboctm", QStringLiteral("Hình thức cấu tạo móng đơn"),
           QStringLiteral("Hình thức cấu tạo của móng "), {QStringLiteral("Móng bê tông cốt thép dạng toàn khối")},
           AccessByCode<&ProblemOptions::constructionForm>());
    addBox("lblrtc", "combortc", QStringLiteral("PP  xác định áp lực tính toán qui ước"),
           QStringLiteral("Tên phương pháp xác định áp lực tính toán qui ước (Rtc)"),
           {QStringLiteral("Lý thuyết cân bằng giới hạn"), QStringLiteral("Giá trị đưa vào bởi người sử dụng")},
           AccessByCode<&ProblemOptions::rtcMethod>());
    addBox("lblpu", "combopu", QStringLiteral("PP  xác định sức chịu tải của nền đất"),
           QStringLiteral("Tên phương pháp tính toán sức chịu tải của nền đất"),
           {QStringLiteral("Phương pháp Terzaghi"), QStringLiteral("Giá trị đưa vào bởi người sử dụng"),
            QStringLiteral("Không tính toán")},
           AccessByCode<&ProblemOptions::puMethod>());
    addBox("lblpplun", "combopplun", QStringLiteral("Phương pháp tính lún của móng"),
           QStringLiteral("Tên phương pháp tính toán độ lún của móng"),
           {QStringLiteral("Phương pháp cộng lún các lớp phân tố"), QStringLiteral("Không tính toán")},
           AccessByCode<&ProblemOptions::settlementMethod>());

    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("grbtuychon"));
    stepModeBox_ = new QCheckBox(QStringLiteral("Tính toán từng bước - thay đổi giá trị"), frame);
    stepModeBox_->setObjectName(QStringLiteral("chbtungbuoc"));
    SetHint(stepModeBox_, QStringLiteral("Thực hiện từng bước các tính toán để thay đổi các kết quả trung gian"));
    connect(stepModeBox_, &QCheckBox::toggled, this, [this](bool on) { state_.problem.options.stepMode = on; });
    reportBox_ = new QCheckBox(QStringLiteral("Thiết lập báo cáo sau khi tính toán"), frame);
    reportBox_->setObjectName(QStringLiteral("chbbaocao"));
    SetHint(reportBox_, QStringLiteral("Các kết quả tính toán sẽ được đưa vào một báo cáo tóm tắt"));
    // The report box only displays the flag that Refresh reads; it is disabled and has no
    // connection that writes it.
    reportBox_->setEnabled(false);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(stepModeBox_);
    frameLayout->addWidget(reportBox_);
    layout->addWidget(frame);

    AddOkAndHelpButtons(this, layout, QStringLiteral("Nhận"), QStringLiteral("Chấp nhận kiểu bài toán hiện thời"),
                        QStringLiteral("&Giúp đỡ "), QStringLiteral("Các trợ giúp cụ thể khi chọn kiểu bài toán"),
                        &help, 11);
    // Set on the dialog itself, so F1 on any control here without a topic of its own ends at 11,
    // the same topic the help button opens.
    SetHelpTopic(this, 11);
    InstallHelpKey(this, help);
    // Comes last because Refresh touches the choice boxes and both check boxes, which must exist
    // by then.
    Refresh();
}

QComboBox* ProblemTypeDialog::AddChoiceBox(const char* name, const QString& hint, const QStringList& choices,
                                           OptionCodeAccess option) {
    auto* box = new ChoiceBox(this);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(false);
    // The choices go in before the signal is connected. Adding the first item to an empty box
    // makes it current, and with the connection in place that would overwrite the problem's option
    // with 0.
    box->addItems(choices);
    box->setMinimumWidth(330);
    MakeLightYellow(box);
    SetHint(box, hint);
    // The dialog sees the box's events first, which lets eventFilter follow the keys.
    box->installEventFilter(this);
    // The lambda holds its own copy of the access and reaches the options through state_, so it
    // writes to whatever problem is there at that moment.
    connect(box, &QComboBox::currentIndexChanged, this,
            [this, option](int index) { option.set(state_.problem.options, index); });
    choiceBoxes_.emplace_back(box, option);
    return box;
}

// Resets a box to its first choice when a key other than the up or down arrow is pressed and
// released in it. The press is remembered and the action waits for the release, so both must
// happen in the same box. The events are only observed and still reach the box.
bool ProblemTypeDialog::eventFilter(QObject* watched, QEvent* event) {
    const bool isBox =
        std::any_of(choiceBoxes_.begin(), choiceBoxes_.end(), [watched](const auto& b) { return b.first == watched; });
    if (isBox && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Box and key are remembered together. When Tab moves from one box to the next, the press
        // belongs to the first and the release arrives at the second, where no such pair is found,
        // so passing through leaves the choice alone.
        const std::pair<QObject*, int> stroke{watched, key->key()};
        const auto found = std::find(pressed_.begin(), pressed_.end(), stroke);
        if (event->type() == QEvent::KeyPress) {
            // A held key repeats its press; it is recorded once, so that one erase at the real
            // release removes it completely.
            if (found == pressed_.end()) {
                pressed_.push_back(stroke);
            }
        } else if (!key->isAutoRepeat() && found != pressed_.end()) {
            pressed_.erase(found);
            // The boxes take no typed text: any key but the two arrows puts
            // the first choice back.
            if (key->key() != Qt::Key_Up && key->key() != Qt::Key_Down) {
                auto* box = static_cast<QComboBox*>(watched);
                box->setCurrentIndex(0);
                // Shown as the first choice means code 0, even if the box already showed it.
                for (const auto& [b, option] : choiceBoxes_) {
                    // Finds the access that belongs to this box, since the event supplies only the
                    // widget.
                    if (b == box) {
                        option.set(state_.problem.options, 0);
                    }
                }
            }
        }
    } else if (isBox && event->type() == QEvent::FocusOut) {
        // Once the focus has left, the release will arrive elsewhere. A press kept here would pair
        // with a later, unrelated release of the same key.
        std::erase_if(pressed_, [watched](const auto& s) { return s.first == watched; });
    }
    return QDialog::eventFilter(watched, event);
}

void ProblemTypeDialog::Refresh() {
    const ProblemOptions& options = state_.problem.options;
    for (const auto& [box, option] : choiceBoxes_) {
        // Without the blocker, a code that is not offered would set the index to -1, and the
        // connected lambda would store that -1 over the problem's code.
        const QSignalBlocker block(box);
        const int code = option.get(options);
        // A code the box does not offer (ConstructionForm::None) shows no choice.
        box->setCurrentIndex(code >= 0 && code < box->count() ? code : -1);
    }
    const QSignalBlocker blockStep(stepModeBox_);
    stepModeBox_->setChecked(options.stepMode);
    const QSignalBlocker blockReport(reportBox_);
    reportBox_->setChecked(options.reportFlag);
    // Presses left from an earlier showing must not pair with a release in the next one.
    pressed_.clear();
}

void ProblemTypeDialog::Edit() {
    Refresh();
    ExecCentred(this);
}

// ---------------------------------------------------------------- UnitsDialog

UnitsDialog::UnitsDialog(AppState& state, HelpSystem& help, QWidget* parent) : QDialog(parent), state_(state) {
    setObjectName(QStringLiteral("Tfrmdonvi"));
    setWindowTitle(QStringLiteral("Đơn vị sử dụng"));
    ShowCloseBoxOnly(this);
    InstallHelpKey(this, help);

    auto* layout = new QVBoxLayout(this);
    // The topic goes on the group, not on the radio buttons: F1 on a button climbs to its group
    // and finds it there.
    auto addGroup = [&](const char* name, const QString& caption, const QStringList& choices,
                        const std::array<const char*, 3>& buttonNames, int topic) {
        auto* group = new QGroupBox(caption, this);
        group->setObjectName(QString::fromLatin1(name));
        SetHelpTopic(group, topic);
        auto* buttons = new QButtonGroup(group);
        buttons->setExclusive(true);
        auto* row = new QHBoxLayout(group);
        // Captions and object names are indexed by the unit's code, so each list needs three
        // entries in the order of the codes; a different order would store a unit other than the
        // one shown.
        for (int code = 0; code < 3; ++code) {
            auto* radio = new QRadioButton(choices[code], group);
            radio->setObjectName(QString::fromLatin1(buttonNames[code]));
            radio->setMinimumWidth(80);
            buttons->addButton(radio, code);  // the id is the unit's code
            row->addWidget(radio);
        }
        layout->addWidget(group);
        return buttons;
    };
    lengthButtons_ =
        addGroup("rgchieudai", QStringLiteral("Đơn vị chiều dài"),
                 {QStringLiteral("Mét"), QStringLiteral("Cm"), QStringLiteral("Mm")}, {"rbmet", "rbcm", "rbmm"}, 13);
    forceButtons_ =
        addGroup("rgluc", QStringLiteral("Đơn vị lực"),
                 {QStringLiteral("Tấn"), QStringLiteral("KG"), QStringLiteral("KN")}, {"rbtan", "rbkg", "rbkn"}, 15);
    // Every change is the problem's at once, so lengthToCm (a function of
    // lengthUnit) follows the length unit however the dialog is closed.
    connect(lengthButtons_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        // A change toggles two buttons, the old one off and the new one on. From the first to the
        // second unit the ids 0 and 1 both arrive, and only the checked one, 1, may be stored.
        if (checked) {
            state_.problem.units.lengthUnit = static_cast<LengthUnit>(id);
        }
    });
    connect(forceButtons_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        // Again the button being switched off is skipped, or its id could replace the unit just
        // chosen.
        if (checked) {
            state_.problem.units.forceUnit = static_cast<ForceUnit>(id);
        }
    });

    // 12 is the topic of the help button; the two groups carry 13 and 15 for F1.
    AddOkAndHelpButtons(this, layout, QStringLiteral("Nhận"), QString(), QStringLiteral("&Giúp đỡ"),
                        QStringLiteral("Một số trợ giúp"), &help, 12);
    Refresh();
}

void UnitsDialog::Refresh() {
    const UnitSystem& units = state_.problem.units;
    for (const auto& [group, code] :
         {std::pair{lengthButtons_, CodeOf(units.lengthUnit)}, std::pair{forceButtons_, CodeOf(units.forceUnit)}}) {
        // idToggled is emitted by the group, so blocking the group is enough to keep the problem
        // untouched; the radio buttons still update their display.
        const QSignalBlocker block(group);
        if (QAbstractButton* button = group->button(code)) {
            button->setChecked(true);
        } else if (QAbstractButton* checked = group->checkedButton()) {
            // An exclusive group refuses to have its checked button unchecked. Exclusivity is
            // lifted for that one step, so a code without a button shows no choice instead of the
            // previous problem's unit.
            group->setExclusive(false);
            checked->setChecked(false);
            group->setExclusive(true);
        }
    }
}

void UnitsDialog::Edit() {
    Refresh();
    ExecCentred(this);
}

// ---------------------------------------------------------------- ParametersDialog

ParametersDialog::ParametersDialog(AppState& state, HelpSystem& help, ConcreteLibraryPicker& concretePicker,
                                   SteelLibraryPicker& steelPicker, QWidget* parent)
    : QDialog(parent), state_(state), concretePicker_(concretePicker), steelPicker_(steelPicker) {
    // Both pickers are kept as references and used by the button handlers, so they must outlive
    // the dialog.
    setObjectName(QStringLiteral("Tfrmkhac"));
    setWindowTitle(QStringLiteral("Các tham số tính toán"));
    ShowCloseBoxOnly(this);
    SetHint(this, QStringLiteral("Các tham số tính toán của vật liệu và các hệ số có liên quan"));
    InstallHelpKey(this, help);

    auto* layout = new QVBoxLayout(this);

    auto* general = new QGroupBox(QStringLiteral(" Các tham số tính toán"), this);
    general->setObjectName(QStringLiteral("grbthamso"));
    auto* generalGrid = new QGridLayout(general);
    AddBox(generalGrid, 0, "edigmtb", QStringLiteral("Trọng lượng riêng trung bình "),
           QStringLiteral("Trọng lượng riêng trung bình của bản thân móng và lớp đất đắp"), 38,
           &CalcParameters::meanUnitWeight, Quantity::UnitWeight);
    AddBox(generalGrid, 1, "edibeday", QStringLiteral("Bề dày một lớp đất phân tố"),
           QStringLiteral("Bề dày một lớp đất phân tố khi xác định độ lún của móng"), 39,
           &CalcParameters::sliceThickness, Quantity::Length);
    // A plain factor has no unit: std::nullopt leaves the third column of the row empty.
    AddBox(generalGrid, 2, "edihsat", QStringLiteral("Hệ số an toàn"),
           QStringLiteral("Hệ số an toàn khi xác định sức chịu tải của nền đất"), 36, &CalcParameters::safetyFactor,
           std::nullopt);
    AddBox(generalGrid, 3, "edidolun", QStringLiteral("Độ lún cho phép (cm)"), QString(), 37,
           &CalcParameters::allowableSettlement, Quantity::Centimetres);
    layout->addWidget(general);

    auto* concrete = new QGroupBox(QStringLiteral(" Các tham số về bê tông "), this);
    concrete->setObjectName(QStringLiteral("grbbetong"));
    SetHint(concrete, QStringLiteral("Các giá trị cường độ tính toán của vật liệu bê tông"));
    auto* concreteGrid = new QGridLayout(concrete);
    AddBox(concreteGrid, 0, "edirn", QStringLiteral("Cường độ chịu nén"), QString(), 43, &CalcParameters::Rn,
           Quantity::Stress);
    AddBox(concreteGrid, 1, "edirk", QStringLiteral("Cường độ chịu kéo"), QString(), 43, &CalcParameters::Rk,
           Quantity::Stress);
    QPushButton* concreteLibrary = MakeButton(concrete, QStringLiteral("Thư viện &bê tông..."), "btbbetong",
                                              QStringLiteral("Lấy loại bê tông từ thư viện mẫu"));
    concreteGrid->addWidget(concreteLibrary, 2, 1);
    connect(concreteLibrary, &QPushButton::clicked, this, [this] {
        // Pick() reports nothing back here. Reloading from the problem afterwards shows a new
        // strength if one was stored, and the same text if not.
        concretePicker_.Pick();
        Refresh();
    });
    layout->addWidget(concrete);

    auto* steel = new QGroupBox(QStringLiteral(" Các tham số về thép "), this);
    steel->setObjectName(QStringLiteral("grbthep"));
    SetHint(steel, QStringLiteral("Cường độ tính toán của vật liệu thép"));
    auto* steelGrid = new QGridLayout(steel);
    AddBox(steelGrid, 0, "edira", QStringLiteral("Cường độ chịu kéo,nén"), QString(), 44, &CalcParameters::Ra,
           Quantity::Stress);
    QPushButton* steelLibrary = MakeButton(steel, QStringLiteral("Thư viện &thép..."), "btbthep", QString());
    steelGrid->addWidget(steelLibrary, 1, 1);
    connect(steelLibrary, &QPushButton::clicked, this, [this] {
        steelPicker_.Pick();
        Refresh();
    });
    layout->addWidget(steel);

    // The three groups line their boxes up in one column, the library
    // buttons as wide as the boxes.
    int fieldWidth = std::max(concreteLibrary->sizeHint().width(), steelLibrary->sizeHint().width());
    int labelWidth = 0;
    for (const auto& [box, field] : parameterBoxes_) {
        fieldWidth = std::max(fieldWidth, box->sizeHint().width());
    }
    // The search goes down into the groups. A caption is recognised by its buddy, the box it
    // belongs to; the unit labels have none and must not widen the first column.
    for (const QLabel* label : findChildren<QLabel*>()) {
        if (label->buddy() == nullptr) {
            continue;  // a unit label
        }
        labelWidth = std::max(labelWidth, label->sizeHint().width());
    }
    // A second pass is needed because the largest width is known only after the first. If a button
    // asks for 150 and the boxes for 130, all of them become 150 wide.
    for (const auto& [box, field] : parameterBoxes_) {
        box->setFixedWidth(fieldWidth);
    }
    concreteLibrary->setFixedWidth(fieldWidth);
    steelLibrary->setFixedWidth(fieldWidth);
    // Each group has its own grid and would size its first column alone; a shared minimum makes
    // the boxes start at the same distance in all three.
    for (QGridLayout* grid : {generalGrid, concreteGrid, steelGrid}) {
        grid->setColumnMinimumWidth(0, labelWidth);
    }

    AddOkAndHelpButtons(this, layout, QStringLiteral("&Nhận "), QStringLiteral("Chấp nhận loại bê tông hiện thời"),
                        QStringLiteral("&Giúp đỡ "),
                        QStringLiteral("Các trợ giúp cụ thể khi chọn một loại bê tông từ thư viện"), &help, 5);
    Refresh();
}

QLineEdit* ParametersDialog::AddBox(QGridLayout* grid, int row, const char* name, const QString& label,
                                    const QString& hint, int topic, std::string CalcParameters::*field,
                                    std::optional<Quantity> unit) {
    // The new widgets become children of the group that owns the grid, so the grid must already be
    // set on that group when AddBox is called.
    QWidget* group = grid->parentWidget();
    auto* box = new QLineEdit(group);
    box->setObjectName(QString::fromLatin1(name));
    MakeLightYellow(box);
    if (!hint.isEmpty()) {
        SetHint(box, hint);
    }
    SetHelpTopic(box, topic);
    // "edirn" has the caption "lblrn".
    grid->addWidget(MakeLabel(group, label, (QByteArray("lbl") + QByteArray(name).mid(3)).constData(), box), row, 0);
    grid->addWidget(box, row, 1);
    if (unit) {
        // The label is still empty here; Refresh fills it from the current units through
        // unitLabels_.
        QLabel* unitLabel = MakeUnitLabel(box);
        grid->addWidget(unitLabel, row, 2);
        unitLabels_.emplace_back(unitLabel, *unit);
    }
    // Written as typed, never checked: the calculation validates it.
    connect(box, &QLineEdit::textChanged, this,
            [this, field](const QString& text) { state_.problem.params.*field = S(text); });
    // Refresh and the width passes in the constructor go through this list, so a box missing from
    // it would be neither loaded nor aligned. The stored field is a pointer to member, which stays
    // valid when the problem's values are replaced.
    parameterBoxes_.emplace_back(box, field);
    return box;
}

void ParametersDialog::Refresh() {
    for (const auto& [box, field] : parameterBoxes_) {
        // setText emits textChanged, which would send each value straight back into the problem;
        // only typing should do that.
        const QSignalBlocker block(box);
        box->setText(Q(state_.problem.params.*field));
        // setText leaves the cursor at the end, where a long value would show its tail; moving it
        // to 0 shows the beginning.
        box->setCursorPosition(0);
    }
    for (const auto& [label, quantity] : unitLabels_) {
        // Unit names are rewritten on every refresh because the units dialog may have changed them
        // since. Only the label changes; the number in the box is not converted here.
        label->setText(UnitText(state_.problem.units, quantity));
    }
}

void ParametersDialog::Edit() {
    Refresh();
    ExecCentred(this);
}

}  // namespace fundo
