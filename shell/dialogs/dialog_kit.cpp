/*
 * Builds and styles the widgets the dialogs share, and answers F1 for them. The colour functions
 * copy a widget's palette, change a few roles and set it back, so several can be applied to one
 * widget in turn. Help topics travel as a dynamic property on the widgets: SetHelpTopic writes it,
 * HelpTopicOf looks for it up the parent chain, and a filter installed on the window asks for it
 * when an F1 press arrives there. Apart from those widgets and filters nothing is kept between
 * calls.
 */
#include "shell/dialogs/dialog_kit.h"

#include <QApplication>
#include <QDialog>
#include <QFont>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVariant>
#include <QWidget>

#include <algorithm>

#include "shell/main/help_system.h"

namespace fundo {

namespace {

// Written and read through this one constant: a property asked for under another name would just
// come back invalid, and the topic would count as not set.
constexpr const char* kHelpTopic = "helpTopic";

// Watches the key presses a window's controls leave unhandled (they reach
// the window by propagation) and answers F1 with the focused control's topic.
class HelpKeyFilter : public QObject {
public:
    // The window is also the filter's QObject parent and deletes it; `help` is held by reference
    // and must outlive the window.
    HelpKeyFilter(QWidget* window, HelpSystem& help) : QObject(window), window_(window), help_(help) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
            QWidget* focus = window_->focusWidget();
            // With no control focused, the window's own topic is used.
            const int topic = HelpTopicOf(focus != nullptr ? focus : window_);
            if (topic > 0) {
                help_.ShowTopic(topic);
            }
            // F1 is consumed even when no topic was found, so the window's own key handling does
            // not see it.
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

QColor SilverGrey() { return QColor(192, 192, 192); }

void MakeLightYellow(QWidget* widget) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, LightYellow());
    // A drop-down list without an edit field paints its face as a button.
    palette.setColor(QPalette::Button, LightYellow());
    widget->setPalette(palette);
}

void PaintBox(QWidget* box, const QColor& colour) {
    QPalette palette = box->palette();
    // Without a colour group, setColor sets the role for active, inactive and disabled alike, so
    // the colour also shows in a box that is disabled.
    palette.setColor(QPalette::Base, colour);
    box->setPalette(palette);
}

void SetBoxOpen(QWidget* box, bool open) {
    box->setEnabled(open);
    PaintBox(box, open ? LightYellow() : SilverGrey());
}

void KeepClosedTextReadable(QWidget* box) {
    QPalette palette = box->palette();
    // Only the disabled group's text colour changes. PaintBox touches the Base role alone, so this
    // setting survives later opening and closing.
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(96, 96, 96));
    box->setPalette(palette);
}

QFont ProgramFont() { return QFont(QStringLiteral("Tahoma"), 8); }

void SetHint(QWidget* widget, const QString& hint) {
    widget->setToolTip(hint);
    widget->setStatusTip(hint);
}

QLineEdit* MakeBox(QWidget* parent, const char* name, int width) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setFixedWidth(width);
    PaintBox(box, LightYellow());
    return box;
}

QLabel* MakeLabel(QWidget* parent, const QString& text, const char* name, QWidget* buddy) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    if (buddy != nullptr) {
        label->setBuddy(buddy);
    }
    return label;
}

QPushButton* MakeButton(QWidget* parent, const QString& caption, const char* name, const QString& hint, int helpTopic) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    SetHint(button, hint);
    // Qt makes buttons inside a QDialog auto-default, so it has to be switched off here.
    button->setAutoDefault(false);
    if (helpTopic > 0) {
        SetHelpTopic(button, helpTopic);
    }
    return button;
}

ListCommandButtons MakeListCommandButtons(QWidget* parent, const QString& addHint, const QString& removeHint,
                                          const QString& insertHint, const QString& changeHint) {
    ListCommandButtons buttons{};
    buttons.add = MakeButton(parent, QStringLiteral("&Thêm"), "btbthem", addHint, 35);
    buttons.remove = MakeButton(parent, QStringLiteral("&Xoá"), "btbxoa", removeHint, 33);
    buttons.insert = MakeButton(parent, QStringLiteral("&Chèn"), "btbchen", insertHint, 34);
    buttons.change = MakeButton(parent, QStringLiteral("Th&ay đổi "), "btbthaydoi", changeHint, 32);
    return buttons;
}

QHBoxLayout* CentredButtonRow(std::initializer_list<QPushButton*> buttons) {
    // The right-aligned row already starts with a stretch; an equal one at the end centres the
    // buttons.
    auto* row = RightButtonRow(buttons);
    row->addStretch();
    return row;
}

QHBoxLayout* RightButtonRow(std::initializer_list<QPushButton*> buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* button : buttons) {
        row->addWidget(button);
    }
    return row;
}

void SetTabOrder(const QList<QWidget*>& order) {
    // Links neighbours in pairs, front to back: three widgets give (0, 1), then (1, 2). A list of
    // one or none changes nothing.
    for (qsizetype i = 1; i < order.size(); ++i) {
        QWidget::setTabOrder(order[i - 1], order[i]);
    }
}

qreal DialogUnitsToPixels(const QFont& font, int units) {
    const QFontMetricsF metrics(font);
    const QString sample = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The mean width of the 52 letters is the average character width. With a mean of 6 pixels, 10
    // units give 6 * 10 / 4 = 15 pixels.
    return metrics.horizontalAdvance(sample) / sample.size() * units / 4.0;
}

int ListTextMargin(const QWidget* list) {
    const QStyle* style = list != nullptr ? list->style() : QApplication::style();
    // The same sum Qt's item views put beside their text, so a heading can line up with it.
    // Without a list, the application's style is asked.
    return style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
}

QWidget* MakeHeadingRow(QWidget* parent, const std::vector<ColumnHeading>& headings) {
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("pnltieude"));
    int height = 0;
    for (const ColumnHeading& heading : headings) {
        auto* label = new QLabel(heading.text, row);
        label->setObjectName(heading.name);
        // No layout manages these labels, so each must take its natural size before its height is
        // read. Heights of 14 and 17 make a row of 17; no headings make a row of height 0.
        label->adjustSize();
        label->move(heading.x, 0);
        height = std::max(height, label->height());
    }
    row->setFixedHeight(height);
    return row;
}

void ShowCloseBoxOnly(QWidget* dialog) {
    // Replaces all window flags. Qt hides a visible widget when its flags change, so this belongs
    // before the showing.
    dialog->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

void SetHelpTopic(QWidget* widget, int topic) { widget->setProperty(kHelpTopic, topic); }

int HelpTopicOf(const QWidget* widget) {
    // The window itself is still asked, but not its parent, so a dialog does not inherit the topic
    // of the window that opened it. A topic of 0 or less counts as not set.
    for (const QWidget* w = widget; w != nullptr; w = w->isWindow() ? nullptr : w->parentWidget()) {
        const QVariant topic = w->property(kHelpTopic);
        if (topic.isValid() && topic.toInt() > 0) {
            return topic.toInt();
        }
    }
    return 0;
}

void InstallHelpKey(QWidget* window, HelpSystem& help) { window->installEventFilter(new HelpKeyFilter(window, help)); }

QPushButton* MakeHelpButton(QWidget* window, HelpSystem& help, int topic, QWidget* buttonParent) {
    SetHelpTopic(window, topic);
    InstallHelpKey(window, help);
    auto* button = new QPushButton(QStringLiteral("Trợ giúp"), buttonParent);
    button->setObjectName(QStringLiteral("help"));
    // The window as context drops the connection when it is destroyed. The button opens `topic`
    // whatever has the focus, while F1 may find a control's own.
    QObject::connect(button, &QPushButton::clicked, window, [&help, topic] { help.ShowTopic(topic); });
    return button;
}

void CentreOnScreen(QWidget* widget) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Uses the widget's present size, so size it first. In an area of 1920 by 1040 at the
        // origin the centre is (959, 519); a widget of 400 by 300 has its centre at (199, 149) and
        // goes to (760, 370).
        widget->move(area.center() - widget->rect().center());
    }
}

int ExecCentred(QDialog* dialog) {
    dialog->adjustSize();
    CentreOnScreen(dialog);
    return dialog->exec();
}

}  // namespace fundo
