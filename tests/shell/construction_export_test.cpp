// "Bản vẽ thi công..." of the drawing window: the paper dialog, the file's
// name and type, the sheet written with the problem's title information,
// what a footing too large or a cancelled or failed save does, and the
// paper remembered in the user's settings.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <variant>

#include "drawing/drawing_parameters.h"
#include "engine/calculation.h"
#include "model/data_file.h"
#include "model/file_io.h"
#include "model/scripted_ui.h"
#include "shell/figures/construction_export.h"
#include "shell/figures/sheet_window.h"
#include "shell/main/help_system.h"
#include "shell/main/main_window.h"
#include "shell/main/settings_file.h"
#include "tests/common/scratch_dir.h"
#include "tests/shell/shell_test.h"

using fundo::PaperSize;
using fundo::Q;
using fundo::S;
using fundo::testing::ScratchDir;

namespace {

// Each example sits in a folder of its own name, so "design_rect_basic" gives
// <examples>/design_rect_basic/design_rect_basic.FDO.
std::string Example(const char* name) { return std::string(FUNDO_EXAMPLES_DIR) + "/" + name + "/" + name + ".FDO"; }

QByteArray Bytes(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as empty, so the callers' comparisons fail on the content
    // instead of needing a separate check.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The first page's size of a PDF in whole millimetres, from its /MediaBox.
QSize PdfPageMm(const QString& path) {
    static const QRegularExpression box(QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)\\s*\\]"));
    // Latin-1 turns each byte into one character, so the binary parts of a PDF cannot upset the
    // decoding. The first /MediaBox found decides, and only one whose origin is 0 0 matches.
    const QRegularExpressionMatch m = box.match(QString::fromLatin1(Bytes(path)));
    if (!m.hasMatch()) {
        // The default QSize is -1 by -1, which equals no real paper, so a file without a page box
        // fails the size check.
        return {};
    }
    const auto mm = [](const QString& points) {
        // A point is 1/72 inch and an inch 25.4 mm: 1190.55 points / 72 * 25.4 gives 420.0, the
        // long side of A3. Rounding absorbs the writer's own rounding of points, as 842 points
        // come to 297.04 and so to 297.
        return static_cast<int>(std::lround(points.toDouble() / 72.0 * 25.4));
    };
    return QSize(mm(m.captured(1)), mm(m.captured(2)));
}

// Whether the sheet writes `text` as one of its strings.
bool SheetHasText(const fundo::ConstructionSheet& sheet, const std::string& text) {
    for (const fundo::Entity& e : fundo::SheetOnPaper(sheet).entities) {
        // The whole string must be equal: "KC-07" would not be found where the sheet writes "Số
        // bản vẽ: KC-07". Entities of other shapes are passed over.
        if (const auto* t = std::get_if<fundo::TextShape>(&e.shape); t != nullptr && t->text == text) {
            return true;
        }
    }
    return false;
}

// A calculated problem with its bars confirmed (the first proposals and
// eight dowels, as "Nhận" stores them), its title filled, and its drawing
// window; every question of the command is answered from the fixture and
// counted.
struct Fixture {
    // The order of these members matters: `help` is built from `dir` and `ui`, and the window is
    // handed `state`, `ui` and `help`, so it is declared after them and destroyed before them.
    ScratchDir dir;
    fundo::ScriptedUserInterface ui;
    fundo::AppState state;
    fundo::HelpSystem help{Q(dir.path()) + "/", ui};
    std::unique_ptr<fundo::SheetWindow> window;

    // What the scripted dialogs answer on the next run. No paper stands for the paper dialog
    // cancelled, an empty `nextSave` for the save dialog cancelled; a test changes these between
    // calls of Run().
    std::optional<PaperSize> nextPaper = PaperSize::A3;
    QString nextSave;
    QString nextFilter = QString::fromUtf8(fundo::kConstructionPdfFilter);
    bool overwrite = true;
    int papersAsked = 0, savesAsked = 0, overwritesAsked = 0;
    // What the command last passed to the dialogs, kept so that a test can check the proposals
    // after Run() has returned.
    std::optional<PaperSize> proposedPaper;
    QString proposedPath, saveTitle, saveFilter;

    Fixture() {
        // The example is copied into the scratch folder and worked on there. The copy's name "bai"
        // is where the proposed "bai - thi cong.pdf" comes from.
        const std::string path = dir.File("bai.FDO");
        fundo::WriteFileAtomically(path, fundo::ReadWholeFile(Example("design_rect_basic")));
        fundo::ResetProblem(state.problem);
        fundo::ReadDataFile(state.problem, path, ui);
        fundo::RunCalculation(state.problem, ui);
        fundo::ShowChooser(state.problem, state.chooserForm);
        // The dowel fields go in after ShowChooser has set up the form and before ConfirmChooser
        // takes it. Confirming is what leaves bars in `state.drawingParameters`; without them the
        // command stops at its notice about bars.
        state.chooserForm.dowels = true;
        state.chooserForm.dowelDiameter = "16";
        state.chooserForm.dowelCount = std::string("8");
        state.chooserForm.dowelTieDiameter = std::string("8");
        state.chooserForm.dowelTieSpacing = "200";
        // The questions of confirming are answered "yes" by an interface of their own, so `ui`
        // keeps its defaults for the command under test and collects nothing from this step.
        fundo::ScriptedUserInterface yes;
        yes.defaultYesNo = true;
        fundo::ConfirmChooser(state.problem, state.chooserForm, state.drawingParameters, yes);
        state.problem.title.footingMark = "M2";
        state.problem.title.drafter = "Đỗ Văn Vẽ";
        state.problem.title.drawingNumber = "KC-07";
        state.problem.title.designStage = "TKKT";
        state.problem.title.sheetNumber = "3/9";
        // Notices from reading and calculating are dropped, because the tests compare the whole
        // list of notices with what one export should say.
        ui.notices.clear();
        // Taken after the calculation and before any export, so that Names() can subtract these
        // files and show just what the command left behind.
        problemFiles = dir.Names();
        state.lastDir = Q(dir.path());
        window = std::make_unique<fundo::SheetWindow>(state, ui, help);
        // A fixed screen size keeps the window from depending on the machine that runs the tests.
        window->screenSize = [] { return QSize(1024, 768); };
        // The hooks take the place of modal dialogs, which would otherwise wait for a user. They
        // capture the fixture itself, so it must stay where it was built. `writeDxf` is not
        // touched here; tests that need a certain writer set it themselves.
        fundo::ConstructionExportHooks& hooks = window->constructionHooks;
        hooks.askPaper = [this](PaperSize proposed) {
            ++papersAsked;
            proposedPaper = proposed;
            return nextPaper;
        };
        hooks.askSaveFileName = [this](const QString& title, const QString& proposed, const QString& filter,
                                       QString* selected) {
            ++savesAsked;
            saveTitle = title;
            proposedPath = proposed;
            saveFilter = filter;
            *selected = nextFilter;
            return nextSave;
        };
        hooks.confirmOverwrite = [this](const QString&) {
            ++overwritesAsked;
            return overwrite;
        };
    }
    // Hidden here, while every member still exists; the members are destroyed only after this body
    // ends.
    ~Fixture() { window->hide(); }
    QString File(const char* name) const { return Q(dir.File(name)); }
    QString Run() { return window->ExportConstructionSheet(); }
    // The folder's files besides the data file and its reports.
    std::vector<std::string> Names() const {
        // The order of dir.Names() is kept, and the tests compare whole lists, so their expected
        // names have to stand in that order.
        std::vector<std::string> names;
        for (const std::string& n : dir.Names()) {
            if (std::find(problemFiles.begin(), problemFiles.end(), n) == problemFiles.end()) {
                names.push_back(n);
            }
        }
        return names;
    }
    std::vector<std::string> problemFiles;
};

// Runs `body` on the modal window once it is up, then closes it if the body
// left it open; false when it never came.
bool WhileModal(const std::function<void()>& open, const std::function<void(QWidget*)>& body) {
    bool ran = false;
    // `open` is expected to block in the dialog's own event loop, and the zero timer fires once
    // that loop runs. The captures by reference hold because the dialog is closed before open()
    // returns. A failed QVERIFY leaves just this lambda, so `ran` stays false and the caller's
    // check reports it.
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        QVERIFY(dialog != nullptr);
        ran = true;
        body(dialog);
        // A button clicked by the body may have closed the dialog already. Otherwise it is closed
        // here, also when a check inside the body failed and returned early, as open() would not
        // return with the dialog still up.
        if (dialog->isVisible()) {
            dialog->close();
        }
    });
    open();
    return ran;
}

}  // namespace

// Qt Test runs each private slot as a test of its own. Those that run the export build a fresh
// Fixture, so answers, counters and files do not pass from one to the next.
class ConstructionExportTest : public QObject {
    Q_OBJECT
private slots:
    void commandInTheDrawingWindow() {
        Fixture f;
        auto* action = f.window->findChild<QAction*>("mnuthicong");
        QVERIFY(action != nullptr);
        QCOMPARE(action->text(), QStringLiteral("&Bản vẽ thi công..."));
        QCOMPARE(action->statusTip(), QStringLiteral("Bản vẽ thi công theo tỷ lệ, có khung tên, ra tệp PDF hoặc DXF"));
        // Beside the other files the window writes, before its help.
        const QList<QAction*> menu = f.window->findChild<QMenuBar*>()->actions();
        QCOMPARE(menu.indexOf(action), menu.indexOf(f.window->findChild<QAction*>("mnudxf")) + 1);
        QCOMPARE(menu.indexOf(action) + 1, menu.indexOf(f.window->findChild<QAction*>("mnugiup")));
        // It runs the command: the paper is asked for (here: cancelled).
        f.nextPaper.reset();
        // One question about paper and none about a file shows that the action reaches the export
        // and that cancelling ends it at the first step.
        action->trigger();
        QCOMPARE(f.papersAsked, 1);
        QCOMPARE(f.savesAsked, 0);
        QVERIFY(f.ui.notices.empty());
    }

    void fileNameAndType() {
        // A name with either extension, in any case, is kept; any other
        // gets the chosen filter's.
        const QString pdf = QString::fromUtf8(fundo::kConstructionPdfFilter);
        const QString dxf = QString::fromUtf8(fundo::kConstructionDxfFilter);
        // Only the last extension of the file name counts. "/a/mong.pdf.x" ends in neither type
        // and gets ".dxf" added, the dot in the folder "/a.dxf" is ignored, and "/a/mong." gains
        // ".pdf" after its own dot. With no filter at all the type is PDF.
        const struct {
            const char* chosen;
            QString filter;
            const char* written;
        } names[] = {
            {"/a/mong", pdf, "/a/mong.pdf"},
            {"/a/mong", dxf, "/a/mong.dxf"},
            {"/a/mong.pdf", dxf, "/a/mong.pdf"},
            {"/a/mong.DXF", pdf, "/a/mong.DXF"},
            {"/a/mong.Pdf", pdf, "/a/mong.Pdf"},
            {"/a/mong.png", pdf, "/a/mong.png.pdf"},
            {"/a/mong.pdf.x", dxf, "/a/mong.pdf.x.dxf"},
            {"/a.dxf/mong", pdf, "/a.dxf/mong.pdf"},
            {"/a/mong.", pdf, "/a/mong..pdf"},
            {"/a/mong", QString(), "/a/mong.pdf"},
        };
        for (const auto& n : names) {
            QCOMPARE(fundo::ConstructionExportPath(QString::fromUtf8(n.chosen), n.filter),
                     QString::fromUtf8(n.written));
        }
        QCOMPARE(fundo::ConstructionExportFilter(), QStringLiteral("Tài liệu PDF (*.pdf);;Bản vẽ DXF (*.dxf)"));

        // Proposed beside the data file; a problem never saved has no
        // folder and goes to the last folder.
        const struct {
            const char* dataFile;
            const char* proposed;
        } proposals[] = {
            {"/du an/Móng M1.FDO", "/du an/Móng M1 - thi cong.pdf"},
            {"/du an/mong.v2.FDO", "/du an/mong.v2 - thi cong.pdf"},
            {"/du an/mong", "/du an/mong - thi cong.pdf"},
            {"Baitoan1", "/cuoi/Baitoan1 - thi cong.pdf"},
        };
        // Only the last extension is dropped: "mong.v2.FDO" keeps "mong.v2". "Baitoan1" carries no
        // folder, so the second argument, "/cuoi", supplies it.
        for (const auto& p : proposals) {
            QCOMPARE(fundo::ConstructionProposedPath(p.dataFile, QStringLiteral("/cuoi")),
                     QString::fromUtf8(p.proposed));
        }
    }

    void writesThePdfOnThePaperChosen() {
        Fixture f;
        // Each paper at its true size; the one written is proposed next.
        const struct {
            PaperSize paper;
            const char* file;
            QSize mm;
            // The paper of the run before: the first run finds the default A3, and papers A3, A2,
            // A3, A2 therefore give proposals A3, A3, A2, A3. The rows depend on this order and on
            // sharing one fixture.
            PaperSize proposed;
        } runs[] = {
            {PaperSize::A3, "a3", QSize(420, 297), PaperSize::A3},
            {PaperSize::A2, "a2.PDF", QSize(594, 420), PaperSize::A3},
            {PaperSize::A3, "a3b.pdf", QSize(420, 297), PaperSize::A2},
            {PaperSize::A2, "lai", QSize(594, 420), PaperSize::A3},
        };
        for (const auto& r : runs) {
            f.nextPaper = r.paper;
            f.nextSave = f.File(r.file);
            const QString written = f.Run();
            QCOMPARE(f.proposedPaper, std::optional<PaperSize>(r.proposed));
            // Enough for the names in this table, where a dot means a PDF extension. The bare name
            // is tested, not the full path, since the scratch folder could hold a dot.
            const QString expected = QString::fromUtf8(r.file).contains('.') ? f.File(r.file) : f.File(r.file) + ".pdf";
            QCOMPARE(written, expected);
            QCOMPARE(Bytes(written).left(5), QByteArray("%PDF-"));
            QCOMPARE(PdfPageMm(written), r.mm);
            QCOMPARE(f.window->constructionPaper, r.paper);
            QCOMPARE(f.ui.notices,
                     std::vector<std::string>{"Đã ghi bản vẽ thi công (khổ " +
                                              std::string(fundo::PaperOf(r.paper).name) + "): " + S(expected)});
            f.ui.notices.clear();
        }
        QCOMPARE(f.saveTitle, QStringLiteral("Ghi bản vẽ thi công"));
        QCOMPARE(f.proposedPath, f.File("bai - thi cong.pdf"));
        QCOMPARE(f.saveFilter, fundo::ConstructionExportFilter());
        // The four names differ and none existed before, so no run had a reason to ask.
        QCOMPARE(f.overwritesAsked, 0);
        // Nothing beside the files asked for (no temporary file left).
        QCOMPARE(f.Names(), (std::vector<std::string>{"a2.PDF", "a3.pdf", "a3b.pdf", "lai.pdf"}));
    }

    void sheetHoldsTheConfirmedBarsAndTheTitle() {
        Fixture f;
        // The notes are changed after `in` is built and still expected in the result below, which
        // holds only if SheetInput refers to the problem instead of copying it.
        const fundo::SheetInput in{f.state.problem, f.state.drawingParameters, f.state.chooserForm.dowels};
        f.state.problem.drawing.notes = "- ghi chú một\n- ghi chú hai";
        const fundo::ConstructionInput c = fundo::ConstructionInputOf(in, PaperSize::A2);
        QCOMPARE(c.paper, PaperSize::A2);
        QVERIFY(c.title == f.state.problem.title);
        // The notes are one text in the problem and one entry per line on the sheet, split at the
        // line break.
        QCOMPARE(c.notes, (std::vector<std::string>{"- ghi chú một", "- ghi chú hai"}));
        QCOMPARE(c.footing.alongAYM.count, fundo::ConstructionFootingOf(in).alongAYM.count);
        QVERIFY(c.footing.dowels);

        // What the command writes: the sheet the DXF writer gets is the
        // PDF's, its title block from the title information.
        std::optional<fundo::ConstructionSheet> seen;
        std::string seenPath;
        // This writer copies the sheet and the path, as the checks run after the export has
        // returned. It also leaves a small file at the target, as a real writer would.
        f.window->constructionHooks.writeDxf = [&](const fundo::ConstructionSheet& sheet, const std::string& path) {
            seen = sheet;
            seenPath = path;
            fundo::WriteFileAtomically(path, "0\r\nEOF\r\n");
        };
        f.nextPaper = PaperSize::A2;
        // The filter is still the PDF one; the extension in the name is what sends this run to the
        // DXF writer.
        f.nextSave = f.File("mong.dxf");
        QCOMPARE(f.Run(), f.File("mong.dxf"));
        QVERIFY(seen.has_value());
        QCOMPARE(seenPath, S(f.File("mong.dxf")));
        QCOMPARE(seen->paper.size, PaperSize::A2);
        for (const char* text : {"Đỗ Văn Vẽ", "Số bản vẽ: KC-07", "Giai đoạn: TKKT", "Tờ: 3/9", "- ghi chú hai"}) {
            QVERIFY2(SheetHasText(*seen, text), text);
        }
        QCOMPARE(f.ui.notices, std::vector<std::string>{"Đã ghi bản vẽ thi công (khổ A2): " + S(f.File("mong.dxf"))});
    }

    // A build with the converter writes the DXF through it; without the
    // writer a DXF is refused with the notice.
    void dxfIsWrittenByTheConvertersWriter() {
        // The platform's hooks hold an empty writer in a build without the converter. The test is
        // then skipped, not failed.
        const auto writer = fundo::PlatformConstructionExportHooks(nullptr).writeDxf;
        if (!writer) {
            QSKIP("built without dxflib");
        }
        Fixture f;
        f.window->constructionHooks.writeDxf = writer;
        f.nextSave = f.File("mong");
        f.nextFilter = QString::fromUtf8(fundo::kConstructionDxfFilter);
        QCOMPARE(f.Run(), f.File("mong.dxf"));
        const QByteArray dxf = Bytes(f.File("mong.dxf"));
        // Dimensions must arrive as DXF DIMENSION entities, not as loose lines and text. A
        // complete DXF ends with EOF, followed by a line break that trimmed() removes.
        QVERIFY(dxf.contains("DIMENSION"));
        QVERIFY(dxf.trimmed().endsWith("EOF"));
    }

    void dxfWithoutItsWriterSaysSo() {
        Fixture f;
        f.window->constructionHooks.writeDxf = nullptr;
        fundo::WriteFileAtomically(S(f.File("cu.dxf")), "cũ");
        // By the name, or by the filter for a name without an extension;
        // asked before any overwriting question, nothing written.
        for (const auto& [name, filter] :
             {std::pair{"cu.dxf", fundo::kConstructionPdfFilter}, std::pair{"cu", fundo::kConstructionDxfFilter}}) {
            // Both rows lead to the same existing file, since "cu" becomes "cu.dxf". The zero
            // overwrite count below thus shows that the writer is looked for before the question
            // is put.
            f.nextSave = f.File(name);
            f.nextFilter = QString::fromUtf8(filter);
            QCOMPARE(f.Run(), QString());
            QCOMPARE(f.ui.notices, std::vector<std::string>{fundo::kConstructionDxfMissingNotice});
            f.ui.notices.clear();
        }
        QCOMPARE(f.overwritesAsked, 0);
        QCOMPARE(Bytes(f.File("cu.dxf")), QByteArray("cũ"));
        QCOMPARE(f.Names(), (std::vector<std::string>{"cu.dxf"}));
        QCOMPARE(f.window->constructionPaper, PaperSize::A3);
    }

    void cancelledOrRefusedWritesNothing() {
        Fixture f;
        // Different from the A3 picked below, so a paper stored before the file is really written
        // would show up in the check further down.
        f.window->constructionPaper = PaperSize::A2;
        // The paper dialog cancelled: no file asked for.
        f.nextPaper.reset();
        QCOMPARE(f.Run(), QString());
        QCOMPARE(f.savesAsked, 0);
        // The save dialog cancelled.
        f.nextPaper = PaperSize::A3;
        f.nextSave.clear();
        QCOMPARE(f.Run(), QString());
        QCOMPARE(f.savesAsked, 1);
        // An existing file kept on "No".
        fundo::WriteFileAtomically(S(f.File("cu.pdf")), "cũ");
        f.nextSave = f.File("cu.pdf");
        f.overwrite = false;
        QCOMPARE(f.Run(), QString());
        QCOMPARE(f.overwritesAsked, 1);
        QCOMPARE(Bytes(f.File("cu.pdf")), QByteArray("cũ"));
        QVERIFY(f.ui.notices.empty());
        // Nothing written, the paper proposed stays.
        QCOMPARE(f.window->constructionPaper, PaperSize::A2);
        // Replaced on "Yes".
        f.overwrite = true;
        // Same name and paper as the refused run; only the answer has changed. Now the file is
        // replaced and the paper remembered.
        QCOMPARE(f.Run(), f.File("cu.pdf"));
        QCOMPARE(Bytes(f.File("cu.pdf")).left(5), QByteArray("%PDF-"));
        QCOMPARE(f.window->constructionPaper, PaperSize::A3);
        QCOMPARE(f.Names(), (std::vector<std::string>{"cu.pdf"}));
    }

    void unwritableTargetSaysWhy() {
        Fixture f;
        const struct {
            const char* what;
            QString path;
            const char* dxf;  // a DXF writer failing, or none
        } cases[] = {
            {"a folder that does not exist", f.File("khong co/ban ve.pdf"), nullptr},
            {"a folder of that name", f.File("thu muc.pdf"), nullptr},
            {"the DXF writer failing", f.File("ban ve.dxf"), "đĩa đầy"},
        };
        // Made before the loop, so the second case finds a folder where the file should go.
        QVERIFY(QDir().mkdir(f.File("thu muc.pdf")));
        for (const auto& c : cases) {
            f.ui.notices.clear();
            f.nextSave = c.path;
            if (c.dxf != nullptr) {
                const std::string reason = c.dxf;
                // The writer reports failure by throwing FileError. The export has to catch it and
                // turn it into one notice and an empty result. The reason is captured by value, so
                // the hook depends on no loop variable.
                f.window->constructionHooks.writeDxf = [reason](const fundo::ConstructionSheet&,
                                                                const std::string& path) {
                    throw fundo::FileError(path, reason);
                };
            }
            QCOMPARE(f.Run(), QString());
            QCOMPARE(f.ui.notices.size(), std::size_t{1});
            // rfind with position 0 tests for a prefix. The reason after the colon may come from
            // the system, so its wording is not compared.
            QVERIFY2(f.ui.notices[0].rfind("Không ghi được tệp " + S(c.path) + " : ", 0) == 0, c.what);
            // isFile() is false for a folder, so the second case passes although something of that
            // name exists.
            QVERIFY2(!QFileInfo(c.path).isFile(), c.what);
        }
        // None asked whether to overwrite a folder.
        QCOMPARE(f.overwritesAsked, 0);
        QCOMPARE(f.window->constructionPaper, PaperSize::A3);
        QCOMPARE(f.Names(), (std::vector<std::string>{"thu muc.pdf"}));
    }

    void footingTooLargeForThePaper() {
        // Refused before the file is asked for, the paper proposed kept;
        // the larger paper then takes it.
        const struct {
            // At the 1:100 named in the notice, 6 m takes 60 mm on paper and 12 m takes 120 mm.
            // Each pair holds a paper that refuses the footing and the next one that accepts it.
            double size;  // BXM = AYM, m
            PaperSize small, large;
        } footings[] = {{6, PaperSize::A4, PaperSize::A3}, {12, PaperSize::A3, PaperSize::A2}};
        for (const auto& footing : footings) {
            Fixture f;
            if (footing.size > 0) {
                // Only the dimensions change; nothing is calculated again, so the bars confirmed
                // by the fixture stay and the export gets past its check for bars.
                f.state.problem.work.BXM = f.state.problem.work.AYM = footing.size;
            }
            // Set to the larger paper, so the check after the refusal can tell "kept" from
            // "replaced by the smaller one picked".
            f.window->constructionPaper = footing.large;
            f.nextPaper = footing.small;
            f.nextSave = f.File("lon.pdf");
            QCOMPARE(f.Run(), QString());
            QCOMPARE(f.ui.notices, std::vector<std::string>{"Móng quá lớn để vẽ trên khổ giấy " +
                                                            std::string(fundo::PaperOf(footing.small).name) +
                                                            " ở tỷ lệ 1:100: chọn khổ giấy lớn hơn"});
            QCOMPARE(f.savesAsked, 0);
            QCOMPARE(f.window->constructionPaper, footing.large);
            QVERIFY(f.Names().empty());
            f.ui.notices.clear();
            f.nextPaper = footing.large;
            QCOMPARE(f.Run(), f.File("lon.pdf"));
            QCOMPARE(f.savesAsked, 1);
        }
    }

    void barsNotConfirmedSaySo() {
        Fixture f;
        // Default parameters stand for bars never confirmed. No paper is asked for, so this check
        // comes before the first dialog.
        f.state.drawingParameters = fundo::DrawingParameters{};
        QCOMPARE(f.Run(), QString());
        QCOMPARE(f.ui.notices, std::vector<std::string>{fundo::kConstructionNoBarsNotice});
        QCOMPARE(f.papersAsked, 0);
    }

    void paperDialog() {
        ScratchDir dir;
        fundo::ScriptedUserInterface ui;
        fundo::HelpSystem help(Q(dir.path()) + "/", ui);
        fundo::ConstructionPaperDialog dialog(nullptr, &help);
        QCOMPARE(dialog.objectName(), QStringLiteral("frmthicong"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Bản vẽ thi công"));
        auto* list = dialog.findChild<QComboBox*>("cbokhogiay");
        QVERIFY(list != nullptr);
        QCOMPARE(dialog.findChild<QLabel*>("lblkhogiay")->buddy(), list);
        // The order of the list is A3, A4, A2, not by size. The `pick` values below are positions
        // in it: 0 is A3, 1 is A4 and 2 is A2.
        const QStringList papers = {QStringLiteral("A3 (420 × 297 mm)"), QStringLiteral("A4 (297 × 210 mm)"),
                                    QStringLiteral("A2 (594 × 420 mm)")};
        QCOMPARE(list->count(), papers.size());
        for (int i = 0; i < papers.size(); ++i) {
            QCOMPARE(list->itemText(i), papers[i]);
        }
        // Shown with the proposed paper; "Nhận" gives the one picked,
        // "Huỷ" and the close box none.
        const struct {
            PaperSize proposed;
            int pick;  // -1: left as shown
            const char* button;
            std::optional<PaperSize> result;
        } runs[] = {
            {PaperSize::A2, -1, "btnnhan", PaperSize::A2}, {PaperSize::A3, 1, "btnnhan", PaperSize::A4},
            {PaperSize::A4, 2, "btnnhan", PaperSize::A2},  {PaperSize::A4, 0, "btnhuy", std::nullopt},
            {PaperSize::A3, 2, nullptr, std::nullopt},
        };
        for (const auto& r : runs) {
            // Starts as A3, which no row expects, so a result left unset could not pass by chance.
            std::optional<PaperSize> result = PaperSize::A3;
            QVERIFY(WhileModal([&] { result = dialog.Ask(r.proposed); },
                               [&](QWidget* d) {
                                   QCOMPARE(d, &dialog);
                                   // One dialog serves all the rows, so this also checks that an
                                   // earlier pick is not carried over: the third row picks A2, and
                                   // the fourth must still open on A4.
                                   QCOMPARE(dialog.Chosen(), r.proposed);
                                   if (r.pick >= 0) {
                                       list->setCurrentIndex(r.pick);
                                   }
                                   // Without a button the body leaves the dialog open and
                                   // WhileModal closes it, which is the close box case: the A2
                                   // picked is discarded.
                                   if (r.button != nullptr) {
                                       dialog.findChild<QPushButton*>(r.button)->click();
                                   }
                               }));
            QCOMPARE(result, r.result);
        }
        QVERIFY(dialog.findChild<QPushButton*>("btnnhan")->isDefault());
        // F1 opens the construction drawing's page (here missing).
        QVERIFY(WhileModal([&] { dialog.Ask(PaperSize::A3); }, [&](QWidget*) { QTest::keyClick(list, Qt::Key_F1); }));
        QCOMPARE(ui.notices, std::vector<std::string>{"Không tìm thấy tệp trợ giúp " +
                                                      S(help.TopicPath(fundo::kConstructionHelpTopic))});
    }

    void paperIsRememberedInTheSettings() {
        // Settings: the key read trimmed, written once set.
        {
            // The spaces around "A2" are part of the test: the value must come back without them.
            fundo::IniFile ini = fundo::IniFile::Parse(QStringLiteral("[ConstructionDrawing]\r\nPaper= A2 \r\n"));
            fundo::Settings s = fundo::Settings::FromIni(ini);
            QCOMPARE(s.constructionPaper, QStringLiteral("A2"));
            fundo::IniFile empty;
            fundo::Settings{}.ToIni(empty);
            QVERIFY(!empty.Has(QStringLiteral("ConstructionDrawing"), QStringLiteral("Paper")));
        }
        // The main window proposes the paper kept, keeps the one last
        // written, and writes no key for a user who never left A3.
        const struct {
            // "a4" is understood in any case and written back as "A4". "B5" is no known paper, so
            // A3 is proposed and then replaces it. A3 is left unwritten only in the first row,
            // where no key existed; the third row writes it over "A2".
            const char* stored;  // the settings file's value; nullptr: no key
            PaperSize proposed;
            PaperSize written;
            const char* kept;  // nullptr: no key
        } runs[] = {
            {nullptr, PaperSize::A3, PaperSize::A3, nullptr}, {nullptr, PaperSize::A3, PaperSize::A2, "A2"},
            {"A2", PaperSize::A2, PaperSize::A3, "A3"},       {"a4", PaperSize::A4, PaperSize::A4, "A4"},
            {"B5", PaperSize::A3, PaperSize::A3, "A3"},
        };
        for (const auto& r : runs) {
            ScratchDir dir;
            fundo::ScriptedUserInterface ui;
            const QString ini = Q(dir.File("fundo.INI"));
            if (r.stored != nullptr) {
                fundo::IniFile file;
                file.Set(QStringLiteral("ConstructionDrawing"), QStringLiteral("Paper"), QString::fromUtf8(r.stored));
                file.Save(ini);
            }
            fundo::MainWindowOptions options;
            options.programDir = Q(dir.path()) + "/";
            options.settingsPath = ini;
            // Keeps the window from starting its version check during the test.
            options.startVersionCheck = false;
            auto window = std::make_unique<fundo::MainWindow>(options, &ui);
            QCOMPARE(window->sheetWindow().constructionPaper, r.proposed);
            // Stands in for an export, which stores the paper it wrote in this same field.
            window->sheetWindow().constructionPaper = r.written;
            // Closing is what saves the settings, so the file is read back only after it.
            window->close();
            const fundo::IniFile after = fundo::IniFile::Load(ini);
            QCOMPARE(after.Has(QStringLiteral("ConstructionDrawing"), QStringLiteral("Paper")), r.kept != nullptr);
            if (r.kept != nullptr) {
                QCOMPARE(after.Value(QStringLiteral("ConstructionDrawing"), QStringLiteral("Paper")),
                         QString::fromUtf8(r.kept));
            }
        }
    }
};
// The class is declared in a .cpp, so the output of moc has to be included below; without it the
// code behind Q_OBJECT would be undefined at link time.
FUNDO_SHELL_TEST(ConstructionExportTest);

#include "construction_export_test.moc"
