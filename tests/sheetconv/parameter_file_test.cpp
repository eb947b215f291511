// Reading the converter parameter file: the values of the default example,
// the optional third items, and a refusal naming the line for every kind of
// bad file.
#include "sheetconv/parameter_file.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/sheetconv/kqv_text.h"

namespace fundo {
namespace {

using testing::Kqv;
using testing::KqvFirstLines;

// Runs whole parameter files through ParseParameterFile and checks either the values that come
// back or the refusal. Kqv supplies a valid default and replaces lines by number, so most cases
// differ from an accepted file just in the lines they name. Accepted files are compared field by
// field, as whole ConverterParameters, or simply for not throwing; refused ones must throw
// ParameterFileError with the 1-based line and the right piece of message. Several limits are
// tested from both sides, just past the bound in one test and on it in another.
TEST(ParameterFile, DefaultExampleReadsBack) {
    const ConverterParameters p = ParseParameterFile(Kqv());
    EXPECT_EQ(p.scale, 20);
    EXPECT_DOUBLE_EQ(p.textHeight, 2.5);
    EXPECT_DOUBLE_EQ(p.BXM, 2.0);
    EXPECT_DOUBLE_EQ(p.AYM, 1.6);
    EXPECT_DOUBLE_EQ(p.HZM, 0.6);
    EXPECT_DOUBLE_EQ(p.H1M, 0.4);
    EXPECT_DOUBLE_EQ(p.depth, 1.5);
    EXPECT_DOUBLE_EQ(p.BXC, 0.3);
    EXPECT_DOUBLE_EQ(p.AYC, 0.4);
    EXPECT_FALSE(p.circular());
    EXPECT_DOUBLE_EQ(p.ex, 0.0);
    EXPECT_DOUBLE_EQ(p.ey, 0.0);
    EXPECT_DOUBLE_EQ(p.dowelDiameter, 0.0);
    EXPECT_EQ(p.dowelCount, 0);
    EXPECT_FALSE(p.dowelsSwitchedOff);
    EXPECT_FALSE(p.dowelsDrawn());
    EXPECT_DOUBLE_EQ(p.tieDiameter, 0.0);
    EXPECT_DOUBLE_EQ(p.tieSpacing, 0.0);
    EXPECT_EQ(p.alongAYM.diameterText, "12");
    EXPECT_DOUBLE_EQ(p.alongAYM.diameter, 12.0);
    EXPECT_DOUBLE_EQ(p.alongAYM.spacing, 0.15);
    EXPECT_EQ(p.alongBXM.diameterText, "14");
    EXPECT_DOUBLE_EQ(p.alongBXM.diameter, 14.0);
    EXPECT_DOUBLE_EQ(p.alongBXM.spacing, 0.2);
    EXPECT_TRUE(p.slopedTop());
}

TEST(ParameterFile, LineEndsAndMarksDoNotChangeTheValues) {
    const ConverterParameters expected = ParseParameterFile(Kqv());
    const std::map<std::string, std::string> variants = {
        {"LF", Kqv({}, "\n")},
        {"byte-order mark", "\xEF\xBB\xBF" + Kqv()},
        {"no line end after KET THUC", Kqv().substr(0, Kqv().size() - 2)},
        {"no empty line before KET THUC", Kqv({{10, "KET THUC"}, {11, ""}})},
        {"blanks and tabs between items", Kqv({{3, "3=2  1.6\t0.6 0.4 1.5 "}})},
        {"lines after KET THUC", Kqv({{12, "anything"}})},
    };
    for (const auto& [name, content] : variants) {
        // Compares the whole structure, so a field upset by a stray CR or a byte-order mark shows
        // up even if no test names it.
        EXPECT_EQ(ParseParameterFile(content), expected) << name;
    }
}

TEST(ParameterFile, OptionalThirdItems) {
    const ConverterParameters round = ParseParameterFile(Kqv({{4, "4=0.3 0.4 0.5"}}));
    ASSERT_TRUE(round.circular());
    EXPECT_DOUBLE_EQ(*round.DZC, 0.5);
    // With a diameter given, both widths are the diameter, and the 0.3 and 0.4 on the same line no
    // longer count.
    EXPECT_DOUBLE_EQ(round.columnWidthX(), 0.5);
    EXPECT_DOUBLE_EQ(round.columnWidthY(), 0.5);
    // A circular column's problem often keeps BXC and AYC at 0.
    const ConverterParameters zeros = ParseParameterFile(Kqv({{4, "4=0 0 0.4"}}));
    EXPECT_DOUBLE_EQ(zeros.columnWidthX(), 0.4);
    // Zero is allowed for BXC and AYC only beside a diameter; a negative value is refused even
    // then.
    EXPECT_THROW(ParseParameterFile(Kqv({{4, "4=0 0.4"}})), ParameterFileError);
    EXPECT_THROW(ParseParameterFile(Kqv({{4, "4=-0.1 0 0.4"}})), ParameterFileError);

    // A third item of 0 sets the switch but does not clear the diameter and count, so a caller
    // must ask dowelsDrawn() and not test the count.
    const ConverterParameters off = ParseParameterFile(Kqv({{6, "6=16 8 0"}, {7, "7=8 0.2"}}));
    EXPECT_TRUE(off.dowelsSwitchedOff);
    EXPECT_FALSE(off.dowelsDrawn());
    EXPECT_DOUBLE_EQ(off.dowelDiameter, 16.0);  // the values are still read
    EXPECT_EQ(off.dowelCount, 8);
}

// What decides whether dowels are drawn and whether the top slopes.
TEST(ParameterFile, DowelsAndSlopeFollowTheirValues) {
    struct Case {
        const char* line6;
        bool drawn;
    };
    // Drawing needs a diameter above 0, at least four dowels and no switch: 4 is drawn and 3 is
    // not. A diameter of 0.5 shows that it is not cut down to a whole number, which would make it
    // 0.
    for (const Case& c : {Case{"6=16 4", true}, Case{"6=16 3", false}, Case{"6=0 8", false}, Case{"6=16 8 0", false},
                          Case{"6=0.5 4", true}}) {
        EXPECT_EQ(ParseParameterFile(Kqv({{6, c.line6}, {7, "7=8 0.2"}})).dowelsDrawn(), c.drawn) << c.line6;
    }
    struct Slope {
        const char* line3;
        bool sloped;
    };
    // The top slopes when H1M lies strictly between 0 and HZM. The cases sit a tenth of a
    // millimetre inside each end, 0.0001 and 0.5999, and on the ends themselves, where it is flat.
    for (const Slope& c : {Slope{"3=2 1.6 0.6 0 1.5", false}, Slope{"3=2 1.6 0.6 0.0001 1.5", true},
                           Slope{"3=2 1.6 0.6 0.5999 1.5", true}, Slope{"3=2 1.6 0.6 0.6 1.5", false}}) {
        EXPECT_EQ(ParseParameterFile(Kqv({{3, c.line3}})).slopedTop(), c.sloped) << c.line3;
    }
}

struct BadFile {
    const char* name;
    std::string content;
    int line;
    const char* detail;  // part of the message
};

TEST(ParameterFile, BadFilesNameTheLine) {
    const BadFile cases[] = {
        {"empty file", "", 1, "thiếu dòng"},
        {"cut after line 4", KqvFirstLines(4), 5, "thiếu dòng"},
        {"cut after line 9", KqvFirstLines(9), 10, "KET THUC"},
        {"no KET THUC", KqvFirstLines(10), 11, "thiếu dòng KET THUC"},
        {"other text for KET THUC", Kqv({{11, "KET"}}), 11, "cần dòng KET THUC"},
        {"a line left out", Kqv({{3, "4=0.3 0.4"}}), 3, "\"3=\""},
        {"an empty line among the values", Kqv({{5, ""}}), 5, "\"5=\""},
        {"not a number", Kqv({{3, "3=2 1,6 0.6 0.4 1.5"}}), 3, "AYM: \"1,6\" không phải là số"},
        {"zero size", Kqv({{3, "3=0 1.6 0.6 0.4 1.5"}}), 3, "BXM phải lớn hơn 0"},
        {"negative height", Kqv({{3, "3=2 1.6 -0.6 0.4 1.5"}}), 3, "HZM phải lớn hơn 0"},
        {"size beyond 1000 m", Kqv({{3, "3=2 1000.001 0.6 0.4 1.5"}}), 3, "AYM quá lớn"},
        {"no room for a bar", Kqv({{3, "3=0.1 1.6 0.6 0.4 1.5"}}), 3, "BXM phải lớn hơn 0.1 m"},
        {"edge above the height", Kqv({{3, "3=2 1.6 0.6 0.6001 1.5"}}), 3, "H1M"},
        {"negative edge height", Kqv({{3, "3=2 1.6 0.6 -0.1 1.5"}}), 3, "H1M không được âm"},
        {"negative depth", Kqv({{3, "3=2 1.6 0.6 0.4 -1"}}), 3, "D không được âm"},
        {"four footing values", Kqv({{3, "3=2 1.6 0.6 0.4"}}), 3, "cần 5 giá trị, có 4"},
        {"one column value", Kqv({{4, "4=0.3"}}), 4, "cần 2 hoặc 3 giá trị, có 1"},
        {"zero diameter of a circular column", Kqv({{4, "4=0.3 0.4 0"}}), 4, "DZC phải lớn hơn 0"},
        {"diameter that is not a number", Kqv({{4, "4=0.3 0.4 d0.4"}}), 4, "DZC: \"d0.4\" không phải là số"},
        {"column off the footing", Kqv({{5, "5=0.8501 0"}}), 5, "cột nằm ra ngoài móng"},
        {"three offsets", Kqv({{5, "5=0 0 0"}}), 5, "cần 2 giá trị, có 3"},
        {"dowel third item 1", Kqv({{6, "6=16 8 1"}}), 6, "mục thứ ba chỉ có thể là 0"},
        {"dowel count with a fraction", Kqv({{6, "6=16 8.5"}}), 6, "số thanh thép chờ phải là số nguyên"},
        {"dowel count beyond the bound", Kqv({{6, "6=16 100001"}}), 6, "số thanh thép chờ quá lớn"},
        {"dowels on a column too small", Kqv({{4, "4=0.075 0.4"}, {6, "6=16 8"}, {7, "7=8 0.2"}}), 6, "cột quá nhỏ"},
        {"dowels without tie spacing", Kqv({{6, "6=16 8"}, {7, "7=8 0"}}), 7, "cốt đai phải lớn hơn 0"},
        {"negative tie spacing", Kqv({{7, "7=8 -0.2"}}), 7, "khoảng cách cốt đai không được âm"},
        {"zero spacing", Kqv({{8, "8=12 0"}}), 8, "khoảng cách thép phải lớn hơn 0"},
        {"negative spacing", Kqv({{9, "9=14 -0.2"}}), 9, "khoảng cách thép phải lớn hơn 0"},
        {"diameter text that is not a number", Kqv({{9, "9=phi14 0.2"}}), 9, "không phải là số"},
        {"diameter text beyond 16 characters", Kqv({{8, "8=0000000000000012 0.15"}, {9, "9=14.00000000000000 0.2"}}), 9,
         "đường kính thép quá dài (hơn 16 ký tự)"},
        {"too many bars", Kqv({{3, "3=100 1.6 0.6 0.4 1.5"}, {9, "9=14 0.001"}}), 9, "quá lớn (hơn 100000)"},
        {"scale zero", Kqv({{1, "1=0"}}), 1, "tỷ lệ vẽ phải là số nguyên dương"},
        {"scale with a fraction", Kqv({{1, "1=20.5"}}), 1, "tỷ lệ vẽ phải là số nguyên dương"},
        {"text height zero", Kqv({{2, "2=0"}}), 2, "chiều cao chữ phải lớn hơn 0"},
        {"text height not a number", Kqv({{2, "2=2,5"}}), 2, "không phải là số"},
    };
    for (const BadFile& c : cases) {
        // Another type of exception is not caught here and fails the test, so a bad file has to
        // end in ParameterFileError.
        try {
            ParseParameterFile(c.content);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const ParameterFileError& e) {
            EXPECT_EQ(e.line(), c.line) << c.name;
            // Only a part of the message is looked for, so its wording may grow round that part;
            // the line number must match exactly.
            EXPECT_NE(e.detail().find(c.detail), std::string::npos) << c.name << ": " << e.detail();
        }
    }
}

// The end marker is matched without regard to the case of its ASCII letters,
// after blanks and tabs at both ends are dropped; the words themselves and
// the single blank between them must be as written.
TEST(ParameterFile, EndMarkerIgnoresCaseAndSurroundingBlanks) {
    struct Case {
        const char* line11;
        bool ends;
    };
    const Case cases[] = {
        {"KET THUC", true},
        {"ket thuc", true},
        {"Ket Thuc", true},
        {"kEt tHuC", true},
        {"  KET THUC", true},
        {"ket thuc   ", true},
        {"\tKet Thuc\t", true},
        {" \t ket thuc \t ", true},
        {"KET  THUC", false},  // two blanks between the words
        {"KETTHUC", false},
        {"KET\tTHUC", false},
        {"KET THUC.", false},
        {"KẾT THÚC", false},  // letters with marks are not folded
        {"ket thuc x", false},
    };
    for (const Case& c : cases) {
        const std::string content = Kqv({{11, c.line11}});
        if (c.ends) {
            // The text is quoted in the message because blanks and tabs at its ends are what
            // several cases are about.
            EXPECT_NO_THROW(ParseParameterFile(content)) << '"' << c.line11 << '"';
            continue;
        }
        try {
            ParseParameterFile(content);
            ADD_FAILURE() << '"' << c.line11 << "\": accepted";
        } catch (const ParameterFileError& e) {
            EXPECT_EQ(e.line(), 11) << c.line11;
            // The refusal must be the one for a wrong marker, which a test of the line number
            // alone would not show.
            EXPECT_NE(e.detail().find("cần dòng KET THUC"), std::string::npos) << c.line11 << ": " << e.detail();
        }
    }
}

// Each bound accepts the value on it.
TEST(ParameterFile, ValuesOnTheBoundsAreAccepted) {
    // Counterparts of the refusals above: 99.999 / 0.001 + 1 is exactly 100000 bars, and the flush
    // column has 0.85 + 0.15 = 1 and 0.6 + 0.2 = 0.8, the half sides. Being parsed does not mean
    // that the sheet can be built: 100000 bars need 200000 entities, far over the separate limit
    // of CheckFootingSheetSize.
    const std::map<int, std::string> cases[] = {
        {{3, "3=1000 1.6 0.6 0.4 1.5"}, {9, "9=14 1"}},        // largest size
        {{3, "3=99.999 1.6 0.6 0.4 1.5"}, {9, "9=14 0.001"}},  // 100000 bars
        {{3, "3=2 1.6 0.6 0.6 1.5"}},                          // edge as high as the footing
        {{5, "5=0.85 -0.6"}},                                  // column flush with two edges
        {{3, "3=0.1001 1.6 0.6 0.4 1.5"}, {4, "4=0.1 0.4"}},   // shortest bar
        {{4, "4=0.0751 0.4"}, {6, "6=16 8"}, {7, "7=8 0.2"}},  // smallest column for dowels
        {{6, "6=16 100000"}, {7, "7=8 0.2"}},                  // most dowels
        {{1, "1=100000"}},                                     // largest scale
        {{8, "8=0000000000000012 0.15"}},                      // longest diameter text
    };
    for (const auto& changes : cases) {
        const std::string content = Kqv(changes);
        // The whole file goes into the message, since these cases have no names.
        EXPECT_NO_THROW(ParseParameterFile(content)) << content;
    }
}

}  // namespace
}  // namespace fundo
