// Checks of the icons a toolbar shows: each button has an icon, no two
// buttons look alike, and each icon is sharp on a screen of double scale
// (drawn afresh, not blown up from a small picture).
#pragma once

#include <QAction>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QStringList>
#include <QToolBar>
#include <QToolButton>

#include <utility>
#include <vector>

namespace fundo::testing {

// Sets the desktop icon theme for a test and puts the former one back.
class IconThemeSwitch {
public:
    IconThemeSwitch(const QString& name, const QStringList& searchPaths)
        : name_(QIcon::themeName()), searchPaths_(QIcon::themeSearchPaths()) {
        QIcon::setThemeSearchPaths(searchPaths);
        QIcon::setThemeName(name);
    }
    ~IconThemeSwitch() {
        QIcon::setThemeSearchPaths(searchPaths_);
        QIcon::setThemeName(name_);
    }
    IconThemeSwitch(const IconThemeSwitch&) = delete;
    IconThemeSwitch& operator=(const IconThemeSwitch&) = delete;

private:
    QString name_;
    QStringList searchPaths_;
};

// QIcon never enlarges a picture: an icon made from pictures gives at most
// its largest one. An icon that gives the full size a screen of double or
// triple scale asks for is drawn afresh from its drawing (or has pictures
// that large), so it is never blown up and blurred there.
constexpr qreal kScreenScales[] = {2.0, 3.0};

// What is wrong with the icons of `bar`, one line per fault; empty when all
// is well.
inline QStringList ToolbarIconFaults(const QToolBar* bar) {
    QStringList faults;
    std::vector<std::pair<QString, QImage>> seen;
    for (QAction* action : bar->actions()) {
        if (action->isSeparator()) {
            continue;
        }
        // What the button shows: a command standing in a menu bar as well
        // keeps its icon on the button only.
        const QWidget* widget = bar->widgetForAction(action);
        const auto* button = qobject_cast<const QToolButton*>(widget);
        const QString name =
            widget != nullptr && !widget->objectName().isEmpty() ? widget->objectName() : action->objectName();
        const QIcon icon = button != nullptr ? button->icon() : action->icon();
        if (icon.isNull()) {
            faults << name + QStringLiteral(": no icon");
            continue;
        }
        const QImage small = icon.pixmap(QSize(32, 32), 1.0).toImage();
        for (const auto& [other, image] : seen) {
            if (image == small) {
                faults << name + QStringLiteral(": looks like ") + other;
            }
        }
        seen.emplace_back(name, small);

        for (const qreal scale : kScreenScales) {
            const QSize pixels = icon.pixmap(QSize(32, 32), scale).size();
            if (pixels != QSize(32, 32) * scale) {
                faults << name + QStringLiteral(": %1 x %2 pixels at scale %3")
                                     .arg(pixels.width())
                                     .arg(pixels.height())
                                     .arg(scale);
            }
        }
    }
    return faults;
}

}  // namespace fundo::testing
