/*
 * Drives the chooser form through its real widgets and checks what it displays and what it writes
 * into the shared AppState. Most tests build a Fixture, which loads and calculates an example
 * footing and creates the dialog over the same state; the form has to be shown before its lists
 * are used, since showing is what fills them. Typing goes into the state at once, confirming with
 * btbnhan stores the choices, and cancelling with bitb_huy goes back to the last confirmed or
 * earlier state. Tests that need menu commands run a whole main window and act inside the modal
 * form from a zero timer.
 */
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "drawing/reinforcement_sheet.h"
#include "engine/calculation.h"
#include "model/data_file.h"
#include "model/numbers.h"
#include "model/file_io.h"
#include "model/scripted_ui.h"
#include "shell/dialogs/drawing_parameters_dialog.h"
#include "shell/main/help_system.h"
#include "shell/main/main_window.h"
#include "tests/common/scratch_dir.h"
#include "tests/shell/scratch_main_window.h"
#include "tests/shell/shell_test.h"

using fundo::testing::ScratchDir;

namespace {

// An example lies in a folder of its own name: "design_rect_basic" gives
// <root>/design_rect_basic/design_rect_basic.FDO. The root has to be a string macro set by the
// build.
std::string Example(const char* name) { return std::string(FUNDO_EXAMPLES_DIR) + "/" + name + "/" + name + ".FDO"; }

// Clicks the viewport, because that is the widget of a list which receives the mouse and whose
// coordinates visualItemRect uses. The row must exist, as item() gives null past the end, and the
// form must be showing so that the rows are laid out.
void ClickRow(QListWidget* list, int row) {
    const QRect rect = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

// A calculated problem and its chooser form, answering every question from
// the fixture.
struct Fixture {
    // The order of the members counts: help is built from ui, and the dialog from state, ui and
    // help. They are destroyed in reverse, so the dialog goes before the objects it was built on.
    ScratchDir dir;
    fundo::ScriptedUserInterface ui;
    fundo::AppState state;
    fundo::HelpSystem help{QString(), ui};
    // Held by pointer so that its construction can wait until the constructor has filled the
    // state.
    std::unique_ptr<fundo::DrawingParametersDialog> dialog;

    // Works on a copy in the scratch folder, so that a test which saves cannot change the example.
    // The problem is reset before the file is read into it, and the calculation comes after the
    // reading because it supplies the bar proposals. With calculate false the form has no results
    // behind it, which is enough for checking names and captions.
    explicit Fixture(bool calculate = true) {
        const std::string path = dir.File("bai.FDO");
        fundo::WriteFileAtomically(path, fundo::ReadWholeFile(Example("design_rect_basic")));
        fundo::ResetProblem(state.problem);
        fundo::ReadDataFile(state.problem, path, ui);
        if (calculate) {
            fundo::RunCalculation(state.problem, ui);
        }
        // Drops whatever loading and calculating had to say, so that a test can compare ui.notices
        // with exactly what the form raised.
        ui.notices.clear();
        dialog = std::make_unique<fundo::DrawingParametersDialog>(state, ui, help);
    }
    // Gives null unless a child has both the type and the object name, so a test of a control's
    // existence must check the pointer before using it.
    template <class T>
    T* Find(const char* name) const {
        return dialog->findChild<T*>(QString::fromLatin1(name));
    }
    // Shows the form as the menu command does, without running it modally.
    void Show() {
        // Hiding first makes each call a new showing, since show() on a visible form would send no
        // show event. The events are then processed so that the rows have their places before a
        // click.
        dialog->hide();
        dialog->show();
        QCoreApplication::processEvents();
    }
    // setText replaces the whole text and emits textChanged but not textEdited. It also works on a
    // disabled box, so it does not prove that a user could have typed there.
    void Type(const char* box, const char* text) { Find<QLineEdit>(box)->setText(QString::fromUtf8(text)); }
    // Rows 1 of both lists, a larger BXM, a lower edge, eight dowels and a
    // note of the user's under the material lines; confirmed.
    void ConfirmRowsAndNote() {
        // Yes to whatever is asked on the way, so that no question stops the confirmation. The
        // answer stays set for later confirmations on the same fixture.
        ui.defaultYesNo = true;
        Show();
        ClickRow(Find<QListWidget>("lstthep_pa"), 1);
        ClickRow(Find<QListWidget>("lstthep_pb"), 1);
        Type("ediktngang", "9.5");
        Type("edi_hgiat", "0.3");
        // click() toggles, so this counts on the box being unticked, as it is at a first showing.
        Find<QCheckBox>("CheckBox4")->click();
        Type("Edit1", "18");
        Type("Edit4", "8");
        Type("Edit2", "6");
        Type("Edit5", "150");
        auto* memo = Find<QPlainTextEdit>("mem_ghichu");
        // Added after the text the form put there, so that a later showing has to bring back both
        // the material lines and the note.
        memo->setPlainText(memo->toPlainText() + "\n- Ghi chú của người dùng");
        Click("btbnhan");
    }
    void Click(const char* button) { Find<QPushButton>(button)->click(); }
};

// The sheet as the drawing window records it from the state, as text.
std::vector<std::string> SheetListing(const fundo::AppState& state) {
    const fundo::FixedTextMetrics metrics;
    const fundo::SheetInput in{state.problem, state.drawingParameters, state.chooserForm.dowels};
    return fundo::RecordReinforcementSheet(in, 800, 600, metrics).Listing();
}

// What the form's boxes show, in one text per box.
std::vector<QString> Boxes(const Fixture& f) {
    std::vector<QString> out;
    for (const char* name : {"ediktngang", "ediktdoc", "ediccao", "edi_hgiat", "edi_dkpa", "edi_kcpa", "edi_dkpb",
                             "edi_kcpb", "Edit1", "Edit4", "Edit2", "Edit5"}) {
        out.push_back(f.Find<QLineEdit>(name)->text());
    }
    out.push_back(f.Find<QPlainTextEdit>("mem_ghichu")->toPlainText());
    out.push_back(f.Find<QLabel>("lbldiengiai_pa")->text());
    out.push_back(f.Find<QLabel>("lbldiengiai_pb")->text());
    // The row is compared as well as the description, because two rows could differ while the
    // label was left standing from an earlier one. No current row reads as "-1".
    out.push_back(QString::number(f.Find<QListWidget>("lstthep_pa")->currentRow()));
    out.push_back(QString::number(f.Find<QListWidget>("lstthep_pb")->currentRow()));
    out.push_back(f.Find<QCheckBox>("chkchon")->isChecked() ? "manual" : "lists");
    out.push_back(f.Find<QCheckBox>("CheckBox4")->isChecked() ? "dowels" : "no dowels");
    return out;
}

// What a chooser window shows, box by box, with its two steel lines.
std::vector<QString> ShownBy(const QWidget& dialog) {
    std::vector<QString> out;
    for (const char* name : {"ediktngang", "ediktdoc", "ediccao", "edi_hgiat", "edi_dkpa", "edi_kcpa", "edi_dkpb",
                             "edi_kcpb", "Edit1", "Edit4", "Edit2", "Edit5"}) {
        out.push_back(dialog.findChild<QLineEdit*>(name)->text());
    }
    out.push_back(dialog.findChild<QPlainTextEdit*>("mem_ghichu")->toPlainText());
    for (const char* name : {"lbldiengiai_pa", "lbldiengiai_pb", "lbldientich_pa", "lbldientich_pb"}) {
        out.push_back(dialog.findChild<QLabel*>(name)->text());
    }
    out.push_back(QString::number(dialog.findChild<QListWidget*>("lstthep_pa")->currentRow()));
    out.push_back(QString::number(dialog.findChild<QListWidget*>("lstthep_pb")->currentRow()));
    out.push_back(dialog.findChild<QCheckBox*>("chkchon")->isChecked() ? "manual" : "lists");
    out.push_back(dialog.findChild<QCheckBox*>("CheckBox4")->isChecked() ? "dowels" : "no dowels");
    return out;
}

}  // namespace

// Qt runs each private slot as a test of its own. Each builds its own fixture or window, so
// nothing passes from one test to the next and their order does not matter.
class DrawingParametersDialogTest : public QObject {
    Q_OBJECT
private slots:
    void controlsHaveTheirNamesCaptionsAndHints() {
        // Names and captions are there once the form is built, so neither a calculation nor a
        // showing is needed.
        Fixture f(false);
        QCOMPARE(f.dialog->objectName(), QString("Tfrmchon"));
        QCOMPARE(f.dialog->windowTitle(), QString("Chọn các thông số cho bản vẽ cấu tạo thép móng"));
        const struct {
            const char* name;
            const char* caption;
            const char* hint;
        } buttons[] = {
            {"btbnhan", "Nhận", "Chấp nhận cấu tạo thép hiện thời"},
            {"bitb_huy", "&Hủy bỏ ", ""},
            {"bitb_giup", "&Giúp đỡ ", ""},
        };
        for (const auto& b : buttons) {
            auto* button = f.Find<QPushButton>(b.name);
            QVERIFY2(button != nullptr, b.name);
            QCOMPARE(button->text(), QString::fromUtf8(b.caption));
            QCOMPARE(button->toolTip(), QString::fromUtf8(b.hint));
        }
        const struct {
            const char* name;
            const char* caption;
        } checks[] = {{"chkchon", "Bạn tự lựa chọn"}, {"CheckBox4", "Thép chờ chân cột"}};
        for (const auto& c : checks) {
            auto* box = f.Find<QCheckBox>(c.name);
            QVERIFY2(box != nullptr, c.name);
            QCOMPARE(box->text(), QString::fromUtf8(c.caption));
        }
        QCOMPARE(f.Find<QCheckBox>("chkchon")->toolTip(),
                 QString("Bạn tự đưa vào các thông số về cách bố trí cốt thép "));
        // Each box with the caption that names it.
        const struct {
            const char* name;
            const char* caption;
        } boxes[] = {
            {"edi_dkpa", "Đường kính (mm)"},
            {"edi_kcpa", "Khoảng cách (mm)"},
            {"edi_dkpb", "Đường kính (mm)"},
            {"edi_kcpb", "Khoảng cách (mm)"},
            {"Edit1", "Đ.K thép chịu lực (mm)"},
            {"Edit4", "Số thanh "},
            {"Edit2", "Đ.K thép đai (mm)"},
            {"Edit5", "Khoảng cách"},
            {"ediktngang", "BXM ="},
            {"ediktdoc", "AYM ="},
            {"ediccao", "HZM ="},
            {"edi_hgiat", "H1M ="},
        };
        // The captions are found through the label's buddy and not by their text: "Đường kính
        // (mm)" belongs to both edi_dkpa and edi_dkpb, and a search by text could not tell which
        // box it names.
        const auto labels = f.dialog->findChildren<QLabel*>();
        for (const auto& b : boxes) {
            auto* edit = f.Find<QLineEdit>(b.name);
            QVERIFY2(edit != nullptr, b.name);
            const auto caption =
                std::find_if(labels.begin(), labels.end(), [edit](QLabel* l) { return l->buddy() == edit; });
            // Has to come before the dereference below, since the iterator is labels.end() when no
            // label has this buddy. QVERIFY2 leaves the test on failure, and the message names the
            // box.
            QVERIFY2(caption != labels.end(), b.name);
            QCOMPARE((*caption)->text(), QString::fromUtf8(b.caption));
        }
        const struct {
            const char* buddy;
            const char* caption;
        } headings[] = {{"lstthep_pa", "Thép theo phương BXM"},
                        {"lstthep_pb", "Thép theo phương AYM"},
                        {"mem_ghichu", "Các ghi chú trong bản vẽ"}};
        for (const auto& h : headings) {
            // Looked up as a QWidget because the headings belong to two kinds of control, lists
            // and a text edit.
            QWidget* buddy = f.dialog->findChild<QWidget*>(QString::fromLatin1(h.buddy));
            QVERIFY2(buddy != nullptr, h.buddy);
            const auto caption =
                std::find_if(labels.begin(), labels.end(), [buddy](QLabel* l) { return l->buddy() == buddy; });
            QVERIFY2(caption != labels.end(), h.buddy);
            QCOMPARE((*caption)->text(), QString::fromUtf8(h.caption));
        }
        QVERIFY(f.Find<QLabel>("lbldiengiai_pa") != nullptr);
        QVERIFY(f.Find<QLabel>("lbldiengiai_pb") != nullptr);
        QVERIFY(f.Find<QPlainTextEdit>("mem_ghichu") != nullptr);
        QCOMPARE(f.Find<QLineEdit>("ediktngang")->parentWidget()->objectName(), QString("grpkichthuoc"));
        QCOMPARE(qobject_cast<QGroupBox*>(f.Find<QLineEdit>("ediktngang")->parentWidget())->title(),
                 QString("Kích thước móng "));
    }

    void showingFillsTheListsAndSizes() {
        Fixture f;
        const fundo::Problem& p = f.state.problem;
        // The checks below read proposal 0 of the BXM list and expect row 0 in both lists, so both
        // must hold something.
        QVERIFY(!p.results.barProposalsBXM.empty());
        QVERIFY(!p.results.barProposalsAYM.empty());
        f.Show();
        auto* listBXM = f.Find<QListWidget>("lstthep_pa");
        auto* listAYM = f.Find<QListWidget>("lstthep_pb");
        QCOMPARE(listBXM->count(), static_cast<int>(p.results.barProposalsBXM.size()));
        QCOMPARE(listAYM->count(), static_cast<int>(p.results.barProposalsAYM.size()));
        QCOMPARE(listBXM->item(0)->text(), fundo::Q(p.results.barProposalsBXM[0]));
        QCOMPARE(listBXM->currentRow(), 0);
        QCOMPARE(listAYM->currentRow(), 0);
        QVERIFY(f.Find<QLabel>("lbldiengiai_pa")->text().startsWith("Đường kính "));
        // The form keeps its description in the problem as well as on the label, and the two must
        // agree, since the problem is what the sheet is recorded from.
        QCOMPARE(f.Find<QLabel>("lbldiengiai_pa")->text(), fundo::Q(p.drawing.labelBXM));
        QCOMPARE(f.Find<QLabel>("lbldiengiai_pb")->text(), fundo::Q(p.drawing.labelAYM));
        const struct {
            const char* name;
            const std::string* text;
        } sizes[] = {{"ediktngang", &p.drawing.sizeBXM},
                     {"ediktdoc", &p.drawing.sizeAYM},
                     {"ediccao", &p.drawing.sizeHZM},
                     {"edi_hgiat", &p.drawing.stepHeight}};
        for (const auto& s : sizes) {
            // Without this, two empty texts would compare equal and the check would pass on a form
            // that filled in nothing.
            QVERIFY2(!s.text->empty(), s.name);
            QCOMPARE(f.Find<QLineEdit>(s.name)->text(), fundo::Q(*s.text));
        }
        QVERIFY(f.Find<QPlainTextEdit>("mem_ghichu")->toPlainText().startsWith("- Bê tông lót móng mác #50\n"));
        // Lists open, manual and dowel boxes closed, in their colours.
        QCOMPARE(listBXM->palette().color(QPalette::Base), QColor(255, 255, 234));
        QVERIFY(!f.Find<QLineEdit>("edi_dkpa")->isEnabled());
        QCOMPARE(f.Find<QLineEdit>("edi_dkpa")->palette().color(QPalette::Base), QColor(192, 192, 192));
        QVERIFY(!f.Find<QLineEdit>("Edit1")->isEnabled());
        // Typing a size goes into its text.
        f.Find<QLineEdit>("ediktngang")->setText("2.5");
        // p refers to the live problem, so the text is there at once, before any confirmation.
        // That is why a cancel has work to do: it must take such changes back.
        QCOMPARE(p.drawing.sizeBXM, std::string("2.5"));
    }

    void clickingARowDescribesIt() {
        Fixture f;
        f.Show();
        auto* list = f.Find<QListWidget>("lstthep_pa");
        // Row 1 is clicked below, and the first row would not do, since it is already current
        // after a showing.
        QVERIFY(list->count() >= 2);
        // Worked out from the proposal before the click, with the same width and unit factor as
        // the problem holds, so the label is compared with this row's text and not with whatever
        // the form left in the state.
        const std::string expected = fundo::DescribeProposal(
            f.state.problem.results.barProposalsBXM[1], f.state.problem.work.BXM, f.state.problem.units.lengthToCm());
        ClickRow(list, 1);
        QCOMPARE(f.state.chooserForm.selectedBXM, 1);
        QCOMPARE(f.Find<QLabel>("lbldiengiai_pa")->text(), fundo::Q(expected));
    }

    // One check box swaps two groups of controls: ticking chkchon greys the lists and opens the
    // typed boxes, unticking does the reverse and also drops what was typed.
    void manualChoiceOpensTheBoxes() {
        Fixture f;
        f.Show();
        f.Find<QCheckBox>("chkchon")->click();
        QVERIFY(f.state.problem.drawing.manualChoice);
        QVERIFY(!f.Find<QListWidget>("lstthep_pa")->isEnabled());
        QCOMPARE(f.Find<QListWidget>("lstthep_pa")->palette().color(QPalette::Base), QColor(192, 192, 192));
        QVERIFY(f.Find<QLineEdit>("edi_dkpa")->isEnabled());
        // No diameter or spacing has been typed yet, and the description of the list row must not
        // stay on the label as if it still held.
        QVERIFY(f.Find<QLabel>("lbldiengiai_pa")->text().isEmpty());
        f.Find<QLineEdit>("edi_dkpa")->setText("16");
        f.Find<QLineEdit>("edi_kcpa")->setText("200");
        // Both values are needed for this text, so it is checked only after the second box is
        // filled: "16" and "200" give "Đường kính 16 khoảng cách 200".
        QCOMPARE(f.Find<QLabel>("lbldiengiai_pa")->text(), QString("Đường kính 16 khoảng cách 200"));
        // The second click unticks the box. The typed diameter is gone afterwards and the
        // description comes from the list row again.
        f.Find<QCheckBox>("chkchon")->click();
        QVERIFY(f.Find<QLineEdit>("edi_dkpa")->text().isEmpty());
        QVERIFY(f.Find<QListWidget>("lstthep_pa")->isEnabled());
        QVERIFY(f.Find<QLabel>("lbldiengiai_pa")->text().startsWith("Đường kính "));
        // The dowel box opens its fields.
        f.Find<QCheckBox>("CheckBox4")->click();
        QVERIFY(f.state.chooserForm.dowels);
        QVERIFY(f.Find<QLineEdit>("Edit1")->isEnabled());
        QCOMPARE(f.Find<QLineEdit>("Edit1")->palette().color(QPalette::Base), QColor(255, 255, 234));
    }

    void confirmingStoresTheConfiguration() {
        Fixture f;
        f.ui.defaultYesNo = true;
        f.Show();
        ClickRow(f.Find<QListWidget>("lstthep_pa"), 1);
        ClickRow(f.Find<QListWidget>("lstthep_pb"), 1);
        f.Click("btbnhan");
        // The first notice serves as the failure message. The inner condition is needed because
        // the message may be evaluated even when the check passes, and front() must not be called
        // on an empty vector.
        QVERIFY2(f.ui.notices.empty(), f.ui.notices.empty() ? "" : f.ui.notices.front().c_str());
        const fundo::DrawingParameters& params = f.state.drawingParameters;
        QVERIFY(params.configChosen);
        // The diameter is the tail of the chosen item.
        const std::string itemX = f.state.problem.results.barProposalsBXM[1];
        // The space in front makes the match cover the whole number: for an item ending in " 16",
        // a stored "16" passes while a stored "6" does not.
        QVERIFY(itemX.ends_with(" " + params.diameterTextBXM));
        // The diameter is kept both as a number and as text, and the two must not drift apart.
        QCOMPARE(std::to_string(params.diameterBXM), params.diameterTextBXM);
        QVERIFY(params.countBXM >= 2);
        QVERIFY(params.countAYM >= 2);
        QVERIFY(params.stepHeight > 0);
        QCOMPARE(f.dialog->result(), int(QDialog::Accepted));
        QVERIFY(!f.dialog->isVisible());
    }

    // A step height of "0" is refused with a notice, and the form stays open on the box at fault
    // so that the user can mend the value. Nothing counts as chosen until a confirmation is
    // accepted.
    void refusedStepHeightKeepsTheFormOpen() {
        Fixture f;
        f.Show();
        f.Find<QLineEdit>("edi_hgiat")->setText("0");
        f.Click("btbnhan");
        QCOMPARE(f.ui.notices, std::vector<std::string>{fundo::kStepHeightNotice});
        QVERIFY(f.dialog->isVisible());
        // focusWidget() names the child that has or would get the focus inside this window, so the
        // check does not depend on the window being the active one, as hasFocus() would.
        QCOMPARE(f.dialog->focusWidget(), f.Find<QLineEdit>("edi_hgiat"));
        QVERIFY(!f.state.drawingParameters.configChosen);
        f.dialog->hide();
    }

    void cancelStoresNothing() {
        Fixture f;
        f.Show();
        ClickRow(f.Find<QListWidget>("lstthep_pa"), 1);
        f.Click("bitb_huy");
        QCOMPARE(f.dialog->result(), int(QDialog::Rejected));
        QVERIFY(!f.dialog->isVisible());
        // The fields must still hold what a new state starts with: no text, zero counts and a zero
        // step height. A clicked row alone must not reach them.
        const fundo::DrawingParameters& params = f.state.drawingParameters;
        QVERIFY(!params.configChosen);
        QVERIFY(params.diameterTextBXM.empty());
        QCOMPARE(params.countBXM, 0);
        QCOMPARE(params.stepHeight, 0.0);
        // The cancel goes through without a question to the user.
        QVERIFY(f.ui.questions.empty());
    }

    void reopeningShowsWhatWasConfirmed() {
        Fixture f;
        f.ConfirmRowsAndNote();
        QVERIFY(f.ui.notices.empty());
        QVERIFY(!f.dialog->isVisible());
        const std::vector<QString> confirmed = Boxes(f);
        // Index 12 is the note, after the twelve edit boxes. The check makes sure the user's line
        // was there to be remembered before the two showings are compared.
        QVERIFY(confirmed[12].endsWith("\n- Ghi chú của người dùng"));
        f.Show();
        QCOMPARE(Boxes(f), confirmed);
        // The comparison above would also pass if both readings were wrong in the same way, so a
        // few values are checked against what was entered.
        QCOMPARE(f.Find<QListWidget>("lstthep_pa")->currentRow(), 1);
        QCOMPARE(f.Find<QLineEdit>("ediktngang")->text(), QString("9.5"));
        QCOMPARE(f.Find<QLineEdit>("Edit4")->text(), QString("8"));
        QVERIFY(f.Find<QLineEdit>("Edit4")->isEnabled());
        // Cancelled and not confirmed, so that the next showing again starts from the first
        // confirmation, with chkchon unticked. The click below then ticks it.
        f.Click("bitb_huy");

        // Manual bars likewise.
        f.Show();
        f.Find<QCheckBox>("chkchon")->click();
        f.Type("edi_dkpa", "16");
        f.Type("edi_kcpa", "200");
        f.Type("edi_dkpb", "14");
        f.Type("edi_kcpb", "180");
        f.Click("btbnhan");
        QVERIFY(!f.dialog->isVisible());
        // Read after the form has closed: the controls keep their contents while hidden, so this
        // is the state of the boxes at the moment of confirming.
        const std::vector<QString> manual = Boxes(f);
        f.Show();
        QCOMPARE(Boxes(f), manual);
        QVERIFY(f.Find<QCheckBox>("chkchon")->isChecked());
        QCOMPARE(f.Find<QLineEdit>("edi_kcpb")->text(), QString("180"));
        QCOMPARE(f.Find<QLabel>("lbldiengiai_pa")->text(), QString("Đường kính 16 khoảng cách 200"));
        f.Click("bitb_huy");
    }

    void cancellingAReopenedFormLeavesTheSheetAsItWas() {
        Fixture f;
        f.ConfirmRowsAndNote();
        // A full copy, the earlier confirmation included, to compare with after the cancel. It has
        // to be taken before the next showing, because a showing and each typed text may change
        // the state.
        const fundo::AppState before = f.state;
        const std::vector<std::string> sheet = SheetListing(f.state);
        const std::vector<QString> boxes = Boxes(f);
        f.Show();
        // Everything changed, and a "Nhận" the dowel check refuses after the
        // bars were taken (a smaller BXM accepted, new rows stored).
        ClickRow(f.Find<QListWidget>("lstthep_pa"), 0);
        ClickRow(f.Find<QListWidget>("lstthep_pb"), 0);
        f.Type("ediktngang", "1.0");
        f.Type("edi_hgiat", "0.2");
        // Of the dowel boxes only this one moves away from the confirmed values, from eight bars
        // to three, and the dowel notice is what the button then brings up.
        f.Type("Edit4", "3");
        f.Find<QPlainTextEdit>("mem_ghichu")->setPlainText("khác");
        f.Click("btbnhan");
        QCOMPARE(f.ui.notices, std::vector<std::string>{fundo::kDowelNotice});
        QVERIFY(f.dialog->isVisible());
        // Shows that the refusal leaves something to undo. If the parameters were untouched here,
        // the comparisons after the cancel would pass without any restoring.
        QVERIFY(!(f.state.drawingParameters == before.drawingParameters));  // half written meanwhile
        // Unticks the dowels, so that the cancel has to bring back the flag in chooserForm too and
        // not only the texts.
        f.Find<QCheckBox>("CheckBox4")->click();
        f.Click("bitb_huy");
        QCOMPARE(f.dialog->result(), int(QDialog::Rejected));
        QVERIFY(SheetListing(f.state) == sheet);
        QVERIFY(f.state.problem.drawing == before.problem.drawing);
        QVERIFY(f.state.chooserForm == before.chooserForm);
        QVERIFY(f.state.drawingParameters == before.drawingParameters);
        // The width is held in the work data as a number besides the text in the drawing record,
        // so it is compared separately.
        QCOMPARE(f.state.problem.work.BXM, before.problem.work.BXM);
        // Comes first because the next line dereferences the optional; the copy in before is known
        // to be set, as ConfirmRowsAndNote confirmed.
        QVERIFY(f.state.confirmedChooser.has_value());
        QVERIFY(f.state.confirmedChooser->texts == before.confirmedChooser->texts);
        // The refused "Nhận" kept the confirmation: the next showing shows it.
        f.Show();
        QCOMPARE(Boxes(f), boxes);
        // Esc cancels the same way.
        f.Find<QPlainTextEdit>("mem_ghichu")->setPlainText("khác");
        // QDialog turns Esc into a reject, a path that does not go through the button and so has
        // to restore the state as well.
        QTest::keyClick(f.dialog.get(), Qt::Key_Escape);
        QVERIFY(!f.dialog->isVisible());
        QVERIFY(SheetListing(f.state) == sheet);
    }

    void cancellingTheFirstShowingChangesNothing() {
        Fixture f;
        // A text unlike the material lines, so that it shows if the form's own notes were left
        // behind in the state after the cancel.
        f.state.problem.drawing.notes = "trước";
        const fundo::AppState before = f.state;
        f.Show();
        // The showing has put its own lines in place of "trước" in the box, so there is something
        // for the cancel to undo.
        QVERIFY(f.Find<QPlainTextEdit>("mem_ghichu")->toPlainText().startsWith("- Bê tông lót móng mác #50\n"));
        ClickRow(f.Find<QListWidget>("lstthep_pa"), 1);
        f.Click("bitb_huy");
        QVERIFY(f.state.problem.drawing == before.problem.drawing);
        QVERIFY(f.state.chooserForm == before.chooserForm);
        QVERIFY(!f.state.confirmedChooser.has_value());
    }

    void emptyListsConfirmWithoutClosingAndCancelKeepsIt() {
        Fixture f;
        // Emptied before the showing, because that is when the lists are filled from the results.
        f.state.problem.results.barProposalsBXM.clear();
        f.state.problem.results.barProposalsAYM.clear();
        f.Show();
        f.Type("edi_hgiat", "0.3");
        f.Click("btbnhan");
        QVERIFY(f.ui.notices.empty());
        QVERIFY(f.dialog->isVisible());  // nothing marks the form to close
        f.Click("bitb_huy");
        // The accepted confirmation has become the base that a cancel returns to, so the typed
        // height survives it. The exact comparison works because the text "0.3" and the literal
        // 0.3 give the same double.
        QVERIFY(f.state.drawingParameters.stepHeight == 0.3);
        QVERIFY(f.state.confirmedChooser.has_value());
        f.Show();
        QCOMPARE(f.Find<QLineEdit>("edi_hgiat")->text(), QString("0.3"));
        f.Click("bitb_huy");
    }

    // A confirmation belongs to the results it was made on. The test confirms a changed note and
    // row 1, sees them at the next showing, and then checks that a calculation and New each drop
    // them.
    void aNewCalculationOrProblemStartsTheFormAfresh() {
        fundo::testing::ScratchMainWindow m;
        fundo::MainWindow& window = *m.window;
        m.ui.defaultYesNo = true;
        m.OpenAndCalculate("design_rect_basic");
        auto& dialog = window.drawingParametersDialog();
        auto* memo = dialog.findChild<QPlainTextEdit*>("mem_ghichu");
        auto* list = dialog.findChild<QListWidget*>("lstthep_pa");
        // The text a fresh form starts with, worked out from the problem itself, so that the later
        // showings can be compared with it.
        const std::string materials = fundo::ChooserMemo(window.state().problem);
        // The menu command returns only when the form has closed, so the steps are queued first
        // and the zero timer fires inside the form's event loop. The cancel at the end closes a
        // form that the steps left open; without it Trigger would not return. The steps are copied
        // into the callback, so it does not depend on the parameter's lifetime.
        auto show = [&](const std::function<void()>& inside) {
            QTimer::singleShot(0, [&, inside] {
                inside();
                if (dialog.isVisible()) dialog.findChild<QPushButton*>("bitb_huy")->click();
            });
            m.Trigger("mnuchonthep");
        };
        show([&] {
            // A QCOMPARE that fails in here leaves only the lambda. The test is marked as failed,
            // but the form is still closed by show and the code after it goes on.
            QCOMPARE(memo->toPlainText(), fundo::Q(materials));
            ClickRow(list, 1);
            memo->setPlainText(fundo::Q(materials) + "\n- thêm");
            dialog.findChild<QPushButton*>("btbnhan")->click();
        });
        QVERIFY(window.state().confirmedChooser.has_value());
        // What the form shows is carried out in locals and compared after it has closed. The -1 is
        // no row of the list, so a callback that did not run cannot pass for row 0.
        QString seen;
        int row = -1;
        show([&] {
            seen = memo->toPlainText();
            row = list->currentRow();
        });
        QCOMPARE(seen, fundo::Q(materials) + "\n- thêm");
        QCOMPARE(row, 1);
        // A new calculation: the material lines and the first rows again.
        m.Trigger("mnutinh");
        QVERIFY(!window.state().confirmedChooser.has_value());
        show([&] {
            seen = memo->toPlainText();
            row = list->currentRow();
        });
        QCOMPARE(seen, fundo::Q(materials));
        QCOMPARE(row, 0);
        // A confirmation, then New: nothing kept.
        show([&] { dialog.findChild<QPushButton*>("btbnhan")->click(); });
        QVERIFY(window.state().confirmedChooser.has_value());
        // With no unsaved change and the units hook emptied, New has neither work to ask about nor
        // a units dialog to call, and can run through without anyone to answer.
        window.state().problem.problemModified = false;
        window.openUnitsDialog = {};
        m.Trigger("mnunew");
        QVERIFY(!window.state().confirmedChooser.has_value());
    }

    // Under each description, the steel of the bars chosen against the
    // computed area, following every click and keystroke.
    void steelLinesFollowTheChoice() {
        Fixture f;
        f.Show();
        auto* lineBXM = f.Find<QLabel>("lbldientich_pa");
        auto* lineAYM = f.Find<QLabel>("lbldientich_pb");
        QVERIFY(lineBXM != nullptr && lineAYM != nullptr);
        const fundo::Problem& p = f.state.problem;
        // Takes the problem by reference, so each call works from the choice as it stands at that
        // moment and has to be made after the click or typing it is to check.
        const auto expected = [&p](fundo::BarSet set) { return fundo::Q(fundo::SteelLine(p, set, "\n")); };
        // Fixed pieces of the text are checked too, since the expected text comes from SteelLine
        // and could only show that the form agrees with that function.
        QVERIFY(lineBXM->text().startsWith("a = "));
        QVERIFY(lineBXM->text().contains(QString::fromUtf8(" cm²\n")));
        QCOMPARE(lineBXM->text(), expected(fundo::BarSet::AlongBXM));
        QCOMPARE(lineAYM->text(), expected(fundo::BarSet::AlongAYM));
        const QString first = lineBXM->text();
        // Row 2 is the third proposal, so the example must yield at least three for BXM.
        ClickRow(f.Find<QListWidget>("lstthep_pa"), 2);
        QVERIFY(lineBXM->text() != first);
        QCOMPARE(lineBXM->text(), expected(fundo::BarSet::AlongBXM));
        f.Find<QCheckBox>("chkchon")->click();
        // With no bars chosen, only the computed area is left to show: AsX with two decimals, with
        // blanks around the number trimmed off, between "As yêu cầu = " and " cm²".
        const QString required = QString::fromUtf8("As yêu cầu = ") +
                                 QString::fromStdString(fundo::FormatFixed(p.results.AsX, 0, 2)).trimmed() +
                                 QString::fromUtf8(" cm²");
        QCOMPARE(lineBXM->text(), required);  // nothing typed yet
        f.Type("edi_dkpa", "16");
        f.Type("edi_kcpa", "200");
        QVERIFY(lineBXM->text().startsWith("a = 200 mm; "));
        QCOMPARE(lineBXM->text(), expected(fundo::BarSet::AlongBXM));
        // One value is not enough: with the spacing emptied, the diameter 16 alone gives no steel
        // area, and the line falls back to the required one.
        f.Type("edi_kcpa", "");
        QCOMPARE(lineBXM->text(), required);
        f.Click("bitb_huy");
    }

    // "Nhận" keeps the choices with the problem; saved and opened again,
    // the next calculation of the same footing shows them, another footing
    // starts the form afresh, and a "Nhận" of the session takes their place.
    void theChoicesStayWithTheFile() {
        fundo::testing::ScratchMainWindow m;
        fundo::MainWindow& window = *m.window;
        m.ui.defaultYesNo = true;
        m.OpenAndCalculate("design_rect_basic");
        // The saved text is read back from this path and the file is opened from it again, so it
        // must be the file the window is working on.
        const QString path = QString::fromStdString(m.dir.File("bai.FDO"));
        auto& dialog = window.drawingParametersDialog();
        auto show = [&](const std::function<void()>& inside) {
            QTimer::singleShot(0, [&, inside] {
                inside();
                if (dialog.isVisible()) dialog.findChild<QPushButton*>("bitb_huy")->click();
            });
            m.Trigger("mnuchonthep");
        };
        auto type = [&dialog](const char* box, const char* text) {
            dialog.findChild<QLineEdit*>(box)->setText(QString::fromUtf8(text));
        };
        auto click = [&dialog](const char* button) { dialog.findChild<QPushButton*>(button)->click(); };
        // The reference is kept across New and the reopening, so the later checks count on the
        // window refilling one Problem and not replacing it.
        fundo::Problem& p = window.state().problem;
        const std::string materials = fundo::ChooserMemo(p);
        // Holds what could upset a file of KEY=value lines under [section] headings: an equals
        // sign, brackets, a line break, leading blanks and a backslash.
        const QString note = QString::fromUtf8("\n- Thép = CB300 [xem bảng]\n  dòng thụt vào \\ hết");

        std::vector<QString> shown;
        show([&] {
            ClickRow(dialog.findChild<QListWidget*>("lstthep_pa"), 2);
            ClickRow(dialog.findChild<QListWidget*>("lstthep_pb"), 1);
            type("ediktngang", "9.5");
            type("edi_hgiat", "0.3");
            dialog.findChild<QCheckBox*>("CheckBox4")->click();
            type("Edit1", "18");
            type("Edit4", "8");
            type("Edit2", "6");
            type("Edit5", "150");
            auto* memo = dialog.findChild<QPlainTextEdit*>("mem_ghichu");
            memo->setPlainText(memo->toPlainText() + note);
            // Read before the button is pressed, while everything is as the user left it. The
            // showings after the reopening are compared with this list.
            shown = ShownBy(dialog);
            click("btbnhan");
        });
        QVERIFY(!dialog.isVisible());
        QVERIFY(p.drawingChoices.has_value());
        QVERIFY(p.problemModified);
        const std::vector<std::string> sheet = SheetListing(window.state());
        // The same choices confirmed again are nothing new to save.
        p.problemModified = false;
        show([&] { click("btbnhan"); });
        QVERIFY(!p.problemModified);

        m.Trigger("mnughi");
        const std::string saved = fundo::ReadWholeFile(fundo::S(path));
        // Rows are counted from 1 in the file: row 2 was clicked in the BXM list, and it is saved
        // as DONGBXM=3. TUCHON is 0 with the manual box left unticked.
        QVERIFY(saved.find("\r\n[Bản vẽ]\r\nTUCHON=0\r\nDONGBXM=3\r\n") != std::string::npos);
        // The whole note stays on one line of the file: its line break is written as a backslash
        // and an n, and its backslash is doubled so that the two can be told apart on reading. The
        // equals sign, the brackets and the blanks go in unchanged.
        QVERIFY(saved.find("- Thép = CB300 [xem bảng]\\n  dòng thụt vào \\\\ hết\r\n") != std::string::npos);

        // New, then the file again: before a calculation nothing is shown.
        window.openUnitsDialog = {};
        m.Trigger("mnunew");
        QVERIFY(!window.state().problem.drawingChoices.has_value());
        window.OpenDataFile(path);
        QVERIFY(!window.state().confirmedChooser.has_value());
        // The saved choices are taken up here and not at opening, because only the calculated
        // footing can show whether it is the one they were made for.
        m.Trigger("mnutinh");
        QVERIFY(window.state().confirmedChooser.has_value());
        std::vector<QString> reopened;
        show([&] { reopened = ShownBy(dialog); });
        QCOMPARE(reopened, shown);

        // Other loads give another footing: the form starts afresh. The
        // loads back, the choices come back (nothing was confirmed since).
        const std::string nz = p.loads.Nz;
        // The force is held as text, so it is read, raised and written again with one decimal:
        // "100" would become "160.0".
        p.loads.Nz = fundo::FormatFixed(std::stod(nz) * 1.6, 0, 1);
        m.Trigger("mnutinh");
        QVERIFY(!window.state().confirmedChooser.has_value());
        QString memoText;
        int row = -1;
        show([&] {
            memoText = dialog.findChild<QPlainTextEdit*>("mem_ghichu")->toPlainText();
            row = dialog.findChild<QListWidget*>("lstthep_pa")->currentRow();
        });
        QCOMPARE(memoText, fundo::Q(fundo::ChooserMemo(p)));
        QCOMPARE(row, 0);
        p.loads.Nz = nz;
        m.Trigger("mnutinh");
        show([&] { reopened = ShownBy(dialog); });
        QCOMPARE(reopened, shown);
        QCOMPARE(fundo::ChooserMemo(p), materials);

        // Confirmed, they draw what the first session drew; from then on a
        // calculation starts the form afresh, as it always has.
        show([&] { click("btbnhan"); });
        // The sheet is compared with the one recorded in the first session, so the choices must
        // come through the file complete enough to draw the same thing, not merely to fill the
        // same boxes.
        QVERIFY(SheetListing(window.state()) == sheet);
        m.Trigger("mnutinh");
        QVERIFY(!window.state().confirmedChooser.has_value());
        QVERIFY(window.state().problem.drawingChoices.has_value());  // still saved with the file
    }

    void mainWindowOpensItAfterACalculation() {
        fundo::testing::ScratchMainWindow m;
        fundo::MainWindow& window = *m.window;
        fundo::ScriptedUserInterface& ui = m.ui;
        // Before a calculation the command is disabled: nothing opens.
        m.Trigger("mnuchonthep");
        // A notice here would mean that the command had run and complained, while a disabled
        // action does nothing at all.
        QVERIFY(ui.notices.empty());
        QVERIFY(!window.drawingParametersDialog().isVisible());

        m.OpenAndCalculate("design_rect_basic");
        QVERIFY(window.state().problem.results.pointCount >= 2);
        // The calculation may have left notices of its own, so the number is noted and only an
        // increase would count against opening the form.
        const std::size_t notices = ui.notices.size();
        bool shown = false;
        int rows = 0;
        // Queued before the command, which does not return while the form is open. shown and rows
        // keep their starting values, and the test fails, if the callback does not find the form
        // open.
        QTimer::singleShot(0, [&] {
            auto& dialog = window.drawingParametersDialog();
            shown = dialog.isVisible();
            rows = dialog.findChild<QListWidget*>("lstthep_pa")->count();
            dialog.findChild<QPushButton*>("bitb_huy")->click();
        });
        m.Trigger("mnuchonthep");
        QVERIFY(shown);
        QVERIFY(rows > 0);
        QCOMPARE(ui.notices.size(), notices);
        QVERIFY(!window.drawingParametersDialog().isVisible());
    }
};
FUNDO_SHELL_TEST(DrawingParametersDialogTest);

#include "drawing_parameters_dialog_test.moc"
