// Runs every registered shell test class (offscreen). With a class name as
// first argument only that class runs; other arguments go to QTest.
#include <QApplication>
#include <QFont>

#include <cstring>

#include "tests/shell/shell_test.h"

namespace fundo::testing {

std::vector<std::pair<const char*, ShellTestFactory>>& ShellTests() {
    static std::vector<std::pair<const char*, ShellTestFactory>> tests;
    return tests;
}

}  // namespace fundo::testing

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QFont::insertSubstitution(QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"));
    QFont::insertSubstitution(QStringLiteral("vnMono"), QStringLiteral("DejaVu Sans Mono"));
    const char* only = argc > 1 && argv[1][0] != '-' ? argv[1] : nullptr;
    int failed = 0;
    for (const auto& [name, factory] : fundo::testing::ShellTests()) {
        if (only != nullptr && std::strcmp(only, name) != 0) {
            continue;
        }
        auto test = factory();
        QStringList args{QString::fromLocal8Bit(argv[0])};
        for (int i = only != nullptr ? 2 : 1; i < argc; ++i) {
            args << QString::fromLocal8Bit(argv[i]);
        }
        failed += QTest::qExec(test.get(), args);
    }
    return failed == 0 ? 0 : 1;
}
