#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

#include <cstdlib>

#include "engine/report.h"
#include "model/file_io.h"
#include "model/text.h"

using namespace fundo;

TEST(Report, PathReplacesTheExtensionOfTheFileName) {
    struct Case {
        const char* data;
        const char* report;
    } cases[] = {
        {"/home/an.nguyen/mong.FDO", "/home/an.nguyen/mong.RTC"},
        {"Baitoan1", "Baitoan1.RTC"},
        {"/home/an.nguyen/mong", "/home/an.nguyen/mong.RTC"},
        {"/tmp/mong.v2.FDO", "/tmp/mong.v2.RTC"},
        {"C:\\Du.an\\mong.FDO", "C:\\Du.an\\mong.RTC"},
        {"bai1.fdo", "bai1.RTC"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReportPath(c.data, ".RTC"), c.report);
    }
}

TEST(Report, Padding) {
    EXPECT_EQ(PadLeft8("Độ lún"), "  Độ lún");
    EXPECT_EQ(PadLeft8("123456789"), "12345678");
    EXPECT_EQ(PadLeft10("Chiều dày"), " Chiều dày");
    EXPECT_EQ(PadLeft6("  STT  "), "   STT");
    EXPECT_EQ(PadLeft6("Lớp PT"), "Lớp PT");
    EXPECT_EQ(PadLeft3(" 7 "), "  7");
    EXPECT_EQ(PadLeft3("Lớp PT"), "Lớp");
    EXPECT_EQ(Spaces(0), "");
    EXPECT_EQ(Spaces(3), "   ");
}

TEST(Report, HeaderBlocks) {
    char tmpl[] = "/tmp/fundo-report-XXXXXX";
    const std::string dir = ::mkdtemp(tmpl);
    Problem p;
    p.currentDataFile = dir + "/mong.FDO";
    p.units.lengthUnit = 1;
    p.units.forceUnit = 2;
    p.work.BXM = 2.125;
    p.work.AYM = 2.4;
    p.work.HZM = 0;
    p.work.depth = 1.5;
    ReportFile rtc = OpenReport(p, ".RTC", "Kết quả kiểm tra ứng suất đáy móng so với Rtc", true);
    rtc.Line("3. Xác định áp lực tính toán qui ước");
    rtc.Close();
    EXPECT_EQ(p.results.reportRtc, dir + "/mong.RTC");
    EXPECT_EQ(ReadWholeFile(dir + "/mong.RTC"),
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

    ReportFile clm = OpenReport(p, ".CLM", "Kết quả tính toán khả năng chịu lực của móng đơn", false);
    clm.Close();
    ReportFile more = AppendReport(p, ".CLM");
    more.Line("5. Tính toán cốt thép móng đơn");
    more.Close();
    EXPECT_EQ(ReadWholeFile(dir + "/mong.CLM"),
              "  Chương trình tính toán móng đơn Fundo - Kora - Veldra\r\n"
              "  Kết quả tính toán khả năng chịu lực của móng đơn\r\n"
              "\r\n"
              "1. Đơn vị sử dụng\r\n"
              "      Đơn vị chiều dài :Cm\r\n"
              "      Đơn vị lực :KN\r\n"
              "5. Tính toán cốt thép móng đơn\r\n");
    std::filesystem::remove_all(dir);
}
