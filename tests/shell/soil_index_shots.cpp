// Pictures of the soil index windows for a person to look at; part of
// shell_screenshots, which puts the folder in FUNDO_SHOTS_DIR.
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "model/scripted_ui.h"
#include "shell/dialogs/soil_index_windows.h"
#include "tests/common/scratch_dir.h"
#include "tests/shell/shell_test.h"

// Fills the statistics window with four indices, taking its picture before and after, and then
// pictures the values window that belongs to it. An index takes a fixed path: pick the name, empty
// the values window, open it through ShowDetails(), add and accept the values, check the method,
// then AddIndex(). No picture is compared with a stored one; the check here is that
// FUNDO_SHOTS_DIR is set.
class SoilIndexShots : public QObject {
    Q_OBJECT
private slots:
    void windows() {
        const QString out = qEnvironmentVariable("FUNDO_SHOTS_DIR");
        QVERIFY2(!out.isEmpty(), "FUNDO_SHOTS_DIR names no folder for the pictures");
        fundo::testing::ScratchDir dir;
        fundo::AppState state;
        fundo::ScriptedUserInterface ui;
        fundo::HelpSystem help(QString::fromStdString(dir.path()) + "/", ui);
        fundo::TextWindow text(state, ui, help);
        fundo::SoilIndexListWindow window(ui, help, text);
        fundo::SoilIndexValuesWindow& values = window.valuesWindow();

        window.show();
        window.grab().save(out + "/soil_stats_empty.png");

        const struct {
            int choice;
            QStringList values;
            fundo::IndexMethod method;
        } indices[] = {
            {0, {"1.80", "1.90", "2.00"}, fundo::IndexMethod::MeanSquareError},
            {6, {"24.5", "26.1", "25.3", "27"}, fundo::IndexMethod::MeanMinimum},
            {8, {"41.2"}, fundo::IndexMethod::MeanMinimum},
            {16, {"18", "19.5", "17.25", "18.5", "20"}, fundo::IndexMethod::MeanSquareError},
        };
        for (const auto& index : indices) {
            window.nameBox()->setCurrentIndex(index.choice);
            values.Clear();
            // The zero timer is queued before ShowDetails(), which holds the loop until the values
            // window closes; the lambda then runs inside that window's event loop, while the
            // captured `index` is still alive.
            QTimer::singleShot(0, &values, [&] {
                for (const QString& v : index.values) {
                    values.valueEdit()->setText(v);
                    values.AddValue();
                }
                values.accept();
            });
            window.ShowDetails();
            window.methodButton(index.method)->setChecked(true);
            window.AddIndex();
        }
        window.indexList()->setCurrentRow(1);
        window.grab().save(out + "/soil_stats_filled.png");

        values.show();
        // Row 1 of the index list is the one with four values, so row 2 here is its third, 25.3.
        values.valueList()->setCurrentRow(2);
        values.grab().save(out + "/soil_values.png");
        values.close();
        window.close();
    }
};
FUNDO_SHELL_TEST(SoilIndexShots);

#include "soil_index_shots.moc"
