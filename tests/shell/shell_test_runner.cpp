/*
 * Collects the test classes that static registrations add before main starts, then lists them,
 * compares them with a given set of names, or runs them. The registry is checked for duplicates
 * before any argument is looked at, and the listing and comparing modes return before a
 * QApplication exists. A run builds the application first and then passes the remaining options to
 * each selected class in turn. Exit status 2 means a bad registry or class name, 1 a mismatch or
 * failed tests, 0 success.
 */
#include <QApplication>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "output/program_fonts.h"
#include "shell/dialogs/dialog_kit.h"
#include "shell/main/translation.h"
#include "tests/shell/shell_test.h"

namespace fundo::testing {

namespace {

// A name registered twice would run twice under one ctest entry and hide
// which copy failed.
bool RegisteredOnce() {
    std::set<std::string> seen;
    bool once = true;
    for (const auto& test : ShellTests()) {
        if (!seen.insert(test.first).second) {
            std::fprintf(stderr, "test class %s is registered more than once\n", test.first);
            once = false;
        }
    }
    return once;
}

// Compares both ways, so one run reports every difference. With A and B given and B and C
// registered, it reports C, then A, and returns 1. The caller has checked that argv[1] exists;
// with no names after it the expected set is empty.
int CheckClasses(int argc, char** argv) {
    std::set<std::string> expected(argv + 2, argv + argc);
    std::set<std::string> registered;
    for (const auto& test : ShellTests()) {
        registered.insert(test.first);
    }
    bool same = true;
    for (const std::string& name : registered) {
        if (expected.count(name) == 0) {
            std::fprintf(stderr, "test class %s is registered but has no ctest entry\n", name.c_str());
            same = false;
        }
    }
    for (const std::string& name : expected) {
        if (registered.count(name) == 0) {
            std::fprintf(stderr, "ctest entry %s names no registered test class\n", name.c_str());
            same = false;
        }
    }
    return same ? 0 : 1;
}

}  // namespace

std::vector<std::pair<const char*, ShellTestFactory>>& ShellTests() {
    // Built on the first call, so registrations in other source files can append during static
    // initialisation, whatever order those files are initialised in.
    static std::vector<std::pair<const char*, ShellTestFactory>> tests;
    return tests;
}

int RunShellTests(int argc, char** argv) {
    if (!RegisteredOnce()) {
        return 2;
    }
    if (argc > 1 && std::strcmp(argv[1], "--classes") == 0) {
        for (const auto& test : ShellTests()) {
            std::printf("%s\n", test.first);
        }
        return 0;
    }
    if (argc > 1 && std::strcmp(argv[1], "--check-classes") == 0) {
        return CheckClasses(argc, argv);
    }
    // A first argument starting with a dash is a QtTest option, so no class is selected and all of
    // them run.
    const char* only = argc > 1 && argv[1][0] != '-' ? argv[1] : nullptr;
    if (only != nullptr && std::none_of(ShellTests().begin(), ShellTests().end(),
                                        [only](const auto& test) { return std::strcmp(test.first, only) == 0; })) {
        std::fprintf(stderr, "no test class named %s\n", only);
        return 2;
    }

    // Must come before the QApplication, which picks its platform plugin while it is constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    SubstituteProgramFonts();
    InstallQtTranslation(app);
    // The user's data and settings folders of a test run lie apart from the
    // real ones (under ~/.qttest), so no test reads or changes a user's files.
    QStandardPaths::setTestModeEnabled(true);
    // qExec expects the program name first. QApplication has already taken its own options out of
    // argc and argv; a class name is left out here because QtTest would read it as a test
    // function.
    QStringList args{QString::fromLocal8Bit(argv[0])};
    for (int i = only != nullptr ? 2 : 1; i < argc; ++i) {
        args << QString::fromLocal8Bit(argv[i]);
    }
    int failed = 0;
    for (const auto& [name, factory] : ShellTests()) {
        if (only == nullptr || std::strcmp(only, name) == 0) {
            // Created only now, so a test object's constructor can rely on the application; it is
            // destroyed before the next class starts.
            auto test = factory();
            // Counts failing classes, not failing test functions, and carries on with the rest
            // after a failure.
            failed += QTest::qExec(test.get(), args) != 0 ? 1 : 0;
        }
    }
    return failed == 0 ? 0 : 1;
}

}  // namespace fundo::testing
