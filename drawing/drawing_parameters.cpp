/*
 * Turns a choice of bars, from a candidate list or typed by hand, into a description label, and
 * reads that label back to get diameters, spacings, bar counts and steel areas. The label is the
 * meeting point of the two ways of choosing: DescriptionLabel writes it, ReadLabel takes it apart,
 * and the code that confirms or weighs steel works from what was read. The functions share the
 * caller's Problem, whose working sizes ConfirmChooser overwrites, so areas and counts depend on
 * whether they are computed before or after it. CalculatedBasis, KeepConfirmedChoices and
 * StoredShowing let a confirmed choice come back when a later calculation gives the same basis.
 */
#include "drawing/drawing_parameters.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>
#include <vector>

#include "model/numbers.h"
#include "model/text.h"

namespace fundo {

namespace {

// The calculation grows no base beyond 1000 m; nothing larger is drawn.
constexpr double kMaxSizeCm = 100000.0;
// Below 1 mm a spacing is no spacing; it also keeps every count in 32 bits.
constexpr double kMinSpacingMm = 1.0;
// An entry longer than this has no longer numeric prefix worth reading.
constexpr std::size_t kMaxNumericPrefix = 64;
// In centimetres: large enough to absorb binary rounding in the sloped-top test, far too small to
// hide a real difference in height.
constexpr double kCentimetreSlack = 1e-9;

const std::vector<std::string>& Proposals(const Problem& p, BarSet set) {
    return set == BarSet::AlongBXM ? p.results.barProposalsBXM : p.results.barProposalsAYM;
}

double SizeAlong(const Problem& p, BarSet set) { return set == BarSet::AlongBXM ? p.work.BXM : p.work.AYM; }

std::string& LabelOf(Problem& p, BarSet set) {
    return set == BarSet::AlongBXM ? p.drawing.labelBXM : p.drawing.labelAYM;
}

int& SelectionOf(ChooserForm& form, BarSet set) {
    return set == BarSet::AlongBXM ? form.selectedBXM : form.selectedAYM;
}

// The sign is tested before the cast, as -1 (no row) would otherwise turn into a huge unsigned
// index.
bool InList(const Problem& p, BarSet set, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < Proposals(p, set).size();
}

// The caller must have checked `index` against the list; there is no bounds check here. Row and
// label are set together so that they describe the same item.
void Describe(Problem& p, ChooserForm& form, BarSet set, int index) {
    SelectionOf(form, set) = index;
    LabelOf(p, set) = DescribeProposal(Proposals(p, set)[static_cast<std::size_t>(index)], SizeAlong(p, set),
                                       p.units.lengthToCm());
}

// Describes the selected row, or the first when none is; an empty list
// leaves the label empty.
void DescribeSelectedOrFirst(Problem& p, ChooserForm& form, BarSet set) {
    if (Proposals(p, set).empty()) {
        SelectionOf(form, set) = -1;
        LabelOf(p, set).clear();
        return;
    }
    // A row left over from an earlier, longer list no longer fits and falls back to the first one.
    const int index = InList(p, set, SelectionOf(form, set)) ? SelectionOf(form, set) : 0;
    Describe(p, form, set, index);
}

void ClearManualEdits(DrawingTexts& d) {
    d.manualDiameterBXM.clear();
    d.manualSpacingBXM.clear();
    d.manualDiameterAYM.clear();
    d.manualSpacingAYM.clear();
}

// A configuration read back from a description label.
struct LabelReading {
    std::string diameterText, spacingText;
    std::optional<std::int32_t> diameter;
    std::optional<double> spacing;

    // Manual bars are free text, so a label may hold anything. The lower limit on the spacing also
    // keeps BarCount from dividing by zero.
    bool usable() const { return diameter && spacing && *diameter > 0 && *spacing >= kMinSpacingMm; }
};

// The inverse of DescriptionLabel. The offsets 11 and 12 are the lengths of its fixed words in
// characters, not in UTF-8 bytes, so a change of wording there must be matched here. "Đường kính
// 12 khoảng cách  170" gives "12" and "170". With an empty diameter the first word left is
// "khoảng", which is no integer, so the label is not usable.
LabelReading ReadLabel(std::string_view label) {
    LabelReading r;
    const std::string rest = Trim(CharsFrom(label, 11));  // after "Đường kính "
    const std::size_t blank = rest.find(' ');
    r.diameterText = rest.substr(0, blank);
    // Without the test for npos, blank + 1 would wrap round to 0 and the whole rest would be read
    // again as the tail.
    const std::string tail = blank == std::string::npos ? std::string() : Trim(rest.substr(blank + 1));
    r.spacingText = Trim(CharsFrom(tail, 12));  // after "khoảng cách "
    r.diameter = ParseInteger(r.diameterText);
    r.spacing = ParseNumber(r.spacingText);
    return r;
}

// Rounded to three decimals on the exact binary value.
double RoundTo3(double x) { return ParseNumber(Trim(FormatFixed(x, 0, 3))).value_or(x); }

// Clamped so that a working size beyond any real footing cannot overflow.
std::int32_t BarCount(double size, double f, double spacingMm) {
    // Size in millimetres divided by the spacing gives the gaps, and one more bar closes the row.
    // For 2 m (f = 100) at 333 mm: 2000 / 333 + 1 = 7.006, so 7 bars, the count that
    // DescribeProposal's rounded 333 came from. The clamp keeps the result within 32 bits.
    const double n = size * f * 10.0 / spacingMm + 1.0;
    return static_cast<std::int32_t>(nint(std::clamp(n, -1e9, 1e9)));
}

// Provided area in cm² of `count` bars of `diameter` mm.
double ProvidedArea(std::int32_t diameter, std::int32_t count) {
    // Millimetres to centimetres, so that the area comes out in cm²: 7 bars of 12 mm give 1.2² · 7
    // · π / 4 = 7.92.
    const double d = diameter / 10.0;
    return d * d * count * std::numbers::pi / 4.0;
}

// Both directions are needed: with one list empty, no bar configuration is taken for the other
// either.
bool ListsHold(const Problem& p) { return !p.results.barProposalsBXM.empty() && !p.results.barProposalsAYM.empty(); }

std::string TwoDecimals(double x) { return Trim(FormatFixed(x, 0, 2)); }

// An index outside the list, -1 included, gives an empty text, so callers need not check first.
std::string ItemAt(const Problem& p, BarSet set, int index) {
    return InList(p, set, index) ? Proposals(p, set)[static_cast<std::size_t>(index)] : std::string();
}

// A stored row against today's list: the row when it shows the stored item
// (blanks at either end aside), none when none was stored, otherwise unset.
std::optional<int> StoredRow(const Problem& p, BarSet set, int row, const std::string& item) {
    // The two results differ in meaning: -1 is a valid "no row was selected", while nullopt says
    // the stored row can no longer be relied on. A missing row stored with an item text
    // contradicts itself and counts as the latter.
    if (row < 0) {
        return Trim(item).empty() ? std::optional<int>(-1) : std::nullopt;
    }
    if (!InList(p, set, row) || Trim(ItemAt(p, set, row)) != Trim(item)) {
        return std::nullopt;
    }
    return row;
}

// A dowel field: a whole number from `least` to the 16-bit maximum.
std::optional<std::uint16_t> ReadDowelField(const std::string& text, std::int32_t least) {
    // Both limits are checked on the 32-bit value, so the cast below loses nothing.
    const auto v = ParseInteger(Trim(text));
    if (!v || *v < least || *v > std::numeric_limits<std::uint16_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(*v);
}

// Takes an entered size if it is not below the computed one, otherwise asks.
// Returns whether the user accepted a smaller size.
bool TakeSize(double& size, double entered, const char* question, UserInterface& ui) {
    // The computed size is rounded whatever the answer, so that an entry with three decimals can
    // equal it: 2.0004 becomes 2.0, and an entered 2.0 raises no question. After a "no" the
    // rounded computed size stays.
    size = RoundTo3(size);
    if (entered >= size) {
        size = entered;
        return false;
    }
    if (ui.AskYesNo(question)) {
        size = entered;
        return true;
    }
    return false;
}

}  // namespace

// Blanks are not skipped, so callers trim first.
std::optional<std::int32_t> ParseInteger(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Empty text, or a sign with nothing after it.
    if (i == text.size()) {
        return std::nullopt;
    }
    long long value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
        // The limit is one above the largest positive value so that "-2147483648" still reads.
        // Testing after each digit also keeps `value` from overflowing on a long run of digits.
        if (value > 2147483648LL) {
            return std::nullopt;
        }
    }
    value = negative ? -value : value;
    // Only +2147483648 can get this far and still not fit.
    if (value > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

// Tries the longest prefix first and drops one byte at a time until one parses: "2.5 m" ends at a
// prefix reading 2.5. A result of 0 can mean a typed zero or no number at all; ConfirmChooser
// refuses both as a size.
double LeadingNumber(std::string_view text) {
    const std::string trimmed = Trim(text);
    const std::string_view t(trimmed);
    for (std::size_t n = std::min(t.size(), kMaxNumericPrefix); n > 0; --n) {
        if (const auto v = ParseNumber(t.substr(0, n))) {
            return *v;
        }
    }
    return 0.0;
}

// ReadLabel relies on these exact words and on the single blanks around them.
std::string DescriptionLabel(std::string_view diameter, std::string_view spacing) {
    std::string label = "Đường kính ";
    label += diameter;
    label += " khoảng cách ";
    label += spacing;
    return label;
}

// n bars leave n - 1 gaps. "   7 thanh đường kính 12" over 2 m (f = 100) gives 2000 / 6 = 333.3,
// so the label ends in " 333". Trimming comes first because the count is padded on the left, and
// the first blank would otherwise stand before it.
std::string DescribeProposal(std::string_view item, double size, double f) {
    const std::string trimmed = Trim(item);
    const std::size_t blank = trimmed.find(' ');
    if (blank == std::string::npos) {
        return {};
    }
    const auto n = ParseInteger(std::string_view(trimmed).substr(0, blank));
    // One bar has no spacing; the calculation never proposes fewer than 2.
    if (!n || *n < 2) {
        return {};
    }
    const std::string diameter = CharsFrom(std::string_view(trimmed).substr(blank + 1), 17);  // after "thanh đường kính "
    const double spacing = size * f * 10.0 / (*n - 1);
    // Keeps values that are not finite or absurdly large away from the rounding; the empty label
    // then reads as unusable.
    if (!std::isfinite(spacing) || std::fabs(spacing) > 1e12) {
        return {};
    }
    return DescriptionLabel(diameter, FormatInt(nint(spacing), 4));
}

// Clicks are ignored while bars are typed by hand, since the labels then follow the manual edits.
void SelectProposal(Problem& p, ChooserForm& form, BarSet set, int index) {
    if (p.drawing.manualChoice || !InList(p, set, index)) {
        return;
    }
    Describe(p, form, set, index);
}

// Ticking leaves the selected rows in `form` alone, so unticking can describe the same rows again.
// It also leaves the labels empty even when manual texts exist; ManualEditsChanged fills them.
void SetManualChoice(Problem& p, ChooserForm& form, bool ticked) {
    p.drawing.manualChoice = ticked;
    if (ticked) {
        p.drawing.labelBXM.clear();
        p.drawing.labelAYM.clear();
        return;
    }
    ClearManualEdits(p.drawing);
    DescribeSelectedOrFirst(p, form, BarSet::AlongBXM);
    DescribeSelectedOrFirst(p, form, BarSet::AlongAYM);
}

// In list mode the labels belong to the selected rows, and an edit reported then must not replace
// them. Empty edits still give a label of fixed words, which ReadLabel finds unusable.
void ManualEditsChanged(Problem& p) {
    if (!p.drawing.manualChoice) {
        return;
    }
    DrawingTexts& d = p.drawing;
    d.labelBXM = DescriptionLabel(d.manualDiameterBXM, d.manualSpacingBXM);
    d.labelAYM = DescriptionLabel(d.manualDiameterAYM, d.manualSpacingAYM);
}

std::string ChooserMemo(const Problem& p) {
    const std::string unit = std::string(p.units.forceLabel()) + "/" + p.units.lengthLabel() + "2";
    std::string memo = "- Bê tông lót móng mác #50";
    const ConstructionForm form = p.options.constructionForm;
    // Positions 1 and 5 are read like 0, as the form has always done.
    if (form == ConstructionForm::Monolithic || form == ConstructionForm::Reinforced ||
        form == ConstructionForm::Plain100) {
        memo += "\n- Bê tông móng Rn = " + Trim(FormatFixed(p.work.Rn, 10, 2)) + unit;
    }
    memo += "\n- Cốt thép móng Ra = " + Trim(FormatFixed(p.work.Ra, 10, 2)) + unit;
    return memo;
}

// In manual mode the order matters: SetManualChoice empties the labels before ManualEditsChanged
// rebuilds them. In list mode the first rows are taken whatever was selected before, unlike
// unticking the manual choice, which keeps a valid selection.
void ShowChooser(Problem& p, ChooserForm& form) {
    if (p.drawing.manualChoice) {
        SetManualChoice(p, form, true);
        ManualEditsChanged(p);
    } else {
        ClearManualEdits(p.drawing);
        if (!p.results.barProposalsBXM.empty() && !p.results.barProposalsAYM.empty()) {
            Describe(p, form, BarSet::AlongAYM, 0);
            Describe(p, form, BarSet::AlongBXM, 0);
        } else {
            form.selectedBXM = form.selectedAYM = -1;
            p.drawing.labelBXM.clear();
            p.drawing.labelAYM.clear();
        }
    }
    // Replaces whatever notes the user had typed.
    p.drawing.notes = ChooserMemo(p);
}

// The confirmed texts come back whole, typed notes included, because the memo is not refilled on
// this path. Rows are not checked against the present lists, so the caller must drop `confirmed`
// once a calculation changes them.
void ShowChooser(Problem& p, ChooserForm& form, const std::optional<ChooserShowing>& confirmed) {
    if (!confirmed) {
        ShowChooser(p, form);
        return;
    }
    p.drawing = confirmed->texts;
    form = confirmed->form;
}

// The steps in order: edge height; whether there is a configuration; the two
// labels read back; the three sizes each with its question; the steel-area
// check; the dowels. A refused dowel set keeps the form open whatever the
// earlier steps decided.
ChooserOutcome ConfirmChooser(Problem& p, const ChooserForm& form, DrawingParameters& params, UserInterface& ui) {
    ChooserOutcome out;
    const double f = p.units.lengthToCm();
    // The same limit in the problem's length unit: 1000 when that is the metre (f = 100).
    const double maxSize = kMaxSizeCm / f;

    // The edge height must be a number as a whole, whereas the sizes accept a leading number
    // followed by other text. The 0.001 below, in length units, tolerates rounding when the edge
    // height equals the full height.
    const auto h1 = ParseNumber(Trim(p.drawing.stepHeight));
    const double enteredHeight = LeadingNumber(p.drawing.sizeHZM);
    if (!h1 || enteredHeight + 0.001 < *h1 || *h1 <= 0 || *h1 > maxSize) {
        ui.ShowNotice(kStepHeightNotice);
        out.focus = ChooserField::StepHeight;
        return out;
    }
    // Stored before the bars are looked at, so it holds even when a later step refuses.
    params.stepHeight = *h1;
    // The texts are decimal: a drop of exactly 2 cm must not read as sloped
    // because 0.5 - 0.48 is a hair above 0.02 in binary.
    params.slopedTop = (enteredHeight - *h1) * f > 2.0 + kCentimetreSlack;

    // Kept apart from out.close: with an empty list nothing asks the form to close, yet nothing
    // was refused either, and the outcome still counts as confirmed.
    bool refused = false;
    const bool listsHold = ListsHold(p);
    if (!listsHold) {
        params.configChosen = false;
    } else {
        const LabelReading x = ReadLabel(p.drawing.labelBXM);
        const LabelReading y = ReadLabel(p.drawing.labelAYM);
        const double enteredBXM = LeadingNumber(p.drawing.sizeBXM);
        const double enteredAYM = LeadingNumber(p.drawing.sizeAYM);
        const auto sizeOk = [maxSize](double v) { return v > 0 && v <= maxSize; };
        if (!x.usable() || !y.usable()) {
            ui.ShowNotice(kConfigurationNotice);
            refused = true;
        } else if (!sizeOk(enteredBXM) || !sizeOk(enteredAYM) || !sizeOk(enteredHeight)) {
            ui.ShowNotice(kSizeNotice);
            refused = true;
        } else {
            WorkingValues& w = p.work;
            // Provided areas of the chosen spacings over the computed sizes.
            const double providedX = ProvidedArea(*x.diameter, BarCount(w.BXM, f, *x.spacing));
            const double providedY = ProvidedArea(*y.diameter, BarCount(w.AYM, f, *y.spacing));

            // TakeSize stands left of || so that it runs each time; the other way round, one
            // accepted smaller size would skip the remaining sizes and their questions. These
            // lines must also follow the two areas above, as they overwrite the computed sizes
            // those are based on.
            out.close = TakeSize(w.BXM, enteredBXM, kSmallerBXMQuestion, ui) || out.close;
            out.close = TakeSize(w.AYM, enteredAYM, kSmallerAYMQuestion, ui) || out.close;
            out.close = TakeSize(w.HZM, enteredHeight, kSmallerHZMQuestion, ui) || out.close;

            // Equal areas do not count as enough. The question is asked at most once for both
            // directions together.
            const bool enoughSteel = providedX > p.results.AsX && providedY > p.results.AsY;
            if (enoughSteel || ui.AskYesNo(kSmallerSteelQuestion)) {
                params.configChosen = true;
                params.diameterTextBXM = x.diameterText;
                params.spacingTextBXM = x.spacingText;
                params.diameterTextAYM = y.diameterText;
                params.spacingTextAYM = y.spacingText;
                params.diameterBXM = *x.diameter;
                params.diameterAYM = *y.diameter;
                // Counted over the sizes just taken, not those of the steel check. With 2.0 m
                // computed, 2.4 m entered and 200 mm spacing, 11 bars are weighed but 13 are
                // stored.
                params.countBXM = BarCount(w.BXM, f, *x.spacing);
                params.countAYM = BarCount(w.AYM, f, *y.spacing);
                out.close = true;
            } else {
                // The previous configuration stays whole; the user picks another.
                out.close = false;
                refused = true;
            }
        }
    }

    if (form.dowels) {
        // The three arrays run in the same order, as do the assignments after the loop; a new
        // field must take the same place in each.
        const std::string* texts[] = {&form.dowelDiameter, &form.dowelCount, &form.dowelTieDiameter,
                                      &form.dowelTieSpacing};
        const ChooserField fields[] = {ChooserField::DowelDiameter, ChooserField::DowelCount,
                                       ChooserField::DowelTieDiameter, ChooserField::DowelTieSpacing};
        // Values are collected first and stored only when all four pass, so a refused field leaves
        // the previous dowels complete.
        std::uint16_t values[4] = {};
        for (std::size_t i = 0; i < 4; ++i) {
            const auto v = ReadDowelField(*texts[i], fields[i] == ChooserField::DowelCount ? 4 : 1);
            if (!v) {
                ui.ShowNotice(kDowelNotice);
                // The focus goes to the first field that fails; later ones are not examined until
                // the next attempt.
                out.focus = fields[i];
                out.close = false;
                return out;
            }
            values[i] = *v;
        }
        params.dowelDiameter = values[0];
        params.dowelCount = values[1];
        params.dowelTieDiameter = values[2];
        params.dowelTieSpacing = values[3];
    }
    out.confirmed = !refused;
    return out;
}

// The label and the provided area as ConfirmChooser reads and computes them,
// the same comparison too: kept apart so that the form's steps stay as they are.
bool ProposalGivesEnoughSteel(const Problem& p, BarSet set, int index) {
    if (!InList(p, set, index)) {
        return false;
    }
    const double f = p.units.lengthToCm();
    const double size = SizeAlong(p, set);
    // Goes through the label rather than using the item's count directly, so that the spacing is
    // rounded to whole millimetres just as a confirmation would read it.
    const LabelReading r = ReadLabel(DescribeProposal(Proposals(p, set)[static_cast<std::size_t>(index)], size, f));
    if (!r.usable()) {
        return false;
    }
    const double provided = ProvidedArea(*r.diameter, BarCount(size, f, *r.spacing));
    return provided > (set == BarSet::AlongBXM ? p.results.AsX : p.results.AsY);
}

// Taking the last row as the widest spacing relies on rows ordered by growing spacing. (false,
// 150), (true, 90), (true, 120) gives row 2; (true, 80), (true, 95), (false, 120) gives row 1.
int PracticalRow(const std::vector<std::pair<bool, double>>& rows) {
    int last = -1;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i].first) {
            continue;
        }
        if (rows[i].second >= kPracticalSpacingMm) {
            return static_cast<int>(i);
        }
        last = static_cast<int>(i);
    }
    return last;
}

int PracticalProposal(const Problem& p, BarSet set) {
    if (!ListsHold(p)) {
        return -1;
    }
    const auto& list = Proposals(p, set);
    const double f = p.units.lengthToCm();
    const double size = SizeAlong(p, set);
    std::vector<std::pair<bool, double>> rows;
    rows.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const LabelReading r = ReadLabel(DescribeProposal(list[i], size, f));
        // A row is added even for an item that does not describe (not enough, spacing 0), so that
        // positions here stay equal to the list's indexes.
        rows.emplace_back(ProposalGivesEnoughSteel(p, set, static_cast<int>(i)), r.spacing.value_or(0.0));
    }
    return PracticalRow(rows);
}

// The required area is filled in before any early return, because SteelLine prints it even when no
// bars are chosen. The count uses the present working sizes, so after a confirmation it follows
// the sizes taken there.
ChosenSteel SteelOfChoice(const Problem& p, BarSet set) {
    ChosenSteel out;
    out.required = set == BarSet::AlongBXM ? p.results.AsX : p.results.AsY;
    if (!ListsHold(p)) {
        return out;
    }
    const LabelReading r = ReadLabel(set == BarSet::AlongBXM ? p.drawing.labelBXM : p.drawing.labelAYM);
    if (!r.usable()) {
        return out;
    }
    out.chosen = true;
    out.spacingText = r.spacingText;
    out.count = BarCount(SizeAlong(p, set), p.units.lengthToCm(), *r.spacing);
    out.provided = ProvidedArea(*r.diameter, out.count);
    return out;
}

std::string SteelLine(const Problem& p, BarSet set, std::string_view beforeRelation) {
    if (!ListsHold(p)) {
        return {};
    }
    const ChosenSteel s = SteelOfChoice(p, set);
    const std::string required = "As yêu cầu = " + TwoDecimals(s.required) + " cm²";
    if (!s.chosen) {
        return required;
    }
    // The sign follows the comparison "Nhận" makes, not the printed digits.
    const char* relation = s.provided > s.required ? "≥ " : s.provided == s.required ? "= " : "< ";
    std::string line = "a = " + s.spacingText + " mm; As chọn = " + TwoDecimals(s.provided) + " cm²";
    line += beforeRelation;
    line += relation + required;
    // Covers the equal case too: the steel question would still be asked, so the line says "không
    // lớn hơn".
    if (!s.enough()) {
        line += s.provided == s.required ? " (không lớn hơn)" : " (nhỏ hơn)";
    }
    return line;
}

// The sizes come from texts the user can edit in the form, so this must be taken before any
// editing. The memo is built anew rather than read from the notes, which keeps typed notes out of
// the comparison.
ChooserBasis CalculatedBasis(const Problem& p) {
    const DrawingTexts& d = p.drawing;
    // The values follow the field order of ChooserBasis; all are strings, so a swapped pair would
    // still compile.
    return {Trim(d.sizeBXM),         Trim(d.sizeAYM),         Trim(d.sizeHZM), Trim(d.stepHeight),
            TwoDecimals(p.results.AsX), TwoDecimals(p.results.AsY), ChooserMemo(p)};
}

// Labels are left out because StoredShowing rebuilds them. Each row is stored with its item's
// text, which is how a changed list is noticed later.
bool KeepConfirmedChoices(Problem& p, const ChooserForm& form, const ChooserBasis& basis) {
    StoredDrawingChoices c;
    c.texts = p.drawing;
    c.texts.labelBXM.clear();
    c.texts.labelAYM.clear();
    // A row outside its list is stored as none, and its item below then comes out empty, the pair
    // StoredRow accepts.
    c.selectedBXM = InList(p, BarSet::AlongBXM, form.selectedBXM) ? form.selectedBXM : -1;
    c.selectedAYM = InList(p, BarSet::AlongAYM, form.selectedAYM) ? form.selectedAYM : -1;
    c.itemBXM = Trim(ItemAt(p, BarSet::AlongBXM, c.selectedBXM));
    c.itemAYM = Trim(ItemAt(p, BarSet::AlongAYM, c.selectedAYM));
    c.dowels = form.dowels;
    c.dowelDiameter = form.dowelDiameter;
    c.dowelCount = form.dowelCount;
    c.dowelTieDiameter = form.dowelTieDiameter;
    c.dowelTieSpacing = form.dowelTieSpacing;
    c.calcBXM = basis.BXM;
    c.calcAYM = basis.AYM;
    c.calcHZM = basis.HZM;
    c.calcH1M = basis.H1M;
    c.calcAsX = basis.AsX;
    c.calcAsY = basis.AsY;
    c.calcMemo = basis.memo;
    // With nothing stored yet this does not match, so a first confirmation is reported as a
    // change.
    if (p.drawingChoices == c) {
        return false;
    }
    p.drawingChoices = std::move(c);
    return true;
}

std::optional<ChooserShowing> StoredShowing(const Problem& p, const ChooserBasis& basis) {
    if (!p.drawingChoices) {
        return std::nullopt;
    }
    const StoredDrawingChoices& c = *p.drawingChoices;
    // The size and area texts are trimmed like those of CalculatedBasis, so blanks around a stored
    // value do not matter. The comparison is still one of texts: "2.0" and "2.00" are different
    // bases.
    const ChooserBasis stored{Trim(c.calcBXM), Trim(c.calcAYM), Trim(c.calcHZM), Trim(c.calcH1M),
                              Trim(c.calcAsX), Trim(c.calcAsY), c.calcMemo};
    if (stored != basis) {
        return std::nullopt;
    }
    const bool manual = c.texts.manualChoice;
    const std::optional<int> rowBXM = StoredRow(p, BarSet::AlongBXM, c.selectedBXM, c.itemBXM);
    const std::optional<int> rowAYM = StoredRow(p, BarSet::AlongAYM, c.selectedAYM, c.itemAYM);
    // One lost row discards the whole showing in list mode. In manual mode the bars do not depend
    // on the lists, so the row just becomes -1 below.
    if (!manual && (!rowBXM || !rowAYM)) {
        return std::nullopt;
    }
    ChooserShowing s;
    s.texts = c.texts;
    s.form.selectedBXM = rowBXM.value_or(-1);
    s.form.selectedAYM = rowAYM.value_or(-1);
    s.form.dowels = c.dowels;
    s.form.dowelDiameter = c.dowelDiameter;
    s.form.dowelCount = c.dowelCount;
    s.form.dowelTieDiameter = c.dowelTieDiameter;
    s.form.dowelTieSpacing = c.dowelTieSpacing;
    DrawingTexts& d = s.texts;
    if (manual) {
        d.labelBXM = DescriptionLabel(d.manualDiameterBXM, d.manualSpacingBXM);
        d.labelAYM = DescriptionLabel(d.manualDiameterAYM, d.manualSpacingAYM);
    } else {
        // The form keeps no manual bars while the lists are chosen from.
        ClearManualEdits(d);
        const double f = p.units.lengthToCm();
        // Described over the present working size. A row of -1 keeps an empty label instead of
        // failing, and ConfirmChooser will then ask for a configuration if both lists hold items.
        d.labelBXM = s.form.selectedBXM < 0 ? std::string()
                                            : DescribeProposal(ItemAt(p, BarSet::AlongBXM, s.form.selectedBXM),
                                                               SizeAlong(p, BarSet::AlongBXM), f);
        d.labelAYM = s.form.selectedAYM < 0 ? std::string()
                                            : DescribeProposal(ItemAt(p, BarSet::AlongAYM, s.form.selectedAYM),
                                                               SizeAlong(p, BarSet::AlongAYM), f);
    }
    return s;
}

}  // namespace fundo
