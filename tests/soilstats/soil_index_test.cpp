// The index list, its entries and the two reduction methods.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "soilstats/soil_index.h"

namespace fundo {
namespace {

SoilIndex Index(std::string name, std::vector<double> values, IndexMethod method = IndexMethod::MeanSquareError) {
    SoilIndex index;
    index.name = std::move(name);
    // The size is read before the vector is moved away below. countText therefore matches the
    // values unless a test changes it.
    index.countText = std::to_string(values.size());
    index.method = method;
    index.values = std::move(values);
    return index;
}

struct MethodCase {
    const char* label;
    std::vector<double> values;
    double methodA;
    double methodB;
};

TEST(ReductionMethods, WorkedValues) {
    // Sample deviation of 1, 10, 1, 10: the mean is 5.5, so there are four deviations of 4.5, and
    // the sum of squares is divided by n - 1 = 3.
    const double sd1 = std::sqrt(4 * 4.5 * 4.5 / 3);  // 5.196...
    // Method A is the mean less the sample deviation, method B the midpoint of mean and minimum:
    // 1.80, 1.90, 2.00 give 1.9 - 0.1 = 1.8 and (1.9 + 1.8) / 2 = 1.85. Results below 0 are not
    // clamped, and a negative mean still has the deviation subtracted.
    const MethodCase cases[] = {
        {"three unit weights", {1.80, 1.90, 2.00}, 1.8, 1.85},
        {"order does not matter", {2.00, 1.80, 1.90}, 1.8, 1.85},
        {"scattered but positive", {1, 10, 1, 10}, 5.5 - sd1, 3.25},
        {"homogeneity below 0", {-1, 3}, 1 - std::sqrt(8.0), 0.0},
        {"negative mean", {-1, -3}, -2 - std::sqrt(2.0), -2.5},
        {"all values equal", {7, 7, 7}, 7, 7},
    };
    for (const auto& c : cases) {
        const SoilIndex index = Index("x", c.values);
        EXPECT_NEAR(MeanSquareErrorValue(index), c.methodA, 1e-12) << c.label;
        EXPECT_NEAR(MeanMinimumValue(index), c.methodB, 1e-12) << c.label;
    }
}

TEST(ReductionMethods, MeanOfZeroGivesZeroWithMethodA) {
    // Mean less deviation would be about -2.83 for -2 and 2, so a zero mean is a case of its own
    // with the result 0.
    for (const std::vector<double>& values : {std::vector<double>{0, 0}, std::vector<double>{-2, 2},
                                             std::vector<double>{-1.5, 0, 1.5}}) {
        const double value = MeanSquareErrorValue(Index("x", values));
        EXPECT_EQ(value, 0.0);
        EXPECT_FALSE(std::isnan(value));
    }
}

TEST(PadLabel, CountsCharactersNotBytes) {
    // A text shorter than the width ends up with width + 1 characters: 5 characters in 25 gain 21
    // spaces, not 20. The marked letters take several bytes each in UTF-8, so counting bytes would
    // pad too little.
    const struct {
        const char* text;
        std::size_t width;
        std::string padded;
    } cases[] = {
        {"Độ ẩm", 25, "Độ ẩm" + std::string(21, ' ')},
        {"Độ ẩm", 33, "Độ ẩm" + std::string(29, ' ')},
        {"Độ ẩm", 6, "Độ ẩm  "},
        {"Độ ẩm", 5, "Độ ẩm"},  // as wide as the field: unchanged
        {"Độ ẩm", 4, "Độ ẩm"},  // wider: not cut
        {"", 3, "    "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PadLabel(c.text, c.width), c.padded) << c.text << " in " << c.width;
    }
}

TEST(ListEntry, PaddedNameCountAndMethodLetter) {
    SoilIndex index = Index("Độ ẩm", {20.5, 21, 22.5});
    EXPECT_EQ(ListEntry(index), "Độ ẩm" + std::string(21, ' ') + "\t3\tA");
    index.method = IndexMethod::MeanMinimum;
    index.name = "Dung trọng tự nhiên và khô  ";  // 28 characters: no padding
    // The index still has three values, so the 12 shows that the entry takes its count from
    // countText.
    index.countText = "12";
    EXPECT_EQ(ListEntry(index), "Dung trọng tự nhiên và khô  \t12\tB");
}

TEST(SoilIndexList, KeepsAtMostOneHundredIndices) {
    SoilIndexList list;
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(list.Append(Index(std::string("i") + std::to_string(i), {double(i)})));
    }
    EXPECT_TRUE(list.full());
    // A refused entry must leave the list as it was, which the size and both ends confirm.
    EXPECT_FALSE(list.Append(Index("extra", {1})));
    EXPECT_FALSE(list.Insert(0, Index("extra", {1})));
    ASSERT_EQ(list.size(), 100u);
    EXPECT_EQ(list.at(0).name, "i0");
    EXPECT_EQ(list.at(99).name, "i99");
    // Changing an index of a full list is still allowed.
    EXPECT_TRUE(list.Replace(99, Index("last", {5})));
    EXPECT_EQ(list.at(99).name, "last");
}

TEST(SoilIndexList, EachIndexHasOneToOneHundredValues) {
    SoilIndexList list;
    EXPECT_TRUE(list.Append(Index("hundred", std::vector<double>(100, 1.0))));
    EXPECT_FALSE(list.Append(Index("101 values", std::vector<double>(101, 1.0))));
    EXPECT_FALSE(list.Append(Index("no value", {})));
    // Position 0 exists, so it is the number of values that gets this call and the next refused.
    EXPECT_FALSE(list.Insert(0, Index("no value", {})));
    EXPECT_FALSE(list.Replace(0, Index("101 values", std::vector<double>(101, 1.0))));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.at(0).name, "hundred");
    EXPECT_EQ(list.at(0).n(), 100);
}

TEST(SoilIndexList, InsertRemoveAndReplaceKeepEachIndexWithItsValues) {
    SoilIndexList list;
    ASSERT_TRUE(list.Append(Index("a", {1, 2})));
    ASSERT_TRUE(list.Append(Index("b", {3, 4, 5})));
    ASSERT_TRUE(list.Insert(0, Index("first", {9})));
    // Inserting at size() appends, here with three entries. With four entries, position 5 would
    // leave a gap and is refused.
    ASSERT_TRUE(list.Insert(3, Index("end", {7, 8})));  // at the end
    EXPECT_FALSE(list.Insert(5, Index("beyond", {1})));
    const std::vector<std::pair<std::string, std::vector<double>>> expected = {
        {"first", {9}}, {"a", {1, 2}}, {"b", {3, 4, 5}}, {"end", {7, 8}}};
    ASSERT_EQ(list.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(list.at(i).name, expected[i].first);
        EXPECT_EQ(list.at(i).values, expected[i].second);
    }
    // Removal shifts the later entries down: "b" moves from 2 to 1 and brings its three values
    // along. Position 3, valid before, is now past the end.
    ASSERT_TRUE(list.Remove(1));
    EXPECT_EQ(list.at(1).name, "b");
    EXPECT_EQ(list.at(1).values, (std::vector<double>{3, 4, 5}));
    EXPECT_FALSE(list.Remove(3));
    EXPECT_FALSE(list.Replace(3, Index("beyond", {1})));
    // The new entry has two values where the old one had one, and the list keeps its size.
    ASSERT_TRUE(list.Replace(0, Index("new", {6, 6})));
    EXPECT_EQ(list.at(0).values, (std::vector<double>{6, 6}));
    EXPECT_EQ(list.size(), 3u);
}

}  // namespace
}  // namespace fundo
