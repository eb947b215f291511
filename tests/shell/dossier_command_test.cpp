// "Thuyết minh tính toán..." of the results menu: when it can be chosen,
// what its dialog proposes, and the dossier file it writes or refuses to
// write.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QRegularExpression>
#include <QStatusBar>

#include <memory>
#include <string>

#include "drawing/drawing_parameters.h"
#include "model/file_io.h"
#include "model/scripted_ui.h"
#include "shell/figures/dossier_export.h"
#include "shell/main/main_window.h"
#include "tests/common/scratch_dir.h"
#include "tests/shell/shell_test.h"

using fundo::Q;
using fundo::S;
using fundo::testing::ScratchDir;

namespace {

QString Example(const char* name) {
    return QStringLiteral(FUNDO_EXAMPLES_DIR "/%1/%1.FDO").arg(QString::fromLatin1(name));
}

QByteArray Content(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The page count of a PDF as its page tree states it.
int PdfPages(const QByteArray& pdf) {
    static const QRegularExpression count(QStringLiteral("/Type\\s*/Pages[^>]*/Count\\s+(\\d+)"));
    const auto m = count.match(QString::fromLatin1(pdf));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The document title of a PDF written by Qt (UTF-16BE with its mark).
QString PdfTitle(const QByteArray& pdf) {
    const QByteArray start("/Title (\xfe\xff");
    const qsizetype from = pdf.indexOf(start);
    if (from < 0) {
        return {};
    }
    QString title;
    for (qsizetype i = from + start.size(); i + 1 < pdf.size() && pdf[i] != ')'; i += 2) {
        title += QChar(
            static_cast<char16_t>((static_cast<unsigned char>(pdf[i]) << 8) | static_cast<unsigned char>(pdf[i + 1])));
    }
    return title;
}

// A main window in a scratch folder whose dossier dialog answers from the
// fixture and remembers what it was asked.
struct Fixture {
    ScratchDir dir;
    fundo::ScriptedUserInterface ui;
    std::unique_ptr<fundo::MainWindow> window;
    QString nextOpen;
    QString nextSave;    // the dossier dialog's answer; empty cancels
    QString nextFilter;  // the filter it reports as chosen; empty leaves it
    bool overwrite = true;
    int overwriteQuestions = 0;
    QString askedFolder, askedName, askedFilter;

    Fixture() {
        fundo::MainWindowOptions options;
        options.programDir = Q(dir.path());
        options.settingsPath = Q(dir.File("fundo.INI"));
        options.startVersionCheck = false;
        window = std::make_unique<fundo::MainWindow>(options, &ui);
        window->askOpenFileName = [this](const QString&, const QString&, const QString&) { return nextOpen; };
        window->openUnitsDialog = [] {};
        window->dossierHooks.askSaveFileName = [this](const QString&, const QString& folder, const QString& filter,
                                                      const QString& name, QString* selected) {
            askedFolder = folder;
            askedName = name;
            askedFilter = filter;
            if (!nextFilter.isEmpty()) {
                *selected = nextFilter;
            }
            return nextSave;
        };
        window->dossierHooks.confirmOverwrite = [this](const QString&) {
            ++overwriteQuestions;
            return overwrite;
        };
    }
    QString File(const char* name) const { return Q(dir.File(name)); }
    QAction* Action(const char* name) const { return window->findChild<QAction*>(QString::fromLatin1(name)); }
    QMenu* Menu(const char* name) const { return window->findChild<QMenu*>(QString::fromLatin1(name)); }
    bool DossierEnabled() const { return Action("mnuthuyetminh")->isEnabled(); }

    // Copies an example beside the others as `to` and opens it.
    void Open(const char* example, const QString& to) {
        fundo::WriteFileAtomically(S(to), fundo::ReadWholeFile(S(Example(example))));
        nextOpen = to;
        Action("mnuopen")->trigger();
    }
    void Calculate() { Action("mnutinh")->trigger(); }
    // The command, answering its dialog with `path`.
    void Write(const QString& path) {
        nextSave = path;
        Action("mnuthuyetminh")->trigger();
    }
    // The bars of the first proposals, confirmed as the form's "Nhận" does.
    void ConfirmBars() {
        fundo::AppState& state = window->state();
        fundo::ShowChooser(state.problem, state.chooserForm);
        fundo::ScriptedUserInterface yes;
        yes.defaultYesNo = true;
        QVERIFY(fundo::ConfirmChooser(state.problem, state.chooserForm, state.drawingParameters, yes).confirmed);
        state.confirmedChooser = fundo::ChooserShowing{state.problem.drawing, state.chooserForm};
    }
};

}  // namespace

class DossierCommandTest : public QObject {
    Q_OBJECT
private slots:
    void commandStandsInTheResultsMenu() {
        Fixture f;
        QAction* a = f.Action("mnuthuyetminh");
        QVERIFY(a != nullptr);
        QCOMPARE(a->text(), QStringLiteral("Thuyết minh tính toán..."));
        QVERIFY(!a->statusTip().isEmpty());
        QVERIFY(!a->icon().isNull());
        QVERIFY(f.Menu("mnuketqua")->actions().contains(a));
        QCOMPARE(f.Menu("mnuketqua")->actions().last(), a);
    }

    // Disabled until a calculation; a stopped one enables it and opens the
    // menu for it, leaving the other results disabled; a New, an Open and
    // any file read in disable it again.
    void enabledAfterAnyCalculation() {
        Fixture f;
        const char* others[] = {"mnuRtc", "mnukqlun", "mnukqmd", "mnuusuat", "mnuchonthep", "mnuve"};
        QVERIFY(!f.DossierEnabled());
        QVERIFY(!f.Menu("mnuketqua")->isEnabled());
        f.Action("mnuthuyetminh")->trigger();
        QVERIFY(f.askedName.isEmpty());

        f.Open("design_pu_not_computed", f.File("mong.FDO"));
        f.window->state().problem.loads.Nz = "-1";
        f.Calculate();
        QVERIFY(f.DossierEnabled());
        QVERIFY(f.Menu("mnuketqua")->isEnabled());
        for (const char* other : others) {
            QVERIFY2(!f.Action(other)->isEnabled(), other);
        }
        QVERIFY(f.window->state().lastCalculation.has_value());
        QVERIFY(!f.window->state().lastCalculation->ranToEnd);
        QVERIFY(f.window->state().lastCalculation->record.stop.has_value());
        QCOMPARE(f.window->state().lastCalculation->record.stop->notice,
                 std::string("Số liệu đưa vào có lỗi . Hãy kiểm tra lại"));

        f.Action("mnuopen")->trigger();
        QVERIFY(!f.DossierEnabled());
        QVERIFY(!f.window->state().lastCalculation.has_value());
        f.Calculate();
        QVERIFY(f.DossierEnabled());
        QVERIFY(f.window->state().lastCalculation->ranToEnd);
        for (const char* other : others) {
            QVERIFY2(f.Action(other)->isEnabled(), other);
        }
        // A stopped run after a complete one: the dossier is the stopped
        // run's, the other results stay enabled as before.
        f.window->state().problem.loads.Nz = "-1";
        f.Calculate();
        QVERIFY(f.DossierEnabled());
        QVERIFY(!f.window->state().lastCalculation->ranToEnd);
        QVERIFY(f.Action("mnuRtc")->isEnabled());

        // Read in again (as the recent files and the command line do): the
        // results menu stays as it was, the dossier goes.
        f.window->OpenDataFile(f.File("mong.FDO"));
        QVERIFY(!f.DossierEnabled());
        QVERIFY(f.Menu("mnuketqua")->isEnabled());

        f.Calculate();
        QVERIFY(f.DossierEnabled());
        f.window->state().problem.problemModified = false;
        f.Action("mnunew")->trigger();
        QVERIFY(!f.DossierEnabled());
        QVERIFY(!f.window->state().lastCalculation.has_value());
    }

    void proposalAndExtension_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("path");
        const QString pdf = QStringLiteral("Tài liệu PDF (*.pdf)");
        const QString odt = QStringLiteral("Văn bản ODT (*.odt)");
        QTest::newRow("pdf kept") << "/a/mong.pdf" << pdf << "/a/mong.pdf";
        QTest::newRow("pdf kept under odt") << "/a/mong.pdf" << odt << "/a/mong.pdf";
        QTest::newRow("PDF any case") << "/a/mong.PDF" << odt << "/a/mong.PDF";
        QTest::newRow("odt kept") << "/a/mong.Odt" << pdf << "/a/mong.Odt";
        QTest::newRow("none, pdf") << "/a/mong" << pdf << "/a/mong.pdf";
        QTest::newRow("none, odt") << "/a/mong" << odt << "/a/mong.odt";
        QTest::newRow("none, no filter") << "/a/mong" << QString() << "/a/mong.pdf";
        QTest::newRow("other extension") << "/a/mong.txt" << odt << "/a/mong.txt.odt";
        QTest::newRow("dot in the folder") << "/a.pdf/mong" << pdf << "/a.pdf/mong.pdf";
    }
    void proposalAndExtension() {
        QFETCH(QString, chosen);
        QFETCH(QString, filter);
        QFETCH(QString, path);
        QCOMPARE(fundo::DossierExportPath(chosen, filter), path);
    }

    void proposedBesideTheDataFile() {
        // A root of this system ("/", or a drive on Windows).
        const QString root = QDir::rootPath();
        const struct {
            const char* dataFile;  // under the root unless "Baitoan1"
            const char* folder;
            const char* name;
        } cases[] = {
            {"du an/mong1.FDO", "du an", "mong1.pdf"},
            {"thư mục/Móng đơn M1.fdo", "thư mục", "Móng đơn M1.pdf"},
            {"a/mong.v2.FDO", "a", "mong.v2.pdf"},
            {"a/mong", "a", "mong.pdf"},
        };
        for (const auto& c : cases) {
            const fundo::DossierProposal p =
                fundo::ProposedDossierFile(S(root + QString::fromUtf8(c.dataFile)), QStringLiteral("/lam viec"));
            QCOMPARE(p.folder, root + QString::fromUtf8(c.folder));
            QCOMPARE(p.name, QString::fromUtf8(c.name));
        }
        // Never saved: no folder of its own, the dialogs' folder.
        const fundo::DossierProposal untitled = fundo::ProposedDossierFile("Baitoan1", QStringLiteral("/lam viec"));
        QCOMPARE(untitled.folder, QStringLiteral("/lam viec"));
        QCOMPARE(untitled.name, QStringLiteral("Baitoan1.pdf"));
    }

    // A complete run's dossier, as PDF and as ODT, in a folder and under a
    // name with Vietnamese letters; the status bar names the file.
    void writesPdfAndOdt() {
        Fixture f;
        QVERIFY(QDir().mkpath(f.File("thư mục")));
        const QString data = f.File("thư mục/Móng đơn M1.FDO");
        f.Open("design_rect_basic", data);
        f.Calculate();
        f.ui.notices.clear();

        const QString pdf = f.File("thư mục/Móng đơn M1.pdf");
        f.Write(pdf);
        QCOMPARE(f.askedFolder, QFileInfo(data).absolutePath());
        QCOMPARE(f.askedName, QStringLiteral("Móng đơn M1.pdf"));
        QCOMPARE(f.askedFilter, QStringLiteral("Tài liệu PDF (*.pdf);;Văn bản ODT (*.odt)"));
        QVERIFY2(f.ui.notices.empty(), f.ui.notices.empty() ? "" : f.ui.notices.front().c_str());
        const QByteArray bytes = Content(pdf);
        QVERIFY(bytes.startsWith("%PDF-"));
        QVERIFY(bytes.trimmed().endsWith("%%EOF"));
        QVERIFY(PdfPages(bytes) >= 3);
        QCOMPARE(f.overwriteQuestions, 0);
        QVERIFY(f.window->statusBar()->currentMessage().contains(QDir::toNativeSeparators(pdf)));

        // No extension typed, the ODT chosen: an ODT, a zip whose first
        // entry is the uncompressed "mimetype".
        f.nextFilter = QStringLiteral("Văn bản ODT (*.odt)");
        f.Write(f.File("thư mục/ban sua"));
        const QByteArray odt = Content(f.File("thư mục/ban sua.odt"));
        QVERIFY(odt.startsWith("PK\x03\x04"));
        QVERIFY(odt.size() > 38);
        const int nameLength = static_cast<unsigned char>(odt[26]) | (static_cast<unsigned char>(odt[27]) << 8);
        QCOMPARE(odt.mid(30, nameLength), QByteArray("mimetype"));
        QCOMPARE(odt.mid(30 + nameLength +
                             (static_cast<unsigned char>(odt[28]) | (static_cast<unsigned char>(odt[29]) << 8)),
                         39),
                 QByteArray("application/vnd.oasis.opendocument.text"));
        QVERIFY(f.ui.notices.empty());
        // Writing the dossier changes nothing of the problem.
        QVERIFY(!f.window->state().problem.problemModified);
    }

    // A cancel writes nothing; an existing file is replaced only on a yes.
    void cancelAndOverwrite() {
        Fixture f;
        f.Open("design_rect_basic", f.File("mong.FDO"));
        f.Calculate();
        f.Write(QString());
        QVERIFY(QDir(Q(f.dir.path())).entryList({"*.pdf", "*.odt"}, QDir::Files).isEmpty());

        const QString pdf = f.File("mong.pdf");
        fundo::WriteFileAtomically(S(pdf), "cu");
        f.overwrite = false;
        f.Write(pdf);
        QCOMPARE(f.overwriteQuestions, 1);
        QCOMPARE(Content(pdf), QByteArray("cu"));
        f.overwrite = true;
        f.Write(pdf);
        QCOMPARE(f.overwriteQuestions, 2);
        QVERIFY(Content(pdf).startsWith("%PDF-"));
        QVERIFY(f.ui.notices.empty());
    }

    // A folder of the chosen name is refused before any question, with the
    // program's notice; nothing is written and the folder stays.
    void refusesAFolder() {
        Fixture f;
        f.Open("design_rect_basic", f.File("mong.FDO"));
        f.Calculate();
        f.ui.notices.clear();
        const QString folder = f.File("mong.pdf");
        QVERIFY(QDir().mkpath(folder + "/ben trong"));
        const QStringList before =
            QDir(Q(f.dir.path())).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        f.Write(folder);
        QCOMPARE(f.overwriteQuestions, 0);
        QCOMPARE(f.ui.notices.size(), std::size_t{1});
        QVERIFY(Q(f.ui.notices.front()).startsWith(QStringLiteral("Không ghi được tệp ") + folder + " : "));
        QVERIFY(QFileInfo(folder + "/ben trong").isDir());
        QCOMPARE(QDir(Q(f.dir.path())).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"ben trong"});
        QVERIFY(f.window->statusBar()->currentMessage().isEmpty());

        // A folder that does not exist: the notice names the file.
        f.ui.notices.clear();
        f.Write(f.File("khong co/mong.pdf"));
        QCOMPARE(f.ui.notices.size(), std::size_t{1});
        QVERIFY(
            Q(f.ui.notices.front()).startsWith(QStringLiteral("Không ghi được tệp ") + f.File("khong co/mong.pdf")));
    }

    // The numbers are the calculation's, the title information the one
    // the user holds when he writes the dossier.
    void titleInformationAsItIsNow() {
        Fixture f;
        f.Open("design_rect_basic", f.File("mong.FDO"));
        f.Calculate();
        f.window->state().problem.title.footingMark = "M7";
        f.Write(f.File("mong.pdf"));
        QCOMPARE(PdfTitle(Content(f.File("mong.pdf"))), QStringLiteral("THUYẾT MINH TÍNH TOÁN MÓNG ĐƠN M7"));
    }

    // A stopped run gives a dossier too (the where and why are its own).
    void stoppedRunWritesItsDossier() {
        Fixture f;
        f.Open("check_stop_bearing", f.File("dung.FDO"));
        f.Calculate();
        QVERIFY(!f.window->state().lastCalculation->ranToEnd);
        f.ui.notices.clear();
        f.Write(f.File("dung.pdf"));
        QVERIFY(f.ui.notices.empty());
        QVERIFY(Content(f.File("dung.pdf")).startsWith("%PDF-"));
        QCOMPARE(f.askedName, QStringLiteral("dung.pdf"));
    }

    // The drawing part comes with bars confirmed since the calculation: a
    // new calculation forgets the confirmation, and the part goes with it
    // although the sheet's record still holds the bars.
    void drawingPartFollowsTheConfirmedBars() {
        Fixture f;
        f.Open("design_rect_basic", f.File("mong.FDO"));
        f.Calculate();
        f.Write(f.File("khong thep.pdf"));
        const int without = PdfPages(Content(f.File("khong thep.pdf")));
        QVERIFY(without > 0);

        f.ConfirmBars();
        f.Write(f.File("co thep.pdf"));
        QVERIFY(PdfPages(Content(f.File("co thep.pdf"))) > without);

        f.Calculate();
        QVERIFY(f.window->state().drawingParameters.configChosen);
        f.Write(f.File("lai.pdf"));
        QCOMPARE(PdfPages(Content(f.File("lai.pdf"))), without);
        QVERIFY(f.ui.notices.empty());
    }
};

FUNDO_SHELL_TEST(DossierCommandTest);

#include "dossier_command_test.moc"
