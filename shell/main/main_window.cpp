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

#include "engine/calculation.h"
#include "model/data_file.h"
#include "model/file_io.h"
#include "shell/dialogs/basic_dialogs.h"
#include "shell/dialogs/dialog_kit.h"
#include "shell/dialogs/drawing_parameters_dialog.h"
#include "shell/dialogs/footing_dialog.h"
#include "shell/dialogs/library_pickers.h"
#include "shell/dialogs/save_as.h"
#include "shell/dialogs/soil_dialog.h"
#include "shell/dialogs/soil_index_windows.h"
#include "shell/figures/sheet_window.h"
#include "shell/figures/stress_window.h"
#include "shell/main/chat_window.h"
#include "shell/main/forwarding.h"
#include "shell/main/icons.h"
#include "shell/main/version.h"
#include "shell/main/version_check.h"

namespace fundo {

namespace {

const QString kUntitled = QStringLiteral("Baitoan1");
const QString kFdoFilter = QStringLiteral("Tệp tin số liệu(*.FDO)");

QString DefaultProgramDir() {
    QString dir = QCoreApplication::applicationDirPath();
    if (!dir.endsWith(QLatin1Char('/'))) {
        dir += QLatin1Char('/');
    }
    return dir;
}

QString ErrorNotice(const FileError& e) {
    return QStringLiteral("Không mở được tệp ") + Q(e.path()) + QStringLiteral(" : ") + Q(e.reason());
}

// A load or a calculation shows the progress window; however it returns,
// the window then stops covering the others.
class ProgressTask {
public:
    explicit ProgressTask(UserInterface& ui) : ui_(ui) {}
    ~ProgressTask() { ui_.EndProgress(); }
    ProgressTask(const ProgressTask&) = delete;
    ProgressTask& operator=(const ProgressTask&) = delete;

private:
    UserInterface& ui_;
};

}  // namespace

MainWindow::MainWindow(MainWindowOptions options, UserInterface* ui, QWidget* parent)
    : QMainWindow(parent), options_(std::move(options)) {
    setObjectName(QStringLiteral("Tfrmchinh"));
    if (options_.programDir.isEmpty()) {
        options_.programDir = DefaultProgramDir();
    }
    if (!options_.programDir.endsWith(QLatin1Char('/'))) {
        options_.programDir += QLatin1Char('/');
    }
    if (options_.settingsPath.isEmpty()) {
        options_.settingsPath = SettingsPath(options_.programDir, options_.programName);
    }
    state_.programDir = options_.programDir;
    state_.userDataDir = UserDataFolder();

    if (ui == nullptr) {
        ownUi_ = std::make_unique<QtUserInterface>(this, nullptr);
        ui_ = ownUi_.get();
    } else {
        ui_ = ui;
    }
    help_ = std::make_unique<HelpSystem>(state_.programDir, *ui_);
    if (ownUi_) {
        ownUi_->SetHelp(help_.get());
    }
    // Every window is made once and reused for the whole run.
    textWindow_ = new TextWindow(state_, *ui_, *help_, this);
    concretePicker_ = new ConcreteLibraryPicker(state_, *ui_, *help_, *textWindow_, this);
    steelPicker_ = new SteelLibraryPicker(state_, *ui_, *help_, *textWindow_, this);
    soilLibraryPicker_ = new SoilLibraryPicker(state_, *ui_, *help_, *textWindow_, this);
    problemTypeDialog_ = new ProblemTypeDialog(state_, *help_, this);
    unitsDialog_ = new UnitsDialog(state_, *help_, this);
    parametersDialog_ = new ParametersDialog(state_, *help_, *concretePicker_, *steelPicker_, this);
    footingDialog_ = new FootingDialog(state_, *ui_, *help_, this);
    soilLayersDialog_ = new SoilLayersDialog(state_, *ui_, *help_, this);
    soilLayersDialog_->openSoilLibrary = [this] { soilLibraryPicker_->Pick(); };
    soilIndexListWindow_ = new SoilIndexListWindow(*ui_, *help_, *textWindow_, this);
    stressWindow_ = new StressWindow(state_, *ui_, *help_, this);
    sheetWindow_ = new SheetWindow(state_, *ui_, *help_, this);
    drawingParametersDialog_ = new DrawingParametersDialog(state_, *ui_, *help_, this);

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
    openUnitsDialog = [this] { unitsDialog_->Edit(); };

    programVersion_ = ProgramVersionString(FUNDO_VERSION_MAJOR, FUNDO_VERSION_MINOR, FUNDO_VERSION_PATCH);
    setWindowTitle(QStringLiteral("Fundo - Phiên bản ") + programVersion_ +
                   QStringLiteral(" - Phân tích thiết kế móng đơn Kora - Veldra"));

    // Teal desk with blue Tahoma text, as engineers know the program.
    auto* desk = new QWidget(this);
    desk->setObjectName(QStringLiteral("desk"));
    desk->setAutoFillBackground(true);
    QPalette pal = desk->palette();
    pal.setColor(QPalette::Window, QColor(0, 128, 128));
    desk->setPalette(pal);
    setCentralWidget(desk);
    setFont(ProgramFont());

    BuildMenus();
    BuildToolBar();
    BuildStatusBar();

    ini_ = IniFile::Load(options_.settingsPath);
    settings_ = Settings::FromIni(ini_);
    // An installed program's folder is no place for the user's files.
    state_.lastDir = StartFolder(settings_.lastDir, state_.programDir, UserDocumentsFolder());
    RebuildRecentMenu();
    DisableResults();

    versionChecker_ = new VersionChecker(programVersion_, settings_.versionUrl, this);
    connect(versionChecker_, &VersionChecker::newerVersionAvailable, this, &MainWindow::OnNewerVersion);
    if (options_.startVersionCheck) {
        versionChecker_->Start(options_.versionCheckIntervalMs);
    }
    resize(1000, 700);
}

MainWindow::~MainWindow() = default;

QAction* MainWindow::AddAction(QMenu* menu, const char* name, const QString& caption, const QString& hint) {
    auto* action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    action->setStatusTip(hint);
    action->setToolTip(hint);
    if (menu != nullptr) {
        menu->addAction(action);
    }
    return action;
}

void MainWindow::BuildMenus() {
    QMenuBar* bar = menuBar();
    fileMenu_ = bar->addMenu(QStringLiteral("&Tệp tin"));
    fileMenu_->setObjectName(QStringLiteral("mnufile"));
    fileMenu_->menuAction()->setObjectName(QStringLiteral("mnufileAction"));
    fileMenu_->menuAction()->setStatusTip(QStringLiteral("Quản lý các tệp tin bài toán"));
    connect(
        AddAction(fileMenu_, "mnunew", QStringLiteral("Tạo tệp &mới"), QStringLiteral("Thực hiện một bài toán mới")),
        &QAction::triggered, this, &MainWindow::NewProblem);
    connect(AddAction(fileMenu_, "mnuopen", QStringLiteral("Mở tệp &cũ..."),
                      QStringLiteral("Thực hiện một bài toán đã tồn tại")),
            &QAction::triggered, this, &MainWindow::OpenProblem);
    connect(AddAction(fileMenu_, "mnughi", QStringLiteral("&Ghi tệp"),
                      QStringLiteral("Ghi lại File đang làm việc với nội dung hiện thời")),
            &QAction::triggered, this, &MainWindow::SaveProblem);
    connect(AddAction(fileMenu_, "mnughimoi", QStringLiteral("Ghi tệp với tên &khác..."),
                      QStringLiteral("Đổi tên File đang làm việc và ghi lại")),
            &QAction::triggered, this, &MainWindow::SaveProblemAs);
    fileMenu_->addSeparator();
    recentTop_ = fileMenu_->addSeparator();
    recentBottom_ = fileMenu_->addSeparator();
    connect(AddAction(fileMenu_, "mnuthoat", QStringLiteral("&Thoát "), QStringLiteral("Thoát khỏi chương trình")),
            &QAction::triggered, this, &MainWindow::ExitAsking);

    QMenu* input = bar->addMenu(QStringLiteral("Nhập &dữ liệu"));
    input->setObjectName(QStringLiteral("mnunhap"));
    input->menuAction()->setStatusTip(QStringLiteral("Đưa vào các dữ liệu cần thiết của chương trình"));
    connect(AddAction(input, "mnuxac", QStringLiteral("Xác lập kiểu &bài toán"), QString()), &QAction::triggered, this,
            [this] { problemTypeDialog_->Edit(); });
    connect(AddAction(input, "mnudonvi", QStringLiteral("Đơn &vị sử dụng"),
                      QStringLiteral("Xác  định đơn vị sử dụng của bài toán")),
            &QAction::triggered, this, [this] { unitsDialog_->Edit(); });
    // The three data dialogs mark the problem modified when opened.
    auto editMarkingModified = [this](auto* dialog) {
        return [this, dialog] {
            state_.problem.problemModified = true;
            dialog->Edit();
        };
    };
    connect(AddAction(input, "mnumong", QStringLiteral("Các dữ liệu về &móng..."),
                      QStringLiteral("Đưa vào các tham số về móng đơn và tải trọng tương ứng")),
            &QAction::triggered, this, editMarkingModified(footingDialog_));
    connect(AddAction(input, "mnudat", QStringLiteral("Các dữ liệu về &nền đất..."),
                      QStringLiteral("Đưa vào các đặc trưng cơ lý và hình học của nền đất")),
            &QAction::triggered, this, editMarkingModified(soilLayersDialog_));
    connect(AddAction(input, "mnutskhac", QStringLiteral("Các tham số tính toán &khác..."),
                      QStringLiteral("Đưa vào các tham số phụ trợ khác dùng trong tính toán ")),
            &QAction::triggered, this, editMarkingModified(parametersDialog_));
    input->addSeparator();
    connect(AddAction(input, "mnuctcl", QStringLiteral("Xử lý &chỉ tiêu cơ lý"), QString()), &QAction::triggered, this,
            [this] { soilIndexListWindow_->Edit(); });

    QAction* edit = AddAction(nullptr, "mnuedito", QStringLiteral("&Soạn thảo"),
                              QStringLiteral("Soạn thảo File số liệu dạng Text một cách trực tiếp"));
    bar->addAction(edit);
    connect(edit, &QAction::triggered, this, &MainWindow::EditDataFile);
    QAction* calc = AddAction(nullptr, "mnutinh", QStringLiteral("Tính toán và &xử lý"),
                              QStringLiteral("Xác định khả năng chịu lực của đất , của móng ..."));
    bar->addAction(calc);
    connect(calc, &QAction::triggered, this, &MainWindow::Calculate);

    resultsMenu_ = bar->addMenu(QStringLiteral("&Kết quả tính toán"));
    resultsMenu_->setObjectName(QStringLiteral("mnuketqua"));
    resultsMenu_->menuAction()->setObjectName(QStringLiteral("mnuketquaAction"));
    resultsMenu_->menuAction()->setStatusTip(QStringLiteral("Các dạng kết quả tính toán và xử lý của chương trình"));
    reportActions_[0] = AddAction(resultsMenu_, "mnuRtc", QStringLiteral("Kiểm tra Rtc"),
                                  QStringLiteral("So sánh ứng suất đáy móng với áp lực tính toán qui ước"));
    reportActions_[1] = AddAction(resultsMenu_, "mnukqnen", QStringLiteral("Khả năng chịu lực của &nền"),
                                  QStringLiteral("Khả năng chịu lực của nền đất dưới móng do tải trọng tương ứng "));
    reportActions_[2] = AddAction(resultsMenu_, "mnukqlun", QStringLiteral("Kết quả &lún của nền đất"),
                                  QStringLiteral("Kết quả lún của nền đất dưới móng"));
    reportActions_[3] = AddAction(resultsMenu_, "mnukqmd", QStringLiteral("Khả năng chịu lực của &móng đơn"),
                                  QStringLiteral("Khả năng chịu uốn và chịu cắt của móng đơn"));
    for (int i = 0; i < 4; ++i) {
        connect(reportActions_[i], &QAction::triggered, this, [this, i] { ShowReport(i); });
    }
    resultsMenu_->addSeparator();
    // The diagram and the drawings need at least two points of the stress table.
    connect(AddAction(resultsMenu_, "mnuusuat", QStringLiteral("Sơ đồ ứn&g suất đáy móng"),
                      QStringLiteral("Sơ đồ ứng suất bản thân và ứng suất gây lún dưới móng")),
            &QAction::triggered, this, [this] {
                if (state_.problem.results.pointCount < 2) {
                    ui_->ShowNotice("Số lớp phân tố phải lớn hơn 2 mới vẽ đựoc . Kết thúc vẽ");
                    return;
                }
                stressWindow_->exec();
            });
    QMenu* drawing = resultsMenu_->addMenu(QStringLiteral("Bản &vẽ móng đơn"));
    drawing->setObjectName(QStringLiteral("mnubanve"));
    drawing->menuAction()->setStatusTip(QStringLiteral("Thể hiện bản vẽ móng đơn trên màn hình"));
    connect(AddAction(drawing, "mnuchonthep", QStringLiteral("Chọn &các thông số cho bản vẽ"),
                      QStringLiteral("Chọn số lượng thanh thép và đường kính thanh")),
            &QAction::triggered, this, [this] {
                if (state_.problem.results.pointCount < 2) {
                    ui_->ShowNotice("Chưa có dữ liệu để vẽ. Bạn cần kiểm tra lại");
                    return;
                }
                drawingParametersDialog_->Choose();
            });
    connect(AddAction(drawing, "mnuve", QStringLiteral("Thể hiện &bản vẽ"),
                      QStringLiteral("Thể hiện bản vẽ chi tiết cấu tạo móng ")),
            &QAction::triggered, this, [this] {
                if (state_.problem.results.pointCount < 2) {
                    ui_->ShowNotice("Chưa có dữ liệu để vẽ . Bạn cần kiểm tra lại");
                    return;
                }
                sheetWindow_->exec();
            });

    QMenu* helpMenu = bar->addMenu(QStringLiteral("&Giúp đỡ"));
    helpMenu->setObjectName(QStringLiteral("mnuhelp"));
    helpMenu->menuAction()->setStatusTip(QStringLiteral("Các trợ giúp cho bạn "));
    connect(AddAction(helpMenu, "mnuabout", QStringLiteral("Về &chương trình"),
                      QStringLiteral("Thông tin về chương trình")),
            &QAction::triggered, this, &MainWindow::ShowAbout);
    helpMenu->addSeparator();
    connect(AddAction(helpMenu, "mnucontent", QStringLiteral("&Nội dung trợ giúp"),
                      QStringLiteral("Hiển thị nội dung trợ giúp")),
            &QAction::triggered, this, [this] { help_->ShowContents(); });
}

void MainWindow::BuildToolBar() {
    QToolBar* bar = addToolBar(QStringLiteral("Thanh công cụ"));
    bar->setObjectName(QStringLiteral("ToolBar"));
    bar->setMovable(true);
    bar->setAllowedAreas(Qt::AllToolBarAreas);
    // Each button shows the icon of its own command (icons/*.svg); the
    // standard commands the desktop theme's where it has one.
    auto button = [&](const char* name, const QIcon& icon, const QString& hint, auto slot) {
        QAction* a = AddAction(nullptr, name, hint, hint);
        a->setIcon(icon);
        bar->addAction(a);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    auto own = [](const char* icon) { return OwnIcon(QString::fromLatin1(icon)); };
    auto themed = [](const char* theme, const char* icon) {
        return ThemedIcon(QString::fromLatin1(theme), QString::fromLatin1(icon));
    };
    button("tbNew", themed("document-new", "new"), QStringLiteral("Thực hiện một bài toán mới"),
           [this] { NewProblem(); });
    button("tbOpen", themed("document-open", "open"), QStringLiteral("Thực hiện một bài toán đã tồn tại"),
           [this] { OpenProblem(); });
    button("tbSave", themed("document-save", "save"),
           QStringLiteral("Ghi lại tệp tin đang làm việc với nội dung hiện thời"), [this] { SaveProblem(); });
    bar->addSeparator();
    auto trigger = [this](const char* name) {
        return [this, name] {
            if (auto* a = findChild<QAction*>(QString::fromLatin1(name))) {
                a->trigger();
            }
        };
    };
    button("tbUnits", own("units"), QStringLiteral("Xác  định đơn vị sử dụng trong bài toán"), trigger("mnudonvi"));
    button("tbFooting", own("footing"), QStringLiteral("Đưa vào các tham số về móng đơn và tải trọng tương ứng"),
           trigger("mnumong"));
    button("tbSoil", own("soil"), QStringLiteral("Đưa vào các đặc trưng cơ lý và hình học của nền đất"),
           trigger("mnudat"));
    button("tbParams", own("parameters"), QStringLiteral("Đưa vào các tham số phụ trợ khác dùng trong tính toán "),
           trigger("mnutskhac"));
    button("tbEdit", own("edit-data"), QStringLiteral("Soạn thảo tệp tin số liệu dạng văn bản một cách trực tiếp"),
           [this] { EditDataFile(); });
    bar->addSeparator();
    button("tbCalc", own("calculate"), QStringLiteral("Xác định khả năng chịu lực của đất , của móng ..."),
           [this] { Calculate(); });
    bar->addSeparator();
    // Report, diagram and drawing buttons stay enabled; only the menu items follow the results.
    button("tbLun", own("report-settlement"), QStringLiteral("Kết quả lún của nền đất dưới móng"),
           [this] { ShowReport(2); });
    button("tbRtc", own("report-rtc"), QStringLiteral("So sánh ứng suất đáy móng với áp lực tính toán qui ước"),
           [this] { ShowReport(0); });
    button("tbClm", own("report-footing"),
           QStringLiteral("Khả năng chịu lực (chọc thủng , lực cắt , mô men) của móng đơn"), [this] { ShowReport(3); });
    button("tbStress", own("stress-diagram"), QStringLiteral("Sơ đồ ứng suất bản thân và ứng suất gây lún dưới móng"),
           trigger("mnuusuat"));
    button("tbChooseBars", own("drawing-parameters"),
           QStringLiteral("Chọn các thông số để thể hiện bản vẽ chi tiết cấu tạo móng "), trigger("mnuchonthep"));
    button("tbDrawing", own("drawing"), QStringLiteral("Thể hiện bản vẽ chi tiết cấu tạo móng "), trigger("mnuve"));
    bar->addSeparator();
    button("tbHelp", themed("help-contents", "help"), QStringLiteral("Hiển thị nội dung trợ giúp"),
           [this] { help_->ShowContents(); });
    button("tbExit", themed("application-exit", "exit"), QStringLiteral("Thoát khỏi chương trình Fundo2000"),
           [this] { close(); });
    QAction* remote = button("tbbBlank", own("remote-support"), QStringLiteral("Hỗ trợ từ xa qua Teamview"),
                             [this] { RemoteSupport(); });
    remote->setText(QStringLiteral("Hỗ trợ từ xa"));
    bar->addSeparator();
    QAction* chat = button("TbChatonline", own("chat"), QStringLiteral("Chat trực tuyến với kỹ thuật Kora"),
                           [this] { OpenOnlineChat(settings_.chatUrl, *ui_); });
    chat->setText(QStringLiteral("Chat trực tuyến"));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (QAction* a : {remote, chat}) {
        if (auto* w = bar->widgetForAction(a)) {
            if (auto* tb = qobject_cast<QToolButton*>(w)) {
                tb->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            }
        }
    }

    // The menu items show the icon of the button with the same command; the
    // bearing-capacity report, which has no button, has an icon of its own.
    // "Soạn thảo" and "Tính toán" stand in the menu bar itself, which would
    // show an icon instead of their captions: they get none.
    const std::pair<const char*, const char*> sameCommand[] = {
        {"mnunew", "tbNew"},       {"mnuopen", "tbOpen"},           {"mnughi", "tbSave"},
        {"mnudonvi", "tbUnits"},   {"mnumong", "tbFooting"},        {"mnudat", "tbSoil"},
        {"mnutskhac", "tbParams"}, {"mnukqlun", "tbLun"},           {"mnuRtc", "tbRtc"},
        {"mnukqmd", "tbClm"},      {"mnuusuat", "tbStress"},        {"mnuchonthep", "tbChooseBars"},
        {"mnuve", "tbDrawing"},    {"mnucontent", "tbHelp"},        {"mnuthoat", "tbExit"},
    };
    for (const auto& [menuItem, toolButton] : sameCommand) {
        auto* item = findChild<QAction*>(QString::fromLatin1(menuItem));
        auto* buttonAction = findChild<QAction*>(QString::fromLatin1(toolButton));
        if (item != nullptr && buttonAction != nullptr) {
            item->setIcon(buttonAction->icon());
        }
    }
    if (auto* bearing = findChild<QAction*>(QStringLiteral("mnukqnen"))) {
        bearing->setIcon(own("report-bearing"));
    }
    if (auto* saveAs = findChild<QAction*>(QStringLiteral("mnughimoi"))) {
        saveAs->setIcon(themed("document-save-as", "save-as"));
    }
}

void MainWindow::BuildStatusBar() {
    hintPanel_ = new QLabel(this);
    hintPanel_->setObjectName(QStringLiteral("panelHint"));
    hintPanel_->setFixedWidth(250);
    filePanel_ = new QLabel(this);
    filePanel_->setObjectName(QStringLiteral("panelFile"));
    filePanel_->setFixedWidth(300);
    datePanel_ = new QLabel(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")), this);
    datePanel_->setObjectName(QStringLiteral("panelDate"));
    datePanel_->setFixedWidth(100);
    datePanel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    statusBar()->addWidget(hintPanel_);
    statusBar()->addWidget(filePanel_);
    statusBar()->addPermanentWidget(datePanel_);
}

QString MainWindow::statusText(int panel) const {
    switch (panel) {
        case 0: return hintPanel_->text();
        case 1: return filePanel_->text();
        default: return datePanel_->text();
    }
}

bool MainWindow::event(QEvent* event) {
    if (event->type() == QEvent::StatusTip) {
        // Every hint goes to the first panel.
        hintPanel_->setText(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

void MainWindow::RebuildRecentMenu() {
    for (QAction* a : recentActions_) {
        fileMenu_->removeAction(a);
        a->deleteLater();
    }
    recentActions_.clear();
    for (int i = 0; i < settings_.recentFiles.size(); ++i) {
        const QString path = settings_.recentFiles[i];
        auto* a = new QAction(path, this);
        a->setObjectName(QStringLiteral("mnuRecent%1").arg(i + 1));
        connect(a, &QAction::triggered, this, [this, path] { OpenRecent(path); });
        fileMenu_->insertAction(recentBottom_, a);
        recentActions_ << a;
    }
}

void MainWindow::AddRecent(const QString& path) {
    settings_.recentFiles.removeAll(path);
    settings_.recentFiles.prepend(path);
    while (settings_.recentFiles.size() > kMaxRecentFiles) {
        settings_.recentFiles.removeLast();
    }
    RebuildRecentMenu();
}

void MainWindow::SetCurrentFileStatus(const QString& path) { filePanel_->setText(path); }

void MainWindow::WriteMarker(const QString& path) { WriteLastFileMarker(FolderOf(options_.settingsPath) + "/", path); }

void MainWindow::DisableResults() {
    resultsMenu_->setEnabled(false);
    resultsMenu_->menuAction()->setEnabled(false);
}

void MainWindow::AskSaveIfModified() {
    if (state_.problem.problemModified && ui_->AskYesNo("Bài toán đang tồn tại, bạn có ghi đè lên không?")) {
        SaveProblem();
    }
}

bool MainWindow::Load(const QString& path, bool reset) {
    // The reader leaves a half-read problem behind on a format error; reading
    // into a copy keeps the user's problem, and the file a later Save writes
    // to, as they were.
    Problem loaded = state_.problem;
    if (reset) {
        ResetProblem(loaded);
    }
    const ProgressTask task(*ui_);
    try {
        if (ReadDataFile(loaded, S(path), *ui_) != ReadResult::Loaded) {
            return false;
        }
    } catch (const FileError& e) {
        ui_->ShowNotice(S(ErrorNotice(e)));
        return false;
    }
    state_.problem = std::move(loaded);
    SetCurrentFileStatus(path);
    if (reset) {
        AfterReset();
    }
    return true;
}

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
    state_.problem.currentDataFile = S(kUntitled);
    state_.problem.problemModified = false;
    ResetProblem(state_.problem);
    AfterReset();
    if (openUnitsDialog) {
        openUnitsDialog();
    }
}

void MainWindow::AfterReset() {
    state_.soilEntryTexts = {};
    state_.confirmedChooser.reset();
    DisableResults();
    footingDialog_->ClearSketch();
}

void MainWindow::OpenProblem() {
    AskSaveIfModified();
    const QString path = askOpenFileName(QStringLiteral("Mở tệp tin số liệu"), state_.lastDir, kFdoFilter);
    if (path.isEmpty()) {
        return;
    }
    if (!Load(path, true)) {
        return;
    }
    WriteMarker(path);
    AddRecent(path);
    state_.lastDir = FolderOf(path);
}

void MainWindow::OpenRecent(const QString& path) {
    AskSaveIfModified();
    if (!Load(QFileInfo(path).absoluteFilePath(), false)) {
        return;
    }
    // The clicked entry moves to the top of the list once it has loaded.
    AddRecent(path);
    WriteMarker(Q(state_.problem.currentDataFile));
}

void MainWindow::OpenDataFile(const QString& path) {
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
        if (WriteProblem(Q(state_.problem.currentDataFile))) {
            state_.problem.problemModified = false;
        }
        return;
    }
    SaveProblemAs();
}

void MainWindow::SaveProblemAs() {
    const QString proposed = QFileInfo(Q(state_.problem.currentDataFile)).fileName();
    QString path = askSaveFileName(QStringLiteral("Ghi tệp tin"), state_.lastDir, kFdoFilter, proposed);
    if (path.isEmpty()) {
        return;
    }
    path = WithFdoExtension(path);
    if (QFileInfo::exists(path)) {
        if (!confirmOverwrite(path)) {
            return;
        }
        QFile probe(path);
        if (!probe.open(QIODevice::ReadWrite)) {
            ui_->ShowNotice(S(QStringLiteral("Tệp ") + path + QStringLiteral(" đang mở không thể ghi đè được")));
            return;
        }
    }
    if (!WriteProblem(path)) {
        return;
    }
    state_.problem.currentDataFile = S(path);
    SetCurrentFileStatus(path);
    WriteMarker(path);
    AddRecent(path);
    state_.problem.problemModified = false;
    state_.lastDir = FolderOf(path);
}

void MainWindow::EditDataFile() {
    if (!QFileInfo(Q(state_.problem.currentDataFile)).isFile()) {
        return;
    }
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

void MainWindow::Calculate() {
    AskSaveIfModified();
    // Whatever the run gets to, it may change the proposals, sizes and
    // materials the chooser shows: its next showing starts from them.
    state_.confirmedChooser.reset();
    const bool ranToEnd = RunCalculation(state_.problem, *ui_);
    ui_->EndProgress();
    if (!ranToEnd) {
        return;
    }
    resultsMenu_->setEnabled(true);
    resultsMenu_->menuAction()->setEnabled(true);
    const auto paths = ReportPaths();
    for (int i = 0; i < 4; ++i) {
        reportActions_[i]->setEnabled(!paths[i].isEmpty() && QFileInfo(paths[i]).isFile());
    }
}

std::array<QString, 4> MainWindow::ReportPaths() const {
    const auto& r = state_.problem.results;
    return {Q(r.reportRtc), Q(r.reportCln), Q(r.reportLun), Q(r.reportClm)};
}

void MainWindow::ShowReport(int which) { textWindow_->ViewReport(ReportPaths()[static_cast<std::size_t>(which)]); }

void MainWindow::ExitAsking() {
    AskSaveIfModified();
    closeAsked_ = true;
    close();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Unsaved work is never dropped without a question, however the window closes.
    if (!closeAsked_) {
        AskSaveIfModified();
    }
    closeAsked_ = false;
    WriteSettings();
    event->accept();
}

void MainWindow::WriteSettings() {
    settings_.lastDir = state_.lastDir;
    settings_.ToIni(ini_);
    try {
        ini_.Save(options_.settingsPath);
    } catch (const FileError& e) {
        ui_->ShowNotice("Không ghi được tệp " + e.path() + " : " + e.reason());
    }
}

void MainWindow::SetStartupArguments(const QStringList& args) { startupPath_ = args.join(QLatin1Char(' ')).trimmed(); }

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!startupOpened_) {
        startupOpened_ = true;
        if (!startupPath_.isEmpty()) {
            const QString path = startupPath_;
            QTimer::singleShot(0, this, [this, path] { OpenDataFile(path); });
        }
    }
}

void MainWindow::BringToFront() {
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
        bar->setValue(bar->value() >= bar->maximum() ? 0 : bar->value() + 1);
    });
    scroll.start(60);
    about.exec();
}

}  // namespace fundo
