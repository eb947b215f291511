#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace fundo {

// True when the arguments ask for `fundo-calc --read-reactions`.
bool AsksReadReactions(const std::vector<std::string>& args);

// `fundo-calc --read-reactions BẢNG [--vertical TÊN] [--moments TÊN,TÊN]
// [--sign +|-] [--units LỰC,DÀI] [--to LỰC,DÀI]`: the layout and the rows
// as JSON on `out`, every unread row on `err`. Returns 0 when a row was
// read, 2 when none could be or the arguments are wrong.
int RunReadReactions(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace fundo
