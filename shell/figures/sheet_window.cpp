#include "shell/figures/sheet_window.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>

#include <algorithm>
#include <cmath>

#include "model/file_io.h"
#include "output/figure_files.h"
#include "shell/dialogs/dialog_kit.h"
#include "shell/figures/figure_window.h"
#include "shell/main/help_system.h"

namespace fundo {

namespace {

constexpr int kHelpTopic = 56;

}  // namespace

SheetWindow::SheetWindow(AppState& state, UserInterface& ui, HelpSystem& help, QWidget* parent)
    : QDialog(parent), state_(state), ui_(ui), help_(help) {
    setObjectName(QStringLiteral("Tfrmbanve"));
    setWindowTitle(QString::fromUtf8(kSheetWindowCaption));
    setModal(true);
    SetHelpTopic(this, kHelpTopic);
    InstallHelpKey(this, help_);

    screenSize = [this] {
        const QScreen* screen = this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
        return screen != nullptr ? screen->size() : QSize(800, 600);
    };
    dxfHooks = PlatformDxfExportHooks(this, &help_);
    exportDxf = [this] { ExportDxf(Input(), state_, ui_, dxfHooks); };
    exportHooks = PlatformFigureExportHooks(this);
    constructionHooks = PlatformConstructionExportHooks(this, &help_);
    choosePrinter = [this](QPrinter& printer) {
        // Without a printer installed the dialog still offers a PDF file.
        QPrintDialog dialog(&printer, this);
        dialog.setWindowTitle(QStringLiteral("In bản vẽ cốt thép"));
        return dialog.exec() == QDialog::Accepted;
    };

    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("MainMenu1"));
    QAction* print =
        MakeMenuAction(this, "mnuin", QStringLiteral("I&n ấn"), QStringLiteral("In bản vẽ đang hiển thị ra máy in"));
    QAction* exportAction = MakeMenuAction(this, "mnuwmf", QStringLiteral("Xuất ra file &WMF..."),
                                          QStringLiteral("Tạo file dữ liệu đồ họa dạng Window Metafile"));
    dxfAction_ = MakeMenuAction(this, "mnudxf", QStringLiteral("Xuất ra file &DXF..."),
                               QStringLiteral("Tạo file dữ liệu đồ họa dạng Drawing Exchange File"));
    QAction* construction =
        MakeMenuAction(this, "mnuthicong", QStringLiteral("&Bản vẽ thi công..."),
                       QStringLiteral("Bản vẽ thi công theo tỷ lệ, có khung tên, ra tệp PDF hoặc DXF"));
    QAction* helpAction = MakeMenuAction(this, "mnugiup", QStringLiteral("&Giúp đỡ"), QString());
    QAction* exitAction =
        MakeMenuAction(this, "mnuthoat", QStringLiteral("&Thoát"), QStringLiteral("Quay về chương trình chính"));
    bar->addActions({print, exportAction, dxfAction_, construction, helpAction, exitAction});
    dxfAction_->setEnabled(false);
    connect(print, &QAction::triggered, this, [this] { Print(); });
    connect(exportAction, &QAction::triggered, this, [this] { Export(); });
    connect(dxfAction_, &QAction::triggered, this, [this] {
        if (exportDxf) {
            exportDxf();
        }
    });
    connect(construction, &QAction::triggered, this, [this] { ExportConstructionSheet(); });
    connect(helpAction, &QAction::triggered, this, [this] { help_.ShowTopic(kHelpTopic); });
    connect(exitAction, &QAction::triggered, this, &QDialog::accept);

    // The box keeps the screen sheet of the last drawing pass: a print
    // replaces the window's picture with the printer layout only.
    paintBox_ = new PicturePaintBox("ptbanve", metrics_, this);
    LayOutFigureWindow(this, bar, paintBox_);
}

SheetInput SheetWindow::Input() const {
    // Read afresh at every pass: a change confirmed in the bar chooser shows
    // at the next drawing.
    return SheetInput{state_.problem, state_.drawingParameters, state_.chooserForm.dowels};
}

void SheetWindow::FitToScreen() {
    const QSize screen = screenSize();
    const SheetWindowSize size = SheetWindowSizeFor(screen.width(), screen.height());
    if (size.maximised) {
        // The designed 630 x 260 sheet is too small to read on a larger
        // screen: the sheet takes the whole screen instead.
        setWindowState(windowState() | Qt::WindowMaximized);
        return;
    }
    setWindowState(windowState() & ~Qt::WindowMaximized);
    resize(size.width, size.height);
}

void SheetWindow::Redraw() {
    // The sheet spans the window's outer size; the scroll area keeps the
    // parts hidden behind the menu and the frame reachable.
    const QSize outer = frameGeometry().size();
    picture_ = RecordReinforcementSheet(Input(), outer.width(), outer.height(), metrics_);
    paintBox_->Show(picture_);
}

void SheetWindow::showEvent(QShowEvent* event) {
    dxfAction_->setEnabled(static_cast<bool>(exportDxf));
    // A window coming back from the task bar keeps the size the user gave it.
    if (!event->spontaneous()) {
        FitToScreen();
    }
    Redraw();
    QDialog::showEvent(event);
}

void SheetWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (isVisible()) {
        Redraw();
    }
}

bool SheetWindow::Print() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(QString::fromUtf8(kSheetPrintTitle));
    if (!choosePrinter(printer)) {
        return false;
    }
    // The sheet is printed in landscape whatever the dialog was left at.
    printer.setPageOrientation(QPageLayout::Landscape);
    const PrintedPage page = PrintedPageOf(printer.pageLayout());
    // The printer layout replaces the window's picture: an export made now
    // saves what was printed, on the paper it was printed on, until the
    // next drawing pass.
    picture_ = RecordReinforcementPrint(Input(), page.width, page.height, metrics_);
    picture_.SetPage(page.paper);
    try {
        PrintPictureOnPage(printer, picture_, metrics_);
    } catch (const FileError& e) {
        ui_.ShowNotice("Không in được " + e.path() + " : " + e.reason());
        return false;
    }
    ui_.ShowNotice(kSheetPrintedNotice);
    return true;
}

QString SheetWindow::Export() { return ExportFigure(picture_, metrics_, state_, ui_, exportHooks); }

QString SheetWindow::ExportConstructionSheet() {
    return ExportConstruction(Input(), state_, ui_, metrics_, constructionHooks, constructionPaper);
}

}  // namespace fundo
