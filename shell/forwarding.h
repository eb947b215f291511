// The sending and receiving sides of "open this file in the running program"
// and "bring the program to the front", over a user-private local socket
// named after "TavexCV".
#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace fundo {

class ForwardingServer : public QObject {
    Q_OBJECT
public:
    explicit ForwardingServer(QObject* parent = nullptr);
    // Starts listening under the user's own socket for `name`; false when
    // another instance already listens there.
    bool Listen(const QString& name = QStringLiteral("TavexCV"));

signals:
    void openFileRequested(const QString& path);
    void raiseRequested();

private:
    QLocalServer* server_ = nullptr;
};

// Sending side (`fundo --send FILE`): true when a running instance took it.
bool SendOpenFile(const QString& path, const QString& name = QStringLiteral("TavexCV"), int timeoutMs = 2000);
bool SendRaise(const QString& name = QStringLiteral("TavexCV"), int timeoutMs = 2000);

}  // namespace fundo
