// The main window: the current problem's identity, every command in the
// menu bar and the toolbar, recent files, settings and the status bar.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>

#include "shell/figures/figure_export.h"
#include "shell/main/app_state.h"
#include "shell/main/help_system.h"
#include "shell/main/settings_file.h"
#include "shell/text/message_windows.h"
#include "shell/text/text_window.h"

class QAction;
class QLabel;
class QMenu;
class QToolBar;
class QToolButton;

namespace fundo {

class ForwardingServer;
class VersionChecker;
class ProblemTypeDialog;
class UnitsDialog;
class ParametersDialog;
class ConcreteLibraryPicker;
class SteelLibraryPicker;
class SoilLibraryPicker;
class FootingDialog;
class SoilLayersDialog;
class SoilIndexListWindow;
class StressWindow;
class SheetWindow;
class DrawingParametersDialog;
class TitleInfoDialog;
class CurrentCodeDialog;
class ImportDialog;
class ProjectWindow;

struct MainWindowOptions {
    QString programDir;    // with a trailing "/"; the executable's folder by default
    QString settingsPath;  // the settings file; derived from the program when empty
    QString programName = QStringLiteral("fundo");
    bool startVersionCheck = true;
    int versionCheckIntervalMs = 50000;
};

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // `ui` is the channel the engine and the commands talk through; null
    // means the program's own message windows.
    explicit MainWindow(MainWindowOptions options, UserInterface* ui = nullptr, QWidget* parent = nullptr);
    ~MainWindow() override;

    AppState& state() { return state_; }
    UserInterface& ui() { return *ui_; }
    TextWindow& textWindow() { return *textWindow_; }
    ProblemTypeDialog& problemTypeDialog() { return *problemTypeDialog_; }
    UnitsDialog& unitsDialog() { return *unitsDialog_; }
    ParametersDialog& parametersDialog() { return *parametersDialog_; }
    FootingDialog& footingDialog() { return *footingDialog_; }
    SoilLayersDialog& soilLayersDialog() { return *soilLayersDialog_; }
    SoilLibraryPicker& soilLibraryPicker() { return *soilLibraryPicker_; }
    SoilIndexListWindow& soilIndexListWindow() { return *soilIndexListWindow_; }
    StressWindow& stressWindow() { return *stressWindow_; }
    SheetWindow& sheetWindow() { return *sheetWindow_; }
    DrawingParametersDialog& drawingParametersDialog() { return *drawingParametersDialog_; }
    TitleInfoDialog& titleInfoDialog() { return *titleInfoDialog_; }
    CurrentCodeDialog& currentCodeDialog() { return *currentCodeDialog_; }
    ProjectWindow& projectWindow() { return *projectWindow_; }
    const Settings& settings() const { return settings_; }
    QString programVersion() const { return programVersion_; }
    QString statusText(int panel) const;
    // The toolbar's button of that name ("tbNew", "tbLun", ...).
    QToolButton* toolButton(const QString& name) const;

    // Replaceable dialogs (tests answer them without a window).
    std::function<QString(const QString& title, const QString& folder, const QString& filter)> askOpenFileName;
    std::function<QString(const QString& title, const QString& folder, const QString& filter, const QString& name)>
        askSaveFileName;
    std::function<bool(const QString& path)> confirmOverwrite;
    // The dossier's save dialog and overwrite question.
    FigureExportHooks dossierHooks;
    // Shows the import dialog of a new project; true when it was accepted.
    std::function<bool(ImportDialog& dialog)> runImportDialog;
    // The units dialog that follows New.
    std::function<void()> openUnitsDialog;

    void AskSaveIfModified();
    void OpenDataFile(const QString& path);
    // Command-line arguments joined by blanks and trimmed, opened once the
    // window is first shown.
    void SetStartupArguments(const QStringList& args);
    void WriteSettings();

public slots:
    void NewProblem();
    void OpenProblem();
    void OpenRecent(const QString& path);
    void SaveProblem();
    void SaveProblemAs();
    void EditDataFile();
    void Calculate();
    void ShowReport(int which);  // 0 .RTC, 1 .CLN, 2 .LUN, 3 .CLM, 4 .TCV
    // "Thuyết minh tính toán...": the dossier of the last calculation; the
    // status bar names the file written.
    void WriteDossier();
    void ExitAsking();
    void BringToFront();
    // "Thông tin công trình": the dialog; a confirmed change of the firm or
    // the designer becomes the user's default for new problems.
    void EditTitleInfo();
    // The menu "Công trình": a project from a reaction table, a project
    // file opened, the project saved; the project window shows it.
    void NewProject();
    void OpenProject();
    void SaveProject();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Every command from one table: one action each, put in its menu and
    // on its toolbar button.
    void BuildCommands();
    void BuildStatusBar();
    void RebuildRecentMenu();
    void AddRecent(const QString& path);
    void SetCurrentFileStatus(const QString& path);
    // Loads a data file into a copy of the current problem (reset first when
    // `reset`) and puts the copy in place only when the whole file was read;
    // false, with the current problem untouched, when the file could not be
    // opened or had a format error (the reader has told the user).
    bool Load(const QString& path, bool reset);
    bool WriteProblem(const QString& path);
    void WriteMarker(const QString& path);
    void DisableResults();
    // Drops the last calculation and disables its dossier command.
    void ForgetLastCalculation();
    // Paths of the four reports (.RTC, .CLN, .LUN, .CLM) of the last calculation.
    std::array<QString, 4> ReportPaths() const;
    // What a new or opened problem clears besides the problem itself.
    void AfterReset();
    // A new problem's title information starts with the user's firm and name.
    void ApplyTitleDefaults();
    void ShowAbout();
    void AskSaveProjectIfModified();
    void RemoteSupport();
    void OnNewerVersion(const QString& latest);

    MainWindowOptions options_;
    AppState state_;
    Settings settings_;
    IniFile ini_;
    QString programVersion_;
    std::unique_ptr<QtUserInterface> ownUi_;
    UserInterface* ui_ = nullptr;
    std::unique_ptr<HelpSystem> help_;
    TextWindow* textWindow_ = nullptr;
    ConcreteLibraryPicker* concretePicker_ = nullptr;
    SteelLibraryPicker* steelPicker_ = nullptr;
    SoilLibraryPicker* soilLibraryPicker_ = nullptr;
    ProblemTypeDialog* problemTypeDialog_ = nullptr;
    UnitsDialog* unitsDialog_ = nullptr;
    ParametersDialog* parametersDialog_ = nullptr;
    FootingDialog* footingDialog_ = nullptr;
    SoilLayersDialog* soilLayersDialog_ = nullptr;
    SoilIndexListWindow* soilIndexListWindow_ = nullptr;
    StressWindow* stressWindow_ = nullptr;
    SheetWindow* sheetWindow_ = nullptr;
    DrawingParametersDialog* drawingParametersDialog_ = nullptr;
    TitleInfoDialog* titleInfoDialog_ = nullptr;
    CurrentCodeDialog* currentCodeDialog_ = nullptr;
    ProjectWindow* projectWindow_ = nullptr;
    QLabel* hintPanel_ = nullptr;
    QLabel* filePanel_ = nullptr;
    QLabel* datePanel_ = nullptr;
    QMenu* fileMenu_ = nullptr;
    QAction* recentTop_ = nullptr;
    QAction* recentBottom_ = nullptr;
    QList<QAction*> recentActions_;
    QMenu* resultsMenu_ = nullptr;
    QAction* reportActions_[5] = {};
    // The report, diagram and drawing commands, in their menu and on the toolbar.
    QList<QAction*> resultActions_;
    // The dossier command: after any calculation, also one that stopped.
    QList<QAction*> anyRunActions_;
    QString startupPath_;
    bool startupOpened_ = false;
    bool closeAsked_ = false;
    VersionChecker* versionChecker_ = nullptr;
};

}  // namespace fundo
