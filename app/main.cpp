// fundo: the desktop program. `fundo FILE` opens a data file (all arguments
// joined by blanks); `fundo --send FILE` hands the file to a running fundo.
#include <QApplication>
#include <QFileInfo>
#include <QFont>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include <clocale>
#include <cstdio>
#include <cstring>

#include "output/program_fonts.h"
#include "shell/dialogs/dialog_kit.h"
#include "shell/main/forwarding.h"
#include "shell/main/main_window.h"
#include "shell/main/translation.h"

namespace {

// Splash window shown while the windows are built.
class SplashWindow : public QWidget {
public:
    SplashWindow() : QWidget(nullptr, Qt::FramelessWindowHint | Qt::SplashScreen) {
        setObjectName(QStringLiteral("Tfrmadv"));
        setFixedSize(460, 220);
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            move(screen->availableGeometry().center() - rect().center());
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // Tiled background of small diagonal squares.
        for (int y = 0; y < height(); y += 20) {
            for (int x = 0; x < width(); x += 20) {
                p.fillRect(x, y, 20, 20, ((x + y) / 20) % 2 == 0 ? QColor(0, 110, 110) : QColor(0, 128, 128));
            }
        }
        QFont big(QStringLiteral("Tahoma"), 54, QFont::Bold, true);
        p.setFont(big);
        p.setPen(QColor(0, 40, 40));
        p.drawText(rect().adjusted(4, 4, 4, -36), Qt::AlignCenter, QStringLiteral("Fundo"));
        p.setPen(QColor(255, 230, 120));
        p.drawText(rect().adjusted(0, 0, 0, -40), Qt::AlignCenter, QStringLiteral("Fundo"));
        QFont small(QStringLiteral("Tahoma"), 9);
        p.setFont(small);
        p.setPen(Qt::white);
        p.drawText(rect().adjusted(0, 0, 0, -16), Qt::AlignHCenter | Qt::AlignBottom,
                   QStringLiteral("Phân tích thiết kế móng đơn bê tông cốt thép"));
    }
};

}  // namespace

// The sending side needs no display: it only talks to the running program.
int SendToRunningProgram(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString file = QCoreApplication::arguments().mid(2).join(QLatin1Char(' ')).trimmed();
    if (file.isEmpty()) {
        std::fputs("Cách dùng: fundo --send TỆP.FDO\n", stderr);
        return 2;
    }
    if (!fundo::SendOpenFile(QFileInfo(file).absoluteFilePath())) {
        std::fputs("Không tìm thấy chương trình Fundo đang chạy\n", stderr);
        return 1;
    }
    return 0;
}

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--send") == 0) {
        return SendToRunningProgram(argc, argv);
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QFileInfo(QString::fromLocal8Bit(argv[0])).completeBaseName());
    // The same look and number formats whatever the machine's settings.
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale::c());
    fundo::SubstituteProgramFonts();
    QApplication::setFont(fundo::ProgramFont());
    // Qt's own dialogs and buttons speak the program's language.
    fundo::InstallQtTranslation(app);

    const QStringList args = QApplication::arguments().mid(1);
    SplashWindow splash;
    splash.show();
    QApplication::processEvents();

    fundo::MainWindowOptions options;
    options.programName = QApplication::applicationName();
    fundo::MainWindow window(options);
    fundo::ForwardingServer forwarding;
    QObject::connect(&forwarding, &fundo::ForwardingServer::openFileRequested, &window,
                     [&window](const QString& path) { window.OpenDataFile(path); });
    QObject::connect(&forwarding, &fundo::ForwardingServer::raiseRequested, &window, &fundo::MainWindow::BringToFront);
    forwarding.Listen();
    window.SetStartupArguments(args);

    splash.close();
    window.showMaximized();
    return QApplication::exec();
}
