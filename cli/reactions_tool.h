#pragma once

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/calc_tool.h"
#include "reactions/reactions.h"

namespace fundo {

// True when the arguments ask for `fundo-calc --read-reactions`.
bool AsksReadReactions(const std::vector<std::string>& args);

// `fundo-calc --read-reactions BẢNG [--vertical TÊN] [--moments TÊN,TÊN]
// [--sign +|-] [--units LỰC,DÀI] [--to LỰC,DÀI]`: the layout and the rows
// as JSON on `out`, every unread row on `err`. Returns 0 when a row was
// read, 2 when none could be or the arguments are wrong.
int RunReadReactions(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// What the options of a reaction table set: the table and how it maps.
struct ReactionSettings {
    std::string table;
    reactions::Mapping mapping;
};

// The table under `tableOption`, then --vertical, --moments, --sign,
// --units and, when `withTo`, --to; each takes a value.
std::vector<ToolOption> ReactionOptions(ReactionSettings& s, const char* tableOption, bool withTo);

// "Cách dùng: fundo-calc …": the first `required` options bare, the rest in brackets.
std::string ToolUsage(const std::vector<ToolOption>& options, std::size_t required);

// Every argument an option of `options` followed by its value, each
// option once. False, with the reason and the usage on `err`, otherwise.
bool ParseValueOptions(const std::vector<std::string>& args, const std::vector<ToolOption>& options,
                       const std::string& usage, std::ostream& err);

struct ImportedTable {
    reactions::RawTable table;
    reactions::ImportResult result;  // `unread` holds the reader's lines too
};

// Reads and recognises the table. Every unread row goes on `err` in line
// order; nothing when the table cannot be read or recognised (the reason
// on `err`). A recognised table may still have no row.
std::optional<ImportedTable> ImportTable(const ReactionSettings& settings, std::ostream& err);

}  // namespace fundo
