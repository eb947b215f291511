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
    return QStringLiteral(":/icons/") + name + QStringLiteral(".svg");
}

QIcon OwnIcon(const QString& name) { return QIcon(OwnIconPath(name)); }

QIcon ThemedIcon(const QString& themeName, const QString& name) { return QIcon::fromTheme(themeName, OwnIcon(name)); }

}  // namespace fundo
