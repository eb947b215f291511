/*
 * Checks the import of support reactions from file to footing loads: bytes or text become a table,
 * the table becomes rows of loads, and the command-line tool prints those rows as JSON. Import and
 * ImportText run both stages and fail the test when the first gives no table. LoadsOf cuts a
 * result down to tuples, so that fixtures in several formats can be held to the one list
 * kFootingLoads. Zip builds archives in memory whose headers may misstate a size, for the refusals
 * and bounds of the zip reader. Calc runs the tool inside the test process and captures both its
 * streams. The tests share constants and helpers but no changing state, so their order does not
 * matter.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "cli/calc_tool.h"
#include "model/file_io.h"
#include "reactions/reactions.h"
#include "tests/common/scratch_dir.h"

using namespace fundo;
using namespace fundo::reactions;

namespace {

// FUNDO_REACTIONS_DIR must expand to something a std::string can be built from, with no slash
// needed at its end. Inputs lie in fixtures/ below it, the outputs they must match in expected/.
std::string Fixture(const std::string& name) { return std::string(FUNDO_REACTIONS_DIR) + "/fixtures/" + name; }
std::string Expected(const std::string& name) {
    return ReadWholeFile(std::string(FUNDO_REACTIONS_DIR) + "/expected/" + name);
}

// EXPECT_TRUE notes the failure and goes on, so the null check after it is what keeps the
// dereference valid. ASSERT_TRUE cannot stand here: it leaves by a plain return, which a function
// with a result does not allow.
ImportResult Import(const std::string& fixture, const Mapping& mapping = {}) {
    const TableRead read = ReadTableFile(Fixture(fixture));
    EXPECT_TRUE(read.table) << fixture << ": " << read.refusal;
    if (!read.table) {
        return {};
    }
    return ImportReactions(*read.table, mapping);
}

// Works as Import does, for a table written out in the test. A table that cannot be parsed fails
// the test and gives an empty result.
ImportResult ImportText(const std::string& text, const Mapping& mapping = {}) {
    const TableRead read = ParseTextTable(text);
    EXPECT_TRUE(read.table) << read.refusal;
    return read.table ? ImportReactions(*read.table, mapping) : ImportResult{};
}

// What a footing takes from a row: the joint, the combination, the loads.
using Loads = std::tuple<std::string, std::string, double, double, double, double, double>;
// The tuples are compared with ==, without a tolerance, so the import must hand over the very
// doubles that the decimal literals give. A zero whose sign was turned into -0.0 still equals 0.0.
std::vector<Loads> LoadsOf(const ImportResult& r) {
    std::vector<Loads> out;
    for (const Reaction& x : r.rows) {
        out.emplace_back(x.joint, x.combination, x.loads.Nz, x.loads.Qx, x.loads.Qy, x.loads.Mx, x.loads.My);
    }
    return out;
}

// The reactions of the fixtures (tests/reactions/make_fixtures.py) on the
// footing: Nz = FZ, and Qx Qy Mx My the reaction's FX FY MX MY reversed.
const std::vector<Loads> kFootingLoads = {
    {"1", "COMB1", 850.75, -12.5, 3.25, -4.125, 20.5},  {"1", "COMB2", 702.0, 8.0, -6.5, 10.25, -15.0},
    {"1", "ENV (Max)", 900.5, -14.0, -7.0, -11.0, -22.0}, {"1", "ENV (Min)", 650.0, 9.5, 4.0, 12.0, 21.5},
    {"2", "COMB1", 1200.0, 0.0, -1.5, 2.5, -3.75},     {"2", "COMB2", 980.5, -2.25, 1.0, -1.0, 4.5},
    {"C12", "COMB1", 415.25, 0.75, -0.5, 0.0, -1.25},
};

struct ToolRun {
    int code;
    std::string out, err;
};
// The arguments start with the first option; no program name goes before them.
ToolRun Calc(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int code = RunCalcTool(args, out, err);
    return {code, out.str(), err.str()};
}

// A zip file of stored or deflated members, for the bounds of the reader.
struct ZipMember {
    std::string name, content;
    bool deflate = true;
    long declaredSize = -1;  // what the directory says; -1: the truth
};
// Writes the low byte first, as zip fields are stored: Put(b, 0x04034b50, 4) appends 50 4B 03 04,
// the "PK" that opens a member. Bits of v above the given width are dropped.
void Put(std::string& b, unsigned long v, int bytes) {
    for (int k = 0; k < bytes; ++k) {
        b += static_cast<char>((v >> (8 * k)) & 0xFF);
    }
}
// out collects each member's local header and data while dir collects the matching directory
// entries. The directory can only be appended after the last member, and the end record after
// that, because it holds the directory's size and offset.
std::string Zip(const std::vector<ZipMember>& members) {
    std::string out, dir;
    for (const ZipMember& m : members) {
        std::string data = m.content;
        if (m.deflate) {
            z_stream z{};
            // Negative window bits give a raw deflate stream, without zlib's own header and
            // checksum, which is what a zip member holds.
            deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
            // deflateBound gives room for the worst case, so a single deflate call with Z_FINISH
            // can complete the stream. The spare bytes are cut off afterwards by total_out.
            data.assign(deflateBound(&z, static_cast<uLong>(m.content.size())), '\0');
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(m.content.data()));
            z.avail_in = static_cast<uInt>(m.content.size());
            z.next_out = reinterpret_cast<Bytef*>(data.data());
            z.avail_out = static_cast<uInt>(data.size());
            deflate(&z, Z_FINISH);
            data.resize(z.total_out);
            deflateEnd(&z);
        }
        // The declared size goes into both headers, while the data stays whole. With 100 declared
        // for a much longer content, a reader can learn the true size only by inflating.
        const unsigned long size = m.declaredSize < 0 ? m.content.size() : static_cast<unsigned long>(m.declaredSize);
        // Taken before the local header is written, since the directory entry must point at the
        // start of that header and not at the data.
        const unsigned long offset = out.size();
        // Both headers share their middle fields, so one lambda writes them in the order the
        // format fixes. The central one adds a version in front, and the comment length, disk,
        // attributes and offset behind.
        auto header = [&](std::string& b, bool central) {
            Put(b, central ? 0x02014b50 : 0x04034b50, 4);
            if (central) {
                Put(b, 20, 2);
            }
            Put(b, 20, 2);
            // Flags of 0 mean that the sizes stand in the header itself, not in a descriptor after
            // the data.
            Put(b, 0, 2);
            Put(b, m.deflate ? 8 : 0, 2);
            Put(b, 0, 4);  // time, date
            Put(b, 0, 4);  // crc (not checked by the reader)
            Put(b, data.size(), 4);
            Put(b, size, 4);
            Put(b, m.name.size(), 2);
            Put(b, 0, 2);
            if (central) {
                Put(b, 0, 2);
                Put(b, 0, 2);
                Put(b, 0, 2);
                Put(b, 0, 4);
                Put(b, offset, 4);
            }
            b += m.name;
        };
        header(out, false);
        out += data;
        header(dir, true);
    }
    const unsigned long dirOffset = out.size();
    out += dir;
    // The end record, by which a reader finds the directory. The member count is written twice,
    // for this disk and for all disks, and the last field is the length of an empty archive
    // comment.
    Put(out, 0x06054b50, 4);
    Put(out, 0, 4);
    Put(out, members.size(), 2);
    Put(out, members.size(), 2);
    Put(out, dir.size(), 4);
    Put(out, dirOffset, 4);
    Put(out, 0, 2);
    return out;
}

// A mapping with the given fields, the others left to the layout.
Mapping Map(std::optional<int> vertical, std::optional<AxisMap> x = {}, std::optional<AxisMap> y = {},
            std::optional<bool> reactions = {}) {
    Mapping m;
    m.vertical = vertical;
    m.footingX = x;
    m.footingY = y;
    m.reactions = reactions;
    return m;
}

const char* const kHeader = "Story;Label;Output Case;FX;FY;FZ;MX;MY;MZ\n";

}  // namespace

// The same reactions as an ETABS XLSX and ODS (title row, units row, a
// second sheet; written by tests/reactions/make_fixtures.py and by a
// spreadsheet program), a SAP2000 tab text with decimal commas, a byte-order mark,
// CR LF and Max/Min rows, and a plain semicolon CSV give one table.
TEST(ReactionTables, TheSameReactionsInEveryLayoutAndFormat) {
    const struct {
        const char* fixture;
        Layout layout;
        TableFormat format;
    } cases[] = {
        {"etabs_reactions.xlsx", Layout::Etabs, TableFormat::Xlsx},
        {"etabs_reactions.ods", Layout::Etabs, TableFormat::Ods},
        {"sap2000_reactions.txt", Layout::Sap2000, TableFormat::Text},
        {"plain_reactions.csv", Layout::Etabs, TableFormat::Text},
        // The ETABS table saved by LibreOffice Calc: a spreadsheet's own
        // shared strings, styles and sheet settings.
        {"libreoffice_reactions.xlsx", Layout::Etabs, TableFormat::Xlsx},
        {"libreoffice_reactions.ods", Layout::Etabs, TableFormat::Ods},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        // The two stages are run by hand instead of through Import, because the format is a
        // property of the table and not of the import result.
        const TableRead read = ReadTableFile(Fixture(c.fixture));
        // This has to be an ASSERT: the lines below dereference the table, and a failed EXPECT
        // would run on into them.
        ASSERT_TRUE(read.table) << read.refusal;
        EXPECT_EQ(read.table->format, c.format);
        const ImportResult r = ImportReactions(*read.table);
        ASSERT_TRUE(r.recognised) << r.refusal;
        EXPECT_EQ(r.layout, c.layout);
        EXPECT_EQ(LoadsOf(r), kFootingLoads);
        EXPECT_TRUE(r.unread.empty());
    }
    const ImportResult sap = Import("sap2000_reactions.txt");
    // Units are kept per column: a force column has a force unit, a moment column a length as
    // well, which is why the length is checked before it is dereferenced.
    EXPECT_EQ(sap.tableUnits[kFZ].force.name, "kN");
    ASSERT_TRUE(sap.tableUnits[kMY].length);
    EXPECT_EQ(sap.tableUnits[kMY].length->name, "m");
    // Row 2, counted from 0, is the one listed as "ENV (Max)": the combination's name is put
    // together from the output case and the step type, and both parts stay readable on their own.
    EXPECT_EQ(sap.rows[2].stepType, "Max");
    EXPECT_EQ(sap.rows[2].outputCase, "ENV");
    const ImportResult xlsx = Import("etabs_reactions.xlsx");
    EXPECT_EQ(xlsx.headerLine, 2u);
    EXPECT_EQ(xlsx.rows[0].line, 4u);
    EXPECT_EQ(xlsx.rows[0].story, "Base");
    EXPECT_EQ(xlsx.rows[0].uniqueName, "100");
}

// STAAD's Y points up: FY is the vertical force, the footing's Y the
// table's −Z. Its node is named once for the rows below it.
TEST(ReactionTables, StaadWithFyVerticalGivesTheSameLoads) {
    const ImportResult r = Import("staad_reactions.txt");
    ASSERT_TRUE(r.recognised) << r.refusal;
    EXPECT_EQ(r.layout, Layout::Staad);
    // Axes are numbered from 0 in the order X, Y, Z, so 1 is FY.
    EXPECT_EQ(r.vertical, 1);
    std::vector<Loads> expected;
    for (const Loads& l : kFootingLoads) {
        // Leaves out "ENV (Max)" and "ENV (Min)", the only names in the list with a bracket, so
        // five of the seven rows are expected here.
        if (std::get<1>(l).find('(') == std::string::npos) {
            expected.push_back(l);
        }
    }
    EXPECT_EQ(LoadsOf(r), expected);
    EXPECT_EQ(r.tableUnits[kMZ].force.name, "kN");
}

// The mapping the user may change, one row FX..MZ = 1 2 3 4 5 6.
TEST(ReactionTables, MappingOfAxesAndSign) {
    const std::string table = std::string(kHeader) + "Base;1;C;1;2;3;4;5;6\n";
    // With reactions, the vertical force keeps its sign and the other four are reversed; with
    // reactions false, all five change sign against that. Map(1) shows the axes: Nz is FY = 2, Qx
    // is -FX = -1, and the footing's Y is the table's -Z, so Qy is FZ = 3 after two reversals. The
    // moments follow the same axes: Mx = -MX = -4 and My = MZ = 6. The second value of an AxisMap
    // reverses the axis.
    const struct {
        Mapping mapping;
        FootingLoads loads;
    } cases[] = {
        {{}, {3, -1, -2, -4, -5}},
        {Map({}, {}, {}, false), {-3, 1, 2, 4, 5}},
        {Map(1), {2, -1, 3, -4, 6}},
        {Map(0), {1, -2, -3, -5, -6}},
        {Map({}, AxisMap{1, false}, AxisMap{0, true}), {3, -2, 1, -5, 4}},
        {Map(1, AxisMap{2, false}, AxisMap{0, false}, false), {-2, 3, 1, 6, 4}},
    };
    for (const auto& c : cases) {
        const ImportResult r = ImportText(table, c.mapping);
        ASSERT_TRUE(r.recognised) << r.refusal;
        ASSERT_EQ(r.rows.size(), 1u);
        const FootingLoads& l = r.rows[0].loads;
        // Exact comparison is right here, as the values are small whole numbers that only change
        // place and sign. On failure the axes the import settled on are printed.
        EXPECT_EQ(std::make_tuple(l.Nz, l.Qx, l.Qy, l.Mx, l.My),
                  std::make_tuple(c.loads.Nz, c.loads.Qx, c.loads.Qy, c.loads.Mx, c.loads.My))
            << r.vertical << " " << r.footingX.axis << " " << r.footingY.axis;
    }
    // Two footing axes on one table axis, or on the vertical, are refused.
    for (const Mapping& m : {Map({}, AxisMap{0, false}, AxisMap{0, true}), Map(0, AxisMap{0, false})}) {
        // The first mapping lays both footing axes on the table's X, one of them reversed; the
        // second lays the footing's X on X while that is already the vertical. The table itself is
        // the one read above, so only the mapping can cause the refusal.
        const ImportResult r = ImportText(table, m);
        EXPECT_FALSE(r.recognised);
        EXPECT_NE(r.refusal.find("cách gán trục không hợp lệ"), std::string::npos) << r.refusal;
    }
}

TEST(ReactionTables, UnitNames) {
    // The expected name is the settled spelling, not the text given: "KN" comes back as kN and
    // "Tấn" as T. An empty length means a force unit alone. A force per length such as kN/m is
    // refused, as is a length without a force.
    const struct {
        const char* text;
        const char* force;  // nullptr: not a unit
        const char* length;
        double toKN;
    } cases[] = {
        {"kN", "kN", "", 1.0},          {"KN", "kN", "", 1.0},        {"kN·m", "kN", "m", 1.0},
        {"kN-m", "kN", "m", 1.0},       {"kNm", "kN", "m", 1.0},      {"KN-m", "kN", "m", 1.0},
        {"tonf-m", "tonf", "m", 9.80665}, {"Tonf", "tonf", "", 9.80665}, {"kgf-cm", "kgf", "cm", 0.00980665},
        {"T.m", "T", "m", 9.80665},     {"Tấn", "T", "", 9.80665},    {"KG", "KG", "", 0.00980665},
        {"N-mm", "N", "mm", 0.001},     {"kip-ft", "kip", "ft", 4.4482216152605},
        {"Text", nullptr, "", 0},       {"", nullptr, "", 0},         {"kN/m", nullptr, "", 0},
        {"m", nullptr, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto u = ParseUnits(c.text);
        if (c.force == nullptr) {
            EXPECT_FALSE(u);
            continue;
        }
        ASSERT_TRUE(u);
        EXPECT_EQ(u->force.name, c.force);
        EXPECT_EQ(u->force.toKN, c.toKN);
        // An absent length is compared as an empty string, so a length found where none belongs
        // fails too.
        EXPECT_EQ(u->length ? u->length->name : std::string(), c.length);
    }
    // Upper and lower case both pass for the metre, which must not swallow the longer "Mm" and
    // "Cm" checked below.
    for (const char* name : {"Mét", "m", "M"}) {
        ASSERT_TRUE(ParseLengthUnit(name)) << name;
        EXPECT_EQ(ParseLengthUnit(name)->toMetre, 1.0);
    }
    EXPECT_EQ(ParseLengthUnit("Cm")->toMetre, 0.01);
    EXPECT_EQ(ParseLengthUnit("Mm")->toMetre, 0.001);
}

// Forces scale by the force units, moments by force and length.
TEST(ReactionTables, ConversionIntoTheFootingsUnits) {
    // This table is used only for the last case, where neither a units row nor the mapping tells
    // what its numbers are in.
    const std::string table = std::string(kHeader) + "Base;1;C;0;0;98.0665;0;0;9.80665\n";
    Mapping m;
    m.force = ParseForceUnit("kN");
    m.length = ParseLengthUnit("m");
    m.intoForce = ParseForceUnit("T");
    m.intoLength = ParseLengthUnit("Cm");
    // 98.0665 kN is 10 T at 9.80665 kN each. MX = -9.80665 kN·m is reversed to 1 T·m, then
    // multiplied by 100 for centimetres.
    const ImportResult r = ImportText(std::string(kHeader) + "Base;1;C;0;0;98.0665;-9.80665;0;0\n", m);
    ASSERT_TRUE(r.recognised) << r.refusal;
    EXPECT_TRUE(r.converted);
    EXPECT_NEAR(r.rows[0].loads.Nz, 10.0, 1e-12);
    EXPECT_NEAR(r.rows[0].loads.Mx, 100.0, 1e-12);  // 1 T·m is 100 T·cm
    // The table's own units row and a conversion into KG and Mm.
    Mapping kg;
    kg.intoForce = ParseForceUnit("KG");
    kg.intoLength = ParseLengthUnit("Mm");
    const ImportResult x = Import("etabs_reactions.xlsx", kg);
    ASSERT_TRUE(x.recognised) << x.refusal;
    // One KG is 0.00980665 kN, so forces are divided by it; the moment also takes 1000 for metres
    // into millimetres. That makes My about 2.09 million, hence its wider tolerance.
    EXPECT_NEAR(x.rows[0].loads.Nz, 850.75 / 0.00980665, 1e-9);
    EXPECT_NEAR(x.rows[0].loads.My, 20.5 / 0.00980665 * 1000, 1e-6);
    // Without the table's units there is nothing to convert from.
    Mapping noUnits;
    noUnits.intoForce = ParseForceUnit("T");
    const ImportResult refused = ImportText(table, noUnits);
    EXPECT_FALSE(refused.recognised);
    EXPECT_NE(refused.refusal.find("đơn vị"), std::string::npos);
}

// Decimal commas only where the separator is a semicolon or a tab.
TEST(ReactionTables, NumbersInCells) {
    // Grouped digits are refused instead of guessed at: "1.234,5" and "1 000" give no number.
    // "inf" and "nan" are words that the standard conversions accept, but a load must be finite.
    // Text left over after the number, as in "12abc", refuses the whole cell.
    const struct {
        const char* cell;
        bool decimalComma;
        std::optional<double> value;
    } cases[] = {
        {"1.5", false, 1.5},     {"1,5", true, 1.5},      {"1,5", false, std::nullopt},
        {" -2.5e3 ", false, -2500.0}, {"+4", false, 4.0},   {"1.234,5", true, std::nullopt},
        {"1,2,3", true, std::nullopt}, {"1 000", false, std::nullopt}, {"", false, std::nullopt},
        {"inf", false, std::nullopt}, {"nan", false, std::nullopt}, {"12abc", false, std::nullopt},
        {"-", false, std::nullopt}, {",5", true, 0.5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseCellNumber(c.cell, c.decimalComma), c.value) << c.cell;
    }
    // In the fourth text a tab, a semicolon and a comma occur once each, and the tab wins.
    const struct {
        const char* text;
        char separator;
    } separators[] = {
        {"a,b,c\n1,2,3\n", ','},
        {"a;b;c\n1,5;2,5;3\n", ';'},        // as many commas as semicolons: semicolons
        {"a;b\n1,5,2,5,3,5\n", ','},        // more commas
        {"a\tb;c,d\n", '\t'},
        {"\"x;y;z\",b\n", ','},              // quoted semicolons do not count
    };
    for (const auto& s : separators) {
        const TableRead r = ParseTextTable(s.text);
        ASSERT_TRUE(r.table);
        EXPECT_EQ(r.table->separator, s.separator) << s.text;
        // Where the comma separates cells it cannot also be the decimal mark; tables with
        // semicolons or tabs take it as one.
        EXPECT_EQ(r.table->decimalComma, s.separator != ',');
    }
}

// Quotes hold separators, doubled quotes and line ends; the record is
// numbered by its first line; blank lines are left out.
TEST(ReactionTables, TextRecords) {
    const TableRead r = ParseTextTable("\xEF\xBB\xBF" "a,\"b,\"\"c\"\"\",d\r\n\r\n,\n\"x\ny\",2\r\n");
    ASSERT_TRUE(r.table);
    ASSERT_EQ(r.table->rows.size(), 2u);
    EXPECT_EQ(r.table->rows[0].cells, (std::vector<std::string>{"a", "b,\"c\"", "d"}));
    EXPECT_EQ(r.table->rows[0].line, 1u);
    EXPECT_EQ(r.table->rows[1].cells, (std::vector<std::string>{"x\ny", "2"}));
    EXPECT_EQ(r.table->rows[1].line, 4u);
    // UTF-16 with its byte-order mark, as a spreadsheet saves "Unicode text".
    std::string utf16 = "\xFF\xFE";
    // An ASCII character in little-endian UTF-16 is its own byte followed by a zero byte.
    for (char c : std::string("N\tv\n")) {
        utf16 += c;
        utf16 += '\0';
    }
    utf16 += "\xA1\x1E";  // ạ
    // The length is given because the literal holds a zero byte, at which a plain C string would
    // end.
    utf16 += std::string("\n\0", 2);
    const TableRead u = ParseTextTable(utf16);
    ASSERT_TRUE(u.table) << u.refusal;
    ASSERT_EQ(u.table->rows.size(), 2u);
    EXPECT_EQ(u.table->rows[1].cells[0], "\xE1\xBA\xA1");
    // A byte outside UTF-8 (a legacy code page) becomes U+FFFD; UTF-8 stays.
    const TableRead legacy = ParseTextTable("C\xF4t,C\xE1\xBB\x99t\n");
    ASSERT_TRUE(legacy.table);
    // Only the stray byte is replaced: the "t" after it survives, and the valid sequence in the
    // next cell is untouched. So the choice is made per byte and not once for the whole text.
    EXPECT_EQ(legacy.table->rows[0].cells,
              (std::vector<std::string>{"C\xEF\xBF\xBDt", "C\xE1\xBB\x99t"}));
    // A quote left open: the rows before it are kept, the rest reported.
    const TableRead open = ParseTextTable("a,b\n1,\"2\n3,4\n");
    ASSERT_TRUE(open.table);
    EXPECT_EQ(open.table->rows.size(), 1u);
    ASSERT_EQ(open.unread.size(), 1u);
    EXPECT_EQ(open.unread[0].line, 2u);
}

// A row that cannot be read is reported with its line and why; the others
// are kept.
TEST(ReactionTables, BadRowsAreReportedAndSkipped) {
    const ImportResult r = Import("bad_rows.csv");
    ASSERT_TRUE(r.recognised) << r.refusal;
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_EQ(r.rows[0].line, 2u);
    EXPECT_EQ(r.rows[1].outputCase, "COMB \"A\"");
    const std::vector<std::pair<std::size_t, std::string>> expected = {
        {3, "ô FZ không phải là số: \"abc\""},
        {4, "ô FZ không phải là số: \"1,5\""},  // a comma table has no decimal comma
        {5, "ô FZ để trống"},
        {6, "không có tên trường hợp tải hay tổ hợp"},
        {7, "trùng nút 1 và tổ hợp COMB1 với dòng 2"},
    };
    std::vector<std::pair<std::size_t, std::string>> unread;
    for (const RowProblem& p : r.unread) {
        unread.emplace_back(p.line, p.reason);
    }
    EXPECT_EQ(unread, expected);
}

// A file that is no reaction table is refused with its reason.
TEST(ReactionTables, BadFilesAreRefusedWithTheirReason) {
    const std::string xlsx = ReadWholeFile(Fixture("etabs_reactions.xlsx"));
    // Bytes of the sheet's deflated data overwritten.
    std::string damaged = xlsx;
    // find returns the first occurrence, which is the name in the local header, since the central
    // directory stands at the end of the file.
    const std::size_t sheetAt = damaged.find("xl/worksheets/reactions.xml");
    ASSERT_NE(sheetAt, std::string::npos);
    for (std::size_t k = 0; k < 8; ++k) {
        // 27 is the length of the member's name, so the eight bytes start ten past its end, and
        // the headers stay as they were.
        damaged[sheetAt + 27 + 10 + k] = '\xFF';
    }
    const struct {
        // A std::string and not a C string, since some of the inputs contain zero bytes.
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"", "không nhận ra bảng phản lực"},
        {"Story;Label;Output Case;FX;FY;FZ;MX;MY\nBase;1;C;1;2;3;4;5\n", "thiếu cột MZ"},
        {"Joint;FX;FY;FZ;MX;MY;MZ\n1;1;2;3;4;5;6\n", "không nhận ra bảng phản lực"},
        {"Output Case;FX;FY;FZ;MX;MY;MZ\nC;1;2;3;4;5;6\n", "thiếu cột tên nút"},
        {std::string("a\0b", 3), "có byte 0"},
        {xlsx.substr(0, 100), "không tìm thấy thư mục của tệp zip"},
        {Zip({{"readme.txt", "hello"}}), "không phải là bảng tính XLSX hay ODS"},
        {Zip({{"xl/workbook.xml", "<workbook/>"}}), "tệp zip không có xl/worksheets/sheet1.xml"},
        {Zip({{"xl/worksheets/sheet1.xml", "<worksheet><row><c>"}}), "hỏng"},
        {std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8), "XLS cũ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        const TableRead read = ParseTable(c.bytes);
        // Either stage may refuse. The parser's reason counts when there is no table; otherwise
        // the import has to refuse and its reason is taken.
        std::string reason = read.refusal;
        if (read.table) {
            const ImportResult r = ImportReactions(*read.table);
            EXPECT_FALSE(r.recognised);
            reason = r.refusal;
        }
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    }
    const TableRead d = ParseTable(damaged);
    EXPECT_FALSE(d.table);
    EXPECT_NE(d.refusal.find("hỏng"), std::string::npos) << d.refusal;
    const TableRead missing = ReadTableFile("/nonexistent/phanluc.csv");
    EXPECT_FALSE(missing.table);
    EXPECT_NE(missing.refusal.find("không đọc được tệp"), std::string::npos);
}

// Each bound exactly on it and one beyond.
TEST(ReactionTables, Bounds) {
    {
        // The first line counts towards the bound, so the loop starts at 1 and the text has
        // exactly kMaxRows lines. One more refuses the whole table, not just the extra row.
        std::string rows = "a\n";
        for (std::size_t k = 1; k < kMaxRows; ++k) {
            rows += "1\n";
        }
        const TableRead at = ParseTextTable(rows);
        ASSERT_TRUE(at.table) << at.refusal;
        EXPECT_EQ(at.table->rows.size(), kMaxRows);
        const TableRead beyond = ParseTextTable(rows + "1\n");
        EXPECT_FALSE(beyond.table);
        EXPECT_EQ(beyond.refusal, "bảng có nhiều hơn 100000 dòng");
    }
    {
        // Only the presence of a table is checked: the next block fits two cells of kMaxCellBytes
        // into one table, so a single cell of this length is over that other bound.
        const TableRead at = ParseTextTable(std::string(kMaxTableBytes, 'a'));
        EXPECT_TRUE(at.table);
        const TableRead beyond = ParseTextTable(std::string(kMaxTableBytes + 1, 'a'));
        EXPECT_FALSE(beyond.table);
        EXPECT_EQ(beyond.refusal, "bảng lớn quá 16 MB");
    }
    {
        const std::string cellAt(kMaxCellBytes, 'x');
        const TableRead r = ParseTextTable("a,b\n" + cellAt + ",1\n" + cellAt + "x,2\n3,4\n");
        ASSERT_TRUE(r.table);
        ASSERT_EQ(r.table->rows.size(), 3u);
        EXPECT_EQ(r.table->rows[1].cells[0], cellAt);
        EXPECT_EQ(r.table->rows[2].line, 4u);
        ASSERT_EQ(r.unread.size(), 1u);
        EXPECT_EQ(r.unread[0].line, 3u);
    }
    {
        std::string at = "1", beyond = "1";
        // Starts with one cell and adds kMaxColumns - 1 more, so the row is exactly on the bound.
        for (std::size_t k = 1; k < kMaxColumns; ++k) {
            at += ",1";
        }
        beyond = at + ",1";
        const TableRead r = ParseTextTable(at + "\n" + beyond + "\n");
        ASSERT_TRUE(r.table);
        ASSERT_EQ(r.table->rows.size(), 1u);
        EXPECT_EQ(r.table->rows[0].cells.size(), kMaxColumns);
        ASSERT_EQ(r.unread.size(), 1u);
        EXPECT_EQ(r.unread[0].line, 2u);
    }
    {
        // A member inflating past its bound is refused, whatever the
        // directory declares; exactly on the bound it is read.
        const std::string sheet = "xl/worksheets/sheet1.xml";
        // Spaces deflate to very little, so the archive stays small although its content is at the
        // bound.
        const std::string at(kMaxUnzippedBytes, ' ');
        EXPECT_TRUE(ParseXlsx(Zip({{sheet, at}})).table);
        const std::string beyond(kMaxUnzippedBytes + 1, ' ');
        // -1 declares the true size and 100 a false one. The same refusal for both shows that the
        // bytes really inflated are counted.
        for (const long declared : {-1L, 100L}) {
            const TableRead r = ParseXlsx(Zip({{sheet, beyond, true, declared}}));
            EXPECT_FALSE(r.table);
            EXPECT_EQ(r.refusal, sheet + " lớn quá 64 MB khi giải nén") << declared;
        }
    }
}

// The command line: the layout and rows as JSON, the unread rows on
// standard error; 0 when a row was read, 2 when none could be.
TEST(ReadReactionsTool, PrintsTheRowsAndReportsTheRest) {
    const ToolRun xlsx = Calc({"--read-reactions", Fixture("etabs_reactions.xlsx")});
    EXPECT_EQ(xlsx.code, 0);
    EXPECT_EQ(xlsx.out, Expected("etabs_reactions.json"));
    EXPECT_EQ(xlsx.err, "");
    // --units tells what the table's numbers are in, --to what they are printed in, each as force,
    // then length.
    const ToolRun converted =
        Calc({"--read-reactions", Fixture("plain_reactions.csv"), "--units", "kN,m", "--to", "T,Mét"});
    EXPECT_EQ(converted.code, 0);
    EXPECT_EQ(converted.out, Expected("plain_reactions_T_m.json"));
    // Five rows are unread here, yet the code is 0 because two others were read.
    const ToolRun bad = Calc({"--read-reactions", Fixture("bad_rows.csv")});
    EXPECT_EQ(bad.code, 0);
    EXPECT_EQ(bad.out, Expected("bad_rows.json"));
    EXPECT_EQ(bad.err, Expected("bad_rows.err"));
    // The options may stand before the table. The moments named for the footing also settle its
    // shear axes: MX,-MZ gives Qx on FX and Qy on -FZ.
    const ToolRun staad = Calc({"--vertical", "fy", "--moments", "MX,-MZ", "--sign", "-", "--read-reactions",
                                Fixture("staad_reactions.txt")});
    EXPECT_EQ(staad.code, 0);
    EXPECT_NE(staad.out.find("\"mapping\": {\"vertical\": \"FY\", \"Qx\": \"FX\", \"Qy\": \"-FZ\""),
              std::string::npos);
}

TEST(ReadReactionsTool, RefusalsAndArguments) {
    fundo::testing::ScratchDir s;
    const std::string noRows = s.File("khong_dong.csv");
    // The only row has "x" for FX, so the table is recognised but gives no rows, which is code 2
    // as well.
    WriteFileAtomically(noRows, std::string(kHeader) + "Base;1;C;x;2;3;4;5;6\n");
    const ToolRun none = Calc({"--read-reactions", noRows});
    EXPECT_EQ(none.code, 2);
    EXPECT_EQ(none.err, "Dòng 2: ô FX không phải là số: \"x\"\nKhông đọc được dòng nào của bảng phản lực " +
                            noRows + "\n");
    const std::string foreign = s.File("khac.csv");
    WriteFileAtomically(foreign, "a;b\n1;2\n");
    const ToolRun refused = Calc({"--read-reactions", foreign});
    EXPECT_EQ(refused.code, 2);
    EXPECT_EQ(refused.out, "");
    EXPECT_NE(refused.err.find("Không đọc được bảng phản lực " + foreign + ": không nhận ra bảng phản lực"),
              std::string::npos);
    // Reading noRows ends in code 2 by itself, so it is the message that shows an argument was
    // refused. A null err checks only the code and the empty output.
    const struct {
        std::vector<std::string> args;
        const char* err;
    } cases[] = {
        {{"--read-reactions"}, "Cách dùng: fundo-calc --read-reactions BẢNG"},
        {{"--vertical", "FZ"}, nullptr},  // not this tool: the calculation's usage
        {{"--read-reactions", noRows, "--vertical", "MZ"}, "Giá trị không hợp lệ của --vertical: MZ"},
        {{"--read-reactions", noRows, "--sign", "x"}, "Giá trị không hợp lệ của --sign: x"},
        {{"--read-reactions", noRows, "--moments", "MX"}, "Giá trị không hợp lệ của --moments: MX"},
        {{"--read-reactions", noRows, "--units", "kN,furlong"}, "Giá trị không hợp lệ của --units"},
        {{"--read-reactions", noRows, "--to", "bogus"}, "Giá trị không hợp lệ của --to"},
        {{"--read-reactions", noRows, "--sign", "+", "--sign", "-"}, "Tham số --sign được cho hai lần"},
        {{"--read-reactions", noRows, "extra.FDO"}, "Tham số không hợp lệ: extra.FDO"},
    };
    for (const auto& c : cases) {
        const ToolRun r = Calc(c.args);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.out, "");
        if (c.err) {
            EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        }
    }
}
