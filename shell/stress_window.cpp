/*
 * Shows the stress diagram of the current problem in a modal window, and prints it or exports it
 * as a figure. Each showing works out a layout from the screen size and records the diagram into
 * picture_, which the paint box replays whenever it has to repaint. Export hands over that same
 * recording, while printing draws afresh from the problem at the size of the page. The screen
 * size, the printer choice and the export hooks are callable members that the constructor fills
 * in.
 */
#include "shell/stress_window.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QVBoxLayout>

#include "model/file_io.h"
#include "shell/figure_files.h"
#include "shell/help_system.h"

namespace fundo {

// Shows the recorded picture at (0, 0).
class StressWindow::PaintBox : public QWidget {
public:
    PaintBox(const Picture& picture, const TextMetrics& metrics, QWidget* parent)
        : QWidget(parent), picture_(picture), metrics_(metrics) {
        setObjectName(QStringLiteral("PaintBox1"));
        setAutoFillBackground(false);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // Filled first, so the diagram stands on white whatever the palette is.
        painter.fillRect(rect(), Qt::white);
        QtCanvas canvas(painter, picture_.Dpi(), metrics_);
        picture_.Replay(canvas);
    }

private:
    // References, not copies: Redraw assigns each new recording to the same picture_, so the next
    // repaint shows it. Both objects must outlive the paint box.
    const Picture& picture_;
    const TextMetrics& metrics_;
};

StressWindow::StressWindow(AppState& state, UserInterface& ui, HelpSystem& help, QWidget* parent)
    : QDialog(parent), state_(state), ui_(ui), help_(help) {
    setObjectName(QStringLiteral("Tfrm_us"));
    setWindowTitle(QString::fromUtf8(kStressWindowCaption));
    setModal(true);

    // Falls back from the window's own screen to the primary one, then to 800 x 600, so Redraw has
    // a size to work with in any case.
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
    QAction* back = AddMenuAction("mnuquayve", QStringLiteral("&Quay về"), QStringLiteral("Quay trở về chương trình chính"), 59);
    QAction* print = AddMenuAction("mnuin", QStringLiteral("&In ấn"),
                                   QStringLiteral("In biểu đồ ứng suất bản thân và ứng suất gây lún"), 58);
    QAction* exportAction = AddMenuAction("mnuwmf", QStringLiteral("Xuất ra file &WMF..."), QStringLiteral("Tạo File đồ hoạ "), 57);
    QAction* helpAction = AddMenuAction("mnugiup", QStringLiteral("&Giúp đỡ"), QStringLiteral("Các trợ giúp cần thiết"), 7);
    // The commands go straight onto the bar, without drop-down menus, in the order of this list.
    bar->addActions({back, print, exportAction, helpAction});
    connect(back, &QAction::triggered, this, &QDialog::accept);
    connect(print, &QAction::triggered, this, [this] { Print(); });
    connect(exportAction, &QAction::triggered, this, [this] { Export(); });
    connect(helpAction, &QAction::triggered, this, [this] { help_.ShowTopic(7); });

    paintBox_ = new PaintBox(picture_, metrics_, this);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("ScrollBox1"));
    // The scroll area becomes the owner of the box but does not stretch it; the box keeps the size
    // Redraw fixes, and scroll bars appear when that exceeds the view.
    scroll_->setWidget(paintBox_);
    scroll_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scroll_->setBackgroundRole(QPalette::Base);

    auto* status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setSizeGripEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(bar);
    layout->addWidget(scroll_, 1);
    layout->addWidget(status);
    // Menu hints go to the window's own status line.
    connect(bar, &QMenuBar::hovered, status, [status](QAction* action) { status->showMessage(action->statusTip()); });
}

// The help topic is only stored as a property of the action. The caller still has to put the
// action on the bar and connect it.
QAction* StressWindow::AddMenuAction(const char* name, const QString& caption, const QString& hint, int helpTopic) {
    auto* action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    action->setStatusTip(hint);
    action->setToolTip(hint);
    action->setProperty("helpTopic", helpTopic);
    return action;
}

// The order matters: the layout comes from the screen, the recording from the layout, and the box
// size from the recording. The window itself takes its size from the layout, so the picture may be
// larger and scroll.
void StressWindow::Redraw() {
    const QSize screen = screenSize();
    layout_ = StressLayoutFor(screen.width(), screen.height());
    picture_ = RecordStressDiagram(state_.problem, layout_, metrics_);
    paintBox_->setFixedSize(picture_.Width(), picture_.Height());
    resize(layout_.windowWidth, layout_.windowHeight);
    paintBox_->update();
}

void StressWindow::showEvent(QShowEvent* event) {
    // Recorded anew at each showing, before the first paint, so changes made to the problem since
    // the last one appear.
    Redraw();
    QDialog::showEvent(event);
}

// False for a cancelled dialog as well as for a failed print; only the failure gives a notice.
bool StressWindow::Print() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(QString::fromUtf8(kStressPrintTitle));
    if (!choosePrinter(printer)) {
        return false;
    }
    try {
        PrintOnPage(printer, metrics_, [this](Canvas& canvas, int width, int height) {
            DrawStressPrint(state_.problem, width, height, canvas);
        });
    } catch (const FileError& e) {
        ui_.ShowNotice("Không in được " + e.path() + " : " + e.reason());
        return false;
    }
    return true;
}

// Uses the recording made by the last Redraw, so the figure matches the one on the screen even if
// the problem has changed since.
QString StressWindow::Export() { return ExportFigure(picture_, metrics_, state_, ui_, exportHooks); }

}  // namespace fundo
