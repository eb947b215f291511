/*
 * Turns a finished project run into a schedule of footings and prints that schedule as Vietnamese
 * text. For each type, the builder converts the sizes to millimetres, picks bars for both
 * directions, takes lengths and weights from the drawing's rebar schedule, and adds the type's
 * quantities to the project totals. Bar choice comes first because the weights need its diameters
 * and counts. The text function only formats the finished schedule and recalculates nothing.
 */
#include "project/project_schedule.h"

#include <cmath>
#include <numbers>

#include "drawing/drawing_parameters.h"
#include "drawing/rebar_schedule.h"
#include "engine/footing_strength.h"
#include "model/numbers.h"
#include "model/text.h"

namespace fundo {

namespace {

// Area in cm² of `count` bars of `diameterMm`.
double ProvidedArea(double diameterMm, long long count) {
    // Millimetres become centimetres before squaring, so the area comes out in cm²: 7 bars of 12
    // mm give 1.2² · 7 · π / 4 ≈ 7.92.
    const double d = diameterMm / 10.0;
    return d * d * static_cast<double>(count) * std::numbers::pi / 4.0;
}

// Bars of `diameterMm` laid `spacingMm` apart over the side, as the
// construction drawing counts them.
TypeBars Laid(double requiredCm2, double sideMm, double diameterMm, double spacingMm) {
    TypeBars b;
    b.requiredCm2 = requiredCm2;
    b.given = true;
    b.diameterMm = diameterMm;
    b.spacingMm = spacingMm;
    b.diameterText = FormatGeneral(diameterMm);
    b.spacingText = FormatGeneral(spacingMm);
    // The count comes from the side and the spacing, not from the caller, and the provided area
    // below must use this same count.
    b.count = rebar::BarCount(sideMm, spacingMm);
    b.providedCm2 = ProvidedArea(diameterMm, b.count);
    return b;
}

std::string Joined(const std::vector<std::string>& items) {
    std::string s;
    for (const auto& i : items) {
        s += (s.empty() ? "" : ", ") + i;
    }
    return s;
}

std::string Fixed(double v, int decimals) { return Trim(FormatFixed(v, 0, decimals)); }

// The sign between the areas compares unrounded values and is strict, so equal areas print "≤",
// while two areas that both print as 7.92 may still show ">".
std::string BarsText(const TypeBars& b) {
    if (!b.given) {
        return "không chọn được thanh nào (As yêu cầu = " + Fixed(b.requiredCm2, 2) + " cm2)";
    }
    return std::to_string(b.count) + " thanh đường kính " + b.diameterText + " khoảng cách " + b.spacingText +
           " mm" + (b.byHand ? " (chọn tay)" : "") + ", As chọn = " + Fixed(b.providedCm2, 2) + " cm2 " +
           (b.providedCm2 > b.requiredCm2 ? "> " : "≤ ") + "As yêu cầu = " + Fixed(b.requiredCm2, 2) + " cm2";
}

}  // namespace

TypeBars ChooseBars(double requiredCm2, double sideMm, const std::string& diameterByHand,
                        const std::string& spacingByHand, bool byHand) {
    // Bars chosen by hand are kept even when they give less steel than required. If either text is
    // not a finite number above 0, both are dropped and the choice falls through to the proposals.
    if (byHand) {
        const auto d = ParseNumber(Trim(diameterByHand));
        const auto a = ParseNumber(Trim(spacingByHand));
        if (d && a && *d > 0 && *a > 0 && std::isfinite(*d) && std::isfinite(*a)) {
            TypeBars b = Laid(requiredCm2, sideMm, *d, *a);
            b.byHand = true;
            return b;
        }
    }
    TypeBars none;
    none.requiredCm2 = requiredCm2;
    // The negated comparison also catches a NaN side. The result still carries the required area,
    // with `given` false.
    if (!(sideMm > 0) || !std::isfinite(sideMm)) {
        return none;
    }
    // "   7 thanh đường kính 12": the spacing of n bars over the side in whole
    // millimetres, as the chooser's label gives it, then the bars it lays;
    // the row taken as PracticalRow takes it (a spacing a site can lay).
    std::vector<TypeBars> laid;
    // Runs parallel to `laid`: both grow together after the last `continue`, so a row index found
    // here is valid there.
    std::vector<std::pair<bool, double>> rows;
    for (const std::string& item : BarProposals(requiredCm2)) {
        const std::string trimmed = Trim(item);
        const std::size_t first = trimmed.find(' ');
        const std::size_t last = trimmed.rfind(' ');
        if (first == std::string::npos) {
            continue;
        }
        const auto n = ParseNumber(trimmed.substr(0, first));
        const auto d = ParseNumber(trimmed.substr(last + 1));
        // One bar would make the division by n - 1 below a division by zero.
        if (!n || !d || *n < 2) {
            continue;
        }
        // n bars leave n - 1 gaps: 7 bars over 2000 mm give 2000 / 6 = 333.3, so 333 mm.
        const double spacing = static_cast<double>(nint(sideMm / (*n - 1)));
        // A small side with many bars can round to 0, which is no usable spacing.
        if (!(spacing > 0)) {
            continue;
        }
        laid.push_back(Laid(requiredCm2, sideMm, *d, spacing));
        rows.emplace_back(laid.back().providedCm2 > requiredCm2, spacing);
    }
    const int row = PracticalRow(rows);
    // A negative row means no choice, so it must be tested before the cast to an unsigned index.
    return row < 0 ? none : laid[static_cast<std::size_t>(row)];
}

// The template is read again for its units, so a ProjectError from it passes to the caller.
FootingSchedule BuildFootingSchedule(const Project& project, const ProjectResult& result) {
    FootingSchedule s;
    const Problem base = TemplateProblem(project);
    s.lengthUnit = base.units.lengthLabel();
    // Factor from the template's length unit to millimetres; a unit of 100 cm gives 1000.
    const double toMm = base.units.lengthToCm() * 10.0;
    for (const TypeResult& t : result.types) {
        ScheduleRow r;
        r.type = t.name;
        r.columns = t.columns;
        r.count = t.columns.size();
        r.sized = t.sized;
        r.sizes = t.sizes;
        r.depth = t.depth;
        r.checks = t.checks;
        r.holds = t.holds;
        TypeChoices choices;
        // The loop does not stop at a match, so the last entry with the type's name wins; without
        // one, `choices` keeps its defaults.
        for (const TypeChoices& c : project.types) {
            if (c.name == t.name) {
                choices = c;
            }
        }
        if (t.sized) {
            const double bxm = t.sizes.BXM * toMm, aym = t.sizes.AYM * toMm, hzm = t.sizes.HZM * toMm;
            r.barsBXM = ChooseBars(t.AsX, bxm, choices.diameterBXM, choices.spacingBXM, choices.manualBars);
            r.barsAYM = ChooseBars(t.AsY, aym, choices.diameterAYM, choices.spacingAYM, choices.manualBars);
            // The weights as the construction drawing's rebar schedule gives them.
            RebarScheduleInput in;
            in.sideAYM = aym;
            in.sideBXM = bxm;
            in.alongAYM = ScheduleBars{r.barsAYM.diameterText, r.barsAYM.diameterMm, r.barsAYM.count};
            in.alongBXM = ScheduleBars{r.barsBXM.diameterText, r.barsBXM.diameterMm, r.barsBXM.count};
            const std::vector<RebarScheduleRow> rows = BuildRebarSchedule(in);
            for (const RebarScheduleRow& row : rows) {
                // Mark 1 is the AYM direction and every other mark goes to BXM. A direction
                // without bars keeps zero length and weight.
                TypeBars& b = row.mark == 1 ? r.barsAYM : r.barsBXM;
                if (b.given) {
                    b.lengthMm = row.length;
                    b.weightKg = row.weight;
                }
            }
            r.steelKg = r.barsBXM.weightKg + r.barsAYM.weightKg;
            // mm³ to m³: 2000 × 2000 × 500 / 1e9 = 2.
            r.concreteM3 = bxm * aym * hzm / 1e9;
        } else {
            // Without sizes only the required areas are filled in; the quantities stay 0, yet the
            // type's columns still count in the project's footings below.
            r.barsBXM.requiredCm2 = t.AsX;
            r.barsAYM.requiredCm2 = t.AsY;
        }
        r.totalConcreteM3 = r.concreteM3 * static_cast<double>(r.count);
        r.totalSteelKg = r.steelKg * static_cast<double>(r.count);
        s.footings += r.count;
        s.concreteM3 += r.totalConcreteM3;
        s.steelKg += r.totalSteelKg;
        // The move comes last because the totals above still read from `r`.
        s.rows.push_back(std::move(r));
    }
    return s;
}

std::string FootingScheduleText(const FootingSchedule& schedule) {
    std::string s = std::string(kFootingScheduleTitle) + "\n";
    for (const ScheduleRow& r : schedule.rows) {
        s += "Kiểu móng " + r.type + ": " + std::to_string(r.count) + " móng (" + Joined(r.columns) + ")\n";
        if (r.sized) {
            s += "  BXM × AYM × HZM = " + FormatGeneral(r.sizes.BXM) + " × " + FormatGeneral(r.sizes.AYM) + " × " +
                 FormatGeneral(r.sizes.HZM) + " (" + schedule.lengthUnit + "), chiều sâu chôn móng " +
                 FormatGeneral(r.depth) + " (" + schedule.lengthUnit + ")\n";
            s += "  Thép theo BXM: " + BarsText(r.barsBXM) + "\n";
            s += "  Thép theo AYM: " + BarsText(r.barsAYM) + "\n";
        } else {
            s += "  Không xác định được kích thước\n";
        }
        for (const GoverningCheck& c : r.checks) {
            // A ratio that is infinite or NaN prints as "-".
            s += "  " + c.id + ": tỷ số " + (std::isfinite(c.ratio) ? Fixed(c.ratio, 2) : std::string("-")) +
                 " (cột " + c.column + ", tổ hợp " + c.combination + ")\n";
        }
        s += std::string("  Kết luận: ") + (r.holds ? "Đạt" : "Không đạt") + "\n";
        s += "  Bê tông: " + Fixed(r.concreteM3, 3) + " m3/móng, " + Fixed(r.totalConcreteM3, 3) +
             " m3; cốt thép: " + Fixed(r.steelKg, 2) + " kg/móng, " + Fixed(r.totalSteelKg, 2) + " kg\n";
    }
    s += "Tổng cộng: " + std::to_string(schedule.footings) + " móng, bê tông " + Fixed(schedule.concreteM3, 3) +
         " m3, cốt thép " + Fixed(schedule.steelKg, 2) + " kg\n";
    return s;
}

}  // namespace fundo
