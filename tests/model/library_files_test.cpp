/*
 * Checks the way from a library file to the problem's fields. LibraryLines cuts a file into
 * trimmed lines, the Split functions cut a line at its commas into an entry, and the Row functions
 * join the entry with TABs for a list. Picking a row goes through Take, which cuts it back into
 * values, and Apply, which stores them. Fields are found by position, so empty ones must keep
 * their separators on the whole way.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "model/file_io.h"
#include "model/library_files.h"
#include "model/numbers.h"
#include "tests/common/scratch_dir.h"

using namespace fundo;
using Lines = std::vector<std::string>;

TEST(LibraryFiles, ConcreteLineGivesRowAndValues) {
    const ConcreteEntry e = SplitConcreteLine("B20,90,7.5");
    EXPECT_EQ(e.grade, "B20");
    EXPECT_EQ(e.compressive, "90");
    EXPECT_EQ(e.tensile, "7.5");
    EXPECT_EQ(ConcreteRow(e), "B20\t90\t7.5");
    Problem p;
    ApplyConcreteRow(p, ConcreteRow(e));
    EXPECT_EQ(p.params.Rn, "90");
    EXPECT_EQ(p.params.Rk, "7.5");
}

TEST(LibraryFiles, ConcreteRestIsNotTrimmed) {
    // The line's outer blanks go; the blanks after the commas stay in the fields.
    const ConcreteEntry e = SplitConcreteLine("  B25, 1450, 105 ,x  ");
    EXPECT_EQ(e.grade, "B25");
    EXPECT_EQ(e.compressive, " 1450");
    EXPECT_EQ(e.tensile, " 105 ,x");
    // Picking trims the part after the first TAB at both ends only.
    const ConcreteValues v = TakeConcreteRow(ConcreteRow(e));
    // After the first TAB the row holds " 1450", a TAB and " 105 ,x". Trimming the ends of that
    // whole part removes the blank before 1450, but the one before 105 lies inside and stays.
    EXPECT_EQ(v.Rn, "1450");
    EXPECT_EQ(v.Rk, " 105 ,x");
}

TEST(LibraryFiles, SteelStrengthIsTheRestOfTheLine) {
    const SteelEntry e = SplitSteelLine("AII,2800,5");
    EXPECT_EQ(e.type, "AII");
    // Only the first comma separates, so a decimal comma in the strength survives.
    EXPECT_EQ(e.strength, "2800,5");
    EXPECT_EQ(SteelRow(e), "AII\t2800,5");
    Problem p;
    ApplySteelRow(p, SteelRow(e));
    EXPECT_EQ(p.params.Ra, "2800,5");
    // The steel value is taken unchanged, blanks included.
    EXPECT_EQ(TakeSteelRow(SteelRow(SplitSteelLine("CII, 28000"))), " 28000");
}

TEST(LibraryFiles, SoilLineTrimsBetweenFields) {
    const SoilEntry e = SplitSoilLine("Sét pha, 1.85, 18, 0.12, 450");
    EXPECT_EQ(e.name, "Sét pha");
    EXPECT_EQ(e.unitWeight, "1.85");
    EXPECT_EQ(e.frictionAngle, "18");
    EXPECT_EQ(e.cohesion, "0.12");
    EXPECT_EQ(e.modulus, "450");
    // Two TABs follow the name, which leaves the second column empty; the four values begin in the
    // third.
    EXPECT_EQ(SoilRow(e), "Sét pha\t\t1.85\t18\t0.12\t450");

    std::array<std::string, 5> entry = {"2.5", "a", "b", "c", "d"};
    ApplySoilRow(entry, SoilRow(e));
    EXPECT_EQ(entry[0], "2.5");  // the thickness is not touched
    EXPECT_EQ(entry[1], "1.85");
    EXPECT_EQ(entry[2], "18");
    EXPECT_EQ(entry[3], "0.12");
    EXPECT_EQ(entry[4], "450");
}

TEST(LibraryFiles, SoilModulusKeepsLaterCommas) {
    const SoilEntry e = SplitSoilLine("Cát,1.9,30,0, 3000, 12");
    EXPECT_EQ(e.cohesion, "0");
    // The first four commas separate. What follows the fourth is the modulus, trimmed at its ends
    // but otherwise whole.
    EXPECT_EQ(e.modulus, "3000, 12");
}

TEST(LibraryFiles, EmptyLineGivesEmptyFieldsAndEmptiesTheTargets) {
    // An empty entry still gives its separators: two TABs for three fields, one for two, and five
    // for the six columns of a soil row.
    EXPECT_EQ(ConcreteRow(SplitConcreteLine("")), "\t\t");
    EXPECT_EQ(SteelRow(SplitSteelLine("")), "\t");
    EXPECT_EQ(SoilRow(SplitSoilLine("")), "\t\t\t\t\t");

    Problem p;
    p.params.Rn = "1";
    p.params.Rk = "2";
    p.params.Ra = "3";
    std::array<std::string, 5> entry = {"h", "g", "f", "c", "e"};
    // A line of blanks counts as empty. Picking it overwrites the old values with empty texts and
    // does not keep them.
    ApplyConcreteRow(p, ConcreteRow(SplitConcreteLine("   ")));
    ApplySteelRow(p, SteelRow(SplitSteelLine("")));
    ApplySoilRow(entry, SoilRow(SplitSoilLine("")));
    EXPECT_EQ(p.params.Rn, "");
    EXPECT_EQ(p.params.Rk, "");
    EXPECT_EQ(p.params.Ra, "");
    EXPECT_EQ(entry, (std::array<std::string, 5>{"h", "", "", "", ""}));
}

TEST(LibraryFiles, LineWithoutCommaGoesToTheLastField) {
    // The text before a missing comma is empty; the rest is the whole text.
    const ConcreteEntry c = SplitConcreteLine("B20");
    EXPECT_EQ(c.grade, "");
    EXPECT_EQ(c.compressive, "");
    EXPECT_EQ(c.tensile, "B20");
    EXPECT_EQ(ConcreteRow(c), "\t\tB20");

    const SteelEntry s = SplitSteelLine("CII");
    EXPECT_EQ(s.type, "");
    EXPECT_EQ(s.strength, "CII");

    const SoilEntry d = SplitSoilLine("Sét");
    EXPECT_EQ(d.name, "");
    EXPECT_EQ(d.cohesion, "");
    EXPECT_EQ(d.modulus, "Sét");

    Problem p;
    ApplyConcreteRow(p, ConcreteRow(c));
    EXPECT_EQ(p.params.Rn, "");
    EXPECT_EQ(p.params.Rk, "B20");
}

TEST(LibraryFiles, EmptyFieldsKeepTheirPlaceWhenPicked) {
    // A missing tensile strength leaves Rk empty; it does not move Rn there.
    const ConcreteValues v = TakeConcreteRow(ConcreteRow(SplitConcreteLine("B20,90,")));
    // The row is "B20", TAB, "90", TAB. Trimming may take blanks but not TABs: without the last
    // TAB, 90 would be a text with no separator and could end up in Rk.
    EXPECT_EQ(v.Rn, "90");
    EXPECT_EQ(v.Rk, "");
    const auto soil = TakeSoilRow(SoilRow(SplitSoilLine("Sét,1.8,,0.1,400")));
    EXPECT_EQ(soil, (std::array<std::string, 4>{"1.8", "", "0.1", "400"}));
    const auto blank = TakeSoilRow(SoilRow(SplitSoilLine("Sét, ,  , ,")));
    EXPECT_EQ(blank, (std::array<std::string, 4>{"", "", "", ""}));
}

TEST(LibraryFiles, SoilRowValuesAreTrimmedWhenTaken) {
    const auto values = TakeSoilRow("Sét\t\t 1.9 \t 14\t 2.5 \t 1200 ");
    // The result fits trimming the remaining text before each cut: blanks in front of a value go,
    // but a blank before a TAB stays, as in "1.9 ". The last value loses both.
    EXPECT_EQ(values, (std::array<std::string, 4>{"1.9 ", "14", "2.5 ", "1200"}));
}

TEST(LibraryFiles, LinesKeepEmptyOnesAndTrimBlanks) {
    EXPECT_EQ(LibraryLines("B15,850,75\r\n\r\n  B20,1150,90  \r\n"), (Lines{"B15,850,75", "", "B20,1150,90"}));
    // A line end closes a line and does not open another, so the second LF after b adds one empty
    // line, not two.
    EXPECT_EQ(LibraryLines("a\nb\n\n"), (Lines{"a", "b", ""}));
    EXPECT_EQ(LibraryLines("a\r\nb"), (Lines{"a", "b"}));
    EXPECT_EQ(LibraryLines("\xEF\xBB\xBF" "Sét,1.9,14,2.5,1200\r\n"), (Lines{"Sét,1.9,14,2.5,1200"}));
    EXPECT_EQ(LibraryLines("\r\n"), (Lines{""}));
    EXPECT_TRUE(LibraryLines("").empty());
}

TEST(LibraryFiles, ReadingAFile) {
    fundo::testing::ScratchDir dir;
    const std::string path = dir.File("tvdat.thv");
    WriteFileAtomically(path, "\xEF\xBB\xBF" "Sét pha, 1.85, 18, 0.12, 450\r\n\r\nCát bụi,1.85,28,0.2,1100\n");
    const Lines lines = ReadLibraryFile(path);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(SoilRows(lines),
              (Lines{"Sét pha\t\t1.85\t18\t0.12\t450", "\t\t\t\t\t", "Cát bụi\t\t1.85\t28\t0.2\t1100"}));
}

TEST(LibraryFiles, MissingOrUnreadableFileIsAnEmptyLibrary) {
    fundo::testing::ScratchDir dir;
    EXPECT_TRUE(ReadLibraryFile(dir.File("khongco.thv")).empty());
    // Reading a folder makes ReadWholeFile throw; here that becomes an empty library. A file that
    // is too large still throws.
    EXPECT_TRUE(ReadLibraryFile(dir.path()).empty());  // a folder cannot be read as a file
}

TEST(LibraryFiles, ShippedLibrariesHoldNumbers) {
    // The installed libraries: UTF-8 without BOM, CR LF, a name and numbers
    // on every line, which a pick takes as valid texts.
    auto read = [](const char* name) {
        const std::string path = std::string(FUNDO_DATA_DIR) + "/" + name;
        // The raw bytes are needed because ReadLibraryFile drops the byte-order mark and the line
        // ends that are checked here.
        const std::string bytes = ReadWholeFile(path);
        EXPECT_FALSE(bytes.starts_with("\xEF\xBB\xBF")) << name;
        EXPECT_TRUE(bytes.ends_with("\r\n")) << name;
        EXPECT_EQ(bytes.find('\n'), bytes.find("\r\n") + 1) << name;
        const Lines lines = ReadLibraryFile(path);
        // A missing library reads as empty, and the loops below would then pass without checking a
        // row.
        EXPECT_GE(lines.size(), 10u) << name;
        return lines;
    };
    for (const std::string& row : ConcreteRows(read(kConcreteLibraryFile))) {
        Problem p;
        ApplyConcreteRow(p, row);
        EXPECT_FALSE(TextBefore(row, '\t').empty()) << row;
        EXPECT_TRUE(IsPositiveNumber(p.params.Rn)) << row;
        EXPECT_TRUE(IsPositiveNumber(p.params.Rk)) << row;
    }
    for (const std::string& row : SteelRows(read(kSteelLibraryFile))) {
        Problem p;
        ApplySteelRow(p, row);
        EXPECT_FALSE(TextBefore(row, '\t').empty()) << row;
        EXPECT_TRUE(IsPositiveNumber(p.params.Ra)) << row;
    }
    for (const std::string& row : SoilRows(read(kSoilLibraryFile))) {
        std::array<std::string, 5> entry;
        ApplySoilRow(entry, row);
        EXPECT_FALSE(TextBefore(row, '\t').empty()) << row;
        for (std::size_t i = 1; i <= 4; ++i) {
            // Zero is allowed for soil values, unlike the strengths above. Index 0 is left out
            // because a pick does not set the thickness.
            EXPECT_TRUE(IsNumber(entry[i])) << row;
        }
    }

    Problem p;
    for (const std::string& row : ConcreteRows(read(kConcreteLibraryFile))) {
        // The TAB makes the whole name match, so a longer name that begins with B20 is not taken.
        if (row.starts_with("B20\t")) {
            ApplyConcreteRow(p, row);
        }
    }
    EXPECT_EQ(p.params.Rn, "1150");
    EXPECT_EQ(p.params.Rk, "90");
}
