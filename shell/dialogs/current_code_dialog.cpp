/*
 * Lets the user edit the current-code inputs of the problem in one modal form: materials, soil
 * factors and the rules that have alternatives. Edit fills the controls from the problem through
 * Refresh and runs the dialog; accept collects them through Read, which works on a copy and
 * reports the first bad number. The problem is written only when every number passes, so
 * cancelling leaves it as it was. Choice boxes that cannot be typed into carry an enum value as
 * their position, while the factor boxes carry a number at the start of their text.
 */
#include "shell/dialogs/current_code_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/numbers.h"
#include "shell/dialogs/dialog_kit.h"

namespace fundo {

namespace {

// Shared by the help topic set on the window and the help button, so both lead to the same topic.
constexpr int kHelpTopic = 64;

// The factor tables offered as choices; the box stays editable, and only
// the number that starts its text counts.
const char* const kM1Choices[] = {
    "1.0 - cát rời",
    "1.1 - cát bụi ẩm và bão hòa nước; đất sét IL > 0,5",
    "1.2 - đất sét 0,25 < IL ≤ 0,5",
    "1.25 - cát bụi ít ẩm; đất sét IL ≤ 0,25",
    "1.3 - cát nhỏ",
    "1.4 - đất hòn lớn lấp cát; cát trừ cát nhỏ và cát bụi",
};
// Each text must start with its number followed by a space, because LeadingNumber cuts at the
// first space. The numbers within a table should differ, since ShowFactor stops at the first
// match.
const char* const kM2Choices[] = {
    "1.0 - kết cấu mềm; hoặc cát rời, cát bụi, đất sét IL > 0,5",
    "1.1 - kết cấu cứng L/H ≥ 4 trên cát nhỏ; L/H ≤ 1,5 trên đất sét IL ≤ 0,5",
    "1.2 - kết cấu cứng L/H ≥ 4 trên cát; L/H ≤ 1,5 trên cát bụi",
    "1.3 - kết cấu cứng L/H ≤ 1,5 trên cát nhỏ",
    "1.4 - kết cấu cứng L/H ≤ 1,5 trên cát trừ cát nhỏ và cát bụi",
};
const char* const kKtcChoices[] = {
    "1.0 - φ, c theo thí nghiệm trực tiếp",
    "1.1 - φ, c lấy theo bảng",
};
const char* const kGammaB1Choices[] = {
    "0.9 - có tải trọng tác dụng dài hạn",
    "1.0 - chỉ có tải trọng ngắn hạn",
};

// Builds a named choice box with its hint. With editable false the user can only pick an item, so
// the index is a dependable code; with editable true the text may match no item and has to be read
// as text.
QComboBox* Choices(QWidget* parent, const char* name, const QStringList& items, bool editable, const char* hint) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->addItems(items);
    box->setEditable(editable);
    box->setMinimumWidth(330);
    SetHint(box, QString::fromUtf8(hint));
    return box;
}

// Taking the array by reference lets the compiler deduce its length, so a table can gain or lose a
// line without a count to update.
template <std::size_t N>
QStringList Items(const char* const (&texts)[N]) {
    QStringList out;
    for (const char* t : texts) {
        out << QString::fromUtf8(t);
    }
    return out;
}

// The number that starts a factor box's text ("1.25 - cát bụi…" gives 1.25).
std::optional<double> LeadingNumber(const QString& text) {
    // Trimming comes first, otherwise a leading space would make the first section empty. Only the
    // part before the first space reaches ParseNumber, so "1.25 - cát" is parsed as "1.25", and so
    // is a bare "1.25".
    const QString first = text.trimmed().section(QLatin1Char(' '), 0, 0);
    return ParseNumber(first.toStdString());
}

// Shows a factor: the choice whose number it is, else the number alone.
void ShowFactor(QComboBox* box, double value) {
    // Compares the numbers exactly. A stored 1.25 selects the item starting with "1.25", while
    // 1.15 in the m1 box matches none and is shown as plain text. An item without a leading number
    // gives an empty optional, which equals no value. The fallback needs an editable box, as
    // setEditText has no effect on others.
    for (int i = 0; i < box->count(); ++i) {
        if (LeadingNumber(box->itemText(i)) == value) {
            box->setCurrentIndex(i);
            return;
        }
    }
    box->setEditText(QString::fromStdString(FormatGeneral(value)));
}

}  // namespace

// Builds the three groups and the button row, then loads the values. Refresh and Read use every
// control made here, so Refresh has to come after the last of them.
CurrentCodeDialog::CurrentCodeDialog(AppState& state, HelpSystem& help, QWidget* parent)
    : QDialog(parent), state_(state), help_(help) {
    setObjectName(QStringLiteral("Tfrmtchh"));
    setWindowTitle(QStringLiteral("Tiêu chuẩn hiện hành"));
    ShowCloseBoxOnly(this);
    SetHelpTopic(this, kHelpTopic);
    InstallHelpKey(this, help);
    auto* layout = new QVBoxLayout(this);

    // Items are added in enum order from 0, so the position in the box is the enumerator's value.
    // Refresh and Read cast between the two without a lookup; sorting or filtering these lists
    // would select the wrong class or grade.
    QStringList classes, grades;
    for (int i = 0; i < kConcreteClassCount; ++i) {
        classes << QString::fromLatin1(ConcreteClassName(static_cast<ConcreteClass>(i)));
    }
    for (int i = 0; i < kSteelGradeCount; ++i) {
        grades << QString::fromLatin1(SteelGradeName(static_cast<SteelGrade>(i)));
    }
    auto* materials = new QGroupBox(QStringLiteral(" Vật liệu (TCVN 5574:2018) "), this);
    auto* mf = new QFormLayout(materials);
    concrete_ = Choices(materials, "cbobetong", classes, false, "Cấp độ bền chịu nén của bê tông móng");
    steel_ = Choices(materials, "cbothep", grades, false, "Nhóm cốt thép móng");
    gammaB1_ = Choices(materials, "cbogammab1", Items(kGammaB1Choices), true, "Hệ số điều kiện làm việc γb1 của bê tông");
    barCentroid_ = MakeBox(materials, "edia", 120);
    SetHint(barCentroid_, QStringLiteral("Khoảng cách từ đáy móng đến trọng tâm cốt thép (m): h0 = H − a"));
    mf->addRow(QStringLiteral("Cấp độ bền bê tông"), concrete_);
    mf->addRow(QStringLiteral("Nhóm cốt thép"), steel_);
    mf->addRow(QStringLiteral("Hệ số γb1"), gammaB1_);
    mf->addRow(QStringLiteral("Khoảng cách a (m)"), barCentroid_);
    layout->addWidget(materials);

    auto* soil = new QGroupBox(QStringLiteral(" Nền (TCVN 9362:2012) "), this);
    auto* sf = new QFormLayout(soil);
    m1_ = Choices(soil, "cbom1", Items(kM1Choices), true, "Hệ số điều kiện làm việc của đất nền m1 (Bảng 15)");
    m2_ = Choices(soil, "cbom2", Items(kM2Choices), true, "Hệ số điều kiện làm việc của công trình m2 (Bảng 15)");
    ktc_ = Choices(soil, "cboktc", Items(kKtcChoices), true, "Hệ số độ tin cậy ktc");
    loadFactor_ = MakeBox(soil, "edin", 120);
    SetHint(loadFactor_, QStringLiteral("Hệ số vượt tải n: tải trọng tiêu chuẩn = tải trọng tính toán / n"));
    allowable_ = MakeBox(soil, "edisgh", 120);
    SetHint(allowable_, QStringLiteral("Độ lún giới hạn S_gh (cm); để trống: độ lún cho phép của bài toán"));
    groundwater_ = MakeBox(soil, "edimucnuoc", 120);
    SetHint(groundwater_, QStringLiteral("Độ sâu mực nước ngầm dưới mặt lớp đất thứ nhất (m); để trống: không có"));
    waterWeight_ = MakeBox(soil, "edigammaw", 120);
    SetHint(waterWeight_, QStringLiteral("Trọng lượng riêng của nước γw (kN/m3)"));
    sf->addRow(QStringLiteral("Hệ số m1"), m1_);
    sf->addRow(QStringLiteral("Hệ số m2"), m2_);
    sf->addRow(QStringLiteral("Hệ số ktc"), ktc_);
    sf->addRow(QStringLiteral("Hệ số vượt tải n"), loadFactor_);
    sf->addRow(QStringLiteral("Độ lún giới hạn S_gh (cm)"), allowable_);
    sf->addRow(QStringLiteral("Mực nước ngầm (m)"), groundwater_);
    sf->addRow(QStringLiteral("γw (kN/m3)"), waterWeight_);
    layout->addWidget(soil);

    auto* settings = new QGroupBox(QStringLiteral(" Các quy tắc chưa thống nhất "), this);
    auto* tf = new QFormLayout(settings);
    // The order of the texts in this box and the next three must follow the values of CornerLimit,
    // PunchingMoments, MinSteelRatio and BearingCoefficients, because the index is cast straight
    // to the enum. Swapping two texts would silently swap their meaning.
    corner_ = Choices(settings, "cbogoc", {QStringLiteral("1.2R (chặt hơn)"), QStringLiteral("1.5R")}, false,
                      "Giới hạn áp lực ở góc đáy móng");
    punching_ = Choices(settings, "cbochocthung",
                        {QStringLiteral("A - toàn bộ mô men (chặt hơn)"), QStringLiteral("B - một nửa mô men")}, false,
                        "Cách kể mô men khi kiểm tra chọc thủng");
    minSteel_ = Choices(settings, "cbomumin", {QStringLiteral("0.1% (chặt hơn)"), QStringLiteral("0.05%")}, false,
                        "Hàm lượng cốt thép tối thiểu");
    coefficients_ = Choices(settings, "cboabd",
                            {QStringLiteral("Bảng 14 (nội suy)"), QStringLiteral("Công thức")}, false,
                            "Cách lấy các hệ số A, B, D của R");
    partialContact_ = new QCheckBox(QStringLiteral("Chấp nhận tách đáy một phần (một phương)"), settings);
    partialContact_->setObjectName(QStringLiteral("chktachday"));
    pressureRatio_ = new QCheckBox(QStringLiteral("Kiểm tra p_min/p_max ≥ 0,25 (nhà có cầu trục nặng)"), settings);
    pressureRatio_->setObjectName(QStringLiteral("chktyso"));
    tf->addRow(QStringLiteral("Áp lực ở góc"), corner_);
    tf->addRow(QStringLiteral("Chọc thủng có mô men"), punching_);
    tf->addRow(QStringLiteral("Hàm lượng thép tối thiểu"), minSteel_);
    tf->addRow(QStringLiteral("Hệ số A, B, D"), coefficients_);
    tf->addRow(partialContact_);
    tf->addRow(pressureRatio_);
    layout->addWidget(settings);

    QPushButton* ok = MakeButton(this, QStringLiteral("&Nhận "), "bitb_nhan",
                                 QStringLiteral("Chấp nhận các số liệu theo tiêu chuẩn hiện hành"));
    ok->setDefault(true);
    QPushButton* defaults = MakeButton(this, QStringLiteral("&Mặc định "), "bitb_macdinh",
                                       QStringLiteral("Đưa các ô về giá trị mặc định"));
    QPushButton* cancel = MakeButton(this, QStringLiteral("&Hủy bỏ "), "bitb_huy",
                                     QStringLiteral("Không thay đổi số liệu theo tiêu chuẩn hiện hành"));
    QPushButton* helpButton = MakeButton(this, QStringLiteral("&Giúp đỡ "), "bitb_giup",
                                         QStringLiteral("Các trợ giúp về tính theo tiêu chuẩn hiện hành"));
    // Goes to this class's accept, which checks and stores the values before closing; cancel goes
    // to the plain reject, which stores nothing.
    connect(ok, &QPushButton::clicked, this, &CurrentCodeDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Shows the defaults without storing them. Refresh reads only from the problem, so the
    // defaults are put there for the length of that call and the kept inputs are restored straight
    // after. The defaults reach the problem only if the user then accepts, and cancelling still
    // keeps the old values.
    connect(defaults, &QPushButton::clicked, this, [this] {
        const CurrentCodeInputs kept = state_.problem.currentCode;
        state_.problem.currentCode = DefaultCurrentCodeInputs();
        Refresh();
        state_.problem.currentCode = kept;
    });
    connect(helpButton, &QPushButton::clicked, this, [this] { help_.ShowTopic(kHelpTopic); });
    layout->addLayout(CentredButtonRow({ok, defaults, cancel, helpButton}));
    // Keeps the window at the size its layout asks for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    Refresh();
}

// Copies the problem's inputs into the controls, replacing anything typed but not accepted. What
// is written here should read back through Read as the same value, because accept compares the two
// to decide whether the problem was modified.
void CurrentCodeDialog::Refresh() {
    const CurrentCodeInputs& in = state_.problem.currentCode;
    concrete_->setCurrentIndex(static_cast<int>(in.concrete));
    steel_->setCurrentIndex(static_cast<int>(in.steel));
    ShowFactor(gammaB1_, in.gammaB1);
    ShowFactor(m1_, in.m1);
    ShowFactor(m2_, in.m2);
    ShowFactor(ktc_, in.ktc);
    const auto text = [](double v) { return QString::fromStdString(FormatGeneral(v)); };
    loadFactor_->setText(text(in.loadFactor));
    barCentroid_->setText(text(in.barCentroidM));
    // An absent value is shown as an empty box, and Read turns an empty box back into an absent
    // value; 0 would be a different input. The groundwater depth works the same way.
    allowable_->setText(in.allowableSettlementCm ? text(*in.allowableSettlementCm) : QString());
    groundwater_->setText(in.groundwaterDepthM ? text(*in.groundwaterDepthM) : QString());
    waterWeight_->setText(text(in.waterUnitWeight));
    corner_->setCurrentIndex(static_cast<int>(in.cornerLimit));
    punching_->setCurrentIndex(static_cast<int>(in.punchingMoments));
    minSteel_->setCurrentIndex(static_cast<int>(in.minSteelRatio));
    coefficients_->setCurrentIndex(static_cast<int>(in.coefficients));
    partialContact_->setChecked(in.acceptPartialContact);
    pressureRatio_->setChecked(in.minPressureRatio);
}

// Builds the inputs from the controls without touching the problem. Starting from the stored
// inputs means a field that is rejected or not read keeps its old value. The result is usable only
// when message comes back empty; otherwise some fields are new and some old.
CurrentCodeInputs CurrentCodeDialog::Read(QString& message) const {
    CurrentCodeInputs in = state_.problem.currentCode;
    message.clear();
    in.concrete = static_cast<ConcreteClass>(concrete_->currentIndex());
    in.steel = static_cast<SteelGrade>(steel_->currentIndex());
    in.cornerLimit = static_cast<CornerLimit>(corner_->currentIndex());
    in.punchingMoments = static_cast<PunchingMoments>(punching_->currentIndex());
    in.minSteelRatio = static_cast<MinSteelRatio>(minSteel_->currentIndex());
    in.coefficients = static_cast<BearingCoefficients>(coefficients_->currentIndex());
    in.acceptPartialContact = partialContact_->isChecked();
    in.minPressureRatio = pressureRatio_->isChecked();
    // Each number in its range; the first that is not is the message.
    const auto number = [&](const std::optional<double>& v, CodeNumber which, double& field) {
        // Once one number has failed, later ones are skipped, so the first message is not
        // overwritten.
        if (!message.isEmpty()) {
            return;
        }
        // Text that is not a number is passed on as NaN, so its message comes from the same
        // function as the range messages. That function must report a problem for NaN, since the
        // value is dereferenced below whenever it reports none.
        const std::string problem = v ? CodeNumberProblem(which, *v) : CodeNumberProblem(which, std::nan(""));
        if (!problem.empty()) {
            message = QString::fromStdString(problem);
            return;
        }
        field = *v;
    };
    const auto box = [](const QLineEdit* e) { return ParseNumber(e->text().trimmed().toStdString()); };
    const auto optional = [&](const QLineEdit* e, CodeNumber which, std::optional<double>& field) {
        // Blank is a valid answer here and clears the field before any range check.
        if (e->text().trimmed().isEmpty()) {
            field.reset();
            return;
        }
        // The number goes through a local first. If it is rejected, or an earlier box had already
        // failed, v may still be 0, and the test on message keeps that 0 out of the field.
        double v = 0;
        number(box(e), which, v);
        if (message.isEmpty()) {
            field = v;
        }
    };
    // The checks follow the form from top to bottom, so the message shown concerns the highest
    // faulty box. With both m1 and n out of range, m1 is the one reported.
    number(LeadingNumber(gammaB1_->currentText()), CodeNumber::GammaB1, in.gammaB1);
    number(box(barCentroid_), CodeNumber::BarCentroid, in.barCentroidM);
    number(LeadingNumber(m1_->currentText()), CodeNumber::M1, in.m1);
    number(LeadingNumber(m2_->currentText()), CodeNumber::M2, in.m2);
    number(LeadingNumber(ktc_->currentText()), CodeNumber::Ktc, in.ktc);
    number(box(loadFactor_), CodeNumber::LoadFactor, in.loadFactor);
    optional(allowable_, CodeNumber::AllowableSettlement, in.allowableSettlementCm);
    optional(groundwater_, CodeNumber::GroundwaterDepth, in.groundwaterDepthM);
    number(box(waterWeight_), CodeNumber::WaterUnitWeight, in.waterUnitWeight);
    return in;
}

void CurrentCodeDialog::accept() {
    QString message;
    const CurrentCodeInputs in = Read(message);
    if (!message.isEmpty()) {
        QMessageBox::warning(this, windowTitle(), message);
        return;  // the dialog stays open with what was typed
    }
    // Accepting without a change leaves the modified flag alone; the flag is only ever set here,
    // not cleared.
    if (in != state_.problem.currentCode) {
        state_.problem.currentCode = in;
        state_.problem.problemModified = true;
    }
    // Calls the base version, which closes the dialog with the Accepted result that Edit tests.
    QDialog::accept();
}

// Refreshing on each run drops text left from an earlier cancelled run and picks up changes made
// to the problem since. Returns true when the user accepted, even if no value differed.
bool CurrentCodeDialog::Edit() {
    Refresh();
    return ExecCentred(this) == QDialog::Accepted;
}

}  // namespace fundo
