// The problem-type, units and other-parameters dialogs driven while they run
// modally.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <functional>

#include "model/file_io.h"
#include "model/scripted_ui.h"
#include "shell/dialogs/basic_dialogs.h"
#include "shell/dialogs/library_pickers.h"
#include "shell/main/help_system.h"
#include "shell/text/text_window.h"
#include "tests/common/scratch_dir.h"
#include "tests/shell/box_labels.h"
#include "tests/shell/shell_test.h"

namespace {

using fundo::Q;
using fundo::S;

// Drives the three dialogs through real modal runs and checks both what they show and what they
// write into the problem. A Fixture owns the state, the scripted user interface and the dialogs. A
// test queues its checks with WhileShown, then calls Edit, which returns when the dialog has
// closed, and finally looks at the ran flag and the state. That order is needed because Edit
// blocks until then. Help requests are observed as notices in the scripted user interface, and the
// picker tests write their library files into the scratch folder.
const QColor kLightYellow(255, 255, 234);

// Members are built in the order declared and destroyed in reverse, and the later ones are given
// the earlier ones: help needs dir and ui, text needs help, the pickers need text, and the
// parameters dialog needs both pickers. Moving a member up would hand it something not yet
// constructed.
struct Fixture {
    fundo::testing::ScratchDir dir;
    fundo::AppState state;
    fundo::ScriptedUserInterface ui;
    fundo::HelpSystem help{Q(dir.path()) + "/", ui};
    fundo::TextWindow text{state, ui, help};
    fundo::ConcreteLibraryPicker concrete{state, ui, help, text};
    fundo::SteelLibraryPicker steel{state, ui, help, text};
    fundo::ProblemTypeDialog problemType{state, help};
    fundo::UnitsDialog units{state, help};
    fundo::ParametersDialog parameters{state, help, concrete, steel};

    // Points the program folder at the scratch folder, where Write puts the library files of the
    // picker tests, and ends it with a slash like the path given to help.
    Fixture() { state.programDir = Q(dir.path()) + "/"; }

    void Write(const char* name, const std::string& bytes) { fundo::WriteFileAtomically(dir.File(name), bytes); }

    // Runs `body` once `dialog` is up; closes it afterwards whatever happened
    // in the body (a failed check returns early), so the modal loop ends.
    bool ran = false;
    // Must be called before the dialog's Edit: the zero timer waits until an event loop runs, and
    // Edit's modal loop is the one that fires it. The body is copied into the timer, but what a
    // test's lambda captures by reference must live until Edit returns. The dialog is the timer's
    // context, so nothing fires once it has been destroyed.
    void WhileShown(QDialog* dialog, std::function<void()> body) {
        // Cleared for each run, since one Fixture may open dialogs several times; a true left from
        // an earlier run would hide a timer that did not fire.
        ran = false;
        QTimer::singleShot(0, dialog, [this, dialog, body] {
            // Set before any check, so it tells that the timer fired and not that the body passed.
            // A failed QVERIFY or QCOMPARE leaves just the lambda it stands in; the test function
            // goes on after Edit, with the failure already recorded.
            ran = true;
            QVERIFY(dialog->isVisible());
            body();
            if (dialog->isVisible()) {
                dialog->reject();
            }
        });
    }

    // The page a help request asked for (the pages are missing: a notice names it).
    QString LastHelpPage() const {
        if (ui.notices.empty()) {
            return {};
        }
        const QString notice = Q(ui.notices.back());
        // Takes the text after the last slash: a notice ending in /topic-11.html gives
        // topic-11.html. Without a slash lastIndexOf returns -1, so mid starts at 0 and gives the
        // whole notice.
        return notice.mid(notice.lastIndexOf('/') + 1);
    }
};

// Looks through all descendants, not just direct children, so a box inside a group is found from
// the dialog. Returns null when no child has both the type and the object name, which is why the
// table loops test the pointer before using it.
template <typename T>
T* Child(QWidget* parent, const char* name) {
    return parent->findChild<T*>(QString::fromLatin1(name));
}

// Keeps the display order, so one comparison covers the number of choices, their texts and their
// order.
QStringList Choices(const QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i) {
        items << box->itemText(i);
    }
    return items;
}

// One character at a time: key clicks with Vietnamese text trip Qt.
void Type(QWidget* widget, const QString& text) {
    // Each QChar goes as its own press and release, with Key_unknown and the character as its
    // text, so the widget has to take the text and not the key code. A character outside the basic
    // plane would be split into two events.
    for (const QChar ch : text) {
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

}  // namespace

// Qt Test runs the private slots one after another, and a slot with the same name plus _data
// supplies the rows for its test. The tests that open a dialog build their own Fixture, so no
// choice carries over from one to the next.
class BasicDialogsTest : public QObject {
    Q_OBJECT
private slots:
    // ------------------------------------------------------------ ProblemTypeDialog

    void problemTypeShowsTheOptions() {
        // The captions, choices and hints are read before the dialog is first shown, so its
        // constructor must already have created them.
        Fixture f;
        QCOMPARE(f.problemType.windowTitle(), QString("Xác lập kiểu bài toán"));
        struct Box {
            const char* name;
            const char* label;
            QString hint;
            QStringList choices;
        };
        const Box boxes[] = {
            {"combohdm", "lblhdm", "Hình dạng trên mặt bằng của móng đơn",
             {"Móng và cột hình chữ nhật (vuông)", "Móng chữ nhật có cột hình tròn"}},
            {"comboctm", "lblctm", "Hình thức cấu tạo của móng ", {"Móng bê tông cốt thép dạng toàn khối"}},
            {"combortc", "lblrtc", "Tên phương pháp xác định áp lực tính toán qui ước (Rtc)",
             {"Lý thuyết cân bằng giới hạn", "Giá trị đưa vào bởi người sử dụng"}},
            {"combopu", "lblpu", "Tên phương pháp tính toán sức chịu tải của nền đất",
             {"Phương pháp Terzaghi", "Giá trị đưa vào bởi người sử dụng", "Không tính toán"}},
            {"combopplun", "lblpplun", "Tên phương pháp tính toán độ lún của móng",
             {"Phương pháp cộng lún các lớp phân tố", "Không tính toán"}},
        };
        // Runs parallel to boxes: entry i is the caption of boxes[i], so a new box needs an entry
        // in both lists and a higher bound in the loop.
        const QStringList labels{"Hình dạng của móng đơn", "Hình thức cấu tạo móng đơn",
                                 "PP  xác định áp lực tính toán qui ước", "PP  xác định sức chịu tải của nền đất",
                                 "Phương pháp tính lún của móng"};
        for (int i = 0; i < 5; ++i) {
            auto* box = Child<QComboBox>(&f.problemType, boxes[i].name);
            QVERIFY2(box != nullptr, boxes[i].name);
            QVERIFY(!box->isEditable());
            QCOMPARE(Choices(box), boxes[i].choices);
            QCOMPARE(box->toolTip(), boxes[i].hint);
            QCOMPARE(box->palette().color(QPalette::Base), kLightYellow);
            auto* label = Child<QLabel>(&f.problemType, boxes[i].label);
            QCOMPARE(label->text(), labels[i]);
            QCOMPARE(label->buddy(), box);
        }
        auto* step = Child<QCheckBox>(&f.problemType, "chbtungbuoc");
        auto* report = Child<QCheckBox>(&f.problemType, "chbbaocao");
        QCOMPARE(step->text(), QString("Tính toán từng bước - thay đổi giá trị"));
        QCOMPARE(step->toolTip(), QString("Thực hiện từng bước các tính toán để thay đổi các kết quả trung gian"));
        QCOMPARE(report->text(), QString("Thiết lập báo cáo sau khi tính toán"));
        QCOMPARE(report->toolTip(), QString("Các kết quả tính toán sẽ được đưa vào một báo cáo tóm tắt"));
        QCOMPARE(Child<QPushButton>(&f.problemType, "bitb_nhan")->text(), QString("Nhận"));
        QCOMPARE(Child<QPushButton>(&f.problemType, "bitb_nhan")->toolTip(),
                 QString("Chấp nhận kiểu bài toán hiện thời"));
        QCOMPARE(Child<QPushButton>(&f.problemType, "bitb_giup")->text(), QString("&Giúp đỡ "));
        QCOMPARE(Child<QPushButton>(&f.problemType, "bitb_giup")->toolTip(),
                 QString("Các trợ giúp cụ thể khi chọn kiểu bài toán"));

        // A reference to the options the dialog edits, so what is assigned through it is what the
        // next Edit must show.
        fundo::ProblemOptions& o = f.state.problem.options;
        // The values go by position; the two flags are the step mode and the report, in that
        // order. The box choices and the flags differ from the defaults, so a control that was not
        // loaded shows up.
        o = {fundo::FootingShape::CircularColumn,
             fundo::ConstructionForm::None,
             fundo::RtcMethod::UserValue,
             fundo::PuMethod::NotComputed,
             fundo::SettlementMethod::NotComputed,
             true,
             true,
             fundo::ProblemKind::Check};
        f.WhileShown(&f.problemType, [&] {
            QCOMPARE(Child<QComboBox>(&f.problemType, "combohdm")->currentIndex(), 1);
            // No construction form selected: the box shows no choice.
            QCOMPARE(Child<QComboBox>(&f.problemType, "comboctm")->currentIndex(), -1);
            QCOMPARE(Child<QComboBox>(&f.problemType, "combortc")->currentIndex(), 1);
            // NotComputed is the third choice in this box, index 2, but the second in the
            // settlement box, index 1, so the same word does not mean the same index.
            QCOMPARE(Child<QComboBox>(&f.problemType, "combopu")->currentText(), QString("Không tính toán"));
            QCOMPARE(Child<QComboBox>(&f.problemType, "combopplun")->currentIndex(), 1);
            QVERIFY(step->isChecked());
            QVERIFY(report->isChecked());
            // The report box shows the flag but is disabled: a true flag appears checked and
            // cannot be cleared here.
            QVERIFY(!report->isEnabled());
            // Opening changes nothing.
            QCOMPARE(o.constructionForm, fundo::ConstructionForm::None);
            // Accepting closes the dialog inside the body, so WhileShown finds it hidden and does
            // not reject it.
            Child<QPushButton>(&f.problemType, "bitb_nhan")->click();
            QVERIFY(!f.problemType.isVisible());
        });
        f.problemType.Edit();
        QVERIFY(f.ran);
        // An accept without changes must leave the state as it was, including the form that no
        // choice stands for and the problem kind, which none of the five boxes shows.
        QCOMPARE(o.footingShape, fundo::FootingShape::CircularColumn);
        QCOMPARE(o.constructionForm, fundo::ConstructionForm::None);
        QCOMPARE(o.puMethod, fundo::PuMethod::NotComputed);
        QVERIFY(o.reportFlag);
        QVERIFY(o.problemKind == fundo::ProblemKind::Check);

        // Reopened after the problem changed: the new values are shown.
        o = fundo::ProblemOptions{};
        // The same dialog object is opened again, so Edit must load the state anew. Default
        // options put the five boxes at index 0 and clear both flags.
        f.WhileShown(&f.problemType, [&] {
            for (const Box& b : boxes) {
                QCOMPARE(Child<QComboBox>(&f.problemType, b.name)->currentIndex(), 0);
            }
            QVERIFY(!step->isChecked());
            QVERIFY(!report->isChecked());
        });
        f.problemType.Edit();
        QVERIFY(f.ran);
    }

    void problemTypeChoicesAreWrittenAtOnce() {
        // The options are read while the dialog is still open: a choice must reach the problem
        // with the change itself, without waiting for the accept button, which this test does not
        // press.
        Fixture f;
        fundo::ProblemOptions& o = f.state.problem.options;
        f.WhileShown(&f.problemType, [&] {
            Child<QComboBox>(&f.problemType, "combohdm")->setCurrentIndex(1);  // as a pick from the dropped-down list
            QCOMPARE(o.footingShape, fundo::FootingShape::CircularColumn);
            Child<QComboBox>(&f.problemType, "combortc")->setCurrentIndex(1);
            QCOMPARE(o.rtcMethod, fundo::RtcMethod::UserValue);
            Child<QComboBox>(&f.problemType, "combopplun")->setCurrentIndex(1);
            QCOMPARE(o.settlementMethod, fundo::SettlementMethod::NotComputed);
            QTest::mouseClick(Child<QCheckBox>(&f.problemType, "chbtungbuoc"), Qt::LeftButton);
            QVERIFY(o.stepMode);
            // The report box cannot be changed.
            QTest::mouseClick(Child<QCheckBox>(&f.problemType, "chbbaocao"), Qt::LeftButton);
            // A disabled widget ignores the click, so the flag keeps its default of false.
            QVERIFY(!o.reportFlag);
            // The help button opens its own page and keeps the dialog open.
            Child<QPushButton>(&f.problemType, "bitb_giup")->click();
            QVERIFY(f.problemType.isVisible());
            QCOMPARE(f.LastHelpPage(), QString("topic-11.html"));
            f.ui.notices.clear();
            f.problemType.close();  // the close box: the changes stay
        });
        f.problemType.Edit();
        QVERIFY(f.ran);
        QCOMPARE(o.footingShape, fundo::FootingShape::CircularColumn);
        QCOMPARE(o.rtcMethod, fundo::RtcMethod::UserValue);
        QCOMPARE(o.settlementMethod, fundo::SettlementMethod::NotComputed);
        QVERIFY(o.stepMode);
    }

    // The keys tried here other than Up and Down put a box back to its first choice and write that
    // to the problem. The choices of combopu stand for Computed, UserValue and NotComputed at
    // index 0, 1 and 2, so starting from the last one makes the reset visible.
    void typedKeysPutTheFirstChoiceBack() {
        Fixture f;
        fundo::ProblemOptions& o = f.state.problem.options;
        o.puMethod = fundo::PuMethod::NotComputed;
        f.WhileShown(&f.problemType, [&] {
            auto* pu = Child<QComboBox>(&f.problemType, "combopu");
            pu->setFocus();
            QCOMPARE(pu->currentText(), QString("Không tính toán"));
            // A letter while "Không tính toán" is shown: back to code 0.
            QTest::keyClick(pu, Qt::Key_A);
            QCOMPARE(pu->currentText(), QString("Phương pháp Terzaghi"));
            QCOMPARE(o.puMethod, fundo::PuMethod::Computed);
            // The arrows move through the choices.
            QTest::keyClick(pu, Qt::Key_Down);
            // Down goes from index 0 to 1 and then to 2, and Up goes back to 1; each step is
            // written to the problem at once.
            QCOMPARE(o.puMethod, fundo::PuMethod::UserValue);
            QTest::keyClick(pu, Qt::Key_Down);
            QCOMPARE(o.puMethod, fundo::PuMethod::NotComputed);
            QTest::keyClick(pu, Qt::Key_Up);
            QCOMPARE(o.puMethod, fundo::PuMethod::UserValue);
            QCOMPARE(pu->currentText(), QString("Giá trị đưa vào bởi người sử dụng"));
            // A letter that starts a choice selects nothing either.
            QTest::keyClick(pu, Qt::Key_K);
            // K begins "Không tính toán", and a standard combo box would jump to that choice,
            // index 2. Here the key leads to index 0 like the letter before it.
            QCOMPARE(o.puMethod, fundo::PuMethod::Computed);
            QTest::keyClick(pu, Qt::Key_Down);
            // End would take a standard combo box to its last choice. From index 1, where Down has
            // just put it, this box must return to 0 instead.
            QTest::keyClick(pu, Qt::Key_End);
            QCOMPARE(o.puMethod, fundo::PuMethod::Computed);
            // The box is already at index 0, so this shows that a letter sent as text without a
            // key code selects nothing.
            Type(pu, "ố");
            QCOMPARE(pu->currentIndex(), 0);

            // Any other key too, in every box.
            auto* lun = Child<QComboBox>(&f.problemType, "combopplun");
            lun->setFocus();
            // Down first moves the box off index 0, so that the Backspace has something to undo.
            QTest::keyClick(lun, Qt::Key_Down);
            QCOMPARE(o.settlementMethod, fundo::SettlementMethod::NotComputed);
            QTest::keyClick(lun, Qt::Key_Backspace);
            QCOMPARE(o.settlementMethod, fundo::SettlementMethod::Summation);
            QCOMPARE(lun->currentIndex(), 0);

            // A box with no form selected shows the first choice after a key.
            o.constructionForm = fundo::ConstructionForm::None;
            // The form was changed in the state while the dialog is open, so the boxes have to be
            // loaded again; without this the box would still show index 0.
            f.problemType.Refresh();
            auto* ctm = Child<QComboBox>(&f.problemType, "comboctm");
            ctm->setFocus();
            QCOMPARE(ctm->currentIndex(), -1);
            QTest::keyClick(ctm, Qt::Key_X);
            QCOMPARE(ctm->currentIndex(), 0);
            // The reset is written to the problem as well: after one key the form is no longer
            // None.
            QCOMPARE(o.constructionForm, fundo::ConstructionForm::Monolithic);

            // The Tab that brings the focus into a box was typed elsewhere:
            // only its release reaches the box, and it changes nothing.
            auto* rtc = Child<QComboBox>(&f.problemType, "combortc");
            // Index 1 is written as UserValue. A reset on the bare key release below would return
            // the box to index 0 and fail the last check.
            rtc->setCurrentIndex(1);
            rtc->setFocus();
            QTest::keyRelease(rtc, Qt::Key_Tab);
            QCOMPARE(o.rtcMethod, fundo::RtcMethod::UserValue);
        });
        f.problemType.Edit();
        QVERIFY(f.ran);
    }

    // ------------------------------------------------------------ UnitsDialog

    void unitsAsDescribed() {
        Fixture f;
        QCOMPARE(f.units.windowTitle(), QString("Đơn vị sử dụng"));
        auto* length = Child<QGroupBox>(&f.units, "rgchieudai");
        auto* force = Child<QGroupBox>(&f.units, "rgluc");
        QCOMPARE(length->title(), QString("Đơn vị chiều dài"));
        QCOMPARE(force->title(), QString("Đơn vị lực"));
        // The first three names belong to the length group and the last three to the force group.
        // The loop relies on this split at index 3, both for the expected parent and for the
        // button whose height on the dialog is compared.
        const char* names[] = {"rbmet", "rbcm", "rbmm", "rbtan", "rbkg", "rbkn"};
        const QStringList texts{"Mét", "Cm", "Mm", "Tấn", "KG", "KN"};
        for (int i = 0; i < 6; ++i) {
            auto* radio = Child<QRadioButton>(&f.units, names[i]);
            QVERIFY2(radio != nullptr, names[i]);
            QCOMPARE(radio->text(), texts[i]);
            QCOMPARE(radio->parentWidget(), i < 3 ? length : force);
            // Three columns: the choices side by side.
            QCOMPARE(radio->y(), Child<QRadioButton>(&f.units, names[i < 3 ? 0 : 3])->y());
        }
        QCOMPARE(Child<QPushButton>(&f.units, "bitb_nhan")->text(), QString("Nhận"));
        QCOMPARE(Child<QPushButton>(&f.units, "bitb_giup")->text(), QString("&Giúp đỡ"));
        QCOMPARE(Child<QPushButton>(&f.units, "bitb_giup")->toolTip(), QString("Một số trợ giúp"));

        // Neither unit is the first button of its group, so the checks fail if the state is not
        // loaded. Nothing but the accept button is clicked, and the units must come out as they
        // went in.
        f.state.problem.units = {fundo::LengthUnit::Millimetre, fundo::ForceUnit::Kilogram};
        f.WhileShown(&f.units, [&] {
            QVERIFY(Child<QRadioButton>(&f.units, "rbmm")->isChecked());
            QVERIFY(Child<QRadioButton>(&f.units, "rbkg")->isChecked());
            Child<QPushButton>(&f.units, "bitb_nhan")->click();
            QVERIFY(!f.units.isVisible());
        });
        f.units.Edit();
        QVERIFY(f.ran);
        QCOMPARE(f.state.problem.units.lengthUnit, fundo::LengthUnit::Millimetre);
        QCOMPARE(f.state.problem.units.forceUnit, fundo::ForceUnit::Kilogram);
    }

    // lengthToCm gives the centimetres in one length unit: 100 for metres, 1 for centimetres, 0.1
    // for millimetres. It is read while the dialog is open, so a click must take effect at once,
    // and it must stay after the close box or Esc, although both end a dialog without accepting
    // it.
    void lengthUnitFollowsHoweverClosed() {
        Fixture f;
        QCOMPARE(f.state.problem.units.lengthToCm(), 100.0);
        f.WhileShown(&f.units, [&] {
            QVERIFY(Child<QRadioButton>(&f.units, "rbmet")->isChecked());
            QTest::mouseClick(Child<QRadioButton>(&f.units, "rbcm"), Qt::LeftButton);
            QCOMPARE(f.state.problem.units.lengthToCm(), 1.0);
            QTest::mouseClick(Child<QRadioButton>(&f.units, "rbkn"), Qt::LeftButton);
            QCOMPARE(f.state.problem.units.forceUnit, fundo::ForceUnit::Kilonewton);
            f.units.close();  // the close box
            QVERIFY(!f.units.isVisible());
        });
        f.units.Edit();
        QVERIFY(f.ran);
        QCOMPARE(f.state.problem.units.lengthUnit, fundo::LengthUnit::Centimetre);
        QCOMPARE(f.state.problem.units.lengthToCm(), 1.0);
        QCOMPARE(f.state.problem.units.forceUnit, fundo::ForceUnit::Kilonewton);

        // Esc as well; the arrow keys move within a group.
        f.WhileShown(&f.units, [&] {
            auto* cm = Child<QRadioButton>(&f.units, "rbcm");
            QVERIFY(cm->isChecked());
            cm->setFocus();
            // Right goes from centimetres to the next button of the group, millimetres, and checks
            // it as the focus moves.
            QTest::keyClick(cm, Qt::Key_Right);
            QCOMPARE(f.state.problem.units.lengthUnit, fundo::LengthUnit::Millimetre);
            QCOMPARE(f.state.problem.units.lengthToCm(), 0.1);
            // The arrow has moved the focus to this button. A radio button has no use for Esc, so
            // the key passes up to the dialog and rejects it.
            QTest::keyClick(Child<QRadioButton>(&f.units, "rbmm"), Qt::Key_Escape);
        });
        f.units.Edit();
        QVERIFY(f.ran);
        // The rejection does not bring the centimetres back: 0.1 is still the factor for
        // millimetres.
        QCOMPARE(f.state.problem.units.lengthToCm(), 0.1);
    }

    // The page depends on where the focus is: a length button leads to topic 13, a force button to
    // topic 15, and the help button to topic 12.
    void unitsHelp() {
        Fixture f;
        f.WhileShown(&f.units, [&] {
            auto* met = Child<QRadioButton>(&f.units, "rbmet");
            met->setFocus();
            QTest::keyClick(met, Qt::Key_F1);
            QCOMPARE(f.LastHelpPage(), QString("topic-13.html"));
            auto* kg = Child<QRadioButton>(&f.units, "rbtan");
            kg->setFocus();
            QTest::keyClick(kg, Qt::Key_F1);
            QCOMPARE(f.LastHelpPage(), QString("topic-15.html"));
            Child<QPushButton>(&f.units, "bitb_giup")->click();
            QCOMPARE(f.LastHelpPage(), QString("topic-12.html"));
            // One notice for each of the three requests, so none was dropped or reported twice.
            QCOMPARE(f.ui.notices.size(), std::size_t{3});
            QVERIFY(f.units.isVisible());
        });
        f.units.Edit();
        QVERIFY(f.ran);
    }

    // ------------------------------------------------------------ ParametersDialog

    void parametersAsDescribed() {
        Fixture f;
        QCOMPARE(f.parameters.windowTitle(), QString("Các tham số tính toán"));
        QCOMPARE(f.parameters.toolTip(), QString("Các tham số tính toán của vật liệu và các hệ số có liên quan"));
        QCOMPARE(Child<QGroupBox>(&f.parameters, "grbthamso")->title(), QString(" Các tham số tính toán"));
        QCOMPARE(Child<QGroupBox>(&f.parameters, "grbbetong")->title(), QString(" Các tham số về bê tông "));
        QCOMPARE(Child<QGroupBox>(&f.parameters, "grbbetong")->toolTip(),
                 QString("Các giá trị cường độ tính toán của vật liệu bê tông"));
        QCOMPARE(Child<QGroupBox>(&f.parameters, "grbthep")->title(), QString(" Các tham số về thép "));
        QCOMPARE(Child<QGroupBox>(&f.parameters, "grbthep")->toolTip(),
                 QString("Cường độ tính toán của vật liệu thép"));
        // One edit box and what belongs to it; group is the object name of the group box that must
        // be its direct parent.
        struct Box {
            const char* name;
            const char* group;
            QString label;
            QString hint;
        };
        const Box boxes[] = {
            {"edigmtb", "grbthamso", "Trọng lượng riêng trung bình ",
             "Trọng lượng riêng trung bình của bản thân móng và lớp đất đắp"},
            {"edibeday", "grbthamso", "Bề dày một lớp đất phân tố",
             "Bề dày một lớp đất phân tố khi xác định độ lún của móng"},
            {"edihsat", "grbthamso", "Hệ số an toàn", "Hệ số an toàn khi xác định sức chịu tải của nền đất"},
            {"edidolun", "grbthamso", "Độ lún cho phép (cm)", ""},
            {"edirn", "grbbetong", "Cường độ chịu nén", ""},
            {"edirk", "grbbetong", "Cường độ chịu kéo", ""},
            {"edira", "grbthep", "Cường độ chịu kéo,nén", ""},
        };
        for (const Box& b : boxes) {
            auto* box = Child<QLineEdit>(&f.parameters, b.name);
            QVERIFY2(box != nullptr, b.name);
            QCOMPARE(box->parentWidget()->objectName(), QString(b.group));
            QCOMPARE(box->toolTip(), b.hint);
            QCOMPARE(box->palette().color(QPalette::Base), kLightYellow);
            // The label's name is derived from the box's by replacing the first three letters:
            // "edigmtb" loses "edi" and becomes "lblgmtb". The joined bytes are a temporary that
            // lives until the whole statement ends, long enough for the lookup.
            auto* label = Child<QLabel>(&f.parameters, (QByteArray("lbl") + QByteArray(b.name).mid(3)).constData());
            QVERIFY2(label != nullptr, b.name);
            QCOMPARE(label->text(), b.label);
            QCOMPARE(label->buddy(), box);
        }
        QCOMPARE(Child<QPushButton>(&f.parameters, "btbbetong")->text(), QString("Thư viện &bê tông..."));
        QCOMPARE(Child<QPushButton>(&f.parameters, "btbbetong")->toolTip(),
                 QString("Lấy loại bê tông từ thư viện mẫu"));
        QCOMPARE(Child<QPushButton>(&f.parameters, "btbbetong")->parentWidget()->objectName(), QString("grbbetong"));
        QCOMPARE(Child<QPushButton>(&f.parameters, "btbthep")->text(), QString("Thư viện &thép..."));
        QCOMPARE(Child<QPushButton>(&f.parameters, "btbthep")->parentWidget()->objectName(), QString("grbthep"));
        QCOMPARE(Child<QPushButton>(&f.parameters, "bitb_nhan")->text(), QString("&Nhận "));
        QCOMPARE(Child<QPushButton>(&f.parameters, "bitb_nhan")->toolTip(),
                 QString("Chấp nhận loại bê tông hiện thời"));
        QCOMPARE(Child<QPushButton>(&f.parameters, "bitb_giup")->text(), QString("&Giúp đỡ "));
        QCOMPARE(Child<QPushButton>(&f.parameters, "bitb_giup")->toolTip(),
                 QString("Các trợ giúp cụ thể khi chọn một loại bê tông từ thư viện"));

        // The texts of the problem the program starts with.
        f.WhileShown(&f.parameters, [&] {
            // A fresh problem has a safety factor of 1.5 and an allowed settlement of 8, while the
            // strength and the unit weight start empty; an empty text is shown as empty and not as
            // 0.
            QCOMPARE(Child<QLineEdit>(&f.parameters, "edihsat")->text(), QString("1.5"));
            QCOMPARE(Child<QLineEdit>(&f.parameters, "edidolun")->text(), QString("8"));
            QVERIFY(Child<QLineEdit>(&f.parameters, "edirn")->text().isEmpty());
            QVERIFY(Child<QLineEdit>(&f.parameters, "edigmtb")->text().isEmpty());
            Child<QPushButton>(&f.parameters, "bitb_nhan")->click();
            QVERIFY(!f.parameters.isVisible());
        });
        f.parameters.Edit();
        QVERIFY(f.ran);
    }

    // Each parameter box is named by its label and shows its unit in the
    // units chosen in the units dialog, whenever they were chosen.
    void parameterBoxesAreNamedAndShowTheirUnits_data() {
        // The test below fetches the columns by these same names. The three unit texts follow from
        // the two buttons: metres and tonnes give T/m³ for a unit weight, m for a length and T/m²
        // for a strength. The last row differs from the first in the force alone, so the two parts
        // of a unit are seen to change separately.
        QTest::addColumn<QString>("lengthButton");
        QTest::addColumn<QString>("forceButton");
        QTest::addColumn<QString>("unitWeight");
        QTest::addColumn<QString>("length");
        QTest::addColumn<QString>("stress");
        QTest::newRow("metres and tonnes") << "rbmet" << "rbtan" << "T/m³" << "m" << "T/m²";
        QTest::newRow("centimetres and kilograms") << "rbcm" << "rbkg" << "kG/cm³" << "cm" << "kG/cm²";
        QTest::newRow("millimetres and kilonewtons") << "rbmm" << "rbkn" << "kN/mm³" << "mm" << "kN/mm²";
        QTest::newRow("metres and kilonewtons") << "rbmet" << "rbkn" << "kN/m³" << "m" << "kN/m²";
    }
    void parameterBoxesAreNamedAndShowTheirUnits() {
        QFETCH(QString, lengthButton);
        QFETCH(QString, forceButton);
        QFETCH(QString, unitWeight);
        QFETCH(QString, length);
        QFETCH(QString, stress);
        Fixture f;
        QCOMPARE(fundo::testing::UnnamedBoxes(&f.parameters), QStringList());
        // The parameters were shown once before the units changed.
        f.WhileShown(&f.parameters, [] {});
        // The empty body leaves the closing to WhileShown. If this early run made the dialog hold
        // on to the old units, the last run would show it.
        f.parameters.Edit();
        f.WhileShown(&f.units, [&] {
            // The body leaves the dialog open, so WhileShown rejects it; the units must have been
            // written to the state by the clicks themselves.
            Child<QRadioButton>(&f.units, S(lengthButton).c_str())->click();
            Child<QRadioButton>(&f.units, S(forceButton).c_str())->click();
        });
        f.units.Edit();

        const QString none;  // a factor has no unit
        const struct {
            const char* box;
            const char* name;
            QString unit;
        } boxes[] = {
            {"edigmtb", "Trọng lượng riêng trung bình ", unitWeight},
            {"edibeday", "Bề dày một lớp đất phân tố", length},
            {"edihsat", "Hệ số an toàn", none},
            {"edidolun", "Độ lún cho phép (cm)", "cm"},  // in cm whatever the length unit
            {"edirn", "Cường độ chịu nén", stress},
            {"edirk", "Cường độ chịu kéo", stress},
            {"edira", "Cường độ chịu kéo,nén", stress},
        };
        // The same parameters dialog again, now after the units have changed: the units beside the
        // boxes have to come from the state on this opening.
        f.WhileShown(&f.parameters, [&] {
            for (const auto& b : boxes) {
                auto* box = Child<QLineEdit>(&f.parameters, b.box);
                QVERIFY2(box != nullptr, b.box);
                QCOMPARE(fundo::testing::AccessibleName(box), QString::fromUtf8(b.name));
                QCOMPARE(fundo::testing::UnitShown(box), b.unit);
            }
        });
        f.parameters.Edit();
        QVERIFY(f.ran);
    }

    // The boxes hold plain text: each edit goes to the problem as it is typed, with no conversion
    // to a number and no message. A decimal comma, a unit after the number and letters all have to
    // come back unchanged.
    void parameterTextsStayAsTyped() {
        Fixture f;
        fundo::CalcParameters& p = f.state.problem.params;
        f.WhileShown(&f.parameters, [&] {
            auto* safety = Child<QLineEdit>(&f.parameters, "edihsat");
            safety->setFocus();
            safety->selectAll();
            QTest::keyClick(safety, Qt::Key_Delete);
            // Clearing the box must write an empty string and not bring back the 1.5 it started
            // with.
            QCOMPARE(p.safetyFactor, std::string());
            Type(safety, "2,5");
            QCOMPARE(p.safetyFactor, std::string("2,5"));
            auto* slice = Child<QLineEdit>(&f.parameters, "edibeday");
            slice->setFocus();
            Type(slice, "0.2 m");
            QCOMPARE(p.sliceThickness, std::string("0.2 m"));
            auto* ra = Child<QLineEdit>(&f.parameters, "edira");
            ra->setFocus();
            Type(ra, "Thép ≈");
            // The state keeps the text as UTF-8, so the accented letter and the sign take several
            // bytes each and must match the literal byte for byte.
            QCOMPARE(p.Ra, std::string("Thép ≈"));
            f.parameters.close();
        });
        f.parameters.Edit();
        QVERIFY(f.ran);
        QVERIFY(f.ui.notices.empty());
        // Reopened: the problem's texts, as typed.
        p.Rk = "95";
        // Rk was set in the state between the two runs, so it must appear beside the texts typed
        // in the first one.
        f.WhileShown(&f.parameters, [&] {
            QCOMPARE(Child<QLineEdit>(&f.parameters, "edihsat")->text(), QString("2,5"));
            QCOMPARE(Child<QLineEdit>(&f.parameters, "edibeday")->text(), QString("0.2 m"));
            QCOMPARE(Child<QLineEdit>(&f.parameters, "edirk")->text(), QString("95"));
        });
        f.parameters.Edit();
        QVERIFY(f.ran);
        QCOMPARE(p.safetyFactor, std::string("2,5"));
    }

    void steelPickerFillsTheBoxAtOnce() {
        Fixture f;
        // Each line holds a name and a strength, separated by a comma and ended with CRLF. Row 1,
        // counted from 0, is CII, so accepting it must bring 28000 into the box.
        f.Write("tvthep.thv", "CI,22500\r\nCII,28000\r\n");
        f.WhileShown(&f.parameters, [&] {
            auto* ra = Child<QLineEdit>(&f.parameters, "edira");
            QVERIFY(ra->text().isEmpty());
            bool picked = false;
            // Queued before the button is clicked, because the click does not return until the
            // picker has closed; the picker's own modal loop fires the timer. For the same reason
            // picked can be captured by reference.
            QTimer::singleShot(0, &f.steel, [&] {
                picked = true;
                QVERIFY(f.steel.isVisible());
                f.steel.list()->setCurrentRow(1);
                Child<QPushButton>(&f.steel, "bitb_nhan")->click();
                // If the accept left the picker open it must be closed here, or its modal loop
                // would keep the click, and with it the whole test, waiting.
                if (f.steel.isVisible()) {
                    f.steel.reject();
                }
            });
            Child<QPushButton>(&f.parameters, "btbthep")->click();
            // Catches a button that opens no picker: the timer would then not have fired by the
            // time the click returns.
            QVERIFY(picked);
            QVERIFY(f.parameters.isVisible());
            // Box and state are both checked while the parameters dialog is still open, so the
            // picked strength may not wait for that dialog's accept.
            QCOMPARE(ra->text(), QString("28000"));
            QCOMPARE(f.state.problem.params.Ra, std::string("28000"));
        });
        f.parameters.Edit();
        QVERIFY(f.ran);
    }

    void concretePickerFillsTheBoxesAtOnce() {
        Fixture f;
        // After the name come the compressive and the tensile strength: 90 goes to Rn and 7.5 to
        // Rk.
        f.Write("tvbetong.thv", "B20,90,7.5\r\n");
        // A steel strength is set beforehand to show that picking a concrete leaves it alone.
        f.state.problem.params.Ra = "28000";
        f.WhileShown(&f.parameters, [&] {
            bool picked = false;
            QTimer::singleShot(0, &f.concrete, [&] {
                picked = true;
                f.concrete.list()->setCurrentRow(0);
                Child<QPushButton>(&f.concrete, "bitb_nhan")->click();
                if (f.concrete.isVisible()) {
                    f.concrete.reject();
                }
            });
            Child<QPushButton>(&f.parameters, "btbbetong")->click();
            QVERIFY(picked);
            QCOMPARE(Child<QLineEdit>(&f.parameters, "edirn")->text(), QString("90"));
            QCOMPARE(Child<QLineEdit>(&f.parameters, "edirk")->text(), QString("7.5"));
            QCOMPARE(Child<QLineEdit>(&f.parameters, "edira")->text(), QString("28000"));

            // A cancelled picker leaves the boxes as they were.
            QTimer::singleShot(0, &f.concrete, [&] { f.concrete.reject(); });
            Child<QPushButton>(&f.parameters, "btbbetong")->click();
            QCOMPARE(Child<QLineEdit>(&f.parameters, "edirn")->text(), QString("90"));
        });
        f.parameters.Edit();
        QVERIFY(f.ran);
        // Here the parameters dialog was ended by WhileShown's reject, and the picked values stay
        // in the state all the same.
        QCOMPARE(f.state.problem.params.Rn, std::string("90"));
        QCOMPARE(f.state.problem.params.Rk, std::string("7.5"));
    }

    void parametersHelp() {
        Fixture f;
        // Both concrete strengths share topic 43, so for edirk the page name alone would not show
        // whether a new request was made; the count at the end does.
        const std::pair<const char*, int> topics[] = {{"edigmtb", 38}, {"edibeday", 39}, {"edihsat", 36},
                                                      {"edidolun", 37}, {"edirn", 43},   {"edirk", 43},
                                                      {"edira", 44}};
        f.WhileShown(&f.parameters, [&] {
            for (const auto& [name, topic] : topics) {
                auto* box = Child<QLineEdit>(&f.parameters, name);
                box->setFocus();
                QTest::keyClick(box, Qt::Key_F1);
                QCOMPARE(f.LastHelpPage(), QStringLiteral("topic-%1.html").arg(topic));
            }
            Child<QPushButton>(&f.parameters, "bitb_giup")->click();
            QCOMPARE(f.LastHelpPage(), QString("topic-5.html"));
            // Seven boxes and the help button: 7 + 1 = 8 notices.
            QCOMPARE(f.ui.notices.size(), std::size(topics) + 1);
        });
        f.parameters.Edit();
        QVERIFY(f.ran);
    }

    void shots() {
        // Unset and empty mean the same here: the test is skipped before a Fixture is built. The
        // folder must exist already, since saving a picture does not create it.
        const QString out = qEnvironmentVariable("FUNDO_SHOTS_DIR");
        if (out.isEmpty()) {
            QSKIP("set FUNDO_SHOTS_DIR to take the pictures");
        }
        Fixture f;
        f.state.problem.units = {fundo::LengthUnit::Centimetre, fundo::ForceUnit::Kilogram};
        f.state.problem.params.meanUnitWeight = "0.002";
        f.state.problem.params.sliceThickness = "20";
        f.state.problem.params.Rn = "90";
        f.state.problem.params.Rk = "7.5";
        f.state.problem.params.Ra = "2800";
        // The picture is taken in the body, while the dialog is laid out and showing the values
        // set above. An earlier picture of the same name is replaced.
        f.WhileShown(&f.parameters, [&] { f.parameters.grab().save(out + "/parameters_dialog.png"); });
        f.parameters.Edit();
        QVERIFY(f.ran);
    }
};

// The class has Q_OBJECT in a source file and not in a header, so the moc output is included here,
// after the class it describes; without it the class's meta-object code would be missing.
FUNDO_SHELL_TEST(BasicDialogsTest);
#include "basic_dialogs_test.moc"
