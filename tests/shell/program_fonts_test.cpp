// The fonts the program pins its font names to carry every character it
// shows: every Vietnamese letter and everything in the shipped reports, data
// files and libraries. Checked on the fonts themselves, not on laid-out text,
// so the check fails wherever the chosen font lacks a glyph, whatever other
// fonts the machine has to fall back on.
#include <QDirIterator>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QRawFont>
#include <QStringDecoder>

#include <set>

#include "output/program_fonts.h"
#include "tests/shell/shell_test.h"

namespace {

// The 134 letters of the Vietnamese alphabet beyond ASCII's: the twelve
// vowels with each of the five tone marks, and ă â ê ô ơ ư đ, both cases.
QString VietnameseLetters() {
    const QString vowels = QString::fromUtf8("aăâeêioôơuưy");
    const QChar tones[] = {QChar(0x0300), QChar(0x0301), QChar(0x0309), QChar(0x0303), QChar(0x0323)};
    QString letters = QString::fromUtf8("ăâêôơưđ");
    for (const QChar vowel : vowels) {
        for (const QChar tone : tones) {
            letters += (QString(vowel) + tone).normalized(QString::NormalizationForm_C);
        }
    }
    return letters + letters.toUpper();
}

// Every character of the files under `folder` (recursively), decoded as
// UTF-8; a file that is not UTF-8 fails the test by name.
void CollectCharacters(const QString& folder, std::set<char32_t>& found, QStringList& files) {
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        QStringDecoder decode(QStringDecoder::Utf8);
        const QString text = decode(file.readAll());
        QVERIFY2(!decode.hasError(), qPrintable(path + " is not UTF-8"));
        for (const char32_t c : text.toUcs4()) {
            if (c >= 0x20 && c != 0xFEFF) {
                found.insert(c);
            }
        }
        files << path;
    }
}

}  // namespace

class ProgramFontsTest : public QObject {
    Q_OBJECT

private slots:
    void namesResolveToThePinnedFamilies() {
        const QFontInfo mono(QFont(QStringLiteral("vnMono"), 8));
        QCOMPARE(mono.family(), QString::fromUtf8(fundo::kProgramMonoFamily));
        QVERIFY(mono.fixedPitch());
        const QString sans = QFontInfo(QFont(QStringLiteral("Tahoma"), 8)).family();
#ifdef Q_OS_WIN
        // Windows' own Tahoma where it is installed, the shipped stand-in
        // elsewhere (wine).
        QVERIFY2(sans == QStringLiteral("Tahoma") || sans == QString::fromUtf8(fundo::kProgramSansFamily),
                 qPrintable(sans));
#else
        QCOMPARE(sans, QString::fromUtf8(fundo::kProgramSansFamily));
#endif
    }

    void everyShownCharacterHasItsGlyph_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("fixedWidth");
        QTest::newRow("vnMono") << QStringLiteral("vnMono") << true;
        QTest::newRow("Tahoma") << QStringLiteral("Tahoma") << false;
    }
    void everyShownCharacterHasItsGlyph() {
        QFETCH(QString, name);
        QFETCH(bool, fixedWidth);
        std::set<char32_t> characters;
        for (const char32_t c : VietnameseLetters().toUcs4()) {
            characters.insert(c);
        }
        QCOMPARE(characters.size(), std::size_t{134});
        QStringList files;
        CollectCharacters(QStringLiteral(FUNDO_EXAMPLES_DIR), characters, files);
        CollectCharacters(QStringLiteral(FUNDO_DATA_DIR), characters, files);
        QVERIFY(files.filter(QStringLiteral(".LUN")).size() > 5);  // the reports of every example
        QVERIFY(files.filter(QStringLiteral(".thv")).size() == 3);  // the three libraries

        const QRawFont raw = QRawFont::fromFont(QFont(name, 8));
        QVERIFY(raw.isValid());
        QCOMPARE(raw.familyName().toLower(), QFontInfo(QFont(name, 8)).family().toLower());
        const QList<quint32> reference = raw.glyphIndexesForString(QStringLiteral("M"));
        const qreal width = raw.advancesForGlyphIndexes(reference).value(0).x();
        QString missing;
        QString otherWidth;
        for (const char32_t c : characters) {
            const QString text = QString::fromUcs4(&c, 1);
            if (!raw.supportsCharacter(static_cast<uint>(c))) {
                missing += text;
                continue;
            }
            const QList<quint32> glyphs = raw.glyphIndexesForString(text);
            if (fixedWidth && (glyphs.size() != 1 || raw.advancesForGlyphIndexes(glyphs).value(0).x() != width)) {
                otherWidth += text;
            }
        }
        QVERIFY2(missing.isEmpty(), qPrintable(raw.familyName() + " lacks: " + missing));
        QVERIFY2(otherWidth.isEmpty(), qPrintable(raw.familyName() + " gives another width to: " + otherWidth));
    }
};

FUNDO_SHELL_TEST(ProgramFontsTest);
#include "program_fonts_test.moc"
