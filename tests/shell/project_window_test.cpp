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
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "model/data_file.h"
#include "model/file_io.h"
#include "model/numbers.h"
#include "model/scripted_ui.h"
#include "project/project_schedule.h"
#include "project/project_run.h"
#include "shell/main/main_window.h"
#include "shell/project/combination_rules_dialog.h"
#include "shell/project/import_dialog.h"
#include "shell/project/project_filter.h"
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

const QString kPreset = QStringLiteral(FUNDO_DATA_DIR "/tohop_co_ban.json");

// Two columns with the preset's load cases and no combinations of their own.
fundo::Project LoadCaseProject() {
    fundo::Project p = MadeProject(2, 0);
    p.combinationRules = fundo::ReadCombinationPreset(fundo::ReadWholeFile(S(kPreset)), S(kPreset));
    for (std::size_t c = 0; c < p.columns.size(); ++c) {
        const double n = 30.0 + 10.0 * static_cast<double>(c);
        p.columns[c].loadCases = {{"TT", {n, 0.1, 0.1, 0.5, 0.5}},
                                  {"HT", {0.4 * n, 0.05, 0.05, 0.2, 0.2}},
                                  {"GX", {0.1, 1.5, 0, 0, 4.0}},
                                  {"GY", {0.1, 0, 1.5, 4.0, 0}}};
    }
    return p;
}

// The column of `name`'s factors in the rules' table.
int CaseColumn(const fundo::CombinationRulesDialog& d, const QString& name) {
    const int i = static_cast<int>(d.caseNames().indexOf(name));
    return i < 0 ? -1 : fundo::CombinationRulesDialog::kFirstCase + i;
}

QString CheckCell(const QTableWidget& t, int row, int column) {
    return t.item(row, column) ? t.item(row, column)->text() : QString();
}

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
            // Shown with six significant digits; the project keeps the whole value.
            {0, M::kNz, "53.0762288855012", true, "53.0762"},
            {0, M::kNz, "1234567.89", true, "1234568"},
            {0, M::kNz, "0.000123456789", true, "0.000123457"},
            {0, M::kNz, "-0.00000000000001", true, "0"},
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
            // The section, for every row of the column; b × a or Ø and a diameter, above 0.
            {0, M::kSection, "0.3 x 0.5", true, "0.3 × 0.5"},
            {0, M::kSection, " 0.35*0.6 ", true, "0.35 × 0.6"},
            {0, M::kSection, "0.4 × 0.4", true, "0.4 × 0.4"},
            {0, M::kSection, "0 × 0.5", false, "0.4 × 0.4"},
            {0, M::kSection, "0.4", false, "0.4 × 0.4"},
            {0, M::kSection, "0.4 × 0.5 × 0.6", false, "0.4 × 0.4"},
            {0, M::kSection, "0.4 × -0.5", false, "0.4 × 0.4"},
            {0, M::kSection, "Ø", false, "0.4 × 0.4"},
            {0, M::kSection, "d0.5", true, "Ø0.5"},
            {0, M::kSection, "Ø0.45", true, "Ø0.45"},
            {0, M::kSection, "Ø-1", false, "Ø0.45"},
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
        QVERIFY(m.setData(m.index(1, M::kQy), QStringLiteral("53.0762288855012"), Qt::EditRole));
        QCOMPARE(m.data(m.index(1, M::kQy), Qt::DisplayRole).toString(), QStringLiteral("53.0762"));
        QCOMPARE(m.data(m.index(1, M::kQy), Qt::EditRole).toString(), QStringLiteral("53.0762288855012"));
        QCOMPARE(w.project().columns[0].combinations[1].loads.Qy, 53.0762288855012);
        QCOMPARE(w.project().columns[0].combinations[1].kind, fundo::CombinationKind::Design);
        QCOMPARE(Cell(m, 1, M::kSection), QStringLiteral("Ø0.45"));  // the column's other row
        QVERIFY(w.project().columns[0].section == (fundo::Section{true, 0, 0, 0.45}));
        QCOMPARE(Cell(m, 2, M::kSection), Q(fundo::FormatGeneral(w.project().columns[1].section.BXC)) + Q(" × ") +
                                              Q(fundo::FormatGeneral(w.project().columns[1].section.AYC)));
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

    // The rounding step goes into the project (saved with it) and a run
    // rounds the types' sizes up to it; a step the box cannot show stays.
    void roundingStepIsTheProjects() {
        fundo::ProjectWindow w;
        w.threads = 1;
        fundo::Project p = MadeProject(2, 2);
        p.roundingMm = 12.5;
        w.SetProject(p, QStringLiteral("ct.json"));  // as read from a file: not modified
        auto* box = w.findChild<QDoubleSpinBox*>(QStringLiteral("rounding"));
        QVERIFY(box != nullptr);
        QVERIFY(!w.modified());
        QCOMPARE(w.project().roundingMm, 12.5);
        box->setValue(100);
        QCOMPARE(w.project().roundingMm, 100.0);
        QVERIFY(w.modified());
        w.RunAll();
        QTRY_VERIFY_WITH_TIMEOUT(!w.running(), 60000);
        const auto& result = w.result();
        QVERIFY(result.has_value());
        for (const fundo::TypeResult& t : result->types) {
            if (!t.sized) {
                continue;
            }
            // Metres: a whole number of tenths.
            for (const double size : {t.sizes.BXM, t.sizes.AYM, t.sizes.HZM}) {
                QCOMPARE(std::round(size * 10.0) / 10.0, size);
            }
        }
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
            QCOMPARE(w.results()->item(r, fundo::ProjectWindow::kResBXM)->text(), Q(fundo::FormatGeneral(t.sizes.BXM)));
            QCOMPARE(w.results()->item(r, fundo::ProjectWindow::kResCombination)->text(), Q(t.governingCombination));
            const QStandardItem* verdict = w.results()->item(r, fundo::ProjectWindow::kResClassic);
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
        f.project().resultsView()->selectRow(0);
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
            QCOMPARE(f.project().results()->item(r, fundo::ProjectWindow::kResConcrete)->text(), Q(fundo::FormatFixed(row.concreteM3, 0, 3)));
            QCOMPARE(f.project().results()->item(r, fundo::ProjectWindow::kResSteel)->text(), Q(fundo::FormatFixed(row.steelKg, 0, 2)));
            if (row.barsBXM.given) {
                QVERIFY(f.project().results()->item(r, fundo::ProjectWindow::kResBarsBXM)->text().contains(QStringLiteral("Ø")));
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

    // The selected type's checks: every classic check with its governing
    // column, combination, ratio and verdict, every current-code check with
    // its clause beside the classic one it stands for, whichever row of a
    // sorted list is selected.
    void checksShowBothMethodsForTheSelectedType() {
        fundo::ProjectWindow w;
        fundo::Project p = MadeProject(3, 2);
        p.grouping.percent = 0;  // a type per column
        fundo::GroupColumns(p);
        w.SetProject(p, QString());
        QSignalSpy finished(&w, &fundo::ProjectWindow::runFinished);
        w.RunAll();
        QVERIFY(finished.wait(120000));
        QVERIFY(w.result().has_value());
        const auto& types = w.result()->types;
        QVERIFY(types.size() >= 2);
        // Listed last to first: the view's first row is the last type.
        w.resultsView()->sortByColumn(fundo::ProjectWindow::kResType, Qt::DescendingOrder);
        using W = fundo::ProjectWindow;
        for (int viewRow = 0; viewRow < static_cast<int>(types.size()); ++viewRow) {
            w.resultsView()->selectRow(viewRow);
            const int index = static_cast<int>(types.size()) - 1 - viewRow;
            QCOMPARE(w.currentType(), index);
            const fundo::TypeResult& t = types[static_cast<std::size_t>(index)];
            QVERIFY(!t.checks.empty());
            QVERIFY2(!t.codeChecks.empty(), "the template reaches the current codes");
            QVERIFY(w.findChild<QLabel*>(QStringLiteral("checksTitle"))->text().contains(Q(t.codeGoverningColumn)));
            const QTableWidget& table = *w.checks();
            // The row of each classic check, and where its group ends.
            std::vector<int> classicRow;
            for (const fundo::GoverningCheck& c : t.checks) {
                int found = -1;
                for (int r = 0; r < table.rowCount(); ++r) {
                    if (CheckCell(table, r, W::kChkName) == Q(c.name)) {
                        QCOMPARE(found, -1);  // once only
                        found = r;
                    }
                }
                QVERIFY2(found >= 0, c.id.c_str());
                QCOMPARE(CheckCell(table, found, W::kChkColumn), Q(c.column));
                QCOMPARE(CheckCell(table, found, W::kChkCombination), Q(c.combination));
                QCOMPARE(CheckCell(table, found, W::kChkRatio), Q(fundo::FormatFixed(c.ratio, 0, 2)));
                QCOMPARE(CheckCell(table, found, W::kChkHolds), c.holds ? QStringLiteral("Đạt") : QStringLiteral("Không đạt"));
                QCOMPARE(table.item(found, W::kChkHolds)->foreground().color(),
                         c.holds ? QColor(0x00, 0x70, 0x00) : QColor(0xb0, 0x00, 0x00));
                classicRow.push_back(found);
            }
            int partnered = 0;
            for (const fundo::GoverningCodeCheck& c : t.codeChecks) {
                int found = -1;
                for (int r = 0; r < table.rowCount(); ++r) {
                    if (CheckCell(table, r, W::kChkCodeName) == Q(c.name) && CheckCell(table, r, W::kChkClause) == Q(c.clause)) {
                        QCOMPARE(found, -1);
                        found = r;
                    }
                }
                QVERIFY2(found >= 0, c.id.c_str());
                QCOMPARE(CheckCell(table, found, W::kChkCodeColumn), Q(c.column));
                QCOMPARE(CheckCell(table, found, W::kChkCodeCombination), Q(c.combination));
                const QString utilization = std::isfinite(c.utilization) ? Q(fundo::FormatFixed(c.utilization, 0, 2)) : QStringLiteral("-");
                QCOMPARE(CheckCell(table, found, W::kChkUtilization), utilization);
                QCOMPARE(CheckCell(table, found, W::kChkCodeHolds), c.holds ? QStringLiteral("Đạt") : QStringLiteral("Không đạt"));
                // On its classic partner's row or the rows under it, before the next classic check.
                const auto partner = std::find_if(t.checks.begin(), t.checks.end(),
                                                  [&c](const fundo::GoverningCheck& g) { return g.id == c.classicId; });
                if (partner == t.checks.end()) {
                    QVERIFY(CheckCell(table, found, W::kChkName).isEmpty());
                    QVERIFY(found > *std::max_element(classicRow.begin(), classicRow.end()));
                    continue;
                }
                ++partnered;
                const int own = classicRow[static_cast<std::size_t>(partner - t.checks.begin())];
                QVERIFY(found >= own);
                for (const int other : classicRow) {
                    QVERIFY(!(other > own && other <= found));
                }
            }
            QVERIFY(partnered > 0);
            QCOMPARE(table.rowCount(), static_cast<int>(t.checks.size() + t.codeChecks.size()) -
                                           static_cast<int>(std::count_if(t.checks.begin(), t.checks.end(), [&t](const fundo::GoverningCheck& g) {
                                               return std::any_of(t.codeChecks.begin(), t.codeChecks.end(),
                                                                  [&g](const fundo::GoverningCodeCheck& c) { return c.classicId == g.id; });
                                           })));
            // The list of types: both verdicts, coloured.
            const QStandardItem* code = w.results()->item(index, W::kResCode);
            QCOMPARE(code->text(), t.codeHolds ? QStringLiteral("Đạt") : QStringLiteral("Không đạt"));
            QCOMPARE(code->foreground().color(), t.codeHolds ? QColor(0x00, 0x70, 0x00) : QColor(0xb0, 0x00, 0x00));
        }
        QCOMPARE(w.results()->horizontalHeaderItem(W::kResClassic)->text(), QStringLiteral("Phương pháp cổ điển"));
        QCOMPARE(w.results()->horizontalHeaderItem(W::kResCode)->text(), QStringLiteral("Tiêu chuẩn hiện hành"));

        // Filtered to one type: the list shows it alone and it is the one opened.
        w.resultsFilter()->setText(QStringLiteral(" m1 "));
        QCOMPARE(w.resultsProxy()->rowCount(), 1);
        w.resultsView()->selectRow(0);
        QCOMPARE(w.currentType(), 0);
        QCOMPARE(w.checks()->rowCount() > 0, true);
        // Filtered by a column's label: the type holding it.
        w.resultsFilter()->setText(Q(types.back().columns.front()));
        QVERIFY(w.resultsProxy()->rowCount() >= 1);
        w.resultsFilter()->setText(QStringLiteral("không có"));
        QCOMPARE(w.resultsProxy()->rowCount(), 0);
        QCOMPARE(w.currentType(), -1);
        QCOMPARE(w.checks()->rowCount(), 0);
        w.resultsFilter()->clear();
        QCOMPARE(w.resultsProxy()->rowCount(), static_cast<int>(types.size()));
    }

    // The columns' table sorted by a load and filtered by a label: an edit
    // lands on the column and combination the row shows.
    void editsThroughASortedFilteredViewLand() {
        fundo::ProjectWindow w;
        fundo::Project p = MadeProject(12, 3);  // Nz = 40 + 2·(column − 1) + combination − 1
        // Text order would put "100" before "9.5".
        p.columns[9].combinations[0].loads.Nz = 9.5;   // C10 TH1
        p.columns[10].combinations[1].loads.Nz = 100;  // C11 TH2
        w.SetProject(p, QString());
        using M = fundo::ProjectTableModel;
        QAbstractItemModel& view = *w.table()->model();
        QCOMPARE(view.rowCount(), 36);
        // Case-insensitive and trimmed: C1, C10, C11, C12.
        w.columnsFilter()->setText(QStringLiteral(" c1"));
        QCOMPARE(view.rowCount(), 12);
        w.table()->sortByColumn(M::kNz, Qt::AscendingOrder);
        QCOMPARE(Cell(view, 0, M::kNz), QStringLiteral("9.5"));
        QCOMPARE(Cell(view, 0, M::kColumn), QStringLiteral("C10"));
        QCOMPARE(Cell(view, 1, M::kNz), QStringLiteral("40"));  // C1 TH1
        QCOMPARE(Cell(view, 11, M::kNz), QStringLiteral("100"));
        QCOMPARE(Cell(view, 11, M::kColumn), QStringLiteral("C11"));
        w.table()->sortByColumn(M::kNz, Qt::DescendingOrder);
        QCOMPARE(Cell(view, 0, M::kCombination), QStringLiteral("TH2"));
        QCOMPARE(Cell(view, 1, M::kColumn), QStringLiteral("C12"));  // 64, C12 TH3
        QCOMPARE(Cell(view, 1, M::kCombination), QStringLiteral("TH3"));

        const struct {
            int viewRow, field;
            const char* text;
            std::size_t column, combination;  // where it must land
        } cases[] = {
            {1, M::kMx, "7.25", 11, 2},   // C12 TH3
            {0, M::kNz, "101", 10, 1},    // C11 TH2, still first after
            {11, M::kQy, "-2", 9, 0},     // C10 TH1, the last
            {11, M::kNz, "200", 9, 0},    // sorted again: now first
            {0, M::kQx, "3.5", 9, 0},
        };
        for (const auto& c : cases) {
            fundo::Project expected = w.project();
            double& load = [&]() -> double& {
                auto& l = expected.columns[c.column].combinations[c.combination].loads;
                return c.field == M::kNz ? l.Nz : c.field == M::kQx ? l.Qx : c.field == M::kQy ? l.Qy : c.field == M::kMx ? l.Mx : l.My;
            }();
            load = *fundo::ParseNumber(c.text);
            QVERIFY(view.setData(view.index(c.viewRow, c.field), QString::fromLatin1(c.text), Qt::EditRole));
            QVERIFY2(w.project() == expected, c.text);
        }
        QCOMPARE(Cell(view, 0, M::kColumn), QStringLiteral("C10"));
        QCOMPARE(Cell(view, 0, M::kNz), QStringLiteral("200"));

        // A type written through the view: every row of that column, and only those.
        QVERIFY(view.setData(view.index(2, M::kType), QStringLiteral("MX"), Qt::EditRole));
        const QString label = Cell(view, 2, M::kColumn);
        for (const fundo::ProjectColumn& c : w.project().columns) {
            QCOMPARE(c.type == "MX", Q(c.label) == label);
        }
        // Filtered by the type: its three rows.
        w.columnsFilter()->setText(QStringLiteral("MX"));
        QCOMPARE(view.rowCount(), 3);
        for (int r = 0; r < 3; ++r) {
            QCOMPARE(Cell(view, r, M::kColumn), label);
        }
        // Labels in their natural order: C2 before C10.
        w.columnsFilter()->clear();
        w.table()->sortByColumn(M::kColumn, Qt::AscendingOrder);
        QCOMPARE(Cell(view, 3, M::kColumn), QStringLiteral("C2"));
        QCOMPARE(Cell(view, 35, M::kColumn), QStringLiteral("C12"));
    }

    // A column built from its load cases: a row per case, its name and
    // loads edited into the project's load cases, through the sorted view too.
    void loadCasesAreRowsOfTheTable() {
        fundo::ProjectWindow w;
        const fundo::Project p = LoadCaseProject();  // C1 and C2, TT HT GX GY each
        w.SetProject(p, QString());
        fundo::ProjectTableModel& m = *w.model();
        using M = fundo::ProjectTableModel;
        QCOMPARE(m.rowCount(), 8);
        const char* const names[] = {"TT", "HT", "GX", "GY"};
        for (int r = 0; r < 8; ++r) {
            QCOMPARE(Cell(m, r, M::kColumn), r < 4 ? QStringLiteral("C1") : QStringLiteral("C2"));
            QCOMPARE(Cell(m, r, M::kCombination), QString::fromLatin1(names[r % 4]));
            QCOMPARE(Cell(m, r, M::kKind), QStringLiteral("trường hợp tải"));
        }
        QCOMPARE(Cell(m, 4, M::kNz), QStringLiteral("40"));
        QVERIFY(!(m.flags(m.index(0, M::kKind)) & Qt::ItemIsEditable));
        QVERIFY(m.flags(m.index(0, M::kCombination)) & Qt::ItemIsEditable);
        const struct {
            int row, field;
            const char* text;
            bool taken;
            const char* shown;
            const char* refusal;
        } cases[] = {
            {4, M::kNz, "45.5", true, "45.5", ""},
            {4, M::kMy, "1e999", false, "0.5", "Cột C2, trường hợp tải TT: My = \"1e999\" không phải là một số"},
            {5, M::kQx, "12,5x", false, "0.05", "Cột C2, trường hợp tải HT: Qx = \"12,5x\" không phải là một số"},
            {1, M::kCombination, "  ", false, "HT", "Cột C1: tên trường hợp tải không được để trống"},
            {1, M::kCombination, "GX", false, "HT", "Cột C1: đã có trường hợp tải \"GX\""},
            {1, M::kCombination, "HT", true, "HT", ""},  // its own name again
            // C2's TT renamed: a case of C1's name is another column's.
            {4, M::kCombination, "TT2", true, "TT2", ""},
            {0, M::kCombination, "TT2", true, "TT2", ""},
        };
        for (const auto& c : cases) {
            QSignalSpy refused(&m, &M::refused);
            QCOMPARE(m.setData(m.index(c.row, c.field), QString::fromUtf8(c.text), Qt::EditRole), c.taken);
            QCOMPARE(Cell(m, c.row, c.field), QString::fromUtf8(c.shown));
            QCOMPARE(refused.count(), c.taken ? 0 : 1);
            if (!c.taken) {
                QCOMPARE(refused.at(0).at(0).toString(), QString::fromUtf8(c.refusal));
                QCOMPARE(w.messageLabel()->text(), QString::fromUtf8(c.refusal));
            }
        }
        fundo::Project expected = p;
        expected.columns[1].loadCases[0].loads.Nz = 45.5;
        expected.columns[1].loadCases[0].name = "TT2";
        expected.columns[0].loadCases[0].name = "TT2";
        QVERIFY(w.project().columns == expected.columns);
        QVERIFY(w.modified());
        // The rules now miss TT in both columns: said when they are built.
        std::vector<std::string> warnings;
        fundo::ColumnCombinations(w.project().columns[0], w.project().combinationRules, warnings);
        QVERIFY(!warnings.empty());

        // Sorted by Nz and filtered to C2: an edit lands on the case shown.
        QAbstractItemModel& view = *w.table()->model();
        w.columnsFilter()->setText(QStringLiteral("c2"));
        QCOMPARE(view.rowCount(), 4);
        w.table()->sortByColumn(M::kNz, Qt::DescendingOrder);
        QCOMPARE(Cell(view, 0, M::kCombination), QStringLiteral("TT2"));
        QCOMPARE(Cell(view, 1, M::kCombination), QStringLiteral("HT"));  // 16
        QVERIFY(view.setData(view.index(1, M::kNz), QStringLiteral("50"), Qt::EditRole));
        QCOMPARE(w.project().columns[1].loadCases[1].loads.Nz, 50.0);
        QCOMPARE(Cell(view, 0, M::kCombination), QStringLiteral("HT"));  // sorted again
        w.table()->sortByColumn(-1, Qt::AscendingOrder);
        w.columnsFilter()->clear();

        // A column of its own combinations shows them, not its load cases.
        fundo::Project mixed = LoadCaseProject();
        mixed.columns[0].combinations.push_back({"TH riêng", fundo::CombinationKind::Design, {10, 0, 0, 0, 0}});
        w.SetProject(mixed, QString());
        QCOMPARE(m.rowCount(), 5);
        QCOMPARE(Cell(m, 0, M::kCombination), QStringLiteral("TH riêng"));
        QCOMPARE(Cell(m, 0, M::kKind), QStringLiteral("tính toán"));
        QCOMPARE(Cell(m, 1, M::kKind), QStringLiteral("trường hợp tải"));
        // A column with neither: one row that says so.
        mixed.columns[1].loadCases.clear();
        w.SetProject(mixed, QString());
        QCOMPARE(m.rowCount(), 2);
        QCOMPARE(Cell(m, 1, M::kCombination), QStringLiteral("(chưa có tổ hợp)"));
        QVERIFY(!(m.flags(m.index(1, M::kNz)) & Qt::ItemIsEditable));
    }

    // The rules' dialog: what it refuses, with the reason, and what it keeps.
    void combinationRulesAreValidated() {
        const std::vector<fundo::CombinationRule> preset =
            fundo::ReadCombinationPreset(fundo::ReadWholeFile(S(kPreset)), S(kPreset));
        using D = fundo::CombinationRulesDialog;
        const struct {
            int row;
            const char* caseName;  // nullptr: the name's cell
            const char* text;
            const char* refusal;   // nullptr: taken
        } cases[] = {
            {0, "HT", "abc", "Tổ hợp TH1 TT+HT, trường hợp tải HT: hệ số \"abc\" không phải là một số"},
            {0, "HT", "1,5", "Tổ hợp TH1 TT+HT, trường hợp tải HT: hệ số \"1,5\" không phải là một số"},
            {0, "HT", "1e999", "Tổ hợp TH1 TT+HT, trường hợp tải HT: hệ số \"1e999\" không phải là một số"},
            {0, "GX", ".5", "Tổ hợp TH1 TT+HT, trường hợp tải GX: hệ số \".5\" không phải là một số"},
            {0, "HT", " -0.9 ", nullptr},
            {0, "HT", "0", nullptr},
            {0, "GX", "1.5", nullptr},
            {0, "HT", "", nullptr},  // left out of the rule
            {1, nullptr, "  ", "Tổ hợp ở dòng 2: tên tổ hợp không được để trống"},
            {1, nullptr, "TH1 TT+HT", "Tổ hợp \"TH1 TT+HT\" có ở hai dòng: mỗi tổ hợp một tên"},
            {1, nullptr, "TH2 mới", nullptr},
        };
        for (const auto& c : cases) {
            D d(preset, {}, kPreset);
            const int column = c.caseName ? CaseColumn(d, QString::fromUtf8(c.caseName)) : D::kName;
            QVERIFY(column >= 0);
            d.table()->item(c.row, column)->setText(QString::fromUtf8(c.text));
            d.accept();
            QVERIFY2((d.result() == QDialog::Accepted) == (c.refusal == nullptr), c.text);
            if (c.refusal != nullptr) {
                QCOMPARE(d.messageLabel()->text(), QString::fromUtf8(c.refusal));
                QVERIFY(d.rules() == preset);  // nothing taken
                continue;
            }
            std::vector<fundo::CombinationRule> expected = preset;
            auto& rule = expected[static_cast<std::size_t>(c.row)];
            if (c.caseName == nullptr) {
                rule.name = c.text;
            } else {
                const auto at = std::find_if(rule.factors.begin(), rule.factors.end(),
                                             [&c](const auto& f) { return f.first == c.caseName; });
                const auto number = fundo::ParseNumber(QString::fromUtf8(c.text).trimmed().toStdString());
                if (!number) {
                    rule.factors.erase(at);
                } else if (at == rule.factors.end()) {
                    rule.factors.emplace_back(c.caseName, *number);  // after the cases it had
                } else {
                    at->second = *number;
                }
            }
            QVERIFY2(d.rules() == expected, c.text);
        }
        // A rule left with no factor at all.
        {
            D d(preset, {}, kPreset);
            for (const char* name : {"TT", "HT"}) {
                d.table()->item(0, CaseColumn(d, QString::fromLatin1(name)))->setText(QString());
            }
            d.accept();
            QVERIFY(d.result() != QDialog::Accepted);
            QCOMPARE(d.messageLabel()->text(), QStringLiteral("Tổ hợp TH1 TT+HT chưa có hệ số nào cho các trường hợp tải"));
        }
        // Untouched, a factor of more digits than shown and cases in an order
        // of their own come back exactly.
        {
            std::vector<fundo::CombinationRule> own = {
                {"A", fundo::CombinationKind::Service, {{"HT", 1.0 / 3.0}, {"TT", 1.1}}},
                {"B", fundo::CombinationKind::Design, {{"TT", 0.1 + 0.2}}}};
            D d(own, {"TT", "HT", "GX"}, kPreset);
            QCOMPARE(d.caseNames(), (QStringList{QStringLiteral("TT"), QStringLiteral("HT"), QStringLiteral("GX")}));
            d.accept();
            QVERIFY(d.result() == QDialog::Accepted);
            QVERIFY(d.rules() == own);
        }
        // New rules and cases; a case named twice or not at all refused.
        {
            D d({}, {"TT"}, kPreset);
            QVERIFY(!d.AddCase(QStringLiteral(" TT ")));
            QCOMPARE(d.messageLabel()->text(), QStringLiteral("Đã có trường hợp tải \"TT\""));
            QVERIFY(!d.AddCase(QStringLiteral(" ")));
            QVERIFY(d.AddCase(QStringLiteral("ĐĐ")));
            d.AddRule();
            d.table()->item(0, D::kName)->setText(QStringLiteral("Động đất"));
            d.table()->item(0, CaseColumn(d, QStringLiteral("ĐĐ")))->setText(QStringLiteral("1"));
            d.table()->item(0, CaseColumn(d, QStringLiteral("TT")))->setText(QStringLiteral("1"));
            qobject_cast<QComboBox*>(d.table()->cellWidget(0, D::kKind))->setCurrentIndex(1);
            d.accept();
            QVERIFY(d.result() == QDialog::Accepted);
            const std::vector<fundo::CombinationRule> expected = {
                {"Động đất", fundo::CombinationKind::Service, {{"TT", 1.0}, {"ĐĐ", 1.0}}}};
            QVERIFY(d.rules() == expected);
        }
        // The shipped preset with its note; a preset that cannot be read, said.
        {
            D d({}, {"TT"}, kPreset);
            QVERIFY(d.LoadPreset());
            QVERIFY(d.noteLabel()->text().contains(QStringLiteral("cần kiểm tra lại với bản in của tiêu chuẩn")));
            QCOMPARE(d.table()->rowCount(), static_cast<int>(preset.size()));
            d.accept();
            QVERIFY(d.rules() == preset);
            D bad({}, {}, QStringLiteral("/nonexistent/tohop.json"));
            QVERIFY(!bad.LoadPreset());
            QVERIFY(bad.messageLabel()->text().startsWith(QStringLiteral("Không đọc được tệp tổ hợp mẫu")));
            QCOMPARE(bad.table()->rowCount(), 0);
        }
    }

    // A coefficient edited in the window's rules changes the combinations
    // its columns are built with, and is saved with the project.
    void anEditedCoefficientChangesTheBuiltCombinations() {
        ScratchDir dir;
        fundo::ProjectWindow w;
        w.presetPath = kPreset;
        const fundo::Project p = LoadCaseProject();
        w.SetProject(p, QString());
        QString step = QStringLiteral("abc");
        w.runRulesDialog = [&step](fundo::CombinationRulesDialog& d) {
            d.table()->item(0, CaseColumn(d, QStringLiteral("HT")))->setText(step);
            d.accept();
            return d.result() == QDialog::Accepted;
        };
        // Refused: nothing changes.
        w.EditCombinationRules();
        QVERIFY(w.project() == p);
        step = QStringLiteral("1.5");
        w.EditCombinationRules();
        QVERIFY(w.modified());
        std::vector<std::string> warnings;
        const fundo::ProjectColumn& column = w.project().columns[1];
        const std::vector<fundo::Combination> built =
            fundo::ColumnCombinations(column, w.project().combinationRules, warnings);
        const std::vector<fundo::Combination> before = fundo::ColumnCombinations(column, p.combinationRules, warnings);
        QVERIFY(warnings.empty());
        QCOMPARE(built.size(), before.size());
        QCOMPARE(built[0].name, std::string("TH1 TT+HT"));
        QCOMPARE(built[0].loads.Nz, 0.0 + 1.1 * column.loadCases[0].loads.Nz + 1.5 * column.loadCases[1].loads.Nz);
        QVERIFY(built[0].loads.Nz != before[0].loads.Nz);
        for (std::size_t k = 1; k < built.size(); ++k) {
            QVERIFY(built[k] == before[k]);
        }
        // Saved with the project.
        const QString path = QString::fromStdString(dir.File("rules.json"));
        w.askSaveFileName = [&path](const QString&, const QString&, const QString&) { return path; };
        QVERIFY(w.Save());
        fundo::Project read;
        fundo::ReadProjectFile(S(path), read, warnings);
        QVERIFY(read.combinationRules == w.project().combinationRules);
        QCOMPARE(read.combinationRules[0].factors[1].second, 1.5);
        // Accepted as they are: the project is not marked changed.
        QVERIFY(!w.modified());
        w.runRulesDialog = [](fundo::CombinationRulesDialog& d) {
            d.accept();
            return d.result() == QDialog::Accepted;
        };
        w.EditCombinationRules();
        QVERIFY(!w.modified());
    }

    // F1 anywhere in the project's windows and their "Trợ giúp" buttons ask
    // for the window's page; the scratch program folder has none, so each
    // request leaves the notice naming the page it looked for.
    void helpOpensTheProjectPages() {
        Fixture f;
        const auto pressF1 = [](QWidget* w) { QTest::keyClick(w, Qt::Key_F1); };
        const auto clickHelp = [](QWidget* w) {
            QPushButton* button = w->window()->findChild<QPushButton*>(QStringLiteral("help"));
            QVERIFY(button != nullptr);
            QCOMPARE(button->text(), QStringLiteral("Trợ giúp"));
            button->click();
        };
        const struct {
            const char* what;
            std::function<void(QWidget*)> ask;
            int topic;
        } cases[] = {{"F1", pressF1, 65}, {"button", clickHelp, 65}};
        for (const auto& c : cases) {
            // The project window, from one of its tables.
            f.ui.notices.clear();
            c.ask(f.project().table());
            QCOMPARE(f.ui.notices.size(), std::size_t{1});
            QVERIFY2(QString::fromStdString(f.ui.notices[0]).endsWith(QStringLiteral("/topic-%1.html").arg(c.topic)),
                     c.what);
            // The rules dialog shares the project window's page.
            f.ui.notices.clear();
            f.project().runRulesDialog = [&c](fundo::CombinationRulesDialog& d) {
                c.ask(d.table());
                return false;
            };
            f.project().EditCombinationRules();
            QCOMPARE(f.ui.notices.size(), std::size_t{1});
            QVERIFY2(QString::fromStdString(f.ui.notices[0]).endsWith(QStringLiteral("/topic-65.html")), c.what);
            // The import dialog has its own.
            f.ui.notices.clear();
            f.window->runImportDialog = [&c](fundo::ImportDialog& d) {
                c.ask(d.preview());
                return false;
            };
            f.Action("mnuctmoi")->trigger();
            QCOMPARE(f.ui.notices.size(), std::size_t{1});
            QVERIFY2(QString::fromStdString(f.ui.notices[0]).endsWith(QStringLiteral("/topic-66.html")), c.what);
        }
        // Windows made without the help system have no button to offer.
        fundo::ImportDialog bare;
        QVERIFY(bare.findChild<QPushButton*>(QStringLiteral("help")) == nullptr);
        fundo::ProjectWindow bareWindow;
        QVERIFY(bareWindow.findChild<QPushButton*>(QStringLiteral("help")) == nullptr);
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

    // Rows as load cases: each table case named for the rules, the rows
    // that are no load case listed, the project given the preset's rules.
    void importRowsAsLoadCases() {
        fundo::ImportDialog d;
        QVERIFY(d.LoadTableFile(kFixtures + QStringLiteral("etabs_load_cases.csv")));
        d.SetTemplateFile(kTemplate);
        QVERIFY(!d.caseMapTable()->isVisibleTo(&d));
        QCOMPARE(d.unreadList()->count(), 0);
        d.rowsAreBox()->setCurrentIndex(d.rowsAreBox()->findData(1));
        QVERIFY(d.caseMapTable()->isVisibleTo(&d));
        QCOMPARE(d.preview()->horizontalHeaderItem(2)->text(), QStringLiteral("Trường hợp tải"));
        QCOMPARE(d.preview()->item(0, 2)->text(), QStringLiteral("DEAD"));
        QCOMPARE(d.unreadList()->count(), 3);
        QCOMPARE(d.unreadList()->item(0)->text(),
                 QStringLiteral("Dòng 7: dòng Max của ENV (bao hoặc một bước), không phải một trường hợp tải"));
        QCOMPARE(d.unreadList()->item(2)->text(),
                 QStringLiteral("Dòng 14: COMB1 là một tổ hợp (Case Type Combination), không phải trường hợp tải"));
        QStringList tableNames;
        for (int r = 0; r < d.caseMapTable()->rowCount(); ++r) {
            tableNames << d.caseMapTable()->item(r, 0)->text();
        }
        QCOMPARE(tableNames, (QStringList{"DEAD", "LIVE", "WX", "WY", "ENV", "SDEAD", "COMB1"}));
        // The rules' cases offered, free text taken.
        QComboBox* dead = d.caseTargetBox(0);
        QVERIFY(dead->isEditable());
        for (const char* name : {"TT", "HT", "GX", "GY"}) {
            QVERIFY(dead->findText(QString::fromLatin1(name)) >= 0);
        }
        const char* const targets[] = {"TT", "HT", "GX", "GY"};
        for (int r = 0; r < 4; ++r) {
            d.caseTargetBox(r)->setCurrentText(QString::fromLatin1(targets[r]));
        }
        // SDEAD into TT too: its row refused for column 2, said before the project is made.
        d.caseTargetBox(5)->setCurrentText(QStringLiteral("TT"));
        QCOMPARE(d.unreadList()->count(), 4);
        QCOMPARE(d.unreadList()->item(2)->text(), QStringLiteral("Dòng 13: cột 2 đã có trường hợp tải TT (dòng 9)"));
        d.caseTargetBox(5)->setCurrentText(QStringLiteral("Tĩnh tải phụ"));
        QCOMPARE(d.unreadList()->count(), 3);
        QCOMPARE(d.CaseNames(), (std::map<std::string, std::string>{
                                    {"DEAD", "TT"}, {"LIVE", "HT"}, {"WX", "GX"}, {"WY", "GY"}, {"SDEAD", "Tĩnh tải phụ"}}));
        // The table's units are kN: the template's tonnes need no choice here.
        const std::optional<fundo::Project> made = d.MakeProject();
        QVERIFY2(made.has_value(), qPrintable(d.messageLabel()->text()));
        QVERIFY(made->combinationRules ==
                fundo::ReadCombinationPreset(fundo::ReadWholeFile(S(kPreset)), S(kPreset)));
        QCOMPARE(made->columns.size(), std::size_t{3});
        QVERIFY(made->columns[1].combinations.empty());
        QCOMPARE(made->columns[1].loadCases.size(), std::size_t{5});
        QCOMPARE(made->columns[1].loadCases[4].name, std::string("Tĩnh tải phụ"));
        std::vector<std::string> warnings;
        QCOMPARE(fundo::ColumnCombinations(made->columns[0], made->combinationRules, warnings).size(), std::size_t{8});
        QVERIFY(warnings.empty());
        // Back to combinations: every row one, the map hidden.
        d.rowsAreBox()->setCurrentIndex(d.rowsAreBox()->findData(0));
        QVERIFY(!d.caseMapTable()->isVisibleTo(&d));
        const std::optional<fundo::Project> combos = d.MakeProject();
        QVERIFY(combos.has_value());
        QVERIFY(combos->combinationRules.empty());
        QCOMPARE(combos->columns[0].combinations.size(), std::size_t{6});
    }
};

FUNDO_SHELL_TEST(ProjectWindowTest);

#include "project_window_test.moc"
