// The settings file: INI syntax in UTF-16 beside the program (or in the
// user's config folder when the program folder cannot be written). Keys and
// sections this program does not know are kept when it is written back.
#pragma once

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace fundo {

// A settings file holds a few hundred bytes; a file beyond this is not one
// of ours and is not read into memory.
inline constexpr qint64 kMaxSettingsFileBytes = qint64{16} * 1024 * 1024;

class IniFile {
public:
    // Reads UTF-16 (with or without byte-order mark) or UTF-8 text; a missing
    // or unreadable file, one larger than kMaxSettingsFileBytes or anything
    // but a regular file gives an empty INI.
    static IniFile Load(const QString& path);
    static IniFile Parse(const QString& text);

    bool Has(const QString& section, const QString& key) const;
    QString Value(const QString& section, const QString& key, const QString& fallback = QString()) const;
    void Set(const QString& section, const QString& key, const QString& value);
    void Remove(const QString& section, const QString& key);

    QString Text() const;  // CR LF lines
    // UTF-16 little-endian with byte-order mark, written through a temporary
    // file; throws FileError.
    void Save(const QString& path) const;

private:
    struct Section {
        QString name;
        std::vector<std::pair<QString, QString>> entries;
    };
    Section* Find(const QString& name);
    const Section* Find(const QString& name) const;
    std::vector<Section> sections_;
};

// What the main window keeps in the settings file.
struct Settings {
    QStringList recentFiles;  // most recent first, at most 5
    QString lastDir;          // "C:\" when missing
    QString versionUrl;       // addresses of the maker's services; empty = not used
    QString productPage;
    QString chatUrl;
    // The user's firm and his own name, which a new problem's title
    // information starts with (section "TitleDefaults").
    QString defaultFirm;
    QString defaultDesigner;
    // The paper of the last construction drawing ("A3", "A4", "A2"; section
    // "ConstructionDrawing"); empty: never written, A3.
    QString constructionPaper;

    static Settings FromIni(const IniFile& ini);
    // Writes the recent files (surplus MRU keys removed), the last folder,
    // and the title defaults and the paper once they have been set.
    void ToIni(IniFile& ini) const;
};

inline constexpr int kMaxRecentFiles = 5;

// The settings file's path: the program file's path with ".INI", or the
// user's config folder when the program folder is not writable.
QString SettingsPath(const QString& programDir, const QString& programName);

// The user's documents folder, or his home folder when it does not exist.
QString UserDocumentsFolder();

// The folder the file dialogs start in after start-up: the last folder used
// (`lastDir` from the settings file), unless it is the default of a missing
// entry ("C:\"), no longer exists, or is the program's folder or its
// installed data folder, which an ordinary user cannot write into: then
// `documents`.
QString StartFolder(const QString& lastDir, const QString& programDir, const QString& documents);

// Writes the last-file marker "fundo2000.sys" (one UTF-8 line); a failure is
// not fatal and not reported, since nothing in the program reads it.
void WriteLastFileMarker(const QString& folder, const QString& dataFile);

}  // namespace fundo
