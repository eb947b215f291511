// sheetconv: the footing's converter parameter file to a DXF drawing.
#include <cstdio>
#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "model/file_io.h"
#include "sheetconv/converter.h"

int main(int argc, char** argv) {
    fundo::UseUtf8Console();
    try {
        const std::vector<std::string> args = fundo::ProgramArguments(argc, argv);
        return fundo::RunSheetConverter(args, std::cout, std::cerr);
    } catch (const std::bad_alloc&) {
        // Nothing is half-written: the DXF goes through a temporary file.
        std::fputs("Không đủ bộ nhớ để tiếp tục\n", stderr);
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Lỗi: %s\n", e.what());
        return 2;
    }
}
