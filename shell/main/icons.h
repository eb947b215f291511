// The icons of the toolbar commands. Each command has an icon of its own,
// drawn as an SVG file (icons/*.svg, compiled in as a Qt resource), so it is
// sharp at any screen scale. Standard commands take the desktop theme's icon
// where the theme has one, so they look like those of the other programs.
#pragma once

#include <QIcon>
#include <QString>

namespace fundo {

// The resource path of the program's own icon `name`: ":/icons/NAME.svg"
// (":/icons/NAME.png" in a build without QtSvg, on Windows).
QString OwnIconPath(const QString& name);

// The program's own icon `name`.
QIcon OwnIcon(const QString& name);

// The desktop theme's icon `themeName` (a freedesktop icon name such as
// "document-new"), or the program's own icon `name` where the theme has none.
QIcon ThemedIcon(const QString& themeName, const QString& name);

}  // namespace fundo
