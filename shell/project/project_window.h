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
class QProgressBar;
class QPushButton;
class QTableView;
class QTableWidget;
class QThread;

namespace fundo {

class ProjectTableModel;

class ProjectWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit ProjectWindow(QWidget* parent = nullptr);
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
    QTableWidget* types() const { return types_; }
    QTableWidget* results() const { return results_; }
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
    // Writes the project's dossier (PDF or ODT) of the last run.
    void WriteProjectDossierFile();

signals:
    void openDataFile(const QString& path);
    void runFinished();

public:
    // Replaceable dialogs (tests answer them without a window).
    std::function<QString(const QString& title, const QString& proposed, const QString& filter)> askSaveFileName;
    std::function<void(const QString& message)> showMessage;
    // Threads of a run; 0: one per core.
    unsigned threads = 0;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void ShowTypes();
    void ShowResults();
    void SetModified(bool modified);
    void Finished();

    Project project_;
    QString path_;
    bool modified_ = false;
    ProjectTableModel* model_ = nullptr;
    QTableView* table_ = nullptr;
    QTableWidget* types_ = nullptr;
    QTableWidget* results_ = nullptr;
    QDoubleSpinBox* percent_ = nullptr;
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
};

}  // namespace fundo
