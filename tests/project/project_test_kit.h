// What the project's tests share: fundo-calc run in the test, a project
// file read back, columns and combinations made in a line.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cli/calc_tool.h"
#include "project/project.h"

namespace fundo::testing {

struct ToolRun {
    int code;
    std::string out, err;
};

inline ToolRun Calc(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int code = RunCalcTool(args, out, err);
    return {code, out.str(), err.str()};
}

// A project file that must read without a warning.
inline Project Read(const std::string& path) {
    Project p;
    std::vector<std::string> warnings;
    ReadProjectFile(path, p, warnings);
    EXPECT_TRUE(warnings.empty());
    return p;
}

inline Combination Design(std::string name, double Nz, double Qx, double Qy, double Mx, double My) {
    return {std::move(name), CombinationKind::Design, {Nz, Qx, Qy, Mx, My}};
}

// A rectangular column bx × ay with its combinations.
inline ProjectColumn Column(std::string label, double bx, double ay, std::vector<Combination> combos) {
    ProjectColumn c;
    c.label = std::move(label);
    c.section.BXC = bx;
    c.section.AYC = ay;
    c.combinations = std::move(combos);
    return c;
}

}  // namespace fundo::testing
