#include "shell/main/icons.h"

// The resource lives in a static library: nothing refers to it by symbol,
// so the linker would drop it unless it is initialised by name.
static void InitIconResource() { Q_INIT_RESOURCE(icons); }

namespace fundo {

QString OwnIconPath(const QString& name) {
    static const bool initialised = [] {
        InitIconResource();
        return true;
    }();
    (void)initialised;
#ifdef FUNDO_PNG_ICONS
    // Built without QtSvg (Windows): the drawings come as PNG made from them.
    return QStringLiteral(":/icons/") + name + QStringLiteral(".png");
#else
    return QStringLiteral(":/icons/") + name + QStringLiteral(".svg");
#endif
}

QIcon OwnIcon(const QString& name) { return QIcon(OwnIconPath(name)); }

QIcon ThemedIcon(const QString& themeName, const QString& name) { return QIcon::fromTheme(themeName, OwnIcon(name)); }

}  // namespace fundo
