/*
 * Sizes a footing base and checks it against two soil limits, Rtc and Pu. Sizing solves for a
 * first width, then enlarges the base until SizeAccepted agrees with the pressures from
 * BasePressures; the checks compute the same pressures, put two comparisons in the record and
 * build a text report. Everything works on p.work: SetBaseWidth writes BXM, AYM and F together,
 * and later steps read them back. SizeByRtc has to run before SizeByPu, which keeps the larger of
 * the width already there and its own.
 */
#include "engine/bearing.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/engine_common.h"
#include "engine/report.h"
#include "engine/soil_profile.h"
#include "engine/validation.h"

namespace fundo {

namespace {

constexpr double kPi = std::numbers::pi;

// BearingLayerAt numbers layers from 1, hence the i - 1. The result refers into p.work.soil, so it
// is usable only while that vector stays unchanged.
const WorkingLayer& BearingLayer(const Problem& p) {
    const int i = BearingLayerAt(p.work.soil, p.work.depth);
    return p.work.soil[static_cast<std::size_t>(i - 1)];
}

double Radians(double degrees) { return degrees * kPi / 180.0; }

// Positive root of a3·b³ + a2·b² − a0 by halving [0, 500000].
double CubicRootByHalving(double a3, double a2, double a0) {
    // f(0) is -a0, so with a positive a0 the lower end stays on the negative side, and a product
    // f(lo)·f(mid) at or below zero puts the root in the lower half. With a3 = 0, a2 = 1, a0 = 4
    // the first mid is 250000, f is positive there, and hi drops to 250000 on the way to b = 2.
    auto f = [&](double b) { return a3 * b * b * b + a2 * b * b - a0; };
    double lo = 0.0;
    double hi = 500000.0;
    LoopGuard halvings(kMaxHalvings);
    for (;;) {
        halvings.Pass();
        const double mid = (lo + hi) / 2.0;
        const double fm = f(mid);
        if (f(lo) * fm <= 0.0) {
            hi = mid;
        } else {
            lo = mid;
        }
        // The tolerance applies to the value of f, not to the width of the interval. It is the
        // loop's only return; otherwise the guard's count of halvings has to end it.
        if (std::fabs(fm) < 0.00001) {
            return mid;
        }
    }
}

// Sets the base width; the length follows from the aspect ratio.
void SetBaseWidth(Problem& p, double bxm) {
    auto& w = p.work;
    // The width is checked before anything is derived from it. A width of 2.0 with an aspect ratio
    // of 1.2 gives AYM = 2.4 and F = 4.8.
    w.BXM = FiniteOrStop(bxm);
    w.AYM = w.aspectRatio * w.BXM;
    w.F = w.BXM * w.AYM;
}

// Offers the computed width as the default, with a range from half to five times it, so 2.0 gives
// 1.0 to 10.0. The answer goes through SetBaseWidth, which keeps the length and area in step with
// the chosen width.
void AskWidth(Problem& p, UserInterface& ui, const char* basis) {
    const double bxm = p.work.BXM;
    const std::string x = FormatFixed(bxm, 0, 3);
    const double answer = AskValue(ui,
                                   std::string("Kích thước BXM của móng (tính theo ") + basis + ") :" + x +
                                       " . Hãy đưa vào giá trị bạn chọn.=" + x,
                                   0.5 * bxm, 5.0 * bxm);
    SetBaseWidth(p, answer);
}

// `value` and `k` are printed as handed in. For Pu both are taken before division by Fs, so the
// printed factor is to be read against Fs, while for Rtc it is read against 1.
void WriteCheckReport(Problem& p, ReportSet& reports, const char* ext, const char* title, const char* section3,
                      const char* name, double value, const BaseStress& s, double k) {
    ReportFile r = OpenReport(p, reports, ext, title, true);
    r.Line(section3);
    r.Line(std::string("      ") + name + " = " + FiniteTwoDecimals(value));
    r.Line();
    r.Line("4. ứng suất đáy móng");
    r.Line("      Tại tâm móng : " + FiniteTwoDecimals(s.mean));
    r.Line("      Tại góc móng : " + FiniteTwoDecimals(s.corner));
    r.Line();
    r.Line("5. Hệ số an toàn : " + FiniteTwoDecimals(k));
    r.Close();
}

// Records the two comparisons of a bearing check: the mean pressure against
// the bearing value `limit` and the corner pressure against 1.2 times it.
// `limitFormula` names the limit ("Rtc", "Pu/Fs"); `limitDecimals` is -1
// when the report does not print the limit itself. The report prints the
// sizes (header), both pressures and the bearing value with two decimals,
// none of the loads.
void RecordBearingChecks(const Problem& p, CalculationRecord& record, const char* id, const char* limitFormula,
                         const std::string& derivation, std::vector<RecordValue> bearing, double limit,
                         int limitDecimals, const BaseStress& s) {
    const auto& w = p.work;
    const std::string L = LengthUnitText(p.units);
    const std::string F = ForceUnitText(p.units);
    const std::string stress = StressUnitText(p.units);
    const std::string idText(id);
    const std::string limitText(limitFormula);

    RecordCheck mean;
    mean.id = idText + ".mean";
    mean.step = record.step;
    mean.name = "Ứng suất tại tâm móng so với " + limitText;
    mean.formula = "σtb = N/(BXM·AYM) + γtb·H < " + limitText + derivation;
    mean.values = {{"N", w.Nz, F},
                   {"BXM", w.BXM, L, kFieldDecimals},
                   {"AYM", w.AYM, L, kFieldDecimals},
                   {"γtb", w.meanUnitWeight, F + "/" + L + "³"},
                   {"H", w.depth, L, kFieldDecimals}};
    // Only the mean check carries the inputs of the bearing value; the corner check lists σtb, the
    // loads and the sizes instead.
    mean.values.insert(mean.values.end(), bearing.begin(), bearing.end());
    mean.result = {"σtb", s.mean, stress, kFieldDecimals};
    mean.limit = {limitText, limit, stress, limitDecimals};
    mean.comparison = "<";
    // With positive pressures the ratio is above 1 exactly when the check holds. Equality gives a
    // ratio of 1 and fails, as the comparison is strict.
    mean.ratio = limit / s.mean;
    mean.holds = limit > s.mean;

    RecordCheck corner;
    corner.id = idText + ".corner";
    corner.step = record.step;
    corner.name = "Ứng suất tại góc móng so với 1.2" + limitText;
    corner.formula = "σmax = σtb + 6·|Mx − Qy·HZM|/(BXM·AYM²) + 6·|My + Qx·HZM|/(AYM·BXM²) < 1.2·" + limitText + derivation;
    corner.values = {{"σtb", s.mean, stress, kFieldDecimals},
                     {"Mx", w.Mx, F + "." + L},
                     {"My", w.My, F + "." + L},
                     {"Qx", w.Qx, F},
                     {"Qy", w.Qy, F},
                     {"HZM", w.HZM, L, kFieldDecimals},
                     {"BXM", w.BXM, L, kFieldDecimals},
                     {"AYM", w.AYM, L, kFieldDecimals}};
    corner.result = {"σmax", s.corner, stress, kFieldDecimals};
    corner.limit = {"1.2·" + limitText, 1.2 * limit, stress};
    corner.comparison = "<";
    corner.ratio = 1.2 * limit / s.corner;
    corner.holds = 1.2 * limit > s.corner;

    record.checks.push_back(std::move(mean));
    record.checks.push_back(std::move(corner));
}

// Sizing may run without a record, so null is accepted here and the callers need no test of their
// own.
void RecordSizes(const Problem& p, CalculationRecord* record, const char* reason) {
    if (record) {
        record->Pass(record->step, reason, p.work.BXM, p.work.AYM, p.work.HZM);
    }
}

}  // namespace

// BasePressures never returns a corner below the mean, so the last alternative applies only when
// the two are equal. For R = 200, a mean of 190 and a corner of 250 are refused because 1.2·200 =
// 240 is below 250. Equality passes here, unlike in the strict comparisons of CheckRtc and
// CheckPu.
bool SizeAccepted(double R, const BaseStress& s) { return R >= s.mean && (1.2 * R >= s.corner || s.mean >= s.corner); }

double RtcOfWidth(const Problem& p, double b) {
    const auto& layer = BearingLayer(p);
    const double phi = Radians(layer.frictionAngle);
    const double cot = std::cos(phi) / std::sin(phi);
    const double D = cot + phi - kPi / 2.0;
    const double gamma = layer.unitWeight;
    const double H = p.work.depth;
    // The result is linear in b, which lets SizeByRtc turn it into a cubic. At 30° D is about
    // 0.685, so the multipliers are about 1.147 for γ·b, 7.945 for cohesion and 5.587 for γ·H.
    return FiniteOrStop(kPi * (layer.cohesion * cot + gamma * b / 4.0 + gamma * H) / D + gamma * H);
}

BaseStress BasePressures(const Problem& p) {
    const auto& w = p.work;
    const double mean = w.Nz / (w.BXM * w.AYM) + w.meanUnitWeight * w.depth;
    // The shears act over the height HZM and so add to or relieve the moments before the absolute
    // values are taken. Each moment is divided by the square of the side it bends along: with BXM
    // = 2, AYM = 3 and Mx = 36 alone, the corner gains 6·36/(2·9) = 12 over the mean. Both sides
    // must be non-zero.
    const double corner = mean + 6.0 * std::fabs(w.Mx - w.Qy * w.HZM) / (w.BXM * w.AYM * w.AYM) +
                          6.0 * std::fabs(w.My + w.Qx * w.HZM) / (w.AYM * w.BXM * w.BXM);
    return {mean, corner};
}

BearingFactors BearingCapacityFactors(double degrees) {
    const double phi = Radians(degrees);
    const double tanPhi = std::sin(phi) / std::cos(phi);
    const double t = std::tan(kPi / 4.0 + phi / 2.0);
    const double Nq = t * t + std::exp(kPi * tanPhi);
    // The braces fill BearingFactors by position, so its members must stay in the order Nq, Nc,
    // Ngamma.
    return {Nq, tanPhi * Nq, 1.8 * tanPhi * (Nq - 1.0)};
}

double PuOfWidth(const Problem& p, double b) {
    const auto& layer = BearingLayer(p);
    const auto f = BearingCapacityFactors(layer.frictionAngle);
    const double q = SelfWeightStress(p.work.soil, p.work.depth);
    // This is the ultimate value, not yet divided by the safety factor; callers do that. Only the
    // first term depends on b.
    return FiniteOrStop(0.5 * f.Ngamma * layer.unitWeight * b + f.Nc * layer.cohesion + f.Nq * q);
}

void SizeByRtc(Problem& p, UserInterface& ui, CalculationRecord* record) {
    auto& w = p.work;
    const double gammaH = w.meanUnitWeight * w.depth;
    double R = 0.0;
    if (p.options.rtcMethod == RtcMethod::UserValue) {
        R = *ParseNumber(p.params.userRtc);
        // The margin R - gammaH is the divisor under the root below, so it must be positive.
        // Writing the test as a negation also turns away NaN.
        if (!(R > gammaH)) {
            throw CalcStop{"Giá trị áp lực tính toán qui ước nhỏ hơn áp lực do móng và đất đắp"};
        }
        SetBaseWidth(p, std::sqrt(w.Nz * w.aspectRatio * 1.15 * 1.01 / (R - gammaH)));
    } else {
        const auto& layer = BearingLayer(p);
        const double phi = Radians(layer.frictionAngle);
        const double cot = std::cos(phi) / std::sin(phi);
        const double D = FiniteOrStop(cot + phi - kPi / 2.0);
        // D divides both coefficients that follow, so an exact zero has to stop the run first.
        if (D == 0.0) {
            StopNoConvergence();
        }
        const double gamma = layer.unitWeight;
        const double H = w.depth;
        // Multiplying Rtc(b) - γtb·H by b² gives the left side of the cubic: a3 holds the part of
        // Rtc that grows with the width, a2 the constant part less the weight of footing and fill.
        const double a3 = kPi * gamma / (4.0 * D);
        const double a2 = kPi * (layer.cohesion * cot + gamma * H) / D + gamma * H - gammaH;
        const double a0 = w.Nz / (1.15 * w.aspectRatio);
        SetBaseWidth(p, CubicRootByHalving(FiniteOrStop(a3), FiniteOrStop(a2), FiniteOrStop(a0)));
        R = RtcOfWidth(p, w.BXM);
    }
    RecordSizes(p, record, "Kích thước đáy móng từ áp lực tính toán qui ước");
    for (LoopGuard passes; !SizeAccepted(R, BasePressures(p));) {
        passes.Pass();
        GrowBase(p, 1.01);
        // A computed Rtc depends on the width and must follow each enlargement; a user value stays
        // fixed.
        if (p.options.rtcMethod != RtcMethod::UserValue) {
            R = RtcOfWidth(p, w.BXM);
        }
        RecordSizes(p, record, "Ứng suất đáy móng vượt Rtc: tăng kích thước đáy móng 1%");
    }
    // The question comes after the loop, so the chosen width is not put through SizeAccepted here;
    // CheckRtc tests the resulting base later.
    if (StepMode(p)) {
        AskWidth(p, ui, "Rtc");
        RecordSizes(p, record, "Kích thước BXM do người dùng chọn");
    }
}

bool CheckRtc(Problem& p, ReportSet& reports) {
    const auto& w = p.work;
    const double rtc = p.options.rtcMethod == RtcMethod::UserValue
                           ? *ParseNumber(p.params.userRtc)
                           : std::min(RtcOfWidth(p, w.AYM), RtcOfWidth(p, w.BXM));
    const BaseStress s = BasePressures(p);
    // k is the smaller of the two margins. With rtc = 200, a mean of 180 and a corner of 230 it is
    // min(1.111, 1.043) = 1.043, and the verdict is true.
    const double k = std::min(rtc / s.mean, 1.2 * rtc / s.corner);
    const bool verdict = rtc > s.mean && 1.2 * rtc > s.corner;
    std::vector<RecordValue> bearing;
    std::string derivation = "; Rtc do người dùng cho";
    if (p.options.rtcMethod != RtcMethod::UserValue) {
        const auto& layer = BearingLayer(p);
        const std::string L = LengthUnitText(p.units);
        const std::string F = ForceUnitText(p.units);
        derivation = "; Rtc = π·(c·cotφ + γ·b/4 + γ·H)/(cotφ + φ − π/2) + γ·H, b = min(BXM, AYM)";
        bearing = {{"Rtc", rtc, StressUnitText(p.units), kFieldDecimals},
                   {"c", layer.cohesion, StressUnitText(p.units)},
                   {"φ", layer.frictionAngle, "độ"},
                   {"γ", layer.unitWeight, F + "/" + L + "³"}};
    } else {
        bearing = {{"Rtc", rtc, StressUnitText(p.units), kFieldDecimals}};
    }
    RecordBearingChecks(p, reports.record(), "rtc", "Rtc", derivation, std::move(bearing), rtc, kFieldDecimals, s);
    WriteCheckReport(p, reports, ".RTC", "Kết quả kiểm tra ứng suất đáy móng so với Rtc",
                     "3. Xác định áp lực tính toán qui ước", "Rtc", rtc, s, k);
    return verdict;
}

void SizeByPu(Problem& p, UserInterface& ui, CalculationRecord* record) {
    if (p.options.puMethod == PuMethod::NotComputed) {
        return;
    }
    auto& w = p.work;
    const double gammaH = w.meanUnitWeight * w.depth;
    double P = 0.0;
    double b1 = 0.0;
    if (p.options.puMethod == PuMethod::UserValue) {
        P = *ParseNumber(p.params.userPu);
        // The check divides the user value by Fs: when Pu/Fs is not above
        // the weight of footing and fill, no base can ever pass it.
        if (!(P > gammaH) || !(P / w.safetyFactor > gammaH)) {
            throw CalcStop{"Giá trị sức chịu tải của nền nhỏ hơn áp lực do móng và đất đắp"};
        }
        b1 = std::sqrt(w.Nz * w.aspectRatio * 1.01 / (P - gammaH));
    } else {
        const auto& layer = BearingLayer(p);
        const auto f = BearingCapacityFactors(layer.frictionAngle);
        const double q = SelfWeightStress(w.soil, w.depth);
        const double Fs = w.safetyFactor;
        // The cubic states (Pu(b)/Fs - γtb·H)·aspectRatio·b² = Nz. With γ = 20, Nγ = 10, Fs = 2,
        // c·Nc + q·Nq = 400, γtb·H = 40, ratio 1 and Nz = 1040, a3 is 50, a2 is 160 and b comes to
        // 2: Pu/Fs is then 300, equal to 1040/4 + 40.
        const double a3 = 0.5 * layer.unitWeight * f.Ngamma / Fs;
        const double a2 = (layer.cohesion * f.Nc + q * f.Nq) / Fs - gammaH;
        const double a1 = w.Nz / w.aspectRatio;
        b1 = CubicRootByHalving(FiniteOrStop(a3), FiniteOrStop(a2), FiniteOrStop(a1));
    }
    // Taking the maximum keeps this step from undoing the width found for Rtc.
    SetBaseWidth(p, std::max(w.BXM, FiniteOrStop(b1)));
    // The adopted width may exceed b1, so the computed limit is taken again at that width before
    // the loop compares it.
    if (p.options.puMethod == PuMethod::Computed) {
        P = PuOfWidth(p, w.BXM) / w.safetyFactor;
    }
    RecordSizes(p, record, "Kích thước đáy móng từ sức chịu tải của nền");
    for (LoopGuard passes; !SizeAccepted(P, BasePressures(p));) {
        passes.Pass();
        GrowBase(p, 1.01);
        if (p.options.puMethod == PuMethod::Computed) {
            P = PuOfWidth(p, w.BXM) / w.safetyFactor;
        }
        RecordSizes(p, record, "Ứng suất đáy móng vượt Pu/Fs: tăng kích thước đáy móng 1%");
    }
    if (StepMode(p)) {
        AskWidth(p, ui, "Pu");
        RecordSizes(p, record, "Kích thước BXM do người dùng chọn");
    }
}

bool CheckPu(Problem& p, ReportSet& reports) {
    if (p.options.puMethod == PuMethod::NotComputed) {
        // A skipped check counts as passed, so callers can combine the results without asking for
        // the method; it leaves no report and no record entry.
        return true;
    }
    const auto& w = p.work;
    const double pu = p.options.puMethod == PuMethod::UserValue ? *ParseNumber(p.params.userPu)
                                                                : std::min(PuOfWidth(p, w.AYM), PuOfWidth(p, w.BXM));
    const BaseStress s = BasePressures(p);
    // k uses the undivided Pu, so the verdict amounts to k > Fs. For pu = 600, Fs = 3, a mean of
    // 180 and a corner of 220, k is 3.27 and both comparisons hold, 200 > 180 and 240 > 220.
    const double k = std::min(pu / s.mean, 1.2 * pu / s.corner);
    const double Fs = w.safetyFactor;
    const bool verdict = pu / Fs > s.mean && 1.2 * pu / Fs > s.corner;
    const std::string derivation = p.options.puMethod == PuMethod::UserValue
                                       ? "; Pu do người dùng cho"
                                       : "; Pu = 0.5·Nγ·γ·b + Nc·c + Nq·q, b = min(BXM, AYM)";
    // .CLN prints Pu, not Pu/Fs, and not Fs.
    RecordBearingChecks(p, reports.record(), "pu", "Pu/Fs", derivation,
                        {{"Pu", pu, StressUnitText(p.units), kFieldDecimals}, {"Fs", Fs, ""}}, pu / Fs, -1, s);
    WriteCheckReport(p, reports, ".CLN", "Kết quả tính toán khả năng chịu lực của nền đất",
                     "3. Khả năng chịu lực cực hạn của nền đất", "Pu", pu, s, k);
    return verdict;
}

}  // namespace fundo
