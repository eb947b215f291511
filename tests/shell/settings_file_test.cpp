// Reading the settings file: a file far larger than any settings file is
// left unread, and the program starts with its defaults.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "model/file_io.h"
#include "model/scripted_ui.h"
#include "shell/main/main_window.h"
#include "shell/main/settings_file.h"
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

// HOME is a scratch folder while this lives, so the user's documents folder
// is one the test made (or left out).
class ScopedHome {
public:
    explicit ScopedHome(const QString& home) : old_(qgetenv("HOME")) { qputenv("HOME", QFile::encodeName(home)); }
    ~ScopedHome() { qputenv("HOME", old_); }
    ScopedHome(const ScopedHome&) = delete;
    ScopedHome& operator=(const ScopedHome&) = delete;

private:
    QByteArray old_;
};

}  // namespace

class SettingsFileTest : public QObject {
    Q_OBJECT
private slots:
    // Windows: always the user's application-data folder, as Program Files
    // is not his; elsewhere beside the program when its folder is writable.
    void settingsFileIsTheUsersOwn() {
        fundo::testing::ScratchDir dir;
        const QDir root(QString::fromStdString(dir.path()));
        QVERIFY(root.mkpath("Chương trình"));
        const QString programDir = root.filePath("Chương trình") + "/";
        const QString path = fundo::SettingsPath(programDir, "fundo");
#ifdef Q_OS_WIN
        const QString appData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        QVERIFY(!appData.isEmpty());
        QCOMPARE(path, appData + "/fundo.INI");
        QVERIFY(QFileInfo(appData).isDir());
        // Saved and read back there, the Vietnamese of the recent files intact.
        fundo::IniFile ini;
        ini.Set("Files", "MRU1", "C:\\Công trình\\Móng đơn M1.FDO");
        ini.Save(path);
        QCOMPARE(fundo::IniFile::Load(path).Value("Files", "MRU1"), QString("C:\\Công trình\\Móng đơn M1.FDO"));
        QFile::remove(path);
#else
        QCOMPARE(path, programDir + "fundo.INI");
#endif
    }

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
        const QString homeDir = QString::fromStdString(dir.File("nha"));
        QVERIFY(QDir().mkpath(homeDir + "/Documents"));
        const ScopedHome home(homeDir);
        {
            fundo::MainWindow window(options, &ui);
            QVERIFY(window.settings().recentFiles.isEmpty());
#ifdef _WIN32
            // Windows names the documents folder itself, whatever HOME says.
            QCOMPARE(window.state().lastDir, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
#else
            QCOMPARE(window.state().lastDir, homeDir + "/Documents");
#endif
            window.close();
        }
        QVERIFY(QFile(path).size() < 4096);
        QVERIFY(fundo::IniFile::Load(path).Has(QStringLiteral("LastDir"), QString()));
        QVERIFY(!fundo::IniFile::Load(path).Has(QStringLiteral("Files"), QStringLiteral("MRU1")));
        QVERIFY(ui.notices.empty());
    }

    // The file dialogs start in the last folder used, except where an
    // ordinary user has nothing to keep: then in his documents folder.
    void startFolder_data() {
        QTest::addColumn<QString>("last");  // a name under the scratch folder, or as it stands
        QTest::addColumn<bool>("documents");
        QTest::newRow("a folder of the user's") << "du an" << false;
        QTest::newRow("missing entry (C:\\)") << "C:\\" << true;
        QTest::newRow("empty entry") << "" << true;
        QTest::newRow("a folder removed since") << "da xoa" << true;
        QTest::newRow("the program's folder") << "bin/" << true;
        QTest::newRow("the program's folder without the slash") << "bin" << true;
        QTest::newRow("the program's folder through a link") << "lien ket" << true;
        QTest::newRow("the installed data folder") << "share/fundo/" << true;
    }
    void startFolder() {
        QFETCH(QString, last);
        QFETCH(bool, documents);
        fundo::testing::ScratchDir dir;
        const QDir root(QString::fromStdString(dir.path()));
        // An installed layout: the program in bin/, its data in share/fundo/.
        QVERIFY(root.mkpath("bin") && root.mkpath("share/fundo") && root.mkpath("du an"));
        QVERIFY(QFile::link(root.filePath("bin"), root.filePath("lien ket")));
        const QString lastDir = last.isEmpty() || last.contains('\\') ? last : root.filePath(last);
        const QString documentsDir = root.filePath("Documents");
        QCOMPARE(fundo::StartFolder(lastDir, root.filePath("bin") + "/", documentsDir),
                 documents ? documentsDir : lastDir);
    }

    // At start-up: the documents folder when there is one, else the home folder.
    void mainWindowStartsInTheDocumentsFolder_data() {
        QTest::addColumn<bool>("hasDocuments");
        QTest::newRow("with a documents folder") << true;
        QTest::newRow("without one") << false;
    }
    void mainWindowStartsInTheDocumentsFolder() {
#ifdef _WIN32
        // Windows names the documents folder itself, whatever HOME says: a
        // test can neither move it nor take it away.
        QSKIP("the documents folder does not follow HOME on Windows");
#endif
        QFETCH(bool, hasDocuments);
        fundo::testing::ScratchDir dir;
        const QDir root(QString::fromStdString(dir.path()));
        QVERIFY(root.mkpath("home") && root.mkpath("bin"));
        if (hasDocuments) {
            QVERIFY(root.mkpath("home/Documents"));
        }
        const ScopedHome home(root.filePath("home"));
        fundo::MainWindowOptions options;
        options.programDir = root.filePath("bin") + "/";
        options.settingsPath = root.filePath("bin/fundo.INI");
        options.startVersionCheck = false;
        fundo::IniFile ini;
        ini.Set(QStringLiteral("LastDir"), QString(), options.programDir);
        ini.Save(options.settingsPath);
        fundo::ScriptedUserInterface ui;
        fundo::MainWindow window(options, &ui);
        QCOMPARE(window.state().lastDir, root.filePath(hasDocuments ? "home/Documents" : "home"));
    }
};
FUNDO_SHELL_TEST(SettingsFileTest);

#include "settings_file_test.moc"
