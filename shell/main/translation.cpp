/*
 * Loads the Vietnamese texts from the embedded resources; the application owns the translator, and
 * one that fails is deleted at once.
 */
#include "shell/main/translation.h"

#include <QCoreApplication>
#include <QTranslator>

namespace fundo {

bool InstallQtTranslation(QCoreApplication& app) {
    auto* translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral(":/translations/fundo_vi.qm")) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

}  // namespace fundo
