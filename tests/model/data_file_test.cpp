/*
 * Checks the text data file from both sides: problems built in memory are written and read back,
 * and hand-written lines are fed to the reader to pin down what it takes, refuses or keeps.
 * DesignLines supplies a valid design file that the tests edit by line index, so moving a line
 * there breaks the tests that count positions. The first half covers the part up to the end marker
 * "Kết thúc", which is read by position. The second half covers the sections after it, which are
 * found by header and key. Most tests share one scripted interface across several loads and check
 * at the end that no notice was shown.
 */
#include <gtest/gtest.h>

#include "tests/common/scratch_dir.h"

#include <dirent.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "model/data_file.h"
#include "model/data_file_trailer.h"
#include "model/file_io.h"
#include "model/scripted_ui.h"
#include "model/text.h"

using namespace fundo;
using TempDir = fundo::testing::ScratchDir;

namespace {


// Fills the text fields with values that are not clean numbers, such as "0.3 5", "abc" or an empty
// height. A save stores texts as typed, so a reader or writer that parsed and reformatted them
// would fail the round trip on these.
Problem OddProblem() {
    Problem p;
    ResetProblem(p);
    // The options are given in member order. The two bools stand side by side, so swapping those
    // members in the struct would still compile and change what this problem means.
    p.options = {FootingShape::RectangularColumn,
                 ConstructionForm::Monolithic,
                 RtcMethod::UserValue,
                 PuMethod::UserValue,
                 SettlementMethod::NotComputed,
                 true,
                 true,
                 ProblemKind::Check};
    p.units.lengthUnit = LengthUnit::Centimetre;
    p.units.forceUnit = ForceUnit::Kilonewton;
    p.column.BXC = "0.3 5";
    p.column.AYC = "12,5";
    p.footing.BXM = "abc";
    p.footing.AYM = "2";
    p.footing.HZM = "";
    p.footing.eccentricCheck = true;
    p.footing.offsetX = "-0.1";
    p.footing.offsetY = "x y z";
    p.footing.depth = "1.5";
    p.loads = {"120", "Qx lớn", "0", "1e3", "-5"};
    // Cells are separated by tabs in memory and by commas in the file. The three layers hold a
    // cell with a blank inside, an empty cell, a trailing tab that makes an empty last cell, and a
    // row with six cells instead of five, so the number of cells must survive as well as their
    // text.
    p.soilLayers = {"1.0\t1.70\t10\t0.8\t400", "3\t1.9 x\t\tabc\t", "2 5\t1\t2\t3\t4\t5"};
    p.params = {"1150", "90", "28000", "2", "2.0", "0.4", "8", "25", "30"};
    return p;
}

// Compares what the data file stores.
void ExpectSameInput(const Problem& a, const Problem& b) {
    EXPECT_EQ(DataFileText(a, "x"), DataFileText(b, "x"));
    // Only the dimensions that belong to the column shape are compared: two sides for a
    // rectangular column, one size for a circular one. The other shape's texts are not expected to
    // survive a save.
    if (a.options.footingShape == FootingShape::RectangularColumn) {
        EXPECT_EQ(a.column.BXC, b.column.BXC);
    } else {
        EXPECT_EQ(a.column.DZC, b.column.DZC);
    }
    EXPECT_EQ(a.soilLayers, b.soilLayers);
    EXPECT_EQ(a.units.lengthUnit, b.units.lengthUnit);
    EXPECT_EQ(a.units.forceUnit, b.units.forceUnit);
    EXPECT_EQ(a.options.stepMode, b.options.stepMode);
    EXPECT_EQ(a.options.problemKind, b.options.problemKind);
}

// A design file with a rectangular column, the lines a test can edit.
std::vector<std::string> DesignLines() {
    // The indexes the tests rely on count from 0: 3 to 9 are the options, 11 the units, 12 the
    // kind, 14 to 17 the column and footing lines, 25 the layer count, 26 and 27 the layers, 29 to
    // 35 the parameters and 36 the end marker.
    return {"Chương trình tính toán móng đơn Fundo - Kora - Veldra",
            " Tệp dữ liệu của bài toán : x",
            "Hệ thống",
            "HDM=0",
            "CTM=0",
            "RTC=0",
            "PU=0",
            "LUN=0",
            "STEP=0",
            "REP=0",
            "Đơn vị sử dụng",
            "0,0",
            "Kiểu=TK",
            "Kích thước tiết diện cột",
            "AC=0.3",
            "BC=0.4",
            "HSTL=1.2",
            "LECH=0",
            "H=1.5",
            "NZ=120",
            "QX=2",
            "QY=1.5",
            "MX=6",
            "MY=8",
            "Dữ liệu đất",
            "SL=2",
            "1.0,1.70,10,0.8,400",
            "5.0,1.95,30,0.5,3000",
            "Các tham số tính toán",
            "RNBT=1150",
            "RKBT=90",
            "RA=28000",
            "HSAT=2",
            "GMTB=2.0",
            "BEDAY=0.4",
            "[DOLUN]=8",
            "Kết thúc"};
}

// Joins the lines with CRLF and reads them from memory, so a case needs no file on disk. Tests for
// bare LF line ends build their text themselves and call ReadDataText directly.
ReadResult Load(Problem& p, const std::vector<std::string>& lines, ScriptedUserInterface& ui) {
    return ReadDataText(p, JoinLinesCrLf(lines), "/tmp/x.FDO", ui);
}

// Takes the lines by value, so the caller's list stays as it was and calls can be nested to change
// two lines. The index must be inside the list, since operator[] does not check it.
std::vector<std::string> Replace(std::vector<std::string> lines, std::size_t index, const std::string& text) {
    lines[index] = text;
    return lines;
}

}  // namespace

// Pins the exact order of the written lines for an eccentric design. LECH=1 adds a PHUONGLECH
// line, which pushes everything after it one place down: the layer count stands at index 26 here
// and at 25 in DesignLines.
TEST(DataFile, WriterLayoutForDesignWithEccentricSide) {
    Problem p;
    ResetProblem(p);
    p.column.BXC = "0.3";
    p.column.AYC = "0.4";
    p.footing.aspectRatio = "1.2";
    p.footing.eccentricDesign = true;
    p.footing.offsetSide = OffsetSide::Right;
    p.footing.depth = "1.5";
    p.loads = {"120", "2", "1.5", "6", "8"};
    p.soilLayers = {"1.0\t1.70\t10\t0.8\t400"};
    p.params = {"1150", "90", "28000", "2", "2.0", "0.4", "8", "", ""};
    const std::string text = DataFileText(p, "/home/an/mong.FDO");
    // The first four bytes are "C", "h" and the two UTF-8 bytes of "ư". A byte-order mark would
    // take the first three bytes and make this comparison fail.
    EXPECT_EQ(text.substr(0, 4), "Chư");  // no byte-order mark
    const auto lines = SplitLines(text);
    EXPECT_EQ(lines[1], " Tệp dữ liệu của bài toán : /home/an/mong.FDO");
    const std::vector<std::string> from14(lines.begin() + 13, lines.begin() + 26);
    EXPECT_EQ(from14, (std::vector<std::string>{"Kích thước tiết diện cột", "AC=0.3", "BC=0.4", "HSTL=1.2", "LECH=1",
                                                "PHUONGLECH=1", "H=1.5", "NZ=120", "QX=2", "QY=1.5", "MX=6", "MY=8",
                                                "Dữ liệu đất"}));
    EXPECT_EQ(lines[26], "SL=1");
    EXPECT_EQ(lines[27], "1.0,1.70,10,0.8,400");
    EXPECT_EQ(lines.back(), "Kết thúc");
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    // The first line feed must come directly after the first carriage return, so a bare LF ending
    // the first line would be noticed.
    EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1);
}

TEST(DataFile, RoundTripKeepsOddTexts) {
    TempDir dir;
    // Variant 0 is the odd check problem as built, 1 a circular column in an eccentric design, 2 a
    // check without eccentricity, user values or soil layers, and 3 a design whose eccentric flag
    // is set without a side. Together they pass through both kinds, both column shapes and an
    // empty layer list.
    for (int variant = 0; variant < 4; ++variant) {
        Problem p = OddProblem();
        if (variant == 1) {
            p.options.problemKind = ProblemKind::Design;
            p.options.footingShape = FootingShape::CircularColumn;
            p.column.DZC = "0,45";
            p.footing.aspectRatio = "1,2";
            p.footing.eccentricDesign = true;
            p.footing.offsetSide = OffsetSide::Bottom;
        } else if (variant == 2) {
            p.footing.eccentricCheck = false;
            p.options.rtcMethod = RtcMethod::Computed;
            p.options.puMethod = PuMethod::NotComputed;
            p.soilLayers.clear();
        } else if (variant == 3) {
            p.options.problemKind = ProblemKind::Design;
            p.footing.eccentricDesign = true;
            p.footing.offsetSide = OffsetSide::None;  // flag set, no side chosen
        }
        const std::string path = dir.File("bai toan.FDO");
        // The path is the same in each round, so from the second variant on the save replaces an
        // existing file. Its name holds a blank, which must not disturb the save or the load.
        WriteDataFile(p, path);
        Problem q;
        ScriptedUserInterface ui;
        ASSERT_EQ(ReadDataFile(q, path, ui), ReadResult::Loaded) << variant;
        EXPECT_TRUE(ui.notices.empty());
        // A load from disk makes the path just read the problem's current file.
        EXPECT_EQ(q.currentDataFile, path);
        ExpectSameInput(p, q);
        if (variant == 1) {
            EXPECT_EQ(q.column.DZC, "0,45");
            EXPECT_EQ(q.footing.aspectRatio, "1,2");
            EXPECT_EQ(q.footing.offsetSide, OffsetSide::Bottom);
        }
        if (variant == 3) {
            EXPECT_TRUE(q.footing.eccentricDesign);
            EXPECT_EQ(q.footing.offsetSide, OffsetSide::None);
        }
    }
}

// Compares the whole list of progress calls, so an extra step, a changed text or another order
// fails. The mark is set beforehand to show that a successful load clears it.
TEST(DataFile, ProgressAndModifiedMark) {
    Problem p;
    p.problemModified = true;
    ScriptedUserInterface ui;
    ASSERT_EQ(Load(p, DesignLines(), ui), ReadResult::Loaded);
    EXPECT_FALSE(p.problemModified);
    EXPECT_EQ(ui.progress, (std::vector<std::string>{"title:Chương trình Fundo - Tiến hành đọc tệp số liệu", "show",
                                                     "Đang tiến hành đọc số liệu về móng|25",
                                                     "Đang tiến hành đọc số liệu về đất|50",
                                                     "Đang tiến hành đọc các tham số khác|75",
                                                     "Đã đọc xong số liệu|100"}));
}

TEST(DataFile, FormatErrors) {
    const std::vector<std::string> design = DesignLines();
    std::vector<std::string> check = design;
    check[12] = "Kiểu=KT";
    check.erase(check.begin() + 16, check.begin() + 18);
    check.insert(check.begin() + 16, {"AM=2", "BM=2", "HM=0.5", "LECH=0"});

    struct Case {
        const char* name;
        std::vector<std::string> lines;
    } cases[] = {
        {"units 3,0", Replace(design, 11, "3,0")},
        {"units 0;1", Replace(design, 11, "0;1")},
        {"units 0 alone", Replace(design, 11, "0")},
        {"LECH=2 design", Replace(design, 17, "LECH=2")},
        {"LECH=2 check", Replace(check, 19, "LECH=2")},
        {"SL not a number", Replace(design, 25, "SL=hai")},
        {"SL negative", Replace(design, 25, "SL=-1")},
        {"SL beyond the file", Replace(design, 25, "SL=1e9")},
        {"SL infinite", Replace(design, 25, "SL=1e999")},
        {"SL line missing", std::vector<std::string>(design.begin(), design.begin() + 24)},
    };
    // Each case spoils one thing and must give exactly one notice. For the layer count, 1e9 is a
    // valid number with far too few lines behind it, 1e999 overflows a double to infinity, and the
    // last case stops after index 23, so there is no count line to read.
    for (const auto& c : cases) {
        Problem p;
        p.problemModified = true;
        ScriptedUserInterface ui;
        EXPECT_EQ(Load(p, c.lines, ui), ReadResult::FormatError) << c.name;
        EXPECT_EQ(ui.notices, std::vector<std::string>{kFormatErrorNotice}) << c.name;
        EXPECT_TRUE(p.problemModified) << c.name;  // left as it was
    }
    // The unspoilt check lines must load. Otherwise the "LECH=2 check" case could fail because of
    // a mistake in building them, and would prove nothing about LECH.
    ScriptedUserInterface ok;
    Problem p;
    EXPECT_EQ(Load(p, check, ok), ReadResult::Loaded);
}

TEST(DataFile, ReaderRules) {
    ScriptedUserInterface ui;
    {
        // Keys are never compared: XYZ=1 on the fourth line is a circular column.
        Problem p;
        auto lines = Replace(DesignLines(), 3, "XYZ=1");
        // A circular column has one dimension line, so BC at 15 is removed and AC=0.3 at 14
        // becomes the diameter. Left in, BC would be taken for the next value and all later lines
        // would be read one place off.
        lines.erase(lines.begin() + 15);  // one column line: DC
        ASSERT_EQ(Load(p, lines, ui), ReadResult::Loaded);
        EXPECT_EQ(p.options.footingShape, FootingShape::CircularColumn);
        EXPECT_EQ(p.column.DZC, "0.3");
    }
    {
        // Units with trailing text; lower-case kind; values trimmed.
        Problem p;
        auto lines = Replace(Replace(DesignLines(), 11, "0,1 và thêm"), 12, "Kiểu=kt");
        // The same swap of two design lines for four check lines as in FormatErrors; the kind at
        // index 12 decides which of the two layouts the reader expects.
        lines.erase(lines.begin() + 16, lines.begin() + 18);
        lines.insert(lines.begin() + 16, {"AM=  2 ", "BM=2", "HM=0.5", "LECH=0"});
        ASSERT_EQ(Load(p, lines, ui), ReadResult::Loaded);
        EXPECT_EQ(p.units.lengthUnit, LengthUnit::Metre);
        EXPECT_EQ(p.units.forceUnit, ForceUnit::Kilogram);
        EXPECT_EQ(p.options.problemKind, ProblemKind::Check);
        EXPECT_EQ(p.footing.BXM, "2");
    }
    {
        // An empty units line keeps the defaults; PHUONGLECH=7 sets the flag, no side.
        Problem p;
        auto lines = Replace(Replace(DesignLines(), 11, ""), 17, "lech=1");
        // With lech=1 the reader expects a side line next, so one must be inserted at 18. The load
        // force checked below shows that the lines after it are still read in step.
        lines.insert(lines.begin() + 18, "PHUONGLECH=7");
        ASSERT_EQ(Load(p, lines, ui), ReadResult::Loaded);
        EXPECT_EQ(p.units.lengthUnit, LengthUnit::Metre);
        EXPECT_TRUE(p.footing.eccentricDesign);
        EXPECT_EQ(p.footing.offsetSide, OffsetSide::None);
        EXPECT_EQ(p.loads.Nz, "120");
    }
    {
        // SL=2.5 reads two layer lines; SL=0 reads none and the parameters follow.
        Problem p;
        ASSERT_EQ(Load(p, Replace(DesignLines(), 25, "SL=2.5"), ui), ReadResult::Loaded);
        EXPECT_EQ(p.soilLayers, (std::vector<std::string>{"1.0\t1.70\t10\t0.8\t400", "5.0\t1.95\t30\t0.5\t3000"}));
        // With a count of zero the two layer lines must go as well, because the reader goes
        // straight on to the parameter heading. The first and last parameter are then checked to
        // show that nothing has shifted.
        auto lines = Replace(DesignLines(), 25, "SL=0");
        lines.erase(lines.begin() + 26, lines.begin() + 28);
        Problem q;
        ASSERT_EQ(Load(q, lines, ui), ReadResult::Loaded);
        EXPECT_TRUE(q.soilLayers.empty());
        EXPECT_EQ(q.params.Rn, "1150");
        EXPECT_EQ(q.params.allowableSettlement, "8");
    }
    {
        // CTM 3 leaves no form (written back as 0); CTM 7 matches no code.
        Problem p;
        ASSERT_EQ(Load(p, Replace(DesignLines(), 4, "CTM=3"), ui), ReadResult::Loaded);
        EXPECT_EQ(p.options.constructionForm, ConstructionForm::None);
        EXPECT_NE(DataFileText(p, "x").find("\r\nCTM=0\r\n"), std::string::npos);
        Problem q;
        // Starting from None shows that an unmatched code does not leave the value of the problem
        // read before: the result is Monolithic, not the None set here.
        q.options.constructionForm = ConstructionForm::None;
        ASSERT_EQ(Load(q, Replace(DesignLines(), 4, "CTM=7"), ui), ReadResult::Loaded);
        EXPECT_EQ(q.options.constructionForm, ConstructionForm::Monolithic);
    }
    {
        // [RTC] is read only with method 1; [PU] follows it.
        Problem p;
        auto lines = DesignLines();
        // Both lines go in just before the end marker, where the optional values belong. The first
        // load has RTC=0 and PU=0, so the lines are present and the user Rtc must still come out
        // empty; the second load differs only in the two method lines.
        lines.insert(lines.end() - 1, {"[RTC]=25", "[PU]=30"});
        ASSERT_EQ(Load(p, lines, ui), ReadResult::Loaded);
        EXPECT_EQ(p.params.userRtc, "");
        lines[5] = "RTC=1";
        lines[6] = "PU=1";
        ASSERT_EQ(Load(p, lines, ui), ReadResult::Loaded);
        EXPECT_EQ(p.params.userRtc, "25");
        EXPECT_EQ(p.params.userPu, "30");
    }
    {
        // A truncated file reads the missing values as empty.
        Problem p;
        // An old value makes the difference visible: a reader that skipped missing lines would
        // leave "old" here, whereas the expected result is an empty text.
        p.params.Ra = "old";
        auto lines = DesignLines();
        // Keeps indexes 0 to 30, so RKBT=90 is the last line present and RA is the first one
        // missing.
        lines.resize(31);
        ASSERT_EQ(Load(p, lines, ui), ReadResult::Loaded);
        EXPECT_EQ(p.params.Rk, "90");
        EXPECT_EQ(p.params.Ra, "");
        EXPECT_EQ(p.params.allowableSettlement, "");
    }
    {
        // LF line ends and a leading byte-order mark.
        Problem p;
        std::string text;
        for (const auto& l : DesignLines()) {
            text += l + "\n";
        }
        ASSERT_EQ(ReadDataText(p, "\xEF\xBB\xBF" + text, "x", ui), ReadResult::Loaded);
        EXPECT_EQ(p.options.footingShape, FootingShape::RectangularColumn);
        EXPECT_EQ(p.column.BXC, "0.3");
        EXPECT_EQ(p.params.allowableSettlement, "8");
    }
    EXPECT_TRUE(ui.notices.empty());
}

// The read has to fail before the problem is touched: the column text stays and the current file
// is still the name a new Problem starts with.
TEST(DataFile, UnreadableFileThrowsAndReadsNothing) {
    Problem p;
    p.column.BXC = "keep";
    ScriptedUserInterface ui;
    EXPECT_THROW(ReadDataFile(p, "/nonexistent/folder/x.FDO", ui), FileError);
    EXPECT_EQ(p.column.BXC, "keep");
    EXPECT_EQ(p.currentDataFile, "Baitoan1");
}

TEST(DataFile, FailedSaveLeavesTheOldFile) {
    TempDir dir;
    const std::string path = dir.File("mong.FDO");
    Problem p = OddProblem();
    WriteDataFile(p, path);
    const std::string before = ReadWholeFile(path);
    // The target's folder does not exist, so this save cannot even begin, while the one onto a
    // folder below gets further before it fails. Neither may change the file saved earlier, which
    // is compared byte for byte at the end.
    EXPECT_THROW(WriteDataFile(p, dir.File("no such folder/mong.FDO")), FileError);
    // Replacing a folder fails at the rename: nothing left behind.
    std::filesystem::create_directory(fundo::testing::Utf8Path(dir.File("folder.FDO")));
    EXPECT_THROW(WriteDataFile(p, dir.File("folder.FDO")), FileError);
    EXPECT_EQ(ReadWholeFile(path), before);
    int entries = 0;
    DIR* d = ::opendir(dir.path().c_str());
    while (dirent* e = ::readdir(d)) {
        // Skips "." and ".." but counts longer names that begin with a dot, so a hidden temporary
        // file left by a failed save would raise the count.
        entries += e->d_name[0] != '.' || std::string(e->d_name).size() > 2 ? 1 : 0;
    }
    ::closedir(d);
    EXPECT_EQ(entries, 2);  // mong.FDO and folder.FDO, no temporary file
}

// Each example is a folder holding a file of the same name, as in name/name.FDO. It is loaded and
// written again, and the lines must match the shipped ones, so a change in the writer's layout or
// number texts shows up here.
TEST(DataFile, ExamplesLoadAndResaveIdenticallyButLine2) {
    const std::string examples = FUNDO_EXAMPLES_DIR;
    DIR* d = ::opendir(examples.c_str());
    ASSERT_NE(d, nullptr);
    int checked = 0;
    while (dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name[0] == '.') {
            continue;
        }
        const std::string path = examples + "/" + name + "/" + name + ".FDO";
        if (!FileExists(path)) {
            continue;
        }
        Problem p;
        ScriptedUserInterface ui;
        // Exactly one example, format_lech2, may fail to load. A failure of any other stops at the
        // name comparison and is reported with that name.
        if (ReadDataFile(p, path, ui) != ReadResult::Loaded) {
            EXPECT_EQ(name, "format_lech2");
            continue;
        }
        auto original = SplitLines(ReadWholeFile(path));
        auto written = SplitLines(DataFileText(p, "elsewhere"));
        ASSERT_GE(original.size(), 2u);
        original[1] = written[1];
        EXPECT_EQ(written, original) << name;
        ++checked;
    }
    ::closedir(d);
    // Without a lower bound, an empty or moved examples folder would pass with nothing compared.
    EXPECT_GE(checked, 10);
}

// ------------------------------------------------------------ after the end marker

namespace {

// Every title field with Vietnamese text, blanks inside and "=" in a value.
TitleInfo FullTitle() {
    TitleInfo t;
    // The "=" inside the value checks that a line is split at its first "=" only; splitting at the
    // last would cut the project name short.
    t.project = "Nhà làm việc 5 tầng = khối A";
    t.item = "Móng cột trục 3";
    t.place = "Xã Yên Hòa, huyện Cầu Giấy";
    t.investor = "Công ty CP Đầu tư Phát triển";
    t.firm = "Viện Thiết kế Nền móng";
    t.footingMark = "M1";
    t.designer = "Nguyễn Văn  Ánh";
    t.checker = "Trần Thị Bích";
    t.chiefDesigner = "Lê Đức Thọ";
    t.projectManager = "Phạm Hữu Nghị";
    t.approver = "Võ Nguyên Giáp";
    t.date = "02/01/2027";
    t.revision = "A";
    t.drafter = "Đỗ Văn Vẽ";
    t.drawingNumber = "KC-01";
    t.designStage = "TKBVTC";
    t.sheetNumber = "1/12";
    return t;
}

std::vector<std::string> TitleSectionLines(const TitleInfo& t) {
    return {"[Thông tin công trình]", "CONGTRINH=" + t.project,   "HANGMUC=" + t.item,
            "DIADIEM=" + t.place,     "CHUDAUTU=" + t.investor,   "DONVITK=" + t.firm,
            "KYHIEUMONG=" + t.footingMark, "THIETKE=" + t.designer, "KIEMTRA=" + t.checker,
            "CHUTRI=" + t.chiefDesigner,   "CHUNHIEM=" + t.projectManager, "PHEDUYET=" + t.approver,
            "NGAY=" + t.date,         "LANSUA=" + t.revision,
            "VE=" + t.drafter,        "SOBANVE=" + t.drawingNumber,   "GIAIDOAN=" + t.designStage,
            "TOSO=" + t.sheetNumber};
}

std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The described part of a problem as the writer stores it, without what
// follows the end marker.
std::string DescribedPart(Problem p) {
    // Works on its own copy, so the caller's problem keeps its title. The kept lines must be
    // cleared too, since either one alone puts lines after the end marker.
    p.title = {};
    p.keptFileLines.clear();
    return DataFileText(p, "x");
}

}  // namespace

// Compares the written lines with the same problem written without a title. The difference must be
// the title section and nothing else, placed directly after the end marker.
TEST(DataFileTrailer, TitleSectionFollowsTheEndMarker) {
    Problem p;
    ResetProblem(p);
    p.title = FullTitle();
    const auto lines = SplitLines(DataFileText(p, "x"));
    Problem plain = p;
    plain.title = {};
    const auto described = SplitLines(DataFileText(plain, "x"));
    ASSERT_EQ(described.back(), "Kết thúc");
    EXPECT_EQ(lines, Joined(described, TitleSectionLines(FullTitle())));
    const std::string text = DataFileText(p, "x");
    // The 13 bytes are the line end before the last key, the nine characters of TOSO=1/12 and its
    // own line end. They show that the file ends with a line end and has no blank line after it.
    EXPECT_EQ(text.substr(text.size() - 13), "\r\nTOSO=1/12\r\n");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), std::count(text.begin(), text.end(), '\r'));

    // One field is enough to write the whole section, every key with it.
    p.title = {};
    p.title.revision = "B";
    TitleInfo onlyRevision;
    onlyRevision.revision = "B";
    EXPECT_EQ(SplitLines(DataFileText(p, "x")), Joined(described, TitleSectionLines(onlyRevision)));
}

TEST(DataFileTrailer, SaveAndReloadKeepEveryField) {
    TempDir dir;
    const std::string path = dir.File("mong.FDO");
    Problem p = OddProblem();
    p.title = FullTitle();
    WriteDataFile(p, path);
    Problem q;
    // A leftover title in the target must be replaced by the one in the file, not mixed with it.
    q.title.project = "cũ";
    ScriptedUserInterface ui;
    ASSERT_EQ(ReadDataFile(q, path, ui), ReadResult::Loaded);
    EXPECT_TRUE(ui.notices.empty());
    EXPECT_EQ(q.title, FullTitle());
    EXPECT_TRUE(q.keptFileLines.empty());
    ExpectSameInput(p, q);
    // Written again, the file is the same.
    EXPECT_EQ(DataFileText(q, path), ReadWholeFile(path));
}

TEST(DataFileTrailer, EveryTitleFieldHasItsOwnKey) {
    // A field added to TitleInfo without a key would be lost at every save.
    static_assert(sizeof(TitleInfo) == std::size(kTitleKeys) * sizeof(std::string));
    // The size check above only proves that there are as many keys as string fields. The loop
    // compares each pair once, 136 pairs for 17 keys, so no key text and no field occurs twice;
    // both together mean one key for each field.
    for (std::size_t i = 0; i < std::size(kTitleKeys); ++i) {
        for (std::size_t j = i + 1; j < std::size(kTitleKeys); ++j) {
            // The left side is made a std::string so that the characters are compared. Two plain
            // char pointers would be compared by address.
            EXPECT_NE(std::string(kTitleKeys[i].key), kTitleKeys[j].key);
            EXPECT_TRUE(kTitleKeys[i].field != kTitleKeys[j].field) << kTitleKeys[i].key << " " << kTitleKeys[j].key;
        }
    }
}

TEST(DataFileTrailer, FileOfTheThirteenDossierKeysReadsAsBefore) {
    // A file saved before the construction drawing's four keys existed: the
    // dossier's fields as written, the drawing's empty; saved again, the
    // four follow the thirteen, empty.
    std::vector<std::string> older = TitleSectionLines(FullTitle());
    // Header plus 13 keys makes 14 lines, and the check below confirms that the cut falls right
    // after LANSUA. If a key is ever inserted among the first thirteen, that check fails before
    // the rest of the test misleads.
    older.resize(14);
    ASSERT_EQ(older.back(), "LANSUA=A");
    ScriptedUserInterface ui;
    Problem p;
    ASSERT_EQ(Load(p, Joined(DesignLines(), older), ui), ReadResult::Loaded);
    TitleInfo expected = FullTitle();
    expected.drafter = expected.drawingNumber = expected.designStage = expected.sheetNumber = "";
    EXPECT_EQ(p.title, expected);
    EXPECT_TRUE(p.keptFileLines.empty());
    EXPECT_EQ(SplitLines(DataFileText(p, "x")),
              Joined(Joined(DesignLines(), older), {"VE=", "SOBANVE=", "GIAIDOAN=", "TOSO="}));

    // The drawing's fields alone make a title: the section is written, the
    // dossier's thirteen empty, and read back the same.
    for (const auto field : {&TitleInfo::drafter, &TitleInfo::drawingNumber, &TitleInfo::designStage,
                             &TitleInfo::sheetNumber}) {
        Problem q;
        ResetProblem(q);
        // The loop runs over pointers to members, so each of the four drawing fields in turn is
        // the only one filled. Any of them alone must be enough for the section to be written.
        q.title.*field = "x";
        TitleInfo only;
        only.*field = "x";
        const auto lines = SplitLines(DataFileText(q, "x"));
        EXPECT_EQ(lines, Joined(SplitLines(DescribedPart(q)), TitleSectionLines(only)));
        Problem r;
        ASSERT_EQ(Load(r, lines, ui), ReadResult::Loaded);
        EXPECT_EQ(r.title, only);
    }
    EXPECT_TRUE(ui.notices.empty());
}

TEST(DataFileTrailer, ValuesAreOneLineWithoutOuterBlanks) {
    const struct {
        const char* given;
        const char* stored;
    } cases[] = {
        {"Nhà A", "Nhà A"},
        {"  Nhà  A  ", "Nhà  A"},              // blanks inside stay, outer ones go
        {"dòng 1\r\ndòng 2", "dòng 1 dòng 2"},  // a run of line ends is one blank
        {"a\tb\nc\rd", "a b c d"},
        {"\t\r\n", ""},
        {"x=y==z", "x=y==z"},
        {"Kết thúc", "Kết thúc"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OneLineValue(c.given), c.stored) << c.given;
        // The writer writes through it, the reader reads it back as stored.
        Problem p;
        ResetProblem(p);
        p.title.place = c.given;
        // The mark keeps the title non-empty in the cases where the place is stored as an empty
        // text, so the section is still written. It also stands two or more keys after the place,
        // so a value that broke into several lines would show up in what is read.
        p.title.footingMark = "M2";
        ScriptedUserInterface ui;
        Problem q;
        ASSERT_EQ(ReadDataText(q, DataFileText(p, "x"), "x", ui), ReadResult::Loaded);
        EXPECT_EQ(q.title.place, c.stored) << c.given;
        EXPECT_EQ(q.title.footingMark, "M2") << c.given;
        // The section adds one header and 17 keys, 18 lines, whatever the value. A line break that
        // got through would make it 19 or more.
        EXPECT_EQ(SplitLines(DataFileText(p, "x")).size(), SplitLines(DescribedPart(p)).size() + 18) << c.given;
    }
}

TEST(DataFileTrailer, OlderReadersViewOfEveryExample) {
    // A title saved with each shipped example survives the reload, and the
    // file cut at its end marker (what a reader of the format sees) loads
    // the same described part as the whole file.
    const std::string examples = FUNDO_EXAMPLES_DIR;
    DIR* d = ::opendir(examples.c_str());
    ASSERT_NE(d, nullptr);
    int checked = 0;
    while (dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        const std::string path = examples + "/" + name + "/" + name + ".FDO";
        if (name[0] == '.' || !FileExists(path)) {
            continue;
        }
        Problem p;
        ScriptedUserInterface ui;
        if (ReadDataFile(p, path, ui) != ReadResult::Loaded) {
            continue;
        }
        p.title = FullTitle();
        const std::string whole = DataFileText(p, path);
        const std::string marker = "\r\nKết thúc\r\n";
        // Searching with the line ends on both sides finds the marker only as a line of its own,
        // not inside a value. The first match counts, as the title added above is written after
        // it.
        const std::size_t cut = whole.find(marker);
        ASSERT_NE(cut, std::string::npos) << name;
        // Keeps the marker and its line end, so the shorter text is a complete file in its own
        // right and not a truncated one.
        const std::string older = whole.substr(0, cut + marker.size());
        Problem fromWhole;
        Problem fromOlder;
        ASSERT_EQ(ReadDataText(fromWhole, whole, path, ui), ReadResult::Loaded) << name;
        ASSERT_EQ(ReadDataText(fromOlder, older, path, ui), ReadResult::Loaded) << name;
        EXPECT_EQ(fromWhole.title, FullTitle()) << name;
        EXPECT_EQ(fromOlder.title, TitleInfo{}) << name;
        EXPECT_EQ(DescribedPart(fromWhole), DescribedPart(fromOlder)) << name;
        // The cut file is the example as it was (line 2 names the path).
        auto original = SplitLines(ReadWholeFile(path));
        auto cutLines = SplitLines(older);
        ASSERT_GE(original.size(), 2u);
        original[1] = cutLines[1];
        EXPECT_EQ(cutLines, original) << name;
        EXPECT_TRUE(ui.notices.empty()) << name;
        ++checked;
    }
    ::closedir(d);
    EXPECT_GE(checked, 10);
}

TEST(DataFileTrailer, WhatThisVersionDoesNotKnowIsWrittenBack) {
    // A newer version's file: a note before any section, an unknown key and
    // a line without "=" in the title section, two sections of its own.
    const std::vector<std::string> trailer = {
        "ghi chú trước các mục",
        "[Thông tin công trình]",
        "CONGTRINH=Nhà A",
        "MAUBANVE=A3",
        "dòng không có dấu bằng",
        "  thietke  =  Bình ",
        "[Tham số bản vẽ]",
        "TYLE=1:25",
        "CONGTRINH=không phải của mục tiêu đề",
        "Kết thúc",
        "",
        "[Số liệu theo tiêu chuẩn mới]",
        "TC=TCVN 10304:2014",
    };
    ScriptedUserInterface ui;
    // The same lines are read once with CRLF and once with LF ends. What is written back is
    // expected to be identical for both.
    for (const bool lf : {false, true}) {
        const auto lines = Joined(DesignLines(), trailer);
        std::string text;
        for (const auto& l : lines) {
            text += l + (lf ? "\n" : "\r\n");
        }
        Problem p;
        ASSERT_EQ(ReadDataText(p, text, "x", ui), ReadResult::Loaded);
        EXPECT_EQ(p.title.project, "Nhà A");
        EXPECT_EQ(p.title.designer, "Bình");  // keys by name, any case, blanks around
        TitleInfo expected;
        expected.project = "Nhà A";
        expected.designer = "Bình";
        EXPECT_EQ(p.title, expected);
        // The dialog changes a field; everything else is written back.
        p.title.revision = "B";
        expected.revision = "B";
        // The title section is rebuilt from the fields, so "  thietke  =  Bình " comes back as
        // THIETKE=Bình in its fixed place among all 17 keys.
        const auto written = SplitLines(DataFileText(p, "x"));
        auto expectedLines = Joined(DesignLines(), {"ghi chú trước các mục"});
        expectedLines = Joined(expectedLines, TitleSectionLines(expected));
        // Kept lines stay with the section they came from: the unknown key and the line without
        // "=" follow the title keys, and the two foreign sections come after them in their old
        // order. The second end marker stays inside its section, and the blank line is dropped.
        expectedLines = Joined(expectedLines, {"MAUBANVE=A3", "dòng không có dấu bằng", "[Tham số bản vẽ]", "TYLE=1:25",
                                               "CONGTRINH=không phải của mục tiêu đề", "Kết thúc",
                                               "[Số liệu theo tiêu chuẩn mới]", "TC=TCVN 10304:2014"});
        EXPECT_EQ(written, expectedLines) << lf;
        // And read again, nothing moves.
        Problem q;
        ASSERT_EQ(ReadDataText(q, JoinLinesCrLf(written), "x", ui), ReadResult::Loaded);
        EXPECT_EQ(q.title, expected);
        EXPECT_EQ(q.keptFileLines, p.keptFileLines);
    }
    {
        // With an empty title only the kept lines follow the marker.
        Problem p;
        ASSERT_EQ(Load(p, Joined(DesignLines(), {"[Tham số bản vẽ]", "TYLE=1:25"}), ui), ReadResult::Loaded);
        EXPECT_EQ(p.title, TitleInfo{});
        EXPECT_EQ(SplitLines(DataFileText(p, "x")), Joined(DesignLines(), {"[Tham số bản vẽ]", "TYLE=1:25"}));
    }
    EXPECT_TRUE(ui.notices.empty());
}

// Three trailers that carry nothing must give the plain file byte for byte: none at all, blank
// lines, and title keys with empty values, where "NGAY=  " becomes empty by trimming.
TEST(DataFileTrailer, NothingAfterTheMarkerWritesTheFileAsBefore) {
    ScriptedUserInterface ui;
    const std::string plain = JoinLinesCrLf(DesignLines());
    // Blank lines after the marker carry nothing and are not kept; a title
    // section whose values are all empty is no title either.
    for (const auto& tail : std::vector<std::vector<std::string>>{
             {}, {"", "   "}, {"[Thông tin công trình]", "CONGTRINH=", "NGAY=  "}}) {
        Problem p;
        ASSERT_EQ(Load(p, Joined(DesignLines(), tail), ui), ReadResult::Loaded);
        EXPECT_EQ(p.title, TitleInfo{});
        EXPECT_TRUE(p.keptFileLines.empty());
        EXPECT_EQ(DataFileText(p, "x"), plain);
    }
    // A new problem has no title and nothing kept.
    Problem p;
    // Loads a title and an unknown section first, so that ResetProblem has both to clear.
    ASSERT_EQ(Load(p, Joined(DesignLines(), {"[Thông tin công trình]", "CONGTRINH=A", "[X]", "Y=1"}), ui),
              ReadResult::Loaded);
    ResetProblem(p);
    EXPECT_EQ(p.title, TitleInfo{});
    EXPECT_TRUE(p.keptFileLines.empty());
    EXPECT_TRUE(ui.notices.empty());
}

// The position of the marker decides where the sections start. Each case gives a footing mark of
// M7 if the title section was found and an empty one if it was not, together with the number of
// lines that were kept.
TEST(DataFileTrailer, WhereTheTrailerBegins) {
    const std::vector<std::string> title = {"[Thông tin công trình]", "KYHIEUMONG=M7"};
    const auto design = DesignLines();
    const auto body = std::vector<std::string>(design.begin(), design.end() - 1);  // without the marker
    auto withUserRtc = body;
    withUserRtc[5] = "RTC=1";
    // SL=3 with a third layer line that reads "Kết thúc": before the
    // parameters, it is a layer, not the marker.
    auto layerMarker = body;
    // The third layer line goes in at index 28, after the two real layers, and reads like the
    // marker. The count of 3 makes the reader take it as a layer, so the search for the marker
    // must begin after the layers.
    layerMarker[25] = "SL=3";
    layerMarker.insert(layerMarker.begin() + 28, "Kết thúc");
    const struct {
        const char* name;
        std::vector<std::string> lines;
        const char* mark;      // the footing mark read
        std::size_t kept = 0;  // lines kept from after the marker
    } cases[] = {
        {"after the marker", Joined(Joined(body, {"Kết thúc"}), title), "M7"},
        {"marker with blanks around", Joined(Joined(body, {"  Kết thúc \t"}), title), "M7"},
        {"no end marker", Joined(body, title), ""},
        {"marker spelt otherwise", Joined(Joined(body, {"Ket thuc"}), title), ""},
        {"a value holding the marker", Joined(Joined(body, {"[RTC]=Kết thúc"}), title), ""},
        {"stray [RTC]= with method 0", Joined(Joined(body, {"[RTC]=25", "Kết thúc"}), title), "M7"},
        {"[RTC]= missing with method 1", Joined(Joined(withUserRtc, {"Kết thúc"}), title), "M7"},
        {"a soil layer reading Kết thúc", Joined(Joined(layerMarker, {"Kết thúc"}), title), "M7"},
        {"the marker twice", Joined(Joined(body, {"Kết thúc", "Kết thúc"}), title), "M7", 1},
        {"the marker inside the section", Joined(Joined(body, {"Kết thúc"}), Joined(title, {"Kết thúc", "NGAY=1"})),
         "M7", 1},
    };
    ScriptedUserInterface ui;
    for (const auto& c : cases) {
        for (const bool lf : {false, true}) {
            std::string text;
            for (const auto& l : c.lines) {
                text += l + (lf ? "\n" : "\r\n");
            }
            Problem p;
            ASSERT_EQ(ReadDataText(p, text, "x", ui), ReadResult::Loaded) << c.name;
            EXPECT_EQ(p.title.footingMark, c.mark) << c.name << " lf " << lf;
            std::size_t kept = 0;
            for (const auto& group : p.keptFileLines) {
                kept += group.lines.size();
            }
            EXPECT_EQ(kept, c.kept) << c.name << " lf " << lf;
            // The described part reads as it does without the trailer.
            Problem older;
            // Starts at index 29 to pass over the layer line at 28 that reads like the marker. In
            // the other cases index 29 is the first parameter, so no marker can be missed.
            const auto end = std::find_if(c.lines.begin() + 29, c.lines.end(),
                                          [](const std::string& l) { return Trim(l) == "Kết thúc"; });
            const std::vector<std::string> cut(c.lines.begin(), end == c.lines.end() ? end : end + 1);
            // Only the cases where a trailer was found are compared with the cut file. The cut
            // ends with the marker itself, and where no marker exists it is the whole list, which
            // would show nothing.
            if (std::string(c.mark) == "M7") {
                ASSERT_EQ(Load(older, cut, ui), ReadResult::Loaded) << c.name;
                EXPECT_EQ(DescribedPart(p), DescribedPart(older)) << c.name;
            }
        }
    }
    {
        // The marker read as the user's Rtc ([RTC]= line missing) stays his Rtc.
        Problem p;
        // With method 1 the line after the parameters is read as the user value, and here that
        // line is the marker. It does both jobs: it becomes the value, whole because it has no
        // "=", and it still opens the trailer, so the title below it is read.
        ASSERT_EQ(Load(p, Joined(Joined(withUserRtc, {"Kết thúc"}), title), ui), ReadResult::Loaded);
        EXPECT_EQ(p.params.userRtc, "Kết thúc");
        // A title section after the marker: the second marker is a kept line.
        Problem q;
        ASSERT_EQ(Load(q, Joined(Joined(body, {"Kết thúc"}), Joined(title, {"Kết thúc", "NGAY=1"})), ui),
                  ReadResult::Loaded);
        EXPECT_EQ(q.title.date, "1");
        ASSERT_EQ(q.keptFileLines.size(), 1u);
        EXPECT_EQ(q.keptFileLines[0].lines, std::vector<std::string>{"Kết thúc"});
    }
    EXPECT_TRUE(ui.notices.empty());
}

TEST(DataFileTrailer, FormatErrorReadsNoTrailer) {
    // A format error of the described part ends the load as before: one
    // notice, the trailer not read.
    Problem p;
    p.title.project = "trước";
    p.problemModified = true;
    ScriptedUserInterface ui;
    const auto lines = Joined(Replace(DesignLines(), 17, "LECH=2"), {"[Thông tin công trình]", "CONGTRINH=Nhà A"});
    EXPECT_EQ(Load(p, lines, ui), ReadResult::FormatError);
    EXPECT_EQ(ui.notices, std::vector<std::string>{kFormatErrorNotice});
    // The title is neither the old one nor the one in the file. A failed load has already cleared
    // the problem's title, but it leaves the modified mark set.
    EXPECT_EQ(p.title, TitleInfo{});
    EXPECT_TRUE(p.problemModified);
}

namespace {

// Choices as a session confirms them: a memo of several lines holding what
// could break a line or look like a key or a header, sizes with the blanks
// the calculation writes, a list item with its leading blanks.
StoredDrawingChoices FullChoices() {
    StoredDrawingChoices c;
    c.texts.sizeBXM = "       9.5";
    c.texts.sizeAYM = "       4.3";
    c.texts.sizeHZM = " 0.4 ";
    c.texts.stepHeight = "0.3";
    c.texts.manualChoice = true;
    c.texts.manualDiameterBXM = "16";
    c.texts.manualSpacingBXM = "200";
    c.texts.manualDiameterAYM = "";
    c.texts.manualSpacingAYM = "15 0";
    // The text holds a line like the section header and one like a key, so writing it unescaped
    // would start a second section and switch TUCHON off. It also holds a typed backslash followed
    // by "n", which must stay different from a real line end.
    c.texts.notes = "- Bê tông lót móng mác #50\n- Ra = 28000\n[Bản vẽ]\nTUCHON=0\r\n\ttab \\n chữ, \\ và \x01\n";
    // Rows count from 0 in memory and from 1 in the file, with -1 for no row: 1 is written as
    // DONGBXM=2, and the -1 below as DONGAYM=0.
    c.selectedBXM = 1;
    c.itemBXM = "  77 thanh đường kính 12";
    c.selectedAYM = -1;
    c.dowels = true;
    c.dowelDiameter = "18";
    c.dowelCount = "8";
    c.dowelTieDiameter = "6";
    c.dowelTieSpacing = "150";
    c.calcBXM = "3.6";
    c.calcAYM = "4.3";
    c.calcHZM = "0.4";
    c.calcH1M = "0.4";
    c.calcAsX = "87.07";
    c.calcAsY = "96.67";
    c.calcMemo = "- Bê tông lót móng mác #50\n- Cốt thép móng Ra = 28000.00Tấn/Mét2";
    return c;
}

}  // namespace

// Writes choices with awkward texts and compares the section line by line: one header and 26 keys.
// The sizes keep their leading blanks, unlike title values, because this section stores its texts
// as they stand.
TEST(DataFileTrailer, DrawingChoicesSurviveSaveAndReload) {
    TempDir dir;
    const std::string path = dir.File("mong.FDO");
    Problem p = OddProblem();
    p.title = FullTitle();
    p.drawingChoices = FullChoices();
    WriteDataFile(p, path);
    const auto lines = SplitLines(ReadWholeFile(path));
    // After the title section, every key in its order; the memo is one line.
    const std::vector<std::string> section = {
        "[Bản vẽ]",
        "TUCHON=1",
        "DONGBXM=2",
        "MUCBXM=  77 thanh đường kính 12",
        "DONGAYM=0",
        "MUCAYM=",
        "DKBXM=16",
        "KCBXM=200",
        "DKAYM=",
        "KCAYM=15 0",
        "BXM=       9.5",
        "AYM=       4.3",
        "HZM= 0.4 ",
        "H1M=0.3",
        "THEPCHO=1",
        "DKCHO=18",
        "SOTHANHCHO=8",
        "DKDAI=6",
        "KCDAI=150",
        "GHICHU=- Bê tông lót móng mác #50\\n- Ra = 28000\\n[Bản vẽ]\\nTUCHON=0\\r\\n\\ttab \\\\n chữ, \\\\ và \\x01\\n",
        "TINHBXM=3.6",
        "TINHAYM=4.3",
        "TINHHZM=0.4",
        "TINHH1M=0.4",
        "TINHASX=87.07",
        "TINHASY=96.67",
        "TINHGHICHU=- Bê tông lót móng mác #50\\n- Cốt thép móng Ra = 28000.00Tấn/Mét2",
    };
    // The same problem without choices gives the expected start of the file, title section
    // included, so the comparison also shows that the new section changes nothing before it.
    Problem plain = p;
    plain.drawingChoices.reset();
    EXPECT_EQ(lines, Joined(SplitLines(DataFileText(plain, path)), section));

    Problem q;
    ScriptedUserInterface ui;
    ASSERT_EQ(ReadDataFile(q, path, ui), ReadResult::Loaded);
    EXPECT_TRUE(ui.notices.empty());
    ASSERT_TRUE(q.drawingChoices.has_value());
    EXPECT_EQ(*q.drawingChoices, FullChoices());
    EXPECT_EQ(q.title, FullTitle());
    EXPECT_TRUE(q.keptFileLines.empty());
    EXPECT_EQ(DataFileText(q, path), ReadWholeFile(path));
    // A new problem has no choices; reading a file without the section
    // drops those of the problem read before.
    Problem r = q;
    ResetProblem(r);
    EXPECT_FALSE(r.drawingChoices.has_value());
    ASSERT_EQ(Load(q, DesignLines(), ui), ReadResult::Loaded);
    EXPECT_FALSE(q.drawingChoices.has_value());
    EXPECT_EQ(DataFileText(q, "x"), JoinLinesCrLf(DesignLines()));
}

// The table reads one line at a time. A row number n gives index n - 1, so 3 gives 2, while 0,
// negative numbers and trailing letters give -1. The largest value taken has nine digits:
// 999999999 gives 999999998, and 1000000000 is refused.
TEST(DataFileTrailer, DrawingSectionReadRules) {
    ScriptedUserInterface ui;
    const struct {
        const char* line;
        int row;      // DONGBXM read
        bool manual;  // TUCHON read
    } rows[] = {
        {"DONGBXM=3", 2, false},      {"DONGBXM=1", 0, false},          {"DONGBXM=0", -1, false},
        {"DONGBXM= 2 ", 1, false},    {"DONGBXM=-2", -1, false},        {"DONGBXM=2a", -1, false},
        {"DONGBXM=", -1, false},      {"DONGBXM=999999999", 999999998, false}, {"DONGBXM=1000000000", -1, false},
        {"TUCHON=1", -1, true},       {" tuchon = 1 ", -1, true},       {"TUCHON=có", -1, false},
        {"TUCHON=0", -1, false},
    };
    for (const auto& c : rows) {
        Problem p;
        ASSERT_EQ(Load(p, Joined(DesignLines(), {"[Bản vẽ]", c.line}), ui), ReadResult::Loaded);
        ASSERT_TRUE(p.drawingChoices.has_value()) << c.line;
        EXPECT_EQ(p.drawingChoices->selectedBXM, c.row) << c.line;
        EXPECT_EQ(p.drawingChoices->texts.manualChoice, c.manual) << c.line;
        // A known key with an unreadable value is dropped and not kept for writing back. The
        // current-code section differs here: it keeps such a line.
        EXPECT_TRUE(p.keptFileLines.empty()) << c.line;
    }
    // Keys in any case with blanks around; the value as it stands, blanks
    // and "=" kept; a key given twice, the later; an unknown key or a line
    // without "=" kept and written back after the keys; the section found
    // wherever it stands, a header given twice read as one section.
    Problem p;
    ASSERT_EQ(Load(p,
                   Joined(DesignLines(), {"[X]", "A=1", "[Bản vẽ]", " dkbxm = 1=2 ", "KCBXM=100", "MAU=đỏ",
                                          "không có dấu bằng", "[Thông tin công trình]", "KYHIEUMONG=M2", "[Bản vẽ]",
                                          "KCBXM=120"}),
                   ui),
              ReadResult::Loaded);
    ASSERT_TRUE(p.drawingChoices.has_value());
    EXPECT_EQ(p.drawingChoices->texts.manualDiameterBXM, " 1=2 ");
    EXPECT_EQ(p.drawingChoices->texts.manualSpacingBXM, "120");
    EXPECT_EQ(p.title.footingMark, "M2");
    const auto written = SplitLines(DataFileText(p, "x"));
    const auto section = std::find(written.begin(), written.end(), "[Bản vẽ]");
    ASSERT_NE(section, written.end());
    EXPECT_EQ(*(section - 1), "TOSO=");  // after the title section, its last key
    EXPECT_EQ(*(section + 6), "DKBXM= 1=2 ");
    // Header and 26 keys take 27 lines, so this is the first line after the last key. The
    // section's own unknown lines come first, then [X], although [X] stood before the drawing
    // section in the file that was read.
    const std::vector<std::string> tail(section + 27, written.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"MAU=đỏ", "không có dấu bằng", "[X]", "A=1"}));
    // A header alone is choices of empty texts, which match no calculation.
    Problem q;
    ASSERT_EQ(Load(q, Joined(DesignLines(), {"[Bản vẽ]"}), ui), ReadResult::Loaded);
    EXPECT_EQ(q.drawingChoices, StoredDrawingChoices{});
    EXPECT_EQ(SplitLines(DataFileText(q, "x")).size(), DesignLines().size() + 27);
    EXPECT_TRUE(ui.notices.empty());
}

// Line ends, tabs and other control bytes get an escape, with two upper-case hex digits where
// there is no short form, and the backslash is doubled. Outer blanks and "=" stay as they are.
// Each pair is checked in both directions.
TEST(DataFileTrailer, EscapedValues) {
    const struct {
        std::string text, value;
    } cases[] = {
        {"", ""},
        {"a = b [c]", "a = b [c]"},
        {"dòng 1\ndòng 2", "dòng 1\\ndòng 2"},
        {"\r\n\t", "\\r\\n\\t"},
        {"\\n", "\\\\n"},
        {"\\", "\\\\"},
        {std::string("\x01\x1f", 2), "\\x01\\x1F"},
        {std::string(1, '\0'), "\\x00"},
        {" đầu và cuối ", " đầu và cuối "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EscapeValue(c.text), c.value) << c.value;
        EXPECT_EQ(UnescapeValue(c.value), c.text) << c.value;
    }
    // Every byte comes back.
    std::string all;
    // Runs over all 256 byte values, including the single bytes above 127 that are not valid UTF-8
    // here. The stored form must also be free of CR and LF, or a value would break its line in the
    // file.
    for (int b = 0; b < 256; ++b) {
        all.push_back(static_cast<char>(b));
    }
    EXPECT_EQ(UnescapeValue(EscapeValue(all)), all);
    EXPECT_EQ(EscapeValue(all).find_first_of("\r\n"), std::string::npos);
    // What the writer never writes reads as it stands.
    const struct {
        const char* value;
        std::string text;
    } odd[] = {
        {"\\q", "\\q"}, {"cuối\\", "cuối\\"}, {"\\x4", "\\x4"}, {"\\x4g", "\\x4g"}, {"\\x41\\x7a", "Az"}, {"\\\\\\", "\\\\"},
    };
    // Incomplete or unknown escapes are left as text. Lower-case hex digits are read too, so
    // \x41\x7a gives "Az", and of three backslashes the first two make one and the last stays,
    // which leaves two.
    for (const auto& c : odd) {
        EXPECT_EQ(UnescapeValue(c.value), c.text) << c.value;
    }
}

// ---- the current-code inputs after the end marker ----------------------------

namespace {

// The section as the writer writes it for `c`.
std::vector<std::string> CodeSectionLines(const CurrentCodeInputs& c) {
    // Writes a fresh problem that has only these inputs, so the section is the last thing in the
    // text and everything from its header on belongs to it. If the inputs are all defaults there
    // is no header, the search ends at the end of the list, and the result is empty.
    Problem p;
    ResetProblem(p);
    p.currentCode = c;
    const auto all = SplitLines(DataFileText(p, "x"));
    const auto header = std::find(all.begin(), all.end(), kCurrentCodeSectionHeader);
    return std::vector<std::string>(header, all.end());
}

// The value the section writes under `key`.
std::string CodeValue(const CurrentCodeInputs& c, const std::string& key) {
    for (const auto& line : CodeSectionLines(c)) {
        // The "=" is part of the comparison, so a short key such as N or A cannot match a longer
        // key that begins with the same letter.
        if (line.rfind(key + "=", 0) == 0) {
            return line.substr(key.size() + 1);
        }
    }
    // Sets a missing key apart from a key written with an empty value, which returns "". The test
    // of the defaults relies on that difference for SGH.
    return "(none)";
}

}  // namespace

TEST(DataFileTrailer, CurrentCodeInputsSurviveSaveAndReloadOneByOne) {
    // Each input changed alone: the section holds all seventeen keys, the
    // changed one with its new value, and reads back to the same inputs.
    const struct {
        const char* key;
        const char* value;
        void (*set)(CurrentCodeInputs&);
    } cases[] = {
        {"BETONG", "B40", [](CurrentCodeInputs& c) { c.concrete = ConcreteClass::B40; }},
        {"THEP", "CB240-T", [](CurrentCodeInputs& c) { c.steel = SteelGrade::CB240T; }},
        {"GAMMAB1", "1", [](CurrentCodeInputs& c) { c.gammaB1 = 1.0; }},
        {"M1", "1.25", [](CurrentCodeInputs& c) { c.m1 = 1.25; }},
        {"M2", "1.1", [](CurrentCodeInputs& c) { c.m2 = 1.1; }},
        {"KTC", "1", [](CurrentCodeInputs& c) { c.ktc = 1.0; }},
        {"N", "1.2", [](CurrentCodeInputs& c) { c.loadFactor = 1.2; }},
        {"A", "0.07", [](CurrentCodeInputs& c) { c.barCentroidM = 0.07; }},
        {"SGH", "10", [](CurrentCodeInputs& c) { c.allowableSettlementCm = 10.0; }},
        {"MUCNUOC", "0", [](CurrentCodeInputs& c) { c.groundwaterDepthM = 0.0; }},
        {"GAMMAW", "9.81", [](CurrentCodeInputs& c) { c.waterUnitWeight = 9.81; }},
        {"GOC", "1.5R", [](CurrentCodeInputs& c) { c.cornerLimit = CornerLimit::FifteenTenthsR; }},
        {"CHOCTHUNG", "B", [](CurrentCodeInputs& c) { c.punchingMoments = PunchingMoments::Halved; }},
        {"MUMIN", "0.05%", [](CurrentCodeInputs& c) { c.minSteelRatio = MinSteelRatio::FiveHundredthsPercent; }},
        {"TACHDAY", "1", [](CurrentCodeInputs& c) { c.acceptPartialContact = true; }},
        {"TYSOAPLUC", "1", [](CurrentCodeInputs& c) { c.minPressureRatio = true; }},
        {"HESOABD", "closedForm", [](CurrentCodeInputs& c) { c.coefficients = BearingCoefficients::ClosedForm; }},
    };
    static_assert(std::size(cases) == kCurrentCodeKeyCount);
    ScriptedUserInterface ui;
    const CurrentCodeInputs d = DefaultCurrentCodeInputs();
    for (const auto& c : cases) {
        CurrentCodeInputs in = d;
        c.set(in);
        // If a case set the value that is already the default, no section would be written and the
        // case would test nothing. This stops it with the key's name.
        ASSERT_NE(in, d) << c.key;
        const auto section = CodeSectionLines(in);
        ASSERT_EQ(section.size(), 1 + kCurrentCodeKeyCount) << c.key;
        for (std::size_t i = 0; i < kCurrentCodeKeyCount; ++i) {
            const std::string key = kCurrentCodeKeys[i];
            EXPECT_EQ(section[1 + i].substr(0, key.size() + 1), key + "=") << c.key;
            // Every other key holds its default.
            if (key != c.key) {
                CurrentCodeInputs other = d;
                other.m1 = 1.2;  // so that the defaults are written at all
                // M1 is the exception because the helper problem has 1.2 there only to force the
                // section out; its default is given as "1" directly. The other keys are taken from
                // that helper section.
                EXPECT_EQ(section[1 + i], key + "=" + (key == "M1" ? "1" : CodeValue(other, key))) << c.key;
            }
        }
        EXPECT_EQ(CodeValue(in, c.key), c.value);
        Problem q;
        ASSERT_EQ(Load(q, Joined(DesignLines(), section), ui), ReadResult::Loaded);
        EXPECT_EQ(q.currentCode, in) << c.key;
        EXPECT_TRUE(q.keptFileLines.empty()) << c.key;
        // Written after the title and drawing sections.
        q.title.project = "A";
        q.drawingChoices.emplace();
        const auto written = SplitLines(DataFileText(q, "x"));
        // With a title and drawing choices present too, the section must still be the last lines
        // of the file, unchanged.
        EXPECT_EQ(std::vector<std::string>(written.end() - section.size(), written.end()), section) << c.key;
    }
    EXPECT_TRUE(ui.notices.empty());
}

TEST(DataFileTrailer, CurrentCodeDefaultsWriteTheFileAsBefore) {
    ScriptedUserInterface ui;
    const std::string plain = JoinLinesCrLf(DesignLines());
    // No section, a header alone, or every key at its default: the inputs are
    // the defaults and nothing follows the marker.
    CurrentCodeInputs one;
    one.m1 = 1.2;
    // A section holding only defaults cannot be had from the writer, which leaves it out. It is
    // made from one with M1=1.2 by putting M1=1 back in that line.
    std::vector<std::string> allDefaults = CodeSectionLines(one);
    std::replace(allDefaults.begin(), allDefaults.end(), std::string("M1=1.2"), std::string("M1=1"));
    for (const auto& tail : std::vector<std::vector<std::string>>{{}, {kCurrentCodeSectionHeader}, allDefaults}) {
        Problem p;
        ASSERT_EQ(Load(p, Joined(DesignLines(), tail), ui), ReadResult::Loaded);
        EXPECT_EQ(p.currentCode, DefaultCurrentCodeInputs());
        EXPECT_EQ(DataFileText(p, "x"), plain);
    }
    // The defaults written out: "SGH" and "MUCNUOC" empty for none.
    EXPECT_EQ(CodeValue(CurrentCodeInputs{}, "SGH"), "(none)");  // nothing is written at all
    EXPECT_EQ(CodeValue(one, "SGH"), "");
    EXPECT_EQ(CodeValue(one, "MUCNUOC"), "");
    EXPECT_EQ(CodeValue(one, "BETONG"), "B20");
    EXPECT_EQ(CodeValue(one, "KTC"), "1.1");
    EXPECT_EQ(CodeValue(one, "N"), "1.15");
    // New, and a file without the section, drop the inputs read before.
    Problem p;
    ASSERT_EQ(Load(p, Joined(DesignLines(), {kCurrentCodeSectionHeader, "M1=1.4"}), ui), ReadResult::Loaded);
    // Confirms that the value was really read, so that the reset and the second load below have
    // something to drop.
    EXPECT_EQ(p.currentCode.m1, 1.4);
    Problem q = p;
    ResetProblem(q);
    EXPECT_EQ(q.currentCode, DefaultCurrentCodeInputs());
    ASSERT_EQ(Load(p, DesignLines(), ui), ReadResult::Loaded);
    EXPECT_EQ(p.currentCode, DefaultCurrentCodeInputs());
    EXPECT_TRUE(ui.notices.empty());
}

// The cases stand on and just past the bounds. GAMMAB1 takes 1.5 but not 1.5000001 or 0, MUCNUOC
// takes 0 but not -0.01, and SGH takes an empty value for none but not 0. Codes are read in any
// case, yet must be complete: cb500-v reads and CB500 does not.
TEST(DataFileTrailer, CurrentCodeSectionReadRules) {
    // What a line gives, or "kept" when it does not read: the input keeps its
    // default and the line is written back after the keys.
    const struct {
        const char* line;
        bool read;
        bool (*holds)(const CurrentCodeInputs&);
    } cases[] = {
        {" gammab1 = 1.0 ", true, [](const CurrentCodeInputs& c) { return c.gammaB1 == 1.0; }},
        {"GAMMAB1=1.5", true, [](const CurrentCodeInputs& c) { return c.gammaB1 == 1.5; }},  // the upper bound
        {"GAMMAB1=1.5000001", false, nullptr},
        {"GAMMAB1=0", false, nullptr},  // the lower bound is not a value
        {"GAMMAB1=0,9", false, nullptr},
        {"GAMMAB1=", false, nullptr},
        {"M1=3", true, [](const CurrentCodeInputs& c) { return c.m1 == 3.0; }},
        {"M1=3.01", false, nullptr},
        {"KTC=2", true, [](const CurrentCodeInputs& c) { return c.ktc == 2.0; }},
        {"N=-1.15", false, nullptr},
        {"A=1", true, [](const CurrentCodeInputs& c) { return c.barCentroidM == 1.0; }},
        {"A=0", false, nullptr},
        {"SGH=", true, [](const CurrentCodeInputs& c) { return !c.allowableSettlementCm; }},
        {"SGH=0", false, nullptr},
        {"SGH=1000", true, [](const CurrentCodeInputs& c) { return c.allowableSettlementCm == 1000.0; }},
        {"MUCNUOC=0", true, [](const CurrentCodeInputs& c) { return c.groundwaterDepthM == 0.0; }},  // included
        {"MUCNUOC=-0.01", false, nullptr},
        {"MUCNUOC=nan", false, nullptr},
        {"GAMMAW=30", true, [](const CurrentCodeInputs& c) { return c.waterUnitWeight == 30.0; }},
        {"GAMMAW=31", false, nullptr},
        {"BETONG=b25", true, [](const CurrentCodeInputs& c) { return c.concrete == ConcreteClass::B25; }},
        {"BETONG=B45", false, nullptr},
        {"THEP=cb500-v", true, [](const CurrentCodeInputs& c) { return c.steel == SteelGrade::CB500V; }},
        {"THEP=CB500", false, nullptr},
        {"GOC=1.5r", true, [](const CurrentCodeInputs& c) { return c.cornerLimit == CornerLimit::FifteenTenthsR; }},
        {"CHOCTHUNG=C", false, nullptr},
        {"MUMIN=0.05%", true,
         [](const CurrentCodeInputs& c) { return c.minSteelRatio == MinSteelRatio::FiveHundredthsPercent; }},
        {"TACHDAY=1", true, [](const CurrentCodeInputs& c) { return c.acceptPartialContact; }},
        {"TACHDAY=có", false, nullptr},
        {"TYSOAPLUC=0", true, [](const CurrentCodeInputs& c) { return !c.minPressureRatio; }},
        {"HESOABD=CLOSEDFORM", true,
         [](const CurrentCodeInputs& c) { return c.coefficients == BearingCoefficients::ClosedForm; }},
        {"HESOABD=bảng", false, nullptr},
        {"KHAC=1", false, nullptr},
        {"không có dấu bằng", false, nullptr},
    };
    ScriptedUserInterface ui;
    for (const auto& c : cases) {
        Problem p;
        ASSERT_EQ(Load(p, Joined(DesignLines(), {kCurrentCodeSectionHeader, c.line}), ui), ReadResult::Loaded);
        // The check function is null in the cases that are not read, so it may only be called in
        // this branch.
        if (c.read) {
            EXPECT_TRUE(c.holds(p.currentCode)) << c.line;
            EXPECT_TRUE(p.keptFileLines.empty()) << c.line;
        } else {
            EXPECT_EQ(p.currentCode, DefaultCurrentCodeInputs()) << c.line;
            ASSERT_EQ(p.keptFileLines.size(), 1u) << c.line;
            EXPECT_EQ(p.keptFileLines[0], (KeptFileLines{kCurrentCodeSectionHeader, {c.line}})) << c.line;
            // Written back after the keys, the section written for it alone.
            const auto written = SplitLines(DataFileText(p, "x"));
            EXPECT_EQ(written.back(), c.line);
            // The lines beyond the design file are the header, the 17 keys and the kept line,
            // hence 2 plus the key count.
            EXPECT_EQ(written.size(), DesignLines().size() + 2 + kCurrentCodeKeyCount) << c.line;
        }
    }
    // A key given twice: the later that reads counts; the section found
    // wherever it stands among the others, which stay after it.
    Problem p;
    // M1 is given three times across two headers of the same section: 1.2, then 1.3, then "x". The
    // last does not read, so 1.3 stands and "M1=x" is kept as a line of its own.
    ASSERT_EQ(Load(p,
                   Joined(DesignLines(), {"[X]", "Y=1", kCurrentCodeSectionHeader, "M1=1.2", "M2=1.1", "[Thông tin công trình]",
                                          "KYHIEUMONG=M3", kCurrentCodeSectionHeader, "M1=1.3", "M1=x"}),
                   ui),
              ReadResult::Loaded);
    EXPECT_EQ(p.currentCode.m1, 1.3);
    EXPECT_EQ(p.currentCode.m2, 1.1);
    EXPECT_EQ(p.title.footingMark, "M3");
    const auto written = SplitLines(DataFileText(p, "x"));
    // The last three lines show the order of what was kept: the unread line stays with its
    // section, and the foreign section follows, although it came first in the file.
    const std::vector<std::string> tail(written.end() - 3, written.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"M1=x", "[X]", "Y=1"}));
    EXPECT_TRUE(ui.notices.empty());
}
