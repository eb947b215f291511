// The concrete, steel and soil library pickers driven while they run modally.
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include <array>
#include <filesystem>
#include <functional>

#include "model/file_io.h"
#include "model/scripted_ui.h"
#include "shell/dialogs/dialog_kit.h"
#include "shell/dialogs/library_pickers.h"
#include "shell/main/help_system.h"
#include "shell/text/text_window.h"
#include "tests/common/scratch_dir.h"
#include "tests/shell/shell_test.h"

namespace {

using fundo::Q;
using fundo::S;

// The three pickers over a scratch program folder, with everything they talk to.
struct Fixture {
    // Members are destroyed in reverse order, so the pickers go first and the text window, help,
    // ui and state they were given go after them. The scratch folder goes last. Keep this order:
    // the initialisers below already use the members above them.
    fundo::testing::ScratchDir dir;
    fundo::AppState state;
    fundo::ScriptedUserInterface ui;
    fundo::HelpSystem help{Q(dir.path()) + "/", ui};
    fundo::TextWindow text{state, ui, help};
    fundo::ConcreteLibraryPicker concrete{state, ui, help, text};
    fundo::SteelLibraryPicker steel{state, ui, help, text};
    fundo::SoilLibraryPicker soil{state, ui, help, text};

    // The folder is set after the pickers are built. That is early enough because they work out
    // their library path from the state when they need it; shippedLibrariesAreShown changes the
    // folder later still.
    Fixture() { state.programDir = Q(dir.path()) + "/"; }

    // The bytes go to the file as given, so a test chooses its own line ends, byte order mark or
    // missing last line end. Call it before Pick(), since the picker reads its file as it is
    // shown.
    void Write(const char* name, const std::string& bytes) { fundo::WriteFileAtomically(dir.File(name), bytes); }

    // Runs `body` once `dialog` is up; closes it afterwards whatever happened
    // in the body (a failed check returns early), so the modal loop ends.
    bool ran = false;
    // Call this before Pick(), which blocks in its own event loop: the zero timer fires once that
    // loop runs. A failed check in `body` returns from the body alone, and if the loop never
    // starts nothing is checked at all. Tests therefore look at `ran` after Pick() has returned.
    void WhileShown(QDialog* dialog, std::function<void()> body) {
        ran = false;
        // `body` is copied into the timer because the parameter is gone by the time it fires. What
        // the body itself captures by reference must live until Pick() returns, which holds for
        // locals of the calling test. With `dialog` as context, the call is dropped if the dialog
        // is destroyed first.
        QTimer::singleShot(0, dialog, [this, dialog, body] {
            ran = true;
            QVERIFY(dialog->isVisible());
            body();
            // A body that pressed accept or cancel has closed the dialog already. Rejecting only a
            // visible one keeps an accepted result from being followed by a rejection.
            if (dialog->isVisible()) {
                dialog->reject();
            }
        });
    }
};

// Gives each row as the list holds it, with tabs between the columns, so a test can check the
// split into fields and the row order in one comparison.
QStringList Rows(const QListWidget* list) {
    QStringList rows;
    for (int i = 0; i < list->count(); ++i) {
        rows << list->item(i)->text();
    }
    return rows;
}

// Searches all descendants by object name and gives null when there is none.
QPushButton* Button(QWidget* dialog, const char* name) {
    return dialog->findChild<QPushButton*>(QString::fromLatin1(name));
}

QStringList Headings(QWidget* dialog) {
    QStringList texts;
    // The label names are numbered from 1 and the loop ends at the first number without a label,
    // so a gap in the numbering would hide the headings after it.
    for (int i = 1; auto* label = dialog->findChild<QLabel*>(QStringLiteral("lbltieude%1").arg(i)); ++i) {
        texts << label->text();
    }
    return texts;
}

}  // namespace

// Each test writes a library file, hands WhileShown the steps to do in the open picker, and then
// calls Pick(), which returns true when a row was taken and false when the dialog was cancelled.
// The results are read from the shared state afterwards. Slots ending in _data supply the rows for
// the slot of the same name without that ending.
class LibraryPickersTest : public QObject {
    Q_OBJECT
private slots:
    // The second and third fields of the chosen line go to Rn and Rk as text, so "7.5" arrives
    // unchanged. Ra is filled beforehand to show that the concrete picker leaves the steel
    // strength alone.
    void concreteRowIsTaken() {
        Fixture f;
        f.Write("tvbetong.thv", "B15,850,75\r\nB20,90,7.5\r\n");
        f.state.problem.params.Ra = "28000";
        f.WhileShown(&f.concrete, [&] {
            QListWidget* list = f.concrete.list();
            QCOMPARE(Rows(list), (QStringList{"B15\t850\t75", "B20\t90\t7.5"}));
            // Nothing is selected when the picker opens, so accepting needs a deliberate choice.
            QVERIFY(list->selectedItems().isEmpty());
            list->setCurrentRow(1);
            QTest::mouseClick(Button(&f.concrete, "bitb_nhan"), Qt::LeftButton);
            QVERIFY(!f.concrete.isVisible());
        });
        QVERIFY(f.concrete.Pick());
        QVERIFY(f.ran);
        QCOMPARE(f.state.problem.params.Rn, std::string("90"));
        QCOMPARE(f.state.problem.params.Rk, std::string("7.5"));
        QCOMPARE(f.state.problem.params.Ra, std::string("28000"));
        QVERIFY(f.ui.notices.empty());
    }

    // The steel line is split at its first comma only: "AII,2800,5" gives the name "AII" and the
    // strength "2800,5". Splitting at each comma would cut the strength to "2800".
    void steelStrengthIsTheRestOfTheLine() {
        Fixture f;
        f.Write("tvthep.thv", "CI,22500\r\nAII,2800,5\r\n");
        f.WhileShown(&f.steel, [&] {
            QCOMPARE(Rows(f.steel.list()), (QStringList{"CI\t22500", "AII\t2800,5"}));
            f.steel.list()->setCurrentRow(1);
            Button(&f.steel, "bitb_nhan")->click();
        });
        QVERIFY(f.steel.Pick());
        QCOMPARE(f.state.problem.params.Ra, std::string("2800,5"));
    }

    // Entry 0 is not in the library and keeps its "2.5", while entries 1 to 4 take the fields
    // after the name. The blanks behind the commas are dropped, so " 1.85" becomes "1.85". The
    // name is followed by two tabs in the list, unlike in the other pickers.
    void soilRowFillsTheEntryTextsButTheThickness() {
        Fixture f;
        f.Write("tvdat.thv", "Sét pha, 1.85, 18, 0.12, 450\r\n");
        f.state.soilEntryTexts = {"2.5", "x", "y", "z", "w"};
        f.WhileShown(&f.soil, [&] {
            QCOMPARE(Rows(f.soil.list()), (QStringList{"Sét pha\t\t1.85\t18\t0.12\t450"}));
            f.soil.list()->setCurrentRow(0);
            Button(&f.soil, "bitb_nhan")->click();
        });
        QVERIFY(f.soil.Pick());
        QCOMPARE(f.state.soilEntryTexts, (std::array<std::string, 5>{"2.5", "1.85", "18", "0.12", "450"}));
    }

    void doubleClickPicksTheRow_data() {
        // `kind` is an index into the `pickers` and `values` arrays of the test: 0 concrete, 1
        // steel, 2 soil. The order must agree in all three places.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("content");
        QTest::addColumn<int>("selectedBefore");
        QTest::addColumn<int>("clicked");
        QTest::addColumn<QStringList>("taken");
        const QString concrete = "B15,850,75\r\nB20,90,7.5\r\n";
        const QString steel = "CI,22500\r\nAII,2800,5\r\n";
        const QString soil = "Cát, 1.8, 30, 0, 900\r\nSét pha, 1.85, 18, 0.12, 450\r\n";
        QTest::newRow("concrete, nothing selected") << 0 << "tvbetong.thv" << concrete << -1 << 1
                                                    << QStringList{"90", "7.5"};
        // Row 1 is selected and row 0 is double-clicked. The result must be 850 and 75; a picker
        // that took the earlier selection would give 90 and 7.5.
        QTest::newRow("concrete, another row selected") << 0 << "tvbetong.thv" << concrete << 1 << 0
                                                        << QStringList{"850", "75"};
        QTest::newRow("steel") << 1 << "tvthep.thv" << steel << -1 << 1 << QStringList{"2800,5"};
        QTest::newRow("soil") << 2 << "tvdat.thv" << soil << 0 << 1 << QStringList{"1.85", "18", "0.12", "450"};
    }
    void doubleClickPicksTheRow() {
        QFETCH(int, kind);
        QFETCH(QString, file);
        QFETCH(QString, content);
        QFETCH(int, selectedBefore);
        QFETCH(int, clicked);
        QFETCH(QStringList, taken);
        Fixture f;
        f.Write(S(file).c_str(), S(content));
        fundo::LibraryPicker* pickers[] = {&f.concrete, &f.steel, &f.soil};
        fundo::LibraryPicker* picker = pickers[kind];
        f.WhileShown(picker, [&] {
            QListWidget* list = picker->list();
            // Row -1 means no current row, so those cases start with nothing selected.
            list->setCurrentRow(selectedBefore);
            // The rectangle is in viewport coordinates, which is why the mouse events below go to
            // the viewport and not to the list itself. It is asked for here, with the picker
            // shown, because it depends on the list's layout.
            const QPoint at = list->visualItemRect(list->item(clicked)).center();
            // A double-click as the window system delivers it: a click, then
            // the second press as a double-click, then its release.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
            QVERIFY(!picker->isVisible());
        });
        QVERIFY(picker->Pick());
        QVERIFY(f.ran);
        const fundo::Problem& p = f.state.problem;
        const auto& entry = f.state.soilEntryTexts;
        // One list per kind, read after Pick() has returned. Entry 0 is left out because no
        // library column fills it.
        const QStringList values[] = {{Q(p.params.Rn), Q(p.params.Rk)},
                                      {Q(p.params.Ra)},
                                      {Q(entry[1]), Q(entry[2]), Q(entry[3]), Q(entry[4])}};
        QCOMPARE(values[kind], taken);
        QVERIFY(f.ui.notices.empty());
    }

    // A blank line between two others stays a row of empty fields, so later rows keep their place.
    // Taking it overwrites the "1" and "2" set beforehand with empty texts. The line end after the
    // last line adds no fourth row.
    void emptyLineEmptiesTheTargets() {
        Fixture f;
        f.Write("tvbetong.thv", "B20,1150,90\r\n\r\nB25,1450,105\r\n");
        f.state.problem.params.Rn = "1";
        f.state.problem.params.Rk = "2";
        f.WhileShown(&f.concrete, [&] {
            QCOMPARE(Rows(f.concrete.list()), (QStringList{"B20\t1150\t90", "\t\t", "B25\t1450\t105"}));
            f.concrete.list()->setCurrentRow(1);
            Button(&f.concrete, "bitb_nhan")->click();
        });
        QVERIFY(f.concrete.Pick());
        QCOMPARE(f.state.problem.params.Rn, std::string());
        QCOMPARE(f.state.problem.params.Rk, std::string());
    }

    void noSelectionShowsTheNoticeAndStaysOpen_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("notice");
        QTest::newRow("concrete") << 0 << "tvbetong.thv" << "Bạn phải chọn một loại bê tông đã có trong thư viện!";
        QTest::newRow("steel") << 1 << "tvthep.thv" << "Bạn phải chọn một loại thép trong thư viện đã";
        QTest::newRow("soil") << 2 << "tvdat.thv" << "Bạn phải chọn một loại đất đã có trong thư viện!";
    }
    void noSelectionShowsTheNoticeAndStaysOpen() {
        QFETCH(int, kind);
        QFETCH(QString, file);
        QFETCH(QString, notice);
        Fixture f;
        // One line with five fields serves all three pickers, because each takes as many fields as
        // it needs.
        f.Write(S(file).c_str(), "A,1,2,3,4\r\n");
        fundo::LibraryPicker* pickers[] = {&f.concrete, &f.steel, &f.soil};
        fundo::LibraryPicker* picker = pickers[kind];
        // These are copies, not references, so the comparisons after Pick() are against the values
        // from before the dialog opened.
        const fundo::Problem before = f.state.problem;
        const std::array<std::string, 5> entryBefore = f.state.soilEntryTexts;
        f.WhileShown(picker, [&] {
            // The list has a current row on focus, but no row is selected.
            picker->list()->setFocus();
            Button(picker, "bitb_nhan")->click();
            QVERIFY(picker->isVisible());
            // Comparing the whole vector also proves that the notice came exactly once.
            QCOMPARE(f.ui.notices, std::vector<std::string>{S(notice)});
            Button(picker, "bitb_huy")->click();
            QVERIFY(!picker->isVisible());
        });
        QVERIFY(!picker->Pick());
        QVERIFY(f.ran);
        QCOMPARE(f.state.problem.params.Rn, before.params.Rn);
        QCOMPARE(f.state.problem.params.Ra, before.params.Ra);
        QCOMPARE(f.state.soilEntryTexts, entryBefore);
    }

    // A row is selected before each cancel, so a picker that stored its selection anyway would
    // turn "36500" into "28000" and be caught.
    void cancelChangesNothing() {
        Fixture f;
        f.Write("tvthep.thv", "CII,28000\r\n");
        f.state.problem.params.Ra = "36500";
        f.WhileShown(&f.steel, [&] {
            f.steel.list()->setCurrentRow(0);
            Button(&f.steel, "bitb_huy")->click();
        });
        QVERIFY(!f.steel.Pick());
        QCOMPARE(f.state.problem.params.Ra, std::string("36500"));
        // Esc and the close box cancel as well.
        f.WhileShown(&f.steel, [&] {
            f.steel.list()->setCurrentRow(0);
            // The key goes to the list, where the focus would be in use, so Esc has to travel from
            // there up to the dialog.
            QTest::keyClick(f.steel.list(), Qt::Key_Escape);
            QVERIFY(!f.steel.isVisible());
        });
        QVERIFY(!f.steel.Pick());
        QCOMPARE(f.state.problem.params.Ra, std::string("36500"));
    }

    // The same picker object is shown twice, with the file created in between. Rows kept from the
    // first showing would leave the list empty the second time.
    void fileIsReadAgainEachTimeShown() {
        Fixture f;
        // A missing library is an empty list, silently.
        f.WhileShown(&f.soil, [&] { QCOMPARE(f.soil.list()->count(), 0); });
        QVERIFY(!f.soil.Pick());
        QVERIFY(f.ran);
        // Covers a byte order mark, bare line feeds and a last line without an end. The mark must
        // not become part of the first name.
        f.Write("tvdat.thv", "\xEF\xBB\xBF" "Sét,1.92,15,2.8,1400\nCát bụi,1.85,28,0.2,1100");
        f.WhileShown(&f.soil, [&] {
            QCOMPARE(Rows(f.soil.list()),
                     (QStringList{"Sét\t\t1.92\t15\t2.8\t1400", "Cát bụi\t\t1.85\t28\t0.2\t1100"}));
            QVERIFY(f.soil.list()->selectedItems().isEmpty());
        });
        QVERIFY(!f.soil.Pick());
        QVERIFY(f.ran);
        QVERIFY(f.ui.notices.empty());
    }

    void libraryOverSixteenMebibytesIsRefusedWithANotice() {
        Fixture f;
        f.Write("tvbetong.thv", "B20,90,7.5");
        // Enlarges the file to one byte over the limit, the smallest size that is refused. It
        // still begins with a valid line, so the empty list shows that nothing is taken from a
        // refused file.
        std::filesystem::resize_file(f.dir.File("tvbetong.thv"), fundo::kMaxInputFileBytes + 1);
        f.WhileShown(&f.concrete, [&] { QCOMPARE(f.concrete.list()->count(), 0); });
        QVERIFY(!f.concrete.Pick());
        QVERIFY(f.ran);
        QCOMPARE(f.ui.notices,
                 (std::vector<std::string>{"Không đọc được tệp " + f.dir.File("tvbetong.thv") + " : tệp lớn hơn 16 MiB"}));
    }

    // Two modal loops are nested here: the picker runs inside Pick(), and the text window runs
    // inside the click on the edit button. The step for the text window must be queued before that
    // click, because the click returns only after the window has closed.
    void editedLibraryIsReadAgain() {
        Fixture f;
        f.Write("tvbetong.thv", "B15,850,75\r\n");
        f.WhileShown(&f.concrete, [&] {
            QCOMPARE(f.concrete.list()->count(), 1);
            bool edited = false;
            // The text window runs modally inside the picker.
            QTimer::singleShot(0, &f.text, [&] {
                edited = true;
                QVERIFY(f.text.isVisible());
                QCOMPARE(f.text.libraryEditPath(), Q(f.dir.File("tvbetong.thv")));
                // The editor holds plain line feeds although the file has CR LF. Saving turns them
                // back, as the check of the file's bytes after Pick() shows.
                QCOMPARE(f.text.editor()->toPlainText(), QString("B15,850,75\n"));
                f.text.editor()->setPlainText("B30,1700,120\nM200, 900, 75\n");
                f.text.findChild<QAction*>("FileSaveItem")->trigger();
                f.text.findChild<QAction*>("FileExitItem")->trigger();
                // If the exit command did not close the window, this ends the inner loop;
                // otherwise the click below would never return.
                if (f.text.isVisible()) {
                    f.text.reject();
                }
            });
            Button(&f.concrete, "bitb_chinh")->click();
            QVERIFY(edited);
            QVERIFY(f.concrete.isVisible());
            // The list is filled again as soon as the text window closes, without reopening the
            // picker. The blanks after the commas remain visible in the row.
            QCOMPARE(Rows(f.concrete.list()), (QStringList{"B30\t1700\t120", "M200\t 900\t 75"}));
            f.concrete.list()->setCurrentRow(1);
            Button(&f.concrete, "bitb_nhan")->click();
        });
        QVERIFY(f.concrete.Pick());
        QCOMPARE(fundo::ReadWholeFile(f.dir.File("tvbetong.thv")), std::string("B30,1700,120\r\nM200, 900, 75\r\n"));
        // Only the middle field is trimmed: "M200, 900, 75" gives "900" for Rn but " 75", blank
        // included, for Rk.
        QCOMPARE(f.state.problem.params.Rn, std::string("900"));
        QCOMPARE(f.state.problem.params.Rk, std::string(" 75"));
        QVERIFY(f.text.libraryEditPath().isEmpty());
        QVERIFY(f.ui.notices.empty());
    }

    // Which file an edit opens and where the saved text lands: the
    // installation is written only when it can be, and the user's own copy,
    // once there, is read and edited first.
    void editingKeepsTheInstallationUntouchedWhenReadOnly_data() {
        QTest::addColumn<bool>("installedWritable");
        QTest::addColumn<QString>("installed");  // null: no installed file
        QTest::addColumn<QString>("own");        // null: no copy of the user's own
        QTest::addColumn<QString>("typed");      // null: closed without saving
        QTest::addColumn<bool>("editsOwn");
        QTest::addColumn<QString>("installedAfter");
        QTest::addColumn<QString>("ownAfter");
        QTest::addColumn<QStringList>("rowsAfter");
        const QString b15 = "B15,850,75\r\n";
        const QString b30 = "B30,1700,120\r\n";
        QTest::newRow("writable installation is edited in place")
            << true << b15 << QString() << "B30,1700,120\n" << false << b30 << QString() << QStringList{"B30\t1700\t120"};
        QTest::newRow("read-only installation: the change lands in the user's copy")
            << false << b15 << QString() << "B30,1700,120\n" << true << b15 << b30 << QStringList{"B30\t1700\t120"};
        // The editor opens under the user's path but shows the installed text. Closing without a
        // save must leave no file there, or later changes to the installation would be hidden by
        // an unchanged copy.
        QTest::newRow("read-only installation closed unchanged: no copy is left")
            << false << b15 << QString() << QString() << true << b15 << QString() << QStringList{"B15\t850\t75"};
        QTest::newRow("read-only and not installed: the user starts his own")
            << false << QString() << QString() << "B30,1700,120\n" << true << QString() << "B30,1700,120\r\n"
            << QStringList{"B30\t1700\t120"};
        // The installation is writable here, yet the user's copy wins: it is the one shown, edited
        // and read again, and the installed file keeps its B15 line.
        QTest::newRow("the user's copy is read and edited first")
            << true << b15 << "M200,900,75\r\n" << "B30,1700,120\n" << true << b15 << b30
            << QStringList{"B30\t1700\t120"};
    }
    void editingKeepsTheInstallationUntouchedWhenReadOnly() {
        QFETCH(bool, installedWritable);
        QFETCH(QString, installed);
        QFETCH(QString, own);
        QFETCH(QString, typed);
        QFETCH(bool, editsOwn);
        QFETCH(QString, installedAfter);
        QFETCH(QString, ownAfter);
        QFETCH(QStringList, rowsAfter);
        Fixture f;
        // Two folder levels that do not exist yet, with a blank in the name. In the read-only
        // cases that save, the picker has to create them itself.
        f.state.userDataDir = Q(f.dir.File("nguoi dung/fundo"));
        const QString installedPath = Q(f.dir.File("tvbetong.thv"));
        const QString ownPath = f.state.userDataDir + "/tvbetong.thv";
        QCOMPARE(f.concrete.InstalledLibraryPath(), installedPath);
        QCOMPARE(f.concrete.UserLibraryPath(), ownPath);
        if (!installed.isNull()) {
            f.Write("tvbetong.thv", S(installed));
        }
        if (!own.isNull()) {
            QVERIFY(QDir().mkpath(f.state.userDataDir));
            fundo::WriteFileAtomically(S(ownPath), S(own));
        }
        QString askedAbout;
        // A scripted answer replaces the real permission check, so the outcome does not depend on
        // the account running the tests. The path is noted to check later that the question
        // concerned the installed file.
        f.concrete.canWriteInstalled = [&](const QString& path) {
            askedAbout = path;
            return installedWritable;
        };
        auto contentOf = [](const QString& path) {
            return QFileInfo::exists(path) ? Q(fundo::ReadWholeFile(S(path))) : QString();
        };
        f.WhileShown(&f.concrete, [&] {
            bool edited = false;
            QTimer::singleShot(0, &f.text, [&] {
                edited = true;
                QCOMPARE(f.text.libraryEditPath(), editsOwn ? ownPath : installedPath);
                // The user's copy is shown if there is one, else the installed text, even when the
                // edit goes to the user's path. With neither file the editor starts empty.
                const QString shown = own.isNull() ? installed : own;
                QCOMPARE(f.text.editor()->toPlainText(), QString(shown).replace("\r\n", "\n"));
                if (!typed.isNull()) {
                    f.text.editor()->setPlainText(typed);
                    f.text.findChild<QAction*>("FileSaveItem")->trigger();
                }
                // Clears the modified mark so that the window holds no unsaved change when it is
                // rejected.
                f.text.editor()->document()->setModified(false);
                f.text.reject();
            });
            Button(&f.concrete, "bitb_chinh")->click();
            QVERIFY(edited);
            QCOMPARE(Rows(f.concrete.list()), rowsAfter);
        });
        // No row was taken, so Pick() gives false. The saved library stays all the same:
        // cancelling the picker does not undo an edit.
        QVERIFY(!f.concrete.Pick());
        QVERIFY(f.ran);
        // Empty means the question was never asked, which is allowed, for instance when the user
        // already has a copy.
        QVERIFY(askedAbout.isEmpty() || askedAbout == installedPath);
        QCOMPARE(contentOf(installedPath), installedAfter);
        QCOMPARE(contentOf(ownPath), ownAfter);
        // From then on the picker reads the same file again.
        f.WhileShown(&f.concrete, [&] { QCOMPARE(Rows(f.concrete.list()), rowsAfter); });
        QVERIFY(!f.concrete.Pick());
        QVERIFY(f.ui.notices.empty());
    }

    void userFolderThatCannotBeMadeIsReported() {
        Fixture f;
        f.Write("tvthep.thv", "CII,28000\r\n");
        f.Write("tep", "");  // a file where the folder would go
        // A folder cannot be made beneath a plain file, so creation fails without any need for
        // special permissions.
        f.state.userDataDir = Q(f.dir.File("tep/fundo"));
        f.steel.canWriteInstalled = [](const QString&) { return false; };
        bool edited = false;
        // A guard against hanging: if the text window did open, this would note it and close it.
        // When EditLibrary() returns without opening it, the timer is still pending and is dropped
        // with the window at the end of the test.
        QTimer::singleShot(0, &f.text, [&] {
            edited = true;
            f.text.reject();
        });
        f.steel.EditLibrary();
        QVERIFY(!edited);
        QCOMPARE(f.ui.notices, std::vector<std::string>{"Không tạo được thư mục " + f.dir.File("tep/fundo")});
        QCOMPARE(fundo::ReadWholeFile(f.dir.File("tvthep.thv")), std::string("CII,28000\r\n"));
    }

    void windowsAsDescribed_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("headings");
        QTest::addColumn<QString>("listHint");
        QTest::addColumn<QString>("editHint");
        QTest::addColumn<int>("topic");
        QTest::newRow("concrete") << 0 << "Lấy một loại bê tông từ thư viện" << QStringList{"Mác bê tông", "Rn", "Rc"}
                                  << "Các loại bê tông có trong thư viện"
                                  << "Chỉnh lại các thông số trong thư viện bê tông" << 42;
        QTest::newRow("steel") << 1 << "Lấy một loại thép từ thư viện" << QStringList{"Loại thép", "Ra"}
                               << "Các loại bê tông có trong thư viện" << "Chỉnh lại các thông số trong thư viện thép"
                               << 40;
        QTest::newRow("soil") << 2 << "Lấy một loại đất từ thư viện"
                              << QStringList{"Loại đất", "(γ)", "(φ)", "C", "Eo"} << "Thư viện các loại đất có sẵn"
                              << "Chỉnh lại các thông số trong thư viện các loại đất" << 30;
    }
    void windowsAsDescribed() {
        QFETCH(int, kind);
        QFETCH(QString, caption);
        QFETCH(QStringList, headings);
        QFETCH(QString, listHint);
        QFETCH(QString, editHint);
        QFETCH(int, topic);
        Fixture f;
        fundo::LibraryPicker* pickers[] = {&f.concrete, &f.steel, &f.soil};
        fundo::LibraryPicker* picker = pickers[kind];
        QCOMPARE(picker->windowTitle(), caption);
        QCOMPARE(Headings(picker), headings);
        QCOMPARE(picker->list()->objectName(), QString("lstthuvien"));
        QCOMPARE(picker->list()->toolTip(), listHint);
        QCOMPARE(picker->list()->palette().color(QPalette::Base), QColor(255, 255, 234));
        struct Expected {
            const char* name;
            const char* caption;
            QString hint;
        };
        const Expected buttons[] = {
            {"bitb_nhan", "&Nhận ", "Chấp nhận loại bê tông hiện thời"},
            {"bitb_huy", "&Hủy bỏ ", "Không chọn bê tông từ thư viện"},
            {"bitb_chinh", "Chỉnh lại...", editHint},
            {"bitb_giup", "&Giúp đỡ ", "Các trợ giúp cụ thể khi chọn một loại bê tông từ thư viện"},
        };
        for (const Expected& e : buttons) {
            QPushButton* button = Button(picker, e.name);
            QVERIFY2(button != nullptr, e.name);
            QCOMPARE(button->text(), QString(e.caption));
            QCOMPARE(button->toolTip(), e.hint);
        }
        QVERIFY(Button(picker, "bitb_nhan")->isDefault());

        // The headings stand over the tab stops: each later one further right.
        for (int i = 2; i <= headings.size(); ++i) {
            // The labels exist for each index used here, since the comparison of the headings
            // above has already passed with the same count.
            QVERIFY(picker->findChild<QLabel*>(QStringLiteral("lbltieude%1").arg(i))->x() >
                    picker->findChild<QLabel*>(QStringLiteral("lbltieude%1").arg(i - 1))->x());
        }

        // Help: the button and F1 open the table's topic (a notice here: no help pages).
        const QString page = QStringLiteral("help/topic-%1.html").arg(topic);
        f.WhileShown(picker, [&] {
            Button(picker, "bitb_giup")->click();
            // Both ways of asking for help give a notice ending in the same page name, so the
            // count is what proves that the second one came from F1.
            QCOMPARE(f.ui.notices.size(), std::size_t{1});
            QVERIFY(Q(f.ui.notices.back()).endsWith(page));
            picker->list()->setFocus();
            QTest::keyClick(picker->list(), Qt::Key_F1);
            QCOMPARE(f.ui.notices.size(), std::size_t{2});
            QVERIFY(Q(f.ui.notices.back()).endsWith(page));
            QVERIFY(picker->isVisible());
        });
        QVERIFY(!picker->Pick());
        QVERIFY(f.ran);
    }

    void shippedLibrariesAreShown() {
        // The libraries installed with the program, found in the data folder.
        Fixture f;
        // Points the pickers at the real data folder instead of the scratch one. The test only
        // takes rows and never edits, so nothing is written there.
        f.state.programDir = QStringLiteral(FUNDO_DATA_DIR) + "/";
        f.WhileShown(&f.steel, [&] {
            // The tab ends the name column, so "CII\t" does not match a longer name such as
            // "CIII". Exactly one match also rules out duplicates.
            const QList<QListWidgetItem*> found = f.steel.list()->findItems("CII\t", Qt::MatchStartsWith);
            QCOMPARE(found.size(), 1);
            f.steel.list()->setCurrentItem(found.front());
            Button(&f.steel, "bitb_nhan")->click();
        });
        QVERIFY(f.steel.Pick());
        QCOMPARE(f.state.problem.params.Ra, std::string("28000"));
        f.WhileShown(&f.soil, [&] {
            const QList<QListWidgetItem*> found = f.soil.list()->findItems("Sét dẻo cứng\t", Qt::MatchStartsWith);
            QCOMPARE(found.size(), 1);
            f.soil.list()->setCurrentItem(found.front());
            Button(&f.soil, "bitb_nhan")->click();
        });
        QVERIFY(f.soil.Pick());
        // The text comes over as written: a conversion to a number and back could lose the last
        // zero of "1.90".
        QCOMPARE(f.state.soilEntryTexts[1], std::string("1.90"));
        QVERIFY(f.ui.notices.empty());
    }
};

FUNDO_SHELL_TEST(LibraryPickersTest);
#include "libraries_test.moc"
