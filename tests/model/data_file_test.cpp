#include <gtest/gtest.h>

#include "tests/common/scratch_dir.h"

#include <dirent.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "model/data_file.h"
#include "model/file_io.h"
#include "model/scripted_ui.h"
#include "model/text.h"

using namespace fundo;
using TempDir = fundo::testing::ScratchDir;

namespace {


Problem OddProblem() {
    Problem p;
    ResetProblem(p);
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
    p.soilLayers = {"1.0\t1.70\t10\t0.8\t400", "3\t1.9 x\t\tabc\t", "2 5\t1\t2\t3\t4\t5"};
    p.params = {"1150", "90", "28000", "2", "2.0", "0.4", "8", "25", "30"};
    return p;
}

// Compares what the data file stores.
void ExpectSameInput(const Problem& a, const Problem& b) {
    EXPECT_EQ(DataFileText(a, "x"), DataFileText(b, "x"));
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

ReadResult Load(Problem& p, const std::vector<std::string>& lines, ScriptedUserInterface& ui) {
    return ReadDataText(p, JoinLinesCrLf(lines), "/tmp/x.FDO", ui);
}

std::vector<std::string> Replace(std::vector<std::string> lines, std::size_t index, const std::string& text) {
    lines[index] = text;
    return lines;
}

}  // namespace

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
    EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1);
}

TEST(DataFile, RoundTripKeepsOddTexts) {
    TempDir dir;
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
        WriteDataFile(p, path);
        Problem q;
        ScriptedUserInterface ui;
        ASSERT_EQ(ReadDataFile(q, path, ui), ReadResult::Loaded) << variant;
        EXPECT_TRUE(ui.notices.empty());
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
    for (const auto& c : cases) {
        Problem p;
        p.problemModified = true;
        ScriptedUserInterface ui;
        EXPECT_EQ(Load(p, c.lines, ui), ReadResult::FormatError) << c.name;
        EXPECT_EQ(ui.notices, std::vector<std::string>{kFormatErrorNotice}) << c.name;
        EXPECT_TRUE(p.problemModified) << c.name;  // left as it was
    }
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
        lines.erase(lines.begin() + 15);  // one column line: DC
        ASSERT_EQ(Load(p, lines, ui), ReadResult::Loaded);
        EXPECT_EQ(p.options.footingShape, FootingShape::CircularColumn);
        EXPECT_EQ(p.column.DZC, "0.3");
    }
    {
        // Units with trailing text; lower-case kind; values trimmed.
        Problem p;
        auto lines = Replace(Replace(DesignLines(), 11, "0,1 và thêm"), 12, "Kiểu=kt");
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
        q.options.constructionForm = ConstructionForm::None;
        ASSERT_EQ(Load(q, Replace(DesignLines(), 4, "CTM=7"), ui), ReadResult::Loaded);
        EXPECT_EQ(q.options.constructionForm, ConstructionForm::Monolithic);
    }
    {
        // [RTC] is read only with method 1; [PU] follows it.
        Problem p;
        auto lines = DesignLines();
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
        p.params.Ra = "old";
        auto lines = DesignLines();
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
    EXPECT_THROW(WriteDataFile(p, dir.File("no such folder/mong.FDO")), FileError);
    // Replacing a folder fails at the rename: nothing left behind.
    std::filesystem::create_directory(fundo::testing::Utf8Path(dir.File("folder.FDO")));
    EXPECT_THROW(WriteDataFile(p, dir.File("folder.FDO")), FileError);
    EXPECT_EQ(ReadWholeFile(path), before);
    int entries = 0;
    DIR* d = ::opendir(dir.path().c_str());
    while (dirent* e = ::readdir(d)) {
        entries += e->d_name[0] != '.' || std::string(e->d_name).size() > 2 ? 1 : 0;
    }
    ::closedir(d);
    EXPECT_EQ(entries, 2);  // mong.FDO and folder.FDO, no temporary file
}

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
    EXPECT_GE(checked, 10);
}
