#include "shell/main/forwarding.h"

#include <QEventLoop>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTimer>
#include <QtEndian>

#include <memory>

#if defined(Q_OS_UNIX)
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>
#endif

namespace fundo {

namespace {

constexpr quint8 kOpenFile = 1;
constexpr quint8 kRaise = 2;
constexpr qsizetype kHeaderSize = 9;  // identifier, kind, payload length
constexpr char kAccepted = 1;
// Checking whether another instance holds the name must not hold up the start.
constexpr int kProbeTimeoutMs = 500;
// Forwarding is one short message per start of the program; more than this
// many connections at once is not a user starting the program.
constexpr int kMaxOpenConnections = 8;

// Whether the process at the other end of a local socket runs as this user.
// The socket's folder and permissions already keep other users out; this is
// the second lock, and it also catches a socket put in our place by someone
// else when there is no private runtime folder.
bool PeerIsCurrentUser(qintptr descriptor) {
#if defined(Q_OS_LINUX)
    ucred cred{};
    socklen_t length = sizeof cred;
    if (descriptor < 0 ||
        ::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0) {
        return false;
    }
    return cred.uid == ::getuid();
#elif defined(Q_OS_UNIX)
    uid_t uid = 0;
    gid_t gid = 0;
    if (descriptor < 0 || ::getpeereid(static_cast<int>(descriptor), &uid, &gid) != 0) {
        return false;
    }
    return uid == ::getuid();
#else
    // Windows: the pipe's access list (UserAccessOption) admits only this user.
    Q_UNUSED(descriptor);
    return true;
#endif
}

QByteArray Frame(quint8 kind, const QByteArray& payload) {
    QByteArray frame(kHeaderSize, '\0');
    qToBigEndian<quint32>(kForwardingId, frame.data());
    frame[4] = static_cast<char>(kind);
    qToBigEndian<quint32>(static_cast<quint32>(payload.size()), frame.data() + 5);
    return frame + payload;
}

// The name in an "open a file" payload; empty when it does not decode, is
// empty or holds a NUL (no file name does).
QString DecodeName(const QByteArray& payload) {
    if (payload.size() < 2) {
        return {};
    }
    const QByteArrayView bytes = QByteArrayView(payload).sliced(1);
    QString name;
    if (payload[0] != 0) {
        if (bytes.size() % 2 != 0) {
            return {};
        }
        QStringDecoder decoder(QStringDecoder::Utf16LE);
        name = decoder(bytes);
        if (decoder.hasError()) {
            return {};
        }
    } else {
        QStringDecoder decoder(QStringDecoder::Utf8);
        name = decoder(bytes);
        if (decoder.hasError()) {
            return {};
        }
    }
    return name.contains(QChar(0)) ? QString() : name;
}

bool SomeoneListens(const QString& socketName) {
    QLocalSocket probe;
    probe.connectToServer(socketName);
    const bool answered = probe.waitForConnected(kProbeTimeoutMs);
    probe.abort();
    return answered;
}

bool SendFrame(const QByteArray& frame, const QString& name, int timeoutMs) {
    const QString socketName = ForwardingSocketName(name);
    if (socketName.isEmpty()) {
        return false;
    }
    QLocalSocket socket;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    bool done = false;
    bool accepted = false;
    const auto finish = [&] {
        done = true;
        loop.quit();
    };
    QObject::connect(&socket, &QLocalSocket::connected, &loop, [&] {
        if (!PeerIsCurrentUser(socket.socketDescriptor())) {
            finish();
            return;
        }
        socket.write(frame);
    });
    QObject::connect(&socket, &QLocalSocket::readyRead, &loop, [&] {
        accepted = socket.read(1) == QByteArray(1, kAccepted);
        finish();
    });
    QObject::connect(&socket, &QLocalSocket::disconnected, &loop, finish);
    QObject::connect(&socket, &QLocalSocket::errorOccurred, &loop, finish);
    QObject::connect(&deadline, &QTimer::timeout, &loop, finish);
    deadline.start(qMax(timeoutMs, 1));
    socket.connectToServer(socketName);
    // connectToServer may already have failed (or been refused by the peer
    // check) before the loop runs; a quit before exec() would be lost.
    if (!done && socket.state() != QLocalSocket::UnconnectedState) {
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    socket.abort();
    return accepted;
}

}  // namespace

QString ForwardingSocketName(const QString& name) {
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))) {
        return {};
    }
    const QString runtimeDir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtimeDir.isEmpty()) {
        return runtimeDir + QLatin1Char('/') + name;
    }
    return name + QLatin1Char('-') + QString::number(::getuid());
}

ForwardingServer::ForwardingServer(QObject* parent) : QObject(parent) {}

ForwardingServer::~ForwardingServer() {
    // Close while this object is whole: the connections report their end to it.
    delete server_;
    server_ = nullptr;
}

bool ForwardingServer::isListening() const { return server_ != nullptr && server_->isListening(); }

bool ForwardingServer::Listen(const QString& name) {
    if (isListening()) {
        return false;
    }
    const QString socketName = ForwardingSocketName(name);
    if (socketName.isEmpty()) {
        return false;
    }
    // With private access Qt binds in a temporary folder and renames the
    // socket into place, which would silently take the name from a running
    // instance: ask first whether anybody answers there.
    if (SomeoneListens(socketName)) {
        return false;
    }
    if (server_ == nullptr) {
        server_ = new QLocalServer(this);
        server_->setSocketOptions(QLocalServer::UserAccessOption);
        server_->setMaxPendingConnections(kMaxOpenConnections);
        connect(server_, &QLocalServer::newConnection, this, &ForwardingServer::Accept);
    }
    if (server_->listen(socketName)) {
        return true;
    }
    if (server_->serverError() != QAbstractSocket::AddressInUseError || SomeoneListens(socketName)) {
        return false;
    }
    // Left behind by a program that did not end cleanly: nobody answers.
    QLocalServer::removeServer(socketName);
    return server_->listen(socketName);
}

void ForwardingServer::Accept() {
    for (int i = 0; i < kMaxOpenConnections * 4 && server_->hasPendingConnections(); ++i) {
        QLocalSocket* socket = server_->nextPendingConnection();
        if (socket == nullptr) {
            break;
        }
        if (openConnections_ >= kMaxOpenConnections || !PeerIsCurrentUser(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        Serve(socket);
    }
}

void ForwardingServer::Serve(QLocalSocket* socket) {
    ++openConnections_;
    connect(socket, &QObject::destroyed, this, [this] { --openConnections_; });
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);

    const auto drop = [socket] {
        socket->abort();
        socket->deleteLater();
    };
    // A peer that sends half a frame and waits is cut off.
    auto* timer = new QTimer(socket);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, socket, drop);
    timer->start(readTimeoutMs_);

    struct Incoming {
        QByteArray bytes;
        qsizetype expected = kHeaderSize;
        quint8 kind = 0;
        bool complete = false;
    };
    auto frame = std::make_shared<Incoming>();

    connect(socket, &QLocalSocket::readyRead, this, [this, socket, timer, frame, drop] {
        if (frame->complete) {
            return;
        }
        // Two passes at most: the header, then the payload it announced.
        for (int pass = 0; pass < 2 && frame->bytes.size() < frame->expected; ++pass) {
            frame->bytes += socket->read(frame->expected - frame->bytes.size());
            if (frame->bytes.size() < kHeaderSize || frame->expected != kHeaderSize) {
                continue;
            }
            const auto* header = frame->bytes.constData();
            const quint32 id = qFromBigEndian<quint32>(header);
            frame->kind = static_cast<quint8>(header[4]);
            const quint32 length = qFromBigEndian<quint32>(header + 5);
            const bool lengthFits = frame->kind == kRaise ? length == 0
                                    : frame->kind == kOpenFile ? length >= 2 && length <= kMaxForwardPayload
                                                               : false;
            if (id != kForwardingId || !lengthFits) {
                drop();
                return;
            }
            frame->expected = kHeaderSize + static_cast<qsizetype>(length);
        }
        if (frame->bytes.size() < frame->expected) {
            return;  // the rest comes later, or the timer cuts it off
        }
        QString name;
        if (frame->kind == kOpenFile) {
            name = DecodeName(frame->bytes.sliced(kHeaderSize));
            if (name.isEmpty()) {
                drop();
                return;
            }
        }
        frame->complete = true;
        timer->stop();
        socket->write(QByteArray(1, kAccepted));
        socket->flush();
        socket->disconnectFromServer();
        // Answer first, act afterwards: opening a file may show a dialog,
        // and the sender must not wait for the user.
        const quint8 kind = frame->kind;
        QMetaObject::invokeMethod(
            this,
            [this, kind, name] {
                if (kind == kOpenFile) {
                    emit openFileRequested(name);
                } else {
                    emit raiseRequested();
                }
            },
            Qt::QueuedConnection);
    });
}

bool SendOpenFile(const QString& path, const QString& name, int timeoutMs) {
    if (path.isEmpty()) {
        return false;
    }
    QByteArray payload;
    payload.reserve(1 + path.size() * 2);
    payload.append('\1');  // UTF-16LE: any name survives the trip unchanged
    for (const QChar ch : path) {
        payload.append(static_cast<char>(ch.unicode() & 0xFF));
        payload.append(static_cast<char>(ch.unicode() >> 8));
    }
    if (payload.size() > static_cast<qsizetype>(kMaxForwardPayload) || path.contains(QChar(0))) {
        return false;
    }
    return SendFrame(Frame(kOpenFile, payload), name, timeoutMs);
}

bool SendRaise(const QString& name, int timeoutMs) { return SendFrame(Frame(kRaise, {}), name, timeoutMs); }

}  // namespace fundo
