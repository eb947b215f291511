/*
 * Builds a project file from a table of reactions and a template data file. The option table
 * extends the one for reading reactions, and its setters fill one ImportSettings. RunImport takes
 * out the flag --cases, parses the rest as option and value pairs, reads the template, imports the
 * table, turns the rows into columns, groups them and writes the project. The template must come
 * before the table, because its units are put into the mapping that converts the loads. A failure
 * at any step before the write leaves no project file written.
 */
#include "cli/import_tool.h"

#include <optional>

#include "cli/reactions_tool.h"
#include "model/file_io.h"
#include "model/numbers.h"
#include "model/problem.h"
#include "project/project.h"
#include "project/project_import.h"
#include "project/project_run.h"

namespace fundo {

namespace {

// An empty name or optional means the option was not given, which is how RunImport finds missing
// options and leaves defaults alone.
struct ImportSettings {
    ReactionSettings reactions;
    std::string templateFile, outFile;
    std::optional<double> percent;
    bool cases = false;  // the rows are load cases
    std::optional<CaseNameMap> caseNames;
    std::string mapError;
};

// The setters refer to members of `s`, which must outlive the table.
std::vector<ToolOption> ImportOptions(ImportSettings& s) {
    // The last argument leaves out --to, since the footing's units come from the template here.
    std::vector<ToolOption> table = ReactionOptions(s.reactions, "--import", false);
    auto file = [](std::string& field) {
        return [&field](const std::string& v) {
            field = v;
            // An empty name is refused at once, so the user is told what was expected.
            return !v.empty();
        };
    };
    // The three a project needs first, then how the table maps, then the grouping.
    std::vector<ToolOption> options = {table[0],
                                       {"--template", "TỆP.FDO", file(s.templateFile), "một tệp số liệu"},
                                       {"--out", "CÔNGTRÌNH", file(s.outFile), "một tên tệp"}};
    // Starts at the second entry because the first, the table option itself, is already in front.
    options.insert(options.end(), table.begin() + 1, table.end());
    options.push_back({"--group", "PHẦNTRĂM",
                       [&s](const std::string& v) {
                           const auto p = ParseNumber(v);
                           // Both ends are allowed. Written as a negated range so that NaN, which
                           // fails every comparison, is refused too.
                           if (!p || !(*p >= 0 && *p <= 100)) {
                               return false;
                           }
                           s.percent = *p;
                           return true;
                       },
                       "một số từ 0 đến 100"});
    // --cases takes no value: RunImport takes it out before the others are read.
    options.push_back({"--cases", "", [](const std::string&) { return false; }, ""});
    options.push_back({"--map", "TÊN=TÊN,...",
                       [&s](const std::string& v) {
                           s.caseNames = ParseCaseNameMap(v, s.mapError);
                           return s.caseNames.has_value();
                       },
                       "TÊNBẢNG=TÊNTỔHỢP, cách nhau bởi dấu phẩy"});
    return options;
}

std::string Usage() {
    ImportSettings unused;
    // The 3 is the number of options ImportOptions puts first, which are shown without brackets;
    // the two must change together.
    return ToolUsage(ImportOptions(unused), 3);
}

std::string BaseName(const std::string& path) {
    // Either separator counts on every platform: "C:\a/b.fdo" gives "b.fdo". A path without one is
    // returned whole, and one ending in a separator gives an empty name.
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Takes the flag --cases out of `args`, walking them as option and value
// pairs so that a value spelled "--cases" stays a value. False, with the
// reason on `err`, when it is given twice.
bool TakeCasesFlag(std::vector<std::string>& args, bool& cases, const std::string& usage, std::ostream& err) {
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--cases") {
            if (cases) {
                err << "Tham số --cases được cho hai lần\n" << usage;
                return false;
            }
            cases = true;
            continue;
        }
        rest.push_back(args[i]);
        if (i + 1 < args.size() && args[i + 1] != "--cases") {
            rest.push_back(args[++i]);
        }
    }
    args = std::move(rest);
    return true;
}

}  // namespace

// Looks at every argument up to "--", whatever its place, so the option need not come first and
// even a value spelled "--import" counts.
bool AsksImport(const std::vector<std::string>& args) {
    for (const std::string& a : args) {
        if (a == "--") {
            return false;
        }
        if (a == "--import") {
            return true;
        }
    }
    return false;
}

int RunImport(const std::vector<std::string>& given, std::ostream& out, std::ostream& err) {
    ImportSettings settings;
    const std::vector<ToolOption> options = ImportOptions(settings);
    const std::string usage = Usage();
    std::vector<std::string> args = given;
    // The flag has to go first, because ParseValueOptions expects a value after every option and
    // would take the next argument for it.
    if (!TakeCasesFlag(args, settings.cases, usage, err) || !ParseValueOptions(args, options, usage, err)) {
        return 2;
    }
    // ParseValueOptions does not know which options are required, so that is checked here.
    if (settings.reactions.table.empty() || settings.templateFile.empty() || settings.outFile.empty()) {
        err << usage;
        return 2;
    }
    if (settings.caseNames && !settings.cases) {
        err << "Tham số --map chỉ dùng cùng --cases (các dòng của bảng là trường hợp tải)\n" << usage;
        return 2;
    }

    // The template first: its units decide those of the loads.
    Project project;
    project.templateName = BaseName(settings.templateFile);
    Problem base;
    try {
        project.templateText = ReadWholeFile(settings.templateFile);
        // Parsed from the text just stored in the project, inside the same try because either step
        // can fail.
        base = TemplateProblem(project);
    } catch (const FileError& e) {
        err << "Không đọc được tệp " << e.path() << ": " << e.reason() << "\n";
        return 2;
    } catch (const ProjectError& e) {
        err << e.what() << "\n";
        return 2;
    }
    const std::optional<Section> section = TemplateSection(base);
    if (!section) {
        err << "Tệp mẫu " << settings.templateFile << " không cho kích thước cột ("
            << (base.options.footingShape == FootingShape::CircularColumn ? "DZC" : "BXC, AYC")
            << " phải là số lớn hơn 0)\n";
        return 2;
    }
    // A reference into the settings, so the units set here are the ones ImportTable uses; they
    // must be set before that call.
    reactions::Mapping& mapping = settings.reactions.mapping;
    mapping.intoForce = reactions::ParseForceUnit(base.units.forceLabel());
    mapping.intoLength = reactions::ParseLengthUnit(base.units.lengthLabel());

    const std::optional<ImportedTable> imported = ImportTable(settings.reactions, err);
    if (!imported) {
        return 2;
    }
    const std::vector<reactions::Reaction>& rows = imported->result.rows;
    // ImportTable accepts a recognised table even when no row could be read, so the empty case is
    // caught here.
    if (rows.empty()) {
        err << "Không đọc được dòng nào của bảng phản lực " << settings.reactions.table << "\n";
        return 2;
    }

    project.title = base.title;
    // Without --group the project keeps its own default percentage.
    if (settings.percent) {
        project.grouping.percent = *settings.percent;
    }
    // Counts the rows for the closing message: with 10 rows read and 3 refused as load cases it
    // says 7.
    std::size_t taken = rows.size();
    if (settings.cases) {
        LoadCaseColumns read = LoadCaseColumnsFromReactions(rows, *section, settings.caseNames.value_or(CaseNameMap{}));
        for (const reactions::RowProblem& p : read.refused) {
            err << "Dòng " << p.line << ": " << p.reason << "\n";
        }
        taken -= read.refused.size();
        if (taken == 0) {
            err << "Không có dòng nào của bảng phản lực " << settings.reactions.table << " là một trường hợp tải\n";
            return 2;
        }
        project.columns = std::move(read.columns);
        project.combinationRules = PresetCombinationRules();
        // What the rules cannot build, said now rather than at the first run.
        for (const ProjectColumn& column : project.columns) {
            std::vector<std::string> warnings;
            // The combinations built are thrown away; only the warnings are wanted, and they do
            // not stop the import.
            BuildCombinations(column, project.combinationRules, warnings);
            for (const std::string& w : warnings) {
                err << w << "\n";
            }
        }
    } else {
        project.columns = ColumnsFromReactions(rows, *section);
    }
    // Needs the columns and the percentage in place, and must run before the types are counted for
    // the message below. What it returns is only reported; the project is still written.
    for (const std::string& problem : GroupColumns(project)) {
        err << problem << "\n";
    }
    try {
        WriteProjectFile(project, settings.outFile);
    } catch (const FileError& e) {
        err << "Không ghi được tệp " << e.path() << ": " << e.reason() << "\n";
        return 2;
    }
    out << "Đã ghi công trình " << settings.outFile << ": " << project.columns.size() << " cột, " << taken
        << (settings.cases ? " trường hợp tải, " : " tổ hợp, ") << project.types.size() << " kiểu móng\n";
    return 0;
}

}  // namespace fundo
