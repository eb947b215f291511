/*
 * Provides the shared parts of windows that show a picture: the paint area, the menu items, the
 * layout, the F1 handling and the printing. Pieces find each other by object name or property
 * rather than by pointer: FigureWindowSizeFor looks up the scroll area and status bar that
 * LayOutFigureWindow named, and the key filter reads the topic MakeMenuAction stored. Both names
 * and the property key must therefore change on both sides together. Screen and paper output both
 * replay a recorded picture.
 */
#include "shell/figures/figure_window.h"

#include <QAction>
#include <QDialog>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>
#include <QPrinter>
#include <QScrollArea>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>

#include "model/file_io.h"
#include "output/figure_files.h"
#include "output/qt_canvas.h"
#include "shell/dialogs/dialog_kit.h"
#include "shell/main/help_system.h"

namespace fundo {

PicturePaintBox::PicturePaintBox(const char* name, const TextMetrics& metrics, QWidget* parent)
    : QWidget(parent), metrics_(metrics) {
    setObjectName(QString::fromLatin1(name));
    setAutoFillBackground(false);
}

void PicturePaintBox::Show(const Picture& picture) {
    shown_ = picture;
    // The fixed size is what makes the surrounding scroll area show scroll bars; an empty picture
    // still gets 1 by 1 pixel.
    setFixedSize(std::max(1, shown_.Width()), std::max(1, shown_.Height()));
    // Needed because a new picture of the same size causes no resize and so no repaint by itself.
    update();
}

void PicturePaintBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The widget does not fill its own background, so the sheet is painted white before the
    // picture is replayed over it.
    painter.fillRect(rect(), Qt::white);
    QtCanvas canvas(painter, shown_.Dpi(), metrics_);
    shown_.Replay(canvas);
}

QAction* MakeMenuAction(QObject* owner, const char* name, const QString& caption, const QString& hint, int helpTopic) {
    auto* action = new QAction(caption, owner);
    action->setObjectName(QString::fromLatin1(name));
    action->setStatusTip(hint);
    action->setToolTip(hint);
    // With topic 0 the property is left out; reading it later yields an invalid variant, which
    // converts back to 0.
    if (helpTopic != 0) {
        action->setProperty("helpTopic", helpTopic);
    }
    return action;
}

void LayOutFigureWindow(QDialog* window, QMenuBar* bar, QWidget* paintBox) {
    auto* scroll = new QScrollArea(window);
    scroll->setObjectName(QStringLiteral("ScrollBox1"));
    // The scroll area takes ownership of the paint box here.
    scroll->setWidget(paintBox);
    scroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scroll->setBackgroundRole(QPalette::Base);

    auto* status = new QStatusBar(window);
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setSizeGripEnabled(false);

    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(bar);
    layout->addWidget(scroll, 1);
    layout->addWidget(status);
    // The status bar is the connection's context object, so the link ends when it is destroyed.
    QObject::connect(bar, &QMenuBar::hovered, status,
                     [status](QAction* action) { status->showMessage(action->statusTip()); });
}

// Works out the window size that shows the whole picture without scrolling. Call it after
// LayOutFigureWindow, since a part not found adds nothing. A picture of 800 by 600 with a frame of
// 1, a menu of 22 and a status bar of 20 gives 802 by 644.
QSize FigureWindowSizeFor(const QDialog* window, QSize picture) {
    const auto* scroll = window->findChild<QScrollArea*>(QStringLiteral("ScrollBox1"));
    const auto* bar = window->findChild<QMenuBar*>();
    const auto* status = window->findChild<QStatusBar*>(QStringLiteral("StatusBar1"));
    const int frame = scroll != nullptr ? 2 * scroll->frameWidth() : 0;
    const int width = picture.width() + frame;
    int height = picture.height() + frame;
    if (bar != nullptr) {
        // The menu may wrap on a narrow window: its height at this width.
        const int barHeight = bar->heightForWidth(width);
        // heightForWidth may give no positive value; the size hint then serves instead.
        height += barHeight > 0 ? barHeight : bar->sizeHint().height();
    }
    if (status != nullptr) {
        height += status->sizeHint().height();
    }
    return {width, height};
}

namespace {

// Answers F1 with the topic of the menu item highlighted, before the
// window's own F1 handler (installed earlier, so asked later) sees it.
class MenuHelpKeyFilter : public QObject {
public:
    // The window owns the filter as its child. The help system is held by reference and must
    // outlive it.
    MenuHelpKeyFilter(QDialog* window, QMenuBar* bar, HelpSystem& help)
        : QObject(window), window_(window), bar_(bar), help_(help) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if ((watched != window_ && watched != bar_) || event->type() != QEvent::KeyPress ||
            static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1) {
            return QObject::eventFilter(watched, event);
        }
        const QAction* active = bar_->activeAction();
        int topic = active != nullptr ? active->property("helpTopic").toInt() : 0;
        if (topic <= 0 && watched == bar_) {
            // The menu bar, moved through with the keyboard, holds the focus
            // and may keep the key: the window's topic then.
            topic = HelpTopicOf(window_);
        }
        if (topic <= 0) {
            // Not consumed, so the window's own handler still gets the key and can show the
            // window's topic.
            return false;
        }
        help_.ShowTopic(topic);
        return true;
    }

private:
    QDialog* window_;
    QMenuBar* bar_;
    HelpSystem& help_;
};

}  // namespace

void InstallFigureHelpKeys(QDialog* window, QMenuBar* bar, HelpSystem& help) {
    // The order matters: Qt asks the filter installed last first, so the menu filter must come
    // after this one to see F1 before it.
    InstallHelpKey(window, help);
    auto* filter = new MenuHelpKeyFilter(window, bar, help);
    window->installEventFilter(filter);
    bar->installEventFilter(filter);
}

void PrintPictureOnPage(QPrinter& printer, const Picture& picture, const TextMetrics& metrics) {
    // Set before painting begins, because the orientation has to be known when the page is
    // started.
    printer.setPageOrientation(QPageLayout::Landscape);
    QPainter painter;
    if (!painter.begin(&printer)) {
        // Reported as a FileError carrying the output file name, which is empty when printing to a
        // real printer.
        throw FileError(printer.outputFileName().toStdString(), "không bắt đầu in được");
    }
    // The page size is taken from the device after begin, in its own pixels, so the fit follows
    // the printer's resolution and the landscape setting.
    ReplayPictureFitted(painter, QSize(painter.device()->width(), painter.device()->height()), picture, metrics);
    painter.end();
}

}  // namespace fundo
