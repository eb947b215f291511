// Column reactions read from the tables an analysis program exports
// (text, XLSX, ODS): the layout recognised from the header names, every row
// with its six forces in the table's units, and the loads each row puts on
// the footing (Nz, Qx, Qy, Mx, My) after the user's mapping and units.
// Plain data, no window system: the project and the command line share it.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace fundo::reactions {

// Bounds of what is read: a larger table is refused with a message, never
// read half.
inline constexpr std::size_t kMaxTableBytes = std::size_t{16} * 1024 * 1024;
inline constexpr std::size_t kMaxRows = 100000;
inline constexpr std::size_t kMaxColumns = 256;
inline constexpr std::size_t kMaxCellBytes = 4096;
// A zip member (a sheet, the shared strings) inflates to at most this.
inline constexpr std::size_t kMaxUnzippedBytes = std::size_t{64} * 1024 * 1024;

// One row of a table as text cells, with the number the user sees for it:
// the line of a text file, the row of a sheet.
struct RawRow {
    std::size_t line = 0;
    std::vector<std::string> cells;
};

enum class TableFormat { Text, Xlsx, Ods };

struct RawTable {
    TableFormat format = TableFormat::Text;
    // The field separator of a text table (',', ';' or '\t'); 0 for a sheet.
    char separator = 0;
    // "1,5" is read as 1.5: true where the separator is ';' or a tab.
    bool decimalComma = false;
    std::vector<RawRow> rows;  // blank rows left out
};

// What could not be read, and where.
struct RowProblem {
    std::size_t line = 0;
    std::string reason;
};

// Reading a whole file or text: the table, or the reason it was refused.
struct TableRead {
    std::optional<RawTable> table;
    std::string refusal;          // set when `table` is empty
    std::vector<RowProblem> unread;  // lines the text reader could not split
};

// A text table (CSV or TSV): a byte-order mark, CR LF, blank lines, quotes
// with doubled quotes inside. The separator is the tab when the first lines
// hold one, else the semicolon when they hold at least as many semicolons
// as commas, else the comma.
TableRead ParseTextTable(const std::string& text);
// XLSX and ODS: the first sheet; shared and inline strings, numbers.
TableRead ParseXlsx(const std::string& bytes);
TableRead ParseOds(const std::string& bytes);
// Any of the three by its content (a zip file is XLSX or ODS by what it
// holds), from memory or from a file.
TableRead ParseTable(const std::string& bytes);
TableRead ReadTableFile(const std::string& path);

enum class Layout { Etabs, Sap2000, Staad };
const char* LayoutName(Layout layout);

// The six components of a row, in the table's own axes: FX FY FZ MX MY MZ
// (SAP2000's F1 F2 F3 M1 M2 M3).
enum Component { kFX = 0, kFY, kFZ, kMX, kMY, kMZ };
using Forces = std::array<double, 6>;

// Units, each as its factor to kN and to metres.
struct ForceUnit {
    std::string name;  // as it is printed: "kN", "tonf", "kgf", "T", "KG", "KN"
    double toKN = 1.0;
};
struct LengthUnit {
    std::string name;  // "m", "cm", "mm", "Mét", "Cm", "Mm"
    double toMetre = 1.0;
};
std::optional<ForceUnit> ParseForceUnit(const std::string& text);
std::optional<LengthUnit> ParseLengthUnit(const std::string& text);
// "kN", "kN·m", "kN-m", "kNm", "tonf-m", "kgf-cm", "T.m": a force unit and,
// for a moment, a length unit.
struct Units {
    ForceUnit force;
    std::optional<LengthUnit> length;
};
std::optional<Units> ParseUnits(const std::string& text);

// An axis of the footing mapped onto an axis of the table, with a sign:
// the footing's X is the table's `axis` (0 X, 1 Y, 2 Z), reversed when
// `reversed`.
struct AxisMap {
    int axis = 0;
    bool reversed = false;
};

// How the table's components become the footing's loads. Left empty, each
// field takes the layout's default.
struct Mapping {
    std::optional<int> vertical;   // the table's axis that points up
    std::optional<AxisMap> footingX, footingY;
    // True: the table holds reactions on the supports, which the footing
    // takes reversed (every layout's default). False: the table holds the
    // loads on the footing already.
    std::optional<bool> reactions;
    // The table's units when it states none, or to override what it states:
    // forces in `force`, moments in `force`·`length`.
    std::optional<ForceUnit> force;
    std::optional<LengthUnit> length;
    // The footing's units; without them the loads stay in the table's units.
    std::optional<ForceUnit> intoForce;
    std::optional<LengthUnit> intoLength;
};

// The loads on the footing: Nz downward, Qx Qy along the footing's X and Y,
// Mx My the moments about X and Y (right-handed, X × Y upward).
struct FootingLoads {
    double Nz = 0, Qx = 0, Qy = 0, Mx = 0, My = 0;
};

struct Reaction {
    std::size_t line = 0;
    std::string story;       // ETABS "Story"; empty elsewhere
    std::string joint;       // the joint, node or column label
    std::string uniqueName;  // ETABS "Unique Name"
    std::string outputCase;  // the case or combination as the table names it
    std::string caseType;    // "LinStatic", "Combination", "Envelope", …
    std::string stepType;    // "Max", "Min", … or empty
    // The combination this row is: the output case, with " (Max)" or
    // " (Min)" for the two rows of an envelope.
    std::string combination;
    Forces forces{};  // as the table gives them, in its units
    FootingLoads loads;
};

struct ImportResult {
    bool recognised = false;
    std::string refusal;  // why nothing could be read
    Layout layout = Layout::Etabs;
    std::size_t headerLine = 0;
    std::array<std::string, 6> componentHeaders;  // the header texts used
    // The mapping as applied (every default filled in).
    int vertical = 2;
    AxisMap footingX, footingY;
    bool reactions = true;
    // The units found in the table or given, per component (empty name:
    // not known, nothing converted).
    std::array<Units, 6> tableUnits;
    bool converted = false;
    std::vector<Reaction> rows;
    std::vector<RowProblem> unread;
};

// Recognises the layout from the header names and reads every row.
ImportResult ImportReactions(const RawTable& table, const Mapping& mapping = {});

// The loads on the footing from one row's six components; `scale` holds
// the factor of each component into the footing's units. The three axes
// (0 X, 1 Y, 2 Z) are distinct, as ImportReactions checks.
FootingLoads MapForces(const Forces& f, int vertical, AxisMap x, AxisMap y, bool reactions,
                       const Forces& scale);

// A number as a table cell gives it: blanks around it, a sign, digits with
// "." (and "," when `decimalComma`), an exponent; nothing else.
std::optional<double> ParseCellNumber(const std::string& cell, bool decimalComma);

}  // namespace fundo::reactions
