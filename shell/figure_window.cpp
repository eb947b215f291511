/*
 * Draws recorded pictures in a white widget and sets that widget into a dialog between a menu bar
 * and a status line. Show() copies the picture and fixes the widget to its pixel size, which is
 * the extent the scroll area scrolls over; paintEvent() then replays the copy through a canvas at
 * every repaint. An action carries its own hint, and hovering over it in the menu bar passes that
 * hint to the status line.
 */
#include "shell/figure_window.h"

#include <QAction>
#include <QDialog>
#include <QMenuBar>
#include <QPainter>
#include <QScrollArea>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>

#include "shell/qt_canvas.h"

namespace fundo {

PicturePaintBox::PicturePaintBox(const char* name, const TextMetrics& metrics, QWidget* parent)
    : QWidget(parent), metrics_(metrics) {
    setObjectName(QString::fromLatin1(name));
    setAutoFillBackground(false);
}

void PicturePaintBox::Show(const Picture& picture) {
    shown_ = picture;
    // An empty picture of 0 by 0 still gives a 1 by 1 widget.
    setFixedSize(std::max(1, shown_.Width()), std::max(1, shown_.Height()));
    update();
}

void PicturePaintBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    QtCanvas canvas(painter, shown_.Dpi(), metrics_);
    shown_.Replay(canvas);
}

QAction* MakeMenuAction(QObject* owner, const char* name, const QString& caption, const QString& hint, int helpTopic) {
    auto* action = new QAction(caption, owner);
    action->setObjectName(QString::fromLatin1(name));
    action->setStatusTip(hint);
    action->setToolTip(hint);
    // Zero means no topic, and the property is then left unset.
    if (helpTopic != 0) {
        action->setProperty("helpTopic", helpTopic);
    }
    return action;
}

void LayOutFigureWindow(QDialog* window, QMenuBar* bar, QWidget* paintBox) {
    auto* scroll = new QScrollArea(window);
    scroll->setObjectName(QStringLiteral("ScrollBox1"));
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
    QObject::connect(bar, &QMenuBar::hovered, status,
                     [status](QAction* action) { status->showMessage(action->statusTip()); });
}

}  // namespace fundo
