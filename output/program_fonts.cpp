#include "output/program_fonts.h"

#include <QFont>
#include <QString>

#ifdef Q_OS_WIN
#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#endif

namespace fundo {

#ifdef Q_OS_WIN
namespace {

// The fonts shipped beside the program (fonts/, copied there by the build
// and the setup): Windows has no fontconfig and not every machine has the
// fonts of our choice.
void RegisterShippedFonts() {
    const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
    const QStringList files = folder.entryList({QStringLiteral("*.ttf")}, QDir::Files, QDir::Name);
    // A handful of files; the bound keeps a stray folder from slowing the start.
    for (qsizetype i = 0; i < files.size() && i < 64; ++i) {
        QFontDatabase::addApplicationFont(folder.filePath(files[i]));
    }
}

}  // namespace
#endif

void SubstituteProgramFonts() {
#ifdef Q_OS_WIN
    // Tahoma, where Windows has it, is the font the windows were laid out
    // for; wine and stripped-down systems lack it, and Qt would fall back
    // to a serif font. "vnMono" names no Windows font: always the shipped one.
    RegisterShippedFonts();
    if (!QFontDatabase::hasFamily(QStringLiteral("Tahoma"))) {
        QFont::insertSubstitution(QStringLiteral("Tahoma"), QString::fromUtf8(kProgramSansFamily));
    }
    QFont::insertSubstitution(QStringLiteral("vnMono"), QString::fromUtf8(kProgramMonoFamily));
#else
    QFont::insertSubstitution(QStringLiteral("Tahoma"), QString::fromUtf8(kProgramSansFamily));
    QFont::insertSubstitution(QStringLiteral("vnMono"), QString::fromUtf8(kProgramMonoFamily));
#endif
}

}  // namespace fundo
