/*
 * Reads a table of support reactions and prints as JSON how it was understood and which loads it
 * gives. An option table fills the mapping in a ReactionSettings, ParseValueOptions walks the
 * arguments against it, ImportTable reads and converts the file, and PrintJson writes the outcome.
 * All but the printing is shared with the import tool, which is why the table option's name and
 * the presence of --to are parameters. The JSON goes to `out`; unread lines and refusals go to
 * `err`.
 */
#include "cli/reactions_tool.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "cli/calc_tool.h"
#include "engine/calculation_record.h"
#include "reactions/reactions.h"

namespace fundo {

namespace {

using reactions::AxisMap;
using reactions::Mapping;

std::string Upper(std::string s) {
    // The lambda takes an unsigned char because std::toupper is undefined for negative values,
    // which the bytes of accented letters have where char is signed.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
    return s;
}

// "FZ", "F3", "Z" → 2: the axis a force or moment column points along.
std::optional<int> AxisOf(const std::string& name, char kind) {
    const std::string u = Upper(name);
    std::string rest = u;
    // The letter is dropped only from a two-character name that starts with `kind`, which must be
    // a capital. For 'F', "fz" becomes "Z" and gives 2, while "MZ" stays whole and matches no
    // axis, so a moment column cannot pass for a force.
    if (u.size() == 2 && (u[0] == kind)) {
        rest = u.substr(1);
    }
    if (rest == "X" || rest == "1") {
        return 0;
    }
    if (rest == "Y" || rest == "2") {
        return 1;
    }
    if (rest == "Z" || rest == "3") {
        return 2;
    }
    return std::nullopt;
}

// "MX,MY", "-MZ,MX": the columns that give the footing's Mx and My.
bool SetMoments(const std::string& v, Mapping& m) {
    // Splits at the first comma only: "MX,MY,MZ" leaves "MY,MZ" as the second half, which names no
    // axis, so the text is refused.
    const std::size_t comma = v.find(',');
    if (comma == std::string::npos) {
        return false;
    }
    auto one = [](std::string s) -> std::optional<AxisMap> {
        AxisMap a;
        // Takes off a single sign. In "-MZ,MX" the first half becomes axis 2 reversed and the
        // second axis 0 as it stands; "--MX" leaves "-MX" and is refused.
        if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
            a.reversed = s[0] == '-';
            s.erase(0, 1);
        }
        const auto axis = AxisOf(s, 'M');
        if (!axis) {
            return std::nullopt;
        }
        a.axis = *axis;
        return a;
    };
    const auto x = one(v.substr(0, comma));
    const auto y = one(v.substr(comma + 1));
    // Both halves are checked before either is stored, so a refused text leaves the mapping as it
    // was.
    if (!x || !y) {
        return false;
    }
    m.footingX = x;
    m.footingY = y;
    return true;
}

// "kN,m", "tonf", "kN-m", "T,Mét": a force unit and maybe a length unit.
bool SetUnits(const std::string& v, std::optional<reactions::ForceUnit>& force,
              std::optional<reactions::LengthUnit>& length) {
    // With a comma both parts must be units: "kN,m" sets both, and one bad part changes neither.
    const std::size_t comma = v.find(',');
    if (comma != std::string::npos) {
        const auto f = reactions::ParseForceUnit(v.substr(0, comma));
        const auto l = reactions::ParseLengthUnit(v.substr(comma + 1));
        if (!f || !l) {
            return false;
        }
        force = f;
        length = l;
        return true;
    }
    // Without a comma the text is parsed as a whole and may name a force alone.
    const auto u = reactions::ParseUnits(v);
    if (!u) {
        return false;
    }
    force = u->force;
    // A text without a length leaves `length` as it was instead of clearing it.
    if (u->length) {
        length = u->length;
    }
    return true;
}

}  // namespace

// The setters refer to `s` and its mapping, and the option keeps `tableOption` as a bare pointer,
// so both must outlive the returned table.
std::vector<ToolOption> ReactionOptions(ReactionSettings& s, const char* tableOption, bool withTo) {
    Mapping& m = s.mapping;
    std::vector<ToolOption> options = {
        {tableOption, "BẢNG",
         [&s](const std::string& v) {
             s.table = v;
             return true;
         }},
        {"--vertical", "TÊN",
         [&m](const std::string& v) {
             // Stored before it is tested, so a refused name leaves the axis unset;
             // ParseValueOptions stops at that point.
             m.vertical = AxisOf(v, 'F');
             return m.vertical.has_value();
         },
         "FX, FY, FZ (hoặc F1, F2, F3)"},
        {"--moments", "TÊN,TÊN", [&m](const std::string& v) { return SetMoments(v, m); },
         "hai cột mô men cho Mx và My của móng, như MX,MY hoặc -MZ,MX"},
        {"--sign", "+|-",
         [&m](const std::string& v) {
             if (v != "+" && v != "-") {
                 return false;
             }
             m.reactions = v == "-";
             return true;
         },
         "- (bảng là phản lực gối, móng chịu ngược chiều) hoặc + (bảng là tải trọng lên móng)"},
        {"--units", "LỰC,DÀI", [&m](const std::string& v) { return SetUnits(v, m.force, m.length); },
         "đơn vị của bảng, như kN,m hoặc tonf,m hoặc kgf,cm"},
    };
    // Only for a caller that has no other source for the footing's units; the import tool takes
    // them from its template.
    if (withTo) {
        options.push_back({"--to", "LỰC,DÀI",
                           [&m](const std::string& v) { return SetUnits(v, m.intoForce, m.intoLength); },
                           "đơn vị của móng: T, KG hoặc KN và Mét, Cm hoặc Mm, như T,Mét"});
    }
    return options;
}

// The first `required` options are written bare and the rest in brackets, so the order of the
// table matters. With 1 the line begins "--read-reactions BẢNG [--vertical TÊN]".
std::string ToolUsage(const std::vector<ToolOption>& options, std::size_t required) {
    std::string s = "Cách dùng: fundo-calc";
    for (std::size_t i = 0; i < options.size(); ++i) {
        const ToolOption& option = options[i];
        const bool plain = i < required;
        s += std::string(plain ? " " : " [") + option.name + (option.value.empty() ? "" : " " + option.value) +
             (plain ? "" : "]");
    }
    return s + "\n";
}

// Every option here takes a value, so the arguments are read strictly in pairs. It stops at the
// first error, and what earlier options have set stays set, so callers give up on false.
bool ParseValueOptions(const std::vector<std::string>& args, const std::vector<ToolOption>& options,
                       const std::string& usage, std::ostream& err) {
    std::vector<std::string> given;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const auto option =
            std::find_if(options.begin(), options.end(), [&](const ToolOption& o) { return a == o.name; });
        // There are no free file names in these modes: anything in an option's place that is not
        // in the table is refused, "--" included.
        if (option == options.end()) {
            err << "Tham số không hợp lệ: " << a << "\n" << usage;
            return false;
        }
        // FirstUse runs first, so a repeated option gets its own message before the usage; a
        // missing value gets the usage alone.
        if (!FirstUse(given, a, err) || i + 1 >= args.size()) {
            err << usage;
            return false;
        }
        // Taken as it stands, which lets values such as "-" for --sign or "-MZ,MX" for --moments
        // begin with a dash.
        const std::string& value = args[++i];
        if (!option->set(value)) {
            err << "Giá trị không hợp lệ của " << a << ": " << value << " (cần " << option->expected << ")\n";
            return false;
        }
    }
    return true;
}

// Can fail twice, when the file gives no table and when the table's layout is not recognised. Both
// times the line problems are printed before the reason. A recognised table without any readable
// row is still returned, so callers must check `rows` themselves.
std::optional<ImportedTable> ImportTable(const ReactionSettings& settings, std::ostream& err) {
    reactions::TableRead read = reactions::ReadTableFile(settings.table);
    if (!read.table) {
        for (const auto& p : read.unread) {
            err << "Dòng " << p.line << ": " << p.reason << "\n";
        }
        err << "Không đọc được bảng phản lực " << settings.table << ": " << read.refusal << "\n";
        return std::nullopt;
    }
    // Only the table is moved out of `read`; its list of unread lines is still needed below.
    ImportedTable imported{std::move(*read.table), {}};
    reactions::ImportResult& result = imported.result;
    result = reactions::ImportReactions(imported.table, settings.mapping);
    // What the reader could not split and what the rows could not give, in
    // line order.
    std::vector<reactions::RowProblem> unread = read.unread;
    unread.insert(unread.end(), result.unread.begin(), result.unread.end());
    // Must be stable: when both lists name the same line, the reader's problem stays ahead of the
    // importer's.
    std::stable_sort(unread.begin(), unread.end(),
                     [](const reactions::RowProblem& a, const reactions::RowProblem& b) { return a.line < b.line; });
    // The merged list is stored back so that the count in the JSON covers both kinds of problem.
    result.unread = unread;
    for (const auto& p : result.unread) {
        err << "Dòng " << p.line << ": " << p.reason << "\n";
    }
    if (!result.recognised) {
        err << "Không đọc được bảng phản lực " << settings.table << ": " << result.refusal << "\n";
        return std::nullopt;
    }
    return imported;
}

namespace {

// Indexed by the axis numbers that AxisOf gives, 0 to 2.
const char* const kForceNames[] = {"FX", "FY", "FZ"};

// `names` must have an entry for each axis, as the index is not checked. Axis 2 reversed gives
// "-FZ" with kForceNames.
std::string AxisText(AxisMap a, const char* const* names) {
    return std::string(a.reversed ? "-" : "") + names[a.axis];
}

const char* FormatName(reactions::TableFormat f) {
    switch (f) {
        case reactions::TableFormat::Text:
            return "text";
        case reactions::TableFormat::Xlsx:
            return "xlsx";
        case reactions::TableFormat::Ods:
            return "ods";
    }
    // Reached only by a value outside the three cases above.
    return "";
}

// A tab is spelled out as a word; a character other than these three gives an empty text.
std::string SeparatorName(char c) {
    switch (c) {
        case '\t':
            return "tab";
        case ';':
            return ";";
        case ',':
            return ",";
        default:
            return "";
    }
}

void PrintJson(std::ostream& out, const reactions::RawTable& table, const reactions::ImportResult& r,
               const Mapping& mapping) {
    // The table's own names: SAP2000 numbers its axes.
    static const char* const sapForces[] = {"F1", "F2", "F3"};
    static const char* const sapMoments[] = {"M1", "M2", "M3"};
    static const char* const xyzMoments[] = {"MX", "MY", "MZ"};
    const bool sap = r.layout == reactions::Layout::Sap2000;
    // Chosen once, so everything below can index by axis without asking about the layout again.
    const char* const* forceNames = sap ? sapForces : kForceNames;
    const char* const* momentNames = sap ? sapMoments : xyzMoments;
    out << "{\n";
    out << "  \"layout\": " << JsonQuoted(reactions::LayoutName(r.layout)) << ",\n";
    out << "  \"format\": " << JsonQuoted(FormatName(table.format)) << ",\n";
    // These two keys appear only for text tables, so a reader of the JSON must not count on them.
    if (table.format == reactions::TableFormat::Text) {
        out << "  \"separator\": " << JsonQuoted(SeparatorName(table.separator)) << ",\n";
        out << "  \"decimalComma\": " << (table.decimalComma ? "true" : "false") << ",\n";
    }
    out << "  \"headerLine\": " << r.headerLine << ",\n";
    out << "  \"columns\": [";
    for (int c = 0; c < 6; ++c) {
        out << (c ? ", " : "") << JsonQuoted(r.componentHeaders[c]);
    }
    out << "],\n";
    out << "  \"tableUnits\": [";
    // Components 0 to 2 are forces and 3 to 5 are moments, the same order as the forces of each
    // row.
    for (int c = 0; c < 6; ++c) {
        const auto& u = r.tableUnits[c];
        std::string text = u.force.name;
        if (!text.empty() && c >= 3) {
            // A moment needs both units: "kN" and "m" give "kN·m". Without a length the text is
            // emptied and comes out as null, not as a bare force unit.
            text = u.length ? text + "·" + u.length->name : std::string();
        }
        out << (c ? ", " : "") << (text.empty() ? "null" : JsonQuoted(text));
    }
    out << "],\n";
    // Each footing axis names its shear and its moment with the same axis and sign: footingX at
    // axis 2 reversed prints Qx as "-FZ" and Mx as "-MZ", or "-F3" and "-M3" with the SAP2000
    // names.
    out << "  \"mapping\": {\"vertical\": " << JsonQuoted(forceNames[r.vertical])
        << ", \"Qx\": " << JsonQuoted(AxisText(r.footingX, forceNames))
        << ", \"Qy\": " << JsonQuoted(AxisText(r.footingY, forceNames))
        << ", \"Mx\": " << JsonQuoted(AxisText(r.footingX, momentNames))
        << ", \"My\": " << JsonQuoted(AxisText(r.footingY, momentNames)) << ", \"sign\": \""
        << (r.reactions ? "-" : "+") << "\"},\n";
    out << "  \"footingUnits\": ";
    // Null as a whole when nothing was converted; after a conversion, a unit missing from the
    // mapping is null by itself.
    if (r.converted) {
        const std::string f = mapping.intoForce ? mapping.intoForce->name : std::string();
        const std::string l = mapping.intoLength ? mapping.intoLength->name : std::string();
        out << "{\"force\": " << (f.empty() ? "null" : JsonQuoted(f))
            << ", \"length\": " << (l.empty() ? "null" : JsonQuoted(l)) << "},\n";
    } else {
        out << "null,\n";
    }
    out << "  \"rows\": [";
    bool first = true;
    for (const auto& row : r.rows) {
        out << (first ? "\n" : ",\n") << "    {\"line\": " << row.line << ", \"story\": " << JsonQuoted(row.story)
            << ", \"joint\": " << JsonQuoted(row.joint) << ", \"case\": " << JsonQuoted(row.outputCase)
            << ", \"caseType\": " << JsonQuoted(row.caseType) << ", \"stepType\": " << JsonQuoted(row.stepType)
            << ", \"combination\": " << JsonQuoted(row.combination) << ", \"forces\": [";
        for (int c = 0; c < 6; ++c) {
            out << (c ? ", " : "") << JsonNumberOrNull(row.forces[c]);
        }
        out << "], \"Nz\": " << JsonNumberOrNull(row.loads.Nz) << ", \"Qx\": " << JsonNumberOrNull(row.loads.Qx)
            << ", \"Qy\": " << JsonNumberOrNull(row.loads.Qy) << ", \"Mx\": " << JsonNumberOrNull(row.loads.Mx)
            << ", \"My\": " << JsonNumberOrNull(row.loads.My) << "}";
        first = false;
    }
    // With no rows the bracket closes on the same line, giving an empty array.
    out << (first ? "],\n" : "\n  ],\n");
    // Only the number, since ImportTable has already put each line and its reason on `err`.
    out << "  \"unread\": " << r.unread.size() << "\n";
    out << "}\n";
}

}  // namespace

// Finds the option at any place before "--", so the other options may come ahead of it.
bool AsksReadReactions(const std::vector<std::string>& args) {
    for (const std::string& a : args) {
        if (a == "--") {
            return false;
        }
        if (a == "--read-reactions") {
            return true;
        }
    }
    return false;
}

int RunReadReactions(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    ReactionSettings settings;
    // Includes --to, as there is no template here to supply the footing's units.
    const std::vector<ToolOption> options = ReactionOptions(settings, "--read-reactions", true);
    const std::string usage = ToolUsage(options, 1);
    if (!ParseValueOptions(args, options, usage, err)) {
        return 2;
    }
    // The table option's setter accepts an empty value, so an empty name gets past the parser and
    // is refused here.
    if (settings.table.empty()) {
        err << usage;
        return 2;
    }
    const std::optional<ImportedTable> imported = ImportTable(settings, err);
    if (!imported) {
        return 2;
    }
    // Printed before the rows are checked, so that a table giving no rows still shows how its
    // layout, headers and units were read, even though the exit code is then 2.
    PrintJson(out, imported->table, imported->result, settings.mapping);
    if (imported->result.rows.empty()) {
        err << "Không đọc được dòng nào của bảng phản lực " << settings.table << "\n";
        return 2;
    }
    return 0;
}

}  // namespace fundo
