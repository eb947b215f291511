/*
 * Checks the chat address in stages; the first failure shows its own notice and ends the call,
 * while success shows none.
 */
#include "shell/main/chat_window.h"

#include "shell/main/help_system.h"

namespace fundo {

void OpenOnlineChat(const QString& chatUrl, UserInterface& ui) {
    // Trimmed first, so an address of blanks alone counts as unset.
    const QString address = chatUrl.trimmed();
    if (address.isEmpty()) {
        ui.ShowNotice("Chưa có địa chỉ trang hỗ trợ trực tuyến");
        return;
    }
    const QUrl url = WebPageUrl(address);
    if (url.isEmpty()) {
        ui.ShowNotice("Địa chỉ trang hỗ trợ trực tuyến không hợp lệ: " + address.toStdString());
        return;
    }
    if (!OpenUrl(url)) {
        ui.ShowNotice("Không mở được trang hỗ trợ trực tuyến " + address.toStdString());
    }
}

}  // namespace fundo
