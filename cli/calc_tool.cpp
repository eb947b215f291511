/*
 * Runs the command line of fundo-calc: the arguments choose between printing a table of reactions,
 * importing one into a project, running a project, resaving a data file and calculating it. The
 * two table modes are recognised first and parse their own arguments; the others share one option
 * table whose setters write into a CalcSettings. For a data file, the answers are queued and the
 * notice handler is installed before loading, because the loader gets the same user interface as
 * the calculation. Results go to `out` and messages to `err`, while the notices are also gathered
 * in a list that can be written to a file.
 */
#include "cli/calc_tool.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <sstream>
#include <utility>

#include "cli/import_tool.h"
#include "cli/reactions_tool.h"
#include "engine/calculation.h"
#include "engine/current_codes.h"
#include "engine/report_current_codes.h"
#include "model/data_file.h"
#include "model/file_io.h"
#include "model/numbers.h"
#include "model/problem.h"
#include "model/scripted_ui.h"
#include "model/text.h"
#include "project/project.h"
#include "project/project_run.h"
#include "project/project_schedule.h"

namespace fundo {

namespace {

// What the options set.
struct CalcSettings {
    // An empty name stands for an option that was not given; an option given with an empty value
    // ends up the same.
    std::string answersFile, noticesFile, resaveFile, projectFile, xlsxFile;
    bool json = false;
};

// The notices, a line each, to `noticesFile` when one is named; false
// (said on `err`) when it cannot be written.
bool WriteNoticesFile(const std::string& noticesFile, const std::vector<std::string>& notices, std::ostream& err) {
    // Having no file to write counts as success, so callers need not test for one.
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
}

// The setters keep references into `c`, so `c` must outlive the returned table and stay where it
// is.
std::vector<ToolOption> CalcOptions(CalcSettings& c) {
    // The inner lambda's reference is bound to the member of `c` itself, not to this parameter, so
    // it stays valid after the outer call returns.
    auto file = [](std::string& field) {
        return [&field](const std::string& v) {
            field = v;
            return true;
        };
    };
    return {
        {"--answers", "TỆP", file(c.answersFile)},
        {"--notices", "TỆP", file(c.noticesFile)},
        {"--json", "",
         [&c](const std::string&) {
             c.json = true;
             return true;
         }},
        {"--resave", "RA.FDO", file(c.resaveFile)},
        {"--project", "CÔNGTRÌNH", file(c.projectFile)},
        {"--xlsx", "RA.xlsx", file(c.xlsxFile)},
    };
}

std::string Usage() {
    // Only needed to build the table; the setters are not called here.
    CalcSettings unused;
    std::string s = "Cách dùng: fundo-calc";
    for (const ToolOption& option : CalcOptions(unused)) {
        // A project takes the place of the data file: its own line.
        if (std::string(option.name) != "--project" && std::string(option.name) != "--xlsx") {
            s += std::string(" [") + option.name + (option.value.empty() ? "" : " " + option.value) + "]";
        }
    }
    return s + " [--] TỆP.FDO\n       fundo-calc --project CÔNGTRÌNH [--xlsx RA.xlsx] [--json] [--notices TỆP]\n";
}

std::string JsonNumber(double v) { return FormatGeneral(v); }

void PrintJson(std::ostream& out, const Problem& p, bool ranToEnd, const CalculationRecord& record,
               const std::optional<CurrentCodeRun>& codes) {
    const auto& w = p.work;
    const auto& r = p.results;
    out << "{\n";
    out << "  \"ranToEnd\": " << (ranToEnd ? "true" : "false") << ",\n";
    out << "  \"BXM\": " << JsonNumber(w.BXM) << ",\n";
    out << "  \"AYM\": " << JsonNumber(w.AYM) << ",\n";
    out << "  \"HZM\": " << JsonNumber(w.HZM) << ",\n";
    out << "  \"AsX\": " << JsonNumber(r.AsX) << ",\n";
    out << "  \"AsY\": " << JsonNumber(r.AsY) << ",\n";
    // The settlement is held in the problem's own length unit, so it is multiplied by that unit's
    // factor to centimetres.
    out << "  \"settlementCm\": " << JsonNumber(r.totalSettlement * p.units.lengthToCm()) << ",\n";
    out << "  \"reports\": {";
    const std::pair<const char*, const std::string*> reports[] = {
        {"RTC", &r.reportRtc}, {"CLN", &r.reportCln}, {"LUN", &r.reportLun}, {"CLM", &r.reportClm},
        {"TCV", &r.reportCodes}};
    // Chooses the separator before each entry and afterwards tells whether any entry was written:
    // with none, the object closes on the same line as {}.
    bool first = true;
    for (const auto& [name, path] : reports) {
        // A report the run never wrote, or could not write, is not listed.
        if (path->empty() || !FileExists(*path)) {
            continue;
        }
        out << (first ? "\n" : ",\n") << "    \"" << name << "\": " << JsonQuoted(*path);
        first = false;
    }
    out << (first ? "}," : "\n  },") << "\n";
    out << "  \"record\": " << RecordJson(record, 2) << ",\n";
    // The current codes need the working values: none when the input was refused.
    out << "  \"currentCode\": " << (codes ? CurrentCodeJson(*codes, record, 2) : "null") << "\n";
    out << "}\n";
}

// fundo-calc --project: every type of the project designed and checked.
// 0 when every type holds, 1 when one does not or a calculation stopped,
// 2 when the project cannot be read or run.
// With `xlsxFile`, the schedule of footings is also written there.
int RunProjectTool(const std::string& path, bool json, const std::string& noticesFile, const std::string& xlsxFile,
                   std::ostream& out, std::ostream& err) {
    Project project;
    std::vector<std::string> notices;
    try {
        ReadProjectFile(path, project, notices);
    } catch (const FileError& e) {
        err << "Không đọc được tệp " << e.path() << ": " << e.reason() << "\n";
        return 2;
    } catch (const ProjectError& e) {
        err << e.what() << "\n";
        return 2;
    }
    const ProjectResult result = RunProject(project);
    // The order is kept in the notices file too: the reader's notices, then the warnings of the
    // run, then its problems.
    notices.insert(notices.end(), result.warnings.begin(), result.warnings.end());
    notices.insert(notices.end(), result.problems.begin(), result.problems.end());
    for (const auto& n : notices) {
        err << n << "\n";
    }
    // Written before the problems are looked at, so that a run that fails on them still leaves its
    // notices file.
    if (!WriteNoticesFile(noticesFile, notices, err)) {
        return 2;
    }
    // A problem ends with 2 before any result is printed; a type that does not hold is itself a
    // result and gives 1 at the end.
    if (!result.problems.empty()) {
        return 2;
    }
    // The template was read by the run already: its units are those of every size.
    const UnitSystem units = TemplateProblem(project).units;
    const FootingSchedule schedule = BuildFootingSchedule(project, result);
    // A cancelled run writes no workbook, though its result is still printed below.
    if (!xlsxFile.empty() && !result.cancelled) {
        try {
            WriteFootingScheduleXlsx(schedule, xlsxFile);
        } catch (const FileError& e) {
            err << "Không ghi được tệp " << e.path() << ": " << e.reason() << "\n";
            return 2;
        }
    }
    out << (json ? ProjectResultJson(result, units, &schedule) : ProjectResultText(result, units, &schedule));
    const bool allHold =
        std::all_of(result.types.begin(), result.types.end(), [](const TypeResult& t) { return t.holds; });
    return allHold ? 0 : 1;
}

}  // namespace

// Compares the exact spelling with the names recorded so far, so one `given` list must serve the
// whole walk over the arguments. With "--json --json" the first use is recorded and the second is
// refused.
bool FirstUse(std::vector<std::string>& given, const std::string& option, std::ostream& err) {
    if (std::find(given.begin(), given.end(), option) != given.end()) {
        err << "Tham số " << option << " được cho hai lần\n";
        return false;
    }
    given.push_back(option);
    return true;
}

// The lines are appended in file order behind any answers already queued, so this must run before
// anything that prompts.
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

// The reset comes first so that nothing of an earlier problem mixes with the file. A FileError is
// reported here, but a format error only turns into false, as the reader has already told `ui`.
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
    // These modes take the whole argument list, with options the table below does not know, so
    // they must be tried before it is parsed. When both are asked for, reading reactions wins.
    if (AsksReadReactions(args)) {
        return RunReadReactions(args, out, err);
    }
    if (AsksImport(args)) {
        return RunImport(args, out, err);
    }
    CalcSettings settings;
    const std::vector<ToolOption> options = CalcOptions(settings);
    const std::string usage = Usage();
    std::string dataFile;
    bool optionsEnded = false;
    std::vector<std::string> given;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (optionsEnded || a == "--") {
            // After "--" every argument is a file name, even one starting with "-".
            if (!optionsEnded) {
                // Only the first "--" is a marker; a second one comes through the branch below as
                // a file name.
                optionsEnded = true;
            } else if (dataFile.empty()) {
                dataFile = a;
            } else {
                err << usage;
                return 2;
            }
            continue;
        }
        // The whole argument must equal the name: "--json=1" matches nothing and is refused as
        // invalid further down.
        const auto option = std::find_if(options.begin(), options.end(),
                                         [&](const ToolOption& o) { return a == o.name; });
        if (option != options.end()) {
            if (!FirstUse(given, a, err)) {
                err << usage;
                return 2;
            }
            // An option that needs a value cannot be the last argument.
            if (!option->value.empty() && i + 1 >= args.size()) {
                err << usage;
                return 2;
            }
            // The next argument is taken unseen, so "--answers --json" names a file "--json" and
            // does not switch JSON on. The result of the setter is not looked at because every
            // setter in this table returns true.
            option->set(option->value.empty() ? std::string() : args[++i]);
        } else if (a == "--help" || a == "-h") {
            out << usage;
            // A lone "-" is not an option and goes on to be the data file's name. Arguments are
            // judged in turn, so a bad one before --help is reported instead of the help.
            return 0;
        } else if (!a.empty() && a[0] == '-' && a != "-") {
            err << "Tham số không hợp lệ: " << a << "\n" << usage;
            return 2;
        } else if (dataFile.empty()) {
            dataFile = a;
        } else {
            err << usage;
            return 2;
        }
    }
    if (!settings.projectFile.empty()) {
        // A project takes the place of the data file, so a file name, answers or a resave beside
        // it is refused rather than passed over.
        if (!dataFile.empty() || !settings.answersFile.empty() || !settings.resaveFile.empty()) {
            err << usage;
            return 2;
        }
        return RunProjectTool(settings.projectFile, settings.json, settings.noticesFile, settings.xlsxFile, out,
                              err);
    }
    // The workbook holds the schedule of a project, so the option means nothing for a single data
    // file.
    if (!settings.xlsxFile.empty()) {
        err << usage;
        return 2;
    }
    if (dataFile.empty()) {
        err << usage;
        return 2;
    }
    const std::string& answersFile = settings.answersFile;
    const std::string& noticesFile = settings.noticesFile;
    const std::string& resaveFile = settings.resaveFile;
    const bool json = settings.json;

    ScriptedUserInterface ui;
    std::vector<std::string> notices;
    // Set before loading, so that notices raised while reading are shown and kept as well.
    ui.onNotice = [&](const std::string& text) {
        err << text << "\n";
        notices.push_back(text);
    };
    if (!LoadAnswers(answersFile, ui, err)) {
        return 2;
    }
    auto writeNotices = [&] { return WriteNoticesFile(noticesFile, notices, err); };

    Problem problem;
    if (!LoadProblem(dataFile, problem, ui, err)) {
        // The result is ignored because the exit code is 2 either way.
        writeNotices();
        return 2;
    }

    // A resave ends here without calculating, so --json prints nothing with it. It returns 0 only
    // when both the data file and any notices file were written.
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

    CalculationRecord record;
    // Not const: a run that reached its end is still counted as stopped when the fifth report
    // cannot be written.
    bool ranToEnd = RunCalculation(problem, ui, &record);
    // The fifth report, by the current codes, follows every run that got
    // past the validation, with the file's inputs.
    std::optional<CurrentCodeRun> codes;
    if (CurrentCodesCanRun(record)) {
        try {
            codes = WriteCurrentCodeReport(problem, record);
        } catch (const FileError& e) {
            ui.ShowNotice("Không ghi được tệp kết quả " + e.path() + " : " + e.reason());
            // Only the file failed, so the checks are run again for their results alone, and the
            // JSON still carries them.
            codes = RunCurrentCodes(problem, problem.currentCode);
            ranToEnd = false;
        }
    }
    if (json) {
        PrintJson(out, problem, ranToEnd, record, codes);
    }
    // The JSON is out by now, so exit code 2 from here can come with complete output.
    if (!writeNotices()) {
        return 2;
    }
    return ranToEnd ? 0 : 1;
}

}  // namespace fundo
