// The layouts of the analysis programs' reaction tables, their units, and
// the mapping of a row onto the loads of a footing.
#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <tuple>

#include "reactions/reactions.h"

namespace fundo::reactions {

namespace {

// Taking each byte as unsigned char matters: std::tolower is undefined for negative values, which
// the bytes of UTF-8 letters would be where char is signed.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// The early return covers an empty or all-blank text: without it substr would start at npos and
// throw. Only ASCII blanks are cut.
std::string Trim(const std::string& s) {
    const std::size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) {
        return {};
    }
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// "Output Case" → "outputcase", "L/C" → "l/c": letters, digits and '/'.
std::string Key(const std::string& s) {
    // Blanks and punctuation drop out, so "Step Type" and "StepType" give one key. Digits stay
    // because F1 and F2 differ by nothing else, and '/' stays because the names FieldOf compares
    // include "l/c" and "loadcase/combo".
    std::string k;
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '/') {
            k += static_cast<char>(std::tolower(c));
        }
    }
    return k;
}

// A header cell split into its name and its unit: "FX (kN)", "FX [kN]",
// "Fx kN", "Mx kNm".
void SplitHeader(const std::string& cell, std::string& name, std::string& unit) {
    // Brackets are tried first, then a short first word. In "FX (kN)" the bracket opens at 3 and
    // closes at 6, so the unit is the 2 characters from 4. An unclosed bracket gives the rest of
    // the cell as the unit.
    const std::string t = Trim(cell);
    const std::size_t open = t.find_first_of("([");
    if (open != std::string::npos) {
        const std::size_t close = t.find_first_of(")]", open);
        name = Trim(t.substr(0, open));
        unit = Trim(t.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1));
        return;
    }
    const std::size_t blank = t.find_first_of(" \t");
    name = t;
    unit.clear();
    // The limit of 3 tells "Mx kNm" (blank at 2, split into "Mx" and "kNm") from "Output Case"
    // (blank at 6, kept whole with no unit).
    if (blank != std::string::npos && blank <= 3) {
        // Only a component's short name ("Fx kN") carries its unit this way.
        name = t.substr(0, blank);
        unit = Trim(t.substr(blank + 1));
    }
}

// Indexes into Header::field; kFieldCount comes last so that it sizes the array.
enum Field { kJoint, kLabel, kUniqueName, kStory, kCase, kCaseType, kStepType, kStepNum, kFieldCount };

// Where each wanted column stands in the table. An index of -1 means the table has no such column;
// Cell turns that into an empty text, so optional columns need no test of their own.
struct Header {
    std::size_t row = 0;  // index into the table's rows
    bool sapNames = false;
    std::array<int, kFieldCount> field;
    std::array<int, 6> component;
    std::array<std::string, 6> componentText, componentUnit;
    Header() {
        field.fill(-1);
        component.fill(-1);
    }
};

// Takes a key already lowered by Key and returns 0 to 5 in the order of Component, so a moment's
// index is 3 plus its axis. `sap` is written only on a match; on -1 the caller's value stands.
int ComponentOf(const std::string& nameKey, bool& sap) {
    static const char* const xyz[] = {"fx", "fy", "fz", "mx", "my", "mz"};
    static const char* const num[] = {"f1", "f2", "f3", "m1", "m2", "m3"};
    for (int c = 0; c < 6; ++c) {
        if (nameKey == xyz[c]) {
            sap = false;
            return c;
        }
        if (nameKey == num[c]) {
            sap = true;
            return c;
        }
    }
    return -1;
}

// Takes the key of the whole header cell and returns an index into Header::field, or -1 for a
// column the import does not use.
int FieldOf(const std::string& k) {
    if (k == "joint" || k == "node" || k == "point" || k == "column" || k == "jointlabel" || k == "nodelabel") {
        return kJoint;
    }
    if (k == "label") {
        return kLabel;
    }
    if (k == "uniquename") {
        return kUniqueName;
    }
    if (k == "story" || k == "storey") {
        return kStory;
    }
    if (k == "outputcase" || k == "loadcase" || k == "l/c" || k == "lc" || k == "case" || k == "combo" ||
        k == "combination" || k == "loadcombination" || k == "loadcase/combo" || k == "loadcombo") {
        return kCase;
    }
    if (k == "casetype") {
        return kCaseType;
    }
    if (k == "steptype") {
        return kStepType;
    }
    if (k == "stepnum" || k == "stepnumber") {
        return kStepNum;
    }
    return -1;
}

// Looks for the header in the first 30 rows, so titles may stand above it. `header` is set only on
// success. Each row starts from a fresh Header, so matches in a title do not leak into the next
// row.
bool FindHeader(const RawTable& table, Header& header) {
    const std::size_t limit = std::min<std::size_t>(table.rows.size(), 30);
    for (std::size_t r = 0; r < limit; ++r) {
        Header h;
        h.row = r;
        int components = 0;
        const auto& cells = table.rows[r].cells;
        for (std::size_t c = 0; c < cells.size(); ++c) {
            std::string name, unit;
            SplitHeader(cells[c], name, unit);
            const std::string k = Key(name);
            bool sap = false;
            const int comp = ComponentOf(k, sap);
            // The first column of a name wins; a second "FX" leaves the index alone.
            if (comp >= 0 && h.component[comp] < 0) {
                h.component[comp] = static_cast<int>(c);
                h.componentText[comp] = Trim(cells[c]);
                h.componentUnit[comp] = unit;
                // One name such as F1 is enough to mark the whole table as using the numbered
                // names.
                h.sapNames = h.sapNames || sap;
                ++components;
                continue;
            }
            // The whole cell is used here, not the split name: a field name may hold blanks and
            // carries no unit.
            const int f = FieldOf(Key(Trim(cells[c])));
            if (f >= 0 && h.field[f] < 0) {
                h.field[f] = static_cast<int>(c);
            }
        }
        // Three components are enough to take the row as the header. ImportReactions then asks for
        // all six and can name the absent ones, which tells the user more than "no table found".
        if (h.field[kCase] >= 0 && components >= 3) {
            header = h;
            return true;
        }
    }
    return false;
}

// Rows may be shorter than the header, so a column past the end reads as empty, as does -1. The
// static string lets the function return a reference in those cases too; otherwise the reference
// lives as long as the row.
const std::string& Cell(const RawRow& row, int column) {
    static const std::string empty;
    if (column < 0 || static_cast<std::size_t>(column) >= row.cells.size()) {
        return empty;
    }
    return row.cells[static_cast<std::size_t>(column)];
}

const char* const kAxisNames[] = {"X", "Y", "Z"};

}  // namespace

const char* LayoutName(Layout layout) {
    switch (layout) {
        case Layout::Etabs:
            return "ETABS";
        case Layout::Sap2000:
            return "SAP2000";
        case Layout::Staad:
            return "STAAD";
    }
    // Reached only by a value outside the enumeration, since each layout returns above.
    return "";
}

std::optional<ForceUnit> ParseForceUnit(const std::string& text) {
    // The names as the analysis programs print them and as the footing's
    // units dialog does; a tonne-force is 1000 kgf.
    static const std::pair<const char*, ForceUnit> units[] = {
        {"kn", {"kN", 1.0}},          {"n", {"N", 0.001}},
        {"mn", {"MN", 1000.0}},       {"kgf", {"kgf", 0.00980665}},
        {"kg", {"KG", 0.00980665}},   {"tonf", {"tonf", 9.80665}},
        {"tf", {"tonf", 9.80665}},    {"ton", {"tonf", 9.80665}},
        {"t", {"T", 9.80665}},        {"tấn", {"T", 9.80665}},
        {"kip", {"kip", 4.4482216152605}}, {"kips", {"kip", 4.4482216152605}},
        {"lb", {"lb", 0.0044482216152605}}, {"lbf", {"lb", 0.0044482216152605}},
    };
    // Case is ignored, so "KN" and "kn" both match. The name returned is the table's spelling, not
    // the text given: "tf" comes back as "tonf".
    const std::string k = Lower(Trim(text));
    for (const auto& [name, unit] : units) {
        if (k == name) {
            return unit;
        }
    }
    return std::nullopt;
}

std::optional<LengthUnit> ParseLengthUnit(const std::string& text) {
    static const std::pair<const char*, LengthUnit> units[] = {
        {"m", {"m", 1.0}},       {"mét", {"m", 1.0}},      {"met", {"m", 1.0}},
        {"cm", {"cm", 0.01}},    {"mm", {"mm", 0.001}},    {"ft", {"ft", 0.3048}},
        {"in", {"in", 0.0254}},
    };
    const std::string k = Lower(Trim(text));
    for (const auto& [name, unit] : units) {
        if (k == name) {
            return unit;
        }
    }
    return std::nullopt;
}

// Returns a unit only when the whole text reads as one. A force alone, as "kN", leaves the length
// empty, and ImportReactions takes that as unknown for a moment.
std::optional<Units> ParseUnits(const std::string& text) {
    const std::string t = Trim(text);
    if (t.empty()) {
        return std::nullopt;
    }
    if (auto f = ParseForceUnit(t)) {
        return Units{*f, std::nullopt};
    }
    // A force unit, a separator ("-", "·", ".", "*", a blank or none) and
    // a length unit: the split that reads both wins.
    for (std::size_t cut = 1; cut < t.size(); ++cut) {
        // For "tonf-m" the cuts after "t" and "ton" leave "onf-m" and "f-m", which are no lengths;
        // the cut after "tonf" leaves "-m", and dropping "-" gives metres. "kNm" has no separator
        // and is read by the empty one, tried last, at the cut after "kN".
        std::string force = t.substr(0, cut);
        std::string rest = t.substr(cut);
        for (const char* sep : {"\xc2\xb7", "-", ".", "*", " ", "\xe2\x8b\x85", ""}) {
            const std::string s(sep);
            if (rest.compare(0, s.size(), s) != 0) {
                continue;
            }
            const auto f = ParseForceUnit(force);
            const auto l = ParseLengthUnit(rest.substr(s.size()));
            if (f && l) {
                return Units{*f, *l};
            }
        }
    }
    return std::nullopt;
}

// Scales the six components first, then picks by axis, so `scale` is indexed by the table's
// columns and not by the footing's loads. The moment about the vertical axis has no place in
// FootingLoads and is not carried over.
FootingLoads MapForces(const Forces& f, int vertical, AxisMap x, AxisMap y, bool reactions, const Forces& scale) {
    Forces t{};
    for (int c = 0; c < 6; ++c) {
        t[c] = f[c] * scale[c];
    }
    // The load on the footing is the reaction reversed; the vertical axis
    // of the table points up, Nz down.
    const double k = reactions ? -1.0 : 1.0;
    const double sx = x.reversed ? -1.0 : 1.0;
    const double sy = y.reversed ? -1.0 : 1.0;
    FootingLoads loads;
    // With Z up, a support reaction FZ = 500 has k = -1 and gives Nz = 500, a load pressing down.
    // A table of loads has k = 1, and there FZ = -500 gives the same Nz.
    loads.Nz = -k * t[vertical];
    loads.Qx = k * sx * t[x.axis];
    // With STAAD's default axes the footing's Y is the table's reversed Z, so the two signs
    // cancel: a reaction FZ = 10 gives Qy = -1 · -1 · 10 = 10. A moment takes the same signs as
    // the force along its axis.
    loads.Qy = k * sy * t[y.axis];
    loads.Mx = k * sx * t[3 + x.axis];
    loads.My = k * sy * t[3 + y.axis];
    // No "-0" in what is printed.
    for (double* v : {&loads.Nz, &loads.Qx, &loads.Qy, &loads.Mx, &loads.My}) {
        // A reversed zero gives -0.0, which compares equal to 0; assigning 0 drops the sign.
        if (*v == 0) {
            *v = 0;
        }
    }
    return loads;
}

// Fails in two ways. A fault of the whole table (header, columns, axes, units) sets `refusal` and
// returns with `recognised` false, though fields found by then stay filled. A fault of one row
// goes to `unread` and the reading goes on, so a recognised result can still lack rows.
ImportResult ImportReactions(const RawTable& table, const Mapping& mapping) {
    ImportResult result;
    Header h;
    if (!FindHeader(table, h)) {
        result.refusal =
            "không nhận ra bảng phản lực: cần một dòng tiêu đề có cột tổ hợp (Output Case, OutputCase, L/C) "
            "và các cột lực FX FY FZ MX MY MZ (hoặc F1 F2 F3 M1 M2 M3)";
        return result;
    }
    const bool staadNames = h.field[kJoint] >= 0 && Key(Trim(Cell(table.rows[h.row], h.field[kJoint]))) == "node";
    const bool staadCase = Key(Trim(Cell(table.rows[h.row], h.field[kCase]))) == "l/c";
    // The numbered names decide first, then a "Node" or "L/C" heading; a table with neither counts
    // as ETABS. The layout sets the default vertical axis below.
    result.layout = h.sapNames ? Layout::Sap2000 : (staadNames || staadCase) ? Layout::Staad : Layout::Etabs;
    result.headerLine = table.rows[h.row].line;

    // Gathers all the absent components before refusing, so the user sees the full list at once,
    // in the naming the table itself uses.
    std::string missing;
    for (int c = 0; c < 6; ++c) {
        static const char* const xyz[] = {"FX", "FY", "FZ", "MX", "MY", "MZ"};
        static const char* const num[] = {"F1", "F2", "F3", "M1", "M2", "M3"};
        if (h.component[c] < 0) {
            missing += std::string(missing.empty() ? "" : ", ") + (h.sapNames ? num[c] : xyz[c]);
        }
        result.componentHeaders[c] = h.componentText[c];
    }
    if (!missing.empty()) {
        result.refusal = "bảng phản lực thiếu cột " + missing + " (dòng tiêu đề " +
                         std::to_string(result.headerLine) + ")";
        return result;
    }
    // The joint: ETABS names it by its label, else by its unique name.
    const int jointColumn = h.field[kJoint] >= 0   ? h.field[kJoint]
                            : h.field[kLabel] >= 0 ? h.field[kLabel]
                                                   : h.field[kUniqueName];
    if (jointColumn < 0) {
        result.refusal = "bảng phản lực thiếu cột tên nút (Joint, Label, Unique Name hoặc Node) (dòng tiêu đề " +
                         std::to_string(result.headerLine) + ")";
        return result;
    }

    // The mapping: the layout's defaults where the user gave none.
    result.vertical = mapping.vertical.value_or(result.layout == Layout::Staad ? 1 : 2);
    const int v = result.vertical;
    AxisMap dx, dy;
    // The defaults follow the vertical axis in force, not the layout, so a user who changes only
    // the vertical gets a matching X and Y.
    if (v == 2) {
        dx = {0, false};
        dy = {1, false};
    } else if (v == 1) {
        // Y up: the footing's X is the table's X and its Y the table's −Z,
        // so that X, Y and up turn the right way.
        dx = {0, false};
        dy = {2, true};
    } else {
        // X up: the footing takes the table's Y and Z, since Y × Z = X keeps the axes
        // right-handed.
        dx = {1, false};
        dy = {2, false};
    }
    result.footingX = mapping.footingX.value_or(dx);
    result.footingY = mapping.footingY.value_or(dy);
    result.reactions = mapping.reactions.value_or(true);
    const int ax = result.footingX.axis, ay = result.footingY.axis;
    // Must stand before any row is mapped, since MapForces indexes its array with these axes
    // unchecked. Giving one axis alone can clash with a default: with Z up, footingX on axis 1
    // meets the default footingY, also 1, and is refused.
    if (v < 0 || v > 2 || ax < 0 || ax > 2 || ay < 0 || ay > 2 || ax == ay || ax == v || ay == v) {
        result.refusal = std::string("cách gán trục không hợp lệ: trục đứng ") + (v >= 0 && v <= 2 ? kAxisNames[v] : "?") +
                         ", trục X của móng " + (ax >= 0 && ax <= 2 ? kAxisNames[ax] : "?") +
                         ", trục Y của móng " + (ay >= 0 && ay <= 2 ? kAxisNames[ay] : "?") +
                         " phải là ba trục khác nhau";
        return result;
    }

    // Units: given by the user, else in the header, else in a units row
    // right below it.
    std::size_t first = h.row + 1;
    std::array<std::optional<Units>, 6> found;
    for (int c = 0; c < 6; ++c) {
        found[c] = ParseUnits(h.componentUnit[c]);
    }
    // The row below the header counts as units only if each filled component cell reads as a unit.
    // A data row fails at its first number and stays data.
    if (first < table.rows.size()) {
        const RawRow& row = table.rows[first];
        bool unitsRow = true, any = false;
        std::array<std::optional<Units>, 6> inRow;
        for (int c = 0; c < 6 && unitsRow; ++c) {
            const std::string cell = Trim(Cell(row, h.component[c]));
            if (cell.empty()) {
                continue;
            }
            inRow[c] = ParseUnits(cell);
            if (inRow[c]) {
                any = true;
            } else {
                unitsRow = false;
            }
        }
        // `any` keeps a row with six blank component cells from passing as a units row. Stepping
        // `first` past a real one keeps it from being reported as unreadable data.
        if (unitsRow && any) {
            ++first;
            for (int c = 0; c < 6; ++c) {
                // Settled column by column: a unit in the header stands, and the units row fills
                // only the gaps.
                if (!found[c]) {
                    found[c] = inRow[c];
                }
            }
        }
    }
    for (int c = 0; c < 6; ++c) {
        Units u;
        if (found[c]) {
            u = *found[c];
        } else {
            // An empty name is the mark of an unknown force unit. The factor stays 1.0 then, so
            // the name must be tested before the factor is trusted.
            u.force.name.clear();
        }
        if (mapping.force) {
            u.force = *mapping.force;
        }
        // Only the moments, columns 3 to 5, have a length in their unit.
        if (c >= 3 && mapping.length) {
            u.length = *mapping.length;
        }
        result.tableUnits[c] = u;
    }
    Forces scale;
    scale.fill(1.0);
    // With no target unit asked for, the scale stays 1, `converted` stays false and unknown units
    // are no reason to refuse.
    if (mapping.intoForce || mapping.intoLength) {
        for (int c = 0; c < 6; ++c) {
            const Units& u = result.tableUnits[c];
            const bool moment = c >= 3;
            const bool forceKnown = !u.force.name.empty();
            const bool lengthKnown = u.length.has_value();
            // A force target needs the force unit of every column. A moment also needs its length
            // unit whichever target is given: a moment turned into kN with an unknown length would
            // have no definite unit.
            if ((mapping.intoForce && !forceKnown) || (moment && mapping.intoLength && !lengthKnown) ||
                (moment && mapping.intoForce && !lengthKnown && !mapping.intoLength)) {
                result.refusal = "bảng không cho biết đơn vị của cột " + h.componentText[c] +
                                 ": hãy cho đơn vị của bảng (lực và chiều dài)";
                return result;
            }
            // Moments take both factors. From tonf·m into kN and cm the scale is 9.80665 / 1 · 1 /
            // 0.01 = 980.665, while a force column gets 9.80665 alone.
            if (mapping.intoForce) {
                scale[c] *= u.force.toKN / mapping.intoForce->toKN;
            }
            if (moment && mapping.intoLength) {
                scale[c] *= u.length->toMetre / mapping.intoLength->toMetre;
            }
        }
        result.converted = true;
    }

    // The rows. The joint and story are given once for a group of rows in
    // some tables (STAAD): an empty one repeats the one above.
    std::string lastJoint, lastStory;
    // Story, joint and combination of each accepted row, with its line. The story is part of the
    // key because one label may recur on several stories.
    std::map<std::tuple<std::string, std::string, std::string>, std::size_t> seen;
    const RawRow& headerRow = table.rows[h.row];
    for (std::size_t r = first; r < table.rows.size(); ++r) {
        const RawRow& row = table.rows[r];
        if (row.cells == headerRow.cells) {
            continue;  // the header repeated on each printed page
        }
        Reaction rx;
        rx.line = row.line;
        rx.joint = Trim(Cell(row, jointColumn));
        rx.story = Trim(Cell(row, h.field[kStory]));
        rx.uniqueName = Trim(Cell(row, h.field[kUniqueName]));
        rx.outputCase = Trim(Cell(row, h.field[kCase]));
        rx.caseType = Trim(Cell(row, h.field[kCaseType]));
        rx.stepType = Trim(Cell(row, h.field[kStepType]));
        if (rx.joint.empty()) {
            rx.joint = lastJoint;
        }
        if (rx.story.empty() && h.field[kStory] >= 0) {
            rx.story = lastStory;
        }
        std::string problem;
        // Stops at the first bad component, so a row is reported once, with one reason. A blank
        // force is a problem and is not read as 0.
        for (int c = 0; c < 6 && problem.empty(); ++c) {
            const std::string& cell = Cell(row, h.component[c]);
            const auto value = ParseCellNumber(cell, table.decimalComma);
            if (!value) {
                problem = Trim(cell).empty() ? "ô " + h.componentText[c] + " để trống"
                                             : "ô " + h.componentText[c] + " không phải là số: \"" + Trim(cell) + "\"";
            } else {
                rx.forces[c] = *value;
            }
        }
        if (problem.empty() && rx.joint.empty()) {
            problem = "không có tên nút";
        }
        if (problem.empty() && rx.outputCase.empty()) {
            problem = "không có tên trường hợp tải hay tổ hợp";
        }
        if (!problem.empty()) {
            result.unread.push_back({row.line, problem});
            continue;
        }
        lastJoint = rx.joint;
        lastStory = rx.story;
        // An envelope's Max and Min rows are two combinations.
        rx.combination = rx.outputCase;
        const std::string step = Lower(rx.stepType);
        if (step == "max" || step == "min") {
            rx.combination += step == "max" ? " (Max)" : " (Min)";
        } else if (!rx.stepType.empty()) {
            // Other steps keep their type and number in the name, so that they do not collide as
            // duplicates: case "TH" with step type "Step" and number 2 becomes "TH (Step 2)".
            const std::string num = Trim(Cell(row, h.field[kStepNum]));
            rx.combination += " (" + rx.stepType + (num.empty() ? "" : " " + num) + ")";
        }
        const auto key = std::make_tuple(rx.story, rx.joint, rx.combination);
        const auto [it, inserted] = seen.emplace(key, row.line);
        // emplace leaves an existing entry untouched, so the first row stays in the result and
        // `it->second` is its line, named in the message for the later one.
        if (!inserted) {
            result.unread.push_back({row.line, "trùng nút " + rx.joint + " và tổ hợp " + rx.combination +
                                                   " với dòng " + std::to_string(it->second)});
            continue;
        }
        // Only `loads` is scaled and turned; `forces` keeps the numbers as the table gives them.
        rx.loads = MapForces(rx.forces, v, result.footingX, result.footingY, result.reactions, scale);
        result.rows.push_back(std::move(rx));
    }
    // Set even when no row was accepted: it says that the table was understood, and `rows` and
    // `unread` tell what came of it.
    result.recognised = true;
    return result;
}

}  // namespace fundo::reactions
