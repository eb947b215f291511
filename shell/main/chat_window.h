// Online chat: the support page in the user's browser (no embedded browser
// in this build); a notice when no address is set, when it is not an http
// or https address, or when no browser takes it.
#pragma once

#include <QString>

#include "model/user_interface.h"

namespace fundo {

void OpenOnlineChat(const QString& chatUrl, UserInterface& ui);

}  // namespace fundo
