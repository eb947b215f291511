// Reading the settings file: a file far larger than any settings file is
// left unread, and the program starts with its defaults.
#include <QFile>

#include "model/file_io.h"
#include "model/scripted_ui.h"
#include "shell/main_window.h"
#include "shell/settings_file.h"
#include "tests/common/scratch_dir.h"
#include "tests/shell/shell_test.h"

namespace {

constexpr qint64 kBound = qint64{16} * 1024 * 1024;

// A valid settings text, then zero bytes (a sparse file) up to `size`.
void WritePadded(const QString& path, qint64 size) {
    fundo::IniFile ini;
    ini.Set(QStringLiteral("Files"), QStringLiteral("MRU1"), QStringLiteral("/du an/mong.FDO"));
    ini.Save(path);
    QVERIFY(QFile::resize(path, size));
    QCOMPARE(QFile(path).size(), size);
}

}  // namespace

class SettingsFileTest : public QObject {
    Q_OBJECT
private slots:
    void sizeBound_data() {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("read");
        QTest::newRow("exactly 16 MiB") << kBound << true;
        QTest::newRow("16 MiB and one byte") << kBound + 1 << false;
    }
    void sizeBound() {
        QFETCH(qint64, size);
        QFETCH(bool, read);
        fundo::testing::ScratchDir dir;
        const QString path = QString::fromStdString(dir.File("fundo.INI"));
        WritePadded(path, size);
        const fundo::IniFile ini = fundo::IniFile::Load(path);
        QCOMPARE(ini.Has(QStringLiteral("Files"), QStringLiteral("MRU1")), read);
        if (read) {
            QCOMPARE(ini.Value(QStringLiteral("Files"), QStringLiteral("MRU1")), QStringLiteral("/du an/mong.FDO"));
        }
    }

    // A device that never ends is not a settings file either.
    void endlessDeviceIsNotRead() {
        if (!QFile::exists(QStringLiteral("/dev/zero"))) {
            QSKIP("no /dev/zero");
        }
        fundo::testing::ScratchDir dir;
        const QString path = QString::fromStdString(dir.File("fundo.INI"));
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        QVERIFY(!fundo::IniFile::Load(path).Has(QStringLiteral("Files"), QStringLiteral("MRU1")));
    }

    // The program starts with the defaults and, at exit, writes its own
    // settings in place of the oversized file.
    void oversizedFileGivesTheDefaults() {
        fundo::testing::ScratchDir dir;
        const QString path = QString::fromStdString(dir.File("fundo.INI"));
        WritePadded(path, kBound + 1);
        fundo::ScriptedUserInterface ui;
        fundo::MainWindowOptions options;
        options.programDir = QString::fromStdString(dir.path());
        options.settingsPath = path;
        options.startVersionCheck = false;
        {
            fundo::MainWindow window(options, &ui);
            QVERIFY(window.settings().recentFiles.isEmpty());
            QCOMPARE(window.state().lastDir, options.programDir + "/");
            window.close();
        }
        QVERIFY(QFile(path).size() < 4096);
        QVERIFY(fundo::IniFile::Load(path).Has(QStringLiteral("LastDir"), QString()));
        QVERIFY(!fundo::IniFile::Load(path).Has(QStringLiteral("Files"), QStringLiteral("MRU1")));
        QVERIFY(ui.notices.empty());
    }
};
FUNDO_SHELL_TEST(SettingsFileTest);

#include "settings_file_test.moc"
