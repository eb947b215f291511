/*
 * Runs the program's main window: a footing problem is created or read, edited in dialogs,
 * calculated, looked at in reports and drawings, and saved. One table of commands gives the menu
 * items and toolbar buttons their actions, and those call the methods below. The window and its
 * dialogs work on the shared state_, which holds the current problem, the last calculation and the
 * last folder used. Reading goes through Load, which replaces the problem after a complete read,
 * while Calculate opens the results that DisableResults closes. The constructor's order matters:
 * folders, user interface and help come before the windows, the windows before the commands, and
 * the commands before the settings fill the menus.
 */
#include "shell/main/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>
#include <map>
#include <vector>

#include "engine/calculation.h"
#include "engine/report_current_codes.h"
#include "model/data_file.h"
#include "model/file_io.h"
#include "output/qt_canvas.h"
#include "shell/dialogs/basic_dialogs.h"
#include "shell/dialogs/dialog_kit.h"
#include "shell/dialogs/drawing_parameters_dialog.h"
#include "shell/dialogs/footing_dialog.h"
#include "shell/dialogs/library_pickers.h"
#include "shell/dialogs/save_as.h"
#include "shell/dialogs/soil_dialog.h"
#include "shell/dialogs/soil_index_windows.h"
#include "shell/dialogs/current_code_dialog.h"
#include "shell/dialogs/title_info_dialog.h"
#include "shell/figures/dossier_export.h"
#include "shell/figures/sheet_window.h"
#include "shell/figures/stress_window.h"
#include "shell/main/chat_window.h"
#include "shell/main/forwarding.h"
#include "shell/main/icons.h"
#include "shell/main/version.h"
#include "shell/main/version_check.h"
#include "shell/project/import_dialog.h"
#include "shell/project/project_window.h"

namespace fundo {

namespace {

// The name doubles as the mark of a problem that has no file yet: SaveProblem compares the current
// file with it and turns to Save As on a match, and NewProject then proposes no template.
const QString kUntitled = QStringLiteral("Baitoan1");
// In a Qt filter the text before the parentheses is the label and the pattern inside them does the
// filtering.
const QString kFdoFilter = QStringLiteral("Tệp tin số liệu(*.FDO)");
// How long the status bar names the dossier just written.
constexpr int kDossierMessageMs = 15000;

// Ends in exactly one "/", because other code appends names directly: "/opt/fundo/bin" becomes
// "/opt/fundo/bin/", while a path that already ends in "/" stays as it is. The application object
// must exist before applicationDirPath is asked.
QString DefaultProgramDir() {
    QString dir = QCoreApplication::applicationDirPath();
    if (!dir.endsWith(QLatin1Char('/'))) {
        dir += QLatin1Char('/');
    }
    return dir;
}

// Joins the path and the reason as QString, so Load converts the result with S before it hands it
// to ShowNotice.
QString ErrorNotice(const FileError& e) {
    return QStringLiteral("Không mở được tệp ") + Q(e.path()) + QStringLiteral(" : ") + Q(e.reason());
}

// A load or a calculation shows the progress window; however it returns,
// the window then stops covering the others.
class ProgressTask {
public:
    // Opens nothing itself: the object marks a scope, and `ui` must outlive it because only a
    // reference is kept.
    explicit ProgressTask(UserInterface& ui) : ui_(ui) {}
    // Runs on an early return and while an exception unwinds as well as at the normal end, so no
    // path out of the scope needs its own EndProgress.
    ~ProgressTask() { ui_.EndProgress(); }
    // A copy would end the progress a second time when it is destroyed.
    ProgressTask(const ProgressTask&) = delete;
    ProgressTask& operator=(const ProgressTask&) = delete;

private:
    UserInterface& ui_;
};

}  // namespace

// A null `ui` makes the window create and own a QtUserInterface. One passed in is borrowed and has
// to live as long as the window, since the help and the dialogs made here keep using it.
MainWindow::MainWindow(MainWindowOptions options, UserInterface* ui, QWidget* parent)
    : QMainWindow(parent), options_(std::move(options)) {
    setObjectName(QStringLiteral("Tfrmchinh"));
    // Empty options stand for the default. The "/" check after this one matters for a folder given
    // by the caller, as DefaultProgramDir already ends in one.
    if (options_.programDir.isEmpty()) {
        options_.programDir = DefaultProgramDir();
    }
    if (!options_.programDir.endsWith(QLatin1Char('/'))) {
        options_.programDir += QLatin1Char('/');
    }
    // Worked out after the folder has its final "/", because the settings path is derived from it.
    if (options_.settingsPath.isEmpty()) {
        options_.settingsPath = SettingsPath(options_.programDir, options_.programName);
    }
    // Both folders are filled in before the windows below are constructed with state_.
    state_.programDir = options_.programDir;
    state_.userDataDir = UserDataFolder();

    // Only the branch for a null `ui` sets ownUi_, which is also the test for connecting the help
    // further down.
    if (ui == nullptr) {
        ownUi_ = std::make_unique<QtUserInterface>(this, nullptr);
        ui_ = ownUi_.get();
    } else {
        ui_ = ui;
    }
    // The user interface and the help need each other. The own interface is therefore made with a
    // null help, the help is built on it, and SetHelp then closes the circle.
    help_ = std::make_unique<HelpSystem>(state_.programDir, *ui_);
    if (ownUi_) {
        ownUi_->SetHelp(help_.get());
    }
    // Every window is made once and reused for the whole run.
    textWindow_ = new TextWindow(state_, *ui_, *help_, this);
    // The pickers take the text window and the parameters dialog takes two of the pickers, so
    // these lines cannot change places freely.
    concretePicker_ = new ConcreteLibraryPicker(state_, *ui_, *help_, *textWindow_, this);
    steelPicker_ = new SteelLibraryPicker(state_, *ui_, *help_, *textWindow_, this);
    soilLibraryPicker_ = new SoilLibraryPicker(state_, *ui_, *help_, *textWindow_, this);
    problemTypeDialog_ = new ProblemTypeDialog(state_, *help_, this);
    unitsDialog_ = new UnitsDialog(state_, *help_, this);
    parametersDialog_ = new ParametersDialog(state_, *help_, *concretePicker_, *steelPicker_, this);
    footingDialog_ = new FootingDialog(state_, *ui_, *help_, this);
    soilLayersDialog_ = new SoilLayersDialog(state_, *ui_, *help_, this);
    // The layers dialog reaches the soil library through this hook and needs no knowledge of the
    // picker.
    soilLayersDialog_->openSoilLibrary = [this] { soilLibraryPicker_->Pick(); };
    soilIndexListWindow_ = new SoilIndexListWindow(*ui_, *help_, *textWindow_, this);
    stressWindow_ = new StressWindow(state_, *ui_, *help_, this);
    sheetWindow_ = new SheetWindow(state_, *ui_, *help_, this);
    drawingParametersDialog_ = new DrawingParametersDialog(state_, *ui_, *help_, this);
    titleInfoDialog_ = new TitleInfoDialog(state_, *help_, this);
    currentCodeDialog_ = new CurrentCodeDialog(state_, *help_, this);
    projectWindow_ = new ProjectWindow(this, help_.get());
    // The lambda reads the askSaveFileName member when it is called, so it does not matter that
    // the member is assigned further down, and a replacement set later is used too. An absolute
    // proposal such as "/p/a.json" is split into the folder "/p" and the name "a.json"; a bare
    // "a.json" is offered in the last folder used.
    projectWindow_->askSaveFileName = [this](const QString& title, const QString& proposed, const QString& filter) {
        const QFileInfo info(proposed);
        return askSaveFileName(title, info.isAbsolute() ? info.absolutePath() : state_.lastDir, filter, info.fileName());
    };
    projectWindow_->showMessage = [this](const QString& message) { ui_->ShowNotice(S(message)); };
    // The window comes to the front whether or not the file could be read, so a user who clicked
    // in the project window sees the outcome here.
    connect(projectWindow_, &ProjectWindow::openDataFile, this, [this](const QString& path) {
        OpenDataFile(path);
        BringToFront();
    });
    // A replaceable hook, like the ones below: NewProject calls it instead of exec, so the import
    // can be driven without a modal dialog.
    runImportDialog = [](ImportDialog& dialog) { return dialog.exec() == QDialog::Accepted; };

    // An empty result means the user cancelled; the callers test for that before they do anything
    // else.
    askOpenFileName = [this](const QString& title, const QString& folder, const QString& filter) {
        return QFileDialog::getOpenFileName(this, title, folder, filter);
    };
    askSaveFileName = [this](const QString& title, const QString& folder, const QString& filter,
                             const QString& name) {
        // Overwriting is asked by our own question, once ".FDO" is added.
        return QFileDialog::getSaveFileName(this, title, QDir(folder).filePath(name), filter, nullptr,
                                            QFileDialog::DontConfirmOverwrite);
    };
    confirmOverwrite = [this](const QString& path) { return ConfirmOverwrite(this, path); };
    dossierHooks = PlatformFigureExportHooks(this);
    // May be set to an empty function: NewProblem checks it before the call and then skips the
    // units.
    openUnitsDialog = [this] { unitsDialog_->Edit(); };

    // Made once here, before its uses in the title, the version check and the about box.
    programVersion_ = ProgramVersionString(FUNDO_VERSION_MAJOR, FUNDO_VERSION_MINOR, FUNDO_VERSION_PATCH);
    setWindowTitle(QStringLiteral("Fundo - Phiên bản ") + programVersion_ +
                   QStringLiteral(" - Phân tích thiết kế móng đơn Kora - Veldra"));

    // Teal desk with blue Tahoma text, as engineers know the program.
    auto* desk = new QWidget(this);
    desk->setObjectName(QStringLiteral("desk"));
    // A plain child widget does not paint its palette's background by itself; without this the
    // colour set below would not show.
    desk->setAutoFillBackground(true);
    QPalette pal = desk->palette();
    pal.setColor(QPalette::Window, QColor(0, 128, 128));
    desk->setPalette(pal);
    setCentralWidget(desk);
    setFont(ProgramFont());

    // Needs the dialogs, since the table copies their pointers into its actions, and has to run
    // before RebuildRecentMenu and DisableResults, which work on the menus it creates.
    BuildCommands();
    BuildStatusBar();

    // The loaded ini_ is kept for the whole run, because WriteSettings puts the changed settings
    // back into this same object and saves that.
    ini_ = IniFile::Load(options_.settingsPath);
    settings_ = Settings::FromIni(ini_);
    // The problem of a start without a file is a new one; a file named on
    // the command line brings its own title information.
    ApplyTitleDefaults();
    // An installed program's folder is no place for the user's files.
    state_.lastDir = StartFolder(settings_.lastDir, state_.programDir, UserDocumentsFolder());
    // A paper name this version does not know proposes the default.
    sheetWindow_->constructionPaper = PaperNamed(S(settings_.constructionPaper)).value_or(PaperSize::A3);
    // Both the menu and the list from the settings exist from here on.
    RebuildRecentMenu();
    // No calculation has run yet, so the results start out closed.
    DisableResults();

    versionChecker_ = new VersionChecker(programVersion_, settings_.versionUrl, this);
    // Connected before Start, so an early answer of the check cannot be missed.
    connect(versionChecker_, &VersionChecker::newerVersionAvailable, this, &MainWindow::OnNewerVersion);
    if (options_.startVersionCheck) {
        versionChecker_->Start(options_.versionCheckIntervalMs);
    }
    resize(1000, 700);
}

// Defined here, where the types held by the unique_ptr members are complete. The dialogs are Qt
// children and are deleted by the base class after this class's own members, so a dialog's
// destructor must not reach for state_, help_ or the owned user interface.
MainWindow::~MainWindow() = default;

namespace {

// Where a command stands: a menu of the menu bar, the menu bar itself, or
// the toolbar only.
enum class MenuOf { None, Bar, File, Input, Results, Drawing, Project, Help };

// What stands before a command in its menu.
enum class Before { Nothing, Separator, RecentFiles };

// A row of fixed text for one menu. `parent` is either the bar or another menu of the same table,
// which makes that row a submenu.
struct MenuEntry {
    MenuOf menu;
    MenuOf parent;
    const char* name;
    const char* actionName;  // of the entry that opens it in its parent, null when unnamed
    const char* caption;
    const char* hint;
};

// The order of the rows does not decide where a menu stands; the first command that needs a menu
// does. A new value of MenuOf that commands use needs a row here, because the lookup in
// BuildCommands takes the row without checking that it was found.
const MenuEntry kMenus[] = {
    {MenuOf::File, MenuOf::Bar, "mnufile", "mnufileAction", "&Tệp tin", "Quản lý các tệp tin bài toán"},
    {MenuOf::Input, MenuOf::Bar, "mnunhap", nullptr, "Nhập &dữ liệu", "Đưa vào các dữ liệu cần thiết của chương trình"},
    {MenuOf::Results, MenuOf::Bar, "mnuketqua", "mnuketquaAction", "&Kết quả tính toán",
     "Các dạng kết quả tính toán và xử lý của chương trình"},
    {MenuOf::Drawing, MenuOf::Results, "mnubanve", nullptr, "Bản &vẽ móng đơn",
     "Thể hiện bản vẽ móng đơn trên màn hình"},
    {MenuOf::Project, MenuOf::Bar, "mnucongtrinh", nullptr, "Công t&rình",
     "Móng của cả công trình: các cột, tổ hợp tải trọng và kiểu móng"},
    {MenuOf::Help, MenuOf::Bar, "mnuhelp", nullptr, "&Giúp đỡ", "Các trợ giúp cho bạn "},
};

// One command: one action, in its menu and on its toolbar button.
struct Command {
    // The rows name their fields with designated initialisers, which have to follow the order of
    // declaration here. A field left out keeps its default. This name is also the action's object
    // name.
    const char* name;   // of the action
    QString caption{};  // in the menu; beside the icon for a button that shows it
    QString hint{};     // in the status bar
    MenuOf menu = MenuOf::None;
    Before before = Before::Nothing;
    QIcon icon{};
    std::function<void()> run{};
    // Used for sorting only, so gaps do no harm. Two commands with the same number would stand in
    // no defined order.
    int button = 0;                    // place on the toolbar from the left, 0 none
    const char* buttonName = nullptr;  // of the toolbar's button
    QString buttonHint{};              // the button's own wording of the hint; empty: the hint
    bool separatorBeforeButton = false;
    bool buttonShowsCaption = false;
    bool followsResults = false;  // disabled until a calculation has run to its end
    // Enabled by any calculation, also one that stopped, until another
    // problem is made or read in.
    bool followsAnyRun = false;
    // Index into reportActions_ and the number ShowReport gets; -1 marks a command that shows no
    // report, and 4 is the report by the current codes.
    int report = -1;  // 0 .RTC, 1 .CLN, 2 .LUN, 3 .CLM
};

// A button whose hint or icon differs from its menu item's keeps its own:
// the toolbar copies the action's on every change of the action.
void KeepButtonLooks(QToolButton* button, QAction* action, const QString& hint, const QIcon& icon) {
    // Captures copies of the text and the icon, since the lambda stays connected long after this
    // function has returned.
    auto apply = [button, hint, icon] {
        if (!hint.isEmpty()) {
            button->setStatusTip(hint);
            button->setToolTip(hint);
        }
        if (!icon.isNull()) {
            button->setIcon(icon);
        }
    };
    // Applied once now and again after each change. Enabling or disabling an action is a change
    // too: without the connection the button "tbClm" would lose its own hint as soon as
    // DisableResults or Calculate switched its action. The button is the context object, so the
    // connection ends with it.
    apply();
    QObject::connect(action, &QAction::changed, button, apply);
}

}  // namespace

// Works in two passes: the first follows the table and makes each action with its place in the
// menus, the second puts the actions that have a button number on the toolbar in the order of
// those numbers. It is meant to run once, as each run would add another set of menus and a
// toolbar.
void MainWindow::BuildCommands() {
    auto own = [](const char* icon) { return OwnIcon(QString::fromLatin1(icon)); };
    // The standard commands take the desktop theme's icon where it has one.
    auto themed = [](const char* theme, const char* icon) {
        return ThemedIcon(QString::fromLatin1(theme), QString::fromLatin1(icon));
    };
    // The three data dialogs mark the problem modified when opened.
    auto editMarkingModified = [this](auto* dialog) {
        // The flag is set before the dialog opens and does not depend on how it is closed, so even
        // a cancelled dialog leads to the save question later.
        return [this, dialog] {
            state_.problem.problemModified = true;
            dialog->Edit();
        };
    };
    // The diagram and the drawings need at least two points of the stress table.
    auto withPoints = [this](const char* notice, std::function<void()> open) {
        // The count is tested at each click, not when the table is built: 1 point gives the
        // notice, 2 points open the window. The notice is kept as a bare pointer, which holds
        // because the callers pass string literals.
        return [this, notice, open] {
            if (state_.problem.results.pointCount < 2) {
                ui_->ShowNotice(notice);
                return;
            }
            open();
        };
    };
    const auto T = [](const char* utf8) { return QString::fromUtf8(utf8); };
    // The row order is the order of the items within each menu. The array lives until this
    // function returns, so pointers to its rows are good in the toolbar pass below, but anything
    // kept longer has to be copied.
    const Command commands[] = {
        {.name = "mnunew",
         .caption = T("Tạo tệp &mới"),
         .hint = T("Thực hiện một bài toán mới"),
         .menu = MenuOf::File,
         .icon = themed("document-new", "new"),
         .run = [this] { NewProblem(); },
         .button = 1,
         .buttonName = "tbNew"},
        {.name = "mnuopen",
         .caption = T("Mở tệp &cũ..."),
         .hint = T("Thực hiện một bài toán đã tồn tại"),
         .menu = MenuOf::File,
         .icon = themed("document-open", "open"),
         .run = [this] { OpenProblem(); },
         .button = 2,
         .buttonName = "tbOpen"},
        {.name = "mnughi",
         .caption = T("&Ghi tệp"),
         .hint = T("Ghi lại File đang làm việc với nội dung hiện thời"),
         .menu = MenuOf::File,
         .icon = themed("document-save", "save"),
         .run = [this] { SaveProblem(); },
         .button = 3,
         .buttonName = "tbSave",
         .buttonHint = T("Ghi lại tệp tin đang làm việc với nội dung hiện thời")},
        {.name = "mnughimoi",
         .caption = T("Ghi tệp với tên &khác..."),
         .hint = T("Đổi tên File đang làm việc và ghi lại"),
         .menu = MenuOf::File,
         .icon = themed("document-save-as", "save-as"),
         .run = [this] { SaveProblemAs(); }},
        {.name = "mnuthoat",
         .caption = T("&Thoát "),
         .hint = T("Thoát khỏi chương trình"),
         .menu = MenuOf::File,
         .before = Before::RecentFiles,
         .icon = themed("application-exit", "exit"),
         .run = [this] { ExitAsking(); }},

        {.name = "mnuxac",
         .caption = T("Xác lập kiểu &bài toán"),
         .menu = MenuOf::Input,
         .run = [this] { problemTypeDialog_->Edit(); }},
        {.name = "mnudonvi",
         .caption = T("Đơn &vị sử dụng"),
         .hint = T("Xác  định đơn vị sử dụng của bài toán"),
         .menu = MenuOf::Input,
         .icon = own("units"),
         .run = [this] { unitsDialog_->Edit(); },
         .button = 4,
         .buttonName = "tbUnits",
         .buttonHint = T("Xác  định đơn vị sử dụng trong bài toán"),
         .separatorBeforeButton = true},
        {.name = "mnumong",
         .caption = T("Các dữ liệu về &móng..."),
         .hint = T("Đưa vào các tham số về móng đơn và tải trọng tương ứng"),
         .menu = MenuOf::Input,
         .icon = own("footing"),
         .run = editMarkingModified(footingDialog_),
         .button = 5,
         .buttonName = "tbFooting"},
        {.name = "mnudat",
         .caption = T("Các dữ liệu về &nền đất..."),
         .hint = T("Đưa vào các đặc trưng cơ lý và hình học của nền đất"),
         .menu = MenuOf::Input,
         .icon = own("soil"),
         .run = editMarkingModified(soilLayersDialog_),
         .button = 6,
         .buttonName = "tbSoil"},
        {.name = "mnutskhac",
         .caption = T("Các tham số tính toán &khác..."),
         .hint = T("Đưa vào các tham số phụ trợ khác dùng trong tính toán "),
         .menu = MenuOf::Input,
         .icon = own("parameters"),
         .run = editMarkingModified(parametersDialog_),
         .button = 7,
         .buttonName = "tbParams"},
        {.name = "mnuttct",
         .caption = T("&Thông tin công trình..."),
         .hint = T("Tên công trình, hạng mục, ký hiệu móng và những người ký hồ sơ"),
         .menu = MenuOf::Input,
         .run = [this] { EditTitleInfo(); }},
        {.name = "mnutchh",
         .caption = T("Tiêu chuẩn &hiện hành..."),
         .hint = T("Vật liệu, hệ số và các quy tắc để kiểm tra theo TCVN 9362:2012 và TCVN 5574:2018"),
         .menu = MenuOf::Input,
         .run = [this] { currentCodeDialog_->Edit(); }},
        {.name = "mnuctcl",
         .caption = T("Xử lý &chỉ tiêu cơ lý"),
         .menu = MenuOf::Input,
         .before = Before::Separator,
         .run = [this] { soilIndexListWindow_->Edit(); }},

        // In the menu bar itself, which would show an icon instead of the
        // caption: the icon is the button's only.
        {.name = "mnuedito",
         .caption = T("&Soạn thảo"),
         .hint = T("Soạn thảo File số liệu dạng Text một cách trực tiếp"),
         .menu = MenuOf::Bar,
         .icon = own("edit-data"),
         .run = [this] { EditDataFile(); },
         .button = 8,
         .buttonName = "tbEdit",
         .buttonHint = T("Soạn thảo tệp tin số liệu dạng văn bản một cách trực tiếp")},
        {.name = "mnutinh",
         .caption = T("Tính toán và &xử lý"),
         .hint = T("Xác định khả năng chịu lực của đất , của móng ..."),
         .menu = MenuOf::Bar,
         .icon = own("calculate"),
         .run = [this] { Calculate(); },
         .button = 9,
         .buttonName = "tbCalc",
         .separatorBeforeButton = true},

        {.name = "mnuRtc",
         .caption = T("Kiểm tra Rtc"),
         .hint = T("So sánh ứng suất đáy móng với áp lực tính toán qui ước"),
         .menu = MenuOf::Results,
         .icon = own("report-rtc"),
         .run = [this] { ShowReport(0); },
         .button = 11,
         .buttonName = "tbRtc",
         .followsResults = true,
         .report = 0},
        {.name = "mnukqnen",
         .caption = T("Khả năng chịu lực của &nền"),
         .hint = T("Khả năng chịu lực của nền đất dưới móng do tải trọng tương ứng "),
         .menu = MenuOf::Results,
         .icon = own("report-bearing"),
         .run = [this] { ShowReport(1); },
         .followsResults = true,
         .report = 1},
        {.name = "mnukqlun",
         .caption = T("Kết quả &lún của nền đất"),
         .hint = T("Kết quả lún của nền đất dưới móng"),
         .menu = MenuOf::Results,
         .icon = own("report-settlement"),
         .run = [this] { ShowReport(2); },
         .button = 10,
         .buttonName = "tbLun",
         .separatorBeforeButton = true,
         .followsResults = true,
         .report = 2},
        {.name = "mnukqmd",
         .caption = T("Khả năng chịu lực của &móng đơn"),
         .hint = T("Khả năng chịu uốn và chịu cắt của móng đơn"),
         .menu = MenuOf::Results,
         .icon = own("report-footing"),
         .run = [this] { ShowReport(3); },
         .button = 12,
         .buttonName = "tbClm",
         .buttonHint = T("Khả năng chịu lực (chọc thủng , lực cắt , mô men) của móng đơn"),
         .followsResults = true,
         .report = 3},
        {.name = "mnukqtchh",
         .caption = T("Kết quả tính theo tiêu chuẩn &hiện hành"),
         .hint = T("Từng kiểm tra theo TCVN 9362:2012 và TCVN 5574:2018 bên cạnh phương pháp cổ điển"),
         .menu = MenuOf::Results,
         .run = [this] { ShowReport(4); },
         .followsResults = true,
         .report = 4},
        {.name = "mnuusuat",
         .caption = T("Sơ đồ ứn&g suất đáy móng"),
         .hint = T("Sơ đồ ứng suất bản thân và ứng suất gây lún dưới móng"),
         .menu = MenuOf::Results,
         .before = Before::Separator,
         .icon = own("stress-diagram"),
         .run =
             withPoints("Số lớp phân tố phải lớn hơn 2 mới vẽ đựoc . Kết thúc vẽ", [this] { stressWindow_->exec(); }),
         .button = 13,
         .buttonName = "tbStress",
         .followsResults = true},
        {.name = "mnuchonthep",
         .caption = T("Chọn &các thông số cho bản vẽ"),
         .hint = T("Chọn số lượng thanh thép và đường kính thanh"),
         .menu = MenuOf::Drawing,
         .icon = own("drawing-parameters"),
         .run =
             withPoints("Chưa có dữ liệu để vẽ. Bạn cần kiểm tra lại", [this] { drawingParametersDialog_->Choose(); }),
         .button = 14,
         .buttonName = "tbChooseBars",
         .buttonHint = T("Chọn các thông số để thể hiện bản vẽ chi tiết cấu tạo móng "),
         .followsResults = true},
        {.name = "mnuve",
         .caption = T("Thể hiện &bản vẽ"),
         .hint = T("Thể hiện bản vẽ chi tiết cấu tạo móng "),
         .menu = MenuOf::Drawing,
         .icon = own("drawing"),
         .run = withPoints("Chưa có dữ liệu để vẽ . Bạn cần kiểm tra lại", [this] { sheetWindow_->exec(); }),
         .button = 15,
         .buttonName = "tbDrawing",
         .followsResults = true},
        {.name = "mnuthuyetminh",
         .caption = T("Thuyết minh tính toán..."),
         .hint = T("Thuyết minh tính toán của móng trong một tài liệu PDF hoặc ODT"),
         .menu = MenuOf::Results,
         .before = Before::Separator,
         .icon = own("dossier"),
         .run = [this] { WriteDossier(); },
         .followsAnyRun = true},

        {.name = "mnuctmoi",
         .caption = T("Công trình mới từ bảng phản lực..."),
         .hint = T("Nhập phản lực chân cột từ một bảng và tạo công trình theo một tệp số liệu mẫu"),
         .menu = MenuOf::Project,
         .run = [this] { NewProject(); }},
        {.name = "mnuctmo",
         .caption = T("Mở công trình..."),
         .hint = T("Mở một tệp công trình đã lưu"),
         .menu = MenuOf::Project,
         .run = [this] { OpenProject(); }},
        {.name = "mnuctghi",
         .caption = T("Lưu công trình"),
         .hint = T("Lưu công trình đang làm việc"),
         .menu = MenuOf::Project,
         .run = [this] { SaveProject(); }},

        {.name = "mnuabout",
         .caption = T("Về &chương trình"),
         .hint = T("Thông tin về chương trình"),
         .menu = MenuOf::Help,
         .run = [this] { ShowAbout(); }},
        {.name = "mnucontent",
         .caption = T("&Nội dung trợ giúp"),
         .hint = T("Hiển thị nội dung trợ giúp"),
         .menu = MenuOf::Help,
         .before = Before::Separator,
         .icon = themed("help-contents", "help"),
         .run = [this] { help_->ShowContents(); },
         .button = 16,
         .buttonName = "tbHelp",
         .separatorBeforeButton = true},

        // The toolbar's exit closes without the menu's question.
        {.name = "tbExit",
         .caption = T("Thoát khỏi chương trình Fundo2000"),
         .hint = T("Thoát khỏi chương trình Fundo2000"),
         .icon = themed("application-exit", "exit"),
         .run = [this] { close(); },
         .button = 17,
         .buttonName = "tbExit"},
        {.name = "tbbBlank",
         .caption = T("Hỗ trợ từ xa"),
         .hint = T("Hỗ trợ từ xa qua Teamview"),
         .icon = own("remote-support"),
         .run = [this] { RemoteSupport(); },
         .button = 18,
         .buttonName = "tbbBlank",
         .buttonShowsCaption = true},
        {.name = "TbChatonline",
         .caption = T("Chat trực tuyến"),
         .hint = T("Chat trực tuyến với kỹ thuật Kora"),
         .icon = own("chat"),
         .run = [this] { OpenOnlineChat(settings_.chatUrl, *ui_); },
         .button = 19,
         .buttonName = "TbChatonline",
         .separatorBeforeButton = true,
         .buttonShowsCaption = true},
    };

    // Menus are made as the commands first reach them, so they stand in
    // the menu bar in the order of the table.
    QMenuBar* bar = menuBar();
    // Holds the menus made so far, so each is created once however many commands it has.
    std::map<MenuOf, QMenu*> menus;
    // A lambda cannot name itself, so it receives itself as `self` to create a parent menu first.
    // For "mnuchonthep" it finds no Drawing menu, asks for its parent Results, which the report
    // commands have already made, and appends the submenu there after the stress diagram.
    auto menuOf = [&](MenuOf place, auto& self) -> QMenu* {
        if (auto found = menus.find(place); found != menus.end()) {
            return found->second;
        }
        // None and Bar do not get here: the loop below handles them itself, and a parent that is
        // the bar is not looked up.
        const MenuEntry& entry = *std::find_if(std::begin(kMenus), std::end(kMenus),
                                               [place](const MenuEntry& m) { return m.menu == place; });
        const QString caption = QString::fromUtf8(entry.caption);
        QMenu* menu = entry.parent == MenuOf::Bar ? bar->addMenu(caption) : self(entry.parent, self)->addMenu(caption);
        menu->setObjectName(QString::fromLatin1(entry.name));
        if (entry.actionName != nullptr) {
            menu->menuAction()->setObjectName(QString::fromLatin1(entry.actionName));
        }
        menu->menuAction()->setStatusTip(QString::fromUtf8(entry.hint));
        menus[place] = menu;
        return menu;
    };

    QToolBar* toolBar = addToolBar(QStringLiteral("Thanh công cụ"));
    toolBar->setObjectName(QStringLiteral("ToolBar"));
    toolBar->setMovable(true);
    toolBar->setAllowedAreas(Qt::AllToolBarAreas);
    // The default for the bar; a command with buttonShowsCaption overrides it on its own button.
    toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Collected first and placed later, because the table follows the menus and the toolbar has an
    // order of its own.
    std::vector<std::pair<const Command*, QAction*>> buttons;

    for (const Command& c : commands) {
        // Owned by the window, so it outlives the local table.
        auto* action = new QAction(c.caption, this);
        action->setObjectName(QString::fromLatin1(c.name));
        action->setStatusTip(c.hint);
        // Menus show no tooltips: the tooltip carries the button's wording.
        action->setToolTip(c.buttonHint.isEmpty() ? c.hint : c.buttonHint);
        // Commands in the menu bar itself stay without an icon here; KeepButtonLooks later gives
        // it to the button alone.
        if (c.menu != MenuOf::Bar) {
            action->setIcon(c.icon);
        }
        // The connection stores its own copy of `run`, so it keeps working after the table is
        // gone.
        connect(action, &QAction::triggered, this, c.run);
        if (c.menu == MenuOf::Bar) {
            bar->addAction(action);
        } else if (c.menu != MenuOf::None) {
            QMenu* menu = menuOf(c.menu, menuOf);
            if (c.before == Before::Separator) {
                menu->addSeparator();
            } else if (c.before == Before::RecentFiles) {
                // Three separators in a row: the last two bracket the recent files, and
                // RebuildRecentMenu inserts its entries before recentBottom_. With an empty list
                // QMenu collapses neighbouring separators, so a single line is seen above the exit
                // item.
                menu->addSeparator();
                recentTop_ = menu->addSeparator();
                recentBottom_ = menu->addSeparator();
            }
            menu->addAction(action);
        }
        // A command can be in several of these lists at once: the reports are in resultActions_
        // and in reportActions_, which Calculate relies on.
        if (c.followsResults) {
            resultActions_ << action;
        }
        if (c.followsAnyRun) {
            anyRunActions_ << action;
        }
        if (c.report >= 0) {
            reportActions_[c.report] = action;
        }
        if (c.button > 0) {
            buttons.emplace_back(&c, action);
        }
    }
    // `at` throws when no command of the table has created the menu, so both menus must keep at
    // least one command.
    fileMenu_ = menus.at(MenuOf::File);
    resultsMenu_ = menus.at(MenuOf::Results);

    // The table lists "mnuRtc" with button 11 before "mnukqlun" with button 10; after sorting the
    // settlement button comes first and brings its separator with it.
    std::sort(buttons.begin(), buttons.end(),
              [](const auto& a, const auto& b) { return a.first->button < b.first->button; });
    for (const auto& [c, action] : buttons) {
        if (c->separatorBeforeButton) {
            toolBar->addSeparator();
        }
        toolBar->addAction(action);
        auto* button = qobject_cast<QToolButton*>(toolBar->widgetForAction(action));
        // The action stays on the toolbar even if its widget is no QToolButton; only the name and
        // the special looks are skipped.
        if (button == nullptr) {
            continue;
        }
        // Tests and the help find the button by the name it has always had.
        button->setObjectName(QString::fromLatin1(c->buttonName));
        if (c->buttonShowsCaption) {
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        }
        // A button needs its looks kept only where they differ from the action's. "mnutinh" has no
        // wording of its own and keeps just its icon, "mnughi" keeps just its hint, and "mnuedito"
        // keeps both.
        const bool ownHint = !c->buttonHint.isEmpty() && c->buttonHint != c->hint;
        const bool ownIcon = c->menu == MenuOf::Bar;
        if (ownHint || ownIcon) {
            // An empty text or a null icon tells KeepButtonLooks to leave that part to the action.
            KeepButtonLooks(button, action, ownHint ? c->buttonHint : QString(), ownIcon ? c->icon : QIcon());
        }
    }
}

// Searches all descendants by object name and gives null when none has it.
QToolButton* MainWindow::toolButton(const QString& name) const { return findChild<QToolButton*>(name); }

void MainWindow::BuildStatusBar() {
    // The first two panels are ordinary widgets, which QStatusBar hides while a temporary message
    // such as that of WriteDossier is shown. The date is added as a permanent widget and stays
    // visible.
    hintPanel_ = new QLabel(this);
    hintPanel_->setObjectName(QStringLiteral("panelHint"));
    hintPanel_->setFixedWidth(250);
    filePanel_ = new QLabel(this);
    filePanel_->setObjectName(QStringLiteral("panelFile"));
    filePanel_->setFixedWidth(300);
    // The date is read once, when the window is built.
    datePanel_ = new QLabel(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")), this);
    datePanel_->setObjectName(QStringLiteral("panelDate"));
    datePanel_->setFixedWidth(100);
    datePanel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    statusBar()->addWidget(hintPanel_);
    statusBar()->addWidget(filePanel_);
    statusBar()->addPermanentWidget(datePanel_);
}

QString MainWindow::statusText(int panel) const {
    // Panels count from the left: 0 is the hint, 1 the file, and any other number gives the date.
    switch (panel) {
        case 0: return hintPanel_->text();
        case 1: return filePanel_->text();
        default: return datePanel_->text();
    }
}

bool MainWindow::event(QEvent* event) {
    // Qt sends this event with a text when the pointer enters an item and with an empty one when
    // it leaves, which clears the panel again. Returning true keeps QMainWindow from showing the
    // hint as a temporary message, which would hide the file panel.
    if (event->type() == QEvent::StatusTip) {
        // Every hint goes to the first panel.
        hintPanel_->setText(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

void MainWindow::RebuildRecentMenu() {
    // Removed at once but deleted later, because this method can run inside the click on one of
    // these very actions: OpenRecent calls AddRecent, which comes here. Deleting the sender during
    // its own signal would also destroy the lambda holding the path still in use.
    for (QAction* a : recentActions_) {
        fileMenu_->removeAction(a);
        a->deleteLater();
    }
    recentActions_.clear();
    for (int i = 0; i < settings_.recentFiles.size(); ++i) {
        // Copied, since the lambda needs the path after the list has changed.
        const QString path = settings_.recentFiles[i];
        auto* a = new QAction(path, this);
        a->setObjectName(QStringLiteral("mnuRecent%1").arg(i + 1));
        connect(a, &QAction::triggered, this, [this, path] { OpenRecent(path); });
        // Each entry goes in directly before the lower separator, so the menu keeps the order of
        // the list with the newest on top.
        fileMenu_->insertAction(recentBottom_, a);
        recentActions_ << a;
    }
}

// Removing before prepending moves a known path up instead of listing it twice: B added to A, B, C
// gives B, A, C. Paths are compared as text, so two spellings of one file count as two entries.
// The oldest entries fall off once the limit is passed.
void MainWindow::AddRecent(const QString& path) {
    settings_.recentFiles.removeAll(path);
    settings_.recentFiles.prepend(path);
    while (settings_.recentFiles.size() > kMaxRecentFiles) {
        settings_.recentFiles.removeLast();
    }
    RebuildRecentMenu();
}

// Shown as the system writes paths (backslashes on Windows).
void MainWindow::SetCurrentFileStatus(const QString& path) { filePanel_->setText(QDir::toNativeSeparators(path)); }

// The marker goes into the folder of the settings file, not that of the data file. Callers write
// it once a file has been read or saved successfully.
void MainWindow::WriteMarker(const QString& path) { WriteLastFileMarker(FolderOf(options_.settingsPath) + "/", path); }

void MainWindow::DisableResults() {
    // The menu and the entry that opens it are switched together, here and in Calculate.
    resultsMenu_->setEnabled(false);
    resultsMenu_->menuAction()->setEnabled(false);
    // Their toolbar buttons with them: the same actions.
    for (QAction* a : resultActions_) {
        a->setEnabled(false);
    }
    // Also closes the commands that any run enables, so after this no command works on an earlier
    // calculation.
    ForgetLastCalculation();
}

// Narrower than DisableResults: it drops the stored calculation and the commands that need it, and
// leaves the results menu and the report commands as they are.
void MainWindow::ForgetLastCalculation() {
    state_.lastCalculation.reset();
    for (QAction* a : anyRunActions_) {
        a->setEnabled(false);
    }
}

// The caller goes on whatever the answer is, and also when the save itself fails or is cancelled.
// The flag is cleared by a successful save and not by a "no", so a later call asks again.
void MainWindow::AskSaveIfModified() {
    if (state_.problem.problemModified && ui_->AskYesNo("Bài toán đang tồn tại, bạn có ghi đè lên không?")) {
        SaveProblem();
    }
}

// Returns false with state_ unchanged when nothing could be read. With `reset` the file is read
// onto a freshly reset problem; without it, onto a copy of the current one. The marker, the recent
// list and the last folder are left to the callers, who update them after a true result.
bool MainWindow::Load(const QString& path, bool reset) {
    // The reader leaves a half-read problem behind on a format error; reading
    // into a copy keeps the user's problem, and the file a later Save writes
    // to, as they were.
    Problem loaded = state_.problem;
    // Decides what stands in the fields the reader does not set: reset values, or those of the
    // problem open so far.
    if (reset) {
        ResetProblem(loaded);
    }
    // Declared outside the try block so that one object covers the failed returns as well as the
    // work after a good read.
    const ProgressTask task(*ui_);
    try {
        // Any result other than Loaded ends quietly here; a notice is shown from this method only
        // for a FileError.
        if (ReadDataFile(loaded, S(path), *ui_) != ReadResult::Loaded) {
            return false;
        }
    } catch (const FileError& e) {
        ui_->ShowNotice(S(ErrorNotice(e)));
        return false;
    }
    // The one point where the new problem takes effect, reached after the whole file was read.
    state_.problem = std::move(loaded);
    // The file read in may hold other data than the last calculation had:
    // its dossier would describe a footing that is no longer there.
    ForgetLastCalculation();
    SetCurrentFileStatus(path);
    if (reset) {
        AfterReset();
    }
    // Must follow AfterReset, which clears this flag. It records that the file brought its own
    // drawing choices, for Calculate to offer after the next complete run.
    state_.offerStoredChoices = state_.problem.drawingChoices.has_value();
    return true;
}

// Shows the notice itself and reports success. The modified flag and the current file name are
// left alone, so callers change them only after true.
bool MainWindow::WriteProblem(const QString& path) {
    try {
        WriteDataFile(state_.problem, S(path));
    } catch (const FileError& e) {
        ui_->ShowNotice("Không ghi được tệp " + e.path() + " : " + e.reason());
        return false;
    }
    return true;
}

void MainWindow::NewProblem() {
    AskSaveIfModified();
    // With the untitled name in place the first save asks for a file name. Without it, the new
    // problem would be written over the file that was open before.
    state_.problem.currentDataFile = S(kUntitled);
    state_.problem.problemModified = false;
    ResetProblem(state_.problem);
    // After ResetProblem, so that nothing the reset does to the title can undo the defaults.
    ApplyTitleDefaults();
    AfterReset();
    if (openUnitsDialog) {
        openUnitsDialog();
    }
}

// Clears what belongs to the old problem but is stored outside it: entry texts, the chooser's
// state, results and the footing sketch. NewProblem and Load call it once the new problem is in
// place.
void MainWindow::AfterReset() {
    state_.soilEntryTexts = {};
    state_.confirmedChooser.reset();
    state_.offerStoredChoices = false;
    DisableResults();
    footingDialog_->ClearSketch();
}

// Sets the firm and the designer and no other title field. Reading a file does not call this, so
// the names in that file stand.
void MainWindow::ApplyTitleDefaults() {
    state_.problem.title.firm = S(settings_.defaultFirm);
    state_.problem.title.designer = S(settings_.defaultDesigner);
}

void MainWindow::EditTitleInfo() {
    // A copy, because the dialog edits the title in place and the old values are needed for the
    // comparison. `after` below can be a reference for the same reason.
    const TitleInfo before = state_.problem.title;
    if (!titleInfoDialog_->Edit()) {
        return;
    }
    // Only what the user changed: confirming a colleague's file as it
    // stands must not make his name the user's own default.
    const TitleInfo& after = state_.problem.title;
    // The new default is kept in settings_ for the next new problem and reaches the settings file
    // when the window closes.
    if (after.firm != before.firm) {
        settings_.defaultFirm = Q(after.firm);
    }
    if (after.designer != before.designer) {
        settings_.defaultDesigner = Q(after.designer);
    }
}

void MainWindow::OpenProblem() {
    // Asked before the file dialog, so the save takes place even if the user then picks nothing.
    AskSaveIfModified();
    const QString path = askOpenFileName(QStringLiteral("Mở tệp tin số liệu"), state_.lastDir, kFdoFilter);
    if (path.isEmpty()) {
        return;
    }
    if (!Load(path, true)) {
        return;
    }
    // Only a file that was really read becomes the marker, a recent entry and the source of the
    // last folder.
    WriteMarker(path);
    AddRecent(path);
    state_.lastDir = FolderOf(path);
}

// The project has a modified flag of its own in its window, independent of the footing problem's.
void MainWindow::AskSaveProjectIfModified() {
    if (projectWindow_->modified() && ui_->AskYesNo("Công trình đang làm việc chưa được lưu, bạn có lưu lại không?")) {
        projectWindow_->Save();
    }
}

void MainWindow::NewProject() {
    AskSaveProjectIfModified();
    ImportDialog dialog(this, help_.get());
    dialog.askOpenFileName = [this](const QString& title, const QString& filter) {
        return askOpenFileName(title, state_.lastDir, filter);
    };
    // The current problem, when it has a file, is the template the engineer most likely means.
    const QString current = Q(state_.problem.currentDataFile);
    // An untitled problem, or one whose file has since gone, leaves the template for the user to
    // choose.
    if (current != kUntitled && QFileInfo(current).isFile()) {
        dialog.SetTemplateFile(current);
    }
    // An accepted dialog without a project is treated like a cancelled one, and the open project
    // stays.
    if (!runImportDialog(dialog) || !dialog.project()) {
        return;
    }
    // The empty path says that the new project has no file yet.
    projectWindow_->SetProject(*dialog.project(), QString());
    projectWindow_->show();
    projectWindow_->raise();
}

void MainWindow::OpenProject() {
    AskSaveProjectIfModified();
    const QString path =
        askOpenFileName(QStringLiteral("Mở công trình"), state_.lastDir, QStringLiteral("Công trình (*.json);;Mọi tệp (*)"));
    // The order of the two tests matters: a cancelled dialog must not reach OpenProjectFile. The
    // last folder moves after a successful open only.
    if (path.isEmpty() || !projectWindow_->OpenProjectFile(path)) {
        return;
    }
    state_.lastDir = FolderOf(path);
    projectWindow_->show();
    projectWindow_->raise();
}

void MainWindow::SaveProject() {
    // Both have to be empty for the refusal. A project that came from a file can still be saved
    // after its last column was removed.
    if (projectWindow_->project().columns.empty() && projectWindow_->path().isEmpty()) {
        ui_->ShowNotice("Chưa có công trình nào để lưu");
        return;
    }
    projectWindow_->Save();
}

void MainWindow::OpenRecent(const QString& path) {
    AskSaveIfModified();
    // The file is read by its absolute path, while the list entry keeps its own spelling;
    // AddRecent below needs exactly that text to find and move the entry. The last folder is not
    // changed here.
    if (!Load(QFileInfo(path).absoluteFilePath(), false)) {
        return;
    }
    // The clicked entry moves to the top of the list once it has loaded.
    AddRecent(path);
    WriteMarker(Q(state_.problem.currentDataFile));
}

void MainWindow::OpenDataFile(const QString& path) {
    // A single blank counts as "no file" too. The start-up path and the project window's files
    // come through here, and as with the recent files the read does not reset the problem first.
    if (path.isEmpty() || path == QStringLiteral(" ")) {
        return;
    }
    AskSaveIfModified();
    if (!Load(path, false)) {
        return;
    }
    state_.programDir = options_.programDir;
    WriteMarker(path);
    AddRecent(path);
    state_.lastDir = FolderOf(path);
}

void MainWindow::SaveProblem() {
    if (Q(state_.problem.currentDataFile) != kUntitled) {
        // The flag stays set after a failed write, so the question about unsaved work comes up
        // again.
        if (WriteProblem(Q(state_.problem.currentDataFile))) {
            state_.problem.problemModified = false;
        }
        return;
    }
    SaveProblemAs();
}

void MainWindow::SaveProblemAs() {
    // Only the name is proposed: "/p/a.FDO" becomes "a.FDO" and is offered in the last folder
    // used, which need not be the file's own.
    const QString proposed = QFileInfo(Q(state_.problem.currentDataFile)).fileName();
    QString path = askSaveFileName(QStringLiteral("Ghi tệp tin"), state_.lastDir, kFdoFilter, proposed);
    if (path.isEmpty()) {
        return;
    }
    // The extension comes first, so that the test for an existing file looks at the name that will
    // be written. Tested as "a", an existing "a.FDO" would be overwritten without a question.
    path = WithFdoExtension(path);
    if (QFileInfo::exists(path)) {
        if (!confirmOverwrite(path)) {
            return;
        }
        // Opening for reading and writing does not truncate, so the old content survives when the
        // test fails or passes. The probe closes at the end of this block, before WriteProblem
        // opens the file itself.
        QFile probe(path);
        if (!probe.open(QIODevice::ReadWrite)) {
            ui_->ShowNotice(S(QStringLiteral("Tệp ") + path + QStringLiteral(" đang mở không thể ghi đè được")));
            return;
        }
    }
    if (!WriteProblem(path)) {
        return;
    }
    // From here on the problem belongs to the new file. A cancelled or failed save returns earlier
    // and leaves the old name and the modified flag in force.
    state_.problem.currentDataFile = S(path);
    SetCurrentFileStatus(path);
    WriteMarker(path);
    AddRecent(path);
    state_.problem.problemModified = false;
    state_.lastDir = FolderOf(path);
}

void MainWindow::EditDataFile() {
    // A problem with no file on disk has no text to edit, and the command then does nothing.
    if (!QFileInfo(Q(state_.problem.currentDataFile)).isFile()) {
        return;
    }
    // The text window works on the file and not on the problem in memory, so changes should reach
    // the disk first. After a "no", the reload below brings back what the file holds.
    AskSaveIfModified();
    const std::string before = state_.problem.currentDataFile;
    textWindow_->EditDataFile(Q(before));
    // The text window's Save As may have changed the current data file.
    if (!Load(Q(state_.problem.currentDataFile), false)) {
        // The problem kept is the one of the file it came from: a Save must
        // not write it over the text just saved under another name.
        state_.problem.currentDataFile = before;
    }
}

// Runs the calculation and decides from its outcome which commands open. Any run, complete or
// stopped, leaves a stored calculation and opens the menu; a complete run also opens the drawings
// and those reports whose files exist.
void MainWindow::Calculate() {
    AskSaveIfModified();
    // Whatever the run gets to, it may change the proposals, sizes and
    // materials the chooser shows: its next showing starts from them.
    state_.confirmedChooser.reset();
    // Collected in a local object and moved into state_ when complete, so state_ does not hold a
    // half-filled calculation.
    LastCalculation last;
    const bool ranToEnd = RunCalculation(state_.problem, *ui_, &last.record);
    // The fifth report, by the current codes, beside the four.
    state_.problem.results.reportCodes.clear();
    // Depends on what the run recorded and not on ranToEnd, so this report can also follow a run
    // that stopped.
    if (CurrentCodesCanRun(last.record)) {
        try {
            last.currentCode = WriteCurrentCodeReport(state_.problem, last.record);
        } catch (const FileError& e) {
            ui_->ShowNotice("Không ghi được tệp kết quả " + e.path() + " : " + e.reason());
            // The report file is lost, but the same checks are computed again without it, so the
            // stored calculation still has their results.
            last.currentCode = RunCurrentCodes(state_.problem, state_.problem.currentCode);
        }
    }
    // Placed after the fifth report, so the progress covers that too.
    ui_->EndProgress();
    // Copied after the reports, so the stored problem carries this run's results and is untouched
    // by later edits of state_.problem.
    last.problem = state_.problem;
    last.ranToEnd = ranToEnd;
    state_.lastCalculation = std::move(last);
    // A stopped run's dossier says where and why: the menu opens for it,
    // and the other results stay as they were.
    resultsMenu_->setEnabled(true);
    resultsMenu_->menuAction()->setEnabled(true);
    for (QAction* a : anyRunActions_) {
        a->setEnabled(true);
    }
    // A run stopped early filled no sizes: what is confirmed after it
    // matches no calculation.
    state_.chooserBasis = ranToEnd ? CalculatedBasis(state_.problem) : ChooserBasis{};
    if (!ranToEnd) {
        return;
    }
    // The chooser was emptied at the start of this method; choices read from the file are put back
    // here against the basis just set. The flag stays on, so this happens after each complete run
    // until a reset or another file changes it.
    if (state_.offerStoredChoices) {
        state_.confirmedChooser = StoredShowing(state_.problem, state_.chooserBasis);
    }
    for (QAction* a : resultActions_) {
        a->setEnabled(true);
    }
    const auto paths = ReportPaths();
    // Narrows what the loop above has just enabled, so it must come second. If the path with index
    // 2 is empty, the settlement report is switched off again in its menu and on its button, while
    // the stress diagram stays available.
    for (int i = 0; i < 4; ++i) {
        reportActions_[i]->setEnabled(!paths[i].isEmpty() && QFileInfo(paths[i]).isFile());
    }
    const QString codes = Q(state_.problem.results.reportCodes);
    reportActions_[4]->setEnabled(!codes.isEmpty() && QFileInfo(codes).isFile());
}

// The order is fixed: the position is the report number used in the command table, in
// reportActions_ and in ShowReport.
std::array<QString, 4> MainWindow::ReportPaths() const {
    const auto& r = state_.problem.results;
    return {Q(r.reportRtc), Q(r.reportCln), Q(r.reportLun), Q(r.reportClm)};
}

void MainWindow::WriteDossier() {
    const QString path = ExportDossier(state_, *ui_, QtTextMetrics(), dossierHooks);
    // An empty path means that no dossier was written, and then there is nothing to announce.
    if (!path.isEmpty()) {
        statusBar()->showMessage(QStringLiteral("Đã ghi thuyết minh tính toán: ") + QDir::toNativeSeparators(path),
                                 kDossierMessageMs);
    }
}

void MainWindow::ShowReport(int which) {
    // Handled first because ReportPaths has four entries, 0 to 3, and 4 would index past its end.
    if (which == 4) {
        textWindow_->ViewReport(Q(state_.problem.results.reportCodes));
        return;
    }
    textWindow_->ViewReport(ReportPaths()[static_cast<std::size_t>(which)]);
}

void MainWindow::ExitAsking() {
    AskSaveIfModified();
    // Set before close(), which calls closeEvent directly. Otherwise a user who has just answered
    // "no" would be asked the same question again.
    closeAsked_ = true;
    close();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Unsaved work is never dropped without a question, however the window closes.
    if (!closeAsked_) {
        AskSaveIfModified();
    }
    // Cleared for the next time: the window may be shown again in the same run, and that close has
    // to ask anew.
    closeAsked_ = false;
    AskSaveProjectIfModified();
    // After the questions, because a save they lead to can still change the last folder and the
    // recent files. The close goes on even if the settings cannot be written.
    WriteSettings();
    event->accept();
}

void MainWindow::WriteSettings() {
    // The last folder is tracked in state_ and copied back here; the recent files and the title
    // defaults are changed in settings_ directly.
    settings_.lastDir = state_.lastDir;
    // Kept once a construction drawing went on another paper than the default.
    if (!settings_.constructionPaper.isEmpty() || sheetWindow_->constructionPaper != PaperSize::A3) {
        // With an empty setting and A3 nothing is stored. Once a paper is stored, going back to A3
        // is stored as well, or the next start would propose the old paper. The name written here
        // is what the constructor looks up with PaperNamed.
        settings_.constructionPaper = QString::fromLatin1(PaperOf(sheetWindow_->constructionPaper).name);
    }
    settings_.ToIni(ini_);
    try {
        ini_.Save(options_.settingsPath);
    } catch (const FileError& e) {
        ui_->ShowNotice("Không ghi được tệp " + e.path() + " : " + e.reason());
    }
}

// A path with blanks passed without quotes arrives in pieces, and joining repairs it: "C:/My" and
// "job.FDO" become "C:/My job.FDO". It has to be called before the first show, and with the path's
// arguments alone.
void MainWindow::SetStartupArguments(const QStringList& args) { startupPath_ = args.join(QLatin1Char(' ')).trimmed(); }

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // A show event comes each time the window is shown again, so the flag limits the start-up file
    // to the first one.
    if (!startupOpened_) {
        startupOpened_ = true;
        if (!startupPath_.isEmpty()) {
            const QString path = startupPath_;
            // Waits until the event loop is back in control, so that the window is up before a
            // notice or question from the load appears. The timer is tied to this window and does
            // not fire after its destruction.
            QTimer::singleShot(0, this, [this, path] { OpenDataFile(path); });
        }
    }
}

void MainWindow::BringToFront() {
    // Only for a minimised window, since showNormal would also undo a maximised one.
    if (isMinimized()) {
        showNormal();
    }
    show();
    raise();
    activateWindow();
}

void MainWindow::RemoteSupport() {
    // An outside tool that may not be installed: a failure is not reported.
    QProcess::startDetached(state_.programDir + QStringLiteral("Help/TeamViewer.exe"), {});
}

void MainWindow::OnNewerVersion(const QString& latest) {
    // Lives on the stack: exec returns when the user closes the notice, and the window goes with
    // it.
    NewVersionWindow notice(programVersion_, latest, settings_.productPage, this);
    notice.exec();
}

void MainWindow::ShowAbout() {
    QDialog about(this);
    about.setObjectName(QStringLiteral("Tfrm_abou"));
    about.setWindowTitle(QStringLiteral("Về chương trình tính toán móng đơn Fundo"));
    auto* layout = new QVBoxLayout(&about);
    auto* banner = new QLabel(QStringLiteral("Fundo-Phân tích thiết kế móng đơn BTCT"), &about);
    QFont big(QStringLiteral("Tahoma"), 14, QFont::Bold);
    banner->setFont(big);
    banner->setAlignment(Qt::AlignCenter);
    layout->addWidget(banner);
    auto* area = new QScrollArea(&about);
    area->setObjectName(QStringLiteral("credits"));
    area->setFixedSize(420, 120);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* credits = new QLabel(QStringLiteral("Chương trình phân tích thiết kế móng đơn BTCT\n\n"
                                              "Phiên bản %1\n\nVersion %1\n\n"
                                              "Tính toán và thiết kế móng đơn bê tông cốt thép\n"
                                              "trên nền đất nhiều lớp")
                                   .arg(programVersion_),
                               area);
    credits->setAlignment(Qt::AlignCenter);
    // Taller than the 120 pixels of the area, which gives the hidden scroll bar a range to move
    // through; otherwise the timer would have nothing to scroll.
    credits->setMinimumHeight(260);
    area->setWidget(credits);
    area->setWidgetResizable(true);
    layout->addWidget(area);
    auto* thanks = new QPushButton(QStringLiteral("&Cảm ơn"), &about);
    thanks->setObjectName(QStringLiteral("bitb_camon"));
    connect(thanks, &QPushButton::clicked, &about, &QDialog::accept);
    layout->addWidget(thanks, 0, Qt::AlignCenter);
    // The credits scroll slowly and start again from the top.
    QTimer scroll;
    connect(&scroll, &QTimer::timeout, area, [area] {
        auto* bar = area->verticalScrollBar();
        // One step per tick, and back to 0 at the maximum. At 60 ms a step, a range of 140 steps
        // takes about 8.4 seconds.
        bar->setValue(bar->value() >= bar->maximum() ? 0 : bar->value() + 1);
    });
    // Started before exec, which blocks until the box is closed but keeps serving the timer in its
    // own event loop. The timer is destroyed before the dialog, as it was declared after it.
    scroll.start(60);
    about.exec();
}

}  // namespace fundo
