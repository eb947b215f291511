// The import dialog and the project window with a table of 200 reaction
// rows (50 joints, 4 combinations each), for a person to look at; part of
// shell_screenshots.
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QSignalSpy>
#include <QTableWidget>

#include <string>

#include "model/file_io.h"
#include "shell/project/combination_rules_dialog.h"
#include "shell/project/import_dialog.h"
#include "shell/project/project_table_model.h"
#include "shell/project/project_window.h"
#include "tests/common/scratch_dir.h"
#include "tests/shell/shell_test.h"

// Drives the real import dialog and project window and writes what they look like as PNG files
// into the folder named by an environment variable. Both slots take the same path: template and
// table into the dialog, the choices a user would make, MakeProject, then the resulting project
// into a window. Checks only guard the steps a later picture depends on; the pictures themselves
// are compared with nothing.
class ProjectWindowShots : public QObject {
    Q_OBJECT
private slots:
    void twoHundredRows() {
        // An unset variable reads as an empty string, and the paths below would then start at the
        // file system's root, so the slot stops here.
        const QString out = qEnvironmentVariable("FUNDO_SHOTS_DIR");
        QVERIFY2(!out.isEmpty(), "FUNDO_SHOTS_DIR names no folder for the pictures");
        fundo::testing::ScratchDir dir;
        std::string table = "Story;Label;Unique Name;Output Case;Case Type;Step Type;FX;FY;FZ;MX;MY;MZ\n";
        for (int joint = 1; joint <= 50; ++joint) {
            for (int k = 1; k <= 4; ++k) {
                // Runs from 22.25 (joint 1, k 1) to 98 (joint 50, k 4), giving the sorted picture
                // a visible order.
                const double fz = 20.0 + joint * 1.5 + k * 0.75;
                table += "Base;C" + std::to_string(joint) + ";" + std::to_string(100 * joint + k) + ";COMB" +
                         std::to_string(k) + ";Combination;;" + std::to_string(0.1 * k) + ";" +
                         std::to_string(-0.05 * joint) + ";" + std::to_string(fz) + ";" + std::to_string(0.2 * k) +
                         ";" + std::to_string(-0.1 * k) + ";0\n";
            }
        }
        // The text stands in the FZ field; 999 repeats no generated name, since those end in 01 to
        // 04.
        table += "Base;C51;999;COMB1;Combination;;1;1;abc;1;1;0\n";  // one row that cannot be read
        const std::string tablePath = dir.File("phan_luc_200.csv");
        fundo::WriteFileAtomically(tablePath, table);

        fundo::ImportDialog dialog;
        dialog.SetTemplateFile(QStringLiteral(FUNDO_DATA_DIR "/vidu_thietke_cotchunhat.FDO"));
        QVERIFY(dialog.LoadTableFile(QString::fromStdString(tablePath)));
        // The header states no units, so both are chosen by hand before the project is made.
        dialog.forceUnitBox()->setCurrentIndex(dialog.forceUnitBox()->findText(QStringLiteral("T")));
        dialog.lengthUnitBox()->setCurrentIndex(dialog.lengthUnitBox()->findText(QStringLiteral("m")));
        dialog.show();
        // Runs the event loop so that pending layout and painting are done before the grab.
        QTest::qWait(300);
        dialog.grab().save(out + "/import_dialog.png");
        QVERIFY(dialog.MakeProject().has_value());

        fundo::ProjectWindow window;
        window.SetProject(*dialog.project(), QString());
        window.resize(1200, 900);
        window.show();
        // Attached before the run starts, so an early finish is still counted.
        QSignalSpy finished(&window, &fundo::ProjectWindow::runFinished);
        window.RunAll();
        QTest::qWait(50);
        window.grab().save(out + "/project_window_running.png");
        // wait() sees only signals that arrive after it is called; a run that ended during the 50
        // ms above is caught by the count instead.
        QVERIFY(finished.count() > 0 || finished.wait(300000));
        QTest::qWait(300);
        window.grab().save(out + "/project_window.png");

        // Sorted by the largest Nz, filtered to the labels holding "C1", the last type's checks.
        window.columnsFilter()->setText(QStringLiteral("C1"));
        window.table()->sortByColumn(fundo::ProjectTableModel::kNz, Qt::DescendingOrder);
        window.resultsView()->sortByColumn(fundo::ProjectWindow::kResBXM, Qt::DescendingOrder);
        // Row 0 is a row of the sorted view, so selecting must follow the sort.
        window.resultsView()->selectRow(0);
        QTest::qWait(300);
        window.grab().save(out + "/project_window_sorted.png");

        // The rules' dialog with the shipped preset loaded.
        fundo::CombinationRulesDialog rules({}, {"TT", "HT", "GX", "GY"},
                                            QStringLiteral(FUNDO_DATA_DIR "/tohop_co_ban.json"));
        QVERIFY(rules.LoadPreset());
        rules.show();
        QTest::qWait(300);
        rules.grab().save(out + "/combination_rules_dialog.png");
    }

    // The ETABS-style table of load cases read as cases, mapped, and the
    // project window showing a row per case.
    void loadCases() {
        const QString out = qEnvironmentVariable("FUNDO_SHOTS_DIR");
        QVERIFY2(!out.isEmpty(), "FUNDO_SHOTS_DIR names no folder for the pictures");
        fundo::ImportDialog dialog;
        dialog.SetTemplateFile(QStringLiteral(FUNDO_DATA_DIR "/vidu_thietke_cotchunhat.FDO"));
        QVERIFY(dialog.LoadTableFile(QStringLiteral(FUNDO_SOURCE_TESTS "/reactions/fixtures/etabs_load_cases.csv")));
        // Has to come before the mapping below, which applies only to rows read as load cases.
        dialog.rowsAreBox()->setCurrentIndex(dialog.rowsAreBox()->findData(1));
        const char* const targets[] = {"TT", "HT", "GX", "GY"};
        // The table's first four cases, DEAD, LIVE, WX and WY, get these names in turn; later ones
        // keep what the dialog proposes.
        for (int r = 0; r < 4; ++r) {
            dialog.caseTargetBox(r)->setCurrentText(QString::fromLatin1(targets[r]));
        }
        dialog.show();
        QTest::qWait(300);
        dialog.grab().save(out + "/import_dialog_load_cases.png");
        QVERIFY(dialog.MakeProject().has_value());
        fundo::ProjectWindow window;
        // No run is started here, so the picture shows the load case rows without results.
        window.SetProject(*dialog.project(), QString());
        window.resize(1200, 900);
        window.show();
        QTest::qWait(300);
        window.grab().save(out + "/project_window_load_cases.png");
    }
};

FUNDO_SHELL_TEST(ProjectWindowShots);

#include "project_window_shots.moc"
