// The calculation dossier that fundo-draw writes with --dossier, read back
// as a checker reads it: the PDF's text, fonts, images and pages through
// the poppler tools, the ODT as the zip a word processor opens, and the
// command line that asks for it.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "drawing/drawing_parameters.h"
#include "model/file_io.h"
#include "model/numbers.h"
#include "output/dossier.h"
#include "project/project.h"
#include "project/project_run.h"
#include "project/project_schedule.h"
#include "tests/common/scratch_dir.h"
#include "tests/shell/shell_test.h"

using fundo::testing::ScratchDir;

namespace {

QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

const char* kTitle = "THUYẾT MINH TÍNH TOÁN MÓNG ĐƠN";

struct Run {
    int code = -1;
    QString out;
    QString err;
};

Run Execute(const QString& program, const QStringList& args, const QString& dir, int timeoutMs = 120000) {
    QProcess process;
    process.setWorkingDirectory(dir);
    process.start(program, args);
    Run r;
    if (process.waitForFinished(timeoutMs) && process.exitStatus() == QProcess::NormalExit) {
        r.code = process.exitCode();
    } else {
        process.kill();
        process.waitForFinished(10000);
    }
    r.out = QString::fromUtf8(process.readAllStandardOutput());
    r.err = QString::fromUtf8(process.readAllStandardError());
#ifdef _WIN32
    r.out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    r.err.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
#endif
    return r;
}

QByteArray Content(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A reading tool, empty when it is not installed.
QString ToolPath(const char* name) { return QStandardPaths::findExecutable(QString::fromLatin1(name)); }

// scripts/install-deps.sh installs poppler-utils: only a machine set up by
// hand lacks them.
#define REQUIRE_POPPLER()                                                                                  \
    do {                                                                                                   \
        for (const char* tool : {"pdftotext", "pdffonts", "pdfimages", "pdfinfo"}) {                       \
            if (ToolPath(tool).isEmpty()) {                                                                \
                QSKIP(qPrintable(QStringLiteral("%1 is missing: run scripts/install-deps.sh").arg(tool))); \
            }                                                                                              \
        }                                                                                                  \
    } while (false)

// Blanks, line ends included, as one blank: a text the layout may wrap.
QString OneLine(const QString& text) { return text.simplified(); }

// --- the PDF as poppler reads it ---------------------------------------------------

// The A4 page's body in points, between the title band and the page line
// (27 mm from the top, 250 mm high). The first line of a page is also
// drawn, clipped away, at the foot of the page before; it is still in the
// file, so what a page shows is read from its body alone.
constexpr int kBodyTop = 77;
constexpr int kBodyHeight = 708;

struct Pdf {
    QString path;
    int pages = 0;
    QString text;          // the whole document, laid out
    QStringList pageText;  // each page, band and page line included
    QStringList bodyText;  // each page's body only
};

QString PdfToText(const QString& pdf, const QStringList& options) {
    const Run r =
        Execute(ToolPath("pdftotext"), QStringList{"-layout", "-enc", "UTF-8"} + options + QStringList{pdf, "-"},
                QFileInfo(pdf).absolutePath());
    return r.code == 0 ? r.out : QString();
}

int PageCount(const QString& pdf) {
    const Run r = Execute(ToolPath("pdfinfo"), {pdf}, QFileInfo(pdf).absolutePath());
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)\\s*$"), QRegularExpression::MultilineOption).match(r.out);
    return r.code == 0 && m.hasMatch() ? m.captured(1).toInt() : 0;
}

Pdf ReadPdf(const QString& path) {
    Pdf pdf;
    pdf.path = path;
    pdf.pages = PageCount(path);
    pdf.text = PdfToText(path, {});
    for (int page = 1; page <= pdf.pages; ++page) {
        const QStringList range{"-f", QString::number(page), "-l", QString::number(page)};
        pdf.pageText << PdfToText(path, range);
        pdf.bodyText << PdfToText(path, range + QStringList{"-x", "0", "-y", QString::number(kBodyTop), "-W", "600",
                                                            "-H", QString::number(kBodyHeight)});
    }
    return pdf;
}

// The rows of a poppler listing below its rule of dashes.
QStringList ListingRows(const QString& listing, QString* header = nullptr) {
    const QStringList lines = listing.split(QLatin1Char('\n'));
    for (int i = 1; i < lines.size(); ++i) {
        if (lines[i].startsWith(QStringLiteral("---"))) {
            if (header) {
                *header = lines[i - 1];
            }
            QStringList rows;
            for (int j = i + 1; j < lines.size(); ++j) {
                if (!lines[j].trimmed().isEmpty()) {
                    rows << lines[j];
                }
            }
            return rows;
        }
    }
    return {};
}

// Whether `number` stands in `text` as a whole number: no digit, point or
// sign glued before it, no further digit after it; after "NAME = " when a
// name is given.
bool HasNumber(const QString& text, const QString& number, const QString& name = {}) {
    const QString before =
        name.isEmpty() ? QStringLiteral("(?<![0-9.\\-])") : QRegularExpression::escape(name + QStringLiteral(" = "));
    const QRegularExpression re(before + QRegularExpression::escape(number) + QStringLiteral("(?![0-9]|\\.[0-9])"));
    return re.match(text).hasMatch();
}

// Whether a number of `text` reads `number` once written with its decimals.
bool HasNumberReadingAs(const QString& text, const QString& number) {
    const int point = number.indexOf(QLatin1Char('.'));
    const int decimals = point < 0 ? 0 : static_cast<int>(number.size()) - point - 1;
    const QRegularExpression token(QStringLiteral("(?<![0-9.])-?[0-9]+(\\.[0-9]+)?"));
    for (const QRegularExpressionMatch& m : token.globalMatch(text)) {
        if (QString::fromStdString(fundo::FormatFixed(m.captured(0).toDouble(), 0, decimals)) == number) {
            return true;
        }
    }
    return false;
}

// --- the calculation record ----------------------------------------------------------

// A number of the record with the decimals its report prints it with.
struct Printed {
    QString where;  // the check or table and the value's name
    double value = 0;
    int decimals = -1;
    QString name;  // a check's value reads "NAME = NUMBER"; empty for a table cell
};

int DecimalsOf(const QJsonObject& v) {
    const QJsonValue d = v.value(QStringLiteral("decimals"));
    return d.isDouble() ? d.toInt() : -1;
}

// The last of each check and of each table, the ones the reports print.
std::vector<Printed> PrintedNumbers(const QJsonObject& record) {
    std::map<QString, QJsonObject> checks, tables;
    for (const QJsonValue c : record.value(QStringLiteral("checks")).toArray()) {
        checks[c.toObject().value(QStringLiteral("id")).toString()] = c.toObject();
    }
    for (const QJsonValue t : record.value(QStringLiteral("tables")).toArray()) {
        tables[t.toObject().value(QStringLiteral("id")).toString()] = t.toObject();
    }
    std::vector<Printed> out;
    auto add = [&out](const QString& where, const QJsonObject& v) {
        const QJsonValue number = v.value(QStringLiteral("value"));
        if (number.isDouble()) {
            const QString name = v.value(QStringLiteral("name")).toString();
            out.push_back({where + QStringLiteral(" ") + name, number.toDouble(), DecimalsOf(v), name});
        }
    };
    for (const auto& [id, c] : checks) {
        for (const QJsonValue v : c.value(QStringLiteral("values")).toArray()) {
            add(id, v.toObject());
        }
        add(id, c.value(QStringLiteral("result")).toObject());
        add(id, c.value(QStringLiteral("limit")).toObject());
    }
    for (const auto& [id, t] : tables) {
        const QJsonArray columns = t.value(QStringLiteral("columns")).toArray();
        const QJsonArray rows = t.value(QStringLiteral("rows")).toArray();
        for (qsizetype r = 0; r < rows.size(); ++r) {
            const QJsonArray row = rows[r].toArray();
            for (qsizetype k = 0; k < row.size() && k < columns.size(); ++k) {
                const QJsonObject column = columns[k].toObject();
                if (row[k].isDouble()) {
                    out.push_back({QStringLiteral("%1 row %2 %3")
                                       .arg(id)
                                       .arg(r + 1)
                                       .arg(column.value(QStringLiteral("name")).toString()),
                                   row[k].toDouble(), DecimalsOf(column), QString()});
                }
            }
        }
    }
    return out;
}

// --- the examples ------------------------------------------------------------------

struct Example {
    QString name;  // without the extension
    QString from;  // the data file shipped
    int code = 0;  // fundo-draw's exit code: 1 for a run that stops
};

// Every shipped problem that calculates: the examples (one that cannot be
// read has no dossier) and the problems in data/.
std::vector<Example> Examples() {
    std::vector<Example> out;
    const QDir examples(QStringLiteral(FUNDO_EXAMPLES_DIR));
    for (const QString& name : examples.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const int code = Content(examples.filePath(name + "/exit_code")).trimmed().toInt();
        if (code != 2) {
            out.push_back({name, examples.filePath(name + "/" + name + ".FDO"), code});
        }
    }
    const QDir data(QStringLiteral(FUNDO_DATA_DIR));
    for (const QString& file : data.entryList({"*.FDO"}, QDir::Files)) {
        out.push_back({QFileInfo(file).completeBaseName(), data.filePath(file), 0});
    }
    return out;
}

// One example's dossier beside the record of the same calculation, each
// from its own copy of the data file.
struct Dossier {
    ScratchDir dir;
    Example example;
    Run draw;
    Run calc;
    QJsonObject record;
    QString rtc;  // the .RTC report of the run
    Pdf pdf;

    explicit Dossier(const Example& e) : example(e) {
        const QString root = QString::fromStdString(dir.path());
        QDir(root).mkdir(QStringLiteral("draw"));
        QDir(root).mkdir(QStringLiteral("calc"));
        const std::string data = fundo::ReadWholeFile(e.from.toStdString());
        const QString fdo = e.name + QStringLiteral(".FDO");
        for (const char* sub : {"draw", "calc"}) {
            fundo::WriteFileAtomically((root + "/" + sub + "/" + fdo).toStdString(), data);
        }
        draw = Execute(QStringLiteral(FUNDO_DRAW_BIN), {"--dossier", "thuyetminh.pdf", fdo}, root + "/draw");
        calc = Execute(QStringLiteral(FUNDO_CALC_BIN), {"--json", fdo}, root + "/calc");
        record = QJsonDocument::fromJson(calc.out.toUtf8()).object().value(QStringLiteral("record")).toObject();
        rtc = QString::fromUtf8(Content(root + "/calc/" + e.name + ".RTC"));
        if (QFile::exists(root + "/draw/thuyetminh.pdf")) {
            pdf = ReadPdf(root + "/draw/thuyetminh.pdf");
        }
    }
};

// Each example is drawn and read once for all the checks below.
const Dossier& DossierOf(const QString& name) {
    static std::map<QString, std::unique_ptr<Dossier>> made;
    auto& d = made[name];
    if (!d) {
        for (const Example& e : Examples()) {
            if (e.name == name) {
                d = std::make_unique<Dossier>(e);
            }
        }
    }
    return *d;
}

void AddExampleRows() {
    QTest::addColumn<QString>("example");
    for (const Example& e : Examples()) {
        QTest::newRow(qPrintable(e.name)) << e.name;
    }
}

// The dossier of the row's example, written and read; fails the row when
// the run did not give one.
#define FETCH_DOSSIER(d)                                                                                  \
    REQUIRE_POPPLER();                                                                                    \
    QFETCH(QString, example);                                                                             \
    const Dossier& d = DossierOf(example);                                                                \
    QVERIFY2(d.draw.code == d.example.code, qPrintable(QString::number(d.draw.code) + " " + d.draw.err)); \
    QVERIFY2(d.pdf.pages > 0, qPrintable(d.draw.err));                                                    \
    QVERIFY2(!d.record.isEmpty(), qPrintable(d.calc.err))

// --- the ODT as a zip ----------------------------------------------------------------

struct Zip {
    bool valid = false;
    QString firstName;
    bool firstStored = false;
    QByteArray firstContent;
    QStringList names;
};

quint32 Le(const QByteArray& b, qsizetype at, int bytes) {
    quint32 v = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    }
    return v;
}

// The entries of a zip file from its central directory, and its first
// entry as it lies at the start of the file.
Zip ReadZip(const QByteArray& b) {
    Zip z;
    if (b.size() < 30 || !b.startsWith("PK\x03\x04")) {
        return z;
    }
    const qsizetype nameLength = Le(b, 26, 2), extra = Le(b, 28, 2), size = Le(b, 18, 4);
    if (30 + nameLength + extra + size > b.size()) {
        return z;
    }
    z.firstStored = Le(b, 8, 2) == 0;
    z.firstName = QString::fromUtf8(b.mid(30, nameLength));
    z.firstContent = b.mid(30 + nameLength + extra, size);
    const qsizetype end = b.lastIndexOf("PK\x05\x06");
    if (end < 0 || end + 22 > b.size()) {
        return z;
    }
    const quint32 count = Le(b, end + 10, 2);
    qsizetype at = Le(b, end + 16, 4);
    for (quint32 i = 0; i < count; ++i) {
        if (at + 46 > b.size() || b.mid(at, 4) != "PK\x01\x02") {
            return z;
        }
        const qsizetype n = Le(b, at + 28, 2), e = Le(b, at + 30, 2), c = Le(b, at + 32, 2);
        z.names << QString::fromUtf8(b.mid(at + 46, n));
        at += 46 + n + e + c;
    }
    z.valid = true;
    return z;
}

// A scratch folder holding copies of the shipped examples.
struct Folder {
    ScratchDir dir;
    Folder() {
        for (const Example& e : Examples()) {
            fundo::WriteFileAtomically(dir.File((e.name + ".FDO").toStdString()),
                                       fundo::ReadWholeFile(e.from.toStdString()));
        }
        const QString lech = QStringLiteral(FUNDO_EXAMPLES_DIR) + "/format_lech2/format_lech2.FDO";
        fundo::WriteFileAtomically(dir.File("format_lech2.FDO"), fundo::ReadWholeFile(lech.toStdString()));
    }
    QString File(const QString& name) const { return QString::fromStdString(dir.File(name.toStdString())); }
    Run Draw(const QStringList& args) const {
        return Execute(QStringLiteral(FUNDO_DRAW_BIN), args, QString::fromStdString(dir.path()));
    }
};

}  // namespace

// Each shipped example's PDF, checked as the checker would.
class DossierPdfTest : public QObject {
    Q_OBJECT
private slots:
    void coverAndPagesAreNumbered_data() { AddExampleRows(); }
    void coverAndPagesAreNumbered() {
        FETCH_DOSSIER(d);
        QVERIFY2(d.pdf.pageText[0].contains(Q(kTitle)), qPrintable(d.pdf.pageText[0]));
        const QRegularExpression anyPageLine(QStringLiteral("Trang \\d+/\\d+"));
        for (int page = 1; page <= d.pdf.pages; ++page) {
            const QString text = d.pdf.pageText[page - 1];
            const QString line = QStringLiteral("Trang %1/%2").arg(page).arg(d.pdf.pages);
            QVERIFY2(text.contains(line), qPrintable(line + "\n" + text));
            QCOMPARE(text.count(anyPageLine), 1);
            // The title band too, on every page.
            QVERIFY2(text.contains(Q("Công trình:")) && text.contains(Q("Móng:")), qPrintable(line));
        }
    }

    // Every font is embedded and the figures are vector: not one image.
    void fontsAreEmbeddedAndNoImage_data() { AddExampleRows(); }
    void fontsAreEmbeddedAndNoImage() {
        FETCH_DOSSIER(d);
        const QString dir = QFileInfo(d.pdf.path).absolutePath();
        const Run fonts = Execute(ToolPath("pdffonts"), {d.pdf.path}, dir);
        QCOMPARE(fonts.code, 0);
        QString header;
        const QStringList rows = ListingRows(fonts.out, &header);
        const qsizetype emb = header.indexOf(QStringLiteral(" emb ")) + 1;
        QVERIFY2(emb > 0, qPrintable(fonts.out));
        QVERIFY2(!rows.isEmpty(), qPrintable(fonts.out));
        for (const QString& row : rows) {
            QVERIFY2(row.mid(emb, 3) == QStringLiteral("yes"), qPrintable(row));
        }
        const Run images = Execute(ToolPath("pdfimages"), {"-list", d.pdf.path}, dir);
        QCOMPARE(images.code, 0);
        QVERIFY2(images.out.contains(QStringLiteral("---")), qPrintable(images.out));
        QVERIFY2(ListingRows(images.out).isEmpty(), qPrintable(images.out));
    }

    // For each heading the contents list, the page they name shows it.
    void contentsNameTheHeadingsPages_data() { AddExampleRows(); }
    void contentsNameTheHeadingsPages() {
        FETCH_DOSSIER(d);
        int contents = -1;
        for (int i = 0; i < d.pdf.pages && contents < 0; ++i) {
            if (d.pdf.bodyText[i].contains(Q("MỤC LỤC"))) {
                contents = i;
            }
        }
        QVERIFY(contents >= 0);
        const QRegularExpression entry(QStringLiteral("^\\s*(\\S.*\\S)\\s{2,}(\\d+)\\s*$"));
        QStringList headings, wrong;
        for (const QString& line : d.pdf.bodyText[contents].split(QLatin1Char('\n'))) {
            const QRegularExpressionMatch m = entry.match(line);
            if (!m.hasMatch()) {
                continue;
            }
            const QString heading = m.captured(1);
            const int page = m.captured(2).toInt();
            headings << heading;
            QStringList shown;
            if (page >= 1 && page <= d.pdf.pages) {
                for (const QString& l : d.pdf.bodyText[page - 1].split(QLatin1Char('\n'))) {
                    shown << l.trimmed();
                }
            }
            if (page - 1 == contents || !shown.contains(heading)) {
                wrong << QStringLiteral("%1: trang %2").arg(heading).arg(page);
            }
        }
        for (const char* part : {"I. THÔNG TIN CHUNG", "II. TÍNH TOÁN"}) {
            QVERIFY2(headings.contains(Q(part)), qPrintable(headings.join('\n')));
        }
        QVERIFY2(headings.filter(Q("KẾT LUẬN")).size() == 1, qPrintable(headings.join('\n')));
        QCOMPARE(wrong.join(QLatin1Char('\n')), QString());
    }

    // A search of the PDF finds every number the record holds with a
    // report's decimals, written with those decimals (a check's values as
    // "NAME = NUMBER", as its formula names them); and the numbers .RTC
    // prints for Rtc and the two pressures.
    void reportNumbersAreInTheText_data() { AddExampleRows(); }
    void reportNumbersAreInTheText() {
        FETCH_DOSSIER(d);
        const std::vector<Printed> numbers = PrintedNumbers(d.record);
        // Only a run stopped by its input has nothing computed.
        QVERIFY(!numbers.empty() || d.example.code == 1);
        // A wrapped line may part a name from its number.
        const QString oneLine = OneLine(d.pdf.text);
        QStringList missing;
        bool recordHasDecimals = false;
        for (const Printed& n : numbers) {
            if (n.decimals < 0) {
                continue;
            }
            recordHasDecimals = true;
            const QString text = QString::fromStdString(fundo::FormatFixed(n.value, 0, n.decimals));
            if (!HasNumber(n.name.isEmpty() ? d.pdf.text : oneLine, text, n.name)) {
                missing << n.where + QStringLiteral(" = ") + text;
            }
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join('\n')));

        const QRegularExpression printed(Q("(Rtc = |Tại tâm móng : |Tại góc móng : )\\s*(-?[0-9]+\\.[0-9]+)\\s*$"),
                                         QRegularExpression::MultilineOption);
        int found = 0;
        for (const QRegularExpressionMatch& m : printed.globalMatch(d.rtc)) {
            ++found;
            const QString number = m.captured(2);
            // While the record has no decimals the dossier prints a value
            // with decimals of its own: then it must at least read the same.
            const bool shown =
                recordHasDecimals ? HasNumber(d.pdf.text, number) : HasNumberReadingAs(d.pdf.text, number);
            QVERIFY2(shown, qPrintable(m.captured(0).trimmed()));
        }
        QCOMPARE(found, d.rtc.isEmpty() ? 0 : 3);
    }

    // A run that stops still gives its dossier, which says where and why.
    void stoppedRunNamesTheStop_data() { AddExampleRows(); }
    void stoppedRunNamesTheStop() {
        FETCH_DOSSIER(d);
        const QJsonValue stop = d.record.value(QStringLiteral("stop"));
        QCOMPARE(stop.isObject(), d.example.code == 1);
        if (!stop.isObject()) {
            return;
        }
        const QString text = OneLine(d.pdf.text);
        const QString notice = OneLine(stop.toObject().value(QStringLiteral("notice")).toString());
        const QString step = stop.toObject().value(QStringLiteral("step")).toString();
        QVERIFY(!notice.isEmpty());
        QVERIFY2(text.contains(Q("dừng")), qPrintable(text));
        QVERIFY2(text.contains(notice), qPrintable(notice));
        QVERIFY2(text.contains(step), qPrintable(step));
        // The notice is the one the user was shown.
        QVERIFY2(d.draw.err.contains(stop.toObject().value(QStringLiteral("notice")).toString()),
                 qPrintable(d.draw.err));
    }
};

class DossierToolTest : public QObject {
    Q_OBJECT
private slots:
    // What --dossier accepts and refuses. A refusal of the command line or
    // of the target writes nothing and calculates nothing; one of the
    // chooser form comes after the calculation and writes no dossier.
    void commandLineWithDossier() {
        const Folder folder;
        QDir(QString::fromStdString(folder.dir.path())).mkdir(QStringLiteral("thumuc.pdf"));
        const QString kind = Q("Thuyết minh chỉ ghi được ra tệp PDF hoặc ODT: ");
        const QString usage = Q("\nCách dùng: fundo-draw ");
        const char* rect = "vidu_thietke_cotchunhat.FDO";
        enum Calculated { No, Yes };
        const struct {
            QStringList args;  // the first two: --dossier and its file
            int code;
            QString err;  // a text standard error must hold
            Calculated calculated;
        } cases[] = {
            {{"--dossier", "a.pdf", rect}, 0, {}, Yes},
            {{"--dossier", "B.PDF", rect}, 0, {}, Yes},
            {{"--dossier", "c.Odt", rect}, 0, {}, Yes},
            {{"--dossier", "d.txt", rect}, 2, kind + "d.txt" + usage, No},
            {{"--dossier", "e", rect}, 2, kind + "e" + usage, No},
            {{"--dossier", "f.pdf.bak", rect}, 2, kind + "f.pdf.bak" + usage, No},
            {{"--dossier", "g.odt.", rect}, 2, kind + "g.odt." + usage, No},
            {{"--dossier", ".pdf/h", rect}, 2, kind + ".pdf/h" + usage, No},
            // A folder is no file to write.
            {{"--dossier", "thumuc.pdf", rect}, 2, Q("Không ghi được tệp thumuc.pdf : "), No},
            {{"--dossier", "thumuc.pdf/", rect}, 2, kind + "thumuc.pdf/" + usage, No},
            // A folder that is not there shows only when the file is written.
            {{"--dossier", "khong/i.pdf", rect}, 2, Q("Không ghi được tệp khong/i.pdf : "), Yes},
            // The sheet's options go to the chooser, whose bars the dossier shows.
            {{"--dossier", "j.pdf", "--bars-bxm", "20/120", "--bars-aym", "20/120", rect}, 0, {}, Yes},
            {{"--dossier", "k.pdf", "--dowels", "20/3/8/200", rect}, 2, Q(fundo::kDowelNotice), Yes},
            {{"--dossier", "l.pdf", "--row-bxm", "99", rect}, 2, Q("không có dòng 99"), Yes},
            {{"--dossier", "m.pdf", "--scale", "50", rect},
             2,
             Q("--scale và --text-height chỉ dùng cùng --kqv hoặc --dxf") + usage,
             No},
            // A file the reader refuses has nothing to write a dossier of.
            {{"--dossier", "n.pdf", "format_lech2.FDO"}, 2, {}, No},
        };
        const QString reports = folder.File("vidu_thietke_cotchunhat.RTC");
        for (const auto& c : cases) {
            const QString what = c.args.join(' ');
            QFile::remove(reports);
            const Run r = folder.Draw(c.args);
            QVERIFY2(r.code == c.code, qPrintable(what + " -> " + QString::number(r.code) + " " + r.err));
            QVERIFY2(r.err.contains(c.err), qPrintable(what + " -> " + r.err));
            const QString file = folder.File(c.args[1]);
            const QByteArray magic = fundo::DossierFormatOf(c.args[1].toStdString()) == fundo::DossierFormat::Odt
                                         ? QByteArray("PK\x03\x04")
                                         : QByteArray("%PDF");
            QVERIFY2(QFileInfo(file).isFile() == (c.code == 0), qPrintable(what));
            QVERIFY2(c.code != 0 || Content(file).startsWith(magic), qPrintable(what));
            if (c.args.contains(QString::fromLatin1(rect))) {
                QVERIFY2(QFile::exists(reports) == (c.calculated == Yes), qPrintable(what));
            }
        }
        // The chosen bars, 20 mm at 120 mm, are those the dossier schedules.
        if (!ToolPath("pdftotext").isEmpty()) {
            QVERIFY(PdfToText(folder.File("j.pdf"), {}).contains(Q("Ø20")));
            QVERIFY(!PdfToText(folder.File("a.pdf"), {}).contains(Q("Ø20")));
        }
    }

    // --help names --dossier with the outputs, and the refusals that list
    // the outputs name it too.
    void usageNamesTheDossier() {
        const Folder folder;
        const Run help = folder.Draw({"--help"});
        QCOMPARE(help.code, 0);
        const QStringList lines = help.out.split(QLatin1Char('\n'));
        QVERIFY(lines.size() > 6);
        QVERIFY2(lines[4].trimmed().startsWith(Q("[--dossier RA.(pdf|odt)]")), qPrintable(help.out));
        const Run none = folder.Draw({"vidu_thietke_cotchunhat.FDO"});
        QCOMPARE(none.code, 2);
        QVERIFY2(none.err.contains(Q("Chưa nêu tệp kết quả (--stress, --stress-print, --sheet, --sheet-print, "
                                     "--kqv, --dxf, --dossier hoặc --construction)\nCách dùng: fundo-draw ")),
                 qPrintable(none.err));
        const Run chooser = folder.Draw({"--stress", "a.svg", "--row-bxm", "1", "vidu_thietke_cotchunhat.FDO"});
        QCOMPARE(chooser.code, 2);
        QVERIFY2(chooser.err.contains(
                     Q("Các tham số bản vẽ thép chỉ dùng cùng --sheet, --sheet-print, --kqv, --dxf, --dossier hoặc "
                       "--construction\n")),
                 qPrintable(chooser.err));
    }

    // The ODT: a zip whose first entry, stored, is its media type; the
    // settlement's figure and the sheet as pictures where the run has them.
    void odtIsAnOpenDocumentText() {
        const Folder folder;
        const struct {
            const char* data;
            int code;
            int pictures;  // the stress diagram and the sheet
        } cases[] = {
            {"vidu_thietke_cotchunhat.FDO", 0, 2},
            {"check_rect_ok.FDO", 0, 2},
            {"check_stop_bearing.FDO", 1, 0},  // stops before the settlement
            {"invalid_layer2_friction0.FDO", 1, 0},
        };
        for (const auto& c : cases) {
            const QString odt = QFileInfo(QString::fromUtf8(c.data)).completeBaseName() + QStringLiteral(".odt");
            const Run r = folder.Draw({"--dossier", odt, c.data});
            QVERIFY2(r.code == c.code, qPrintable(odt + " " + r.err));
            const Zip zip = ReadZip(Content(folder.File(odt)));
            QVERIFY2(zip.valid, c.data);
            QCOMPARE(zip.firstName, QStringLiteral("mimetype"));
            QVERIFY(zip.firstStored);
            QCOMPARE(zip.firstContent, QByteArray("application/vnd.oasis.opendocument.text"));
            QVERIFY2(zip.names.contains(QStringLiteral("content.xml")), qPrintable(zip.names.join(' ')));
            QVERIFY2(zip.names.contains(QStringLiteral("META-INF/manifest.xml")), qPrintable(zip.names.join(' ')));
            QVERIFY2(zip.names.filter(QRegularExpression(QStringLiteral("^Pictures/."))).size() == c.pictures,
                     qPrintable(zip.names.join(' ')));
        }
    }

    // LibreOffice opens the ODT (not a dependency of the tests: skipped
    // where it is not installed).
    void odtOpensInLibreOffice() {
        const QString soffice = ToolPath("soffice");
        if (soffice.isEmpty()) {
            QSKIP("soffice is not installed");
        }
        const Folder folder;
        QCOMPARE(folder.Draw({"--dossier", "tm.odt", "vidu_thietke_cotchunhat.FDO"}).code, 0);
        const QString dir = QString::fromStdString(folder.dir.path());
        // A profile of its own: the user's is never touched.
        const Run r = Execute(soffice,
                              {"-env:UserInstallation=" + QUrl::fromLocalFile(dir + "/profile").toString(),
                               "--headless", "--convert-to", "pdf", "--outdir", dir + "/so", dir + "/tm.odt"},
                              dir, 300000);
        QVERIFY2(r.code == 0, qPrintable(r.out + r.err));
        QVERIFY2(Content(dir + "/so/tm.pdf").startsWith("%PDF"), qPrintable(r.out + r.err));
        if (!ToolPath("pdftotext").isEmpty()) {
            const QString text = PdfToText(dir + "/so/tm.pdf", {});
            QVERIFY(text.contains(Q(kTitle)));
            QVERIFY(text.contains(Q(". KẾT LUẬN")));
            QVERIFY(text.contains(Q("ĐỐI CHIẾU TIÊU CHUẨN HIỆN HÀNH")));
        }
    }

    // A settlement table longer than a page repeats its header on every page
    // it runs over: a thin slice gives over a hundred elementary layers.
    void longTableRepeatsItsHeader() {
        REQUIRE_POPPLER();
        const ScratchDir dir;
        std::string data =
            fundo::ReadWholeFile(std::string(FUNDO_EXAMPLES_DIR) + "/design_rect_basic/design_rect_basic.FDO");
        const std::size_t at = data.find("BEDAY=0.4\r\n");
        QVERIFY(at != std::string::npos);
        data.replace(at, 11, "BEDAY=0.05\r\n");
        fundo::WriteFileAtomically(dir.File("mong.FDO"), data);
        const Run r = Execute(QStringLiteral(FUNDO_DRAW_BIN), {"--dossier", "mong.pdf", "mong.FDO"},
                              QString::fromStdString(dir.path()));
        QVERIFY2(r.code == 0, qPrintable(r.err));
        const Pdf pdf = ReadPdf(QString::fromStdString(dir.File("mong.pdf")));
        // The pages of the two tables: from the one with the first layer's
        // row to the one with the last (layer 116, the record's last row).
        const QRegularExpression header(QStringLiteral("STT\\s+Độ sâu\\s+Usbt\\s+Usgl\\s+Lớp PT\\s+Chiều dày"));
        const QRegularExpression lastRow(QStringLiteral("(?<![0-9.])116\\s+0\\.050\\s"));
        QList<int> withHeader;
        int last = -1;
        for (int page = 0; page < pdf.pages; ++page) {
            if (OneLine(pdf.bodyText[page]).contains(header)) {
                withHeader << page + 1;
            }
            if (pdf.bodyText[page].contains(lastRow)) {
                last = page + 1;
            }
        }
        QVERIFY2(withHeader.size() >= 3, qPrintable(pdf.text));
        QCOMPARE(last, withHeader.back());
        for (int i = 1; i < withHeader.size(); ++i) {
            QCOMPARE(withHeader[i], withHeader[i - 1] + 1);
        }
    }
};

// The project's dossier that fundo-draw writes with --project-dossier: two
// types, read back by poppler.
class ProjectDossierToolTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        REQUIRE_POPPLER();
        project_.title.project = "Nhà thử nghiệm";
        project_.title.firm = "Công ty Thiết kế B";
        project_.title.date = "02/01/2027";
        project_.templateName = "vidu_thietke_cotchunhat.FDO";
        project_.templateText = fundo::ReadWholeFile(std::string(FUNDO_DATA_DIR) + "/vidu_thietke_cotchunhat.FDO");
        auto column = [](const char* label, double bx, double ay, std::vector<fundo::Combination> combos) {
            fundo::ProjectColumn c;
            c.label = label;
            c.section.BXC = bx;
            c.section.AYC = ay;
            c.combinations = std::move(combos);
            return c;
        };
        using fundo::CombinationKind;
        project_.columns = {
            column("C1", 0.3, 0.45,
                   {{"TH1", CombinationKind::Design, {145, 3.5, 2, 7.5, 10}},
                    {"TH2", CombinationKind::Design, {130, 6, 1, 14, 3}},
                    {"TC1", CombinationKind::Service, {126, 3, 1.7, 6.5, 8.7}}}),
            column("C2", 0.3, 0.45,
                   {{"TH1", CombinationKind::Design, {138, 2, 4, 3, 16}},
                    {"TH2", CombinationKind::Design, {120, 7, 2, 18, 2}}}),
            column("C4", 0.4, 0.4, {{"TH1", CombinationKind::Design, {150, 3, 3, 9, 9}}}),
        };
        project_.types = {{"M1", true, "14", "150", "12", "200", "Ghi chú của M1"}};
        fundo::WriteProjectFile(project_, dir_.File("ct.json"));
        const Run r = Execute(QStringLiteral(FUNDO_DRAW_BIN), {"--project-dossier", "ct.json", "ct.pdf"}, Dir());
        QVERIFY2(r.code == 0, qPrintable(r.err));
        pdf_ = ReadPdf(Dir() + QStringLiteral("/ct.pdf"));
        QVERIFY(pdf_.pages > 2);
    }

    // The schedule, each type's heading, sizes and governing column and
    // combination per check, as the run has them.
    void scheduleTypesAndGoverningNumbers() {
        const QString text = OneLine(pdf_.text);
        QVERIFY(text.contains(Q("IV. BẢNG THỐNG KÊ MÓNG")));
        QVERIFY(text.contains(Q("THUYẾT MINH TÍNH TOÁN MÓNG CÔNG TRÌNH")));
        const fundo::ProjectResult result = fundo::RunProject(project_);
        QCOMPARE(result.types.size(), std::size_t{2});
        for (const fundo::TypeResult& t : result.types) {
            const QString name = QString::fromStdString(t.name);
            QVERIFY2(text.contains(Q("KIỂU MÓNG ") + name), qPrintable(name));
            // The summary's two sections, then the type's parts in one numbering.
            QVERIFY2(text.contains(Q("2. Tiêu chuẩn hiện hành: cột và tổ hợp quyết định")), qPrintable(name));
            QVERIFY2(text.contains(Q("3. TÍNH TOÁN – KIỂU MÓNG ") + name), qPrintable(name));
            QVERIFY2(text.contains(Q("6. KẾT LUẬN – KIỂU MÓNG ") + name), qPrintable(name));
            QVERIFY2(!text.contains(Q("1. TÍNH TOÁN – KIỂU MÓNG ") + name), qPrintable(name));
            QVERIFY(!t.codeChecks.empty());
            QVERIFY2(text.contains(Q("Theo tiêu chuẩn hiện hành (TCVN 9362:2012, TCVN 5574:2018): ") +
                                   Q(t.codeHolds ? "Đạt." : "Không đạt.")),
                     qPrintable(name));
            const QString sizes = QString::fromStdString(fundo::FormatGeneral(t.sizes.BXM) + " × " +
                                                         fundo::FormatGeneral(t.sizes.AYM) + " × " +
                                                         fundo::FormatGeneral(t.sizes.HZM));
            QVERIFY2(text.contains(Q("Kích thước: BXM × AYM × HZM = ") + sizes), qPrintable(sizes));
            QVERIFY(text.contains(QString::fromStdString("Phần tính toán dưới đây là của cột " + t.governingColumn +
                                                         ", tổ hợp " + t.governingCombination)));
            // Each governing check's row in the type's summary: its column,
            // combination and ratio in the order of the table.
            for (const fundo::GoverningCheck& c : t.checks) {
                const QString row = QString::fromStdString(c.column + " " + c.combination + " " +
                                                           fundo::FormatFixed(c.ratio, 0, 2));
                QVERIFY2(text.contains(row), qPrintable(row));
            }
        }
        // The bars by hand of M1 in the schedule and on its drawing.
        QVERIFY(text.contains(Q("(chọn tay)")));
        QVERIFY(text.contains(Q("Ghi chú của M1")));
    }

    // "Trang i/n" on every page over the whole document, and the band's
    // footing the type of the page (the general pages: all types).
    void pageNumbersAndBands() {
        int starts = 0;
        for (int i = 0; i < pdf_.pages; ++i) {
            const QString page = pdf_.pageText[i];
            QVERIFY2(page.contains(QStringLiteral("Trang %1/%2").arg(i + 1).arg(pdf_.pages)), qPrintable(page));
            // A type's part begins with its heading and its columns (the
            // contents name the headings too, without the columns).
            const QRegularExpressionMatch start =
                QRegularExpression(Q("KIỂU MÓNG (M\\d+)\\s*\\n\\s*Các cột:")).match(pdf_.bodyText[i]);
            if (start.hasMatch()) {
                ++starts;
                QVERIFY2(page.contains(Q("Móng: ") + start.captured(1) + QLatin1Char(' ')), qPrintable(page));
            } else if (starts == 0) {
                // The general pages name the types the document holds.
                QVERIFY2(page.contains(Q("Móng: M1, M2 Lần sửa đổi")), qPrintable(page));
            }
        }
        QCOMPARE(starts, 2);
    }

    // The band's list of types keeps its line: four listed, five as a range.
    void typesInTheGeneralBand() {
        using V = std::vector<std::string>;
        QCOMPARE(fundo::FootingsInBand(V{}), std::string());
        QCOMPARE(fundo::FootingsInBand(V{"M1"}), std::string("M1"));
        QCOMPARE(fundo::FootingsInBand(V{"M1", "M2", "M3", "M4"}), std::string("M1, M2, M3, M4"));
        QCOMPARE(fundo::FootingsInBand(V{"M1", "M2", "M3", "M4", "M5"}), std::string("M1 … M5"));
    }

    void fontsEmbeddedAndNoImage() {
        const Run fonts = Execute(ToolPath("pdffonts"), {pdf_.path}, Dir());
        QCOMPARE(fonts.code, 0);
        QString header;
        const QStringList rows = ListingRows(fonts.out, &header);
        const qsizetype emb = header.indexOf(QStringLiteral(" emb ")) + 1;
        QVERIFY2(emb > 0 && !rows.isEmpty(), qPrintable(fonts.out));
        for (const QString& row : rows) {
            QVERIFY2(row.mid(emb, 3) == QStringLiteral("yes"), qPrintable(row));
        }
        const Run images = Execute(ToolPath("pdfimages"), {"-list", pdf_.path}, Dir());
        QCOMPARE(images.code, 0);
        QVERIFY2(ListingRows(images.out).isEmpty(), qPrintable(images.out));
    }

    // A broken project, a foreign output and a missing file are refused
    // with nothing written; an ODT is written as a zip.
    void refusalsWriteNothing_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("output");
        QTest::newRow("broken") << QStringList{"--project-dossier", "hong.json", "a.pdf"} << 2
                                << Q("dòng 3: không đúng cú pháp JSON") << QStringLiteral("a.pdf");
        QTest::newRow("missing") << QStringList{"--project-dossier", "khong.json", "b.pdf"} << 2
                                 << Q("Không đọc được tệp") << QStringLiteral("b.pdf");
        QTest::newRow("extension") << QStringList{"--project-dossier", "ct.json", "c.txt"} << 2
                                   << Q("Thuyết minh chỉ ghi được ra tệp PDF hoặc ODT: c.txt") << QStringLiteral("c.txt");
        QTest::newRow("no output") << QStringList{"--project-dossier", "ct.json"} << 2
                                   << Q("Cần đúng một tệp công trình và một tệp thuyết minh") << QString();
        QTest::newRow("broken template") << QStringList{"--project-dossier", "mau.json", "d.pdf"} << 2
                                         << Q("không đúng kiểu tệp số liệu") << QStringLiteral("d.pdf");
    }
    void refusalsWriteNothing() {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, message);
        QFETCH(QString, output);
        fundo::WriteFileAtomically(dir_.File("hong.json"), "{\n  \"format\": \"fundo-project\",\n  \"version\" 1\n}\n");
        fundo::Project broken = project_;
        broken.templateText = "không phải tệp số liệu\n";
        fundo::WriteProjectFile(broken, dir_.File("mau.json"));
        const Run r = Execute(QStringLiteral(FUNDO_DRAW_BIN), args, Dir());
        QCOMPARE(r.code, code);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        if (!output.isEmpty()) {
            QVERIFY(!QFileInfo::exists(Dir() + QLatin1Char('/') + output));
        }
    }

    void odt() {
        const Run r = Execute(QStringLiteral(FUNDO_DRAW_BIN), {"--project-dossier", "ct.json", "ct.odt"}, Dir());
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY(Content(Dir() + QStringLiteral("/ct.odt")).startsWith("PK"));
    }

private:
    QString Dir() const { return QString::fromStdString(dir_.path()); }
    ScratchDir dir_;
    fundo::Project project_;
    Pdf pdf_;
};

FUNDO_SHELL_TEST(DossierPdfTest);
FUNDO_SHELL_TEST(DossierToolTest);
FUNDO_SHELL_TEST(ProjectDossierToolTest);

#include "dossier_tool_test.moc"
