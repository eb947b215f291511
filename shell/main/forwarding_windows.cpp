// Forwarding on Windows, as other programs there expect it: a hidden
// top-level window of the class "TavexCV" that FindWindowW finds, taking
// WM_COPYDATA (a file name to open) and WM_USER + 1 (bring to the front).
//
// WM_COPYDATA: dwData is kForwardingId; the block is a flag byte and the
// name: UTF-16LE of (cbData - 2) / 2 characters from byte 1 when the flag
// is not 0, text in the system code page of cbData - 2 bytes when it is 0
// (a terminator follows, as the senders write it). The window answers 1
// when it took the name; any other identifier, an empty name, one holding
// a NUL or a block beyond kMaxForwardPayload gets 0.
#include <QMetaObject>
#include <QString>

#include <cstring>
#include <vector>

#include "shell/main/forwarding.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace fundo {

namespace {

constexpr UINT kRaiseMessage = WM_USER + 1;

std::wstring ClassName(const QString& name) { return name.toStdWString(); }

// The name in a WM_COPYDATA block; empty when it breaks the layout.
QString DecodeBlock(const COPYDATASTRUCT& data) {
    if (data.lpData == nullptr || data.cbData < 3 || data.cbData > kMaxForwardPayload) {
        return {};
    }
    const auto* bytes = static_cast<const char*>(data.lpData);
    QString name;
    if (bytes[0] != 0) {
        const std::size_t chars = (data.cbData - 2) / 2;
        std::vector<char16_t> text(chars);
        std::memcpy(text.data(), bytes + 1, chars * 2);  // not aligned: byte 1
        name = QString::fromUtf16(text.data(), static_cast<qsizetype>(chars));
    } else {
        const int length = static_cast<int>(data.cbData - 2);
        const int chars = ::MultiByteToWideChar(CP_ACP, 0, bytes + 1, length, nullptr, 0);
        if (chars <= 0) {
            return {};
        }
        std::wstring wide(static_cast<std::size_t>(chars), L'\0');
        ::MultiByteToWideChar(CP_ACP, 0, bytes + 1, length, wide.data(), chars);
        name = QString::fromStdWString(wide);
    }
    return name.contains(QChar(0)) ? QString() : name;
}

LRESULT CALLBACK ForwardingWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* server = reinterpret_cast<ForwardingServer*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (server != nullptr && message == WM_COPYDATA) {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        if (data == nullptr || data->dwData != kForwardingId) {
            return 0;
        }
        const QString name = DecodeBlock(*data);
        if (name.isEmpty()) {
            return 0;
        }
        // Answer first, act afterwards: opening a file may show a dialog,
        // and the sender waits in SendMessage until the answer.
        QMetaObject::invokeMethod(
            server, [server, name] { emit server->openFileRequested(name); }, Qt::QueuedConnection);
        return 1;
    }
    if (server != nullptr && message == kRaiseMessage) {
        QMetaObject::invokeMethod(
            server, [server] { emit server->raiseRequested(); }, Qt::QueuedConnection);
        return 1;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

// The running program's window for `name`; null when there is none.
HWND FindReceiver(const QString& name) {
    if (name.isEmpty()) {
        return nullptr;
    }
    HWND window = ::FindWindowW(ClassName(name).c_str(), nullptr);
    if (window != nullptr) {
        // Windows lets a program to the front only when the one in front
        // allows it: the sender is, the user just started it.
        DWORD process = 0;
        ::GetWindowThreadProcessId(window, &process);
        ::AllowSetForegroundWindow(process);
    }
    return window;
}

// SendMessageTimeoutW, bounded; true when the window answered 1.
bool Deliver(HWND window, UINT message, LPARAM lParam, int timeoutMs) {
    DWORD_PTR answer = 0;
    const LRESULT sent = ::SendMessageTimeoutW(window, message, 0, lParam, SMTO_ABORTIFHUNG | SMTO_NORMAL,
                                               static_cast<UINT>(qMax(timeoutMs, 1)), &answer);
    return sent != 0 && answer == 1;
}

}  // namespace

// The pipe name a local socket would have; the window messages need none.
QString ForwardingSocketName(const QString& name) {
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))) {
        return {};
    }
    return name + QLatin1Char('-') + qEnvironmentVariable("USERNAME");
}

ForwardingServer::ForwardingServer(QObject* parent) : QObject(parent) {}

ForwardingServer::~ForwardingServer() {
    if (window_ != 0) {
        auto* window = reinterpret_cast<HWND>(window_);
        ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        ::DestroyWindow(window);
        ::UnregisterClassW(ClassName(className_).c_str(), ::GetModuleHandleW(nullptr));
    }
}

bool ForwardingServer::isListening() const { return window_ != 0; }

bool ForwardingServer::Listen(const QString& name) {
    if (isListening() || ForwardingSocketName(name).isEmpty()) {
        return false;
    }
    const std::wstring className = ClassName(name);
    // The first program keeps the name; a second one only sends to it.
    if (::FindWindowW(className.c_str(), nullptr) != nullptr) {
        return false;
    }
    HINSTANCE instance = ::GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = ForwardingWindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = className.c_str();
    if (::RegisterClassExW(&windowClass) == 0 && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        return false;
    }
    // A top-level window that is never shown: FindWindowW does not see
    // message-only windows.
    HWND window = ::CreateWindowExW(WS_EX_TOOLWINDOW, className.c_str(), L"Fundo", WS_POPUP, 0, 0, 0, 0, nullptr,
                                    nullptr, instance, nullptr);
    if (window == nullptr) {
        ::UnregisterClassW(className.c_str(), instance);
        return false;
    }
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    window_ = reinterpret_cast<quintptr>(window);
    className_ = name;
    return true;
}

void ForwardingServer::Accept() {}

void ForwardingServer::Serve(QLocalSocket*) {}

bool SendOpenFile(const QString& path, const QString& name, int timeoutMs) {
    if (path.isEmpty() || path.contains(QChar(0))) {
        return false;
    }
    // Flag, the name in UTF-16LE, its terminator.
    const qsizetype size = 1 + path.size() * 2 + 2;
    if (size > static_cast<qsizetype>(kMaxForwardPayload)) {
        return false;
    }
    HWND window = FindReceiver(name);
    if (window == nullptr) {
        return false;
    }
    std::vector<char> block(static_cast<std::size_t>(size), '\0');
    block[0] = 1;
    std::memcpy(block.data() + 1, path.utf16(), static_cast<std::size_t>(path.size()) * 2);
    COPYDATASTRUCT data{};
    data.dwData = kForwardingId;
    data.cbData = static_cast<DWORD>(block.size());
    data.lpData = block.data();
    return Deliver(window, WM_COPYDATA, reinterpret_cast<LPARAM>(&data), timeoutMs);
}

bool SendRaise(const QString& name, int timeoutMs) {
    HWND window = FindReceiver(name);
    return window != nullptr && Deliver(window, kRaiseMessage, 0, timeoutMs);
}

}  // namespace fundo
