/*
 * Gives widgets a common look, hints and context help. A help topic is stored as a dynamic
 * property on a widget, and HelpTopicOf finds it by climbing from a control towards its window.
 * InstallHelpKey puts a filter on the window that turns F1 into such a search, starting at the
 * focused control.
 */
#include "shell/dialog_kit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QVariant>
#include <QWidget>

#include "shell/help_system.h"

namespace fundo {

namespace {

constexpr const char* kHelpTopic = "helpTopic";

// Watches the key presses a window's controls leave unhandled (they reach
// the window by propagation) and answers F1 with the focused control's topic.
class HelpKeyFilter : public QObject {
public:
    // The window is the filter's QObject parent and deletes it; the help system is held by
    // reference and must outlive the window.
    HelpKeyFilter(QWidget* window, HelpSystem& help) : QObject(window), window_(window), help_(help) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
            QWidget* focus = window_->focusWidget();
            const int topic = HelpTopicOf(focus != nullptr ? focus : window_);
            if (topic > 0) {
                help_.ShowTopic(topic);
            }
            // F1 is consumed even when no topic was found, so it does not travel on to a parent.
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* window_;
    HelpSystem& help_;
};

}  // namespace

QColor LightYellow() { return QColor(255, 255, 234); }

void MakeLightYellow(QWidget* widget) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, LightYellow());
    // A drop-down list without an edit field paints its face as a button.
    palette.setColor(QPalette::Button, LightYellow());
    widget->setPalette(palette);
}

void SetHint(QWidget* widget, const QString& hint) {
    widget->setToolTip(hint);
    widget->setStatusTip(hint);
}

QPushButton* MakeButton(QWidget* parent, const QString& caption, const char* name, const QString& hint) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    SetHint(button, hint);
    // Buttons in a QDialog are auto-default at first, and Enter would press whichever has the
    // focus. The dialog chooses its own default button.
    button->setAutoDefault(false);
    return button;
}

void SetHelpTopic(QWidget* widget, int topic) { widget->setProperty(kHelpTopic, topic); }

int HelpTopicOf(const QWidget* widget) {
    // The window itself is still examined, then the climb stops, so a dialog never takes the topic
    // of the window that owns it. A topic of 0 or less counts as unset and the search goes on.
    for (const QWidget* w = widget; w != nullptr; w = w->isWindow() ? nullptr : w->parentWidget()) {
        const QVariant topic = w->property(kHelpTopic);
        if (topic.isValid() && topic.toInt() > 0) {
            return topic.toInt();
        }
    }
    return 0;
}

void InstallHelpKey(QWidget* window, HelpSystem& help) { window->installEventFilter(new HelpKeyFilter(window, help)); }

void CentreOnScreen(QWidget* widget) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // The widget's own centre is subtracted because move() places its top left corner. Its
        // size must therefore be settled before the call.
        widget->move(area.center() - widget->rect().center());
    }
}

}  // namespace fundo
