// Registry of the QtTest classes of the shell: each test file registers its
// class with FUNDO_SHELL_TEST and one program runs them all.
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

}  // namespace fundo::testing

#define FUNDO_SHELL_TEST(Class)                                                          \
    static ::fundo::testing::ShellTestRegistration Class##_registration(#Class, [] {     \
        return std::unique_ptr<QObject>(new Class);                                      \
    })
