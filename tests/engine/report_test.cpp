/*
 * Exercises how reports are built in memory and put on disk. OpenReport and AppendReport derive
 * the report path from the problem's data file name and record it in the results; lines added to
 * the ReportFile reach the ReportSet, keyed by that path, and ReportSet::Write turns the entries
 * into files. The tests close each ReportFile before they look in the set or write it, and they
 * compare files with their exact CRLF line ends.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/report.h"
#include "model/file_io.h"
#include "model/text.h"
#include "tests/common/scratch_dir.h"

using namespace fundo;
using fundo::testing::ScratchDir;

TEST(Report, PathReplacesTheExtensionOfTheFileName) {
    struct Case {
        const char* data;
        const char* report;
    } cases[] = {
        {"/home/an.nguyen/mong.FDO", "/home/an.nguyen/mong.RTC"}, {"Baitoan1", "Baitoan1.RTC"},
        {"/home/an.nguyen/mong", "/home/an.nguyen/mong.RTC"},     {"/tmp/mong.v2.FDO", "/tmp/mong.v2.RTC"},
        {"C:\\Du.an\\mong.FDO", "C:\\Du.an\\mong.RTC"},           {"bai1.fdo", "bai1.RTC"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReportPath(c.data, ".RTC"), c.report);
    }
}

// Widths count characters, not UTF-8 bytes: "Độ lún" has six, so a width of eight adds two spaces.
// Outer spaces are trimmed before padding, which is why "  STT  " gets three spaces on the left.
// Text that is too long loses its end, and the cut never splits a Vietnamese letter.
TEST(Report, Padding) {
    EXPECT_EQ(PadLeft8("Độ lún"), "  Độ lún");
    EXPECT_EQ(PadLeft8("123456789"), "12345678");
    EXPECT_EQ(PadLeft10("Chiều dày"), " Chiều dày");
    EXPECT_EQ(PadLeft6("  STT  "), "   STT");
    EXPECT_EQ(PadLeft6("Lớp PT"), "Lớp PT");
    EXPECT_EQ(PadLeft3(" 7 "), "  7");
    EXPECT_EQ(PadLeft3("Lớp PT"), "Lớp");
}

TEST(Report, HeaderBlocks) {
    ScratchDir dir;
    Problem p;
    p.currentDataFile = dir.File("mong.FDO");
    p.units.lengthUnit = LengthUnit::Centimetre;
    p.units.forceUnit = ForceUnit::Kilonewton;
    // 2.125 is exact in binary, so two decimals is a true tie. The expected 2.13 pins rounding
    // away from zero, where rounding half to even would give 2.12.
    p.work.BXM = 2.125;
    p.work.AYM = 2.4;
    p.work.HZM = 0;
    p.work.depth = 1.5;
    ReportSet reports;
    // The last argument, true here, adds the section with the footing dimensions. It also changes
    // the force unit line, whose colon is then aligned with the one above.
    ReportFile rtc = OpenReport(p, reports, ".RTC", "Kết quả kiểm tra ứng suất đáy móng so với Rtc", true);
    rtc.Line("3. Xác định áp lực tính toán qui ước");
    rtc.Close();
    EXPECT_EQ(p.results.reportRtc, dir.File("mong.RTC"));
    ReportFile clm = OpenReport(p, reports, ".CLM", "Kết quả tính toán khả năng chịu lực của móng đơn", false);
    clm.Close();
    // The .CLM report has not been written yet, so its header can only come from the set. The new
    // line follows that header directly, with no second title and no blank line.
    ReportFile more = AppendReport(p, reports, ".CLM");
    more.Line("5. Tính toán cốt thép móng đơn");
    more.Close();
    EXPECT_EQ(p.results.reportClm, dir.File("mong.CLM"));
    reports.Write();
    EXPECT_EQ(ReadWholeFile(dir.File("mong.RTC")),
              "  Chương trình tính toán móng đơn Fundo - Kora - Veldra\r\n"
              "  Kết quả kiểm tra ứng suất đáy móng so với Rtc\r\n"
              "\r\n"
              "1. Đơn vị sử dụng\r\n"
              "      Đơn vị chiều dài :Cm\r\n"
              "      Đơn vị lực       :KN\r\n"
              "\r\n"
              "2. Kích thước móng\r\n"
              "      Kích thước BXM   : 2.13\r\n"
              "      Kích thước AYM   : 2.40\r\n"
              "      Chiều cao        : 0.00\r\n"
              "      Chiều sâu        : 1.50\r\n"
              "\r\n"
              "3. Xác định áp lực tính toán qui ước\r\n");
    EXPECT_EQ(ReadWholeFile(dir.File("mong.CLM")),
              "  Chương trình tính toán móng đơn Fundo - Kora - Veldra\r\n"
              "  Kết quả tính toán khả năng chịu lực của móng đơn\r\n"
              "\r\n"
              "1. Đơn vị sử dụng\r\n"
              "      Đơn vị chiều dài :Cm\r\n"
              "      Đơn vị lực :KN\r\n"
              "5. Tính toán cốt thép móng đơn\r\n");
}

// A report reaches the disk only when its set is written; built again in
// the same set, it is written once, as last built.
TEST(Report, SetHoldsTheLastBuildOfEachReportUntilWritten) {
    ScratchDir dir;
    Problem p;
    p.currentDataFile = dir.File("mong.FDO");
    ReportSet reports;
    for (const char* body : {"lần 1", "lần 2"}) {
        ReportFile rtc = OpenReport(p, reports, ".RTC", "Rtc", false);
        rtc.Line(body);
        rtc.Close();
    }
    ReportFile lun = OpenReport(p, reports, ".LUN", "Lún", false);
    lun.Close();
    // Closing a report leaves the folder untouched; both reports exist only in the set at this
    // point.
    EXPECT_EQ(dir.Names(), std::vector<std::string>{});
    ASSERT_NE(reports.Find(dir.File("mong.RTC")), nullptr);
    EXPECT_EQ(SplitLines(*reports.Find(dir.File("mong.RTC"))).back(), "lần 2");
    reports.Write();
    // Writing also empties the set, so the reports are from here on read from disk.
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"mong.LUN", "mong.RTC"}));
    EXPECT_EQ(SplitLines(ReadWholeFile(dir.File("mong.RTC"))).back(), "lần 2");
}

// Continuing a report takes the one built in the set, else the file on disk,
// else starts empty.
TEST(Report, AppendContinuesTheSetThenTheDisk) {
    ScratchDir dir;
    Problem p;
    p.currentDataFile = dir.File("mong.FDO");
    struct Case {
        const char* name;
        const char* inSet;   // nullptr: not in the set
        const char* onDisk;  // nullptr: no file
        std::vector<std::string> continued;
    } cases[] = {
        {"set first", "trong bộ\r\n", "trên đĩa\r\n", {"trong bộ", "thêm"}},
        {"disk", nullptr, "trên đĩa\r\n", {"trên đĩa", "thêm"}},
        {"neither", nullptr, nullptr, {"thêm"}},
    };
    for (const auto& c : cases) {
        // The folder is shared by the cases. Without this removal the "neither" case would
        // continue the file left by "disk". Removing a file that does not exist is not an error.
        std::filesystem::remove(dir.File("mong.CLM"));
        if (c.onDisk != nullptr) {
            WriteFileAtomically(dir.File("mong.CLM"), c.onDisk);
        }
        // A new set for each case keeps the previous case's continued text from being found first.
        ReportSet reports;
        if (c.inSet != nullptr) {
            reports.Put(dir.File("mong.CLM"), c.inSet);
        }
        ReportFile clm = AppendReport(p, reports, ".CLM");
        clm.Line("thêm");
        clm.Close();
        EXPECT_EQ(p.results.reportClm, dir.File("mong.CLM")) << c.name;
        ASSERT_NE(reports.Find(dir.File("mong.CLM")), nullptr) << c.name;
        EXPECT_EQ(SplitLines(*reports.Find(dir.File("mong.CLM"))), c.continued) << c.name;
    }
}
