#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace fundo {

// True when the arguments ask for `fundo-calc --import`.
bool AsksImport(const std::vector<std::string>& args);

// `fundo-calc --import BẢNG --template TỆP.FDO --out CÔNGTRÌNH
// [--vertical TÊN] [--moments TÊN,TÊN] [--sign +|-] [--units LỰC,DÀI]
// [--group PHẦNTRĂM] [--cases] [--map TÊN=TÊN,...]`: a project of one
// column per joint of the table, its rows the column's combinations in the
// template's units, grouped into types, written to CÔNGTRÌNH. With
// --cases the rows are the columns' load cases, renamed by --map, and the
// project takes the built-in preset of rules. Every unread row on `err`.
// Returns 0 when the project was written, 2 when no row could be read (or
// none is a load case), the template or the project file fails, or the
// arguments are wrong.
int RunImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace fundo
