// Parameter files for the converter's tests: the default example of the
// drawing window's export, with chosen lines replaced.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace fundo::testing {

inline const std::vector<std::string> kDefaultKqvLines = {
    "1=20",                 // scale 1:20
    "2=2.5",                // text height on paper, mm
    "3=2 1.6 0.6 0.4 1.5",  // BXM AYM HZM H1M D, m
    "4=0.3 0.4",            // BXC AYC, m
    "5=0 0",                // ex ey, m
    "6=0 0",                // dowels: diameter mm, count
    "7=0 0",                // ties: diameter mm, spacing m
    "8=12 0.15",            // bars along AYM: diameter mm, spacing m
    "9=14 0.2",             // bars along BXM
    "",
    "KET THUC",
};

// The default example with line n (1-based) replaced by `changes[n]`, CR LF
// line ends. Lines past the end are added.
inline std::string Kqv(const std::map<int, std::string>& changes = {}, const std::string& eol = "\r\n") {
    std::vector<std::string> lines = kDefaultKqvLines;
    for (const auto& [n, text] : changes) {
        if (static_cast<std::size_t>(n) > lines.size()) {
            lines.resize(static_cast<std::size_t>(n));
        }
        lines[static_cast<std::size_t>(n) - 1] = text;
    }
    std::string content;
    for (const std::string& l : lines) {
        content += l + eol;
    }
    return content;
}

// A drawing near the converter's bound, accepted: 42 m sides with bars every
// 10 mm, about 20000 entities and a DXF of 10 MB.
inline std::string KqvBigButAccepted() {
    return Kqv(
        {{3, "3=42 42 2 0.4 1.5"}, {4, "4=2 2"}, {6, "6=16 8"}, {7, "7=8 0.2"}, {8, "8=12 0.01"}, {9, "9=14 0.01"}});
}

// The first `n` lines of the default example.
inline std::string KqvFirstLines(std::size_t n) {
    std::string content;
    for (std::size_t i = 0; i < n && i < kDefaultKqvLines.size(); ++i) {
        content += kDefaultKqvLines[i] + "\r\n";
    }
    return content;
}

}  // namespace fundo::testing
