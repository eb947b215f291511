// fundo-draw's reinforcement sheet: the files it writes, and the chooser
// form's rules applied to its options (notices, questions, exit codes).
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include <functional>
#include <string>

#include "drawing/drawing_parameters.h"
#include "engine/calculation.h"
#include "model/data_file.h"
#include "model/file_io.h"
#include "model/scripted_ui.h"
#include "tests/common/scratch_dir.h"
#include "tests/shell/shell_test.h"

using fundo::testing::ScratchDir;

namespace {

// The shipped examples: rectangular column (BXM 3.585, AYM 4.302 and HZM
// 0.356 m computed, 14 rows in each candidate list) and circular column.
const char* kRect = "vidu_thietke_cotchunhat.FDO";
const char* kRound = "vidu_thietke_cottron.FDO";

struct Run {
    int code = -1;
    QString out;
    QString err;
};

// Copies of the examples in a scratch folder: the calculation writes its
// reports beside the data file.
struct Folder {
    ScratchDir dir;
    Folder() {
        for (const char* name : {kRect, kRound}) {
            fundo::WriteFileAtomically(dir.File(name), fundo::ReadWholeFile(std::string(FUNDO_DATA_DIR) + "/" + name));
        }
    }
    QString File(const QString& name) const { return QString::fromStdString(dir.File(name.toStdString())); }

    Run Draw(const QStringList& args) const {
        QProcess process;
        process.setWorkingDirectory(QString::fromStdString(dir.path()));
        process.start(QStringLiteral(FUNDO_DRAW_BIN), args);
        Run r;
        if (process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit) {
            r.code = process.exitCode();
        }
        r.out = QString::fromUtf8(process.readAllStandardOutput());
        r.err = QString::fromUtf8(process.readAllStandardError());
#ifdef _WIN32
        // A Windows program's console output ends its lines with CR LF.
        r.out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        r.err.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
#endif
        return r;
    }
};

QByteArray Content(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Bars that give more steel than computed in both directions of kRect.
const QStringList kEnoughBars = {"--bars-bxm", "20/120", "--bars-aym", "20/120"};

// `args` with the bars of kEnoughBars for each direction that they choose
// nothing for (each option may be given once).
QStringList WithEnoughBars(const QStringList& args) {
    QStringList out;
    if (!args.contains("--row-bxm") && !args.contains("--bars-bxm")) out += QStringList{"--bars-bxm", "20/120"};
    if (!args.contains("--row-aym") && !args.contains("--bars-aym")) out += QStringList{"--bars-aym", "20/120"};
    return out + args;
}

const QString kQuestionNo = QStringLiteral(" : không");
const QString kQuestionYes = QStringLiteral(" : có");

QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

// The texts of an SVG figure in drawing order, joined (the canvas writes
// text a character at a time).
QString SvgText(const QString& path) {
    const QString svg = QString::fromUtf8(Content(path));
    QString text;
    const QRegularExpression element(QStringLiteral(">([^<]*)</text>"));
    for (const QRegularExpressionMatch& m : element.globalMatch(svg)) {
        text += m.captured(1);
    }
    return text;
}

// kRect saved as `name` with the choices `edit` makes in the chooser after
// its calculation, confirmed with "Nhận" and kept as the window keeps them.
void SaveWithChoices(const Folder& folder, const char* name,
                     const std::function<void(fundo::Problem&, fundo::ChooserForm&)>& edit) {
    fundo::Problem p;
    fundo::ScriptedUserInterface ui;
    ui.defaultYesNo = true;
    QVERIFY(fundo::ReadDataFile(p, folder.dir.File(kRect), ui) == fundo::ReadResult::Loaded);
    QVERIFY(fundo::RunCalculation(p, ui));
    const fundo::ChooserBasis basis = fundo::CalculatedBasis(p);
    fundo::ChooserForm form;
    fundo::ShowChooser(p, form);
    edit(p, form);
    fundo::DrawingParameters params;
    QVERIFY(fundo::ConfirmChooser(p, form, params, ui).confirmed);
    fundo::KeepConfirmedChoices(p, form, basis);
    fundo::WriteDataFile(p, folder.dir.File(name));
}

}  // namespace

class SheetDrawToolTest : public QObject {
    Q_OBJECT
private slots:
    void writesTheSheetInTheFormatOfItsExtension() {
        const Folder folder;
        const struct {
            QStringList args;
            const char* file;
            QByteArray magic;
            QSize png;  // pixel size of a PNG, empty for other formats
        } runs[] = {
            {{"--sheet", "a.png"}, "a.png", "\x89PNG", QSize(800, 600)},
            {{"--screen", "1024x768", "--sheet", "b.png"}, "b.png", "\x89PNG", QSize(1024, 768)},
            {{"--screen", "1000x700", "--sheet", "c.png"}, "c.png", "\x89PNG", QSize(1000, 700)},
            {{"--sheet", "d.svg"}, "d.svg", "<?xml", QSize()},
            {{"--sheet", "e.WMF"}, "e.WMF", QByteArray("\x01\x00\x00\x00", 4), QSize()},
            {{"--sheet", "f.emf"}, "f.emf", QByteArray("\x01\x00\x00\x00", 4), QSize()},
            {{"--sheet", "g.pdf"}, "g.pdf", "%PDF", QSize()},
        };
        for (const auto& run : runs) {
            const Run r = folder.Draw(run.args + kEnoughBars + QStringList{kRect});
            QCOMPARE(r.code, 0);
            const QByteArray content = Content(folder.File(run.file));
            QVERIFY2(content.startsWith(run.magic), run.file);
            if (run.magic.startsWith('\x01')) {
                QCOMPARE(content.mid(40, 4), QByteArray(" EMF"));
            }
            if (!run.png.isEmpty()) {
                QCOMPARE(QImage(folder.File(run.file)).size(), run.png);
            }
        }
        // A circular column with dowels, and the stress diagram beside the
        // sheet in one run; the dowels are drawn only when asked for.
        QCOMPARE(folder.Draw({"--sheet", "tron.svg", "--dowels", "20/8/8/200", "--stress", "us.svg", kRound}).code, 0);
        QVERIFY(Content(folder.File("us.svg")).startsWith("<?xml"));
        QCOMPARE(folder.Draw({"--sheet", "tron-khong.svg", kRound}).code, 0);
        QVERIFY(Content(folder.File("tron.svg")).startsWith("<?xml"));
        QVERIFY(Content(folder.File("tron.svg")) != Content(folder.File("tron-khong.svg")));
    }

    void printsTheSheetOnOneLandscapePage() {
        const Folder folder;
        Run r = folder.Draw(QStringList{"--sheet-print", "in.pdf", "--dowels", "16/4/6/150"} + kEnoughBars +
                            QStringList{kRect});
        QCOMPARE(r.code, 0);
        const QByteArray pdf = Content(folder.File("in.pdf"));
        QVERIFY(pdf.startsWith("%PDF"));
        const QString text = QString::fromLatin1(pdf);
        QCOMPARE(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))), 1);
        const QRegularExpressionMatch box =
            QRegularExpression(QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)")).match(text);
        QVERIFY(box.hasMatch());
        // A4 landscape in points: 842 x 595.
        QCOMPARE(qRound(box.captured(1).toDouble()), 842);
        QCOMPARE(qRound(box.captured(2).toDouble()), 595);

        // The printed sheet is PDF only; nothing is written otherwise.
        for (const char* name : {"in.png", "in.svg", "in.WMF"}) {
            r = folder.Draw({"--sheet-print", name, kRect});
            QCOMPARE(r.code, 2);
            QVERIFY(!QFile::exists(folder.File(name)));
        }
    }

    // Each entry the form refuses, beside its nearest accepted neighbour.
    void entriesAreJudgedByTheForm() {
        const Folder folder;
        const QString steps = Q(fundo::kStepHeightNotice);
        const QString config = Q(fundo::kConfigurationNotice);
        const QString dowels = Q(fundo::kDowelNotice);
        const QString sizes = Q(fundo::kSizeNotice);
        const struct {
            QStringList args;  // with the bars of kEnoughBars they do not replace
            int code;
            QString notice;  // empty: no notice at all
        } cases[] = {
            // Bar diameter and spacing of a manual entry.
            {{"--bars-bxm", "0/120"}, 2, config},
            {{"--bars-bxm", "1/120", "--accept-smaller"}, 0, {}},
            {{"--bars-aym", "20/0.99"}, 2, config},
            {{"--bars-aym", "20/1"}, 0, {}},
            {{"--bars-aym", "/120"}, 2, config},
            {{"--bars-bxm", "20/abc"}, 2, config},
            // Dowels: at least 4 bars, every field a whole number from 1.
            {{"--dowels", "20/3/8/200"}, 2, dowels},
            {{"--dowels", "20/4/8/200"}, 0, {}},
            {{"--dowels", "0/4/8/200"}, 2, dowels},
            {{"--dowels", "20/4/8/"}, 2, dowels},
            {{"--dowels", "20/4.5/8/200"}, 2, dowels},
            // Edge height: above 0 and at most 0.001 above the entered height.
            {{"--size-hzm", "0.5", "--step-height", "0.5"}, 0, {}},
            {{"--size-hzm", "0.5", "--step-height", "0.501"}, 0, {}},
            {{"--size-hzm", "0.5", "--step-height", "0.502"}, 2, steps},
            {{"--size-hzm", "0.5", "--step-height", "0"}, 2, steps},
            {{"--step-height", "x"}, 2, steps},
            {{"--size-hzm", "0", "--step-height", "0.3"}, 2, steps},
            // Sizes: above 0 and not beyond 1000 m.
            {{"--size-bxm", "0"}, 2, sizes},
            {{"--size-aym", "-4"}, 2, sizes},
            {{"--size-bxm", "1000"}, 0, {}},
            {{"--size-bxm", "1000.001"}, 2, sizes},
            {{"--size-hzm", "1001", "--step-height", "0.5"}, 2, sizes},
            // Candidate rows: the last row exists; once their spacing is
            // rounded, row 1 along BXM and row 2 along AYM give less steel
            // than computed (the question's "no").
            {{"--row-bxm", "14", "--row-aym", "14"}, 0, {}},
            {{"--row-bxm", "2", "--row-aym", "3"}, 0, {}},
            {{"--row-bxm", "1", "--row-aym", "3"}, 1, {}},
            {{"--row-bxm", "2", "--row-aym", "2"}, 1, {}},
        };
        for (const auto& c : cases) {
            // A row or bars replace the manual bars of their direction.
            QFile::remove(folder.File("out.svg"));
            const Run r = folder.Draw(QStringList{"--sheet", "out.svg"} + WithEnoughBars(c.args) + QStringList{kRect});
            const QString what = c.args.join(' ') + " -> " + r.err;
            QVERIFY2(r.code == c.code, qPrintable(what));
            for (const QString& notice : {steps, config, dowels, sizes}) {
                QVERIFY2(r.err.contains(notice) == (notice == c.notice), qPrintable(what));
            }
            QVERIFY2(QFile::exists(folder.File("out.svg")) == (c.code == 0), qPrintable(what));
        }
    }

    // Option values that never reach the form, and options in conflict.
    void badArgumentsAreRefusedWithAMessage() {
        const Folder folder;
        fundo::WriteFileAtomically(folder.dir.File("latin1.txt"), "Ghi ch\xfa\r\n");
        // One byte beyond the bound, and exactly on it.
        fundo::WriteFileAtomically(folder.dir.File("dai.txt"), std::string(64 * 1024, '-') + "\n");
        fundo::WriteFileAtomically(folder.dir.File("vua.txt"), std::string(64 * 1024 - 1, '-') + "\n");
        const struct {
            QStringList args;
            const char* message;
        } cases[] = {
            {{"--sheet", "a.png", "--bars-bxm", "16"}, "Giá trị không hợp lệ của --bars-bxm"},
            {{"--sheet", "a.png", "--bars-bxm", "16/200/3"}, "Giá trị không hợp lệ của --bars-bxm"},
            {{"--sheet", "a.png", "--dowels", "20/4/8"}, "Giá trị không hợp lệ của --dowels"},
            {{"--sheet", "a.png", "--row-aym", "0"}, "Giá trị không hợp lệ của --row-aym"},
            {{"--sheet", "a.png", "--row-aym", "1.5"}, "Giá trị không hợp lệ của --row-aym"},
            {{"--sheet", "a.png", "--row-bxm", "15"}, "không có dòng 15"},
            {{"--sheet", "a.png", "--row-bxm", "3", "--bars-bxm", "16/200"}, "không cả hai"},
            {{"--stress", "a.png", "--bars-bxm", "16/200"}, "chỉ dùng cùng --sheet"},
            {{"--sheet", "a.txt"}, "Kiểu tệp không được hỗ trợ"},
            {{"--sheet", "a.png", "--screen", "8193x600"}, "Giá trị không hợp lệ của --screen"},
            {{"--sheet", "a.png", "--notes", "khong-co.txt"}, "Không đọc được tệp"},
            {{"--sheet", "a.png", "--notes", "latin1.txt"}, "không phải văn bản UTF-8"},
            {{"--sheet", "a.png", "--notes", "dai.txt"}, "lớn hơn 64 KiB"},
            {{"--sheet", "a.png", "--size-bxm"}, "Thiếu giá trị sau --size-bxm"},
        };
        for (const auto& c : cases) {
            const QStringList args =
                c.args.contains("--size-bxm") ? QStringList{kRect} + c.args : c.args + QStringList{kRect};
            const Run r = folder.Draw(args);
            QVERIFY2(r.code == 2, qPrintable(c.args.join(' ')));
            QVERIFY2(r.err.contains(Q(c.message)), qPrintable(c.args.join(' ') + " -> " + r.err));
            QVERIFY(!QFile::exists(folder.File("a.png")));
        }
        // The largest screen and the largest notes file accepted.
        QCOMPARE(folder
                     .Draw(QStringList{"--screen", "8192x600", "--sheet", "a.png", "--notes", "vua.txt"} + kEnoughBars +
                           QStringList{kRect})
                     .code,
                 0);
    }

    // Each option at most once: a second use is refused before anything is
    // calculated or written; the same option once is accepted (with the
    // default rows, so no bars are needed).
    // The construction sheet goes to a PDF or a DXF by the extension, in
    // any case; another extension is refused before anything is drawn, and
    // a footing too large for the paper keeps the old file.
    void writesTheConstructionSheetAsPdfOrDxf() {
        const Folder folder;
        const struct {
            QStringList args;
            const char* file;
            QByteArray magic;
        } runs[] = {
            {{"--construction", "thi cong.dxf"}, "thi cong.dxf", "999\ndxflib"},
            {{"--construction", "M1.DXF", "--paper", "a2"}, "M1.DXF", "999\ndxflib"},
            {{"--construction", "thi cong.pdf"}, "thi cong.pdf", "%PDF"},
        };
        for (const auto& run : runs) {
            fundo::WriteFileAtomically(folder.dir.File(run.file), "old");
            const Run r = folder.Draw(run.args + kEnoughBars + QStringList{kRect});
            QVERIFY2(r.code == 0, qPrintable(run.args.join(' ') + " -> " + r.err));
            const QByteArray content = Content(folder.File(run.file));
            QVERIFY2(content.startsWith(run.magic), run.file);
            if (run.magic.startsWith("999")) {
                QVERIFY(content.contains("\nAC1009\n"));
                QVERIFY(content.contains("\nDIMENSION\n"));
                QVERIFY(content.contains(Q("\\U+00D8").toUtf8()));
                QVERIFY(content.endsWith("\nEOF\n"));
            }
        }
        // The paper's scale is in the title block: A2 at a larger one than A3.
        QVERIFY(Content(folder.File("thi cong.dxf")).contains("T\\U+1EF7 l\\U+1EC7: 1:50"));
        QVERIFY(Content(folder.File("M1.DXF")).contains("T\\U+1EF7 l\\U+1EC7: 1:25"));

        for (const char* refused : {"thi cong.svg", "thi cong.dxf.txt", "dxf"}) {
            const Run r = folder.Draw(QStringList{"--construction", refused} + kEnoughBars + QStringList{kRect});
            QCOMPARE(r.code, 2);
            QVERIFY2(r.err.contains(Q("Bản vẽ thi công chỉ ghi được ra tệp PDF hoặc DXF: ") + refused + "\n"),
                     qPrintable(r.err));
            QVERIFY(!QFile::exists(folder.File(refused)));
        }

        fundo::WriteFileAtomically(folder.dir.File("a4.dxf"), "old");
        // A footing of 9 m by 9 m has no room on an A4.
        const Run small = folder.Draw({"--construction", "a4.dxf", "--paper", "A4", "--bars-bxm", "20/120",
                                       "--bars-aym", "20/120", "--size-bxm", "9", "--size-aym", "9", kRect});
        QCOMPARE(small.code, 2);
        QVERIFY2(small.err.contains(Q("Móng quá lớn để vẽ trên khổ giấy A4")), qPrintable(small.err));
        QCOMPARE(Content(folder.File("a4.dxf")), QByteArray("old"));
    }

    void anOptionGivenTwiceIsRefused() {
        const Folder folder;
        fundo::WriteFileAtomically(folder.dir.File("traloi.txt"), "");
        fundo::WriteFileAtomically(folder.dir.File("ghichu.txt"), "- Ghi chú\n");
        const QStringList sheet = {"--sheet", "a.svg"};
        const struct {
            QStringList once;   // the option with a value, and an output when it is none
            QStringList again;  // the option a second time
        } cases[] = {
            {{"--sheet", "a.svg"}, {"--sheet", "b.svg"}},
            {{"--sheet-print", "a.pdf"}, {"--sheet-print", "b.pdf"}},
            {{"--stress", "a.svg"}, {"--stress", "b.svg"}},
            {{"--stress-print", "a.pdf"}, {"--stress-print", "b.pdf"}},
            {{"--kqv", "a.kqv"}, {"--kqv", "b.kqv"}},
            {{"--dxf", "a.dxf"}, {"--dxf", "b.dxf"}},
            {{"--kqv", "a.kqv", "--scale", "25"}, {"--scale", "50"}},
            {{"--kqv", "a.kqv", "--text-height", "2"}, {"--text-height", "3"}},
            {sheet + QStringList{"--screen", "1024x768"}, {"--screen", "640x480"}},
            {sheet + QStringList{"--answers", "traloi.txt"}, {"--answers", "traloi.txt"}},
            {sheet + QStringList{"--row-bxm", "2"}, {"--row-bxm", "3"}},
            {sheet + QStringList{"--row-aym", "3"}, {"--row-aym", "4"}},
            {sheet + QStringList{"--bars-bxm", "20/120"}, {"--bars-bxm", "16/150"}},
            {sheet + QStringList{"--bars-aym", "20/120"}, {"--bars-aym", "16/150"}},
            {sheet + QStringList{"--size-bxm", "3.6"}, {"--size-bxm", "3.7"}},
            {sheet + QStringList{"--size-aym", "4.4"}, {"--size-aym", "4.5"}},
            {sheet + QStringList{"--size-hzm", "0.4"}, {"--size-hzm", "0.5"}},
            {sheet + QStringList{"--step-height", "0.3"}, {"--step-height", "0.4"}},
            {sheet + QStringList{"--dowels", "20/8/8/200"}, {"--dowels", "16/4/6/150"}},
            {sheet + QStringList{"--notes", "ghichu.txt"}, {"--notes", "ghichu.txt"}},
            {sheet + QStringList{"--accept-smaller"}, {"--accept-smaller"}},
        };
        const auto removeOutputs = [&folder] {
            for (const char* name : {"a.svg", "b.svg", "a.pdf", "b.pdf", "a.kqv", "b.kqv", "a.dxf", "b.dxf"}) {
                QFile::remove(folder.File(name));
            }
        };
        for (const auto& c : cases) {
            const QString what = c.once.join(' ') + " " + c.again.join(' ');
            removeOutputs();
            Run r = folder.Draw(c.once + c.again + QStringList{kRect});
            QVERIFY2(r.code == 2, qPrintable(what + " -> " + r.err));
            QVERIFY2(r.err.contains(Q("Tham số ") + c.again.front() + Q(" được cho hai lần")),
                     qPrintable(what + " -> " + r.err));
            QVERIFY2(QDir(QString::fromStdString(folder.dir.path())).entryList({"a.*", "b.*"}).isEmpty(),
                     qPrintable(what));
            // Nothing was calculated either: no report beside the data file.
            QVERIFY2(!QFile::exists(folder.File("vidu_thietke_cotchunhat.RTC")), qPrintable(what));
            r = folder.Draw(c.once + QStringList{kRect});
            QVERIFY2(r.code == 0, qPrintable(c.once.join(' ') + " -> " + r.err));
            QFile::remove(folder.File("vidu_thietke_cotchunhat.RTC"));
        }
    }

    // Without row options each direction takes its first row whose steel the
    // form accepts without the steel-area question; every row before it is
    // one that the question would stop.
    void theDefaultRowsAreTheFirstWithEnoughSteel() {
        const Folder folder;
        const struct {
            const char* file;
            int bxm, aym;       // the rows taken by default
            QStringList later;  // later rows, also accepted
        } cases[] = {
            // Row 1 along BXM gives a little less steel once its spacing is
            // rounded; row 1 along AYM already gives enough.
            {kRect, 2, 1, {"--row-bxm", "3", "--row-aym", "3"}},
            {kRound, 1, 1, {"--row-bxm", "2", "--row-aym", "2"}},
        };
        const auto kqv = [&folder](const QStringList& rows, const char* file) {
            QFile::remove(folder.File("r.kqv"));
            const Run r = folder.Draw(QStringList{"--kqv", "r.kqv"} + rows + QStringList{file});
            return std::pair{r.code, Content(folder.File("r.kqv"))};
        };
        const auto rows = [](int bxm, int aym) {
            return QStringList{"--row-bxm", QString::number(bxm), "--row-aym", QString::number(aym)};
        };
        for (const auto& c : cases) {
            const auto [code, byDefault] = kqv({}, c.file);
            QCOMPARE(code, 0);
            QVERIFY(!byDefault.isEmpty());
            QCOMPARE(kqv(rows(c.bxm, c.aym), c.file), std::pair(0, byDefault));
            // A direction with its row named keeps the default of the other.
            QCOMPARE(kqv({"--row-bxm", QString::number(c.bxm)}, c.file), std::pair(0, byDefault));
            QCOMPARE(kqv({"--row-aym", QString::number(c.aym)}, c.file), std::pair(0, byDefault));
            for (int bxm = 1; bxm < c.bxm; ++bxm) {
                QCOMPARE(kqv(rows(bxm, c.aym), c.file).first, 1);
            }
            for (int aym = 1; aym < c.aym; ++aym) {
                QCOMPARE(kqv(rows(c.bxm, aym), c.file).first, 1);
            }
            const auto later = kqv(c.later, c.file);
            QCOMPARE(later.first, 0);
            QVERIFY2(later.second != byDefault, c.file);
        }
        // Bars typed for one direction: the other takes its default row, as
        // the user would copy its label into the manual edits.
        QCOMPARE(kqv({"--bars-aym", "12/47"}, kRect), kqv({"--bars-aym", "12/47", "--row-bxm", "2"}, kRect));
        QCOMPARE(kqv({"--bars-aym", "12/47"}, kRect).first, 0);
    }

    // Every shipped example draws with the defaults where its calculation
    // runs to the end: no steel question is asked; one that stops gives the
    // calculation's exit code.
    void everyShippedExampleDrawsWithTheDefaults() {
        const Folder folder;
        QStringList files;
        for (const QString& name : QDir(QStringLiteral(FUNDO_DATA_DIR)).entryList({"*.FDO"}, QDir::Files)) {
            files += QStringLiteral(FUNDO_DATA_DIR) + "/" + name;
        }
        const QDir examples(QStringLiteral(FUNDO_EXAMPLES_DIR));
        for (const QString& name : examples.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            files += examples.filePath(name + "/" + name + ".FDO");
        }
        QVERIFY(files.size() > 10);
        const QString steel = Q(fundo::kSmallerSteelQuestion);
        for (const QString& from : files) {
            const QString name = QFileInfo(from).fileName();
            const QString exitCode = QFileInfo(from).dir().filePath("exit_code");
            const int calculated = QFile::exists(exitCode) ? Content(exitCode).trimmed().toInt() : 0;
            fundo::WriteFileAtomically(folder.dir.File(name.toStdString()), fundo::ReadWholeFile(from.toStdString()));
            QFile::remove(folder.File("out.svg"));
            const Run r = folder.Draw({"--sheet", "out.svg", name});
            // Its calculation ends with fewer than 2 stress points: nothing to draw.
            const int expected = name == "check_pgl_negative.FDO" ? 1 : calculated;
            QVERIFY2(r.code == expected, qPrintable(name + " -> " + r.err));
            QVERIFY2(!r.err.contains(steel), qPrintable(name + " -> " + r.err));
            QVERIFY2(QFile::exists(folder.File("out.svg")) == (expected == 0), qPrintable(name));
        }
    }

    // The form's four questions: "no" unless --accept-smaller. A smaller
    // size answered "no" keeps the computed one and the sheet is drawn; less
    // steel answered "no" ends the run without a sheet.
    void smallerThanComputedIsNeverDrawnSilently() {
        const Folder folder;
        const QString bxm = Q(fundo::kSmallerBXMQuestion);
        const QString aym = Q(fundo::kSmallerAYMQuestion);
        const QString hzm = Q(fundo::kSmallerHZMQuestion);
        const QString steel = Q(fundo::kSmallerSteelQuestion);
        const struct {
            QStringList args;  // with the bars of kEnoughBars they do not replace
            int code;
            QStringList asked;  // the questions with their answers, in order
        } cases[] = {
            // The computed BXM rounded to three decimals is not smaller.
            {{"--size-bxm", "3.585", "--size-aym", "4.302"}, 0, {}},
            {{"--size-bxm", "3.584", "--size-aym", "4.302"}, 0, {bxm + kQuestionNo}},
            {{"--size-bxm", "3.584", "--size-aym", "4.302", "--accept-smaller"}, 0, {bxm + kQuestionYes}},
            // The prefilled AYM, 4.3, is below the computed 4.302.
            {{}, 0, {aym + kQuestionNo}},
            {{"--accept-smaller"}, 0, {aym + kQuestionYes}},
            {{"--size-aym", "4.4", "--size-hzm", "0.3", "--step-height", "0.3"}, 0, {hzm + kQuestionNo}},
            {{"--size-aym", "4.4", "--size-hzm", "0.3", "--step-height", "0.3", "--accept-smaller"},
             0,
             {hzm + kQuestionYes}},
            // 10 mm at 200 mm is far less steel along BXM.
            {{"--size-aym", "4.4", "--bars-bxm", "10/200"}, 1, {steel + kQuestionNo}},
            {{"--size-aym", "4.4", "--bars-bxm", "10/200", "--accept-smaller"}, 0, {steel + kQuestionYes}},
            // Every question in the form's order.
            {{"--size-bxm", "3", "--size-aym", "4", "--size-hzm", "0.3", "--step-height", "0.3", "--bars-aym",
              "10/300"},
             1,
             {bxm + kQuestionNo, aym + kQuestionNo, hzm + kQuestionNo, steel + kQuestionNo}},
        };
        for (const auto& c : cases) {
            QFile::remove(folder.File("out.png"));
            const Run r = folder.Draw(QStringList{"--sheet", "out.png"} + WithEnoughBars(c.args) + QStringList{kRect});
            const QString what = c.args.join(' ') + " -> " + r.err;
            QVERIFY2(r.code == c.code, qPrintable(what));
            // Nothing but the questions is printed: no notice.
            QStringList lines = r.err.split('\n', Qt::SkipEmptyParts);
            lines.removeIf([](const QString& line) { return line.startsWith("QStandardPaths:"); });
            QVERIFY2(lines == c.asked, qPrintable(what));
            QVERIFY2(QFile::exists(folder.File("out.png")) == (c.code == 0), qPrintable(what));
        }

        // What the sheet shows: a "no" draws the computed size, exactly as
        // entering that size does; a "yes" draws the smaller one.
        const struct {
            QStringList smaller, computed;
        } sizes[] = {
            {{"--size-bxm", "3.584", "--size-aym", "4.302"}, {"--size-bxm", "3.585", "--size-aym", "4.302"}},
            {{"--size-aym", "4.3"}, {"--size-aym", "4.302"}},
            // A flat top either way: the slope follows the entered height.
            {{"--size-aym", "4.4", "--size-hzm", "0.3", "--step-height", "0.3"},
             {"--size-aym", "4.4", "--size-hzm", "0.356", "--step-height", "0.356"}},
        };
        const auto sheet = [&folder](const QStringList& args) {
            QFile::remove(folder.File("s.svg"));
            const Run r = folder.Draw(QStringList{"--sheet", "s.svg"} + kEnoughBars + args + QStringList{kRect});
            return r.code == 0 ? Content(folder.File("s.svg")) : QByteArray();
        };
        for (const auto& c : sizes) {
            const QByteArray reference = sheet(c.computed);
            QVERIFY(!reference.isEmpty());
            QVERIFY2(sheet(c.smaller) == reference, qPrintable(c.smaller.join(' ')));
            const QByteArray accepted = sheet(c.smaller + QStringList{"--accept-smaller"});
            QVERIFY(!accepted.isEmpty());
            QVERIFY2(accepted != reference, qPrintable(c.smaller.join(' ')));
        }
    }

    // A file that keeps the chooser's choices for its footing draws with
    // them; each option overrides its part; choices confirmed for another
    // footing are not used, and the file draws as one without them.
    void storedChoicesDrawUnlessOverridden() {
        const Folder folder;
        SaveWithChoices(folder, "hang.FDO", [](fundo::Problem& p, fundo::ChooserForm& form) {
            fundo::SelectProposal(p, form, fundo::BarSet::AlongBXM, 2);
            fundo::SelectProposal(p, form, fundo::BarSet::AlongAYM, 2);
            p.drawing.sizeBXM = "4.0";
        });
        SaveWithChoices(folder, "tuchon.FDO", [](fundo::Problem& p, fundo::ChooserForm& form) {
            fundo::SetManualChoice(p, form, true);
            p.drawing.manualDiameterBXM = p.drawing.manualDiameterAYM = "20";
            p.drawing.manualSpacingBXM = p.drawing.manualSpacingAYM = "120";
            fundo::ManualEditsChanged(p);
            form.dowels = true;
            form.dowelDiameter = "18";
            form.dowelCount = "8";
            form.dowelTieDiameter = "6";
            form.dowelTieSpacing = "150";
            p.drawing.notes = "- Ghi chú = lưu [trong tệp]\n- dòng hai";
        });
        // The same choices for another footing: the steel computed differs.
        fundo::WriteFileAtomically(folder.dir.File("cu.FDO"),
                                   QString::fromUtf8(Content(folder.File("tuchon.FDO")))
                                       .replace(QRegularExpression(QStringLiteral("TINHASX=[^\r]*")),
                                                QStringLiteral("TINHASX=1.00"))
                                       .toStdString());
        const auto kqv = [&folder](const QStringList& args) {
            QFile::remove(folder.File("r.kqv"));
            const Run r = folder.Draw(QStringList{"--kqv", "r.kqv"} + args);
            return std::pair{r.code, Content(folder.File("r.kqv"))};
        };
        const auto byDefault = kqv({kRect});
        QCOMPARE(byDefault.first, 0);
        const struct {
            QStringList stored, plain;
        } cases[] = {
            {{"hang.FDO"}, {"--row-bxm", "3", "--row-aym", "3", "--size-bxm", "4.0", kRect}},
            {{"--row-bxm", "2", "hang.FDO"}, {"--row-bxm", "2", "--row-aym", "3", "--size-bxm", "4.0", kRect}},
            {{"--size-bxm", "3.9", "hang.FDO"}, {"--row-bxm", "3", "--row-aym", "3", "--size-bxm", "3.9", kRect}},
            {{"tuchon.FDO"}, kEnoughBars + QStringList{"--dowels", "18/8/6/150", kRect}},
            {{"--dowels", "16/4/8/200", "tuchon.FDO"}, kEnoughBars + QStringList{"--dowels", "16/4/8/200", kRect}},
            // A row under stored manual bars types that row's bars in.
            {{"--row-bxm", "2", "tuchon.FDO"},
             {"--row-bxm", "2", "--bars-aym", "20/120", "--dowels", "18/8/6/150", kRect}},
            {{"--bars-aym", "25/100", "tuchon.FDO"},
             {"--bars-bxm", "20/120", "--bars-aym", "25/100", "--dowels", "18/8/6/150", kRect}},
            {{"cu.FDO"}, {kRect}},
        };
        for (const auto& c : cases) {
            const auto stored = kqv(c.stored);
            QVERIFY2(stored.first == 0, qPrintable(c.stored.join(' ')));
            QVERIFY2(stored == kqv(c.plain), qPrintable(c.stored.join(' ')));
        }
        QVERIFY(kqv({"hang.FDO"}) != byDefault);
        // The memo and the dowels reach the sheet; --notes replaces the memo.
        QCOMPARE(folder.Draw({"--sheet", "tuchon.svg", "tuchon.FDO"}).code, 0);
        const QString text = SvgText(folder.File("tuchon.svg"));
        QVERIFY(text.contains(Q("- Ghi chú = lưu [trong tệp]- dòng hai")));
        fundo::WriteFileAtomically(folder.dir.File("ghichu.txt"), "- Khác\n");
        QCOMPARE(folder.Draw({"--sheet", "notes.svg", "--notes", "ghichu.txt", "tuchon.FDO"}).code, 0);
        QVERIFY(!SvgText(folder.File("notes.svg")).contains(Q("lưu [trong tệp]")));
        QVERIFY(SvgText(folder.File("notes.svg")).contains(Q("- Khác")));
        // Stale choices: the sheet is the one of the file without them.
        QCOMPARE(folder.Draw({"--sheet", "cu.svg", "cu.FDO"}).code, 0);
        QCOMPARE(folder.Draw({"--sheet", "plain.svg", kRect}).code, 0);
        QCOMPARE(Content(folder.File("cu.svg")), Content(folder.File("plain.svg")));
    }

    void notesComeFromAUtf8File() {
        const Folder folder;
        fundo::WriteFileAtomically(folder.dir.File("ghichu.txt"),
                                   "\xEF\xBB\xBF- Thép chờ nối buộc\r\n- Lớp bảo vệ 5 cm\r\n");
        const Run r = folder.Draw(QStringList{"--sheet", "ghichu.svg", "--notes", "ghichu.txt"} + kEnoughBars +
                                  QStringList{"--size-aym", "4.4", kRect});
        QCOMPARE(r.code, 0);
        const QString text = SvgText(folder.File("ghichu.svg"));
        QVERIFY(text.contains(Q("- Thép chờ nối buộc- Lớp bảo vệ 5 cm")));
        // The notes replace the memo the form fills on showing.
        QVERIFY(!text.contains(Q("Bê tông lót móng")));
        // Without the option the sheet shows that memo.
        QCOMPARE(folder.Draw(QStringList{"--sheet", "memo.svg"} + kEnoughBars + QStringList{"--size-aym", "4.4", kRect})
                     .code,
                 0);
        QVERIFY(SvgText(folder.File("memo.svg")).contains(Q("- Bê tông lót móng mác #50")));
    }

    void writesTheConverterParameterFileAndTheDxf() {
        Folder folder;
        // The form's sizes: BXM and HZM prefilled one decimal up (3.6, 0.4),
        // AYM kept at the computed 4.302 (its prefilled 4.3 is smaller and
        // answered "no"); bars 20/120 both ways.
        const Run r = folder.Draw(QStringList{"--kqv", "mong.kqv", "--dxf", "mong.dxf", "--scale", "50",
                                              "--text-height", "3"} +
                                  kEnoughBars + QStringList{kRect});
        QCOMPARE(r.code, 0);
        const QStringList lines = QString::fromUtf8(Content(folder.File("mong.kqv"))).split("\r\n");
        QCOMPARE(lines.size(), 12);  // eleven lines, each ended
        QCOMPARE(lines[0], QString("1=50"));
        QCOMPARE(lines[1], QString("2=3"));
        QCOMPARE(lines[2], QString("3=3.6 4.302 0.4 0.4 1.6"));
        QCOMPARE(lines[7], QString("8=20 0.12"));
        QCOMPARE(lines[8], QString("9=20 0.12"));
        QCOMPARE(lines[9], QString());
        QCOMPARE(lines[10], QString("KET THUC"));
        const QByteArray dxf = Content(folder.File("mong.dxf"));
        QVERIFY(dxf.contains("AC1009"));  // R12
        QVERIFY(dxf.trimmed().endsWith("EOF"));

        // The DXF alone leaves no parameter file behind; a circular column
        // (BXC and AYC 0 in its problem) converts too.
        const Run round = folder.Draw(QStringList{"--dxf", "tron.dxf", "--bars-bxm", "16/150", "--bars-aym", "16/150",
                                                  "--dowels", "16/8/8/200", kRound});
        QVERIFY2(round.code == 0, qPrintable(round.err));
        QVERIFY(Content(folder.File("tron.dxf")).contains("CIRCLE"));
        for (const std::string& name : folder.dir.Names()) {
            QVERIFY2(!QString::fromStdString(name).endsWith(".kqv") || name == "mong.kqv", name.c_str());
        }
    }

    // --help or -h prints the usage on standard output and stops, wherever
    // it stands among the options (even after one that is wrong further
    // on): nothing is calculated or written. After "--" it is a file name.
    void helpPrintsTheUsageAndStops() {
        const Folder folder;
        const QStringList cases[] = {
            {"--help"}, {"-h"}, {"--sheet", "a.svg", "--help", kRect}, {"--help", "--khong-co"},
        };
        for (const QStringList& args : cases) {
            const Run r = folder.Draw(args);
            QVERIFY2(r.code == 0, qPrintable(args.join(' ') + " -> " + r.err));
            QVERIFY2(r.out.startsWith(Q("Cách dùng: fundo-draw [--answers TỆP] [--screen RỘNGxCAO]\n")),
                     qPrintable(r.out));
            QVERIFY(r.out.contains(Q("[--kqv RA.kqv] [--dxf RA.dxf] [--scale 20|25|50] [--text-height 2|2.5|3]\n")));
            QVERIFY(r.out.contains(Q("  --notes TỆP          các ghi chú trong bản vẽ")));
            QVERIFY(r.out.endsWith(Q("                       nhỏ hơn trong tính toán (mặc định: \"không\")\n")));
            QVERIFY(!QFile::exists(folder.File("a.svg")));
            QVERIFY(!QFile::exists(folder.File("vidu_thietke_cotchunhat.RTC")));
        }
        // A refusal before it is told, with the usage on standard error.
        Run r = folder.Draw({"--khong-co", "--help"});
        QCOMPARE(r.code, 2);
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.contains(Q("Tham số không hợp lệ: --khong-co\nCách dùng: fundo-draw ")), qPrintable(r.err));
        r = folder.Draw({"--sheet", "a.svg", "--", "--help"});
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains("--help"), qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
    }

    void dxfOptionsAreTheDialogsChoices() {
        Folder folder;
        struct Case {
            QStringList args;
            int code;
            const char* message;
        };
        const Case cases[] = {
            {{"--dxf", "a.dxf", "--scale", "30"}, 2, "20, 25 hoặc 50"},
            {{"--dxf", "a.dxf", "--text-height", "2.50"}, 2, "2, 2.5 hoặc 3"},
            {{"--sheet", "a.svg", "--scale", "25"}, 2, "chỉ dùng cùng --kqv hoặc --dxf"},
            {{"--kqv", "a.kqv", "--scale", "25", "--text-height", "2"}, 0, ""},
        };
        for (const Case& c : cases) {
            const Run r = folder.Draw(c.args + kEnoughBars + QStringList{kRect});
            QVERIFY2(r.code == c.code, qPrintable(c.args.join(' ') + " -> " + r.err));
            QVERIFY2(r.err.contains(Q(c.message)), qPrintable(c.args.join(' ') + " -> " + r.err));
        }
        QVERIFY(Content(folder.File("a.kqv")).startsWith("1=25\r\n2=2\r\n"));
    }
};
FUNDO_SHELL_TEST(SheetDrawToolTest);

#include "sheet_draw_tool_test.moc"
