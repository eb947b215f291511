#include "cli/import_tool.h"

#include <map>
#include <optional>
#include <set>
#include <utility>

#include "cli/reactions_tool.h"
#include "model/file_io.h"
#include "model/numbers.h"
#include "model/problem.h"
#include "project/project.h"
#include "project/project_run.h"

namespace fundo {

namespace {

struct ImportSettings {
    ReactionSettings reactions;
    std::string templateFile, outFile;
    std::optional<double> percent;
};

std::vector<ToolOption> ImportOptions(ImportSettings& s) {
    std::vector<ToolOption> table = ReactionOptions(s.reactions, "--import", false);
    auto file = [](std::string& field) {
        return [&field](const std::string& v) {
            field = v;
            return !v.empty();
        };
    };
    // The three a project needs first, then how the table maps, then the grouping.
    std::vector<ToolOption> options = {table[0],
                                       {"--template", "TỆP.FDO", file(s.templateFile), "một tệp số liệu"},
                                       {"--out", "CÔNGTRÌNH", file(s.outFile), "một tên tệp"}};
    options.insert(options.end(), table.begin() + 1, table.end());
    options.push_back({"--group", "PHẦNTRĂM",
                       [&s](const std::string& v) {
                           const auto p = ParseNumber(v);
                           if (!p || !(*p >= 0 && *p <= 100)) {
                               return false;
                           }
                           s.percent = *p;
                           return true;
                       },
                       "một số từ 0 đến 100"});
    return options;
}

std::string Usage() {
    ImportSettings unused;
    return ToolUsage(ImportOptions(unused), 3);
}

// The template's column as the project's section: the data file's text
// read as a number, above 0.
std::optional<Section> TemplateSection(const Problem& p) {
    auto positive = [](const std::string& text) -> std::optional<double> {
        const auto v = ParseNumber(text);
        return v && *v > 0 ? v : std::nullopt;
    };
    Section s;
    if (p.options.footingShape == FootingShape::CircularColumn) {
        const auto d = positive(p.column.DZC);
        if (!d) {
            return std::nullopt;
        }
        s.circular = true;
        s.DZC = *d;
        return s;
    }
    const auto b = positive(p.column.BXC);
    const auto a = positive(p.column.AYC);
    if (!b || !a) {
        return std::nullopt;
    }
    s.BXC = *b;
    s.AYC = *a;
    return s;
}

// One column per joint, in the order the joints first appear. A joint of
// the same label on two stories is two columns, the second and later
// named with their story; a label still taken gets a number.
std::vector<ProjectColumn> ColumnsOf(const std::vector<reactions::Reaction>& rows, const Section& section) {
    std::vector<ProjectColumn> columns;
    std::map<std::pair<std::string, std::string>, std::size_t> index;  // (story, joint) → column
    std::set<std::string> labels;
    for (const reactions::Reaction& row : rows) {
        const auto key = std::make_pair(row.story, row.joint);
        auto it = index.find(key);
        if (it == index.end()) {
            std::string label = row.joint;
            if (labels.count(label) && !row.story.empty()) {
                label = row.joint + " (" + row.story + ")";
            }
            // Bounded: each try below is a label no column has yet, or
            // the next number; there are fewer columns than rows.
            for (std::size_t n = 2; labels.count(label) && n <= rows.size() + 1; ++n) {
                label = row.joint + " #" + std::to_string(n);
            }
            ProjectColumn c;
            c.label = label;
            c.section = section;
            labels.insert(label);
            it = index.emplace(key, columns.size()).first;
            columns.push_back(std::move(c));
        }
        // The tables mark no combination as a service one: every row is a
        // design load until the engineer says otherwise in the project.
        const reactions::FootingLoads& l = row.loads;
        columns[it->second].combinations.push_back(
            {row.combination, CombinationKind::Design, {l.Nz, l.Qx, l.Qy, l.Mx, l.My}});
    }
    return columns;
}

std::string BaseName(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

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

int RunImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    ImportSettings settings;
    const std::vector<ToolOption> options = ImportOptions(settings);
    const std::string usage = Usage();
    if (!ParseValueOptions(args, options, usage, err)) {
        return 2;
    }
    if (settings.reactions.table.empty() || settings.templateFile.empty() || settings.outFile.empty()) {
        err << usage;
        return 2;
    }

    // The template first: its units decide those of the loads.
    Project project;
    project.templateName = BaseName(settings.templateFile);
    Problem base;
    try {
        project.templateText = ReadWholeFile(settings.templateFile);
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
    reactions::Mapping& mapping = settings.reactions.mapping;
    mapping.intoForce = reactions::ParseForceUnit(base.units.forceLabel());
    mapping.intoLength = reactions::ParseLengthUnit(base.units.lengthLabel());

    const std::optional<ImportedTable> imported = ImportTable(settings.reactions, err);
    if (!imported) {
        return 2;
    }
    const std::vector<reactions::Reaction>& rows = imported->result.rows;
    if (rows.empty()) {
        err << "Không đọc được dòng nào của bảng phản lực " << settings.reactions.table << "\n";
        return 2;
    }

    project.title = base.title;
    if (settings.percent) {
        project.grouping.percent = *settings.percent;
    }
    project.columns = ColumnsOf(rows, *section);
    for (const std::string& problem : GroupColumns(project)) {
        err << problem << "\n";
    }
    try {
        WriteProjectFile(project, settings.outFile);
    } catch (const FileError& e) {
        err << "Không ghi được tệp " << e.path() << ": " << e.reason() << "\n";
        return 2;
    }
    out << "Đã ghi công trình " << settings.outFile << ": " << project.columns.size() << " cột, " << rows.size()
        << " tổ hợp, " << project.types.size() << " kiểu móng\n";
    return 0;
}

}  // namespace fundo
