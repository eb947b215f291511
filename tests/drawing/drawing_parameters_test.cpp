/*
 * Checks the form on which the user picks reinforcement, sizes, edge height and dowels after a
 * calculation. ShowChooser fills the texts in the problem and the selected rows in the form;
 * SelectProposal, SetManualChoice and ManualEditsChanged alter them; ConfirmChooser reads them
 * back, asks or refuses through the scripted user interface, and stores the result in
 * DrawingParameters. The order matters, because a fresh showing resets what was typed before it.
 * The last tests keep a confirmation in the problem and see when a new calculation may show it
 * again. Most tests start from the same calculated footing and change one thing.
 */
#include "drawing/drawing_parameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "engine/footing_strength.h"
#include "model/numbers.h"
#include "model/scripted_ui.h"

using namespace fundo;

namespace {

// A calculated footing in metres and tonnes: 2.0 x 1.6 x 0.5, steel
// 14.22 / 10.5 cm2, the size fields prefilled as the calculation does.
Problem Calculated() {
    // The proposals are derived from the steel areas set here. A test that later changes AsX or
    // AsY alone keeps these lists, and so can move the required steel without moving the rows.
    Problem p;
    p.work.BXM = 2.0;
    p.work.AYM = 1.6;
    p.work.HZM = 0.5;
    p.work.Rn = 1300;
    p.work.Ra = 28000;
    p.results.AsX = 14.22;
    p.results.AsY = 10.5;
    p.results.barProposalsBXM = BarProposals(p.results.AsX);
    p.results.barProposalsAYM = BarProposals(p.results.AsY);
    // The texts are padded with blanks as a calculation leaves them; the parsing has to skip them.
    p.drawing.sizeBXM = "       2.0";
    p.drawing.sizeAYM = "       1.6";
    p.drawing.sizeHZM = "       0.5";
    // Equal to the height, which means a flat top.
    p.drawing.stepHeight = "       0.5";
    return p;
}

// Manual entry of both configurations, as typed in the four edits.
void Manual(Problem& p, ChooserForm& form, const std::string& dX, const std::string& sX, const std::string& dY,
            const std::string& sY) {
    // The tick has to come first, because ManualEditsChanged does nothing outside manual mode and
    // the labels would keep describing the list rows.
    SetManualChoice(p, form, true);
    p.drawing.manualDiameterBXM = dX;
    p.drawing.manualSpacingBXM = sX;
    p.drawing.manualDiameterAYM = dY;
    p.drawing.manualSpacingAYM = sY;
    ManualEditsChanged(p);
}

// The area in cm² of n bars with a diameter in mm: 12 mm and 21 bars give 1.44 * 21 * pi / 4 =
// 23.75. Tests compare it with the code's result to the last bit, so reordering the factors could
// break them.
double Area(int d, int n) { return (d / 10.0) * (d / 10.0) * n * std::numbers::pi / 4.0; }

// A configuration already stored, to show whether a refused confirmation leaves it alone. Its
// counts are those of bars at 100 mm over 2.0 m and 1.6 m; against a new entry of 12 mm at 100 mm,
// the diameters tell the two apart.
DrawingParameters Previous() {
    DrawingParameters prev;
    prev.configChosen = true;
    prev.diameterTextBXM = "10";
    prev.spacingTextBXM = "100";
    prev.diameterTextAYM = "10";
    prev.spacingTextAYM = "100";
    prev.diameterBXM = prev.diameterAYM = 10;
    prev.countBXM = 21;
    prev.countAYM = 17;
    return prev;
}

}  // namespace

// ---------------------------------------------------------------- parsing

TEST(DrawingParametersParse, Integers) {
    // The whole text has to be an integer: a sign is allowed, but blanks, fractions and exponents
    // are not, and a value outside 32 bits gives nothing instead of wrapping. The smallest value
    // is written as a subtraction because its digits alone do not fit an int.
    struct Case {
        const char* text;
        std::optional<std::int32_t> expected;
    };
    const Case cases[] = {
        {"16", 16},        {"+4", 4},          {"-3", -3},          {"0", 0},       {"", std::nullopt},
        {"+", std::nullopt}, {"12.5", std::nullopt}, {"1e2", std::nullopt}, {" 5", std::nullopt},
        {"2147483647", 2147483647}, {"2147483648", std::nullopt}, {"-2147483648", -2147483647 - 1},
        {"99999999999999999999", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseInteger(c.text), c.expected) << c.text;
    }
}

// Reads the number a text starts with and ignores what follows, so a typed unit does no harm. Text
// without a number gives 0, which the confirmation then refuses as an edge height or a size.
TEST(DrawingParametersParse, LeadingNumber) {
    struct Case {
        const char* text;
        double expected;
    };
    const Case cases[] = {{"       2.1", 2.1}, {"1.2abc", 1.2}, {"1.", 1.0}, {"abc", 0.0},
                          {"", 0.0},           {"-0.5 m", -0.5}, {"1e", 1.0}, {" 3 ", 3.0}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(LeadingNumber(c.text), c.expected) << c.text;
    }
}

// ---------------------------------------------------------- candidate lists

TEST(DrawingParametersLists, SingleItemAndExactCount) {
    // The area of one bar is the unit for the cases below, so each states its requirement directly
    // as a number of bars.
    const double bar10 = std::numbers::pi * 0.25;  // one bar of 10 mm, cm2
    // At most two bars of 10 mm: the single item 2 x 10.
    EXPECT_EQ(BarProposals(2 * bar10), std::vector<std::string>{"   2 thanh đường kính 10"});
    // One and a half bars round up to two, which is also the least a proposal has.
    EXPECT_EQ(BarProposals(1.5 * bar10), std::vector<std::string>{"   2 thanh đường kính 10"});
    // q = 3.0 exactly: 3 bars, not 4.
    EXPECT_EQ(BarProposals(3 * bar10).front(), "   3 thanh đường kính 10");
    // Just above 3 bars: 4.
    EXPECT_EQ(BarProposals(std::nextafter(3 * bar10, 10.0)).front(), "   4 thanh đường kính 10");
}

TEST(DrawingParametersLists, Description) {
    // The third member, f, turns the size into centimetres: 100 for metres, 1 for centimetres. The
    // spacing is the size in mm over the gaps between the bars, so 7 bars over 0.9 m give 900 / 6
    // = 150.
    struct Case {
        const char* item;
        double size, f;
        const char* label;
    };
    const Case cases[] = {
        // 7 bars of 12 over 0.9 m: 150 mm, two blanks before 150.
        {"   7 thanh đường kính 12", 0.9, 100, "Đường kính 12 khoảng cách  150"},
        {"   7 thanh đường kính 12", 90, 1, "Đường kính 12 khoảng cách  150"},
        {"  19 thanh đường kính 10", 2.0, 100, "Đường kính 10 khoảng cách  111"},
        // Ties go to the even millimetre: 62.5 -> 62, 187.5 -> 188.
        {"   5 thanh đường kính 14", 0.25, 100, "Đường kính 14 khoảng cách   62"},
        {"   5 thanh đường kính 14", 0.75, 100, "Đường kính 14 khoảng cách  188"},
        // A spacing wider than the field is not cut.
        {"   2 thanh đường kính 42", 20, 100, "Đường kính 42 khoảng cách 20000"},
        // Items that do not read as a count of at least 2.
        {"   1 thanh đường kính 12", 0.9, 100, ""},
        {"   x thanh đường kính 12", 0.9, 100, ""},
        {"7", 0.9, 100, ""},
        {"", 0.9, 100, ""},
    };
    // An item that cannot be read gives an empty label. A single bar is among these, as it has no
    // gap to divide the size by.
    for (const auto& c : cases) {
        EXPECT_EQ(DescribeProposal(c.item, c.size, c.f), c.label) << c.item << " " << c.size;
    }
}

// ----------------------------------------------------------------- showing

TEST(DrawingParametersShow, SelectsFirstRowsAndFillsMemo) {
    Problem p = Calculated();
    ChooserForm form;
    // Stands for text from an earlier use of the form, which a new showing has to clear.
    p.drawing.manualDiameterBXM = "left over";
    ShowChooser(p, form);
    EXPECT_EQ(form.selectedBXM, 0);
    EXPECT_EQ(form.selectedAYM, 0);
    EXPECT_EQ(p.drawing.manualDiameterBXM, "");
    // 14.22 cm2 needs 19 bars of 10 over 2.0 m; 10.5 cm2 needs 14 over 1.6 m.
    EXPECT_EQ(p.results.barProposalsBXM.front(), "  19 thanh đường kính 10");
    // One 10 mm bar has 0.785 cm², so 14.22 needs 18.1, taken as 19, and 2000 mm over 18 gaps is
    // 111. Along AYM 10.5 needs 13.4, taken as 14, and 1600 over 13 is 123.
    EXPECT_EQ(p.drawing.labelBXM, "Đường kính 10 khoảng cách  111");
    EXPECT_EQ(p.results.barProposalsAYM.front(), "  14 thanh đường kính 10");
    EXPECT_EQ(p.drawing.labelAYM, "Đường kính 10 khoảng cách  123");
    EXPECT_EQ(p.drawing.notes,
              "- Bê tông lót móng mác #50\n- Bê tông móng Rn = 1300.00Tấn/Mét2\n- Cốt thép móng Ra = 28000.00Tấn/Mét2");

    SelectProposal(p, form, BarSet::AlongBXM, 1);
    EXPECT_EQ(form.selectedBXM, 1);
    // The second row is described over the same 2.0 m, with 100 as the factor from metres to
    // centimetres.
    EXPECT_EQ(p.drawing.labelBXM, DescribeProposal(p.results.barProposalsBXM[1], 2.0, 100));
    // A row outside the list changes nothing.
    SelectProposal(p, form, BarSet::AlongBXM, 99);
    SelectProposal(p, form, BarSet::AlongBXM, -1);
    EXPECT_EQ(form.selectedBXM, 1);
}

TEST(DrawingParametersShow, MemoByConstructionFormAndUnits) {
    struct Case {
        ConstructionForm form;
        LengthUnit length;
        ForceUnit force;
        bool rnLine;
        const char* unit;
    };
    // The memo names the concrete strength for three of the construction forms and leaves that
    // line out for the other three. The values are not converted; only the unit text follows the
    // chosen units.
    const Case cases[] = {
        {ConstructionForm::Monolithic, LengthUnit::Metre, ForceUnit::Tonne, true, "Tấn/Mét2"},
        {ConstructionForm::Reinforced, LengthUnit::Centimetre, ForceUnit::Kilogram, true, "KG/Cm2"},
        {ConstructionForm::Plain100, LengthUnit::Millimetre, ForceUnit::Kilonewton, true, "KN/Mm2"},
        {ConstructionForm::Plain050, LengthUnit::Metre, ForceUnit::Tonne, false, "Tấn/Mét2"},
        {ConstructionForm::Plain075, LengthUnit::Metre, ForceUnit::Tonne, false, "Tấn/Mét2"},
        {ConstructionForm::None, LengthUnit::Metre, ForceUnit::Tonne, false, "Tấn/Mét2"},
    };
    for (const auto& c : cases) {
        Problem p = Calculated();
        p.options.constructionForm = c.form;
        p.units.lengthUnit = c.length;
        p.units.forceUnit = c.force;
        // 90.125 is exact in binary, so the expected 90.13 shows that a half is rounded up here
        // and not to the even digit.
        p.work.Rn = 90.125;
        p.work.Ra = 2100;
        std::string expected = "- Bê tông lót móng mác #50";
        if (c.rnLine) {
            expected += "\n- Bê tông móng Rn = 90.13" + std::string(c.unit);
        }
        expected += "\n- Cốt thép móng Ra = 2100.00" + std::string(c.unit);
        EXPECT_EQ(ChooserMemo(p), expected) << CodeOf(c.form);
    }
}

TEST(DrawingParametersShow, EmptyListsSelectNothing) {
    Problem p = Calculated();
    // Only one list is emptied, yet neither gets a selection below: the form offers bars for both
    // directions or for none.
    p.results.barProposalsAYM.clear();
    ChooserForm form;
    ShowChooser(p, form);
    EXPECT_EQ(form.selectedBXM, -1);
    EXPECT_EQ(form.selectedAYM, -1);
    EXPECT_EQ(p.drawing.labelBXM, "");
    EXPECT_EQ(p.drawing.labelAYM, "");
}

// ------------------------------------------------------------ manual entry

TEST(DrawingParametersManual, TickEditUntick) {
    Problem p = Calculated();
    ChooserForm form;
    ShowChooser(p, form);
    // The labels take the typed spacing as it stands, "200" without padding, while those of the
    // list rows pad it to a fixed width, as in "  111".
    Manual(p, form, "16", "200", "14", "150");
    EXPECT_EQ(p.drawing.labelBXM, "Đường kính 16 khoảng cách 200");
    EXPECT_EQ(p.drawing.labelAYM, "Đường kính 14 khoảng cách 150");
    // A list click is ignored while the lists are disabled.
    SelectProposal(p, form, BarSet::AlongBXM, 1);
    EXPECT_EQ(p.drawing.labelBXM, "Đường kính 16 khoảng cách 200");
    // Showing again keeps the manual state and its labels.
    ShowChooser(p, form);
    EXPECT_EQ(p.drawing.labelBXM, "Đường kính 16 khoảng cách 200");

    // Unticking drops the typed values and describes the selected rows again. These are still the
    // first ones, because the click made in manual mode was ignored.
    SetManualChoice(p, form, false);
    EXPECT_EQ(p.drawing.manualDiameterBXM, "");
    EXPECT_EQ(p.drawing.manualSpacingAYM, "");
    EXPECT_EQ(p.drawing.labelBXM, "Đường kính 10 khoảng cách  111");
    EXPECT_EQ(p.drawing.labelAYM, "Đường kính 10 khoảng cách  123");

    // Ticking empties the labels; an edit change outside manual mode does nothing.
    SetManualChoice(p, form, true);
    EXPECT_EQ(p.drawing.labelBXM, "");
    SetManualChoice(p, form, false);
    // Writes the text without ticking the box, as a stray change event would find it.
    p.drawing.manualDiameterBXM = "20";
    ManualEditsChanged(p);
    EXPECT_EQ(p.drawing.labelBXM, "Đường kính 10 khoảng cách  111");
}

TEST(DrawingParametersManual, Confirm16By200) {
    Problem p = Calculated();
    ChooserForm form;
    ShowChooser(p, form);
    Manual(p, form, "16", "200", "16", "200");
    DrawingParameters params;
    ScriptedUserInterface ui;
    // No question is expected: 11 bars of 16 mm give 22.1 cm² against 14.22, and 9 give 18.1
    // against 10.5. The sizes are still those of the calculation.
    const ChooserOutcome out = ConfirmChooser(p, form, params, ui);
    EXPECT_TRUE(out.close);
    EXPECT_TRUE(ui.notices.empty());
    EXPECT_TRUE(ui.questions.empty());
    EXPECT_TRUE(params.configChosen);
    EXPECT_EQ(params.diameterTextBXM, "16");
    EXPECT_EQ(params.spacingTextBXM, "200");
    EXPECT_EQ(params.diameterBXM, 16);
    EXPECT_EQ(params.diameterAYM, 16);
    EXPECT_EQ(params.countBXM, 11);  // 2000 / 200 + 1
    EXPECT_EQ(params.countAYM, 9);   // 1600 / 200 + 1
    // The edge height equals the footing's height, so the top is stored as flat.
    EXPECT_DOUBLE_EQ(params.stepHeight, 0.5);
    EXPECT_FALSE(params.slopedTop);
}

// ------------------------------------------------------------ confirmation

TEST(DrawingParametersConfirm, StepHeight) {
    struct Case {
        LengthUnit unit;
        const char* height;  // ediccao
        const char* step;    // edi_hgiat
        bool accepted;
        bool sloped;
    };
    // The edge may exceed the height by 0.001 m, and it counts as sloped only when it is more than
    // 2 cm lower, whatever the unit. Text that yields 0, such as "abc", an empty one or "0,4" with
    // its comma, is refused for not being above 0.
    const Case cases[] = {
        {LengthUnit::Metre, "0.5", "0.5", true, false},     // flat
        {LengthUnit::Metre, "0.5", "0.48", true, false},    // exactly 2 cm lower: flat
        {LengthUnit::Metre, "0.5", "0.479", true, true},    // more than 2 cm: sloped
        {LengthUnit::Centimetre, "50", "48", true, false},  // the same in cm
        {LengthUnit::Centimetre, "50", "47.9", true, true},
        {LengthUnit::Millimetre, "500", "480", true, false},  // and in mm
        {LengthUnit::Millimetre, "500", "479", true, true},
        {LengthUnit::Metre, "0.5", "0.501", true, false},  // He + 0.001 = H1M: accepted
        {LengthUnit::Metre, "0.5", "0.502", false, false},
        {LengthUnit::Metre, "0.5", "0", false, false},  // H1M must be above 0
        {LengthUnit::Metre, "0.5", "-0.1", false, false},
        {LengthUnit::Metre, "0.5", "abc", false, false},
        {LengthUnit::Metre, "0.5", "", false, false},
        {LengthUnit::Metre, "0.5", "0,4", false, false},
        {LengthUnit::Metre, "1e300", "1e299", false, false},  // beyond any footing
    };
    for (const auto& c : cases) {
        Problem p = Calculated();
        p.units.lengthUnit = c.unit;
        // With a list empty the confirmation takes no bars and asks nothing about sizes, so the
        // edge height is judged alone.
        p.results.barProposalsBXM.clear();  // sizes and bars are not at stake here
        p.drawing.sizeHZM = c.height;
        p.drawing.stepHeight = c.step;
        DrawingParameters params;
        // An impossible value as a marker: if it is still there after a refusal, nothing was
        // written.
        params.stepHeight = 7;
        ScriptedUserInterface ui;
        const ChooserOutcome out = ConfirmChooser(p, ChooserForm{}, params, ui);
        SCOPED_TRACE(std::string(c.height) + " / " + c.step);
        // Whether the form closes is not checked for accepted heights, because without bars
        // nothing marks it to close.
        if (c.accepted) {
            EXPECT_TRUE(ui.notices.empty());
            EXPECT_EQ(params.stepHeight, LeadingNumber(c.step));
            EXPECT_EQ(params.slopedTop, c.sloped);
        } else {
            EXPECT_EQ(ui.notices, std::vector<std::string>{kStepHeightNotice});
            EXPECT_EQ(out.focus, ChooserField::StepHeight);
            EXPECT_FALSE(out.close);
            EXPECT_EQ(params.stepHeight, 7);
        }
    }
}

TEST(DrawingParametersConfirm, EmptyListsStoreEdgeHeightAndDowelsOnly) {
    Problem p = Calculated();
    p.results.barProposalsBXM.clear();
    p.results.barProposalsAYM.clear();
    p.drawing.stepHeight = "0.4";
    // The members in order: the selected rows along BXM and AYM, the dowel tick, then dowel
    // diameter, dowel count, tie diameter and tie spacing.
    ChooserForm form{-1, -1, true, "18", "8", "6", "200"};
    DrawingParameters params = Previous();
    ScriptedUserInterface ui;
    const ChooserOutcome out = ConfirmChooser(p, form, params, ui);
    EXPECT_TRUE(ui.notices.empty());
    EXPECT_TRUE(ui.questions.empty());
    // The flag set by Previous() is taken back, while the old counts stay. Code that draws the
    // bars therefore has to look at the flag and not at the counts.
    EXPECT_FALSE(params.configChosen);
    EXPECT_DOUBLE_EQ(params.stepHeight, 0.4);
    EXPECT_TRUE(params.slopedTop);
    EXPECT_EQ(params.dowelDiameter, 18);
    EXPECT_EQ(params.dowelCount, 8);
    EXPECT_EQ(params.dowelTieDiameter, 6);
    EXPECT_EQ(params.dowelTieSpacing, 200);
    EXPECT_EQ(params.countBXM, 21);  // untouched
    EXPECT_DOUBLE_EQ(p.work.BXM, 2.0);
    EXPECT_FALSE(out.close);  // nothing marked the form to close
}

TEST(DrawingParametersConfirm, SizeQuestions) {
    struct Case {
        double computed;      // working BXM
        const char* entered;  // ediktngang
        std::vector<bool> answers;
        bool asked;
        double result;
    };
    // The computed size is rounded to three decimals before it is compared: 1.1504 becomes 1.150
    // and equals the entry, 1.1506 becomes 1.151 and the entry is smaller. Only a smaller entry
    // asks, and a no leaves the rounded computed size in place.
    const Case cases[] = {
        {1.15, "1.2", {}, false, 1.2},         // larger: taken without a question
        {1.15, "1.15", {}, false, 1.15},       // equal: taken
        {1.1504, "1.15", {}, false, 1.15},     // equal after rounding to 3 decimals
        {1.1506, "1.15", {false}, true, 1.151},  // rounds up: below, asked; no keeps the rounded value
        {1.15, "1.1", {true}, true, 1.1},       // smaller, yes
        {1.15, "1.1", {false}, true, 1.15},     // smaller, no
        {1.15, "1.1 m", {true}, true, 1.1},     // leading numeric part
    };
    for (const auto& c : cases) {
        Problem p = Calculated();
        p.work.BXM = c.computed;
        // A small requirement along BXM keeps the steel question away, so the scripted answers go
        // to the size question alone.
        p.results.AsX = 1.0;  // the steel is not at stake here
        p.drawing.sizeBXM = c.entered;
        ChooserForm form;
        ShowChooser(p, form);
        Manual(p, form, "12", "100", "12", "100");
        DrawingParameters params;
        ScriptedUserInterface ui;
        // The answers are used up in the order the questions come.
        ui.yesNoAnswers.assign(c.answers.begin(), c.answers.end());
        const ChooserOutcome out = ConfirmChooser(p, form, params, ui);
        SCOPED_TRACE(std::string(c.entered) + " against " + std::to_string(c.computed));
        EXPECT_EQ(ui.questions, c.asked ? std::vector<std::string>{kSmallerBXMQuestion} : std::vector<std::string>{});
        EXPECT_DOUBLE_EQ(p.work.BXM, c.result);
        EXPECT_TRUE(out.close);  // enough steel closes in every case
        // The bars are counted over the size that was finally taken, not the one typed: 1.151 m at
        // 100 mm gives 12.51, so 13 bars.
        EXPECT_EQ(params.countBXM, nint(c.result * 100 * 10 / 100 + 1));
    }
}

TEST(DrawingParametersConfirm, AymYesChangesAymOnlyHeightAsksItself) {
    Problem p = Calculated();
    // Two sizes are smaller than computed, while BXM is left equal and so is not asked about.
    p.drawing.sizeAYM = "1.5";
    p.drawing.sizeHZM = "0.45";
    p.drawing.stepHeight = "0.45";
    ChooserForm form;
    ShowChooser(p, form);
    Manual(p, form, "12", "100", "12", "100");
    DrawingParameters params;
    ScriptedUserInterface ui;
    // The order follows the questions, AYM before HZM. A no to the height restores that height
    // only and does not stop the confirmation.
    ui.yesNoAnswers = {true, false};  // AYM yes, HZM no
    const ChooserOutcome out = ConfirmChooser(p, form, params, ui);
    EXPECT_EQ(ui.questions, (std::vector<std::string>{kSmallerAYMQuestion, kSmallerHZMQuestion}));
    EXPECT_DOUBLE_EQ(p.work.AYM, 1.5);
    EXPECT_DOUBLE_EQ(p.work.HZM, 0.5);
    EXPECT_EQ(params.countAYM, 16);  // 1500 / 100 + 1
    EXPECT_TRUE(out.close);
}

TEST(DrawingParametersConfirm, SteelAreaStrictAndWhole) {
    // 12 mm at 100 mm: 21 bars over 2.0 m, 17 over 1.6 m.
    const double providedX = Area(12, 21);
    const double providedY = Area(12, 17);
    struct Case {
        double AsX, AsY;
        std::vector<bool> answers;  // smaller BXM, then steel
        const char* enteredBXM;
        bool askedSteel;
        bool stored;
        bool close;
    };
    // In the last row two questions come up: 1.9 m is below the computed 2.0 m, and it also leaves
    // 20 bars where 21 would just equal the requirement. The answers are listed in that order.
    const Case cases[] = {
        {std::nextafter(providedX, 0.0), std::nextafter(providedY, 0.0), {}, "2.0", false, true, true},
        {providedX, 1.0, {true}, "2.0", true, true, true},    // equal is not enough: asked, yes
        {1.0, providedY, {false}, "2.0", true, false, false},  // equal, no: nothing stored
        {providedX, 1.0, {true, false}, "1.9", true, false, false},  // size yes, steel no
    };
    for (const auto& c : cases) {
        Problem p = Calculated();
        p.results.AsX = c.AsX;
        p.results.AsY = c.AsY;
        p.drawing.sizeBXM = c.enteredBXM;
        ChooserForm form;
        ShowChooser(p, form);
        Manual(p, form, "12", "100", "12", "100");
        DrawingParameters params = Previous();
        ScriptedUserInterface ui;
        ui.yesNoAnswers.assign(c.answers.begin(), c.answers.end());
        const ChooserOutcome out = ConfirmChooser(p, form, params, ui);
        SCOPED_TRACE(std::to_string(c.AsX) + " " + std::to_string(c.AsY) + " " + c.enteredBXM);
        // The steel question comes after those about sizes, so it is enough to look at the last
        // one asked.
        EXPECT_EQ(!ui.questions.empty() && ui.questions.back() == kSmallerSteelQuestion, c.askedSteel);
        EXPECT_EQ(out.close, c.close);
        // Holds in the declined cases too, as the configuration from Previous() was stored earlier
        // and remains valid.
        EXPECT_TRUE(params.configChosen);
        if (c.stored) {
            EXPECT_EQ(params.diameterTextBXM, "12");
            EXPECT_EQ(params.spacingTextAYM, "100");
            EXPECT_EQ(params.diameterAYM, 12);
            EXPECT_EQ(params.countBXM, 21);
            EXPECT_EQ(params.countAYM, 17);
        } else {
            // After a no the texts, diameters and counts have to be the old ones together; a
            // mixture would describe bars nobody chose.
            const DrawingParameters prev = Previous();
            EXPECT_EQ(params.diameterTextBXM, prev.diameterTextBXM);
            EXPECT_EQ(params.spacingTextAYM, prev.spacingTextAYM);
            EXPECT_EQ(params.diameterAYM, prev.diameterAYM);
            EXPECT_EQ(params.countBXM, prev.countBXM);
            EXPECT_EQ(params.countAYM, prev.countAYM);
        }
    }
    // A smaller size accepted by its own question stays accepted after a no.
    Problem p = Calculated();
    p.results.AsX = providedX;
    p.drawing.sizeBXM = "1.9";
    ChooserForm form;
    ShowChooser(p, form);
    Manual(p, form, "12", "100", "12", "100");
    DrawingParameters params;
    ScriptedUserInterface ui;
    ui.yesNoAnswers = {true, false};
    EXPECT_FALSE(ConfirmChooser(p, form, params, ui).close);
    // The sizes are written to the problem before the steel is judged, so declining the steel does
    // not bring 2.0 back.
    EXPECT_DOUBLE_EQ(p.work.BXM, 1.9);
    // Here the parameters started empty, unlike in the loop above, so nothing earlier can have set
    // the flag.
    EXPECT_FALSE(params.configChosen);  // no configuration was ever stored whole
    EXPECT_EQ(params.countBXM, 0);
}

TEST(DrawingParametersConfirm, ConfigurationAndSizeNotices) {
    struct Case {
        const char* dX;
        const char* sX;
        const char* enteredBXM;
        const char* notice;
    };
    // A null notice marks an accepted entry. The diameter has to be a positive whole number, the
    // spacing at least 1 mm, and the size above 0 and at most 1000 m.
    const Case cases[] = {
        {"", "", "2.0", kConfigurationNotice},      // manual edits left empty
        {"16", "", "2.0", kConfigurationNotice},
        {"16.5", "200", "2.0", kConfigurationNotice},  // the diameter is a whole number
        {"16", "abc", "2.0", kConfigurationNotice},
        {"16", "0", "2.0", kConfigurationNotice},     // no spacing
        {"16", "0.99", "2.0", kConfigurationNotice},  // below 1 mm
        {"0", "200", "2.0", kConfigurationNotice},
        {"-16", "200", "2.0", kConfigurationNotice},
        {"16", "1", "2.0", nullptr},                  // 1 mm is the least spacing
        {"16", "200", "0", kSizeNotice},              // nothing to draw
        {"16", "200", "abc", kSizeNotice},
        {"16", "200", "1000", nullptr},               // the largest base
        {"16", "200", "1000.001", kSizeNotice},
    };
    for (const auto& c : cases) {
        Problem p = Calculated();
        p.drawing.sizeBXM = c.enteredBXM;
        ChooserForm form;
        ShowChooser(p, form);
        Manual(p, form, c.dX, c.sX, "16", "200");
        DrawingParameters params = Previous();
        ScriptedUserInterface ui;
        // Any question would be answered yes, so a form that stays open was held by a notice and
        // not by a declined question.
        ui.defaultYesNo = true;
        const ChooserOutcome out = ConfirmChooser(p, form, params, ui);
        SCOPED_TRACE(std::string(c.dX) + "/" + c.sX + " " + c.enteredBXM);
        if (c.notice == nullptr) {
            EXPECT_TRUE(ui.notices.empty());
            EXPECT_TRUE(out.close);
            continue;
        }
        EXPECT_EQ(ui.notices, std::vector<std::string>{c.notice});
        // The entries are checked before the sizes are compared. A size of 0 is smaller than
        // computed, yet it brings the notice and not the question.
        EXPECT_TRUE(ui.questions.empty());
        EXPECT_FALSE(out.close);
        // A refused entry must not reach the problem: the computed size is still there, and so is
        // the earlier configuration.
        EXPECT_DOUBLE_EQ(p.work.BXM, 2.0);
        EXPECT_EQ(params.countBXM, Previous().countBXM);
        EXPECT_EQ(params.diameterTextBXM, Previous().diameterTextBXM);
    }
}

TEST(DrawingParametersConfirm, Dowels) {
    struct Case {
        bool ticked;
        const char* d;
        const char* n;
        const char* td;
        const char* ts;
        ChooserField refused;  // None: accepted
    };
    // The refused member is also the field that gets the focus. The count has to lie from 4 to
    // 65535, the diameters have to be whole numbers, and blanks around a value are accepted here
    // although ParseInteger alone refuses them.
    const Case cases[] = {
        {true, "18", "4", "6", "200", ChooserField::None},  // 4 is the least count
        {true, "18", "3", "6", "200", ChooserField::DowelCount},
        {true, "", "8", "6", "200", ChooserField::DowelDiameter},
        {true, "18", "8", "6.5", "200", ChooserField::DowelTieDiameter},
        {true, "18", "8", "6", "", ChooserField::DowelTieSpacing},
        {true, "18", "8", "6", "0", ChooserField::DowelTieSpacing},
        {true, "0", "8", "6", "200", ChooserField::DowelDiameter},
        {true, "18", "65535", "6", "200", ChooserField::None},
        {true, "18", "65536", "6", "200", ChooserField::DowelCount},
        {true, "18", "-8", "6", "200", ChooserField::DowelCount},
        {true, " 18 ", "8", "6", "200", ChooserField::None},
        {false, "", "3", "", "", ChooserField::None},  // not ticked: not read
    };
    for (const auto& c : cases) {
        Problem p = Calculated();
        ChooserForm form;
        ShowChooser(p, form);
        // Filled in after the showing, which would otherwise have set the form itself.
        form.dowels = c.ticked;
        form.dowelDiameter = c.d;
        form.dowelCount = c.n;
        form.dowelTieDiameter = c.td;
        form.dowelTieSpacing = c.ts;
        DrawingParameters params;
        // A count no case enters, so finding it afterwards proves that the dowels were not stored.
        params.dowelCount = 6;
        ScriptedUserInterface ui;
        const ChooserOutcome out = ConfirmChooser(p, form, params, ui);
        SCOPED_TRACE(std::string(c.d) + "," + c.n + "," + c.td + "," + c.ts);
        EXPECT_TRUE(params.configChosen);  // the bars were stored before the dowels
        if (c.refused == ChooserField::None) {
            EXPECT_TRUE(ui.notices.empty());
            EXPECT_TRUE(out.close);
            if (c.ticked) {
                // ParseInteger can read the accepted counts directly, because the row with blanks
                // has them around the diameter.
                EXPECT_EQ(params.dowelCount, ParseInteger(c.n).value());
                EXPECT_EQ(params.dowelDiameter, 18);
            } else {
                EXPECT_EQ(params.dowelCount, 6);
            }
        } else {
            EXPECT_EQ(ui.notices, std::vector<std::string>{kDowelNotice});
            EXPECT_EQ(out.focus, c.refused);
            EXPECT_FALSE(out.close);  // held open although the bars closed it
            EXPECT_EQ(params.dowelCount, 6);  // the dowel set is stored whole or not at all
        }
    }
}

TEST(DrawingParametersConfirm, ListSelectionConfirmed) {
    Problem p = Calculated();
    ChooserForm form;
    ShowChooser(p, form);
    DrawingParameters params;
    ScriptedUserInterface ui;
    // Confirms the first rows as shown, with nothing typed. The stored texts are cut out of the
    // labels, so the padding before 111 has to disappear.
    const ChooserOutcome out = ConfirmChooser(p, form, params, ui);
    EXPECT_TRUE(out.close);
    EXPECT_TRUE(ui.questions.empty());
    EXPECT_EQ(params.diameterTextBXM, "10");
    EXPECT_EQ(params.spacingTextBXM, "111");
    EXPECT_EQ(params.spacingTextAYM, "123");
    // 2000 / 111 + 1 is 19.02 and 1600 / 123 + 1 is 14.01, so the rounded spacings lead back to
    // the 19 and 14 bars of the proposals.
    EXPECT_EQ(params.countBXM, 19);  // nint(2000 / 111 + 1)
    EXPECT_EQ(params.countAYM, 14);  // nint(1600 / 123 + 1)
    // Explains the missing question: 19 bars of 10 mm give 14.92 cm² against the required 14.22.
    EXPECT_GT(Area(10, 19), p.results.AsX);
}

TEST(DrawingParametersShow, AConfirmationIsShownAgainAndWithoutOneTheShowingStartsAfresh) {
    Problem p = Calculated();
    ChooserForm form;
    // An empty showing has to behave exactly like leaving the argument out, which the comparison
    // with the second problem checks on both the texts and the form.
    ShowChooser(p, form, std::nullopt);
    Problem fresh = Calculated();
    ChooserForm freshForm;
    ShowChooser(fresh, freshForm);
    EXPECT_EQ(p.drawing, fresh.drawing);  // no confirmation: the showing of a calculation
    EXPECT_EQ(form, freshForm);

    // A confirmed manual configuration, sizes, dowels and the user's note.
    Manual(p, form, "16", "200", "12", "150");
    p.drawing.sizeBXM = "2.5";
    p.drawing.stepHeight = "0.4";
    p.drawing.notes += "\nGhi chú của tôi";
    form.dowels = true;
    form.dowelCount = "8";
    // A showing is the pair of what the problem's drawing texts and the form held at the
    // confirmation; either alone would lose the typed values or the rows and dowels.
    const ChooserShowing confirmed{p.drawing, form};
    // Whatever happened to the form since, the showing puts it back.
    SetManualChoice(p, form, false);
    p.drawing.notes.clear();
    form = ChooserForm{};
    // Given a showing, the form is restored from it instead of selecting the first rows and
    // clearing the manual edits.
    ShowChooser(p, form, confirmed);
    EXPECT_EQ(p.drawing, confirmed.texts);
    EXPECT_EQ(form, confirmed.form);
    EXPECT_EQ(p.drawing.labelBXM, "Đường kính 16 khoảng cách 200");
}

TEST(DrawingParametersConfirm, ConfirmedOnlyWhenEveryStepWentThrough) {
    struct Case {
        const char* name;
        bool emptyLists;
        const char* stepHeight;
        const char* sizeBXM;
        const char* spacing;    // manual spacing of both sets, "" for the list rows
        const char* dowelCount;  // "" for no dowels
        std::vector<bool> answers;
        bool close;
        bool confirmed;
    };
    // Closing and confirming are separate results. With empty lists nothing closes the form, but
    // the edge height and the dowels were taken, so it counts as confirmed.
    const Case cases[] = {
        {"rows and enough steel", false, "0.5", "2.0", "", "", {}, true, true},
        {"dowels of four", false, "0.5", "2.0", "", "4", {}, true, true},
        {"smaller size taken", false, "0.5", "1.9", "", "", {true}, true, true},
        {"empty lists", true, "0.4", "2.0", "", "8", {}, false, true},
        {"edge height refused", false, "0", "2.0", "", "", {}, false, false},
        {"label refused", false, "0.5", "2.0", "x", "", {}, false, false},
        {"size refused", false, "0.5", "0", "", "", {}, false, false},
        {"less steel declined", false, "0.5", "2.0", "1000", "", {false}, false, false},
        {"less steel accepted", false, "0.5", "2.0", "1000", "", {true}, true, true},
        {"dowels of three", false, "0.5", "2.0", "", "3", {}, false, false},
    };
    for (const Case& c : cases) {
        Problem p = Calculated();
        if (c.emptyLists) {
            p.results.barProposalsBXM.clear();
            p.results.barProposalsAYM.clear();
        }
        ChooserForm form;
        ShowChooser(p, form);
        // The text "x" gives a label without a usable spacing, and 1000 mm leaves 3 bars of 12 mm,
        // about 3.4 cm², far below what is required.
        if (*c.spacing) Manual(p, form, "12", c.spacing, "12", c.spacing);
        // Typed after the showing, since a fresh showing would be free to replace the texts.
        p.drawing.stepHeight = c.stepHeight;
        p.drawing.sizeBXM = c.sizeBXM;
        // The form is rebuilt as a whole, so the rows selected by the showing have to be carried
        // over; otherwise the bars would have no selection.
        if (*c.dowelCount) form = ChooserForm{form.selectedBXM, form.selectedAYM, true, "16", c.dowelCount, "8", "200"};
        DrawingParameters params;
        ScriptedUserInterface ui;
        ui.yesNoAnswers.assign(c.answers.begin(), c.answers.end());
        const ChooserOutcome out = ConfirmChooser(p, form, params, ui);
        EXPECT_EQ(out.close, c.close) << c.name;
        EXPECT_EQ(out.confirmed, c.confirmed) << c.name;
        // The rule behind the table: a confirmation fails through a notice or through a no to the
        // final question, and through nothing else.
        EXPECT_EQ(out.confirmed, ui.notices.empty() && (c.answers.empty() || c.answers.back())) << c.name;
    }
}

// A row's steel as "Nhận" judges it, on the strict comparison: exactly the
// provided area asks the question, one step below it does not.
TEST(DrawingParametersConfirm, ProposalGivesEnoughSteelAsTheFormJudges) {
    // Row 1 along BXM: 19 bars of 10 mm at 111 mm over 2.0 m; row 2: 13 of
    // 12 mm at 167 mm; row 1 along AYM: 14 of 10 mm at 123 mm over 1.6 m.
    const struct {
        BarSet set;
        int index;
        double As;
        bool enough;
    } cases[] = {
        {BarSet::AlongBXM, 0, std::nextafter(Area(10, 19), 0.0), true},
        {BarSet::AlongBXM, 0, Area(10, 19), false},
        {BarSet::AlongBXM, 1, std::nextafter(Area(12, 13), 0.0), true},
        {BarSet::AlongBXM, 1, Area(12, 13), false},
        {BarSet::AlongAYM, 0, std::nextafter(Area(10, 14), 0.0), true},
        {BarSet::AlongAYM, 0, Area(10, 14), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + (c.set == BarSet::AlongBXM ? " BXM " : " AYM ") + FormatGeneral(c.As));
        // The lists come from the unchanged areas, so the rows stay the same while the requirement
        // below moves to just under, or exactly, what the row provides.
        Problem p = Calculated();
        // The other direction has steel to spare.
        (c.set == BarSet::AlongBXM ? p.results.AsX : p.results.AsY) = c.As;
        (c.set == BarSet::AlongBXM ? p.results.AsY : p.results.AsX) = 1.0;
        // ProposalGivesEnoughSteel and the confirmation judge the same row. If one of them changed
        // its comparison or its count of bars, the two results below would part.
        EXPECT_EQ(ProposalGivesEnoughSteel(p, c.set, c.index), c.enough);
        ChooserForm form;
        ShowChooser(p, form);
        SelectProposal(p, form, c.set, c.index);
        DrawingParameters params;
        ScriptedUserInterface ui;
        ConfirmChooser(p, form, params, ui);
        EXPECT_EQ(ui.questions.empty(), c.enough);
        // No answer is scripted, and an unanswered question counts as a no, so the configuration
        // is stored only where nothing was asked.
        EXPECT_EQ(params.configChosen, c.enough);
    }
    // Rows outside the list.
    const Problem p = Calculated();
    // The last valid row and the first one past it are both tried. An index outside the list means
    // not enough, not an access beyond the end.
    const int rows = static_cast<int>(p.results.barProposalsBXM.size());
    EXPECT_TRUE(ProposalGivesEnoughSteel(p, BarSet::AlongBXM, rows - 1));
    EXPECT_FALSE(ProposalGivesEnoughSteel(p, BarSet::AlongBXM, rows));
    EXPECT_FALSE(ProposalGivesEnoughSteel(p, BarSet::AlongBXM, -1));
}

TEST(DrawingParametersReset, ResetProblemClearsTheFormTexts) {
    Problem p = Calculated();
    ChooserForm form;
    ShowChooser(p, form);
    Manual(p, form, "16", "200", "16", "200");
    // The manual mode is on at this point, so the reset has to clear the tick and the typed edits
    // as well as the lists and the texts of the calculation.
    ResetProblem(p);
    EXPECT_TRUE(p.results.barProposalsBXM.empty());
    EXPECT_TRUE(p.results.barProposalsAYM.empty());
    EXPECT_EQ(p.drawing.labelBXM, "");
    EXPECT_EQ(p.drawing.labelAYM, "");
    EXPECT_FALSE(p.drawing.manualChoice);
    EXPECT_EQ(p.drawing.manualDiameterBXM, "");
    EXPECT_EQ(p.drawing.sizeBXM, "");
    EXPECT_EQ(p.drawing.stepHeight, "");
    EXPECT_EQ(p.drawing.notes, "");
    // Showing after a reset selects nothing and confirming refuses the empty edge height.
    ShowChooser(p, form);
    EXPECT_EQ(form.selectedBXM, -1);
    DrawingParameters params;
    ScriptedUserInterface ui;
    // The cleared edge height reads as 0 and is refused first, before the missing bars could
    // matter.
    EXPECT_FALSE(ConfirmChooser(p, form, params, ui).close);
    EXPECT_EQ(ui.notices, std::vector<std::string>{kStepHeightNotice});
}

// ------------------------------------------------------ the steel shown

TEST(DrawingParametersSteel, LineFollowsTheComparisonOfNhan) {
    // 12 mm at 100 mm: 21 bars over 2.0 m (23.75 cm²), 17 over 1.6 m.
    const double provided = Area(12, 21);
    // Both areas are shown with two decimals, but the sign and the words follow the unrounded
    // values. Three rows therefore print 23.75 twice and still differ, as one step of a double
    // separates their requirements.
    const struct {
        double AsX;
        const char* line;
    } cases[] = {
        {std::nextafter(provided, 0.0), "a = 100 mm; As chọn = 23.75 cm² ≥ As yêu cầu = 23.75 cm²"},
        {provided, "a = 100 mm; As chọn = 23.75 cm² = As yêu cầu = 23.75 cm² (không lớn hơn)"},
        {std::nextafter(provided, 100.0), "a = 100 mm; As chọn = 23.75 cm² < As yêu cầu = 23.75 cm² (nhỏ hơn)"},
        {22.1, "a = 100 mm; As chọn = 23.75 cm² ≥ As yêu cầu = 22.10 cm²"},
        {30.004, "a = 100 mm; As chọn = 23.75 cm² < As yêu cầu = 30.00 cm² (nhỏ hơn)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Problem p = Calculated();
        p.results.AsX = c.AsX;
        // The other direction needs almost nothing, so a question further down can only concern
        // BXM.
        p.results.AsY = 1.0;
        ChooserForm form;
        ShowChooser(p, form);
        Manual(p, form, "12", "100", "12", "100");
        const ChosenSteel s = SteelOfChoice(p, BarSet::AlongBXM);
        EXPECT_TRUE(s.chosen);
        EXPECT_EQ(s.spacingText, "100");
        EXPECT_EQ(s.count, 21);
        // Compared exactly, as the first three rows depend on the code and Area() giving the same
        // double.
        EXPECT_EQ(s.provided, provided);
        EXPECT_EQ(SteelLine(p, BarSet::AlongBXM), c.line);
        // What the line says is what "Nhận" then does.
        DrawingParameters params;
        ScriptedUserInterface ui;
        ConfirmChooser(p, form, params, ui);
        // Ties the line to the confirmation: where enough() holds, no question comes, and where it
        // does not, one does.
        EXPECT_EQ(ui.questions.empty(), s.enough());
    }
}

TEST(DrawingParametersSteel, FollowsTheRowsAndTheManualBars) {
    Problem p = Calculated();
    ChooserForm form;
    ShowChooser(p, form);
    // Row 1 along BXM: 19 bars of 10 mm at 111 mm; row 2: 13 of 12 mm at 167.
    EXPECT_EQ(SteelLine(p, BarSet::AlongBXM), "a = 111 mm; As chọn = 14.92 cm² ≥ As yêu cầu = 14.22 cm²");
    // The last argument is put before the comparison sign in place of the blank, so the line can
    // be broken there.
    EXPECT_EQ(SteelLine(p, BarSet::AlongAYM, "\n"), "a = 123 mm; As chọn = 11.00 cm²\n≥ As yêu cầu = 10.50 cm²");
    SelectProposal(p, form, BarSet::AlongBXM, 1);
    EXPECT_EQ(SteelLine(p, BarSet::AlongBXM), "a = 167 mm; As chọn = 14.70 cm² ≥ As yêu cầu = 14.22 cm²");
    // Manual bars, as typed: a spacing as written, a half-typed pair shows
    // the required area alone.
    Manual(p, form, "10", "150.5", "14", "");
    // 2000 / 150.5 + 1 is 14.29, so 14 bars; the fraction of the typed spacing takes part in the
    // count.
    EXPECT_EQ(SteelOfChoice(p, BarSet::AlongBXM).count, 14);
    EXPECT_EQ(SteelLine(p, BarSet::AlongBXM), "a = 150.5 mm; As chọn = 11.00 cm² < As yêu cầu = 14.22 cm² (nhỏ hơn)");
    // A diameter without a spacing is no choice yet, so no area is worked out and only the
    // requirement is shown.
    EXPECT_FALSE(SteelOfChoice(p, BarSet::AlongAYM).chosen);
    EXPECT_EQ(SteelLine(p, BarSet::AlongAYM), "As yêu cầu = 10.50 cm²");
    // The counts are over the computed size, not the size typed.
    p.drawing.sizeBXM = "9.0";
    // Over the typed 9.0 m it would be 61 bars, since 9000 / 150.5 + 1 is 60.8.
    EXPECT_EQ(SteelOfChoice(p, BarSet::AlongBXM).count, 14);
    // Without both lists "Nhận" takes no bars: nothing to show.
    p.results.barProposalsAYM.clear();
    // The list along AYM is the one emptied, yet the bars along BXM go as well, as the
    // confirmation needs both lists.
    EXPECT_FALSE(SteelOfChoice(p, BarSet::AlongBXM).chosen);
    EXPECT_EQ(SteelLine(p, BarSet::AlongBXM), "");
}

// ------------------------------------------------ choices kept in the file

namespace {

// A confirmation on a calculated problem, kept in it as "Nhận" keeps it;
// the showing it confirmed.
ChooserShowing ConfirmAndKeep(Problem& p, const std::function<void(Problem&, ChooserForm&)>& edit) {
    // Taken before the edit, because the basis is read from the same size texts the user then
    // types over. Taken later, it would record the user's sizes as calculated ones and no new
    // calculation would match it.
    const ChooserBasis basis = CalculatedBasis(p);
    ChooserForm form;
    ShowChooser(p, form);
    edit(p, form);
    DrawingParameters params;
    ScriptedUserInterface ui;
    // Accepts any question on the way, so an edit may use smaller sizes or less steel and still be
    // confirmed.
    ui.defaultYesNo = true;
    EXPECT_TRUE(ConfirmChooser(p, form, params, ui).confirmed);
    // True means that the stored record changed, which it has to on a problem that held none.
    EXPECT_TRUE(KeepConfirmedChoices(p, form, basis));
    return {p.drawing, form};
}

// The same footing calculated again, with the choices the file kept.
Problem Recalculated(const Problem& confirmed) {
    // Only the stored choices are carried over; sizes, steel and lists come from the new
    // calculation, as when a file is opened and calculated again.
    Problem q = Calculated();
    q.drawingChoices = confirmed.drawingChoices;
    return q;
}

}  // namespace

TEST(DrawingParametersStored, TheSameFootingShowsTheConfirmation) {
    // The first edit works through the list rows, the second through typed bars, as the two are
    // restored by different fields.
    const std::function<void(Problem&, ChooserForm&)> edits[] = {
        [](Problem& p, ChooserForm& form) {
            SelectProposal(p, form, BarSet::AlongBXM, 2);
            SelectProposal(p, form, BarSet::AlongAYM, 1);
            p.drawing.sizeBXM = "2.4";
            p.drawing.stepHeight = "0.3";
            // A line break, an equals sign and brackets in the note have to come back unchanged.
            p.drawing.notes += "\n- Ghi chú = [riêng]\n";
            form.dowels = true;
            form.dowelDiameter = "18";
            form.dowelCount = "8";
            form.dowelTieDiameter = "6";
            form.dowelTieSpacing = "150";
        },
        [](Problem& p, ChooserForm& form) {
            SelectProposal(p, form, BarSet::AlongAYM, 3);
            Manual(p, form, "16", "200", "14", "150");
            // An unusable count of 3 does no harm while the dowels are unticked, and it still has
            // to be restored as typed.
            form.dowelCount = "3";  // typed, the dowels left unticked
        },
    };
    for (const auto& edit : edits) {
        Problem p = Calculated();
        const ChooserShowing confirmed = ConfirmAndKeep(p, edit);
        Problem q = Recalculated(p);
        // Taken before the showing puts the user's sizes into the form.
        const ChooserBasis basis = CalculatedBasis(q);
        // StoredShowing compares the stored basis with the present one and gives the showing only
        // if they agree.
        const auto shown = StoredShowing(q, basis);
        ASSERT_TRUE(shown.has_value());
        EXPECT_EQ(shown->texts, confirmed.texts);
        EXPECT_EQ(shown->form, confirmed.form);
        // Shown and confirmed again, it is the same record.
        ChooserForm form;
        ShowChooser(q, form, shown);
        // The basis from before the showing is passed again; computed now, it would take in the
        // restored sizes. An unchanged record returns false, so nothing needs saving.
        EXPECT_FALSE(KeepConfirmedChoices(q, form, basis));
        q.drawing.notes += "x";
        // One more character in the note is enough to make it a different record.
        EXPECT_TRUE(KeepConfirmedChoices(q, form, basis));
    }
}

TEST(DrawingParametersStored, AnotherFootingOrChangedRowsStartAfresh) {
    Problem confirmed = Calculated();
    ConfirmAndKeep(confirmed, [](Problem& p, ChooserForm& form) { SelectProposal(p, form, BarSet::AlongBXM, 2); });
    // Needed to place an index exactly on and just past the end of the list in the cases below.
    const int rowsAYM = static_cast<int>(confirmed.results.barProposalsAYM.size());
    // Each case spoils or keeps one part of the match: the calculated sizes, the steel areas, the
    // memo, the selected row, or the text of the item in that row. The text is stored beside the
    // index because the same index may mean other bars in another list.
    const struct {
        const char* name;
        std::function<void(Problem&)> change;
        bool shown;
    } cases[] = {
        {"same", [](Problem&) {}, true},
        {"blanks around the stored basis", [](Problem& q) { q.drawingChoices->calcBXM = " 2.0  "; }, true},
        {"another BXM", [](Problem& q) { q.drawing.sizeBXM = "       2.1"; }, false},
        {"another H1M", [](Problem& q) { q.drawing.stepHeight = "       0.6"; }, false},
        {"more steel (other loads)",
         [](Problem& q) {
             // 14.23 against 14.22 differs in the second decimal, the finest difference the stored
             // basis sees; the lists are made anew as a calculation would.
             q.results.AsX = 14.23;
             q.results.barProposalsBXM = BarProposals(q.results.AsX);
         },
         false},
        {"steel the same to two decimals", [](Problem& q) { q.results.AsY = 10.504; }, true},
        {"another steel grade (memo)", [](Problem& q) { q.work.Ra = 36000; }, false},
        {"other units (memo)", [](Problem& q) { q.units.forceUnit = ForceUnit::Kilonewton; }, false},
        {"row beyond the list", [](Problem& q) { q.drawingChoices->selectedBXM = 99; }, false},
        {"last row of the list",
         [rowsAYM](Problem& q) {
             q.drawingChoices->selectedAYM = rowsAYM - 1;
             // The item has to be replaced together with the row, or the stored text would no
             // longer match and the case would fail for another reason.
             q.drawingChoices->itemAYM = Trim(q.results.barProposalsAYM.back());
         },
         true},
        {"row just past the list",
         [rowsAYM](Problem& q) {
             q.drawingChoices->selectedAYM = rowsAYM;
             // Keeps a text that does exist in the list, so the refusal can come only from the
             // index.
             q.drawingChoices->itemAYM = Trim(q.results.barProposalsAYM.back());
         },
         false},
        {"another item in the row", [](Problem& q) { q.drawingChoices->itemBXM = "   9 thanh đường kính 14"; }, false},
        {"no row but an item", [](Problem& q) { q.drawingChoices->selectedBXM = -1; }, false},
        {"no choices", [](Problem& q) { q.drawingChoices.reset(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Problem q = Recalculated(confirmed);
        c.change(q);
        // The basis is computed after the change, as it has to reflect the new calculation.
        const auto shown = StoredShowing(q, CalculatedBasis(q));
        EXPECT_EQ(shown.has_value(), c.shown);
        // Without them the form fills afresh, as with no file choices.
        Problem fresh = q;
        ChooserForm form, freshForm;
        ShowChooser(q, form, shown);
        ShowChooser(fresh, freshForm);
        if (!c.shown) {
            EXPECT_EQ(q.drawing, fresh.drawing);
            EXPECT_EQ(form, freshForm);
        } else {
            // The confirmation had left the first rows, so a restored form cannot equal a fresh
            // one.
            EXPECT_NE(form, freshForm);
        }
    }
}

TEST(DrawingParametersStored, ManualBarsForgetOnlyARowThatChanged) {
    Problem confirmed = Calculated();
    // A row is selected first and then overridden by typed bars, so the record holds both.
    ConfirmAndKeep(confirmed, [](Problem& p, ChooserForm& form) {
        SelectProposal(p, form, BarSet::AlongBXM, 1);
        Manual(p, form, "16", "200", "16", "200");
    });
    Problem q = Recalculated(confirmed);
    // With list rows in use such an index rejects the whole record. Here the bars were typed and
    // do not depend on the row, so only the row is dropped.
    q.drawingChoices->selectedBXM = 99;
    const auto shown = StoredShowing(q, CalculatedBasis(q));
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->form.selectedBXM, -1);
    // The row along AYM is still valid and is kept; each direction is judged by itself.
    EXPECT_EQ(shown->form.selectedAYM, 0);
    EXPECT_EQ(shown->texts.labelBXM, "Đường kính 16 khoảng cách 200");
    // Unticked afterwards, the first row is described.
    ChooserForm form;
    ShowChooser(q, form, shown);
    // Unticking needs a row to describe. With -1 restored along BXM it falls back to the first one
    // instead of leaving the label empty.
    SetManualChoice(q, form, false);
    EXPECT_EQ(form.selectedBXM, 0);
}
