#include "cli/calc_tool.h"

#include <algorithm>
#include <iterator>
#include <sstream>
#include <utility>

#include "engine/calculation.h"
#include "model/data_file.h"
#include "model/file_io.h"
#include "model/numbers.h"
#include "model/problem.h"
#include "model/scripted_ui.h"
#include "model/text.h"

namespace fundo {

namespace {

const char* kUsage = "Cách dùng: fundo-calc [--answers TỆP] [--notices TỆP] [--json] [--resave RA.FDO] [--] TỆP.FDO\n";

std::string JsonString(const std::string& s) {
    std::string out = "\"";
    for (const char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += ch;
                }
        }
    }
    return out + "\"";
}

std::string JsonNumber(double v) { return FormatGeneral(v); }

void PrintJson(std::ostream& out, const Problem& p, bool ranToEnd) {
    const auto& w = p.work;
    const auto& r = p.results;
    out << "{\n";
    out << "  \"ranToEnd\": " << (ranToEnd ? "true" : "false") << ",\n";
    out << "  \"BXM\": " << JsonNumber(w.BXM) << ",\n";
    out << "  \"AYM\": " << JsonNumber(w.AYM) << ",\n";
    out << "  \"HZM\": " << JsonNumber(w.HZM) << ",\n";
    out << "  \"AsX\": " << JsonNumber(r.AsX) << ",\n";
    out << "  \"AsY\": " << JsonNumber(r.AsY) << ",\n";
    out << "  \"settlementCm\": " << JsonNumber(r.totalSettlement * p.units.lengthToCm()) << ",\n";
    out << "  \"reports\": {";
    const std::pair<const char*, const std::string*> reports[] = {
        {"RTC", &r.reportRtc}, {"CLN", &r.reportCln}, {"LUN", &r.reportLun}, {"CLM", &r.reportClm}};
    bool first = true;
    for (const auto& [name, path] : reports) {
        // A report the run never wrote, or could not write, is not listed.
        if (path->empty() || !FileExists(*path)) {
            continue;
        }
        out << (first ? "\n" : ",\n") << "    \"" << name << "\": " << JsonString(*path);
        first = false;
    }
    out << (first ? "}\n" : "\n  }\n");
    out << "}\n";
}

}  // namespace

bool FirstUse(std::vector<std::string>& given, const std::string& option, std::ostream& err) {
    if (std::find(given.begin(), given.end(), option) != given.end()) {
        err << "Tham số " << option << " được cho hai lần\n";
        return false;
    }
    given.push_back(option);
    return true;
}

bool LoadAnswers(const std::string& answersFile, ScriptedUserInterface& ui, std::ostream& err) {
    if (answersFile.empty()) {
        return true;
    }
    try {
        for (auto& line : SplitLines(ReadWholeFile(answersFile))) {
            ui.valueAnswers.push_back(std::move(line));
        }
    } catch (const FileError& e) {
        err << "Không đọc được tệp " << e.path() << ": " << e.reason() << "\n";
        return false;
    }
    return true;
}

bool LoadProblem(const std::string& dataFile, Problem& problem, UserInterface& ui, std::ostream& err) {
    ResetProblem(problem);
    try {
        return ReadDataFile(problem, dataFile, ui) == ReadResult::Loaded;
    } catch (const FileError& e) {
        err << "Không đọc được tệp " << e.path() << ": " << e.reason() << "\n";
        return false;
    }
}

int RunCalcTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string answersFile;
    std::string noticesFile;
    std::string resaveFile;
    std::string dataFile;
    bool json = false;
    bool optionsEnded = false;
    std::vector<std::string> given;
    // Options followed by a file name.
    const std::pair<const char*, std::string*> valueOptions[] = {
        {"--answers", &answersFile}, {"--notices", &noticesFile}, {"--resave", &resaveFile}};
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (optionsEnded || a == "--") {
            // After "--" every argument is a file name, even one starting with "-".
            if (!optionsEnded) {
                optionsEnded = true;
            } else if (dataFile.empty()) {
                dataFile = a;
            } else {
                err << kUsage;
                return 2;
            }
            continue;
        }
        const auto withValue = std::find_if(std::begin(valueOptions), std::end(valueOptions),
                                            [&](const auto& option) { return a == option.first; });
        if ((withValue != std::end(valueOptions) || a == "--json") && !FirstUse(given, a, err)) {
            err << kUsage;
            return 2;
        }
        if (withValue != std::end(valueOptions)) {
            if (i + 1 >= args.size()) {
                err << kUsage;
                return 2;
            }
            *withValue->second = args[++i];
        } else if (a == "--json") {
            json = true;
        } else if (a == "--help" || a == "-h") {
            out << kUsage;
            return 0;
        } else if (!a.empty() && a[0] == '-' && a != "-") {
            err << "Tham số không hợp lệ: " << a << "\n" << kUsage;
            return 2;
        } else if (dataFile.empty()) {
            dataFile = a;
        } else {
            err << kUsage;
            return 2;
        }
    }
    if (dataFile.empty()) {
        err << kUsage;
        return 2;
    }

    ScriptedUserInterface ui;
    std::vector<std::string> notices;
    ui.onNotice = [&](const std::string& text) {
        err << text << "\n";
        notices.push_back(text);
    };
    if (!LoadAnswers(answersFile, ui, err)) {
        return 2;
    }
    auto writeNotices = [&]() -> bool {
        if (noticesFile.empty()) {
            return true;
        }
        std::string text;
        for (const auto& n : notices) {
            text += n + "\n";
        }
        try {
            WriteFileAtomically(noticesFile, text);
        } catch (const FileError& e) {
            err << "Không ghi được tệp " << e.path() << ": " << e.reason() << "\n";
            return false;
        }
        return true;
    };

    Problem problem;
    if (!LoadProblem(dataFile, problem, ui, err)) {
        writeNotices();
        return 2;
    }

    if (!resaveFile.empty()) {
        try {
            WriteDataFile(problem, resaveFile);
        } catch (const FileError& e) {
            err << "Không ghi được tệp " << e.path() << ": " << e.reason() << "\n";
            writeNotices();
            return 2;
        }
        return writeNotices() ? 0 : 2;
    }

    const bool ranToEnd = RunCalculation(problem, ui);
    if (json) {
        PrintJson(out, problem, ranToEnd);
    }
    if (!writeNotices()) {
        return 2;
    }
    return ranToEnd ? 0 : 1;
}

}  // namespace fundo
