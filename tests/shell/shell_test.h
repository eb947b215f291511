// Registry of the QtTest classes of a shell test program: each test file
// registers its class with FUNDO_SHELL_TEST, and the program's main hands
// its arguments to RunShellTests.
#pragma once

#include <QObject>
#include <QtTest/QtTest>

#include <functional>
#include <memory>
#include <vector>

namespace fundo::testing {

using ShellTestFactory = std::function<std::unique_ptr<QObject>()>;
std::vector<std::pair<const char*, ShellTestFactory>>& ShellTests();

struct ShellTestRegistration {
    ShellTestRegistration(const char* name, ShellTestFactory factory) {
        ShellTests().emplace_back(name, std::move(factory));
    }
};

// Runs the registered classes on the offscreen platform (unless another
// one is asked for) with the program's font substitutes:
//   PROGRAM [QTEST OPTIONS]             every class, in registration order
//   PROGRAM CLASS [QTEST OPTIONS]       that class only
//   PROGRAM --classes                   prints the class names, one a line
//   PROGRAM --check-classes NAME...     fails unless the classes registered
//                                       are exactly these, each once
// A class name that is not registered, or registered twice, fails the run.
int RunShellTests(int argc, char** argv);

}  // namespace fundo::testing

#define FUNDO_SHELL_TEST(Class)                                                          \
    static ::fundo::testing::ShellTestRegistration Class##_registration(#Class, [] {     \
        return std::unique_ptr<QObject>(new Class);                                      \
    })
