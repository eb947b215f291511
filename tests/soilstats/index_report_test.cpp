// The report of the soil index statistics, byte for byte.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "model/file_io.h"
#include "model/scripted_ui.h"
#include "soilstats/index_report.h"
#include "tests/common/scratch_dir.h"

namespace fundo {
namespace {

using testing::ScratchDir;

// Builds an entry whose count text agrees with its values. The size is read before the values are
// moved away; the other order could write "0".
SoilIndex Index(std::string name, std::vector<double> values, IndexMethod method) {
    SoilIndex index;
    index.name = std::move(name);
    index.countText = std::to_string(values.size());
    index.method = method;
    index.values = std::move(values);
    return index;
}

// n must not be negative: the cast would turn it into a huge length and the string constructor
// would throw.
std::string Blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// Each column caption is filled to 34 characters, counted as letters and not as UTF-8 bytes: "Loại
// chỉ tiêu" has 13 and gets 21 blanks.
const std::string kHead = "\tBáo cáo kết quả xử lý các chỉ tiêu cơ lý của đất\r\n\r\n\tLoại chỉ tiêu" + Blanks(21) +
                          "\tSố lượng chỉ tiêu riêng" + Blanks(11) + "\tPhương pháp xác định" + Blanks(14) +
                          "\tChỉ tiêu tính toán" + Blanks(16) + "\r\n";
const std::string kTail = "\r\n\tKết thúc\r\n";
const std::string kMethodA = "PP sai số bình phương trung bình  ";  // 32 characters + 2
// 29 characters + 5, the same 34 as method A.
const std::string kMethodB = "PP trị số trung bình cực tiểu" + Blanks(5);
// Stands in the method column of an index with one value, whichever method it carries.
const std::string kSingle = "Không xử lý.............................";

TEST(IndexReport, SmallListByteForByte) {
    SoilIndexList list;
    ASSERT_TRUE(list.Append(Index("Độ ẩm", {1.80, 1.90, 2.00}, IndexMethod::MeanSquareError)));
    // The mean is 1 and the standard deviation sqrt(8 / 1) = 2.828..., so method A gives
    // -1.828..., printed with 15 significant digits. The deviation exceeds the mean, which brings
    // the notice expected below.
    ASSERT_TRUE(list.Append(Index("Góc ma sát trong", {-1, 3}, IndexMethod::MeanSquareError)));
    ASSERT_TRUE(list.Append(Index("Dung trọng tự nhiên", {1.75}, IndexMethod::MeanMinimum)));
    // Method B takes the middle of mean and minimum: (18.7 + 0.1) / 2 = 9.4.
    ASSERT_TRUE(list.Append(Index("Giới hạn chảy", {30, 26, 0.1}, IndexMethod::MeanMinimum)));
    ScriptedUserInterface ui;
    const std::string expected =
        kHead +                                                                                  //
        "\tĐộ ẩm" + Blanks(29) + "\t3\t\t\t\t" + kMethodA + "\t1.8\r\n" +                        //
        "\tGóc ma sát trong" + Blanks(18) + "\t2\t\t\t\t" + kMethodA + "\t-1.82842712474619\r\n" +  //
        "\tDung trọng tự nhiên" + Blanks(15) + "\t1\t\t\t\t" + kSingle + "\t1.75\r\n" +           //
        "\tGiới hạn chảy" + Blanks(21) + "\t3\t\t\t\t" + kMethodB + "\t9.4\r\n" +                //
        kTail;
    EXPECT_EQ(IndexReportText(list, ui), expected);
    // The notice counts positions from 1: the second entry is "thứ 2".
    EXPECT_EQ(ui.notices, std::vector<std::string>{"Chỉ tiêu thứ 2 : hệ số đồng nhất nhỏ hơn 0"});
}

TEST(IndexReport, EmptyListHasHeadAndEnd) {
    ScriptedUserInterface ui;
    EXPECT_EQ(IndexReportText(SoilIndexList{}, ui), kHead + kTail);
    EXPECT_TRUE(ui.notices.empty());
}

TEST(IndexReport, LinesOfSpecialIndices) {
    // Values to trace: {-1, 3} with method B gives (1 - 1) / 2 = 0. {-0.25, 0.25} has mean 0, and
    // method A reports 0 without a notice instead of subtracting the deviation. {1e-7, 3e-7} gives
    // 1.5e-7, written out without an exponent. The 40-character name is neither cut nor padded.
    const struct {
        const char* label;
        SoilIndex index;
        std::string line;
        bool notice;
    } cases[] = {
        {"one value whatever the method", Index("Tỷ trọng", {2.7}, IndexMethod::MeanSquareError),
         "\tTỷ trọng" + Blanks(26) + "\t1\t\t\t\t" + kSingle + "\t2.7\r\n", false},
        {"negative homogeneity first in the list", Index("Lực dính đơn vị", {-1, 3}, IndexMethod::MeanSquareError),
         "\tLực dính đơn vị" + Blanks(19) + "\t2\t\t\t\t" + kMethodA + "\t-1.82842712474619\r\n", true},
        {"method B never warns", Index("Lực dính đơn vị", {-1, 3}, IndexMethod::MeanMinimum),
         "\tLực dính đơn vị" + Blanks(19) + "\t2\t\t\t\t" + kMethodB + "\t0\r\n", false},
        {"mean of 0 with method A", Index("Độ sệt", {-0.25, 0.25}, IndexMethod::MeanSquareError),
         "\tĐộ sệt" + Blanks(28) + "\t2\t\t\t\t" + kMethodA + "\t0\r\n", false},
        {"name wider than the field", Index(std::string(40, 'x'), {1e-7, 3e-7}, IndexMethod::MeanMinimum),
         "\t" + std::string(40, 'x') + "\t2\t\t\t\t" + kMethodB + "\t0.00000015\r\n", false},
    };
    for (const auto& c : cases) {
        // A new list and a new interface for each case keep the index at position 1 and the
        // notices of one case out of the next.
        SoilIndexList list;
        ASSERT_TRUE(list.Append(c.index));
        ScriptedUserInterface ui;
        EXPECT_EQ(IndexReportText(list, ui), kHead + c.line + kTail) << c.label;
        if (c.notice) {
            EXPECT_EQ(ui.notices, std::vector<std::string>{"Chỉ tiêu thứ 1 : hệ số đồng nhất nhỏ hơn 0"}) << c.label;
        } else {
            EXPECT_TRUE(ui.notices.empty()) << c.label;
        }
    }
}

// Runs in `folder` as the current folder and comes back afterwards.
class InFolder {
public:
    // The old folder must be read before chdir(). The result goes to ok_ because a GoogleTest
    // ASSERT cannot be used in a constructor; the test asserts ok() itself.
    explicit InFolder(const std::string& folder) {
        char buf[4096];
        saved_ = ::getcwd(buf, sizeof buf) != nullptr ? buf : "/tmp";
        ok_ = ::chdir(folder.c_str()) == 0;
    }
    // The current folder belongs to the whole process, so it is restored even when an ASSERT
    // leaves the test early.
    ~InFolder() { (void)::chdir(saved_.c_str()); }
    bool ok() const { return ok_; }

private:
    std::string saved_;
    bool ok_ = false;
};

TEST(WriteIndexReport, WritesOverTheFileInTheCurrentFolder) {
    ScratchDir dir;
    // An old report is put there first, so the test also shows that its content is replaced and
    // not appended to.
    WriteFileAtomically(dir.File("fdo$.fdo$"), "old report\r\n");
    SoilIndexList list;
    ASSERT_TRUE(list.Append(Index("Độ ẩm", {1.80, 1.90, 2.00}, IndexMethod::MeanMinimum)));
    ScriptedUserInterface ui;
    {
        InFolder in(dir.path());
        ASSERT_TRUE(in.ok());
        const std::string path = WriteIndexReport(list, ui);
        // Read inside the block, while the folder is still current, so a relative path would work
        // too.
        EXPECT_EQ(ReadWholeFile(path), IndexReportText(list, ui));
    }
    // Read again by its full name after the folder was restored: this shows that the report landed
    // in the scratch folder.
    const std::string written = ReadWholeFile(dir.File("fdo$.fdo$"));
    EXPECT_NE(written.find("\t1.85\r\n"), std::string::npos);
    // Four bytes make three characters, as "á" takes two bytes in UTF-8. A byte-order mark would
    // come before the tab.
    EXPECT_EQ(written.substr(0, 4), "\tBá");  // no byte-order mark
}

TEST(WriteIndexReport, MissingFolderThrowsWithThePlatformReason) {
    ScratchDir dir;
    SoilIndexList list;
    ScriptedUserInterface ui;
    // The third argument is the target folder, here one that was never created. EXPECT_THROW
    // checks the type but does not hand over the exception, so the call is repeated below to read
    // its reason.
    EXPECT_THROW(WriteIndexReport(list, ui, dir.File("missing")), FileError);
    try {
        WriteIndexReport(list, ui, dir.File("missing"));
    } catch (const FileError& e) {
        EXPECT_FALSE(e.reason().empty());
    }
}

}  // namespace
}  // namespace fundo
