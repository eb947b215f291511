/*
 * Checks the stress figure in three settings: its window driven directly, the window opened from
 * the main window, and the separate drawing program run as a process. The window tests start from
 * a Fixture that reads and calculates a copied example before it builds the window, because the
 * window draws from the shared state. File dialogs, overwrite questions and the printer choice are
 * replaced by hooks whose answers a test sets before it calls Export or Print. Results are judged
 * by returned paths, collected notices and the first bytes of the files written.
 */
#include <QAction>
#include <QFile>
#include <QMenuBar>
#include <QPrinter>
#include <QProcess>
#include <QTimer>

#include <algorithm>

#include "engine/calculation.h"
#include "model/data_file.h"
#include "model/file_io.h"
#include "model/scripted_ui.h"
#include "shell/figure_export.h"
#include "shell/help_system.h"
#include "shell/main_window.h"
#include "shell/stress_window.h"
#include "tests/common/scratch_dir.h"
#include "tests/shell/scratch_main_window.h"
#include "tests/shell/shell_test.h"

using fundo::testing::ScratchDir;

namespace {

std::string Example(const char* name) {
    return std::string(FUNDO_EXAMPLES_DIR) + "/" + name + "/" + name + ".FDO";
}

// Gives up to n leading bytes, and an empty array when the file cannot be opened, so a comparison
// with a non-empty signature also fails for a missing file.
QByteArray Head(const QString& path, int n) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(n) : QByteArray();
}

// A calculated problem and its stress window, answering every dialog from
// the fixture.
struct Fixture {
    ScratchDir dir;
    fundo::ScriptedUserInterface ui;
    fundo::AppState state;
    fundo::HelpSystem help{QString(), ui};
    // Declared after state, ui and help, which its constructor is given, so it is built after them
    // and destroyed before them.
    std::unique_ptr<fundo::StressWindow> window;
    QString nextSave;
    QString nextFilter;
    bool overwrite = true;

    // Works on a copy in the scratch folder, so exports and prints land beside it and the example
    // stays unchanged. The order matters: the problem is reset, read and calculated before the
    // window is built on the same state.
    explicit Fixture(const char* example = "design_rect_basic") {
        const std::string path = dir.File("bai.FDO");
        fundo::WriteFileAtomically(path, fundo::ReadWholeFile(Example(example)));
        fundo::ResetProblem(state.problem);
        fundo::ReadDataFile(state.problem, path, ui);
        fundo::RunCalculation(state.problem, ui);
        state.lastDir = QString::fromStdString(dir.path());
        window = std::make_unique<fundo::StressWindow>(state, ui, help);
        // A fixed screen makes window and picture sizes independent of the display the test runs
        // on.
        window->screenSize = [] { return QSize(1024, 768); };
        // The hooks capture this, so a Fixture must stay where it was built. An empty nextFilter
        // leaves the caller's filter as it came in, which is how the first export in a test ends
        // up as .WMF without naming a type.
        window->exportHooks.askSaveFileName = [this](const QString&, const QString&, const QString&, const QString&,
                                                     QString* filter) {
            if (!nextFilter.isEmpty()) {
                *filter = nextFilter;
            }
            return nextSave;
        };
        window->exportHooks.confirmOverwrite = [this](const QString&) { return overwrite; };
    }
    QString File(const char* name) const { return QString::fromStdString(dir.File(name)); }
};

}  // namespace

class StressWindowTest : public QObject {
    Q_OBJECT
private slots:
    void exportNameRules() {
        const QString metafile = fundo::FigureExportFilter().section(QStringLiteral(";;"), 0, 0);
        QCOMPARE(metafile, QString("Tệp tin kết quả(*.WMF)"));
        // A known extension in the chosen name wins over the filter: mong.emf stays as it is under
        // the WMF filter. An unknown one counts as part of the name, so mong.txt becomes
        // mong.txt.WMF. A name without a known extension takes the filter's, and .WMF when the
        // filter is empty.
        const struct {
            const char* chosen;
            const char* filter;
            const char* written;
        } cases[] = {
            {"/a/mong", "Tệp tin kết quả(*.WMF)", "/a/mong.WMF"},
            {"/a/mong.wmf", "Tệp tin kết quả(*.WMF)", "/a/mong.wmf"},  // any case is kept
            {"/a/mong.txt", "Tệp tin kết quả(*.WMF)", "/a/mong.txt.WMF"},
            {"/a/mong.emf", "Tệp tin kết quả(*.WMF)", "/a/mong.emf"},
            {"/a/mong.pdf", "Tệp tin kết quả(*.WMF)", "/a/mong.pdf"},
            {"/a/mong", "Tệp PDF (*.pdf)", "/a/mong.pdf"},
            {"/a/mong", "Tệp SVG (*.svg)", "/a/mong.svg"},
            {"/a/mong", "Ảnh PNG (*.png)", "/a/mong.png"},
            {"/a/mong.v2", "", "/a/mong.v2.WMF"},
        };
        for (const auto& c : cases) {
            QCOMPARE(fundo::FigureExportPath(QString::fromUtf8(c.chosen), QString::fromUtf8(c.filter)),
                     QString::fromUtf8(c.written));
        }
        QCOMPARE(fundo::FigureExportProposedName("/x/vi du.FDO"), QString("vi du"));
        QCOMPARE(fundo::FigureExportProposedName("Baitoan1"), QString("Baitoan1"));
    }

    void windowFollowsTheScreenTable() {
        Fixture f;
        QCOMPARE(f.window->objectName(), QString("Tfrm_us"));
        QCOMPARE(f.window->windowTitle(), QString("Biểu đồ ứng suất  bản thân và ứng suất gây lún tại đáy móng"));
        // Two screens have rows of their own, while 1280x1024 gets the 800x600 figure with its
        // axis at 350.
        const struct {
            QSize screen;
            int width, height, axis;
        } rows[] = {{QSize(1024, 768), 1024, 768, 462}, {QSize(640, 480), 640, 480, 270},
                    {QSize(1280, 1024), 800, 600, 350}};
        for (const auto& row : rows) {
            f.window->screenSize = [&] { return row.screen; };
            f.window->Redraw();
            QCOMPARE(f.window->size(), QSize(row.width, row.height));
            QCOMPARE(f.window->picture().Width(), row.width);
            const auto listing = f.window->picture().Listing();
            // The red axis stands at the row's x.
            const auto axis = std::find(listing.begin(), listing.end(), "pen 255,0,0 w2");
            QVERIFY(axis != listing.end() && axis + 1 != listing.end());
            QVERIFY2((axis + 1)->rfind("line " + std::to_string(row.axis) + ",", 0) == 0, (axis + 1)->c_str());
        }
        const struct {
            const char* name;
            const char* caption;
            const char* hint;
        } items[] = {{"mnuquayve", "&Quay về", "Quay trở về chương trình chính"},
                     {"mnuin", "&In ấn", "In biểu đồ ứng suất bản thân và ứng suất gây lún"},
                     {"mnuwmf", "Xuất ra file &WMF...", "Tạo File đồ hoạ "},
                     {"mnugiup", "&Giúp đỡ", "Các trợ giúp cần thiết"}};
        for (const auto& item : items) {
            auto* action = f.window->findChild<QAction*>(QString::fromLatin1(item.name));
            QVERIFY2(action != nullptr, item.name);
            QCOMPARE(action->text(), QString::fromUtf8(item.caption));
            QCOMPARE(action->statusTip(), QString::fromUtf8(item.hint));
        }
    }

    void exportWritesEachTypeAndAsksBeforeOverwriting() {
        Fixture f;
        f.window->Redraw();
        f.nextSave = f.File("ung suat");
        QCOMPARE(f.window->Export(), f.File("ung suat.WMF"));
        // 44 bytes reach past both places checked: the record type at offset 0 and the signature
        // at offset 40. The content is an enhanced metafile although the name ends in .WMF.
        const QByteArray emf = Head(f.File("ung suat.WMF"), 44);
        QCOMPARE(emf.left(4), QByteArray("\x01\x00\x00\x00", 4));  // EMR_HEADER
        QCOMPARE(emf.mid(40, 4), QByteArray(" EMF"));

        // Answering No leaves the file as it was.
        fundo::WriteFileAtomically(f.dir.File("ung suat.WMF"), "old");
        f.overwrite = false;
        // A refusal comes back as an empty path, the same result as a failed write below.
        QCOMPARE(f.window->Export(), QString());
        QCOMPARE(Head(f.File("ung suat.WMF"), 10), QByteArray("old"));
        f.overwrite = true;

        const struct {
            const char* filter;
            const char* file;
            QByteArray magic;
        } types[] = {{"Tệp PDF (*.pdf)", "ung suat.pdf", QByteArray("%PDF")},
                     {"Tệp SVG (*.svg)", "ung suat.svg", QByteArray("<?xml")},
                     {"Ảnh PNG (*.png)", "ung suat.png", QByteArray("\x89PNG")}};
        for (const auto& t : types) {
            f.nextFilter = QString::fromUtf8(t.filter);
            // nextSave still has no extension, so the filter alone decides the type.
            QCOMPARE(f.window->Export(), f.File(t.file));
            QCOMPARE(Head(f.File(t.file), static_cast<int>(t.magic.size())), t.magic);
        }
        QVERIFY(f.ui.notices.empty());

        // A folder that does not exist: the platform's reason, and no file.
        f.nextFilter.clear();
        f.nextSave = f.File("khong co/ung suat");
        QCOMPARE(f.window->Export(), QString());
        QCOMPARE(f.ui.notices.size(), std::size_t{1});
        // The notice names the path with .WMF already added, so the name is completed before the
        // write is tried.
        QVERIFY(f.ui.notices[0].rfind("Không ghi được tệp " + f.dir.File("khong co/ung suat.WMF") + " : ", 0) == 0);
        QVERIFY(!QFile::exists(f.File("khong co")));
    }

    void printDrawsThePageOnThePrinterChosen() {
        Fixture f;
        bool asked = false;
        f.window->choosePrinter = [&](QPrinter& printer) {
            asked = true;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(f.File("in.pdf"));
            return true;
        };
        QVERIFY(f.window->Print());
        QVERIFY(asked);
        QCOMPARE(Head(f.File("in.pdf"), 4), QByteArray("%PDF"));
        // Cancelling the print dialog prints nothing.
        f.window->choosePrinter = [](QPrinter&) { return false; };
        QVERIFY(!f.window->Print());
        QVERIFY(f.ui.notices.empty());
    }

    void mainWindowOpensItWithTwoPoints() {
        fundo::testing::ScratchMainWindow m;
        m.OpenAndCalculate("design_rect_basic");
        fundo::MainWindow& window = *m.window;
        QVERIFY(window.state().problem.results.pointCount >= 2);
        bool shown = false;
        // The timer is queued before the menu command, since that command keeps control while the
        // stress window is open. It fires inside the window's event loop, notes that the window is
        // visible and leaves through the return command, which lets m.Trigger come back.
        QTimer::singleShot(0, [&] {
            shown = window.stressWindow().isVisible();
            window.stressWindow().findChild<QAction*>("mnuquayve")->trigger();
        });
        m.Trigger("mnuusuat");
        QVERIFY(shown);
        QVERIFY(!window.stressWindow().picture().Empty());
    }

    void fundoDrawWritesTheFigures() {
        ScratchDir dir;
        fundo::WriteFileAtomically(dir.File("bai.FDO"), fundo::ReadWholeFile(Example("design_rect_basic")));
        // An empty magic means that no output file may exist. Code 2 covers bad arguments: an
        // extension the option does not take (.txt for --stress, .png for --stress-print), no
        // output option, and a screen size without a height.
        const struct {
            QStringList args;
            int code;
            const char* file;
            QByteArray magic;
        } runs[] = {
            {{"--stress", "a.WMF", "bai.FDO"}, 0, "a.WMF", QByteArray("\x01\x00\x00\x00", 4)},
            {{"--screen", "640x480", "--stress", "b.png", "bai.FDO"}, 0, "b.png", QByteArray("\x89PNG")},
            {{"--stress-print", "c.pdf", "bai.FDO"}, 0, "c.pdf", QByteArray("%PDF")},
            {{"--stress", "d.txt", "bai.FDO"}, 2, "d.txt", QByteArray()},
            {{"--stress-print", "e.png", "bai.FDO"}, 2, "e.png", QByteArray()},
            {{"bai.FDO"}, 2, "", QByteArray()},
            {{"--screen", "800", "--stress", "f.svg", "bai.FDO"}, 2, "f.svg", QByteArray()},
        };
        for (const auto& run : runs) {
            QProcess process;
            // The arguments are bare names, so the input is found and the output is created in the
            // scratch folder.
            process.setWorkingDirectory(QString::fromStdString(dir.path()));
            process.start(QStringLiteral(FUNDO_DRAW_BIN), run.args);
            QVERIFY(process.waitForFinished(60000));
            QCOMPARE(process.exitCode(), run.code);
            const QString file = QString::fromStdString(dir.File(run.file));
            if (run.magic.isEmpty()) {
                QVERIFY(*run.file == '\0' || !QFile::exists(file));
            } else {
                QCOMPARE(Head(file, static_cast<int>(run.magic.size())), run.magic);
            }
        }
        // A check that stops: exit code 1, nothing drawn.
        fundo::WriteFileAtomically(dir.File("dung.FDO"), fundo::ReadWholeFile(Example("check_stop_bearing")));
        QProcess process;
        process.setWorkingDirectory(QString::fromStdString(dir.path()));
        process.start(QStringLiteral(FUNDO_DRAW_BIN), {"--stress", "g.WMF", "dung.FDO"});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 1);
        QVERIFY(!QFile::exists(QString::fromStdString(dir.File("g.WMF"))));
    }
};
FUNDO_SHELL_TEST(StressWindowTest);

#include "stress_window_test.moc"
