// The project window: the columns and their combinations, the types, a run
// of the whole project in a worker thread, the results per type, and a
// type opened as an ordinary data file.
#pragma once

#include <QMainWindow>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include "project/project_schedule.h"
#include "project/project.h"
#include "project/project_run.h"

class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QStandardItemModel;
class QProgressBar;
class QPushButton;
class QTableView;
class QTableWidget;
class QThread;

namespace fundo {

class CombinationRulesDialog;
class HelpSystem;
class ProjectFilterProxy;
class ProjectTableModel;

class ProjectWindow : public QMainWindow {
    Q_OBJECT
public:
    // The columns of the results' model, a row per type (the view shows the
    // two verdicts after the count).
    enum ResultField {
        kResType = 0, kResCount, kResColumns, kResBXM, kResAYM, kResHZM, kResAsX, kResAsY, kResColumn,
        kResCombination, kResClassic, kResCode, kResDepth, kResBarsBXM, kResBarsAYM, kResConcrete, kResSteel,
        kResFieldCount
    };
    // The columns of the selected type's checks: the classic check, then the current code's beside it.
    enum CheckField {
        kChkName = 0, kChkColumn, kChkCombination, kChkRatio, kChkHolds, kChkCodeName, kChkClause, kChkCodeColumn,
        kChkCodeCombination, kChkUtilization, kChkCodeHolds, kChkFieldCount
    };

    // With `help`, F1 and "Trợ giúp" open the window's page (and the rules dialog's).
    explicit ProjectWindow(QWidget* parent = nullptr, HelpSystem* help = nullptr);
    ~ProjectWindow() override;

    // A new project (not saved yet when `path` is empty).
    void SetProject(Project project, const QString& path);
    // Reads a project file; false, with the reason shown, when it cannot be taken.
    bool OpenProjectFile(const QString& path);
    // Writes the project to its file, asking for one when it has none; false when not written.
    bool Save();

    const Project& project() const { return project_; }
    QString path() const { return path_; }
    bool modified() const { return modified_; }
    bool running() const { return thread_ != nullptr; }
    const std::optional<ProjectResult>& result() const { return result_; }

    QTableView* table() const { return table_; }
    ProjectTableModel* model() const { return model_; }
    ProjectFilterProxy* columnsProxy() const { return columnsProxy_; }
    QLineEdit* columnsFilter() const { return columnsFilter_; }
    QTableWidget* types() const { return types_; }
    // The results a row per type, in the order of the run's types; the view
    // shows them sorted and filtered.
    QStandardItemModel* results() const { return results_; }
    QTableView* resultsView() const { return resultsView_; }
    ProjectFilterProxy* resultsProxy() const { return resultsProxy_; }
    QLineEdit* resultsFilter() const { return resultsFilter_; }
    // The checks of the type on the results' current row.
    QTableWidget* checks() const { return checks_; }
    // The type on the results' current row (its index in the run's types), -1 for none.
    int currentType() const;
    QProgressBar* progressBar() const { return progress_; }
    QLabel* messageLabel() const { return message_; }

public slots:
    void Group();
    void RunAll();
    void CancelRun();
    // Writes the data file of the type on the results' current row and asks
    // the main window to open it.
    void OpenSelectedType();
    // Writes the schedule of footings of the last run as an XLSX workbook.
    void ExportSchedule();
    // The rules that build combinations from load cases, edited in their dialog.
    void EditCombinationRules();
    // Writes the project's dossier (PDF or ODT) of the last run.
    void WriteProjectDossierFile();

signals:
    void openDataFile(const QString& path);
    void runFinished();

public:
    // Replaceable dialogs (tests answer them without a window).
    std::function<QString(const QString& title, const QString& proposed, const QString& filter)> askSaveFileName;
    std::function<void(const QString& message)> showMessage;
    // Shows the rules' dialog; true when it was accepted.
    std::function<bool(CombinationRulesDialog& dialog)> runRulesDialog;
    // The shipped preset of combination rules.
    QString presetPath;
    // Threads of a run; 0: one per core.
    unsigned threads = 0;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void ShowTypes();
    void ShowResults();
    void ShowChecks();
    void SetModified(bool modified);
    void Finished();

    Project project_;
    QString path_;
    bool modified_ = false;
    ProjectTableModel* model_ = nullptr;
    QTableView* table_ = nullptr;
    QTableWidget* types_ = nullptr;
    ProjectFilterProxy* columnsProxy_ = nullptr;
    QLineEdit* columnsFilter_ = nullptr;
    QStandardItemModel* results_ = nullptr;
    QTableView* resultsView_ = nullptr;
    ProjectFilterProxy* resultsProxy_ = nullptr;
    QLineEdit* resultsFilter_ = nullptr;
    QTableWidget* checks_ = nullptr;
    QLabel* checksTitle_ = nullptr;
    QDoubleSpinBox* percent_ = nullptr;
    QDoubleSpinBox* rounding_ = nullptr;
    QPushButton* run_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* openType_ = nullptr;
    QPushButton* exportSchedule_ = nullptr;
    QPushButton* dossier_ = nullptr;
    QLabel* totals_ = nullptr;
    std::optional<FootingSchedule> schedule_;
    QProgressBar* progress_ = nullptr;
    QLabel* message_ = nullptr;
    QThread* thread_ = nullptr;
    std::atomic<bool> cancel_flag_{false};
    std::shared_ptr<ProjectResult> pending_;
    std::optional<ProjectResult> result_;
    UnitSystem units_;
    HelpSystem* help_ = nullptr;
};

}  // namespace fundo
