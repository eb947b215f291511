/*
 * OpenOnlineChat does nothing: it ignores both arguments and returns at once.
 */
#include "chat_window.h"

namespace fundo {

void OpenOnlineChat(const QString&, UserInterface&) {}

}  // namespace fundo
