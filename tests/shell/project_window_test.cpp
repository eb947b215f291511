// The menu "Công trình", the project window's table, grouping, a run in its
// worker thread with cancel, a type opened in the main window, and the
// import dialog's choices as the preview shows them.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTableWidget>

#include <cmath>
#include <memory>
#include <string>

#include "model/data_file.h"
#include "model/file_io.h"
#include "model/numbers.h"
#include "model/scripted_ui.h"
#include "project/project_schedule.h"
#include "project/project_run.h"
#include "shell/main/main_window.h"
#include "shell/project/import_dialog.h"
#include "shell/project/project_table_model.h"
#include "shell/project/project_window.h"
#include "tests/common/scratch_dir.h"
#include "tests/shell/shell_test.h"

using fundo::Q;
using fundo::S;
using fundo::testing::ScratchDir;

namespace {

const QString kTemplate = QStringLiteral(FUNDO_DATA_DIR "/vidu_thietke_cotchunhat.FDO");
const QString kFixtures = QStringLiteral(FUNDO_SOURCE_TESTS "/reactions/fixtures/");

struct Fixture {
    ScratchDir dir;
    fundo::ScriptedUserInterface ui;
    std::unique_ptr<fundo::MainWindow> window;
    QString nextOpen, nextSave;
    QString table = kFixtures + QStringLiteral("plain_reactions.csv");
    QString templateSeen;
    bool unitsRefused = false;

    Fixture() {
        fundo::MainWindowOptions options;
        options.programDir = QString::fromStdString(dir.path());
        options.settingsPath = QString::fromStdString(dir.File("fundo.INI"));
        options.startVersionCheck = false;
        window = std::make_unique<fundo::MainWindow>(options, &ui);
        window->askOpenFileName = [this](const QString&, const QString&, const QString&) { return nextOpen; };
        window->askSaveFileName = [this](const QString&, const QString&, const QString&, const QString&) {
            return nextSave;
        };
        window->openUnitsDialog = [] {};
        window->runImportDialog = [this](fundo::ImportDialog& d) {
            templateSeen = d.findChild<QLineEdit*>(QStringLiteral("templatePath"))->text();
            if (templateSeen.isEmpty()) {
                d.SetTemplateFile(kTemplate);
            }
            d.LoadTableFile(table);
            // The plain table states no units: refused until they are given.
            unitsRefused = d.layoutLabel()->text().startsWith(QStringLiteral("Không nhận ra bảng"));
            d.forceUnitBox()->setCurrentIndex(d.forceUnitBox()->findText(QStringLiteral("kN")));
            d.lengthUnitBox()->setCurrentIndex(d.lengthUnitBox()->findText(QStringLiteral("m")));
            d.accept();
            return d.project().has_value();
        };
    }
    QString File(const char* name) const { return QString::fromStdString(dir.File(name)); }
    QAction* Action(const char* name) const { return window->findChild<QAction*>(QString::fromLatin1(name)); }
    fundo::ProjectWindow& project() { return window->projectWindow(); }
};

// A project of `columns` columns of the template's section, each with
// `combinations` design combinations of growing Nz.
fundo::Project MadeProject(int columns, int combinations) {
    fundo::Project p;
    p.templateText = fundo::ReadWholeFile(S(kTemplate));
    const fundo::Problem base = fundo::TemplateProblem(p);
    for (int c = 0; c < columns; ++c) {
        fundo::ProjectColumn column;
        column.label = "C" + std::to_string(c + 1);
        column.section = {false, *fundo::ParseNumber(base.column.BXC), *fundo::ParseNumber(base.column.AYC), 0};
        for (int k = 0; k < combinations; ++k) {
            column.combinations.push_back({"TH" + std::to_string(k + 1), fundo::CombinationKind::Design,
                                           {40.0 + 2.0 * c + k, 0.5, 0.25, 1.0 + 0.1 * k, 0.5}});
        }
        p.columns.push_back(column);
    }
    fundo::GroupColumns(p);
    return p;
}

QString Cell(const QAbstractItemModel& m, int row, int column) { return m.data(m.index(row, column)).toString(); }

}  // namespace

class ProjectWindowTest : public QObject {
    Q_OBJECT
private slots:
    void menuCommandsMakeOpenAndSaveAProject() {
        Fixture f;
        const QMenu* menu = f.window->findChild<QMenu*>(QStringLiteral("mnucongtrinh"));
        QVERIFY(menu != nullptr);
        QCOMPARE(menu->title(), QStringLiteral("Công t&rình"));
        QStringList captions;
        for (const QAction* a : menu->actions()) {
            captions << a->text();
        }
        QCOMPARE(captions, (QStringList{QStringLiteral("Công trình mới từ bảng phản lực..."),
                                        QStringLiteral("Mở công trình..."), QStringLiteral("Lưu công trình")}));

        // Nothing to save yet: said, nothing asked.
        f.Action("mnuctghi")->trigger();
        QCOMPARE(f.ui.notices.back(), std::string("Chưa có công trình nào để lưu"));

        // A saved current problem is the template the dialog proposes.
        const QString current = f.File("hien tai.FDO");
        fundo::WriteFileAtomically(S(current), fundo::ReadWholeFile(S(kTemplate)));
        f.window->OpenDataFile(current);
        f.Action("mnuctmoi")->trigger();
        QCOMPARE(f.templateSeen, current);
        QVERIFY(f.unitsRefused);
        QVERIFY(f.project().isVisible());
        // The table's three joints, every row a combination.
        QCOMPARE(f.project().project().columns.size(), std::size_t{3});
        QCOMPARE(f.project().model()->rowCount(), 7);
        QCOMPARE(Cell(*f.project().model(), 0, fundo::ProjectTableModel::kColumn), QStringLiteral("1"));
        QCOMPARE(Cell(*f.project().model(), 2, fundo::ProjectTableModel::kCombination), QStringLiteral("ENV (Max)"));
        QVERIFY(f.project().modified());

        f.nextSave = f.File("cong trinh");
        f.Action("mnuctghi")->trigger();
        const QString saved = f.File("cong trinh.json");
        QCOMPARE(f.project().path(), saved);
        QVERIFY(!f.project().modified());
        const fundo::Project written = f.project().project();
        QCOMPARE(fundo::ReadWholeFile(S(saved)), fundo::ProjectText(written));

        // Opened again in a fresh window: the same project.
        Fixture g;
        g.nextOpen = saved;
        g.Action("mnuctmo")->trigger();
        QVERIFY(g.project().project() == written);
        QCOMPARE(g.project().path(), saved);

        // A file that is not a project is refused, the open project kept.
        const QString foreign = g.File("khac.json");
        fundo::WriteFileAtomically(S(foreign), "{\"format\": \"khac\"}\n");
        g.nextOpen = foreign;
        g.Action("mnuctmo")->trigger();
        QVERIFY(!g.ui.notices.empty());
        QVERIFY(g.project().project() == written);
        QCOMPARE(g.project().path(), saved);
    }

    void tableEditsAreValidated() {
        fundo::ProjectWindow w;
        w.SetProject(MadeProject(2, 2), QString());
        fundo::ProjectTableModel& m = *w.model();
        using M = fundo::ProjectTableModel;
        const struct {
            int row, field;
            const char* text;
            bool taken;
            const char* shown;  // what the cell shows after
        } cases[] = {
            {0, M::kNz, "120.5", true, "120.5"},
            {0, M::kNz, " -3 ", true, "-3"},
            {0, M::kQx, "1e3", true, "1000"},
            {0, M::kQx, "abc", false, "1000"},
            {0, M::kQx, ".5", false, "1000"},  // a digit is needed before and after the point
            {0, M::kQx, "5.", false, "1000"},
            {0, M::kQx, "1,5", false, "1000"},
            {0, M::kQx, "", false, "1000"},
            {0, M::kMy, "1e999", false, "0.5"},  // not a finite number
            {1, M::kCombination, "TH mới", true, "TH mới"},
            {1, M::kCombination, "  ", false, "TH mới"},
            {1, M::kKind, "tiêu chuẩn", true, "tiêu chuẩn"},
            {1, M::kKind, "Tính toán", true, "tính toán"},
            {1, M::kKind, "gió", false, "tính toán"},
        };
        for (const auto& c : cases) {
            QSignalSpy refused(&m, &M::refused);
            const bool taken = m.setData(m.index(c.row, c.field), QString::fromUtf8(c.text), Qt::EditRole);
            QVERIFY2(taken == c.taken, c.text);
            QCOMPARE(refused.count(), c.taken ? 0 : 1);
            QCOMPARE(Cell(m, c.row, c.field), QString::fromUtf8(c.shown));
        }
        // The refusal names the column, the combination and the text.
        QSignalSpy refused(&m, &M::refused);
        QVERIFY(!m.setData(m.index(2, M::kMx), QStringLiteral("x1"), Qt::EditRole));
        QCOMPARE(refused.at(0).at(0).toString(), QStringLiteral("Cột C2, tổ hợp TH1: Mx = \"x1\" không phải là một số"));
        QCOMPARE(w.messageLabel()->text(), refused.at(0).at(0).toString());
        QCOMPARE(w.project().columns[0].combinations[0].loads.Nz, -3.0);
        QCOMPARE(w.project().columns[0].combinations[1].kind, fundo::CombinationKind::Design);
        // The column's label is not edited here.
        QVERIFY(!(m.flags(m.index(0, M::kColumn)) & Qt::ItemIsEditable));

        // A type written by hand: both rows of the column show it, the grouping becomes the engineer's.
        QVERIFY(w.project().grouping.mode == fundo::GroupingMode::Rule);
        QVERIFY(m.setData(m.index(3, M::kType), QStringLiteral("MX"), Qt::EditRole));
        QCOMPARE(Cell(m, 2, M::kType), QStringLiteral("MX"));
        QCOMPARE(Cell(m, 3, M::kType), QStringLiteral("MX"));
        QCOMPARE(Cell(m, 1, M::kType), QStringLiteral("M1"));
        QVERIFY(w.project().grouping.mode == fundo::GroupingMode::ByHand);
        QVERIFY(!m.setData(m.index(0, M::kType), QString(), Qt::EditRole));
        QCOMPARE(w.types()->rowCount(), 2);
        QVERIFY(w.modified());
        // Grouped again: by the rule, the type written by hand gone.
        w.Group();
        QVERIFY(w.project().grouping.mode == fundo::GroupingMode::Rule);
        QVERIFY(Cell(m, 2, M::kType) != QStringLiteral("MX"));
    }

    void groupingFollowsThePercentage() {
        fundo::ProjectWindow w;
        // Design Nz 41 and 43: 43 · (1 − p) ≤ 41 holds from p = 2/43 on.
        w.SetProject(MadeProject(2, 2), QString());
        const struct {
            double percent;
            int types;
        } cases[] = {{0, 2}, {4.6, 2}, {4.7, 1}, {100, 1}};
        for (const auto& c : cases) {
            w.findChild<QDoubleSpinBox*>(QStringLiteral("percent"))->setValue(c.percent);
            w.Group();
            QCOMPARE(w.project().grouping.percent, c.percent);
            QCOMPARE(w.types()->rowCount(), c.types);
        }
        // Listed in the order of the types, not of the columns.
        w.findChild<QDoubleSpinBox*>(QStringLiteral("percent"))->setValue(0);
        w.Group();
        QCOMPARE(w.types()->item(0, 0)->text(), Q(w.project().types.at(0).name));
        QCOMPARE(w.types()->item(1, 0)->text(), Q(w.project().types.at(1).name));
    }

    void runInTheWorkerWithCancel() {
        fundo::ProjectWindow w;
        w.threads = 1;
        w.SetProject(MadeProject(200, 5), QString());
        // Cancelled at once: no result, the bar back at nothing, ready to run again.
        w.RunAll();
        QVERIFY(w.running());
        w.CancelRun();
        QVERIFY(!w.running());
        QVERIFY(!w.result().has_value());
        QCOMPARE(w.results()->rowCount(), 0);
        QCOMPARE(w.messageLabel()->text(), QStringLiteral("Đã dừng tính toán; chưa có kết quả"));

        // A small project to its end: the types as RunProject gives them, verdicts coloured.
        w.threads = 0;
        const fundo::Project p = MadeProject(3, 2);
        w.SetProject(p, QString());
        QSignalSpy finished(&w, &fundo::ProjectWindow::runFinished);
        w.RunAll();
        QVERIFY(finished.wait(120000));
        QVERIFY(w.result().has_value());
        const fundo::ProjectResult alone = fundo::RunProject(p);
        QCOMPARE(w.result()->types.size(), alone.types.size());
        QCOMPARE(w.results()->rowCount(), static_cast<int>(alone.types.size()));
        QCOMPARE(w.progressBar()->value(), w.progressBar()->maximum());
        for (int r = 0; r < w.results()->rowCount(); ++r) {
            const fundo::TypeResult& t = alone.types[static_cast<std::size_t>(r)];
            QCOMPARE(w.results()->item(r, 0)->text(), Q(t.name));
            QCOMPARE(w.results()->item(r, 3)->text(), Q(fundo::FormatGeneral(t.sizes.BXM)));
            QCOMPARE(w.results()->item(r, 9)->text(), Q(t.governingCombination));
            const QTableWidgetItem* verdict = w.results()->item(r, 10);
            QCOMPARE(verdict->text(), t.holds ? QStringLiteral("Đạt") : QStringLiteral("Không đạt"));
            QCOMPARE(verdict->foreground().color(), t.holds ? QColor(0x00, 0x70, 0x00) : QColor(0xb0, 0x00, 0x00));
        }
    }

    void aTypeOpensInTheMainWindow() {
        Fixture f;
        const fundo::Project p = MadeProject(2, 2);
        f.project().SetProject(p, QString());
        QSignalSpy finished(&f.project(), &fundo::ProjectWindow::runFinished);
        f.project().RunAll();
        QVERIFY(finished.wait(120000));
        QVERIFY(f.project().results()->rowCount() > 0);
        f.nextSave = f.File("M1");
        f.project().results()->selectRow(0);
        f.project().OpenSelectedType();
        const QString path = f.File("M1.FDO");
        QCOMPARE(Q(f.window->state().problem.currentDataFile), path);
        const fundo::Problem expected = fundo::TypeProblem(p, f.project().result()->types[0]);
        QCOMPARE(fundo::ReadWholeFile(S(path)), fundo::DataFileText(expected, S(path)));
    }

    // "Thuyết minh công trình...": after a run, the dossier is written where
    // the dialog says (".pdf" added to a name without a dossier's extension);
    // a file that cannot be written is said in a message and nothing is written.
    void theProjectsDossierIsWritten() {
        Fixture f;
        f.project().SetProject(MadeProject(2, 2), QString());
        QPushButton* command = f.project().findChild<QPushButton*>(QStringLiteral("projectDossier"));
        QVERIFY(command);
        QCOMPARE(command->text(), QStringLiteral("Thuyết minh công trình..."));
        QVERIFY(!command->isEnabled());
        QSignalSpy finished(&f.project(), &fundo::ProjectWindow::runFinished);
        f.project().RunAll();
        QVERIFY(finished.wait(120000));
        QVERIFY(command->isEnabled());
        QString answer = f.File("thuyết minh");
        f.project().askSaveFileName = [&answer](const QString&, const QString&, const QString&) { return answer; };
        QString told;
        f.project().showMessage = [&told](const QString& m) { told = m; };
        command->click();
        const QString written = f.File("thuyết minh.pdf");
        QCOMPARE(told, QStringLiteral("Đã ghi thuyết minh công trình: ") + written);
        QCOMPARE(QByteArray::fromStdString(fundo::ReadWholeFile(S(written))).left(5), QByteArray("%PDF-"));

        QVERIFY(QDir().mkpath(f.File("thumuc.pdf")));
        answer = f.File("thumuc.pdf");
        command->click();
        QVERIFY2(told.startsWith(QStringLiteral("Không ghi được tệp ")), qPrintable(told));
        QVERIFY(QFileInfo(answer).isDir());
    }

    // The results carry the schedule of footings: depth, bars, quantities a
    // footing, the totals; the schedule is written as XLSX.
    void resultsHoldTheScheduleAndExportIt() {
        Fixture f;
        const fundo::Project p = MadeProject(3, 2);
        f.project().SetProject(p, QString());
        QSignalSpy finished(&f.project(), &fundo::ProjectWindow::runFinished);
        f.project().RunAll();
        QVERIFY(finished.wait(120000));
        const fundo::FootingSchedule schedule = fundo::BuildFootingSchedule(p, *f.project().result());
        QCOMPARE(f.project().results()->rowCount(), static_cast<int>(schedule.rows.size()));
        for (int r = 0; r < f.project().results()->rowCount(); ++r) {
            const fundo::ScheduleRow& row = schedule.rows[static_cast<std::size_t>(r)];
            QCOMPARE(f.project().results()->item(r, 14)->text(), Q(fundo::FormatFixed(row.concreteM3, 0, 3)));
            QCOMPARE(f.project().results()->item(r, 15)->text(), Q(fundo::FormatFixed(row.steelKg, 0, 2)));
            if (row.barsBXM.given) {
                QVERIFY(f.project().results()->item(r, 12)->text().contains(QStringLiteral("Ø")));
            }
        }
        QLabel* totals = f.project().findChild<QLabel*>(QStringLiteral("scheduleTotals"));
        QVERIFY(totals);
        QVERIFY2(totals->text().contains(Q(fundo::FormatFixed(schedule.steelKg, 0, 2))), qPrintable(totals->text()));
        if (!fundo::XlsxAvailable()) {
            QSKIP("built without libxlsxwriter");
        }
        f.project().askSaveFileName = [&f](const QString&, const QString&, const QString&) {
            return f.File("thống kê");
        };
        QString told;
        f.project().showMessage = [&told](const QString& m) { told = m; };
        f.project().ExportSchedule();
        const QString written = f.File("thống kê.xlsx");
        QCOMPARE(told, QStringLiteral("Đã ghi bảng thống kê móng: ") + written);
        QCOMPARE(QByteArray::fromStdString(fundo::ReadWholeFile(S(written))).left(2), QByteArray("PK"));
    }

    void importChoicesChangeThePreview() {
        fundo::ImportDialog d;
        QVERIFY(!d.findChild<QPushButton*>(QStringLiteral("ok"))->isEnabled());
        QVERIFY(d.LoadTableFile(kFixtures + QStringLiteral("plain_reactions.csv")));
        QVERIFY(d.layoutLabel()->text().startsWith(QStringLiteral("Bảng dạng ETABS")));
        auto nz = [&d](int row) { return d.preview()->item(row, 3)->text().toDouble(); };
        auto qx = [&d](int row) { return d.preview()->item(row, 4)->text().toDouble(); };
        QCOMPARE(d.preview()->rowCount(), 7);
        QCOMPARE(d.preview()->item(0, 1)->text(), QStringLiteral("1"));
        // A reaction on the support loads the footing the opposite way.
        QCOMPARE(nz(0), 850.75);
        QCOMPARE(qx(0), -12.5);
        d.signBox()->setCurrentIndex(d.signBox()->findData(0));
        QCOMPARE(nz(0), -850.75);
        QCOMPARE(qx(0), 12.5);
        d.signBox()->setCurrentIndex(0);
        // The footing's X on the table's −X.
        d.footingXBox()->setCurrentIndex(d.footingXBox()->findData(1));
        QCOMPARE(qx(0), 12.5);
        d.footingXBox()->setCurrentIndex(0);
        // FY as the vertical takes the plan's axes from X and Z ...
        d.verticalBox()->setCurrentIndex(d.verticalBox()->findData(1));
        QVERIFY(d.layoutLabel()->text().contains(QStringLiteral("lực đứng FY, X của móng +X, Y của móng −Z")));
        QCOMPARE(nz(0), -3.25);
        // ... and the footing's X on the vertical axis too is refused, nothing previewed.
        d.footingXBox()->setCurrentIndex(d.footingXBox()->findData(2));
        QVERIFY(d.layoutLabel()->text().startsWith(QStringLiteral("Không nhận ra bảng")));
        QCOMPARE(d.preview()->rowCount(), 0);
        QVERIFY(!d.findChild<QPushButton*>(QStringLiteral("ok"))->isEnabled());
        d.verticalBox()->setCurrentIndex(0);
        d.footingXBox()->setCurrentIndex(0);
        QCOMPARE(nz(0), 850.75);
        // The template has its units: the table must say its units; said to be tonf and m, converted.
        d.SetTemplateFile(kTemplate);
        QVERIFY(d.layoutLabel()->text().startsWith(QStringLiteral("Không nhận ra bảng")));
        d.forceUnitBox()->setCurrentIndex(d.forceUnitBox()->findText(QStringLiteral("tonf")));
        d.lengthUnitBox()->setCurrentIndex(d.lengthUnitBox()->findText(QStringLiteral("m")));
        QVERIFY(d.layoutLabel()->text().endsWith(QStringLiteral("đã đổi sang đơn vị của tệp mẫu")));
        fundo::Project probe;
        probe.templateText = fundo::ReadWholeFile(S(kTemplate));
        const auto into = fundo::reactions::ParseForceUnit(fundo::TemplateProblem(probe).units.forceLabel());
        QVERIFY(into.has_value());
        const double converted = d.importResult().rows.at(0).loads.Nz;
        QVERIFY(std::abs(converted - 850.75 * 9.80665 / into->toKN) < 1e-9 * converted);
        QCOMPARE(d.preview()->item(0, 3)->text(), Q(fundo::FormatGeneral(converted)));
        QVERIFY(d.unreadList()->count() == 0);

        // Every unread row listed by its line.
        QVERIFY(d.LoadTableFile(kFixtures + QStringLiteral("bad_rows.csv")));
        QVERIFY(d.unreadList()->count() >= 3);
        QVERIFY(d.unreadList()->item(0)->text().startsWith(QStringLiteral("Dòng 3: ")));
        // A file that is no table: said, the table read before kept.
        const int rows = d.preview()->rowCount();
        QVERIFY(!d.LoadTableFile(QStringLiteral("/nonexistent/khong_co.csv")));
        QVERIFY(!d.messageLabel()->text().isEmpty());
        QCOMPARE(d.preview()->rowCount(), rows);
    }
};

FUNDO_SHELL_TEST(ProjectWindowTest);

#include "project_window_test.moc"
