/*
 * Keeps settings as INI text. An IniFile holds sections in file order, each with its entries in
 * order, and Settings is the typed view the main window works with. On the way in, Load decodes
 * the bytes, Parse builds the sections and FromIni picks out the known values; on the way out,
 * ToIni changes an IniFile in place and Save encodes its Text. ToIni must therefore get the
 * IniFile that was loaded, or entries unknown to Settings are lost. The functions at the end
 * choose where the settings file lies and where file dialogs start.
 */
#include "shell/main/settings_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "model/file_io.h"
#include "shell/main/app_state.h"

namespace fundo {

namespace {

// A path as the file layer takes it: UTF-8 on Windows (the local 8-bit
// code page would lose the Vietnamese letters), the file system's bytes
// elsewhere.
std::string FileLayerPath(const QString& path) {
#ifdef Q_OS_WIN
    return path.toStdString();
#else
    return QFile::encodeName(path).toStdString();
#endif
}

// FromIni and ToIni share these names, so a value is read back from the place it was written to.
const QString kTitleDefaults = QStringLiteral("TitleDefaults");
const QString kFirmKey = QStringLiteral("Firm");
const QString kDesignerKey = QStringLiteral("Designer");
const QString kConstructionDrawing = QStringLiteral("ConstructionDrawing");
const QString kPaperKey = QStringLiteral("Paper");

}  // namespace

IniFile IniFile::Load(const QString& path) {
    // A device or pipe could block or never end.
    const QFileInfo info(path);
    // isFile() is also false for a missing path or a folder, so those end here with an empty INI.
    if (!info.isFile() || info.size() > kMaxSettingsFileBytes) {
        return {};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    // The file may grow after the look above: the bound holds for the read too.
    QByteArray bytes;
    char chunk[64 * 1024];
    for (;;) {
        const qint64 n = file.read(chunk, sizeof chunk);
        if (n < 0) {
            // A read error drops the part already read; half a file would otherwise pass for the
            // user's whole settings.
            return {};
        }
        if (n == 0) {
            break;
        }
        bytes.append(chunk, n);
        if (bytes.size() > kMaxSettingsFileBytes) {
            return {};
        }
    }
    QString text;
    if (bytes.startsWith("\xFF\xFE")) {
        // Integer division drops an odd last byte: 7 bytes are the mark and 5 more, which give 2
        // characters.
        text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    } else if (bytes.startsWith("\xFE\xFF")) {
        QByteArray swapped = bytes.mid(2);
        // fromUtf16 without a mark takes the machine's own byte order, so each pair is swapped
        // first; an odd last byte stays put and is dropped by the division below.
        for (qsizetype i = 0; i + 1 < swapped.size(); i += 2) {
            std::swap(swapped[i], swapped[i + 1]);
        }
        text = QString::fromUtf16(reinterpret_cast<const char16_t*>(swapped.constData()), swapped.size() / 2);
    } else if (bytes.size() >= 2 && bytes[1] == '\0') {
        text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    } else {
        text = QString::fromUtf8(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
    }
    return Parse(text);
}

// Comment lines, lines before the first section and lines without "=" are not stored, so a later
// Save does not write them.
IniFile IniFile::Parse(const QString& text) {
    IniFile ini;
    Section* current = nullptr;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r'))) {
            // Values are kept untrimmed, so the carriage return has to go here or it would become
            // part of the value.
            line.chop(1);
        }
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';'))) {
            continue;
        }
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
            const QString name = trimmed.mid(1, trimmed.size() - 2);
            // A section that appears twice is continued, not duplicated: the entries of both parts
            // end up under the first heading.
            current = ini.Find(name);
            if (current == nullptr) {
                ini.sections_.push_back({name, {}});
                current = &ini.sections_.back();
            }
            continue;
        }
        if (current == nullptr) {
            continue;
        }
        // Only the first "=" separates, so "a=b=c" gives key "a" and value "b=c". A line starting
        // with "=" has an empty key, which is how LastDir is stored.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0) {
            continue;
        }
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1);
        bool replaced = false;
        for (auto& entry : current->entries) {
            if (entry.first.compare(key, Qt::CaseInsensitive) == 0) {
                // With a repeated key the last value wins, in the position and spelling of the
                // first.
                entry.second = value;
                replaced = true;
            }
        }
        if (!replaced) {
            current->entries.emplace_back(key, value);
        }
    }
    return ini;
}

// The pointer leads into sections_ and holds only until a section is added, as the vector may then
// move.
IniFile::Section* IniFile::Find(const QString& name) {
    for (auto& s : sections_) {
        if (s.name.compare(name, Qt::CaseInsensitive) == 0) {
            return &s;
        }
    }
    return nullptr;
}

const IniFile::Section* IniFile::Find(const QString& name) const {
    return const_cast<IniFile*>(this)->Find(name);
}

// Tells a key with an empty value from a missing key, which Value with its default fallback
// cannot; ToIni depends on the difference.
bool IniFile::Has(const QString& section, const QString& key) const {
    if (const Section* s = Find(section)) {
        for (const auto& entry : s->entries) {
            if (entry.first.compare(key, Qt::CaseInsensitive) == 0) {
                return true;
            }
        }
    }
    return false;
}

// The fallback stands in for a missing key only; a key that is present but empty gives the empty
// text.
QString IniFile::Value(const QString& section, const QString& key, const QString& fallback) const {
    if (const Section* s = Find(section)) {
        for (const auto& entry : s->entries) {
            if (entry.first.compare(key, Qt::CaseInsensitive) == 0) {
                return entry.second;
            }
        }
    }
    return fallback;
}

void IniFile::Set(const QString& section, const QString& key, const QString& value) {
    Section* s = Find(section);
    if (s == nullptr) {
        sections_.push_back({section, {}});
        // Taken after the push_back, which may have moved the sections.
        s = &sections_.back();
    }
    for (auto& entry : s->entries) {
        if (entry.first.compare(key, Qt::CaseInsensitive) == 0) {
            entry.second = value;
            return;
        }
    }
    s->entries.emplace_back(key, value);
}

// The section itself stays even when its last entry goes; Text then writes just its heading.
void IniFile::Remove(const QString& section, const QString& key) {
    if (Section* s = Find(section)) {
        std::erase_if(s->entries, [&](const auto& e) { return e.first.compare(key, Qt::CaseInsensitive) == 0; });
    }
}

QString IniFile::Text() const {
    QString out;
    for (const auto& s : sections_) {
        out += QLatin1Char('[') + s.name + QStringLiteral("]\r\n");
        for (const auto& [key, value] : s.entries) {
            out += key + QLatin1Char('=') + value + QStringLiteral("\r\n");
        }
        out += QStringLiteral("\r\n");
    }
    return out;
}

void IniFile::Save(const QString& path) const {
    const QString text = Text();
    std::string bytes = "\xFF\xFE";
    bytes.reserve(2 + static_cast<std::size_t>(text.size()) * 2);
    // Splitting each unit by hand gives low byte first on any machine: "Đ" (U+0110) becomes 10 01.
    // A character outside the basic plane is two units, written one after the other.
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        bytes.push_back(static_cast<char>(u & 0xFF));
        bytes.push_back(static_cast<char>(u >> 8));
    }
    // A FileError passes through to the caller.
    WriteFileAtomically(FileLayerPath(path), bytes);
}

Settings Settings::FromIni(const IniFile& ini) {
    Settings s;
    // Gaps close up: with only MRU1 and MRU3 filled the list has two files, and ToIni later writes
    // them as MRU1 and MRU2 and removes MRU3.
    for (int i = 1; i <= kMaxRecentFiles; ++i) {
        const QString value = ini.Value(QStringLiteral("Files"), QStringLiteral("MRU%1").arg(i));
        if (!value.isEmpty()) {
            s.recentFiles << value;
        }
    }
    // The entry has an empty key: the section holds a line such as "=C:\".
    s.lastDir = ini.Value(QStringLiteral("LastDir"), QString(), QStringLiteral("C:\\"));
    // Parse leaves blanks around values, so they are trimmed here; the folder, firm and designer
    // are taken exactly as stored.
    s.versionUrl = ini.Value(QStringLiteral("Web"), QStringLiteral("VersionUrl")).trimmed();
    s.productPage = ini.Value(QStringLiteral("Web"), QStringLiteral("ProductPage")).trimmed();
    s.chatUrl = ini.Value(QStringLiteral("Web"), QStringLiteral("ChatUrl")).trimmed();
    s.defaultFirm = ini.Value(kTitleDefaults, kFirmKey);
    s.defaultDesigner = ini.Value(kTitleDefaults, kDesignerKey);
    s.constructionPaper = ini.Value(kConstructionDrawing, kPaperKey).trimmed();
    return s;
}

void Settings::ToIni(IniFile& ini) const {
    for (int i = 1; i <= kMaxRecentFiles; ++i) {
        const QString key = QStringLiteral("MRU%1").arg(i);
        // With three recent files, MRU1 to MRU3 are set and MRU4 and MRU5 removed, so no old entry
        // comes back at the next start.
        if (i <= recentFiles.size()) {
            ini.Set(QStringLiteral("Files"), key, recentFiles[i - 1]);
        } else {
            ini.Remove(QStringLiteral("Files"), key);
        }
    }
    ini.Set(QStringLiteral("LastDir"), QString(), lastDir);
    // The addresses are only read; writing the keys back empty shows the
    // user where to put them.
    if (!ini.Has(QStringLiteral("Web"), QStringLiteral("VersionUrl"))) {
        ini.Set(QStringLiteral("Web"), QStringLiteral("VersionUrl"), versionUrl);
    }
    if (!ini.Has(QStringLiteral("Web"), QStringLiteral("ProductPage"))) {
        ini.Set(QStringLiteral("Web"), QStringLiteral("ProductPage"), productPage);
    }
    if (!ini.Has(QStringLiteral("Web"), QStringLiteral("ChatUrl"))) {
        ini.Set(QStringLiteral("Web"), QStringLiteral("ChatUrl"), chatUrl);
    }
    // A user who never gave them gets no section; one who cleared them
    // keeps the keys, empty.
    for (const auto& [key, value] : {std::pair{kFirmKey, defaultFirm}, std::pair{kDesignerKey, defaultDesigner}}) {
        // Without the Has test a cleared name would leave the old one in the file, and it would
        // return at the next start.
        if (!value.isEmpty() || ini.Has(kTitleDefaults, key)) {
            ini.Set(kTitleDefaults, key, value);
        }
    }
    if (!constructionPaper.isEmpty()) {
        ini.Set(kConstructionDrawing, kPaperKey, constructionPaper);
    }
}

QString SettingsPath(const QString& programDir, const QString& programName) {
#ifdef Q_OS_WIN
    // Program Files is not the user's to write, and Qt sees no NTFS rights
    // unless asked: the settings are the user's own, in his roaming
    // application-data folder.
    const QString appData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (!appData.isEmpty()) {
        // writableLocation only names the folder; it may not exist before the first start, and
        // Save needs it.
        QDir().mkpath(appData);
        return appData + QLatin1Char('/') + programName + QStringLiteral(".INI");
    }
#endif
    // The name is appended directly, so programDir must end with a "/".
    const QString beside = programDir + programName + QStringLiteral(".INI");
    const QFileInfo dir(programDir);
    // The folder must be writable too, not just the file, because saving goes through a temporary
    // file.
    if (dir.isDir() && dir.isWritable() && (!QFileInfo::exists(beside) || QFileInfo(beside).isWritable())) {
        return beside;
    }
    const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(config);
    return config + QLatin1Char('/') + programName + QStringLiteral(".INI");
}

QString UserDocumentsFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The system may give no documents folder, or name one that does not exist; both cases lead to
    // the home folder.
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

QString StartFolder(const QString& lastDir, const QString& programDir, const QString& documents) {
    const QFileInfo last(lastDir);
    if (lastDir.isEmpty() || lastDir == QStringLiteral("C:\\") || !last.isDir()) {
        return documents;
    }
    // Canonical paths make links, ".." and a trailing "/" irrelevant to the comparison. Since the
    // folder exists, its path is not empty and cannot match the empty result of a missing
    // installed folder.
    const QString folder = last.canonicalFilePath();
    for (const QString& installed : {programDir, DataFolder(programDir)}) {
        // Only the two folders themselves are excluded; a folder below them is still accepted.
        if (folder == QFileInfo(installed).canonicalFilePath()) {
            return documents;
        }
    }
    return lastDir;
}

// The folder must end with a separator, as the file name is appended directly.
void WriteLastFileMarker(const QString& folder, const QString& dataFile) {
    try {
        WriteFileAtomically(FileLayerPath(folder + QStringLiteral("fundo2000.sys")),
                            dataFile.toStdString() + "\r\n");
    } catch (const FileError&) {
        // Only a trace for outside tools: the program never reads it back.
    }
}

}  // namespace fundo
