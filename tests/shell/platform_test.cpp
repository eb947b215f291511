// Help pages, online chat, forwarding between instances, the version check
// and its notice.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLocalSocket>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtEndian>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#include <cstring>

#include "model/scripted_ui.h"
#include "shell/main/chat_window.h"
#include "shell/main/forwarding.h"
#include "shell/main/help_system.h"
#include "shell/main/version_check.h"
#include "tests/shell/shell_test.h"
#include "tests/shell/system_windows.h"

using fundo::ScriptedUserInterface;

namespace {

// Replaces the browser for the lifetime of a test: records every page.
class UrlRecorder {
public:
    // UrlOpener() hands out a reference to one shared function object, so assigning to it
    // redirects every later caller. The old function is saved in the initializer, before the body
    // overwrites it. The lambda holds a pointer to this recorder, which must therefore stay in
    // place while it is installed.
    UrlRecorder() : saved_(fundo::UrlOpener()) {
        fundo::UrlOpener() = [this](const QUrl& url) {
            // The page is recorded even when browserAccepts is false, so a refused opening can
            // still be seen. The flag is read at the moment of the call, which lets a test change
            // it after construction.
            opened.append(url);
            return browserAccepts;
        };
    }
    // Without this the shared opener would keep pointing into a destroyed recorder, and the next
    // test that opened a page would use it.
    ~UrlRecorder() { fundo::UrlOpener() = saved_; }
    QList<QUrl> opened;
    bool browserAccepts = true;

private:
    std::function<bool(const QUrl&)> saved_;
};

// Returns void because QVERIFY leaves the enclosing function with a bare return. A failure is
// recorded for the running test, but the return ends only this helper.
void WriteFile(const QString& path) {
    // QFile does not create folders, so the whole chain above the file has to exist before open().
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("<html></html>");
}

}  // namespace

// ---------------------------------------------------------------- help, chat

class HelpAndChatTest : public QObject {
    Q_OBJECT
private slots:
    void pagesBesideTheProgram() {
        QTemporaryDir dir;
        const QString programDir = dir.path() + "/";
        WriteFile(programDir + "help/index.html");
        WriteFile(programDir + "help/topic-12.html");
        UrlRecorder browser;
        ScriptedUserInterface ui;
        fundo::HelpSystem help(programDir, ui);
        help.ShowContents();
        help.ShowTopic(12);
        QCOMPARE(browser.opened, (QList<QUrl>{QUrl::fromLocalFile(programDir + "help/index.html"),
                                              QUrl::fromLocalFile(programDir + "help/topic-12.html")}));
        QVERIFY(ui.notices.empty());

        // A program folder given without its trailing separator finds the same pages.
        fundo::HelpSystem bare(dir.path(), ui);
        // The folder without its slash must be joined just as the other one: "/tmp/x" and
        // "/tmp/x/" both lead to "/tmp/x/help/index.html". The expected value is built from
        // programDir, which has the slash.
        QCOMPARE(bare.ContentsPath(), programDir + "help/index.html");
        QCOMPARE(bare.TopicPath(12), programDir + "help/topic-12.html");
    }

    void missingPageGivesNoticeAndOpensNothing() {
        QTemporaryDir dir;
        const QString programDir = dir.path() + "/";
        // mkpath makes topic-5.html itself a directory, so a test for mere existence would accept
        // it. The contents page is absent altogether, which gives the two ways of missing in one
        // case.
        QDir().mkpath(programDir + "help/topic-5.html");  // a folder is not a page
        UrlRecorder browser;
        ScriptedUserInterface ui;
        fundo::HelpSystem help(programDir, ui);
        help.ShowContents();
        help.ShowTopic(5);
        QVERIFY(browser.opened.isEmpty());
        // One notice per request, in the order of the calls, each with the full path that was
        // looked for.
        QCOMPARE(ui.notices, (std::vector<std::string>{
                                 "Không tìm thấy tệp trợ giúp " + (programDir + "help/index.html").toStdString(),
                                 "Không tìm thấy tệp trợ giúp " + (programDir + "help/topic-5.html").toStdString()}));
    }

    // The page is on the disk here, but the opener returns false. That has to give a different
    // notice from the one for a missing page.
    void pageNobodyOpensIsReported() {
        QTemporaryDir dir;
        // Spaces and accented letters in the folder check that the path reaches the notice
        // unharmed. Notices are std::string in UTF-8, so the text is converted back before it is
        // compared.
        const QString programDir = dir.path() + "/Thư mục gốc/";
        WriteFile(programDir + "help/index.html");
        UrlRecorder browser;
        browser.browserAccepts = false;
        ScriptedUserInterface ui;
        fundo::HelpSystem(programDir, ui).ShowContents();
        QCOMPARE(ui.notices.size(), size_t(1));
        QCOMPARE(QString::fromStdString(ui.notices[0]),
                 QString("Không mở được tệp trợ giúp " + programDir + "help/index.html"));
    }

    void chatOpensTheSupportPage() {
        UrlRecorder browser;
        ScriptedUserInterface ui;
        // The blanks around the address must be stripped while the query part is kept, as the next
        // comparison shows.
        fundo::OpenOnlineChat("  https://ho-tro.example/chat?phong=1  ", ui);
        QCOMPARE(browser.opened, QList<QUrl>{QUrl("https://ho-tro.example/chat?phong=1")});
        QVERIFY(ui.notices.empty());
    }

    void chatWithoutUsableAddress_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("notice");
        QTest::newRow("empty") << "" << "Chưa có địa chỉ trang hỗ trợ trực tuyến";
        QTest::newRow("blank") << "   " << "Chưa có địa chỉ trang hỗ trợ trực tuyến";
        // A file address is well formed and could start something on this machine, so the scheme
        // has to be checked and not only the syntax.
        QTest::newRow("local program") << "file:///bin/sh"
                                       << "Địa chỉ trang hỗ trợ trực tuyến không hợp lệ: file:///bin/sh";
        // The scheme is fine here but no host follows, so the scheme alone must not be enough.
        QTest::newRow("no host") << "http://" << "Địa chỉ trang hỗ trợ trực tuyến không hợp lệ: http://";
    }
    void chatWithoutUsableAddress() {
        QFETCH(QString, address);
        QFETCH(QString, notice);
        UrlRecorder browser;
        ScriptedUserInterface ui;
        fundo::OpenOnlineChat(address, ui);
        QVERIFY(browser.opened.isEmpty());
        // Comparing the whole list also proves that a bad address is reported once and not twice.
        QCOMPARE(ui.notices, std::vector<std::string>{notice.toStdString()});
    }
};
FUNDO_SHELL_TEST(HelpAndChatTest);

// ---------------------------------------------------------------- forwarding

namespace {

// The process id keeps test programs that run side by side apart, the counter keeps the cases of
// one run apart. Process 4711 gets fwd-4711-1, then fwd-4711-2.
QString UniqueServerName() {
    static int counter = 0;
    return QStringLiteral("fwd-%1-%2").arg(QCoreApplication::applicationPid()).arg(++counter);
}

#ifndef _WIN32
// A frame as another program would write it, independent of our sender.
QByteArray RawFrame(quint32 id, quint8 kind, const QByteArray& payload, qint64 declaredLength = -1) {
    // Nine header bytes come before the payload: the identifier in bytes 0 to 3, the kind in byte
    // 4 and the payload length in bytes 5 to 8, both numbers with the high byte first.
    QByteArray frame(9, '\0');
    qToBigEndian<quint32>(id, frame.data());
    frame[4] = static_cast<char>(kind);
    // A negative declaredLength means the true size, so a payload of 3 bytes gives 00 00 00 03.
    // Other values let a test announce a length it does not send. The parameter is 64 bits wide so
    // that 0xFFFFFFFF stays positive and is not taken for the default -1.
    qToBigEndian<quint32>(static_cast<quint32>(declaredLength < 0 ? payload.size() : declaredLength),
                          frame.data() + 5);
    return frame + payload;
}

// The first byte, 1, marks 16-bit text. Each unit follows with its low byte first, unlike the
// big-endian header: U+0111 becomes 11 01. A name of 10 units gives 21 bytes, with no terminator.
QByteArray Utf16Payload(const QString& name) {
    QByteArray payload(1, '\1');
    for (QChar ch : name) {
        payload.append(static_cast<char>(ch.unicode() & 0xFF));
        payload.append(static_cast<char>(ch.unicode() >> 8));
    }
    return payload;
}

// A client that writes raw bytes and collects whatever comes back.
class RawClient {
public:
    explicit RawClient(const QString& serverName) {
        // Connected before the connection is made, so no early answer can be missed. Data is
        // appended because an answer may come in several pieces.
        QObject::connect(&socket, &QLocalSocket::readyRead, [this] { received += socket.readAll(); });
        socket.connectToServer(fundo::ForwardingSocketName(serverName));
    }
    QLocalSocket socket;
    QByteArray received;
};

#endif  // !_WIN32

}  // namespace

// The cases take fresh names from UniqueServerName, so a listener of one case cannot be reached
// from another. The exception is the case with two processes, which has to use the default name.
class ForwardingTest : public QObject {
    Q_OBJECT
private slots:
    // On Windows every case needs the hidden window.
    void init() { FUNDO_SKIP_WITHOUT_SYSTEM_WINDOWS(); }

    void openFileCarriesTheWholeName() {
        const QString name = UniqueServerName();
        fundo::ForwardingServer server;
        QVERIFY(server.Listen(name));
        QSignalSpy opened(&server, &fundo::ForwardingServer::openFileRequested);
        QSignalSpy raised(&server, &fundo::ForwardingServer::raiseRequested);
        const QString path = QStringLiteral("/tmp/Bài toán  móng đơn/Móng M1 (số 2) ưu tiên.FDO");
        // True already means that the server took the frame. The signal is still awaited with
        // QTRY_COMPARE, which runs the event loop, since it need not have been emitted by the time
        // the sender returns.
        QVERIFY(fundo::SendOpenFile(path, name));
        QTRY_COMPARE(opened.count(), 1);
        QCOMPARE(opened[0][0].toString(), path);
        // An open request must not be reported as a raise request as well.
        QCOMPARE(raised.count(), 0);

        // A name outside the basic plane survives the 16-bit encoding.
        const QString wide = QStringLiteral("/tmp/m\U0001F3D7ng.FDO");
        // U+1F3D7 needs two UTF-16 units, D83C and DFD7. Both have to arrive in this order, or the
        // name would no longer compare equal.
        QVERIFY(fundo::SendOpenFile(wide, name));
        QTRY_COMPARE(opened.count(), 2);
        QCOMPARE(opened[1][0].toString(), wide);
    }

#ifndef _WIN32
    void eightBitNamesAndSplitFramesAreAccepted() {
        const QString name = UniqueServerName();
        fundo::ForwardingServer server;
        QVERIFY(server.Listen(name));
        QSignalSpy opened(&server, &fundo::ForwardingServer::openFileRequested);
        const QString path = QStringLiteral("/srv/dữ liệu/Móng đơn.FDO");
        // A leading 0 byte instead of 1 announces 8-bit text, which the socket side reads as
        // UTF-8.
        const QByteArray frame = RawFrame(fundo::kForwardingId, 1, QByteArray(1, '\0') + path.toUtf8());

        RawClient client(name);
        QVERIFY(client.socket.waitForConnected(5000));
        // The header arrives first, the rest a little later.
        client.socket.write(frame.left(6));
        // Six bytes end in the middle of the header: identifier, kind and the first of four length
        // bytes. The server has to keep them and must not judge the frame yet.
        client.socket.flush();
        // Runs the event loop so that the server reads the first piece on its own. Without the
        // pause both writes could arrive as one and the split would go untested.
        QTest::qWait(50);
        client.socket.write(frame.mid(6));
        client.socket.flush();
        // An accepted frame is answered with a single byte of value 1. The tests of bad frames
        // rely on this when they expect no bytes at all.
        QTRY_COMPARE_WITH_TIMEOUT(client.received, QByteArray(1, '\1'), 10000);
        QTRY_COMPARE(opened.count(), 1);
        QCOMPARE(opened[0][0].toString(), path);
    }

#endif  // !_WIN32

    void raiseMessage() {
        const QString name = UniqueServerName();
        fundo::ForwardingServer server;
        QVERIFY(server.Listen(name));
        QSignalSpy opened(&server, &fundo::ForwardingServer::openFileRequested);
        QSignalSpy raised(&server, &fundo::ForwardingServer::raiseRequested);
        QVERIFY(fundo::SendRaise(name));
        QTRY_COMPARE(raised.count(), 1);
        QCOMPARE(opened.count(), 0);
    }

#ifndef _WIN32
    void badFramesAreDroppedAtOnce_data() {
        QTest::addColumn<QByteArray>("frame");
        const QByteArray good = Utf16Payload("/tmp/a.FDO");
        const quint32 id = fundo::kForwardingId;
        // Flipping the lowest bit leaves everything else valid, so only the identifier can be the
        // reason for the refusal. The next row does the same for the kind, as only 1 and 2 are in
        // use.
        QTest::newRow("foreign identifier") << RawFrame(id ^ 1u, 1, good);
        QTest::newRow("unknown kind") << RawFrame(id, 3, good);
        // Announces 65537 bytes, one above 64 KiB, and sends none of them. The server can only
        // drop it in time by judging the length in the header, without waiting for the payload.
        QTest::newRow("oversized, announced") << RawFrame(id, 1, {}, 64 * 1024 + 1);
        QTest::newRow("oversized, sent") << RawFrame(id, 1, QByteArray(1, '\0') + QByteArray(70000, 'a'));
        // As a signed 32-bit number this length would be -1, and adding the 9 header bytes in 32
        // bits would wrap round to 8. Either would slip past a careless limit check.
        QTest::newRow("length near 4 GiB") << RawFrame(id, 1, {}, 0xFFFFFFFFu);
        // A raise message is the header alone, so its length has to be 0.
        QTest::newRow("raise with a payload") << RawFrame(id, 2, "x");
        // The payload holds only the flag byte, so no text is left for a name.
        QTest::newRow("empty name") << RawFrame(id, 1, QByteArray(1, '\1'));
        // Ten units make 20 bytes, and the extra one makes 21, which cannot be split into 16-bit
        // units.
        QTest::newRow("odd UTF-16 length") << RawFrame(id, 1, good + "z");
        // C3 opens a two-byte sequence, but 28 is not a continuation byte. The size is passed
        // explicitly because the flag byte 0 would otherwise end the string at once.
        QTest::newRow("invalid UTF-8") << RawFrame(id, 1, QByteArray("\0/tmp/\xC3\x28.FDO", 13));
        QTest::newRow("NUL in name") << RawFrame(id, 1, QByteArray("\0/tmp/a\0b.FDO", 13));
        // Longer than a header, so the server has nine bytes to judge. The first four stand where
        // the identifier is expected.
        QTest::newRow("garbage") << QByteArray("GET / HTTP/1.0\r\n\r\n");
    }
    void badFramesAreDroppedAtOnce() {
        QFETCH(QByteArray, frame);
        const QString name = UniqueServerName();
        fundo::ForwardingServer server;
        // Far beyond the wait below: the connection must close because of the
        // frame, not because time ran out.
        server.SetReadTimeout(600000);
        QVERIFY(server.Listen(name));
        QSignalSpy opened(&server, &fundo::ForwardingServer::openFileRequested);
        QSignalSpy raised(&server, &fundo::ForwardingServer::raiseRequested);

        RawClient client(name);
        QVERIFY(client.socket.waitForConnected(5000));
        client.socket.write(frame);
        client.socket.flush();
        QTRY_VERIFY_WITH_TIMEOUT(client.socket.state() == QLocalSocket::UnconnectedState, 20000);
        // The connection is closed without any answer, so a sender cannot mistake a refusal for
        // the 1 byte of an accepted frame.
        QCOMPARE(client.received, QByteArray());
        QCOMPARE(opened.count() + raised.count(), 0);

        // The server is still at work.
        QVERIFY(fundo::SendOpenFile("/tmp/b.FDO", name));
        QTRY_COMPARE(opened.count(), 1);
    }

    void halfFrameIsCutOff() {
        const QString name = UniqueServerName();
        fundo::ForwardingServer server;
        // Short, because here the time limit itself is under test. The case above sets it far out
        // of reach for the opposite reason.
        server.SetReadTimeout(200);
        QVERIFY(server.Listen(name));
        QSignalSpy opened(&server, &fundo::ForwardingServer::openFileRequested);

        // This client never writes a byte. It has to be cut off too, so the limit cannot depend on
        // a first byte having arrived.
        RawClient silent(name);
        QVERIFY(silent.socket.waitForConnected(5000));
        RawClient half(name);
        QVERIFY(half.socket.waitForConnected(5000));
        const QByteArray frame = RawFrame(fundo::kForwardingId, 1, Utf16Payload("/tmp/c.FDO"));
        // The frame has 9 + 21 = 30 bytes and 27 of them are sent. The header is complete and
        // valid, so the server has reason to wait for the rest until the limit ends it.
        half.socket.write(frame.left(frame.size() - 3));
        half.socket.flush();
        QTRY_VERIFY_WITH_TIMEOUT(half.socket.state() == QLocalSocket::UnconnectedState, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(silent.socket.state() == QLocalSocket::UnconnectedState, 20000);
        QCOMPARE(half.received, QByteArray());
        QCOMPARE(opened.count(), 0);

        QVERIFY(fundo::SendOpenFile("/tmp/d.FDO", name));
        QTRY_COMPARE(opened.count(), 1);
    }

#endif  // !_WIN32

    void oneListenerPerName() {
        const QString name = UniqueServerName();
        // Held by pointer so that the first server can be destroyed in the middle of the test.
        auto first = std::make_unique<fundo::ForwardingServer>();
        QVERIFY(first->Listen(name));
        fundo::ForwardingServer second;
        QVERIFY(!second.Listen(name));
        // The second attempt did not take the name away from the first.
        QSignalSpy raised(first.get(), &fundo::ForwardingServer::raiseRequested);
        QVERIFY(fundo::SendRaise(name));
        QTRY_COMPARE(raised.count(), 1);

        first.reset();
        // Destroying the server gives up the name at once, so a sender finds nobody and reports
        // failure.
        QVERIFY(!fundo::SendRaise(name));
        // The same object whose Listen failed before must succeed now: a refused attempt leaves
        // the server usable.
        QVERIFY(second.Listen(name));
        QSignalSpy raisedSecond(&second, &fundo::ForwardingServer::raiseRequested);
        QVERIFY(fundo::SendRaise(name));
        QTRY_COMPARE(raisedSecond.count(), 1);
    }

    void socketLeftBehindIsReplaced() {
#ifdef _WIN32
        // A local socket is a file in a folder only on POSIX systems.
        QSKIP("no socket file to leave behind on Windows");
#else
        const QString name = UniqueServerName();
        // The native call below needs the path as bytes in the file system's encoding, not as a
        // QString.
        const QByteArray path = QFile::encodeName(fundo::ForwardingSocketName(name));
        // The path must be absolute, so that bind() and the server mean the same file whatever the
        // working directory is.
        QVERIFY(path.startsWith('/'));
        // A socket file whose program is gone: bound, never listened, closed.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(fd >= 0);
        // Zeroed first, so the copied path is followed by a terminating zero. The strict
        // comparison below keeps room for that byte.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        QVERIFY(size_t(path.size()) < sizeof address.sun_path);
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        // bind() is what creates the file. As listen() is never called and closing the descriptor
        // does not remove the file, it stays behind and refuses every connection.
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
        QVERIFY(QFileInfo::exists(QFile::decodeName(path)));

        // The file alone must not count as a running program.
        QVERIFY(!fundo::SendRaise(name));
        fundo::ForwardingServer server;
        // Listen has to tell this dead file, which it may replace, from the live listener in
        // oneListenerPerName, whose name it must leave alone.
        QVERIFY(server.Listen(name));
        QSignalSpy raised(&server, &fundo::ForwardingServer::raiseRequested);
        QVERIFY(fundo::SendRaise(name));
        QTRY_COMPARE(raised.count(), 1);
#endif
    }

    void socketIsPrivateToTheUser() {
#ifdef _WIN32
        // Kept private by the file's POSIX permissions, which Windows has not.
        QSKIP("no socket file with POSIX permissions on Windows");
#else
        const QString name = UniqueServerName();
        fundo::ForwardingServer server;
        QVERIFY(server.Listen(name));
        const QFileInfo socket(fundo::ForwardingSocketName(name));
        QVERIFY(socket.exists());
        // Only the bits of the group and of others are masked out and compared with none. What the
        // owner may do is not examined here.
        QCOMPARE(socket.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                         QFile::WriteOther | QFile::ExeOther),
                 QFile::Permissions());
#endif
    }

    // Another program, as it forwards on Windows: FindWindowW on the class,
    // then WM_COPYDATA with the identifier and the flagged name.
    void windowMessagesFromAnotherProgram() {
#ifdef _WIN32
        const QString name = UniqueServerName();
        fundo::ForwardingServer server;
        QVERIFY(server.Listen(name));
        QSignalSpy opened(&server, &fundo::ForwardingServer::openFileRequested);
        QSignalSpy raised(&server, &fundo::ForwardingServer::raiseRequested);
        // The server name serves as the window class name. The null title matches a window with
        // whatever title. On Windows wchar_t has 16 bits, so the units of the QString can be
        // passed as they are.
        HWND window = ::FindWindowW(reinterpret_cast<const wchar_t*>(name.utf16()), nullptr);
        QVERIFY(window != nullptr);
        // SendMessageW returns only when the window has handled the message, so its result is the
        // server's answer and the block stays alive for as long as it is read.
        const auto send = [window](ULONG_PTR id, const QByteArray& block) {
            COPYDATASTRUCT data{};
            data.dwData = id;
            data.cbData = static_cast<DWORD>(block.size());
            data.lpData = const_cast<char*>(block.constData());
            return ::SendMessageW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
        };
        // The flag byte 1, the units as they lie in memory, then a 16-bit zero. The raw socket
        // frames carry no such terminator, and the received name must not contain it.
        const auto utf16 = [](const QString& text) {
            QByteArray block(1, '\1');
            block.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
            return block + QByteArray(2, '\0');
        };
        const quint32 id = fundo::kForwardingId;
        const QString path = QStringLiteral("C:\\Công trình\\Móng đơn M1.FDO");
        QCOMPARE(send(id, utf16(path)), LRESULT(1));
        // 8-bit text in the system code page, as older programs send it.
        QCOMPARE(send(id, QByteArray("\0C:\\Mong M2.FDO\0", 16)), LRESULT(1));
        // Refused with 0, nothing opened.
        QCOMPARE(send(id ^ 1u, utf16(path)), LRESULT(0));                           // foreign identifier
        // After the flag there is only the terminator, so the name is empty although the block is
        // not.
        QCOMPARE(send(id, QByteArray("\1\0\0", 3)), LRESULT(0));                    // empty name
        QCOMPARE(send(id, utf16(QString("C:\\a") + QChar(0) + "b.FDO")), LRESULT(0));  // NUL in the name
        // 40000 units take 80000 bytes, and flag and terminator bring the block to 80003, above
        // the limit of 65536.
        QCOMPARE(send(id, utf16(QString(40000, QChar('a')))), LRESULT(0));          // beyond 64 KiB
        // Not even a flag byte is present, so the size has to be checked before the first byte is
        // read.
        QCOMPARE(send(id, QByteArray()), LRESULT(0));
        // Two of the seven blocks sent were accepted, and only these may show up as signals.
        QTRY_COMPARE(opened.count(), 2);
        QCOMPARE(opened[0][0].toString(), path);
        QCOMPARE(opened[1][0].toString(), QStringLiteral("C:\\Mong M2.FDO"));
        // Raising uses a plain window message instead of WM_COPYDATA and is answered with 1 as
        // well.
        QCOMPARE(::SendMessageW(window, WM_USER + 1, 0, 0), LRESULT(1));
        QTRY_COMPARE(raised.count(), 1);
        // Gives an opening that was wrongly queued for a refused block time to appear before the
        // count is checked again.
        QTest::qWait(50);
        QCOMPARE(opened.count(), 2);
#else
        QSKIP("window messages are Windows' forwarding");
#endif
    }

    // Two processes: `fundo --send FILE` reaches the program that runs.
    void anotherProcessForwardsTheName() {
#ifdef _WIN32
        const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/fundo.exe");
#else
        const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/fundo");
#endif
        if (!QFileInfo::exists(program)) {
            QSKIP("the program is not built beside the tests");
        }
        fundo::ForwardingServer server;
        // Listens on the default name, because the sending process is given a file but no server
        // name. A program already running on this machine would hold it, hence the skip.
        if (!server.Listen()) {
            QSKIP("a running program holds the forwarding name");
        }
        QSignalSpy opened(&server, &fundo::ForwardingServer::openFileRequested);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Móng đơn M1.FDO"));
        QProcess sender;
        // Created before the start, so that even a very quick end of the process is counted.
        QSignalSpy finished(&sender, &QProcess::finished);
        sender.start(program, {QStringLiteral("--send"), path});
        // The event loop runs while the sender waits for the answer.
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 60000);
        // The exit code carries the result of the forwarding, with 0 for a name that was taken.
        QCOMPARE(sender.exitCode(), 0);
        QTRY_COMPARE(opened.count(), 1);
        QCOMPARE(QFileInfo(opened[0][0].toString()), QFileInfo(path));
    }

    void unusableNamesAndArguments() {
        fundo::ForwardingServer server;
        QVERIFY(!server.Listen(""));
        // The name becomes part of a socket path, where a slash would point into another folder.
        QVERIFY(!server.Listen("a/b"));
        QVERIFY(!server.isListening());
        const QString name = UniqueServerName();
        QVERIFY(!fundo::SendOpenFile("/tmp/e.FDO", name));  // nobody listens
        QVERIFY(server.Listen(name));
        QSignalSpy opened(&server, &fundo::ForwardingServer::openFileRequested);
        QVERIFY(!fundo::SendOpenFile("", name));
        QVERIFY(!fundo::SendOpenFile(QString("/tmp/") + QChar(0) + "x", name));
        // 40000 units are 80000 bytes, although the same text would fit the limit as 8-bit
        // characters.
        QVERIFY(!fundo::SendOpenFile(QString(40000, QChar('a')), name));  // over 64 KiB as UTF-16
        // A usable name goes through after the refusals, and the count of 1 shows that none of the
        // refused names reached the server.
        QVERIFY(fundo::SendOpenFile("/tmp/f.FDO", name));
        QTRY_COMPARE(opened.count(), 1);
        QCOMPARE(opened[0][0].toString(), QString("/tmp/f.FDO"));
    }
};
FUNDO_SHELL_TEST(ForwardingTest);

// ---------------------------------------------------------------- version check

namespace {

// A minimal HTTP server on the loopback: answers every request with one
// response, or accepts connections and never says a word.
class HttpStub : public QObject {
public:
    // An empty response selects the silent mode. No port is given to listen(), so the system picks
    // a free one and stubs cannot collide.
    explicit HttpStub(QByteArray response) : response_(std::move(response)) {
        QVERIFY(server_.listen(QHostAddress::LocalHost));
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            // One signal may stand for several waiting connections, so all of them are taken.
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                // One buffer per connection, shared with the lambda so that it outlives this loop
                // and goes away with the socket's connection.
                auto request = std::make_shared<QByteArray>();
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
                    *request += socket->readAll();
                    // A request may arrive in pieces. The blank line ends the headers, and
                    // answering earlier could close the socket while the client is still writing.
                    if (!request->contains("\r\n\r\n")) {
                        return;
                    }
                    // Counted before the check for silence, so unanswered requests count too.
                    ++requests;
                    request->clear();
                    if (!response_.isEmpty()) {
                        socket->write(response_);
                        // Closes only after the pending bytes have been written, so the response
                        // is not cut short.
                        socket->disconnectFromHost();
                    }
                });
            }
        });
    }
    // The length is computed from the body, so "6.1210\r\n" is announced as 8 bytes. With another
    // status the same function builds error responses.
    static QByteArray Ok(const QByteArray& body, const QByteArray& status = "200 OK") {
        return "HTTP/1.1 " + status + "\r\nContent-Type: text/plain\r\nContent-Length: " +
               QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    }
    QString Url() const { return QStringLiteral("http://127.0.0.1:%1/SanPham/fundo.txt").arg(server_.serverPort()); }
    int requests = 0;

private:
    QTcpServer server_;
    QByteArray response_;
};

}  // namespace

class VersionCheckTest : public QObject {
    Q_OBJECT
private slots:
    void versionString() {
        // The second and third numbers are padded to two digits each. Without the padding 6, 1, 10
        // and 6, 11, 0 would both give "6.110", and versions could not be compared as decimal
        // numbers.
        QCOMPARE(fundo::ProgramVersionString(6, 12, 9), QString("6.1209"));
        QCOMPARE(fundo::ProgramVersionString(6, 0, 5), QString("6.0005"));
        QCOMPARE(fundo::ProgramVersionString(10, 1, 10), QString("10.0110"));
    }

    void newerVersion_data() {
        QTest::addColumn<QString>("latest");
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("newer");
        QTest::newRow("next release") << "6.1210" << "6.1209" << true;
        QTest::newRow("next major") << "7" << "6.1209" << true;
        QTest::newRow("same") << "6.1209" << "6.1209" << false;
        QTest::newRow("older") << "6.1208" << "6.1209" << false;
        // Read as a decimal number 6.12 is 6.1200 and so below 6.1209, despite having fewer
        // digits.
        QTest::newRow("fewer digits, smaller") << "6.12" << "6.1209" << false;
        QTest::newRow("line ends around") << " 6.1210\r\n" << "6.1209" << true;
        QTest::newRow("not a number") << "abc" << "6.1209" << false;
        // The decimal sign is always a point, so a comma must not be accepted, whatever the
        // system's language settings are.
        QTest::newRow("decimal comma") << "6,1210" << "6.1209" << false;
        QTest::newRow("error page") << "<html>404</html>" << "6.1209" << false;
        QTest::newRow("empty") << "" << "6.1209" << false;
        // With no version of its own to compare against, the program must not announce anything.
        QTest::newRow("no program version") << "6.1210" << "" << false;
    }
    void newerVersion() {
        QFETCH(QString, latest);
        QFETCH(QString, current);
        QFETCH(bool, newer);
        QCOMPARE(fundo::IsNewerVersion(latest, current), newer);
    }

    void newerVersionIsAnnouncedOncePerRun() {
        HttpStub server(HttpStub::Ok("6.1210\r\n"));
        fundo::VersionChecker checker("6.1209", server.Url());
        checker.SetConnectTimeout(20000);  // a slow machine must not turn this into a time-out
        QSignalSpy newer(&checker, &fundo::VersionChecker::newerVersionAvailable);
        QSignalSpy finished(&checker, &fundo::VersionChecker::finished);
        checker.Start(10);
        // Waits longer than the connect limit of 20 seconds set above, so the checker's own limit
        // would end the check before the test gives up.
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);
        QCOMPARE(newer.count(), 1);
        QCOMPARE(newer[0][0].toString(), QString("6.1210"));
        // The line end sent by the server is gone from the stored version.
        QCOMPARE(checker.latestVersion(), QString("6.1210"));
        QVERIFY(checker.checked());
        // Many more ticks go by: no second request, no second notice.
        QTest::qWait(300);
        // Counted on the server's side, so a repeated request would be noticed even if the checker
        // gave no signal for it.
        QCOMPARE(server.requests, 1);
        QCOMPARE(newer.count(), 1);
        QCOMPARE(finished.count(), 1);
    }

    void answersThatAnnounceNothing_data() {
        QTest::addColumn<QByteArray>("response");
        QTest::addColumn<QString>("latest");
        QTest::newRow("same version") << HttpStub::Ok("6.1209") << "6.1209";
        QTest::newRow("older version") << HttpStub::Ok("6.0005\n") << "6.0005";
        // The body would be a newer version if the status were ignored. The next row does the same
        // with a server error.
        QTest::newRow("not found") << HttpStub::Ok("9.9999", "404 Not Found") << "";
        QTest::newRow("server error") << HttpStub::Ok("9.9999", "500 Internal Server Error") << "";
        QTest::newRow("html page") << HttpStub::Ok("<html><body>9.9</body></html>") << "";
        QTest::newRow("empty body") << HttpStub::Ok("") << "";
        // Nothing but digits, so it could pass for an enormous version number. The size has to
        // rule it out.
        QTest::newRow("huge body") << HttpStub::Ok(QByteArray(5000, '9')) << "";
        QTest::newRow("not HTTP") << QByteArray("9.9999\r\n\r\n") << "";
    }
    void answersThatAnnounceNothing() {
        QFETCH(QByteArray, response);
        QFETCH(QString, latest);
        HttpStub server(response);
        fundo::VersionChecker checker("6.1209", server.Url());
        checker.SetConnectTimeout(20000);
        QSignalSpy newer(&checker, &fundo::VersionChecker::newerVersionAvailable);
        QSignalSpy finished(&checker, &fundo::VersionChecker::finished);
        checker.Start(10);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);
        QCOMPARE(newer.count(), 0);
        // An equal or older version is still remembered, although it is not announced. A response
        // that was refused leaves the string empty.
        QCOMPARE(checker.latestVersion(), latest);
    }

    void silentServerEndsWithinTheConnectLimit() {
        // The braces matter: with round brackets this line would declare a function instead of an
        // object.
        HttpStub server{QByteArray()};
        // SetConnectTimeout is not called here, unlike in the cases above, because the default
        // limit is what is being tested.
        fundo::VersionChecker checker("6.1209", server.Url());
        QSignalSpy newer(&checker, &fundo::VersionChecker::newerVersionAvailable);
        QSignalSpy finished(&checker, &fundo::VersionChecker::finished);
        checker.Start(10);
        // The total limit is 5 s; only the connect limit ends it well inside this.
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 4000);
        QCOMPARE(newer.count(), 0);
        QVERIFY(checker.latestVersion().isEmpty());
    }

    void nobodyListening() {
        quint16 port = 0;
        {
            // Borrows a free port from the system and gives it back at the end of the block.
            // Connecting to it afterwards is refused, since nobody listens there.
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            port = probe.serverPort();
        }
        fundo::VersionChecker checker("6.1209", QStringLiteral("http://127.0.0.1:%1/v.txt").arg(port));
        QSignalSpy newer(&checker, &fundo::VersionChecker::newerVersionAvailable);
        QSignalSpy finished(&checker, &fundo::VersionChecker::finished);
        checker.Start(10);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);
        QCOMPARE(newer.count(), 0);
        QVERIFY(checker.latestVersion().isEmpty());
    }

    void addressesThatMakeNoRequest_data() {
        QTest::addColumn<QString>("address");
        QTest::newRow("empty") << "";
        QTest::newRow("local file") << "file:///etc/hostname";
        // The placeholder is filled in by the test function, as the port is known only once the
        // server below is listening.
        QTest::newRow("other scheme") << "ftp://127.0.0.1:%1/fundo.txt";
        QTest::newRow("not an address") << "phiên bản";
    }
    void addressesThatMakeNoRequest() {
        QFETCH(QString, address);
        HttpStub server(HttpStub::Ok("6.1210"));
        QTcpServer ftp;  // would see a connection if one were made
        QVERIFY(ftp.listen(QHostAddress::LocalHost));
        if (address.contains("%1")) {
            address = address.arg(ftp.serverPort());
        }
        fundo::VersionChecker checker("6.1209", address);
        QSignalSpy newer(&checker, &fundo::VersionChecker::newerVersionAvailable);
        QSignalSpy finished(&checker, &fundo::VersionChecker::finished);
        checker.Start(10);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);
        // An address that cannot be used still counts as a finished check, with the same signal as
        // a real one.
        QVERIFY(checker.checked());
        // Leaves time for a second finished signal or a late connection to show up before both are
        // ruled out.
        QTest::qWait(100);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(newer.count(), 0);
        QVERIFY(!ftp.hasPendingConnections());
        QVERIFY(checker.latestVersion().isEmpty());
    }
};
FUNDO_SHELL_TEST(VersionCheckTest);

// ---------------------------------------------------------------- new-version notice

class NewVersionWindowTest : public QObject {
    Q_OBJECT
private slots:
    void texts() {
        fundo::NewVersionWindow notice("6.1209", "6.1210", "https://san-pham.example/fundo");
        QCOMPARE(notice.objectName(), QString("TFrmNewVer"));
        QCOMPARE(notice.windowTitle(), QString("Thông báo "));
        // The labels and buttons are looked up by object name, so renaming one makes findChild
        // return null and breaks these tests.
        QCOMPARE(notice.findChild<QLabel*>("lblPhienBan")->text(),
                 QString("Phiên bản bạn đang sử dụng là 6.1209. Phiên bản mới nhất là 6.1210. Mời bạn vào"));
        QCOMPARE(notice.findChild<QLabel*>("lblTrangWeb")->text(), QString("  trang web:"));
        QCOMPARE(notice.findChild<QLabel*>("lblCapNhat")->text(), QString("Để cập nhật bản mới nhất!"));
        auto* link = notice.findChild<QLabel*>("lblLink");
        QVERIFY(link->text().contains("href=\"https://san-pham.example/fundo\""));
        QVERIFY(link->text().contains(">https://san-pham.example/fundo</a>"));
        QVERIFY(link->text().contains("underline"));
        QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
        // The label must not open the page by itself. The click has to go through linkActivated
        // and UrlOpener, where UrlRecorder can catch it.
        QVERIFY(!link->openExternalLinks());
        // The ampersand marks the shortcut letter and is not shown on the button.
        QCOMPARE(notice.findChild<QPushButton*>("btbDongY")->text(), QString("Đồ&ng ý"));
        QCOMPARE(notice.findChild<QPushButton*>("btbHuy")->text(), QString("&Huỷ bỏ"));
        notice.show();
        QVERIFY(notice.width() > 0);
        // Equal minimum and maximum sizes mean that the user cannot resize the window.
        QCOMPARE(notice.minimumSize(), notice.maximumSize());
    }

    void agreeAndLinkOpenThePage_data() {
        QTest::addColumn<bool>("byLink");
        QTest::newRow("button") << false;
        QTest::newRow("link") << true;
    }
    void agreeAndLinkOpenThePage() {
        QFETCH(bool, byLink);
        UrlRecorder browser;
        fundo::NewVersionWindow notice("6.1209", "6.1210", "https://san-pham.example/tai-ve?ban=6&kieu=1");
        notice.show();
        auto* link = notice.findChild<QLabel*>("lblLink");
        // Inside the link's HTML the ampersand has to be written as &amp;, while the address that
        // is opened further down has the plain character again.
        QVERIFY(link->text().contains("?ban=6&amp;kieu=1"));
        if (byLink) {
            // Emitted directly in place of a mouse click, which would have to hit the link's exact
            // position in the text.
            emit link->linkActivated("https://san-pham.example/tai-ve?ban=6&kieu=1");
        } else {
            notice.findChild<QPushButton*>("btbDongY")->click();
        }
        // Both ways lead to the same single opening, and the window then closes as accepted.
        QCOMPARE(browser.opened, QList<QUrl>{QUrl("https://san-pham.example/tai-ve?ban=6&kieu=1")});
        QVERIFY(!notice.isVisible());
        QCOMPARE(notice.result(), int(QDialog::Accepted));
    }

    void cancelOpensNothing() {
        UrlRecorder browser;
        fundo::NewVersionWindow notice("6.1209", "6.1210", "https://san-pham.example/fundo");
        notice.show();
        notice.findChild<QPushButton*>("btbHuy")->click();
        QVERIFY(browser.opened.isEmpty());
        QVERIFY(!notice.isVisible());
    }

    void withoutWebAddressTheButtonOnlyCloses_data() {
        QTest::addColumn<QString>("page");
        QTest::newRow("empty") << "";
        QTest::newRow("local program") << "file:///bin/sh";
    }
    void withoutWebAddressTheButtonOnlyCloses() {
        QFETCH(QString, page);
        UrlRecorder browser;
        fundo::NewVersionWindow notice("6.1209", "6.1210", page);
        notice.show();
        auto* link = notice.findChild<QLabel*>("lblLink");
        // An address that is not a web page is shown as it stands, without being turned into a
        // link. Plain text format also keeps markup inside it from being interpreted.
        QCOMPARE(link->text(), page);
        QCOMPARE(link->textFormat(), Qt::PlainText);
        notice.findChild<QPushButton*>("btbDongY")->click();
        QVERIFY(browser.opened.isEmpty());
        QVERIFY(!notice.isVisible());
    }
};
FUNDO_SHELL_TEST(NewVersionWindowTest);

#include "platform_test.moc"
