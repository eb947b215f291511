/*
 * Drives a FootingDialog through Qt Test and checks it against the Problem it edits, the notices
 * it raises and the pixels it draws. Each test slot builds its own Fixture, so no state passes
 * from one test to the next. The usual path is to write texts and modes into the problem, call
 * Refresh so that the controls follow, then click or type and compare the problem, the controls,
 * the recorded notices and the sketch image. Slots ending in _data fill the rows that Qt Test
 * feeds, one at a time, to the slot of the same name.
 */
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <set>

#include "model/problem.h"
#include "model/scripted_ui.h"
#include "shell/dialogs/footing_dialog.h"
#include "tests/common/scratch_dir.h"
#include "tests/shell/box_labels.h"
#include "tests/shell/shell_test.h"

using fundo::FootingShape;
using fundo::OffsetSide;
using fundo::Problem;
using fundo::ProblemKind;

namespace {

// Colours are compared as whole QRgb values, alpha included; qRgb sets alpha to 255, so a
// transparent white pixel would not count as white. The sketch tests read red as outline, blue as
// the top face of the footing, navy as its side faces and maroon as the column.
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kNavy = qRgb(0, 0, 128);
const QRgb kYellow = qRgb(255, 255, 0);
const QRgb kMaroon = qRgb(128, 0, 0);

// The dialog on its own problem; help pages are looked for in an empty
// folder, so every help request shows up as a notice naming its page.
struct Fixture {
    // Declaration order matters: members are built from top to bottom, and help takes the path of
    // dir and helpUi, while dialog takes state, ui and help. They are destroyed in reverse, so the
    // dialog goes before the objects it was given.
    fundo::testing::ScratchDir dir;
    fundo::AppState state;
    fundo::ScriptedUserInterface ui;
    // Kept apart from ui so that help notices do not mix with those of the dialog: sketchNotices
    // compares ui.notices as a whole list, and LastTopic empties the list it reads.
    fundo::ScriptedUserInterface helpUi;
    fundo::HelpSystem help{QString::fromStdString(dir.path()) + "/", helpUi};
    fundo::FootingDialog dialog{state, ui, help};

    Problem& problem() { return state.problem; }
    template <typename T = QWidget>
    T* Find(const char* name) {
        // The search matches both object name and type, so a control that exists but is not a T
        // counts as missing: Find<QLineEdit> on a label's name gives null after the warning. With
        // the default T any widget of that name is found.
        T* w = dialog.findChild<T*>(QString::fromLatin1(name));
        if (w == nullptr) {
            qWarning("no control %s", name);
        }
        return w;
    }
    QLineEdit* Edit(const char* name) { return Find<QLineEdit>(name); }
    // Works for push buttons, radio buttons and check boxes alike, since QAbstractButton is their
    // common base. Qt ignores click() on a disabled button, so a click on a greyed control changes
    // nothing; tests that depend on a click must have the control open first.
    void Click(const char* name) { Find<QAbstractButton>(name)->click(); }
    // Rectangular column, design mode, column 0.4 x 0.3.
    void DesignProblem() {
        // Writes to the problem only; the controls follow at the next Refresh. Footing sizes,
        // loads and the eccentricity flags are left as they were, so a test that needs them sets
        // them itself.
        auto& p = problem();
        p.options.footingShape = FootingShape::RectangularColumn;
        p.options.problemKind = ProblemKind::Design;
        p.column.BXC = "0.4";
        p.column.AYC = "0.3";
    }
    void CheckProblem(const char* bxm, const char* aym, const char* hzm) {
        // Starts from the design problem for its shape and column sizes, then replaces the kind,
        // so the order of the two steps matters: calling DesignProblem last would put the kind
        // back to Design.
        DesignProblem();
        auto& p = problem();
        p.options.problemKind = ProblemKind::Check;
        p.footing.BXM = bxm;
        p.footing.AYM = aym;
        p.footing.HZM = hzm;
    }
    void Sketch() {
        // Refresh comes first because the sketch button is greyed or freed from the problem's mode
        // and eccentricity flags. Without it the click could meet a button still closed from the
        // previous state and draw nothing.
        dialog.Refresh();
        Click("btbxem");
    }
    // Topic of the last help request, 0 when there was none.
    int LastTopic() {
        // Reading a request also uses it up: the list is cleared, so the next call reports only
        // what came after this one. A notice without "topic-" gives -1, which keeps an unexpected
        // notice distinct from no notice at all. For a text ending in "topic-19.x", the 6
        // characters of "topic-" are skipped, the part before the first dot is "19", and the
        // result is 19.
        if (helpUi.notices.empty()) {
            return 0;
        }
        const QString notice = QString::fromStdString(helpUi.notices.back());
        helpUi.notices.clear();
        const qsizetype at = notice.lastIndexOf("topic-");
        return at < 0 ? -1 : notice.mid(at + 6).section('.', 0, 0).toInt();
    }
};

// An image without pixels also counts as all white, since neither loop runs; tests that need a
// drawn picture therefore check for the opposite, !AllWhite.
bool AllWhite(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != kWhite) {
                return false;
            }
        }
    }
    return true;
}

int Count(const QImage& image, QRgb colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            n += image.pixel(x, y) == colour ? 1 : 0;
        }
    }
    return n;
}

// A cheap sign that a fill stayed inside its outline: colour that escapes a face spreads over the
// background and reaches the corners. The image must have at least one pixel, as the corners are
// read without a size check.
bool CornersWhite(const QImage& image) {
    const int r = image.width() - 1;
    const int b = image.height() - 1;
    return image.pixel(0, 0) == kWhite && image.pixel(r, 0) == kWhite && image.pixel(0, b) == kWhite &&
           image.pixel(r, b) == kWhite;
}

// Every text box the dialog edits and the problem text behind it.
const struct TextBox {
    // The accessor returns a reference into the Problem it is given, so one table serves both for
    // writing texts and for reading them back. The lambdas capture nothing, which is what lets
    // them convert to plain function pointers. A new box in the dialog needs a row here to be
    // covered by the tests that walk the table.
    const char* name;
    std::string& (*field)(Problem&);
} kTextBoxes[] = {
    {"edichieusau", [](Problem& p) -> std::string& { return p.footing.depth; }},
    {"ediNz", [](Problem& p) -> std::string& { return p.loads.Nz; }},
    {"ediQx", [](Problem& p) -> std::string& { return p.loads.Qx; }},
    {"ediQy", [](Problem& p) -> std::string& { return p.loads.Qy; }},
    {"ediMx", [](Problem& p) -> std::string& { return p.loads.Mx; }},
    {"ediMy", [](Problem& p) -> std::string& { return p.loads.My; }},
    {"edihstl", [](Problem& p) -> std::string& { return p.footing.aspectRatio; }},
    {"ediBXC", [](Problem& p) -> std::string& { return p.column.BXC; }},
    {"ediAYC", [](Problem& p) -> std::string& { return p.column.AYC; }},
    {"ediDZC", [](Problem& p) -> std::string& { return p.column.DZC; }},
    {"ediBXM", [](Problem& p) -> std::string& { return p.footing.BXM; }},
    {"ediAYM", [](Problem& p) -> std::string& { return p.footing.AYM; }},
    {"ediHZM", [](Problem& p) -> std::string& { return p.footing.HZM; }},
    {"edilechX", [](Problem& p) -> std::string& { return p.footing.offsetX; }},
    {"edilechY", [](Problem& p) -> std::string& { return p.footing.offsetY; }},
};

}  // namespace

// Qt Test runs the private slots as tests, hence the section they stand in. Because Q_OBJECT is
// used in a .cpp file, the moc output has to be included after the class, as the last line does.
class FootingDialogTest : public QObject {
    Q_OBJECT
private slots:
    void captionsHintsAndHelpTopics() {
        Fixture f;
        QCOMPARE(f.dialog.objectName(), QString("Tfrmmong"));
        QCOMPARE(f.dialog.windowTitle(), QString("Nhập các số liệu về kích thước và tải trọng tác dụng lên móng"));
        QCOMPARE(f.dialog.statusTip(), QString("Thực hiện nhập các thông số về móng đơn"));
        const QString eccentric = "Lựa chọn dạng móng có cột lệch";
        // Texts are compared exactly, so the blanks around group titles, the double blank in
        // "Phương  AY =" and the ampersand that marks a shortcut key are part of what is expected.
        const struct {
            const char* name;
            QString caption;
            QString hint;
        } controls[] = {
            {"lblchieusau", "Chiều sâu đặt móng", ""},
            {"edichieusau", "", "Chiều sâu đặt móng kể từ mặt lớp đất thứ nhất"},
            {"grbtaitrong", " Tải trọng ", "Các giá trị tải trọng"},
            {"lblNz", "Lực dọc Nz =", ""},
            {"lblQx", "Lực cắt Qx =", ""},
            {"lblQy", "Lực cắt Qy =", ""},
            {"lblMx", "Mô men Mx =", ""},
            {"lblMy", "Mô men My =", ""},
            {"rbtthietke", "Bài toán thiết kế", "Bài toán thiết kế"},
            {"lblhstl", "Hệ số tỷ lệ", ""},
            {"edihstl", "", "Hệ số tỷ lệ giữa 2 cạnh móng (trong bài toán thiết kế)"},
            {"Chblechtk", "Cột đặt lệch tâm", eccentric},
            {"Rdiogrlechtk", "", eccentric},
            {"rbtlechtrai", "Lệch ngang (BX) bên trái", eccentric},
            {"rbtlechphai", "Lệch ngang (BX) bên phải", eccentric},
            {"rbtlechtren", "Lệch dọc (AY) phía trên", eccentric},
            {"rbtlechduoi", "Lệch dọc (AY) phía dưới", eccentric},
            {"grbcot", " Kích thước cột ", "Các kích thước tiết diện cột"},
            {"lblBXC", "BXC =", ""},
            {"lblAYC", "AYC =", ""},
            {"lblDZC", "DZC =", ""},
            {"rbtkiemtra", "Bài toán kiểm tra", "Bài toán kiểm tra"},
            {"grbmong", " Kích thước móng ", "Các kích thước cơ bản của móng"},
            {"lblBXM", "BXM =", ""},
            {"lblAYM", "AYM =", ""},
            {"lblHZM", "HZM =", ""},
            {"lblDmong", "D móng =", ""},
            {"Chblechkt", "Cột đặt lệch tâm", eccentric},
            {"grblech", "", eccentric},
            {"lbllechX", "Phương BX =", ""},
            {"lbllechY", "Phương  AY =", ""},
            {"lblhinhve", "Hình vẽ minh hoạ", ""},
            {"imghinhve", "", "Thề hiện hình vẽ minh hoạ của móng trong bài toán kiểm tra"},
            {"btbxem", "&Xem hình vẽ", "Xem hình vẽ sơ bộ móng với kích thước hiện thời"},
            {"btbnhan", "&Nhận ", "Chấp nhận loại bê tông hiện thời"},
            {"btbgiup", "&Giúp đỡ ", "Các trợ giúp cụ thể khi chọn một loại bê tông từ thư viện"},
        };
        for (const auto& c : controls) {
            QWidget* w = f.Find(c.name);
            QVERIFY2(w != nullptr, c.name);
            QString caption;
            // Labels and buttons keep their caption in text(), group boxes in title(). A line edit
            // matches none of the casts, so its caption stays null, which compares equal to the
            // empty string in the table.
            if (auto* label = qobject_cast<QLabel*>(w)) {
                caption = label->text();
            } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
                caption = button->text();
            } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
                caption = group->title();
            }
            QVERIFY2(caption == c.caption, c.name);
            // One hint serves both places: the status bar tip and the tool tip must carry the same
            // text, and both must be empty where the table has no hint.
            QVERIFY2(w->statusTip() == c.hint && w->toolTip() == c.hint, c.name);
        }
        // The same size as the sketch image in designSketch, so the picture fits the label pixel
        // for pixel.
        QCOMPARE(f.Find<QLabel>("imghinhve")->size(), QSize(198, 249));

        // F1 opens the control's topic, or its group's; controls without
        // one open nothing.
        f.DesignProblem();
        // Check mode with the eccentricity flag set opens the footing and offset boxes together.
        // That is needed because a disabled widget does not take the focus, and F1 is sent to the
        // focused control. The aspect ratio box and the sketch button are closed in this state,
        // which is why they have a second table in design mode.
        f.problem().options.problemKind = ProblemKind::Check;
        f.problem().footing.eccentricCheck = true;
        f.dialog.Refresh();
        const struct {
            const char* name;
            int topic;
        } topics[] = {
            {"edichieusau", 18}, {"ediNz", 19}, {"ediMy", 19},    {"rbtthietke", 24}, {"rbtkiemtra", 23},
            {"ediBXC", 17},      {"ediBXM", 22}, {"ediHZM", 22},  {"btbnhan", 16},    {"Chblechkt", 0},
            {"edilechX", 0},     {"btbgiup", 0},
        };
        for (const auto& t : topics) {
            QWidget* w = f.Find(t.name);
            w->setFocus();
            // The dialog is not shown here, so the check is on the dialog's own record of its
            // focus child rather than on the application's active focus. It fails early when a
            // control was closed and the focus stayed elsewhere.
            QVERIFY2(f.dialog.focusWidget() == w, t.name);
            QTest::keyClick(w, Qt::Key_F1);
            QVERIFY2(f.LastTopic() == t.topic, t.name);
        }
        f.problem().options.problemKind = ProblemKind::Design;
        f.dialog.Refresh();
        const struct {
            const char* name;
            int topic;
        } designTopics[] = {{"edihstl", 21}, {"btbxem", 25}};
        for (const auto& t : designTopics) {
            QWidget* w = f.Find(t.name);
            w->setFocus();
            QTest::keyClick(w, Qt::Key_F1);
            QVERIFY2(f.LastTopic() == t.topic, t.name);
        }
        // Clicking the help button opens topic 2, although F1 on the same button opened nothing in
        // the first table. LastTopic has emptied the list after each earlier request, so this 2
        // can come only from the click.
        f.Click("btbgiup");
        QCOMPARE(f.LastTopic(), 2);
    }

    // Each box is named by its label (its buddy) and shows its unit in the
    // problem's units, read again each time the dialog shows the problem.
    void boxesAreNamedAndShowTheirUnits_data() {
        // Units travel as the integer values of their enums and are cast back in the test. The
        // last row pairs length 0 with force 2, so a dialog that took both units from one setting
        // would fail on it. A moment shows force first, then length: "kN" and "m" give "kN.m".
        QTest::addColumn<int>("lengthUnit");
        QTest::addColumn<int>("forceUnit");
        QTest::addColumn<QString>("length");
        QTest::addColumn<QString>("force");
        QTest::addColumn<QString>("moment");
        QTest::newRow("metres and tonnes") << 0 << 0 << "m" << "T" << "T.m";
        QTest::newRow("centimetres and kilograms") << 1 << 1 << "cm" << "kG" << "kG.cm";
        QTest::newRow("millimetres and kilonewtons") << 2 << 2 << "mm" << "kN" << "kN.mm";
        QTest::newRow("metres and kilonewtons") << 0 << 2 << "m" << "kN" << "kN.m";
    }
    void boxesAreNamedAndShowTheirUnits() {
        QFETCH(int, lengthUnit);
        QFETCH(int, forceUnit);
        QFETCH(QString, length);
        QFETCH(QString, force);
        QFETCH(QString, moment);
        Fixture f;
        QCOMPARE(fundo::testing::UnnamedBoxes(&f.dialog), QStringList());
        f.problem().units = {static_cast<fundo::LengthUnit>(lengthUnit), static_cast<fundo::ForceUnit>(forceUnit)};
        f.dialog.Refresh();
        const QString none;  // a ratio has no unit
        const struct {
            const char* box;
            const char* name;
            // A reference to one of the strings fetched for this row, or to `none`. All of them
            // are locals of the slot and outlive the table.
            const QString& unit;
        } boxes[] = {
            {"edichieusau", "Chiều sâu đặt móng", length},
            {"ediNz", "Lực dọc Nz =", force},
            {"ediQx", "Lực cắt Qx =", force},
            {"ediQy", "Lực cắt Qy =", force},
            {"ediMx", "Mô men Mx =", moment},
            {"ediMy", "Mô men My =", moment},
            {"edihstl", "Hệ số tỷ lệ", none},
            {"ediBXC", "BXC =", length},
            {"ediAYC", "AYC =", length},
            {"ediDZC", "DZC =", length},
            {"ediBXM", "BXM =", length},
            {"ediAYM", "AYM =", length},
            {"ediHZM", "HZM =", length},
            {"ediDmong", "D móng =", length},
            {"edilechX", "Phương BX =", length},
            {"edilechY", "Phương  AY =", length},
        };
        for (const auto& b : boxes) {
            QLineEdit* box = f.Edit(b.box);
            QVERIFY2(box != nullptr, b.box);
            QCOMPARE(fundo::testing::AccessibleName(box), QString::fromUtf8(b.name));
            QCOMPARE(fundo::testing::UnitShown(box), b.unit);
        }
    }

    // Which controls are open for each mode, column shape and pair of
    // eccentricity boxes. Letters: c BXC/AYC, d DZC, r aspect ratio,
    // t design box, s side choice, m footing group and BXM/AYM/HZM,
    // k check box, o offset group and its boxes, v sketch button.
    void openAndClosedBoxes_data() {
        // The 16 rows are all combinations of two modes, two shapes and two ticks. Only the tick
        // that belongs to the current mode counts: "design rect" stays "crtv" when the check box
        // is ticked. With a rectangular column the right tick trades v for the side or offset
        // controls, "crtv" to "crts" and "cmkv" to "cmko"; with a circular one it just takes v
        // away, "drv" to "dr".
        QTest::addColumn<bool>("design");
        QTest::addColumn<int>("shape");
        QTest::addColumn<bool>("eccDesign");
        QTest::addColumn<bool>("eccCheck");
        QTest::addColumn<QString>("open");
        QTest::newRow("design rect") << true << 0 << false << false << "crtv";
        QTest::newRow("design rect, check box ticked") << true << 0 << false << true << "crtv";
        QTest::newRow("design rect eccentric") << true << 0 << true << false << "crts";
        QTest::newRow("design rect both ticked") << true << 0 << true << true << "crts";
        QTest::newRow("design circ") << true << 1 << false << false << "drv";
        QTest::newRow("design circ, check box ticked") << true << 1 << false << true << "drv";
        QTest::newRow("design circ eccentric") << true << 1 << true << false << "dr";
        QTest::newRow("design circ both ticked") << true << 1 << true << true << "dr";
        QTest::newRow("check rect") << false << 0 << false << false << "cmkv";
        QTest::newRow("check rect, design box ticked") << false << 0 << true << false << "cmkv";
        QTest::newRow("check rect eccentric") << false << 0 << false << true << "cmko";
        QTest::newRow("check rect both ticked") << false << 0 << true << true << "cmko";
        QTest::newRow("check circ") << false << 1 << false << false << "dmv";
        QTest::newRow("check circ, design box ticked") << false << 1 << true << false << "dmv";
        QTest::newRow("check circ eccentric") << false << 1 << false << true << "dm";
        QTest::newRow("check circ both ticked") << false << 1 << true << true << "dm";
    }

    void openAndClosedBoxes() {
        QFETCH(bool, design);
        QFETCH(int, shape);
        QFETCH(bool, eccDesign);
        QFETCH(bool, eccCheck);
        QFETCH(QString, open);
        Fixture f;
        auto& p = f.problem();
        p.options.problemKind = design ? ProblemKind::Design : ProblemKind::Check;
        p.options.footingShape = static_cast<FootingShape>(shape);
        p.footing.eccentricDesign = eccDesign;
        p.footing.eccentricCheck = eccCheck;
        p.footing.offsetSide = OffsetSide::Top;
        int n = 0;
        for (const TextBox& box : kTextBoxes) {
            // Each box gets a text of its own, "1.1" to "1.15" in table order, so two boxes wired
            // to each other's fields would be noticed. As texts, "1.1" and "1.10" differ.
            box.field(p) = "1." + std::to_string(++n);
        }
        f.dialog.Refresh();

        const struct {
            char letter;
            const char* name;
        } controls[] = {
            {'c', "ediBXC"},  {'c', "ediAYC"},      {'d', "ediDZC"},    {'r', "edihstl"},
            {'t', "Chblechtk"}, {'s', "Rdiogrlechtk"}, {'s', "rbtlechtren"}, {'m', "grbmong"},
            {'m', "ediBXM"},  {'m', "ediAYM"},      {'m', "ediHZM"},    {'k', "Chblechkt"},
            {'o', "grblech"}, {'o', "edilechX"},    {'o', "edilechY"},  {'v', "btbxem"},
            {'a', "edichieusau"}, {'a', "ediNz"},   {'a', "ediMy"},     {'a', "rbtthietke"},
            {'a', "rbtkiemtra"},  {'a', "btbnhan"}, {'-', "ediDmong"},
        };
        for (const auto& c : controls) {
            // Two letters stand outside the rows: 'a' marks controls that are open in all 16
            // states, and '-' occurs in no row, so ediDmong is expected closed each time.
            const bool expected = c.letter == 'a' || open.contains(QLatin1Char(c.letter));
            QWidget* w = f.Find(c.name);
            QVERIFY2(w->isEnabled() == expected, c.name);
            if (auto* edit = qobject_cast<QLineEdit*>(w)) {
                // A line edit must also show its state by its background, (255, 255, 234) when
                // open and (192, 192, 192) when closed. Other controls are checked for their
                // enabled state alone.
                const QColor base = edit->palette().color(QPalette::Base);
                QVERIFY2(base == (expected ? QColor(255, 255, 234) : QColor(192, 192, 192)), c.name);
            }
        }
        // Closed boxes keep their texts, on the screen and in the problem.
        n = 0;
        // The counter restarts and the table is walked in the same order as when the texts were
        // written, so the third box, ediQx, must again hold "1.3".
        for (const TextBox& box : kTextBoxes) {
            const std::string text = "1." + std::to_string(++n);
            QVERIFY2(f.Edit(box.name)->text() == QString::fromStdString(text), box.name);
            QVERIFY2(box.field(p) == text, box.name);
        }
        QVERIFY(f.Edit("ediDmong")->text().isEmpty());
        QCOMPARE(f.Find<QRadioButton>("rbtthietke")->isChecked(), design);
        QCOMPARE(f.Find<QRadioButton>("rbtkiemtra")->isChecked(), !design);
        QCOMPARE(f.Find<QCheckBox>("Chblechtk")->isChecked(), eccDesign);
        QCOMPARE(f.Find<QCheckBox>("Chblechkt")->isChecked(), eccCheck);
        QVERIFY(f.Find<QRadioButton>("rbtlechtren")->isChecked());
    }

    void typingWritesTheProblemAtOnce() {
        Fixture f;
        auto& p = f.problem();
        p.options.problemKind = ProblemKind::Check;
        p.footing.eccentricCheck = true;
        f.dialog.Refresh();
        // Only open boxes take keys: the check-mode boxes first, then the
        // design-mode ones and DZC.
        const QString typed = QString::fromUtf8("1.5 tấn");
        // Remembers which boxes have been typed into over the three passes. Without it a box open
        // in several modes would be typed into again, and the new text would be added to the "1.5
        // tấ" left from before. At the end its size must equal the table's, which proves that no
        // box was skipped for being closed throughout.
        std::set<std::string> done;
        auto typeInto = [&](bool (*wanted)(const char*)) {
            for (const TextBox& box : kTextBoxes) {
                QLineEdit* edit = f.Edit(box.name);
                if (!edit->isEnabled() || !wanted(box.name) || done.count(box.name) != 0) {
                    continue;
                }
                done.insert(box.name);
                edit->setFocus();
                for (const QChar ch : typed) {
                    // The character travels as the text of the event, with Key_unknown as the key,
                    // so letters that have no key code, such as ấ, can be typed too.
                    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
                }
                QVERIFY2(box.field(p) == "1.5 tấn", box.name);
                QTest::keyClick(edit, Qt::Key_Backspace);
                QVERIFY2(box.field(p) == "1.5 tấ", box.name);
            }
        };
        auto any = [](const char*) { return true; };
        typeInto(any);
        // No single state opens all the boxes: offsets and footing sizes need check mode, the
        // aspect ratio design mode, and DZC a circular column while BXC and AYC need a rectangular
        // one. Each change is written to the problem, so Refresh has to run before the boxes open
        // for the next pass.
        p.options.problemKind = ProblemKind::Design;
        f.dialog.Refresh();
        typeInto(any);
        p.options.footingShape = FootingShape::CircularColumn;
        f.dialog.Refresh();
        typeInto(any);
        QCOMPARE(done.size(), std::size(kTextBoxes));

        // Text set by a program counts as typed too; D móng edits nothing.
        f.Edit("ediNz")->setText("-12,5");
        QCOMPARE(p.loads.Nz, std::string("-12,5"));
        const Problem before = p;
        f.Edit("ediDmong")->setText("9");
        QCOMPARE(p.loads.Nz, before.loads.Nz);
        QCOMPARE(p.footing.BXM, before.footing.BXM);
    }

    void showingTheProblemDoesNotShortenItsTexts() {
        Fixture f;
        // Longer than the 32767 characters a QLineEdit accepts by default. If the box cut the text
        // while being filled and its change signal wrote the result back, merely showing a problem
        // would shorten it.
        const std::string longText(40000, '7');
        f.problem().loads.Mx = longText;
        f.dialog.Refresh();
        QCOMPARE(f.problem().loads.Mx, longText);
    }

    // Goes from design to check and back, with sizes entered in between. ediBXM and edihstl serve
    // as markers, since the first is open only in check mode and the second only in design mode.
    // Closing a box must leave its text both on the screen and in the problem.
    void modeButtonsSetTheKindAndKeepTexts() {
        Fixture f;
        f.DesignProblem();
        f.dialog.Refresh();
        f.Click("rbtkiemtra");
        QCOMPARE(f.problem().options.problemKind, ProblemKind::Check);
        QVERIFY(f.Edit("ediBXM")->isEnabled());
        QVERIFY(!f.Edit("edihstl")->isEnabled());
        f.Edit("ediBXM")->setText("2");
        f.Edit("ediAYM")->setText("1.5");
        f.Edit("ediHZM")->setText("0.5");
        f.Click("rbtthietke");
        QCOMPARE(f.problem().options.problemKind, ProblemKind::Design);
        QVERIFY(!f.Edit("ediBXM")->isEnabled());
        QVERIFY(f.Edit("edihstl")->isEnabled());
        QCOMPARE(f.Edit("ediBXM")->text(), QString("2"));
        QCOMPARE(f.problem().footing.BXM, std::string("2"));
        QCOMPARE(f.problem().footing.AYM, std::string("1.5"));
        QCOMPARE(f.problem().footing.HZM, std::string("0.5"));
    }

    void eccentricityBoxes() {
        Fixture f;
        auto& p = f.problem();
        f.CheckProblem("2", "1.5", "0.5");
        // A sketch has to exist before the tick, otherwise the white image afterwards would prove
        // nothing.
        f.Sketch();
        QVERIFY(!AllWhite(f.dialog.sketch()));

        // Check mode: ticking opens the offsets, wipes the sketch and greys
        // its button; unticking closes them and frees the button.
        f.Click("Chblechkt");
        QVERIFY(p.footing.eccentricCheck);
        QVERIFY(AllWhite(f.dialog.sketch()));
        // The image kept by the dialog and the pixmap on the label are separate objects, and the
        // user sees the second, so both have to be wiped.
        QVERIFY(AllWhite(f.Find<QLabel>("imghinhve")->pixmap().toImage()));
        QVERIFY(!f.Find("btbxem")->isEnabled());
        QVERIFY(f.Edit("edilechX")->isEnabled());
        f.Click("Chblechkt");
        QVERIFY(!p.footing.eccentricCheck);
        QVERIFY(f.Find("btbxem")->isEnabled());
        QVERIFY(!f.Edit("edilechX")->isEnabled());

        // Design mode: the same with the side choice, which sets the side.
        f.Click("rbtthietke");
        // The earlier tick wiped the picture, so design mode needs a new sketch before its own
        // wipe can be tested. The click works because unticking the check box has freed the
        // button.
        f.Click("btbxem");
        QVERIFY(!AllWhite(f.dialog.sketch()));
        f.Click("Chblechtk");
        QVERIFY(p.footing.eccentricDesign);
        QVERIFY(AllWhite(f.dialog.sketch()));
        QVERIFY(!f.Find("btbxem")->isEnabled());
        QVERIFY(f.Find("Rdiogrlechtk")->isEnabled());
        // The order follows the values of OffsetSide, since the index is cast to it below. The
        // loop counts down from 3 to 0 so that the left side is chosen last, which is what the
        // later check for OffsetSide::Left relies on.
        const char* sides[] = {"rbtlechtrai", "rbtlechphai", "rbtlechtren", "rbtlechduoi"};
        for (int i = 3; i >= 0; --i) {
            f.Click(sides[i]);
            QCOMPARE(p.footing.offsetSide, static_cast<OffsetSide>(i));
        }
        f.Click("Chblechtk");
        QVERIFY(!p.footing.eccentricDesign);
        QVERIFY(f.Find("btbxem")->isEnabled());
        QVERIFY(!f.Find("Rdiogrlechtk")->isEnabled());
        QCOMPARE(p.footing.offsetSide, OffsetSide::Left);  // the choice is kept, only closed

        // A problem with no side chosen shows no ticked side.
        p.footing.eccentricDesign = true;
        // Left is still ticked from the loop above, and Qt refuses to untick the checked button of
        // an exclusive group through setChecked(false). Refresh therefore has to get past that
        // rule to show no side, and must not write a side back into the problem while doing so.
        p.footing.offsetSide = OffsetSide::None;
        f.dialog.Refresh();
        for (const char* side : sides) {
            QVERIFY2(!f.Find<QRadioButton>(side)->isChecked(), side);
        }
        QCOMPARE(p.footing.offsetSide, OffsetSide::None);
    }

    // Each notice of the sketch; `wiped` says whether the old sketch is
    // gone (the sizes were read before it stopped).
    void sketchNotices_data() {
        // Two stages show in the rows. Text that is not a plain number (empty, "0,3", "0.3 ",
        // "2m") stops the work before the old sketch is touched, so `wiped` is false. Numbers that
        // can be read but do not fit are refused after the wipe. The test consults `wiped` only
        // where a notice is expected.
        QTest::addColumn<bool>("check");
        QTest::addColumn<QString>("bxc");
        QTest::addColumn<QString>("ayc");
        QTest::addColumn<QString>("bxm");
        QTest::addColumn<QString>("aym");
        QTest::addColumn<QString>("hzm");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("wiped");
        const QString sizes = "Kích thước của móng hoặc của cột không phù hợp";
        const QString place = "Vị trí của cột không phù hợp";
        const QString unreasonable = "Dữ liệu đưa vào không hợp lý";
        QTest::newRow("design, BXC empty") << false << "" << "0.3" << "" << "" << "" << sizes << false;
        QTest::newRow("design, AYC comma") << false << "0.4" << "0,3" << "" << "" << "" << sizes << false;
        QTest::newRow("design, AYC trailing blank") << false << "0.4" << "0.3 " << "" << "" << "" << sizes << false;
        QTest::newRow("design ignores footing sizes") << false << "0.4" << "0.3" << "x" << "" << "" << "" << true;
        QTest::newRow("check, BXM not a number") << true << "0.4" << "0.3" << "2m" << "1.5" << "0.5" << sizes << false;
        QTest::newRow("check, HZM empty") << true << "0.4" << "0.3" << "2" << "1.5" << "" << sizes << false;
        // Shows which refusal wins: "abc" cannot be read and AYC 0 is out of place, yet only the
        // notice on sizes is expected, with the old sketch intact.
        QTest::newRow("check, bad column before bad place") << true << "abc" << "0" << "2" << "1.5" << "0.5" << sizes
                                                            << false;
        QTest::newRow("design, BXC zero") << false << "0" << "0.3" << "" << "" << "" << place << true;
        QTest::newRow("check, AYC negative") << true << "0.4" << "-0.3" << "2" << "1.5" << "0.5" << place << true;
        // The footing must be strictly larger than the column: 0.4 against 0.4 is refused just as
        // 0.2 against 0.3 is in the next row.
        QTest::newRow("check, BXM equal to BXC") << true << "0.4" << "0.3" << "0.4" << "1.5" << "0.5" << unreasonable
                                                 << true;
        QTest::newRow("check, AYM below AYC") << true << "0.4" << "0.3" << "2" << "0.2" << "0.5" << unreasonable
                                              << true;
        QTest::newRow("check, HZM zero") << true << "0.4" << "0.3" << "2" << "1.5" << "0" << unreasonable << true;
        // 1e308 is still a finite double, so it passes the reading stage and is refused later,
        // when the old sketch has gone. The same value as a block height in the last row is drawn
        // without a notice.
        QTest::newRow("design, sizes beyond the scale") << false << "1e308" << "1e308" << "" << "" << "" << sizes
                                                        << true;
        QTest::newRow("check, tallest block") << true << "0.4" << "0.3" << "2" << "1.5" << "1e308" << "" << true;
    }

    void sketchNotices() {
        QFETCH(bool, check);
        QFETCH(QString, bxc);
        QFETCH(QString, ayc);
        QFETCH(QString, bxm);
        QFETCH(QString, aym);
        QFETCH(QString, hzm);
        QFETCH(QString, notice);
        QFETCH(bool, wiped);
        Fixture f;
        f.DesignProblem();
        f.Sketch();  // an earlier sketch
        // A copy rather than a reference, because the dialog draws again below and the comparison
        // needs the old pixels.
        const QImage earlier = f.dialog.sketch();
        QVERIFY(!AllWhite(earlier));

        auto& p = f.problem();
        p.options.problemKind = check ? ProblemKind::Check : ProblemKind::Design;
        p.column.BXC = bxc.toStdString();
        p.column.AYC = ayc.toStdString();
        p.footing.BXM = bxm.toStdString();
        p.footing.AYM = aym.toStdString();
        p.footing.HZM = hzm.toStdString();
        f.Sketch();
        const std::vector<std::string> expected =
            notice.isEmpty() ? std::vector<std::string>{} : std::vector<std::string>{notice.toStdString()};
        QCOMPARE(f.ui.notices, expected);
        const QImage& now = f.dialog.sketch();
        if (!notice.isEmpty()) {
            // Both checks are needed: an unwiped picture must equal the earlier one, not merely
            // contain some drawing, and a wiped one must be blank, not merely different.
            QCOMPARE(now == earlier, !wiped);
            QCOMPARE(AllWhite(now), wiped);
        } else {
            QVERIFY(!AllWhite(now));
        }
        // The label must show what sketch() returns. The conversion is there because a pixmap may
        // come back in another pixel format, and QImage treats images of different formats as
        // unequal.
        QCOMPARE(f.Find<QLabel>("imghinhve")->pixmap().toImage().convertToFormat(now.format()), now);
    }

    // BXC 0.4, AYC 0.3 in design mode: footing 2 x 1.5 drawn 74 x 56 pixels
    // at (62, 76), block 30 pixels high. Turned, its corners fall at
    // P1 (80, 76), P2 (60, 128), P3 (129, 155), P4 (150, 103).
    void designSketch() {
        Fixture f;
        f.DesignProblem();
        f.Sketch();
        QVERIFY(f.ui.notices.empty());
        const QImage& s = f.dialog.sketch();
        QCOMPARE(s.size(), QSize(198, 249));
        QVERIFY(CornersWhite(s));
        // The corners of the top face after the turn. P1 to P2 is (-20, 52), about 56 pixels long,
        // and P1 to P4 is (70, 27), about 75, so the 74 x 56 rectangle is rotated and keeps its
        // sides up to rounding.
        for (const QPoint corner : {QPoint(80, 76), QPoint(60, 128), QPoint(129, 155), QPoint(150, 103)}) {
            QVERIFY2(s.pixel(corner) == kRed, qPrintable(QString("%1,%2").arg(corner.x()).arg(corner.y())));
        }
        QCOMPARE(s.pixel(80, 82), kBlue);     // top face, beside the column
        QCOMPARE(s.pixel(140, 108), kBlue);
        // Taken near mid-height of each face. Below x = 94 the edge P2-P3 runs at about y = 141,
        // and the block reaches 30 further down to 171, so 156 lies halfway.
        QCOMPARE(s.pixel(94, 156), kNavy);    // front face
        QCOMPARE(s.pixel(139, 144), kNavy);   // right face
        // The left edge hangs 30 pixels below P2.
        QCOMPARE(s.pixel(60, 158), kRed);
        // Just outside the block: 128 + 30 = 158 is the end of the left edge. The next two samples
        // sit on either side of the same edge at x = 60, background at 59 and front face at 61.
        QCOMPARE(s.pixel(60, 160), kWhite);
        QCOMPARE(s.pixel(59, 140), kWhite);
        QCOMPARE(s.pixel(61, 140), kNavy);
        // The column stands on the middle of the top face and rises above it.
        QCOMPARE(s.pixel(105, 90), kMaroon);
        QVERIFY(Count(s, kYellow) > 40);
        QVERIFY(Count(s, kMaroon) > 200);
        // Above the top of the column, and also above the highest footing corner at y = 76. With
        // the maroon sample at y = 90 this bounds the column's height from both sides.
        QCOMPARE(s.pixel(105, 70), kWhite);
        QCOMPARE(f.Find<QLabel>("imghinhve")->pixmap().toImage().convertToFormat(s.format()), s);
    }

    // BXM 3, AYM 2, HZM 0.5, column 0.4 x 0.3 in check mode: scale 66 pixels
    // per unit, footing 119 x 79 pixels at (39, 65), block nint(19.8) = 20
    // pixels high; turned, P1 = (69, 65), P2 = (40, 139), P3 = (151, 182).
    void checkSketch() {
        Fixture f;
        f.CheckProblem("3", "2", "0.5");
        f.Sketch();
        QVERIFY(f.ui.notices.empty());
        const QImage& s = f.dialog.sketch();
        QVERIFY(CornersWhite(s));
        // The figures above follow from a further factor of 0.6: 3 x 66 x 0.6 = 118.8, drawn as
        // 119, 2 x 66 x 0.6 = 79.2, drawn as 79, and 0.5 x 66 x 0.6 = 19.8, drawn as 20. The left
        // edge thus ends at 139 + 20 = 159, which the next samples test.
        for (const QPoint corner : {QPoint(69, 65), QPoint(40, 139), QPoint(151, 182)}) {
            QVERIFY2(s.pixel(corner) == kRed, qPrintable(QString("%1,%2").arg(corner.x()).arg(corner.y())));
        }
        QCOMPARE(s.pixel(40, 159), kRed);
        QCOMPARE(s.pixel(40, 161), kWhite);
        QCOMPARE(s.pixel(95, 170), kNavy);
        QCOMPARE(s.pixel(72, 72), kBlue);
        QCOMPARE(s.pixel(110, 98), kMaroon);
    }

    // A face thinner than its fill point (a footing drawn 0 pixels wide, a
    // column of a pixel) is left unfilled rather than painting the whole
    // picture.
    void thinFacesDoNotFloodThePicture_data() {
        QTest::addColumn<QString>("bxc");
        QTest::addColumn<QString>("ayc");
        QTest::addColumn<QString>("bxm");
        QTest::addColumn<QString>("aym");
        // At 1000 units long in a picture 249 pixels high, one unit of width is under a quarter of
        // a pixel, so it rounds to 0.
        QTest::newRow("long narrow footing") << "0.3" << "0.3" << "1" << "1000";
        QTest::newRow("column of a pixel on a wide footing") << "0.1" << "0.1" << "100" << "100";
    }

    void thinFacesDoNotFloodThePicture() {
        QFETCH(QString, bxc);
        QFETCH(QString, ayc);
        QFETCH(QString, bxm);
        QFETCH(QString, aym);
        Fixture f;
        f.CheckProblem(bxm.toUtf8().constData(), aym.toUtf8().constData(), "0.5");
        f.problem().column.BXC = bxc.toStdString();
        f.problem().column.AYC = ayc.toStdString();
        f.Sketch();
        QVERIFY(f.ui.notices.empty());
        const QImage& s = f.dialog.sketch();
        QVERIFY(CornersWhite(s));
        // Corners alone could stay white while a fill covers much of the middle, so more than half
        // of the 198 x 249 pixels must be white too. The red count makes sure that the outline is
        // still drawn, since a blank image would pass the other two checks.
        QVERIFY(Count(s, kWhite) > s.width() * s.height() / 2);
        QVERIFY(Count(s, kRed) > 0);
    }

    void circularColumnHasNoSketch() {
        Fixture f;
        f.DesignProblem();
        f.Sketch();
        const QImage earlier = f.dialog.sketch();
        auto& p = f.problem();
        p.options.footingShape = FootingShape::CircularColumn;
        p.column.BXC = "x";  // would be refused if it were read
        // In both kinds the button stays open but has no effect: no notice, and the rectangular
        // sketch drawn earlier stays as it was. The two eccentricity boxes are closed for this
        // shape.
        for (const ProblemKind kind : {ProblemKind::Design, ProblemKind::Check}) {
            p.options.problemKind = kind;
            f.dialog.Refresh();
            QVERIFY(!f.Find("Chblechtk")->isEnabled());
            QVERIFY(!f.Find("Chblechkt")->isEnabled());
            QVERIFY(f.Find("btbxem")->isEnabled());
            f.Click("btbxem");
            QVERIFY(f.ui.notices.empty());
            QCOMPARE(f.dialog.sketch(), earlier);
        }
    }

    // New and Open reset the problem and clear the sketch; the dialog then
    // shows the reset problem when it opens.
    void resetProblemShowsOnNextOpen() {
        Fixture f;
        auto& p = f.problem();
        f.CheckProblem("2", "1.5", "0.5");
        p.loads.Nz = "120";
        p.footing.offsetX = "0.1";
        f.Sketch();
        // Leaves the controls in a state that differs from a fresh problem, with check mode, a
        // ticked box and a greyed sketch button, so that the checks after the reset have something
        // to undo.
        f.Click("Chblechkt");
        QVERIFY(!f.Find("btbxem")->isEnabled());

        // No Refresh follows, on purpose of the test: the controls still hold the old texts and
        // the tick, so correct ones below must come from opening the dialog.
        fundo::ResetProblem(p);
        p.options.footingShape = FootingShape::RectangularColumn;
        f.dialog.ClearSketch();
        QVERIFY(AllWhite(f.dialog.sketch()));

        bool inspected = false;
        // Queued before the dialog opens because Edit() returns only once it is closed; the timer
        // fires in the event loop that runs meanwhile. The click on btbnhan at the end closes the
        // dialog and lets the test go on.
        QTimer::singleShot(0, &f.dialog, [&] {
            inspected = true;
            QVERIFY(f.dialog.isVisible());
            QVERIFY(f.Find<QRadioButton>("rbtthietke")->isChecked());
            QVERIFY(!f.Find<QCheckBox>("Chblechkt")->isChecked());
            QVERIFY(!f.Find<QCheckBox>("Chblechtk")->isChecked());
            QVERIFY(f.Find("Chblechtk")->isEnabled());
            QVERIFY(f.Find("btbxem")->isEnabled());
            QVERIFY(!f.Edit("ediBXM")->isEnabled());
            QCOMPARE(f.Edit("ediBXM")->text(), QString());
            QCOMPARE(f.Edit("ediNz")->text(), QString());
            QCOMPARE(f.Edit("edilechX")->text(), QString());
            QVERIFY(AllWhite(f.Find<QLabel>("imghinhve")->pixmap().toImage()));
            f.Click("btbnhan");
        });
        // This is the dialog's own Edit, which opens it, not the Fixture's Edit that finds a line
        // edit. The flag afterwards proves that the checks in the timer did run.
        f.dialog.Edit();
        QVERIFY(inspected);
        QVERIFY(!f.dialog.isVisible());
        QCOMPARE(p.options.problemKind, ProblemKind::Design);
    }

    // Pictures for a person to look at, only when FUNDO_SHOTS_DIR is set.
    void shots() {
        // The variable names the folder for the pictures, which has to exist, since saving an
        // image does not create folders. Without it the slot is reported as skipped.
        const QString out = qEnvironmentVariable("FUNDO_SHOTS_DIR");
        if (out.isEmpty()) {
            QSKIP("set FUNDO_SHOTS_DIR to take the pictures");
        }
        Fixture f;
        auto& p = f.problem();
        f.DesignProblem();
        p.footing.depth = "1.5";
        p.footing.aspectRatio = "1.2";
        p.loads = {"120", "2", "3", "4.5", "6"};
        p.footing.offsetSide = OffsetSide::Right;
        f.Sketch();
        f.dialog.grab().save(out + "/footing_dialog_design.png");
        f.dialog.sketch().save(out + "/footing_sketch_design.png");
        f.CheckProblem("3", "2", "0.5");
        p.footing.offsetX = "0.2";
        p.footing.offsetY = "0.1";
        f.Sketch();
        f.dialog.grab().save(out + "/footing_dialog_check.png");
        f.dialog.sketch().save(out + "/footing_sketch_check.png");
        // Set only after the check sketch has been taken, as this flag greys the sketch button.
        // The last picture therefore needs just Refresh and a grab of the dialog, with no new
        // sketch.
        p.footing.eccentricCheck = true;
        p.options.footingShape = FootingShape::CircularColumn;
        p.column.DZC = "0.4";
        f.dialog.Refresh();
        f.dialog.grab().save(out + "/footing_dialog_check_circular.png");
    }
};
FUNDO_SHELL_TEST(FootingDialogTest);

#include "footing_dialog_test.moc"
