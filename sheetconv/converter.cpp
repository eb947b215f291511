/*
 * Turns command-line arguments into one conversion: pick the input and output names, read and
 * check the parameters, then build the drawing and write it as DXF. Each stage returns exit code 2
 * on the failures it handles, so a bad argument or parameter file is reported before the output is
 * touched. Names stay UTF-8 strings and become paths only for file system work.
 */
#include "sheetconv/converter.h"

#include <filesystem>

#include "model/file_io.h"
#include "sheetconv/dxf_output.h"
#include "sheetconv/footing_sheet.h"
#include "sheetconv/parameter_file.h"

namespace fundo {

namespace {

const char* const kUsage =
    "Cách dùng: sheetconv TỆP.kqv [RA.dxf]\n"
    "Đọc tệp tham số bản vẽ móng (.kqv) và ghi bản vẽ cốt thép dạng DXF R12,\n"
    "kích thước thật theo mm. Mặc định RA.dxf nằm cạnh tệp tham số, cùng tên.\n";

// Names are UTF-8 text; a path made from narrow text would read it in
// Windows' ANSI code page and lose the Vietnamese letters.
std::filesystem::path PathOf(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

}  // namespace

std::string DefaultDxfPath(const std::string& parameterFile) {
    std::filesystem::path path = PathOf(parameterFile);
    // A name without an extension gains one: "mong" gives "mong.dxf".
    path.replace_extension(".dxf");
    const std::u8string utf8 = path.u8string();
    return std::string(utf8.begin(), utf8.end());
}

int RunSheetConverter(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> files;
    bool optionsEnded = false;
    for (const std::string& a : args) {
        if (!optionsEnded && (a == "--help" || a == "-h")) {
            out << kUsage;
            return 0;
        }
        // Only the first "--" is dropped; after it "-a.kqv" or a second "--" is a file name. A
        // lone "-" is one anywhere.
        if (!optionsEnded && a == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && a.size() > 1 && a[0] == '-') {
            err << "Tham số không hợp lệ: " << a << "\n" << kUsage;
            return 2;
        } else {
            files.push_back(a);
        }
    }
    if (files.empty() || files.size() > 2) {
        err << kUsage;
        return 2;
    }
    const std::string& input = files[0];
    const std::string output = files.size() == 2 ? files[1] : DefaultDxfPath(input);
    std::error_code ec;
    // Compares the files themselves, so "./a.kqv" and a link to it also match. An output that does
    // not exist yet gives false, and ec is ignored because later steps report unreadable files.
    if (std::filesystem::equivalent(PathOf(input), PathOf(output), ec)) {
        err << "Tệp DXF không được trùng với tệp tham số: " << output << "\n";
        return 2;
    }

    ConverterParameters params;
    try {
        params = ReadParameterFile(input);
        CheckFootingSheetSize(params);
    } catch (const ParameterFileError& e) {
        err << "Tệp tham số hỏng: " << input << ", dòng " << e.line() << ": " << e.detail() << "\n";
        return 2;
    } catch (const FileError& e) {
        err << "Không đọc được tệp tham số: " << input << " (" << e.reason() << ")\n";
        return 2;
    }

    try {
        // A folder, a device node or a fifo is refused before any drawing.
        ReplaceableTarget(output);
        // The sheet is built before WriteDxf starts, so no temporary file exists during the
        // drawing.
        WriteDxf(BuildFootingSheet(params), output);
    } catch (const FileError& e) {
        err << "Không ghi được tệp DXF: " << output << " (" << e.reason() << ")\n";
        return 2;
    }
    // Reached only after the rename, so a printed path names a complete file.
    out << output << "\n";
    return 0;
}

}  // namespace fundo
