// The text window driven through its menu commands while it runs modally.
#include <QAction>
#include <QDir>
#include <QFontInfo>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolBar>

#include <cmath>
#include <functional>
#include <optional>

#include "model/file_io.h"
#include "model/scripted_ui.h"
#include "shell/main/help_system.h"
#include "shell/text/text_window.h"
#include "tests/common/scratch_dir.h"
#include "tests/shell/icon_checks.h"
#include "tests/shell/shell_test.h"

namespace {

using fundo::Q;
using fundo::S;

// Compared as a whole with the recorded questions, so the blank at the end is part of the expected
// text.
const std::string kQuestion = "Đã có nội dung soạn thảo, bạn có ghi lên tệp không? ";

// One text window with everything it talks to.
struct Fixture {
    // `help` needs `dir` and `ui`, and the window needs `state`, `ui` and `help`, so the order of
    // declaration is also the order of construction. The window is destroyed first.
    fundo::testing::ScratchDir dir;
    fundo::AppState state;
    fundo::ScriptedUserInterface ui;
    fundo::HelpSystem help{Q(dir.path()) + "/", ui};
    fundo::TextWindow window{state, ui, help};

    QString File(const char* name) const { return Q(dir.File(name)); }
    // Gives null for an unknown name. Trigger checks for that, while tests that use the result
    // directly rely on the name being right.
    QAction* Action(const char* name) { return window.findChild<QAction*>(QString::fromLatin1(name)); }
    // A failed check here leaves only this helper. The test is marked as failed, but its body goes
    // on with the next statement.
    void Trigger(const char* name) {
        QAction* action = Action(name);
        QVERIFY2(action != nullptr, name);
        action->trigger();
    }
    // Expected captions are built from the application's name at run time, so they hold whatever
    // the test program is called.
    QString Caption(const QString& name) const { return name + " - " + QCoreApplication::applicationName(); }

    // Runs `body` once the modal window is up. Whatever happens in it (a
    // failed check returns early), the window is closed afterwards so the
    // modal loop always ends.
    bool ran = false;
    // Only queues the body, so it has to be called before the function that opens the window,
    // which blocks until the window closes. Afterwards `ran` tells whether the body was reached,
    // without which its checks would be skipped unnoticed.
    void WhileShown(std::function<void()> body) {
        ran = false;
        // The window is the timer's context object, so a body still waiting when the fixture is
        // destroyed is dropped and not run on dead objects. `body` is captured by value because
        // WhileShown returns before it runs.
        QTimer::singleShot(0, &window, [this, body] {
            ran = true;
            QVERIFY(window.isVisible());
            body();
            if (window.isVisible()) {
                // An edited text would make reject() ask whether to save. Clearing the flag first
                // lets the window close without a question nobody has an answer for.
                window.editor()->document()->setModified(false);
                window.reject();
            }
        });
    }
};

// Takes the bytes as they are, so a test decides itself on line ends and byte order mark.
void Write(const QString& path, const std::string& bytes) { fundo::WriteFileAtomically(S(path), bytes); }
std::string Read(const QString& path) { return fundo::ReadWholeFile(S(path)); }

// Typed one character at a time: key clicks with Vietnamese text trip Qt.
void Type(QWidget* widget, const QString& text) {
    // The character travels as the event's text and the key code stays unknown, so letters without
    // a key of their own can be typed too.
    for (const QChar ch : text) {
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

}  // namespace

// Most tests follow one pattern: prepare files and answers, queue the checks with WhileShown, then
// call the function that shows the window, and finally look at what is left on disk and in the
// fixture.
class TextWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Each row differs from its original only by the typed letter and, in one case, the dropped
    // mark. Line ends, tabs and a missing final break have to survive the way through the editor,
    // which holds its lines without CR or LF.
    void dataFileIsSavedBackByteForByte_data() {
        QTest::addColumn<QByteArray>("original");
        QTest::addColumn<QByteArray>("saved");  // after typing "Ấ" at the start
        QTest::newRow("CR LF") << QByteArray("Móng đơn\r\nĐộ lún = 1,5 cm\r\n")
                               << QByteArray("ẤMóng đơn\r\nĐộ lún = 1,5 cm\r\n");
        QTest::newRow("LF kept") << QByteArray("Móng\nđơn\n") << QByteArray("ẤMóng\nđơn\n");
        QTest::newRow("BOM dropped") << QByteArray("\xEF\xBB\xBFMóng\r\n") << QByteArray("ẤMóng\r\n");
        // QTextDocument::toPlainText turns a no-break space into a plain one, so a save built on
        // it alone would fail this row. The literal is split after \xA0 because the hex escape
        // would otherwise take in the "C1" that follows.
        QTest::newRow("no-break space, no final break")
            << QByteArray("Cột\xC2\xA0" "C1\r\nlớp\t2") << QByteArray("ẤCột\xC2\xA0" "C1\r\nlớp\t2");
    }
    void dataFileIsSavedBackByteForByte() {
        QFETCH(QByteArray, original);
        QFETCH(QByteArray, saved);
        Fixture f;
        const QString path = f.File("mong.FDO");
        Write(path, original.toStdString());
        f.WhileShown([&] {
            QCOMPARE(f.window.shownFile(), path);
            QCOMPARE(f.window.windowTitle(), f.Caption("mong.FDO"));
            QVERIFY(!f.window.editor()->isReadOnly());
            // Loading a file must not count as an edit, or closing an untouched text would ask
            // whether to save it.
            QVERIFY(!f.window.editor()->document()->isModified());
            Type(f.window.editor(), "Ấ");
            QVERIFY(f.window.editor()->document()->isModified());
            f.Trigger("FileSaveItem");
            // Saving clears the flag, which is why the exit that follows asks nothing. The empty
            // list of questions at the end confirms it.
            QVERIFY(!f.window.editor()->document()->isModified());
            f.Trigger("FileExitItem");
            QVERIFY(!f.window.isVisible());
        });
        f.window.EditDataFile(path);
        QVERIFY(f.ran);
        // Compared as raw bytes after the window has closed, since a text comparison could hide
        // changed line ends.
        QCOMPARE(QByteArray::fromStdString(Read(path)), saved);
        // Hidden files are listed as well, so a temporary file left behind by the save would be
        // found.
        QCOMPARE(QDir(Q(f.dir.path())).entryList(QDir::Files | QDir::Hidden), QStringList{"mong.FDO"});
        QVERIFY(f.window.editor()->toPlainText().isEmpty());  // Back empties the text
        QVERIFY(f.ui.questions.empty());
        QVERIFY(f.ui.notices.empty());
    }

    void reportIsReadOnlyOnlyWhileShown() {
        Fixture f;
        const QString report = f.File("mong.LUN");
        Write(report, "ĐỘ LÚN\r\nS = 2,1 cm\r\n");
        // Commands that change the text or the file, and copying too, are locked while a report is
        // shown. Printing, leaving and help stay available.
        const char* locked[] = {"FileNewItem",  "FileOpenItem", "FileSaveItem",  "FileSaveAsItem",
                                "EditUndoItem", "EditCutItem",  "EditCopyItem", "EditPasteItem"};
        const char* available[] = {"FilePrintItem", "FileExitItem", "HelpMenu"};
        auto* toolBar = f.window.findChild<QToolBar*>();
        QVERIFY(toolBar != nullptr);

        f.WhileShown([&] {
            QCOMPARE(f.window.editor()->toPlainText(), QString("ĐỘ LÚN\nS = 2,1 cm\n"));
            QVERIFY(f.window.editor()->isReadOnly());
            // The keys go straight to the editor and not through a menu command, so this tests the
            // read-only state itself.
            Type(f.window.editor(), "xé");
            QCOMPARE(f.window.editor()->toPlainText(), QString("ĐỘ LÚN\nS = 2,1 cm\n"));
            QVERIFY(!f.window.editor()->document()->isModified());
            for (const char* name : locked) {
                QVERIFY2(!f.Action(name)->isEnabled(), name);
                // Not every command has a toolbar button. For those without one widgetForAction
                // returns null and the menu action alone is checked.
                if (QWidget* button = toolBar->widgetForAction(f.Action(name))) {
                    QVERIFY2(!button->isEnabled(), name);
                }
            }
            for (const char* name : available) {
                QVERIFY2(f.Action(name)->isEnabled(), name);
            }
            // The caption names the report; the shown file stays as it was.
            QCOMPARE(f.window.shownFile(), QString("khongten"));
            QCOMPARE(f.window.windowTitle(), f.Caption("mong.LUN"));
            f.window.reject();  // Esc: the text stays until the next use
        });
        f.window.ViewReport(report);
        QVERIFY(f.ran);
        // The window object is used again for data files, so the lock has to be lifted on closing,
        // even when it was closed with Esc.
        QVERIFY(!f.window.editor()->isReadOnly());
        for (const char* name : locked) {
            QVERIFY2(f.Action(name)->isEnabled(), name);
            QVERIFY2(toolBar->widgetForAction(f.Action(name)) == nullptr ||
                         toolBar->widgetForAction(f.Action(name))->isEnabled(),
                     name);
        }

        // A report that was never written shows an empty text, silently;
        // before any calculation there is no report to name.
        f.WhileShown([&] {
            QVERIFY(f.window.editor()->toPlainText().isEmpty());
            QCOMPARE(f.window.windowTitle(), f.Caption("khongco.RTC"));
        });
        f.window.ViewReport(f.File("khongco.RTC"));
        QVERIFY(f.ran);
        // An empty path stands for a report without a name, and the caption falls back to the same
        // placeholder that a new text gets.
        f.WhileShown([&] { QCOMPARE(f.window.windowTitle(), f.Caption("khongten")); });
        f.window.ViewReport(QString());
        QVERIFY(f.ran);

        // The next data-file use is editable again.
        const QString data = f.File("mong.FDO");
        Write(data, "a\r\n");
        f.WhileShown([&] {
            QCOMPARE(f.window.windowTitle(), f.Caption("mong.FDO"));
            // Proves the editor is writable again after three reports in a row: "b" lands before
            // the "a" and reaches the file.
            Type(f.window.editor(), "b");
            f.Trigger("FileSaveItem");
        });
        f.window.EditDataFile(data);
        QVERIFY(f.ran);
        QCOMPARE(Read(data), std::string("ba\r\n"));
        QVERIFY(f.ui.notices.empty());
    }

    void librarySaveAlwaysWritesTheLibrary() {
        Fixture f;
        const QString library = f.File("tvbetong.thv");
        const QString data = f.File("mong.FDO");
        Write(library, "B20\r\n");
        Write(data, "DATA\r\n");
        // The problem has a data file of its own, so a save that went by the current data file
        // would overwrite mong.FDO. Its unchanged content is checked at the end.
        f.state.problem.currentDataFile = S(data);
        f.WhileShown([&] {
            QCOMPARE(f.window.libraryEditPath(), library);
            QCOMPARE(f.window.windowTitle(), f.Caption("tvbetong.thv"));
            Type(f.window.editor(), "1");
            f.Trigger("FileSaveItem");
            QCOMPARE(Read(library), std::string("1B20\r\n"));
            // A second save shows that the first did not end the library editing. The cursor stays
            // behind the "1", so the file then begins with "12".
            Type(f.window.editor(), "2");
            f.Trigger("FileSaveItem");
            QCOMPARE(Read(library), std::string("12B20\r\n"));
            f.Trigger("FileExitItem");
        });
        f.window.EditLibrary(library);
        QVERIFY(f.ran);
        // Leaving forgets the library path. If it stayed set, a later save of a data file could
        // still be directed to the library.
        QVERIFY(f.window.libraryEditPath().isEmpty());
        QCOMPARE(f.window.windowTitle(), f.Caption("khongten"));
        QCOMPARE(Read(data), std::string("DATA\r\n"));
        QCOMPARE(QDir(Q(f.dir.path())).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{"mong.FDO", "tvbetong.thv"}));
    }

    void newThenSaveAsksForAName() {
        Fixture f;
        const QString old = f.File("cu.FDO");
        Write(old, "cũ\r\n");
        f.state.problem.currentDataFile = S(old);
        f.state.lastDir = Q(f.dir.path());
        QStringList asked;  // title | folder | filter | proposed name
        QString answer;
        // Records what the dialog would have been given and returns `answer`, which is captured by
        // reference so that the body can change it between two saves.
        f.window.askSaveFileName = [&](const QString& title, const QString& folder, const QString& filter,
                                       const QString& name) {
            asked << title + "|" + folder + "|" + filter + "|" + name;
            return answer;
        };
        QStringList overwriteAsked;
        bool overwrite = false;
        // Records the path and answers with the current `overwrite`. It starts as false, so an
        // overwrite nobody expected is refused and leaves the file intact.
        f.window.confirmOverwrite = [&](const QString& path) {
            overwriteAsked << path;
            return overwrite;
        };

        f.WhileShown([&] {
            // The text has not been edited yet, so New goes ahead without a question. It empties
            // the text and the shown name but leaves the problem's current data file alone.
            f.Trigger("FileNewItem");
            QCOMPARE(f.window.shownFile(), QString("khongten"));
            QCOMPARE(f.window.windowTitle(), f.Caption("khongten"));
            QVERIFY(f.window.editor()->toPlainText().isEmpty());

            Type(f.window.editor(), "Mới");
            answer = f.File("moi");
            f.Trigger("FileSaveItem");
            // The proposed name is still cu.FDO, as it comes from the problem's current data file
            // and not from the window's placeholder.
            QCOMPARE(asked, QStringList{"Ghi tệp tin|" + Q(f.dir.path()) + "|Tệp tin số liệu(*.FDO)|cu.FDO"});
            // "moi" was answered without an extension, and .FDO is added. The text has no line
            // break, and none is added.
            QCOMPARE(Read(f.File("moi.FDO")), std::string("Mới"));
            // Saving under a new name moves the problem's current data file there, while the shown
            // name and the caption keep the placeholder.
            QCOMPARE(Q(f.state.problem.currentDataFile), f.File("moi.FDO"));
            QCOMPARE(f.window.windowTitle(), f.Caption("khongten"));
            QCOMPARE(f.window.shownFile(), QString("khongten"));
            QVERIFY(!f.window.editor()->document()->isModified());

            // An existing file is only replaced after the user agrees.
            answer = f.File("cu.FDO");
            f.Trigger("FileSaveAsItem");
            // Only one path is recorded: the earlier save to moi.FDO met no existing file and so
            // did not ask.
            QCOMPARE(overwriteAsked, QStringList{f.File("cu.FDO")});
            QCOMPARE(Read(old), std::string("cũ\r\n"));
            // A refusal has to leave both sides as they were, the file on disk and the record of
            // which file is current.
            QCOMPARE(Q(f.state.problem.currentDataFile), f.File("moi.FDO"));
            overwrite = true;
            f.Trigger("FileSaveAsItem");
            QCOMPARE(Read(old), std::string("Mới"));
            QCOMPARE(Q(f.state.problem.currentDataFile), old);
        });
        f.window.EditDataFile(old);
        QVERIFY(f.ran);
    }

    void openAsksToSaveThenLoads() {
        Fixture f;
        const QString first = f.File("a.FDO");
        Write(first, "A\r\n");
        // The second file lies in another folder so that the change of `lastDir` can be seen after
        // opening it.
        QDir(Q(f.dir.path())).mkdir("khac");
        const QString second = f.File("khac/b.FDO");
        Write(second, "Bê tông\r\n");
        f.state.lastDir = Q(f.dir.path());
        QString chosen;
        QStringList asked;
        f.window.askOpenFileName = [&](const QString& title, const QString& folder, const QString& filter) {
            asked << title + "|" + folder + "|" + filter;
            return chosen;
        };
        // One answer for the one question expected. Opening asks because the "x" typed below
        // leaves the text edited.
        f.ui.yesNoAnswers = {true};
        f.WhileShown([&] {
            Type(f.window.editor(), "x");
            chosen = second;
            f.Trigger("FileOpenItem");
            QCOMPARE(f.ui.questions, std::vector<std::string>{kQuestion});
            // The old text is written to its own file before the new one is loaded. In the other
            // order the edit would be lost or would land in the wrong file.
            QCOMPARE(Read(first), std::string("xA\r\n"));
            // The dialog starts in the folder last used. Only after a file is chosen does
            // `lastDir` move to that file's folder.
            QCOMPARE(asked, QStringList{"Mở tệp tin số liệu|" + Q(f.dir.path()) + "|Tệp tin số liệu(*.FDO)"});
            QCOMPARE(f.window.editor()->toPlainText(), QString("Bê tông\n"));
            QCOMPARE(f.window.shownFile(), second);
            QCOMPARE(f.window.windowTitle(), f.Caption("b.FDO"));
            QCOMPARE(f.state.lastDir, f.File("khac"));
            QVERIFY(!f.window.editor()->document()->isModified());

            // An empty name means the dialog was cancelled. The text was just loaded and is
            // unedited, so no second question comes up.
            chosen.clear();  // cancelled: nothing changes
            f.Trigger("FileOpenItem");
            QCOMPARE(f.window.shownFile(), second);
            QCOMPARE(f.window.editor()->toPlainText(), QString("Bê tông\n"));
        });
        f.window.EditDataFile(first);
        QVERIFY(f.ran);
    }

    void closingAsksToSave_data() {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<int>("how");  // 0 Back, 1 close box, 2 Esc
        QTest::newRow("Back, yes") << true << 0;
        QTest::newRow("close box, no") << false << 1;
        QTest::newRow("Esc, yes") << true << 2;
    }
    // The three ways out must ask the same question exactly once. With yes the file becomes "ZM"
    // and with no it stays "M", and the window closes in both cases.
    void closingAsksToSave() {
        QFETCH(bool, yes);
        QFETCH(int, how);
        Fixture f;
        const QString path = f.File("mong.FDO");
        Write(path, "M\r\n");
        f.ui.yesNoAnswers = {yes};
        f.WhileShown([&] {
            Type(f.window.editor(), "Z");
            if (how == 0) {
                f.Trigger("FileExitItem");
            } else if (how == 1) {
                // Goes through the close event, as the window's close box does, and not through
                // the menu command or reject().
                f.window.close();
            } else {
                QTest::keyClick(&f.window, Qt::Key_Escape);
            }
            QVERIFY(!f.window.isVisible());
        });
        f.window.EditDataFile(path);
        QVERIFY(f.ran);
        QCOMPARE(f.ui.questions, std::vector<std::string>{kQuestion});
        QCOMPARE(Read(path), std::string(yes ? "ZM\r\n" : "M\r\n"));
    }

    void failedSaveIsShownAndKeepsTheWindowOpen() {
        Fixture f;
        // Not "con": that name is a device on Windows.
        QDir(Q(f.dir.path())).mkdir("thumuc");
        const QString path = f.File("thumuc/mong.FDO");
        Write(path, "M\r\n");
        // Only the beginning of the notice is fixed. What follows the colon is the platform's
        // reason, and its presence is checked by length.
        const std::string failure = "Không ghi được tệp " + S(path) + ": ";
        // Taken in order: yes for the first attempt to close, no for the second. The save command
        // itself does not use up an answer.
        f.ui.yesNoAnswers = {true, false};
        f.WhileShown([&] {
            // The folder is removed only after the file has been loaded, so that reading succeeds
            // and just the saving fails.
            QVERIFY(QDir(f.File("thumuc")).removeRecursively());
            Type(f.window.editor(), "Z");
            f.Trigger("FileSaveItem");
            QCOMPARE(f.ui.notices.size(), std::size_t{1});
            QVERIFY(f.ui.notices[0].starts_with(failure));
            QVERIFY(f.ui.notices[0].size() > failure.size());  // with the platform's reason
            // A failed save must leave the text marked as edited. Otherwise the next close would
            // discard it without asking.
            QVERIFY(f.window.editor()->document()->isModified());

            f.window.close();  // yes: the save fails again and the window stays
            QCOMPARE(f.ui.notices.size(), std::size_t{2});
            QVERIFY(f.window.isVisible());
            QCOMPARE(f.window.editor()->toPlainText(), QString("ZM\n"));

            f.window.close();  // no: closes without saving
            QVERIFY(!f.window.isVisible());
        });
        f.window.EditDataFile(path);
        QVERIFY(f.ran);
        // One question for each attempt to close, and none for the direct save.
        QCOMPARE(f.ui.questions.size(), std::size_t{2});

        // A data file that cannot be read is reported and the window not shown.
        Fixture g;
        // The body is empty because it must not run: without a shown window no event loop is
        // entered, the timer does not fire and `ran` stays false.
        g.WhileShown([] {});
        g.window.EditDataFile(g.File("khongco.FDO"));
        QVERIFY(!g.ran);
        QCOMPARE(g.ui.notices.size(), std::size_t{1});
        QVERIFY(g.ui.notices[0].starts_with("Không đọc được tệp " + S(g.File("khongco.FDO"))));
    }

    void columnsStandUnderTheirHeadings() {
        // Every character of a report takes the same width, Vietnamese
        // letters and blanks alike, so a column stands at the same x on every
        // line, under its heading.
        Fixture f;
        const QString report = f.File("mong.LUN");
        // A report from the examples brings real columns, rules and Vietnamese headings, where a
        // made-up text might happen to line up.
        Write(report, Read(Q(FUNDO_EXAMPLES_DIR "/design_rect_basic/design_rect_basic.LUN")));
        f.WhileShown([&] {
            QPlainTextEdit* editor = f.window.editor();
            // QFontInfo describes the font in use after matching, while the font itself only says
            // what was asked for. A substitute for a missing font would be noticed here.
            const QFontInfo shown(editor->font());
            QCOMPARE(shown.family(), QString("Liberation Mono"));
            QVERIFY(shown.fixedPitch());
            const QStringList lines = editor->toPlainText().split('\n');
            // indexOf with a regular expression needs the whole line to match, hence the trailing
            // ".*". The heading must be found below the first line.
            QVERIFY(lines.indexOf(QRegularExpression("^\\s*STT Lớp PT Độ sâu.*")) > 0);
            // Returns the x just before the given column, so a line's length as the column gives
            // the x of its end. Each line of the text is one block, which lets the line index
            // serve as block number.
            auto xAt = [&](int line, int column) {
                QTextCursor cursor(editor->document()->findBlockByNumber(line));
                cursor.setPosition(cursor.position() + column);
                return editor->cursorRect(cursor).x();
            };
            // Measured against the widest line, the rule of tildes.
            int widest = 0;
            // The widest line serves as the ruler, since it has a character position for every
            // column that any other line reaches. Among equals the first is kept.
            for (int line = 1; line < lines.size(); ++line) {
                widest = lines[line].size() > lines[widest].size() ? line : widest;
            }
            QVERIFY(lines[widest].startsWith("  ~~~~"));
            for (int line = 0; line < lines.size(); ++line) {
                const int column = static_cast<int>(lines[line].size());
                // Comparing the ends is enough to catch a character of another width, as it would
                // shift whatever follows it on the line. An empty line compares column 0 with
                // itself.
                QVERIFY2(xAt(line, column) == xAt(widest, column), qPrintable(lines[line]));
            }
        });
        f.window.ViewReport(report);
        QVERIFY(f.ran);
    }

    // The size is 10 points divided by how many printable widths the widest line takes, kept
    // between 6 and 10. At 1.25 widths it is 10 / 1.25 = 8, and at 3 widths 3.33 is raised to 6.
    // An empty text has width 0 and must still give 10.
    void printSizeShrinksOnlyForWideLines_data() {
        QTest::addColumn<double>("widest");  // at the cap, in printable widths
        QTest::addColumn<double>("points");
        QTest::newRow("empty text") << 0.0 << 10.0;
        QTest::newRow("narrower") << 0.5 << 10.0;
        QTest::newRow("exactly the width") << 1.0 << 10.0;
        QTest::newRow("a quarter wider") << 1.25 << 8.0;
        QTest::newRow("down to the floor") << 10.0 / 6.0 << 6.0;
        QTest::newRow("beyond the floor") << 3.0 << 6.0;
    }
    void printSizeShrinksOnlyForWideLines() {
        QFETCH(double, widest);
        QFETCH(double, points);
        // Only the ratio of the two widths counts, so the number is free to choose: the row with
        // 1.25 passes 5625 against 4500.
        const double printable = 4500;
        QCOMPARE(fundo::PrintPointSize(widest * printable, printable), points);
    }

    // An `extra` of -1 is a marker and not a count: it asks for a line one and a half times as
    // long as the longest that fits.
    void printedLinesFitThePaper_data() {
        QTest::addColumn<int>("extra");  // characters beyond the most that fit at the cap
        QTest::addColumn<bool>("tab");   // the line starts with a tab
        QTest::addColumn<bool>("atCap");
        QTest::newRow("fits exactly at the cap") << 0 << false << true;
        QTest::newRow("one character more") << 1 << false << false;
        QTest::newRow("a tab spans to the eighth column") << 0 << true << true;
        QTest::newRow("a tab and one character more") << 1 << true << false;
        QTest::newRow("half as wide again") << -1 << false << false;
    }
    void printedLinesFitThePaper() {
        QFETCH(int, extra);
        QFETCH(bool, tab);
        QFETCH(bool, atCap);
        Fixture f;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(f.File("in.pdf"));
        printer.setPageSize(QPageSize(QPageSize::A4));
        // The paper's 210 mm less a 1 inch margin on each side leave 6.27 inches. At 1200 units
        // per inch that is about 7521 units.
        const double printable = (210.0 / 25.4 - 2.0) * printer.resolution();
        QFont cap = f.window.editor()->font();
        cap.setPointSizeF(10);
        // Measured for the printer and not for the screen, because the same 10 points have another
        // width in units on each device.
        const QFontMetricsF capMetrics(cap, &printer);
        const QString pattern = "Độ lún 0.00189  ";
        // A leading tab stands for eight columns, so the loop starts at 8 and the line still ends
        // at `columns`. With 20 columns that is the tab and 12 characters.
        auto line = [&](int columns) {
            QString text = tab ? QString("\t") : QString();
            for (int i = tab ? 8 : 0; i < columns; ++i) {
                text += pattern[i % pattern.size()];
            }
            return text;
        };
        // In a fixed pitch font any character gives the width, so a run of M has the width the
        // line takes on paper, with the tab already counted as columns.
        auto laidOut = [&](int columns) { return QString(columns, 'M'); };
        // The width of one character gives only an estimate, as the advance of a long run may be
        // rounded differently. The two loops below correct it by up to three characters, so that
        // `most` fits and one more does not.
        int most = static_cast<int>(printable / capMetrics.horizontalAdvance('M'));
        for (int i = 0; i < 3 && capMetrics.horizontalAdvance(laidOut(most + 1)) <= printable; ++i) {
            ++most;
        }
        for (int i = 0; i < 3 && capMetrics.horizontalAdvance(laidOut(most)) > printable; ++i) {
            --most;
        }
        // Guards the rows themselves: with a tiny `most` the cases built from it would no longer
        // be about a full line.
        QVERIFY(most > 60);
        // Half as wide again needs 10 / 1.5 = 6.67 points, still above the floor of 6, so this
        // line too can be made to fit.
        const int columns = extra < 0 ? most * 3 / 2 : most + extra;
        // The long line stands between two short ones, so the size has to come from the widest
        // line and not from the first or the last.
        f.window.editor()->setPlainText("Tiêu đề\n" + line(columns) + "\n" + line(10));

        const QFont font = f.window.PrintFont(&printer);
        QCOMPARE(QFontInfo(font).family(), QString("Liberation Mono"));
        QCOMPARE(font.pointSizeF() == 10.0, atCap);
        QVERIFY(font.pointSizeF() <= 10.0);
        QVERIFY(font.pointSizeF() >= 6.0);
        // Measured again with the font that was chosen: being below the cap is not enough, the
        // line has to fit the paper at that size.
        QVERIFY(QFontMetricsF(font, &printer).horizontalAdvance(laidOut(columns)) <= printable);
    }

    // `pages` is the number expected for `fullPages` times the lines of a page plus `extraLines`.
    // An empty text still prints one page.
    void printsOnePageAfterAnother_data() {
        QTest::addColumn<int>("fullPages");
        QTest::addColumn<int>("extraLines");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("pages");
        QTest::newRow("empty text") << 0 << 0 << 20 << 1;
        QTest::newRow("one line") << 0 << 1 << 20 << 1;
        QTest::newRow("exactly one page") << 1 << 0 << 20 << 1;
        QTest::newRow("one line over") << 1 << 1 << 20 << 2;
        QTest::newRow("long text") << 3 << 1 << 20 << 4;
        // Wrapped lines would take twice the pages.
        QTest::newRow("wide lines, no wrapping") << 2 << 1 << 110 << 3;
    }
    void printsOnePageAfterAnother() {
        QFETCH(int, fullPages);
        QFETCH(int, extraLines);
        QFETCH(int, columns);
        QFETCH(int, pages);
        Fixture f;
        const QString pdf = f.File("in.pdf");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QPageSize::A4));
        QStringList lines;
        // How many lines a page takes is known only once the font is chosen, and the font depends
        // on the text. So 200 lines a page are made first as a generous supply and cut to the
        // exact number later.
        for (int i = 0; i < fullPages * 200 + extraLines; ++i) {
            lines << QString("Dòng %1 của báo cáo ").arg(i + 1).leftJustified(columns, '.');
        }
        f.window.editor()->setPlainText(lines.join('\n'));
        // An A4 page keeps 297 mm less two 1 inch margins for the text.
        const double inch = printer.resolution();
        // Asked for while the full supply is in the editor, because the size follows from the
        // widest line there.
        const QFont font = f.window.PrintFont(&printer);
        // 297 mm less 2 inches leave 9.69 inches. Rounding down matters, since a line that fits
        // only in part belongs on the next page: room for 61.6 lines means 61.
        const int perPage =
            static_cast<int>(std::floor((297.0 / 25.4 - 2.0) * inch / QFontMetricsF(font, &printer).lineSpacing()));
        QVERIFY(perPage > 10);
        // Above 200 the supply made earlier would be too short and the cut below could not reach a
        // full page.
        QVERIFY(perPage < 200);
        // With 3 full pages and 1 extra line, the single line left over has to open a fourth page.
        lines = lines.mid(0, fullPages * perPage + extraLines);
        f.window.editor()->setPlainText(lines.join('\n'));
        f.window.PaintPages(&printer);
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString content = QString::fromLatin1(file.readAll());
        // Counts the page objects. The lookahead leaves out /Type /Pages, the node that groups
        // them, which would otherwise add to the count.
        QCOMPARE(content.count(QRegularExpression("/Type\\s*/Page(?![a-zA-Z])")), pages);
        QVERIFY(f.ui.notices.empty());
    }

    // Every toolbar button shows an icon of its own command, sharp at
    // double scale: with the program's own icons only (a desktop without an
    // icon theme) and with whatever theme this desktop has.
    void toolbarIconsAreDistinctAndSharp_data() {
        QTest::addColumn<bool>("withoutTheme");
        QTest::newRow("the program's own icons") << true;
        QTest::newRow("this desktop's icon theme") << false;
    }
    void toolbarIconsAreDistinctAndSharp() {
        QFETCH(bool, withoutTheme);
        // Declared before the fixture so that the theme is switched before the window loads its
        // icons, and stays switched until the window is gone.
        std::optional<fundo::testing::IconThemeSwitch> noTheme;
        if (withoutTheme) {
            // A theme name that does not exist, together with an empty list of search paths,
            // leaves Qt no theme icon to find.
            noTheme.emplace(QStringLiteral("fundo-no-such-theme"), QStringList());
        }
        Fixture f;
        auto* bar = f.window.findChild<QToolBar*>(QStringLiteral("ToolBar1"));
        QVERIFY(bar != nullptr);
        // Comparing with an empty list and not just testing for emptiness makes a failure print
        // the faults found.
        QCOMPARE(fundo::testing::ToolbarIconFaults(bar), QStringList());
        // Save As is in the menu only, with an icon of its own.
        const QImage saveAs = f.Action("FileSaveAsItem")->icon().pixmap(32, 32).toImage();
        QVERIFY(!saveAs.isNull());
        // The two commands are easily confused, so their icons are compared as pixels at the same
        // size and must differ.
        QVERIFY(saveAs != f.Action("FileSaveItem")->icon().pixmap(32, 32).toImage());
    }
};
FUNDO_SHELL_TEST(TextWindowTest);

#include "text_window_test.moc"
