/*
 * Tests the DXF export at three levels: the options dialog, the export itself and the call that
 * runs an outside program under a time limit. The export asks for options, writes a parameter file
 * beside the data file, hands it to the converter and reports the outcome as a notice; where this
 * chain breaks off it returns an empty path. Two hooks let Fixture answer the options and play the
 * converter, recording how it was called.
 */
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QPushButton>
#include <QTimer>

#include <filesystem>

#include "drawing/converter_parameters.h"
#include "model/file_io.h"
#include "model/scripted_ui.h"
#include "shell/figures/dxf_export.h"
#include "tests/common/scratch_dir.h"
#include "tests/shell/shell_test.h"

using fundo::testing::ScratchDir;

namespace {

// A problem saved in a folder whose name holds a dot, the converter
// replaced by a recorder that answers as the test says.
struct Fixture {
    ScratchDir dir;
    fundo::ScriptedUserInterface ui;
    fundo::AppState state;
    fundo::DrawingParameters params;
    // A value means that the user accepted the options, here the default ones; reset() turns the
    // answer into a cancel.
    std::optional<fundo::DxfOptions> answer = fundo::DxfOptions{};
    fundo::ConverterRun reply;
    // Counted so that a test can tell a converter that was not called from one that was called and
    // failed.
    int runs = 0;
    QString program;
    QStringList arguments;
    std::string kqvAtRun;
    fundo::DxfExportHooks hooks;

    // Fills in what a confirmed sheet needs, the sizes and the bar texts of both directions, and a
    // reply that means success. A test then changes only the one thing it is about.
    Fixture() {
        // The dot shows whether the ending is cut from the file name alone: du.an/mong1.FDO must
        // become du.an/mong1.kqv, while a cut at the first dot would give du.kqv.
        std::filesystem::create_directories(dir.File("du.an"));
        state.problem.currentDataFile = dir.File("du.an/mong1.FDO");
        state.programDir = QString::fromStdString(dir.path()) + "/";
        state.problem.work.BXM = 2;
        state.problem.work.AYM = 1.6;
        state.problem.work.HZM = 0.6;
        params.configChosen = true;
        params.diameterTextBXM = "14";
        params.spacingTextBXM = "200";
        params.diameterTextAYM = "12";
        params.spacingTextAYM = "150";
        reply.started = true;
        reply.exitCode = 0;
        // Both hooks hold this, so a fixture must not be copied or moved. They read answer and
        // reply when called, and a test may therefore change these until it calls Export.
        hooks.askOptions = [this] { return answer; };
        hooks.runConverter = [this](const QString& p, const QStringList& a) {
            ++runs;
            program = p;
            arguments = a;
            // Read during the call, since that is when a real converter would open the file.
            // value(0) gives an empty string when there are no arguments, and a missing file is
            // recorded as empty text.
            kqvAtRun = fundo::FileExists(a.value(0).toStdString()) ? fundo::ReadWholeFile(a.value(0).toStdString())
                                                                   : std::string();
            return reply;
        };
    }
    QString Export() { return fundo::ExportDxf(fundo::SheetInput{state.problem, params, false}, state, ui, hooks); }
};

}  // namespace

class DxfExportTest : public QObject {
    Q_OBJECT
private slots:
    void dialogListsAndDefaults() {
        fundo::DxfOptionsDialog dialog;
        QCOMPARE(dialog.objectName(), QString("TFrmDxfOut"));
        QCOMPARE(dialog.windowTitle(), QString("Tỷ lệ vẽ và chiều cao chữ"));
        QCOMPARE(dialog.findChild<QGroupBox*>()->title(), QString("Thông số khi xuất ra DXF"));
        auto* scale = dialog.findChild<QComboBox*>("ComboBox1");
        auto* height = dialog.findChild<QComboBox*>("ComboBox2");
        QCOMPARE(scale->count(), 3);
        QCOMPARE(scale->itemText(2), QString("50"));
        QCOMPARE(height->itemText(0), QString("   2"));
        QCOMPARE(height->itemText(2), QString("   3"));
        QCOMPARE(scale->toolTip(), QString("Thứ tự đài cọc trong công trình"));
        QCOMPARE(height->toolTip(), QString("Thứ tự đài cọc trong công trình"));

        // Every showing starts from 20 and 2.5, whatever was picked before.
        scale->setCurrentIndex(2);
        height->setCurrentIndex(0);
        // Queued before Ask, which returns only once the dialog is closed. The first two checks
        // find 20 and 2.5 although other entries were picked just above, so the defaults are set
        // at the showing.
        QTimer::singleShot(0, [&] {
            QCOMPARE(dialog.Chosen().scale, 20);
            QCOMPARE(dialog.Chosen().textHeight, 2.5);
            scale->setCurrentIndex(1);
            height->setCurrentIndex(2);
            dialog.findChild<QPushButton*>("btnradxf")->click();
        });
        const auto picked = dialog.Ask();
        QVERIFY(picked.has_value());
        // Index 1 of the scales gives 25, and index 2 of the heights, the text "   3", gives 3.0
        // in spite of its blanks.
        QCOMPARE(picked->scale, 25);
        QCOMPARE(picked->textHeight, 3.0);

        QTimer::singleShot(0, [&] { dialog.findChild<QPushButton*>("btnhuy")->click(); });
        QVERIFY(!dialog.Ask().has_value());
    }

    void writesBesideTheDataFileAndRunsTheConverterOnIt() {
        Fixture f;
        const QString written = f.Export();
        const std::string kqv = f.dir.File("du.an/mong1.kqv");
        QCOMPARE(f.runs, 1);
        QCOMPARE(f.program, QString::fromStdString(f.dir.path()) + "/sheetconv");
        // The order counts: first the parameter file to read, then the DXF file to write. Both lie
        // beside the data file, while the program is taken from programDir.
        QCOMPARE(f.arguments, (QStringList{QString::fromStdString(kqv), QString::fromStdString(f.dir.File("du.an/mong1.dxf"))}));
        // The file was complete when the converter started.
        QVERIFY(f.kqvAtRun.ends_with("\r\nKET THUC\r\n"));
        QCOMPARE(written, QString::fromStdString(f.dir.File("du.an/mong1.dxf")));
        QCOMPARE(f.ui.notices, std::vector<std::string>{"Đã ghi bản vẽ DXF: " + f.dir.File("du.an/mong1.dxf")});
    }

    void cancelWritesNothingAndRunsNothing() {
        Fixture f;
        f.answer.reset();
        QCOMPARE(f.Export(), QString());
        QCOMPARE(f.runs, 0);
        QVERIFY(!fundo::FileExists(f.dir.File("du.an/mong1.kqv")));
        QVERIFY(f.ui.notices.empty());
    }

    void anUnwritableParameterFileStopsBeforeTheConverter() {
        Fixture f;
        // The fixture creates only du.an, so the folder "missing" does not exist and the parameter
        // file cannot be opened for writing.
        f.state.problem.currentDataFile = f.dir.File("missing/mong1.FDO");
        QCOMPARE(f.Export(), QString());
        QCOMPARE(f.runs, 0);
        QCOMPARE(f.ui.notices,
                 std::vector<std::string>{"Có lỗi khi ghi tệp tin, mời bạn kiểm tra lại trước khi thực hiện ghi!"});
    }

    void converterFailuresAreTold() {
        // The converter's own message goes first and loses its line end. Without one, the notice
        // gives the exit code, so 3 and -1 each appear in their text.
        struct Case {
            const char* name;
            bool started, timedOut;
            int exitCode;
            const char* errors;
            std::string notice;
        };
        const Case cases[] = {
            {"own message", true, false, 2, "Tệp tham số hỏng: x.kqv, dòng 3\n", "Tệp tham số hỏng: x.kqv, dòng 3"},
            {"silent failure", true, false, 3, "", "Chương trình chuyển đổi báo lỗi (mã 3)"},
            {"crash", true, false, -1, "", "Chương trình chuyển đổi báo lỗi (mã -1)"},
        };
        for (const Case& c : cases) {
            // A new fixture for each case, so that its list of notices holds this case's notice
            // alone.
            Fixture f;
            f.reply.started = c.started;
            f.reply.timedOut = c.timedOut;
            f.reply.exitCode = c.exitCode;
            f.reply.errors = c.errors;
            QCOMPARE(f.Export(), QString());
            QCOMPARE(f.ui.notices, std::vector<std::string>{c.notice});
        }
        Fixture missing;
        // The exit code still says 0 here, as it does in the slow case below, so the export has to
        // look at started and timedOut and not at the code alone.
        missing.reply.started = false;
        QCOMPARE(missing.Export(), QString());
        QCOMPARE(missing.ui.notices,
                 std::vector<std::string>{"Không chạy được chương trình chuyển đổi " + missing.dir.path() + "/sheetconv"});
        Fixture slow;
        slow.reply.timedOut = true;
        QCOMPARE(slow.Export(), QString());
        // Only the beginning is compared, which leaves the rest of the message free to change.
        QVERIFY(slow.ui.notices.at(0).starts_with("Chương trình chuyển đổi không kết thúc sau 60 giây"));
    }

    void runConverterWaitsBoundedAndReadsTheOutput() {
#ifdef _WIN32
        // Windows' command interpreter in the POSIX shell's place; its echo
        // ends a line with CR LF.
        const QString shell = QStringLiteral("cmd.exe");
        const QStringList talks = {"/c", "echo out&echo err>&2&exit 3"};
        // Six pings about a second apart take some five seconds, far more than the limit given
        // below.
        const QStringList waits = {"/c", "ping -n 6 127.0.0.1 >nul"};
        const std::string lineEnd = "\r\n";
#else
        const QString shell = QStringLiteral("/bin/sh");
        // Writes a different word to each stream and ends with 3, so that mixed-up streams or a
        // code taken for plain success would show.
        const QStringList talks = {"-c", "echo out; echo err >&2; exit 3"};
        const QStringList waits = {"-c", "sleep 5"};
        const std::string lineEnd = "\n";
#endif
        const fundo::ConverterRun ok = fundo::RunConverter(shell, talks);
        QVERIFY(ok.started);
        QCOMPARE(ok.exitCode, 3);
        QCOMPARE(ok.output, "out" + lineEnd);
        QCOMPARE(ok.errors, "err" + lineEnd);
        // The limit of 200 ms runs out long before the five seconds of the command. started stays
        // true next to timedOut, which keeps this outcome apart from a program that could not be
        // run.
        const fundo::ConverterRun late = fundo::RunConverter(shell, waits, 200);
        QVERIFY(late.started);
        QVERIFY(late.timedOut);
        QVERIFY(!fundo::RunConverter("/nonexistent/sheetconv", {}, 2000).started);
    }
};
FUNDO_SHELL_TEST(DxfExportTest);

#include "dxf_export_test.moc"
