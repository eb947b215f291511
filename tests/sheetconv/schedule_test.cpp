// Schedule rows worked out by hand from the parameter file:
//   count n = nint(size_mm / spacing_mm + 1), bar = size_mm - 100,
//   dowel = D_mm - 100 + 20 dd + 200, tie = 2 (BXC + AYC - 0.1) 1000 + 100
//   or pi (DZC - 0.025) 1000 + 100, ties nint((HZM_mm - 100 + 20 dd + 200) / st_mm),
//   weight = n * length / 1000 * pi * (d / 1000)^2 / 4 * 7850.
#include "sheetconv/schedule.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/sheetconv/kqv_text.h"

namespace fundo {
namespace {

using testing::Kqv;

// Checks the converter's reinforcement schedule against figures worked out by hand. Each case
// turns a set of changed lines into parameter text with Kqv, passes it through ParseParameterFile
// and BuildSchedule, and compares the resulting rows and their total weight with the expected
// texts. A second test looks at what those figures leave open: the bar shapes and the diameter
// texts.
struct Row {
    int mark;
    long long count;
    const char* length;
    const char* total;
    const char* weight;
};

struct Case {
    const char* name;
    std::map<int, std::string> changes;
    std::vector<Row> rows;
    const char* totalWeight;
};

TEST(Schedule, RowsFollowTheFile) {
    // The cases on a tie pin the rounding to even: 8.5 gives 8 and 9.5 gives 10, 4.5 gives 4 and
    // 5.5 gives 6. Rounding halves up would give 9 and 5 and fail two of them.
    const Case cases[] = {
        {"default example: 1600/150 + 1 = 11.67, 2000/200 + 1 = 11",
         {},
         {{1, 12, "1500", "18000", "15.98"}, {2, 11, "1900", "20900", "25.26"}},
         "41.24"},
        {"dowels 8 x 16 on a 0.3 x 0.4 column, ties 8 every 0.2: (600-100+320+200)/200 = 5.1",
         {{6, "6=16 8"}, {7, "7=8 0.2"}},
         {{1, 12, "1500", "18000", "15.98"},
          {2, 11, "1900", "20900", "25.26"},
          {3, 8, "1920", "15360", "24.24"},
          {4, 5, "1300", "6500", "2.56"}},
         "68.04"},
        {"circular column 0.4: tie pi * 375 + 100 = 1278.1",
         {{4, "4=0.3 0.4 0.4"}, {6, "6=16 8"}, {7, "7=8 0.2"}},
         {{1, 12, "1500", "18000", "15.98"},
          {2, 11, "1900", "20900", "25.26"},
          {3, 8, "1920", "15360", "24.24"},
          {4, 5, "1278", "6390", "2.52"}},
         "68.00"},
        {"dowels switched off: two rows",
         {{6, "6=16 8 0"}, {7, "7=8 0.2"}},
         {{1, 12, "1500", "18000", "15.98"}, {2, 11, "1900", "20900", "25.26"}},
         "41.24"},
        {"a count on a tie goes to the even: 1500/200 + 1 = 8.5 gives 8",
         {{3, "3=2 1.5 0.6 0.4 1.5"}, {8, "8=12 0.2"}},
         {{1, 8, "1400", "11200", "9.94"}, {2, 11, "1900", "20900", "25.26"}},
         "35.20"},
        {"1700/200 + 1 = 9.5 goes up to 10",
         {{3, "3=2 1.7 0.6 0.4 1.5"}, {8, "8=12 0.2"}},
         {{1, 10, "1600", "16000", "14.21"}, {2, 11, "1900", "20900", "25.26"}},
         "39.47"},
        {"ties (600-100+400+200)/200 = 5.5 go to 6",
         {{6, "6=20 4"}, {7, "7=6 0.2"}},
         {{1, 12, "1500", "18000", "15.98"},
          {2, 11, "1900", "20900", "25.26"},
          {3, 4, "2000", "8000", "19.73"},
          {4, 6, "1300", "7800", "1.73"}},
         "62.70"},
        {"ties (600-100+200+200)/200 = 4.5 go to 4",
         {{6, "6=10 4"}, {7, "7=6 0.2"}},
         {{1, 12, "1500", "18000", "15.98"},
          {2, 11, "1900", "20900", "25.26"},
          {3, 4, "1800", "7200", "4.44"},
          {4, 4, "1300", "5200", "1.15"}},
         "46.83"},
    };
    for (const Case& c : cases) {
        const std::vector<RebarScheduleRow> rows = BuildSchedule(ParseParameterFile(Kqv(c.changes)));
        // The loop below reads both lists by the same index, so a different row count must stop
        // here. ASSERT_EQ leaves the whole test, and the cases after it are not run.
        ASSERT_EQ(rows.size(), c.rows.size()) << c.name;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].mark, c.rows[i].mark) << c.name;
            EXPECT_EQ(rows[i].count, c.rows[i].count) << c.name << " mark " << rows[i].mark;
            EXPECT_EQ(rows[i].lengthText(), c.rows[i].length) << c.name << " mark " << rows[i].mark;
            EXPECT_EQ(rows[i].totalText(), c.rows[i].total) << c.name << " mark " << rows[i].mark;
            EXPECT_EQ(rows[i].weightText(), c.rows[i].weight) << c.name << " mark " << rows[i].mark;
        }
        EXPECT_EQ(TotalWeightText(rows), c.totalWeight) << c.name;
    }
}

TEST(Schedule, ShapesAndDiameters) {
    const std::vector<RebarScheduleRow> rect = BuildSchedule(ParseParameterFile(Kqv({{6, "6=16 8"}, {7, "7=8 0.2"}})));
    ASSERT_EQ(rect.size(), 4U);
    EXPECT_EQ(rect[0].shape, BarShape::Straight);
    EXPECT_EQ(rect[0].diameterText, "12");
    EXPECT_EQ(rect[1].diameterText, "14");
    EXPECT_EQ(rect[2].shape, BarShape::Dowel);
    EXPECT_EQ(rect[2].diameterText, "16");
    EXPECT_EQ(rect[3].shape, BarShape::RectangularTie);
    EXPECT_EQ(rect[3].diameterText, "8");
    const std::vector<RebarScheduleRow> round =
        BuildSchedule(ParseParameterFile(Kqv({{4, "4=0.3 0.4 0.4"}, {6, "6=16 8"}, {7, "7=8 0.2"}})));
    EXPECT_EQ(round[3].shape, BarShape::CircularTie);
}

}  // namespace
}  // namespace fundo
