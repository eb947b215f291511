// The Vietnamese texts of the dialogs, buttons and menus Qt itself shows
// (file and print dialogs, message-box buttons, the context menus of text
// boxes), compiled from translations/fundo_vi.ts and embedded in the program.
#pragma once

class QCoreApplication;

namespace fundo {

// Installs them in `app` for the rest of its life. False when they could not
// be loaded: Qt's own texts then stay in English, nothing else changes.
bool InstallQtTranslation(QCoreApplication& app);

}  // namespace fundo
