// The user guide in help/: every help topic that a window of the program can
// open has its page, in the source folder and in the build's help folder
// beside the programs; the contents page links every page; every local link
// of every page resolves. The topic numbers are collected from the shell's
// sources, so a topic added to a window without its page fails here.
#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>

#include <algorithm>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <map>
#include <optional>
#include <set>
#include <vector>

#include "model/scripted_ui.h"
#include "shell/main/help_system.h"
#include "tests/shell/scratch_main_window.h"
#include "tests/shell/shell_test.h"

namespace {

// The macro must expand to a string literal, since "/.." is joined to it at compile time;
// cleanPath then folds the "..", which leaves the parent of the tests folder.
QString SourceRoot() { return QDir::cleanPath(QStringLiteral(FUNDO_SOURCE_TESTS "/..")); }
QString SourceHelpDir() { return SourceRoot() + QStringLiteral("/help"); }
// The help folder beside the programs: this test program is one of them.
QString BuildHelpDir() { return QCoreApplication::applicationDirPath() + QStringLiteral("/help"); }

// A file that cannot be opened reads as empty, the same as a file with no bytes. Two absent files
// would therefore compare equal, so callers check that the files exist before they compare
// contents.
QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList PageNames(const QString& dir) {
    return QDir(dir).entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
}

QString TopicPage(int topic) { return QStringLiteral("topic-%1.html").arg(topic); }

// ------------------------------------------------------------ topic scanner

// A C++ source with its comments blanked out (string and character literals
// kept, line breaks kept so that offsets still give line numbers).
QString WithoutComments(const QString& source) {
    // One pass over a copy, with a small state machine. Characters are overwritten with spaces and
    // never removed, so an offset in the result is the same offset in the source.
    QString out = source;
    enum class State { Code, Line, Block, String, Char } state = State::Code;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out[i];
        const QChar next = i + 1 < out.size() ? out[i + 1] : QChar();
        switch (state) {
            case State::Code:
                if (c == u'/' && next == u'/') {
                    state = State::Line;
                    // Only the first slash is blanked here; the second is blanked on the next turn
                    // by the Line state.
                    out[i] = u' ';
                } else if (c == u'/' && next == u'*') {
                    state = State::Block;
                    out[i] = u' ';
                    out[++i] = u' ';
                } else if (c == u'"') {
                    state = State::String;
                } else if (c == u'\'') {
                    state = State::Char;
                }
                break;
            case State::Line:
                if (c == u'\n') {
                    // The line break itself is kept, because the line numbers in messages are
                    // counted from these breaks.
                    state = State::Code;
                } else {
                    out[i] = u' ';
                }
                break;
            case State::Block:
                if (c == u'*' && next == u'/') {
                    out[i] = u' ';
                    out[++i] = u' ';
                    state = State::Code;
                } else if (c != u'\n') {
                    out[i] = u' ';
                }
                break;
            case State::String:
            case State::Char:
                if (c == u'\\') {
                    // Skips the character after a backslash, so an escaped quote such as \" does
                    // not end the literal. A backslash at the very end of the text just ends the
                    // loop.
                    ++i;
                } else if ((state == State::String && c == u'"') || (state == State::Char && c == u'\'')) {
                    state = State::Code;
                }
                break;
        }
    }
    return out;
}

// The same text with the contents of its string and character literals
// blanked (the quotes stay), so that brackets, commas and names inside a
// literal are neither calls nor separators.
QString WithoutLiterals(const QString& code) {
    // Expects text that has been through WithoutComments: an apostrophe in a comment would
    // otherwise be taken for an opening quote and blank the code after it.
    QString out = code;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar quote = out[i];
        if (quote != u'"' && quote != u'\'') {
            continue;
        }
        // The inner loop stops with i on the closing quote, and the outer ++i steps over it, so a
        // closing quote is not taken for the start of another literal.
        for (++i; i < out.size() && out[i] != quote; ++i) {
            if (out[i] == u'\\' && i + 1 < out.size()) {
                // Blanks the backslash here and the escaped character just below, so an escaped
                // quote cannot end the literal. The contents of "a\"b" become four spaces between
                // the two quotes.
                out[i++] = u' ';
            }
            out[i] = u' ';
        }
    }
    return out;
}

// The two texts have equal length. Patterns and brackets are searched in masked, where literals
// cannot mislead, and the argument text is then cut from code at the same offsets.
struct SourceFile {
    QString name;
    QString code;    // without comments
    QString masked;  // without comments and literal contents, same offsets
};

SourceFile MakeSource(const QString& name, const QString& text) {
    const QString code = WithoutComments(text);
    return {name, code, WithoutLiterals(code)};
}

// The index just past the bracket that closes the one at `open` in a
// masked text; -1 when it is never closed.
qsizetype MatchingClose(const QString& masked, qsizetype open) {
    // All three kinds of bracket share one depth counter, and whether the kinds pair up is not
    // checked. For "f(a, {b})" with open = 1 the depth goes 1, 2, 1, 0 and the result is 9, the
    // index after the last bracket.
    int depth = 0;
    for (qsizetype i = open; i < masked.size(); ++i) {
        const QChar c = masked[i];
        if (c == u'(' || c == u'{' || c == u'[') {
            ++depth;
        } else if ((c == u')' || c == u'}' || c == u']') && --depth == 0) {
            return i + 1;
        }
    }
    return -1;
}

// The items of the list between the brackets at `open` and `close` (just
// past the closing one), split at its top-level commas and trimmed. A
// parameter list also nests in template angle brackets.
QStringList Items(const SourceFile& file, qsizetype open, qsizetype close, bool angles) {
    // Separators are looked for in the masked text and items are cut from the unmasked one. "(a,
    // g(b, c), d)" gives three items, because the comma inside g( ) is met at depth 1.
    QStringList items;
    int depth = 0;
    qsizetype start = open + 1;
    const qsizetype end = close - 1;
    for (qsizetype i = start; i < end; ++i) {
        const QChar c = file.masked[i];
        if (c == u'(' || c == u'{' || c == u'[' || (angles && c == u'<')) {
            // With angles set, the comma in std::array<const char*, 3> does not split a parameter.
            // Call arguments are read without it, since there "<" may be a comparison. The test
            // for a preceding "-" keeps the arrow "->" from closing a level.
            ++depth;
        } else if (c == u')' || c == u'}' || c == u']' ||
                   (angles && c == u'>' && file.masked[i - 1] != u'-' && depth > 0)) {
            --depth;
        } else if (c == u',' && depth == 0) {
            items << file.code.mid(start, i - start).trimmed();
            start = i + 1;
        }
    }
    const QString last = file.code.mid(start, end - start).trimmed();
    // Empty brackets give an empty list, not one empty item. After a comma an empty last item is
    // kept, so the number of items still matches the commas.
    if (!last.isEmpty() || !items.isEmpty()) {
        items << last;
    }
    return items;
}

// A substring test that ignores case, so topic, helpTopic and kHelpTopic all qualify.
bool NamesTopic(const QString& identifier) { return identifier.contains(QStringLiteral("topic"), Qt::CaseInsensitive); }

struct ScanResult {
    // Zero means "no topic" and is never stored as a key. The map is ordered, so reading it gives
    // the topics in ascending order.
    std::map<int, QStringList> topics;  // topic -> where it is used ("file:line")
    QStringList unresolved;             // topic arguments that are neither a number nor a forwarded topic
};

// Collects the help topic numbers that the sources hand to the help system.
// A topic reaches it through a function or lambda with an int parameter
// whose name says "topic" (ShowTopic, SetHelpTopic, MakeButton, a dialog's
// own helper...), a struct field so named filled by aggregate
// initialisation, a "helpTopic" property, or a named int constant.
ScanResult ScanTopics(const std::vector<SourceFile>& files) {
    // Matches a whole parameter: "int topic", "const int topic" or "int helpTopic = 0". It is also
    // used on call arguments, to recognise a declaration that looks like a call.
    static const QRegularExpression paramRe(QStringLiteral("^(?:const\\s+)?int\\s+(\\w+)\\s*(?:=\\s*\\d+)?$"));
    // Both alternatives end at the opening bracket, so capturedEnd() - 1 is its index. Group 1
    // stays empty for "](", the start of a lambda's parameter list.
    static const QRegularExpression callRe(QStringLiteral("(\\w+)\\s*\\(|\\]\\s*\\("));
    // Anchored to the end of the text, so it has to be given the source cut off just after the "]"
    // of the capture list.
    static const QRegularExpression lambdaRe(QStringLiteral("(\\w+)\\s*=\\s*\\[[^\\]]*\\]\\s*$"));
    static const QRegularExpression structRe(QStringLiteral("\\bstruct\\s+(\\w+)\\s*\\{"));
    static const QRegularExpression memberRe(QStringLiteral("^int\\s+(\\w+)$"));
    static const QRegularExpression constRe(QStringLiteral("\\b(?:constexpr|const)\\s+int\\s+(\\w+)\\s*=\\s*(\\d+)\\s*;"));
    static const QRegularExpression topicVarRe(QStringLiteral("\\bint\\s+(\\w+)\\s*=\\s*(\\d+)\\s*;"));
    // Run on the unmasked code, because masking would have blanked the word helpTopic between the
    // quotes.
    static const QRegularExpression nameConstRe(QStringLiteral("\\b(\\w+)\\s*=\\s*\"helpTopic\"\\s*;"));

    // Functions and lambdas taking a topic: name -> argument index.
    std::map<QString, qsizetype> takers{{QStringLiteral("setProperty"), 1}};
    // Struct fields holding a topic: struct -> member index.
    std::map<QString, qsizetype> fields;
    // The first pass only learns which functions and structs carry a topic, over all the files. It
    // has to finish before any call is read, because a helper may be declared in a file that comes
    // later than its callers.
    for (const SourceFile& file : files) {
        for (auto it = callRe.globalMatch(file.masked); it.hasNext();) {
            const auto m = it.next();
            const qsizetype open = m.capturedEnd() - 1;
            const qsizetype close = MatchingClose(file.masked, open);
            if (close < 0) {
                continue;
            }
            const QStringList params = Items(file, open, close, true);
            for (qsizetype k = 0; k < params.size(); ++k) {
                const auto p = paramRe.match(params[k]);
                // This filter also drops the matches of callRe that are plain calls or keywords
                // such as "if (", since their contents do not read as an int parameter with a
                // topic name.
                if (!p.hasMatch() || !NamesTopic(p.captured(1))) {
                    continue;
                }
                QString name = m.captured(1);
                if (name.isEmpty()) {  // a lambda: "auto name = [...](...)"
                    // The "+ 1" keeps the "]" in the cut text, which lambdaRe needs at its end.
                    // For "auto addGroup = [&](" the name found is addGroup; a lambda that is not
                    // assigned to a name gives none and is not recorded.
                    const auto l = lambdaRe.match(file.masked.left(m.capturedStart() + 1));
                    name = l.hasMatch() ? l.captured(1) : QString();
                }
                if (!name.isEmpty()) {
                    // The key is the bare name, without class or file. A declaration and its
                    // definition write the same entry, and helpers that share a name need the
                    // topic at the same position.
                    takers[name] = k;
                }
            }
        }
        for (auto it = structRe.globalMatch(file.masked); it.hasNext();) {
            const auto m = it.next();
            const qsizetype open = m.capturedEnd() - 1;
            const qsizetype close = MatchingClose(file.masked, open);
            if (close < 0) {
                continue;
            }
            // close is one past the closing brace, so close - open - 2 is the length of the body
            // without both braces. Splitting at ";" makes the position of a piece the position of
            // its value in an aggregate initialiser.
            QStringList members = file.masked.mid(open + 1, close - open - 2).split(u';');
            for (QString& member : members) {
                member = member.simplified();
            }
            // Drops the empty piece after the last ";".
            members.removeAll(QString());
            for (qsizetype k = 0; k < members.size(); ++k) {
                const auto f = memberRe.match(members[k]);
                if (f.hasMatch() && NamesTopic(f.captured(1))) {
                    // In the PickerSetup sample of the tests, objectName is 0, headings 1 and
                    // helpTopic 2, so the entry is PickerSetup -> 2.
                    fields[m.captured(1)] = k;
                }
            }
        }
    }

    ScanResult result;
    // Second pass: with takers and fields complete, each file is searched for the values that are
    // handed over.
    for (const SourceFile& file : files) {
        auto where = [&file](qsizetype offset) {
            // The line number is the count of line breaks before the offset, plus one. An offset
            // from the masked text works here, since both texts keep the same positions.
            return QStringLiteral("%1:%2").arg(file.name).arg(file.code.left(offset).count(u'\n') + 1);
        };
        // Holds the int constants of this file only, whatever their names. A constant from another
        // file is not resolved here; if its name says "topic", its value is picked up where it is
        // defined.
        std::map<QString, int> constants;
        for (auto it = constRe.globalMatch(file.masked); it.hasNext();) {
            const auto m = it.next();
            constants[m.captured(1)] = m.captured(2).toInt();
        }
        // An int that says "topic" and starts with a number is a topic in
        // its own right (`const int topic = 12;` handed on by name).
        for (auto it = topicVarRe.globalMatch(file.masked); it.hasNext();) {
            const auto m = it.next();
            if (NamesTopic(m.captured(1)) && m.captured(2).toInt() != 0) {
                result.topics[m.captured(2).toInt()] << where(m.capturedStart());
            }
        }
        // The literal is stored with its quotes, because args[0] is source text and carries them
        // too. Names of variables set to "helpTopic" are added beside it.
        std::set<QString> propertyNames{QStringLiteral("\"helpTopic\"")};
        for (auto it = nameConstRe.globalMatch(file.code); it.hasNext();) {
            propertyNames.insert(it.next().captured(1));
        }
        // Tries a number first, then a constant of this file, then a name that says "topic". What
        // is left, such as "n + 1", is reported as unresolved, so that a topic the scan cannot
        // read does not go unnoticed.
        auto take = [&](const QString& argument, qsizetype offset) {
            bool isNumber = false;
            const int number = argument.toInt(&isNumber);
            if (isNumber) {
                if (number != 0) {
                    result.topics[number] << where(offset);
                }
            } else if (constants.count(argument) != 0) {
                if (constants[argument] != 0) {
                    result.topics[constants[argument]] << where(offset);
                }
            } else if (!NamesTopic(argument.section(QRegularExpression(QStringLiteral("[.>:]")), -1))) {
                result.unresolved << where(offset) + QStringLiteral(": ") + argument;
            }
            // A name that says "topic" is a parameter or field passed on:
            // its values are collected where that function is called or that
            // struct is filled.
        };
        for (auto it = callRe.globalMatch(file.masked); it.hasNext();) {
            const auto m = it.next();
            const auto taker = takers.find(m.captured(1));
            // Also passes over "](", whose captured name is empty: the first pass stores no empty
            // name.
            if (taker == takers.end()) {
                continue;
            }
            const qsizetype open = m.capturedEnd() - 1;
            const qsizetype close = MatchingClose(file.masked, open);
            if (close < 0) {
                continue;
            }
            const QStringList args = Items(file, open, close, false);
            if (taker->second >= args.size() || paramRe.match(args[taker->second]).hasMatch()) {
                continue;  // a default argument, or the declaration itself
            }
            // args[0] exists here, because the check above has made sure that index 1 does.
            if (m.captured(1) == QStringLiteral("setProperty") && propertyNames.count(args[0]) == 0) {
                continue;  // some other property
            }
            take(args[taker->second], m.capturedStart());
        }
        for (const auto& [structName, index] : fields) {
            // Matches a variable of the struct type followed by a brace, with or without "=", as
            // in "PickerSetup soil{".
            const QRegularExpression initRe(QStringLiteral("\\b%1\\s+\\w+\\s*=?\\s*\\{").arg(structName));
            for (auto it = initRe.globalMatch(file.masked); it.hasNext();) {
                const auto m = it.next();
                const qsizetype open = m.capturedEnd() - 1;
                const qsizetype close = MatchingClose(file.masked, open);
                if (close < 0) {
                    continue;
                }
                const QStringList items = Items(file, open, close, false);
                // An initialiser may stop before the topic field; it then names no topic here, and
                // there is nothing to take.
                if (index < items.size()) {
                    take(items[index], m.capturedStart());
                }
            }
        }
    }
    return result;
}

std::vector<SourceFile> ShellSources() {
    std::vector<SourceFile> files;
    // Every source below shell/, in its sub-folders too.
    const QDir root(SourceRoot());
    QDirIterator it(SourceRoot() + QStringLiteral("/shell"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.push_back(MakeSource(root.relativeFilePath(path), QString::fromUtf8(ReadBytes(path))));
    }
    // The directory iterator promises no order. Sorting by name makes the scan and its "file:line"
    // lists come out the same on every run.
    std::sort(files.begin(), files.end(), [](const SourceFile& a, const SourceFile& b) { return a.name < b.name; });
    return files;
}

const ScanResult& ShellTopics() {
    // Scanned once, on first use, and shared by the tests that follow, since reading and matching
    // all the sources again for each data row would be slow.
    static const ScanResult result = ScanTopics(ShellSources());
    return result;
}

// ------------------------------------------------------------ pages

QStringList Matches(const QString& text, const QRegularExpression& re) {
    // The pattern must have a group 1, which is the text that gets collected.
    QStringList found;
    for (auto it = re.globalMatch(text); it.hasNext();) {
        found << it.next().captured(1);
    }
    return found;
}

QString PageText(const QString& path) { return QString::fromUtf8(ReadBytes(path)); }

QStringList Links(const QString& page) {
    // Sees only values in double quotes; style sheets and images count as links as well as anchors
    // do.
    static const QRegularExpression re(QStringLiteral("\\b(?:href|src)\\s*=\\s*\"([^\"]*)\""));
    return Matches(page, re);
}

QSet<QString> Ids(const QString& page) {
    static const QRegularExpression re(QStringLiteral("\\bid\\s*=\\s*\"([^\"]*)\""));
    const QStringList ids = Matches(page, re);
    return QSet<QString>(ids.begin(), ids.end());
}

bool IsExternal(const QString& link) {
    // A scheme is a letter, then letters, digits, "+", "." or "-" up to a colon. "mailto:x" is
    // external; "topic-12.html#a" is local, since "#" comes before any colon could. A leading "//"
    // is an address that borrows the page's scheme.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    return scheme.match(link).hasMatch() || link.startsWith(QStringLiteral("//"));
}

void CopyFolder(const QString& from, const QString& to) {
    QDir().mkpath(to);
    for (const QString& name : QDir(from).entryList(QDir::Files)) {
        // QFile::copy does not overwrite, so the target folder must not hold these names yet. A
        // failed QVERIFY marks the test as failed but returns from this helper only, and the
        // caller runs on.
        QVERIFY(QFile::copy(from + u'/' + name, to + u'/' + name));
    }
}

// Replaces the browser while it lives: records every page handed to it.
class BrowserRecorder {
public:
    BrowserRecorder() : saved_(fundo::UrlOpener()) {
        // The opener is a shared function object, so this replaces it for the whole program.
        // Returning true reports the page as opened, and no browser starts.
        fundo::UrlOpener() = [this](const QUrl& url) {
            opened.append(url);
            return true;
        };
    }
    // Restoring in the destructor also covers a test that leaves early at a failed QVERIFY.
    // Otherwise the opener would keep pointing at a recorder that is gone.
    ~BrowserRecorder() { fundo::UrlOpener() = saved_; }
    // The installed lambda holds the address of this object, so a copy would record nothing and
    // would put the saved opener back a second time.
    BrowserRecorder(const BrowserRecorder&) = delete;
    BrowserRecorder& operator=(const BrowserRecorder&) = delete;
    QList<QUrl> opened;

private:
    std::function<bool(const QUrl&)> saved_;
};

QString WithoutMnemonic(QString text) { return text.remove(u'&').trimmed(); }

}  // namespace

// Qt Test runs the private slots in the order of declaration, and a slot named X_data supplies the
// rows for X. The scanner is tried on small samples first, then its result for the real sources
// serves as the list against which pages and windows are checked.
class HelpPagesTest : public QObject {
    Q_OBJECT
private slots:
    // The scanner itself, on small sources that use each road a topic
    // number can take to the help system.
    void scannerFindsEveryRoad_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QList<int>>("topics");
        QTest::addColumn<int>("unresolved");
        // Put before most of the code in each sample, so the first pass learns the positions:
        // ShowTopic 0, SetHelpTopic 1, MakeButton 4, AddOkAndHelpButtons 3.
        const QString decls = QStringLiteral(
            "void ShowTopic(int topic);\n"
            "void SetHelpTopic(QWidget* widget, int topic);\n"
            "QPushButton* MakeButton(QWidget* parent, const QString& caption, const char* name,\n"
            "                        const QString& hint, int helpTopic = 0);\n"
            "void AddOkAndHelpButtons(QDialog* d, const QString& ok, HelpSystem* help, int helpTopic);\n");
        QTest::newRow("direct") << decls + "void f() { help_.ShowTopic(60); }" << QList<int>{60} << 0;
        QTest::newRow("named constant")
            << decls + "constexpr int kHelpTopic = 56;\nvoid f() { SetHelpTopic(this, kHelpTopic); }" << QList<int>{56}
            << 0;
        // The first call has its topic, 16, at index 4, provided the commas and brackets inside
        // the strings are ignored. The second call has four arguments, so its topic is the default
        // and nothing is collected.
        QTest::newRow("trailing argument over lines, commas in strings")
            << decls + "void f() { MakeButton(this, QStringLiteral(\"&Nhận, (ok) \"), \"bitb_nhan\",\n"
                       "    QStringLiteral(\"a, b\"), 16); MakeButton(this, a, \"x\", b); }"
            << QList<int>{16} << 0;
        QTest::newRow("lambda helper")
            << decls + "void f() { auto addGroup = [&](const char* name, const QStringList& c, int topic) {\n"
                       "  SetHelpTopic(group, topic); };\n"
                       "  addGroup(\"rgluc\", {QStringLiteral(\"Tấn\"), QStringLiteral(\"KG\")}, 15); }"
            << QList<int>{15} << 0;
        // If the comma in the template were a separator, topic would be parameter 3 instead of 2.
        // The call has only three arguments, so 13 would be lost.
        QTest::newRow("template parameter before the topic")
            << decls + "void f() { auto addGroup = [&](const char* name, const std::array<const char*, 3>& names,\n"
                       "  int topic) { SetHelpTopic(group, topic); };\n"
                       "  addGroup(\"rgchieudai\", {\"rbmet\", \"rbcm\", \"rbmm\"}, 13); }"
            << QList<int>{13} << 0;
        // The topic is item 2 of the initialiser, after a nested list and before a lambda. The use
        // in f() passes setup.helpTopic on by name and is neither collected nor reported.
        QTest::newRow("struct field")
            << decls + "struct PickerSetup { const char* objectName; std::vector<Heading> headings; int helpTopic;\n"
                       "  void (*apply)(AppState&, std::string_view); };\n"
                       "static const PickerSetup soil{\"Tfrmdattv\", {{\"Loại đất\", 0}, {\"(g)\", 2}}, 30,\n"
                       "  [](AppState& s, std::string_view row) { Apply(s, row); }};\n"
                       "void f(const PickerSetup& setup) { SetHelpTopic(this, setup.helpTopic); }"
            << QList<int>{30} << 0;
        QTest::newRow("property of an action")
            << decls + "void f() { a->setProperty(\"helpTopic\", 57); a->setProperty(\"other\", 3); }" << QList<int>{57}
            << 0;
        QTest::newRow("local constant handed on")
            << decls + "void f() { const int topic = 61; help_.ShowTopic(topic); }" << QList<int>{61} << 0;
        QTest::newRow("comments and strings are not calls")
            << decls + "// help_.ShowTopic(99);\n/* SetHelpTopic(w, 98); */ const char* s = \"ShowTopic(97)\";"
            << QList<int>{} << 0;
        QTest::newRow("zero is no topic")
            << decls + "void f() { AddOkAndHelpButtons(this, QStringLiteral(\"Nhận\"), nullptr, 0); }" << QList<int>{}
            << 0;
        // Both calls are reported: "n + 1" is an expression, and n is neither const nor named
        // after a topic, so its value 3 is not looked up.
        QTest::newRow("a computed topic is reported")
            << decls + "void f() { int n = 3; help_.ShowTopic(n + 1); SetHelpTopic(w, n); }" << QList<int>{} << 2;
    }
    void scannerFindsEveryRoad() {
        QFETCH(QString, source);
        QFETCH(QList<int>, topics);
        QFETCH(int, unresolved);
        const ScanResult result = ScanTopics({MakeSource(QStringLiteral("t.cpp"), source)});
        QList<int> found;
        for (const auto& [topic, where] : result.topics) {
            found << topic;
        }
        // The topics come out of the map in ascending order, so a row with several would have to
        // list them that way.
        QCOMPARE(found, topics);
        QCOMPARE(result.unresolved.size(), qsizetype(unresolved));
    }

    void everyTopicArgumentInTheShellIsKnown() {
        QVERIFY2(ShellTopics().unresolved.isEmpty(), qPrintable(QStringLiteral("topic numbers the scan cannot read: ") +
                                                                ShellTopics().unresolved.join(QStringLiteral("; "))));
        // A scan that read no files would have nothing unresolved either, so the check above could
        // pass without having looked at anything.
        QVERIFY(!ShellTopics().topics.empty());
    }

    void everyTopicHasItsPage_data() {
        QTest::addColumn<int>("topic");
        QTest::addColumn<QString>("usedAt");
        for (const auto& [topic, where] : ShellTopics().topics) {
            QTest::newRow(qPrintable(TopicPage(topic))) << topic << where.join(QStringLiteral(", "));
        }
    }
    void everyTopicHasItsPage() {
        QFETCH(int, topic);
        QFETCH(QString, usedAt);
        const QString source = SourceHelpDir() + u'/' + TopicPage(topic);
        const QString built = BuildHelpDir() + u'/' + TopicPage(topic);
        // Both files are checked for existence before their bytes are compared, because ReadBytes
        // gives the same empty result for two absent files.
        QVERIFY2(QFileInfo(source).isFile(), qPrintable(QStringLiteral("no %1 for the topic used at %2").arg(source, usedAt)));
        QVERIFY2(QFileInfo(built).isFile(), qPrintable(QStringLiteral("the build has no %1").arg(built)));
        QCOMPARE(ReadBytes(built), ReadBytes(source));
        // The page the help system opens is this page.
        fundo::ScriptedUserInterface ui;
        const fundo::HelpSystem help(QCoreApplication::applicationDirPath(), ui);
        // Canonical paths make different spellings of one path compare equal. A path that does not
        // exist gives an empty one, which cannot match the page found above.
        QCOMPARE(QFileInfo(help.TopicPath(topic)).canonicalFilePath(), QFileInfo(built).canonicalFilePath());
        QVERIFY(PageText(source).contains(QStringLiteral("href=\"index.html\"")));
    }

    void buildFolderHoldsTheSourcePages() {
        const QStringList source = QDir(SourceHelpDir()).entryList(QDir::Files, QDir::Name);
        QVERIFY(source.contains(QStringLiteral("index.html")));
        // Both lists are sorted by name, so equality means the build has neither fewer nor more
        // files than the source. It covers the style sheet as well as the pages, and lets the loop
        // below read each name from both folders.
        QCOMPARE(QDir(BuildHelpDir()).entryList(QDir::Files, QDir::Name), source);
        for (const QString& name : source) {
            QVERIFY2(ReadBytes(BuildHelpDir() + u'/' + name) == ReadBytes(SourceHelpDir() + u'/' + name),
                     qPrintable(name + QStringLiteral(" differs in the build: rebuild the fundo_help target")));
        }
    }

    void contentsLinksEveryPage() {
        const QStringList links = Links(PageText(SourceHelpDir() + QStringLiteral("/index.html")));
        QSet<QString> linked;
        for (const QString& link : links) {
            // Cuts off the anchor, so a link to "topic-12.html#a" counts as a link to
            // topic-12.html.
            linked.insert(link.section(u'#', 0, 0));
        }
        for (const QString& page : PageNames(SourceHelpDir())) {
            if (page != QStringLiteral("index.html")) {
                QVERIFY2(linked.contains(page), qPrintable(QStringLiteral("index.html does not link ") + page));
            }
        }
    }

    void everyLocalLinkResolves_data() {
        QTest::addColumn<QString>("page");
        for (const QString& page : PageNames(SourceHelpDir())) {
            QTest::newRow(qPrintable(page)) << page;
        }
    }
    void everyLocalLinkResolves() {
        QFETCH(QString, page);
        const QString text = PageText(SourceHelpDir() + u'/' + page);
        for (const QString& link : Links(text)) {
            QVERIFY2(!link.isEmpty(), "an empty link");
            if (IsExternal(link)) {
                continue;
            }
            const QString file = link.section(u'#', 0, 0);
            const QString fragment = link.section(u'#', 1);
            // A link such as "#a" has no file part and points into the page that holds it.
            const QString target = file.isEmpty() ? page : file;
            // The help folder is flat: a target with a "/" is refused even if it exists, which
            // also rules out "../" paths.
            QVERIFY2(!target.contains(u'/') && QFileInfo(SourceHelpDir() + u'/' + target).isFile(),
                     qPrintable(QStringLiteral("%1 links %2, which is not a page of the help folder").arg(page, link)));
            if (!fragment.isEmpty()) {
                QVERIFY2(Ids(PageText(SourceHelpDir() + u'/' + target)).contains(fragment),
                         qPrintable(QStringLiteral("%1 links %2, which has no such anchor").arg(page, link)));
            }
        }
    }

    // Pages that a browser shows alike anywhere: UTF-8, Vietnamese, the one
    // style sheet, no scripts and nothing fetched from elsewhere.
    void pagesAreSelfContained_data() { everyLocalLinkResolves_data(); }
    void pagesAreSelfContained() {
        QFETCH(QString, page);
        const QByteArray bytes = ReadBytes(SourceHelpDir() + u'/' + page);
        QStringDecoder decoder(QStringDecoder::Utf8);
        // The decoding happens in this conversion to QString, so hasError() has a meaning only
        // after it.
        const QString text = decoder(bytes);
        QVERIFY2(!decoder.hasError(), "not UTF-8");
        // Looks at the raw bytes, because the decoder drops a leading byte order mark and the text
        // would not show it.
        QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
        QVERIFY(text.startsWith(QStringLiteral("<!DOCTYPE html>")));
        QVERIFY(text.contains(QStringLiteral("<html lang=\"vi\">")));
        QVERIFY(text.contains(QStringLiteral("<meta charset=\"utf-8\">")));
        QVERIFY(text.contains(QStringLiteral("<link rel=\"stylesheet\" href=\"fundo.css\">")));
        static const QRegularExpression title(QStringLiteral("<title>[^<]+</title>"));
        QVERIFY(title.match(text).hasMatch());
        QVERIFY(!text.contains(QStringLiteral("<script"), Qt::CaseInsensitive));
        // Refuses any src or srcset, and a <link> whose href is not exactly "fundo.css": the
        // closing quote is part of the lookahead. The href of an ordinary anchor is allowed, as it
        // loads nothing until it is followed.
        static const QRegularExpression fetched(QStringLiteral("\\b(?:src|srcset)\\s*=|<link[^>]*href\\s*=\\s*\"(?!fundo\\.css\")"),
                                                QRegularExpression::CaseInsensitiveOption);
        QVERIFY2(!fetched.match(text).hasMatch(), "the page loads something besides fundo.css");
        QVERIFY(!text.contains(QStringLiteral("url("), Qt::CaseInsensitive));
    }

    // The windows themselves: every topic that a control carries, and every
    // page a "Giúp đỡ" command opens, is a page of the help folder.
    void windowsOpenOnlyPagesThatExist() {
        fundo::testing::ScratchMainWindow scratch;
        const QString programDir = QString::fromStdString(scratch.dir.path());
        // The pages must be in place before the buttons are pressed, since the opened files are
        // expected in this folder.
        CopyFolder(SourceHelpDir(), programDir + QStringLiteral("/help"));

        QList<QObject*> objects = scratch.window->findChildren<QObject*>();
        for (QObject* object : objects) {
            const QVariant topic = object->property("helpTopic");
            // An object without the property gives an invalid QVariant; a value of 0 stands for no
            // topic.
            if (!topic.isValid() || topic.toInt() <= 0) {
                continue;
            }
            // Checks the scanner from the other side: a topic found on a live object must also
            // have been found in the sources.
            QVERIFY2(ShellTopics().topics.count(topic.toInt()) != 0,
                     qPrintable(QStringLiteral("%1 carries topic %2, which the scan of the sources missed")
                                    .arg(object->objectName())
                                    .arg(topic.toInt())));
            QVERIFY(QFileInfo(programDir + QStringLiteral("/help/") + TopicPage(topic.toInt())).isFile());
        }

        // Has to exist before the first click, or the pages would go to the real opener.
        BrowserRecorder browser;
        const QString help = QStringLiteral("Giúp đỡ");
        int pressed = 0;
        for (QAbstractButton* button : scratch.window->findChildren<QAbstractButton*>()) {
            // click() does nothing on a disabled button, which would still be counted as pressed.
            if (WithoutMnemonic(button->text()) == help && button->isEnabled()) {
                button->click();
                ++pressed;
            }
        }
        for (QAction* action : scratch.window->findChildren<QAction*>()) {
            // An action that carries a submenu only opens it, so it is left out. The action
            // mnucontent is accepted by its object name, whatever its caption.
            if ((WithoutMnemonic(action->text()) == help || action->objectName() == QStringLiteral("mnucontent")) &&
                action->isEnabled() && action->menu() == nullptr) {
                action->trigger();
                ++pressed;
            }
        }
        // Without this, a changed caption would leave nothing to press and the loop over the
        // opened pages nothing to check.
        QVERIFY(pressed > 0);
        // The message may be evaluated on success too, so front() is reached only when there is a
        // notice.
        QVERIFY2(scratch.ui.notices.empty(), scratch.ui.notices.empty() ? "" : scratch.ui.notices.front().c_str());
        QVERIFY(!browser.opened.isEmpty());
        for (const QUrl& url : browser.opened) {
            const QFileInfo page(url.toLocalFile());
            // For an address that is not a local file, toLocalFile() is empty and this check
            // fails.
            QVERIFY2(page.isFile(), qPrintable(url.toString()));
            QCOMPARE(page.absolutePath(), QDir(programDir + QStringLiteral("/help")).absolutePath());
            static const QRegularExpression topicName(QStringLiteral("^topic-(\\d+)\\.html$"));
            const auto m = topicName.match(page.fileName());
            if (m.hasMatch()) {
                // A topic page must belong to a topic known from the sources; the only other page
                // allowed is the contents.
                QVERIFY2(ShellTopics().topics.count(m.captured(1).toInt()) != 0, qPrintable(page.fileName()));
            } else {
                QCOMPARE(page.fileName(), QStringLiteral("index.html"));
            }
        }
    }

    // After `cmake --install` the pages are in share/fundo/help beside the
    // bin folder; a help folder beside the program still comes first.
    void installedPagesAreFound() {
        QTemporaryDir prefix;
        const QString bin = prefix.path() + QStringLiteral("/bin/");
        const QString installed = prefix.path() + QStringLiteral("/share/fundo/help");
        QDir().mkpath(bin);
        CopyFolder(SourceHelpDir(), installed);
        fundo::ScriptedUserInterface ui;
        BrowserRecorder browser;
        // bin has no help folder yet, so the installed one is the only place the pages can come
        // from. bin ends in a slash here, while another test passes the program folder without
        // one; both forms must work.
        fundo::HelpSystem help(bin, ui);
        help.ShowTopic(12);
        help.ShowContents();
        QCOMPARE(browser.opened, (QList<QUrl>{QUrl::fromLocalFile(installed + QStringLiteral("/topic-12.html")),
                                              QUrl::fromLocalFile(installed + QStringLiteral("/index.html"))}));
        QVERIFY(ui.notices.empty());

        CopyFolder(SourceHelpDir(), bin + QStringLiteral("help"));
        // Asks the same object again after the folder has appeared. The help folder must therefore
        // be looked up when it is needed, not fixed in the constructor or at the first use.
        QCOMPARE(help.TopicPath(12), bin + QStringLiteral("help/topic-12.html"));
    }
};

// The class has Q_OBJECT inside a .cpp file, so the moc output has to be included after it;
// without that the meta-object would be undefined at link time.
FUNDO_SHELL_TEST(HelpPagesTest);

#include "help_pages_test.moc"
