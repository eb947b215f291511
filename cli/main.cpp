// fundo-calc: loads a data file and runs the calculation without windows,
// writing the same reports beside the data file as the desktop program.
#include <cstdio>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "cli/calc_tool.h"
#include "model/file_io.h"

int main(int argc, char** argv) {
    fundo::UseUtf8Console();
    try {
        std::vector<std::string> args = fundo::ProgramArguments(argc, argv);
        return fundo::RunCalcTool(args, std::cout, std::cerr);
    } catch (const std::bad_alloc&) {
        // Nothing is half-written: every file goes through a temporary file.
        std::fputs("Không đủ bộ nhớ để tiếp tục\n", stderr);
        return 2;
    }
}
