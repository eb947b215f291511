// The sending and receiving sides of "open this file in the running program"
// and "bring the program to the front". On Windows these are window
// messages to a hidden window of the class "TavexCV" (forwarding_windows.cpp
// has the layout); elsewhere a user-private local socket named after it:
//
// One message per connection. The sender writes one frame, all integers
// big-endian:
//   uint32  forwarding identifier, always kForwardingId
//   uint8   kind: 1 = open a file, 2 = bring to the front
//   uint32  payload length in bytes, at most kMaxForwardPayload
//   payload open a file: a flag byte, then the name: UTF-16LE when the flag
//           is not 0, UTF-8 when it is 0; no terminator, never empty.
//           bring to the front: empty.
// The receiver answers the single byte 1 when it took the message and
// closes the connection. Any other identifier, kind or length, a name that
// does not decode or holds a NUL, or a frame not complete within the read
// time-out is dropped: the connection closes without an answer.
#pragma once

#include <QObject>
#include <QString>

#include <cstdint>

class QLocalServer;
class QLocalSocket;

namespace fundo {

inline constexpr std::uint32_t kForwardingId = 0x46445631;  // "FDV1"
inline constexpr std::uint32_t kMaxForwardPayload = 64 * 1024;

// Where the socket for `name` lives: in the user's runtime folder, or a
// per-user name when there is none. Empty for a name that is empty or holds
// a path separator.
QString ForwardingSocketName(const QString& name);

class ForwardingServer : public QObject {
    Q_OBJECT
public:
    explicit ForwardingServer(QObject* parent = nullptr);
    ~ForwardingServer() override;
    // Starts listening under the user's own socket for `name`; false when
    // another instance already listens there. A socket left behind by a
    // program that ended without cleaning up is removed.
    bool Listen(const QString& name = QStringLiteral("TavexCV"));
    bool isListening() const;
    // How long a connection may take to deliver its whole frame.
    void SetReadTimeout(int ms) { readTimeoutMs_ = ms > 0 ? ms : 1; }

signals:
    void openFileRequested(const QString& path);
    void raiseRequested();

private:
    void Accept();
    void Serve(QLocalSocket* socket);

    QLocalServer* server_ = nullptr;
    int readTimeoutMs_ = 2000;
    int openConnections_ = 0;
    // Windows: the hidden window (an HWND) and its class's name.
    quintptr window_ = 0;
    QString className_;
};

// Sending side (`fundo --send FILE`): true when a running instance took it.
// The whole exchange is bounded by `timeoutMs`; the caller's event loop runs
// meanwhile, so a receiver in the same thread is served too.
bool SendOpenFile(const QString& path, const QString& name = QStringLiteral("TavexCV"), int timeoutMs = 2000);
bool SendRaise(const QString& name = QStringLiteral("TavexCV"), int timeoutMs = 2000);

}  // namespace fundo
