#include "shell/figures/stress_window.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>

#include "model/file_io.h"
#include "output/figure_files.h"
#include "shell/dialogs/dialog_kit.h"
#include "shell/figures/figure_window.h"
#include "shell/main/help_system.h"

namespace fundo {

namespace {

// The window's own page; its menu items have pages of their own.
constexpr int kHelpTopic = 7;

}  // namespace

StressWindow::StressWindow(AppState& state, UserInterface& ui, HelpSystem& help, QWidget* parent)
    : QDialog(parent), state_(state), ui_(ui), help_(help) {
    setObjectName(QStringLiteral("Tfrm_us"));
    setWindowTitle(QString::fromUtf8(kStressWindowCaption));
    setModal(true);

    screenSize = [this] {
        const QScreen* screen = this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
        return screen != nullptr ? screen->size() : QSize(800, 600);
    };
    exportHooks = PlatformFigureExportHooks(this);
    choosePrinter = [this](QPrinter& printer) {
        // Without a printer installed the dialog still offers a PDF file.
        QPrintDialog dialog(&printer, this);
        dialog.setWindowTitle(QStringLiteral("In biểu đồ ứng suất"));
        return dialog.exec() == QDialog::Accepted;
    };

    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("MainMenu1"));
    QAction* back = MakeMenuAction(this, "mnuquayve", QStringLiteral("&Quay về"), QStringLiteral("Quay trở về chương trình chính"), 59);
    QAction* print = MakeMenuAction(this, "mnuin", QStringLiteral("&In ấn"),
                                   QStringLiteral("In biểu đồ ứng suất bản thân và ứng suất gây lún"), 58);
    QAction* exportAction = MakeMenuAction(this, "mnuwmf", QStringLiteral("Xuất ra file &WMF..."), QStringLiteral("Tạo File đồ hoạ "), 57);
    QAction* helpAction = MakeMenuAction(this, "mnugiup", QStringLiteral("&Giúp đỡ"),
                                         QStringLiteral("Các trợ giúp cần thiết"), kHelpTopic);
    bar->addActions({back, print, exportAction, helpAction});
    connect(back, &QAction::triggered, this, &QDialog::accept);
    connect(print, &QAction::triggered, this, [this] { Print(); });
    connect(exportAction, &QAction::triggered, this, [this] { Export(); });
    connect(helpAction, &QAction::triggered, this, [this] { help_.ShowTopic(kHelpTopic); });

    paintBox_ = new PicturePaintBox("PaintBox1", metrics_, this);
    LayOutFigureWindow(this, bar, paintBox_);
    SetHelpTopic(this, kHelpTopic);
    InstallFigureHelpKeys(this, bar, help_);
}

void StressWindow::Redraw() {
    const QSize screen = screenSize();
    layout_ = StressLayoutFor(screen.width(), screen.height());
    picture_ = RecordStressDiagram(state_.problem, layout_, metrics_);
    paintBox_->Show(picture_);
    // The window grows by its menu, its status line and the scroll area's
    // frame, so that the whole picture shows.
    resize(FigureWindowSizeFor(this, QSize(picture_.Width(), picture_.Height())));
}

void StressWindow::showEvent(QShowEvent* event) {
    Redraw();
    QDialog::showEvent(event);
}

bool StressWindow::Print() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(QString::fromUtf8(kStressPrintTitle));
    if (!choosePrinter(printer)) {
        return false;
    }
    // Laid out on the page at 300 units per inch, for which the marks and
    // the pens were made, and scaled onto the printer's resolution as the
    // reinforcement sheet is. The window's picture stays as it is.
    printer.setPageOrientation(QPageLayout::Landscape);
    const PrintedPage page = PrintedPageOf(printer.pageLayout());
    printed_ = RecordStressPrint(state_.problem, page.width, page.height, kPrintPageDpi, metrics_);
    printed_.SetPage(page.paper);
    try {
        PrintPictureOnPage(printer, printed_, metrics_);
    } catch (const FileError& e) {
        ui_.ShowNotice("Không in được " + e.path() + " : " + e.reason());
        return false;
    }
    return true;
}

QString StressWindow::Export() { return ExportFigure(picture_, metrics_, state_, ui_, exportHooks); }

}  // namespace fundo
