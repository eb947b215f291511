#include "engine/footing_strength.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/engine_common.h"
#include "engine/report.h"
#include "engine/validation.h"
#include "model/text.h"

namespace fundo {

namespace {

constexpr double kCos45 = std::numbers::sqrt2 / 2.0;

// One direction of the base: length W along it, Wperp across it, column
// width c, edge pressures PA and PB; the column sits `shiftTowardsA` from
// the centre towards side A. `centredCircular`: the shear check gives a
// circular column centred cantilevers; the moment keeps the offsets.
Direction DirectionAlong(const Problem& p, double W, double Wperp, double c, double PA, double PB, double shiftTowardsA,
                         bool centredCircular) {
    Direction d;
    d.W = W;
    d.Wperp = Wperp;
    d.c = c;
    d.PA = PA;
    d.PB = PB;
    if (centredCircular && CircularColumn(p)) {
        d.cA = d.cB = W / 2.0 - p.work.DZC / 2.0;
    } else {
        d.cA = W / 2.0 - shiftTowardsA - c / 2.0;
        d.cB = W / 2.0 + shiftTowardsA - c / 2.0;
    }
    return d;
}

// The X ("ngang") direction: side A on the right; the Y ("dọc") direction:
// side A at the bottom, where a positive ey moves the column away from it.
Direction DirectionX(const Problem& p, const EdgePressures& e, bool centredCircular) {
    const auto& w = p.work;
    return DirectionAlong(p, w.BXM, w.AYM, ColumnX(p), e.PXphai, e.PXtrai, w.ex, centredCircular);
}

Direction DirectionY(const Problem& p, const EdgePressures& e, bool centredCircular) {
    const auto& w = p.work;
    return DirectionAlong(p, w.AYM, w.BXM, ColumnY(p), e.PYduoi, e.PYtren, -w.ey, centredCircular);
}

double ShearPerWidth(double P, double s, double c) { return std::min(P, s) * c + std::fabs(P - s) * c / 2.0; }

double MomentPerWidth(double P, double s, double c) {
    const double c2 = c * c;
    return P >= s ? std::min(P, s) * c2 / 2.0 + std::fabs(P - s) * c2 / 3.0
                  : std::min(P, s) * c2 / 2.0 + std::fabs(P - s) * c2 / 6.0;
}

// Names of a direction in the record: the axis, the two sides (A then B)
// and the base length across it.
struct DirectionNames {
    const char* axis;   // "x", "y"
    const char* along;  // "ngang", "dọc"
    const char* edgeA;  // the edge pressures as the report names them
    const char* edgeB;
    const char* sideA;  // the sides, in words
    const char* sideB;
    const char* across;  // "AYM", "BXM"
};

RecordCheck MakeCheck(const CalculationRecord& record, std::string id, std::string name, std::string formula) {
    RecordCheck c;
    c.id = std::move(id);
    c.step = record.step;
    c.name = std::move(name);
    c.formula = std::move(formula);
    return c;
}

// Records a comparison that holds when result <= limit (or < limit when
// `strict`), its ratio being limit / result.
void Compare(RecordCheck& c, RecordValue result, RecordValue limit, bool strict) {
    c.comparison = strict ? "<" : "<=";
    c.ratio = limit.value / result.value;
    c.holds = strict ? result.value < limit.value : result.value <= limit.value;
    c.result = std::move(result);
    c.limit = std::move(limit);
}

// The shear of a direction and the principal compression, as the report
// prints them. `printedA`, `printedB`: the edge pressures as section 2
// prints them, before a lifted edge is taken as 0. Every number of .CLM has
// two decimals; its HZM is the one section 4 prints, which the loops of Y
// or the plain-concrete rule may still change (see ComputeFootingHeight).
void RecordShear(const Problem& p, const Direction& d, const DirectionNames& n, double Q, double printedA,
                 double printedB, CalculationRecord& record) {
    const auto& w = p.work;
    const int D = kFieldDecimals;
    const std::string L = LengthUnitText(p.units);
    const std::string F = ForceUnitText(p.units);
    const std::string stress = StressUnitText(p.units);
    const std::string axis = n.axis;
    const std::string across = n.across;
    const std::vector<RecordValue> values = {
        {n.edgeA, d.PA, stress, d.PA == printedA ? D : -1},
        {n.edgeB, d.PB, stress, d.PB == printedB ? D : -1},
        {"σ mép cột phía " + std::string(n.sideA), d.sA, stress},
        {"σ mép cột phía " + std::string(n.sideB), d.sB, stress},
        {"công xôn phía " + std::string(n.sideA), d.cA, L},
        {"công xôn phía " + std::string(n.sideB), d.cB, L},
        // Rk is printed with the punching, which a plain footing has not.
        {"Rk", w.Rk, stress, ReinforcedFooting(p) ? D : -1},
        {"Rn", w.Rn, stress},
        {"HZM", w.HZM, L, D},
        {across, d.Wperp, L, D},
    };
    const std::string shear = "Q = max(min(P, σ)·c + |P − σ|·c/2 mỗi phía)·" + across;
    RecordCheck cut = MakeCheck(record, "shear." + axis,
                                std::string("Lực cắt tính toán theo phương ") + n.along + " so với khả năng chịu cắt",
                                shear + " ≤ 0.8·Rk·HZM·" + across);
    cut.values = values;
    Compare(cut, {"Q", Q * d.Wperp, F, D}, {"0.8·Rk·HZM·" + across, 0.8 * w.Rk * w.HZM * d.Wperp, F, D}, false);
    RecordCheck compression =
        MakeCheck(record, "compression." + axis,
                  std::string("Lực cắt tính toán theo phương ") + n.along + " so với khả năng chịu ứng suất nén chính",
                  shear + " ≤ 0.35·Rn·HZM·" + across);
    compression.values = values;
    Compare(compression, {"Q", Q * d.Wperp, F, D}, {"0.35·Rn·HZM·" + across, 0.35 * w.Rn * w.HZM * d.Wperp, F, D},
            false);
    record.checks.push_back(std::move(cut));
    record.checks.push_back(std::move(compression));
}

// Records the sizes after a step that changed the height.
void HeightPass(const Problem& p, CalculationRecord& record, std::string reason) {
    record.Pass(record.step, std::move(reason), p.work.BXM, p.work.AYM, p.work.HZM);
}

// Raises the height until the direction's shear can be carried, recording
// each raise; writes its three lines and an empty line.
void ShearCheck(Problem& p, Direction& d, const char* const labels[3], const DirectionNames& names,
                std::vector<std::string>& out, CalculationRecord& record) {
    auto& w = p.work;
    const double printedA = d.PA;
    const double printedB = d.PB;
    FacePressures(d);
    const double Q = FiniteOrStop(std::max(ShearPerWidth(d.PA, d.sA, d.cA), ShearPerWidth(d.PB, d.sB, d.cB)));
    const std::string along = std::string("Lực cắt theo phương ") + names.along;
    for (LoopGuard passes; 0.8 * w.Rk * w.HZM < Q;) {
        passes.Pass();
        w.HZM *= 1.05;
        HeightPass(p, record, along + " vượt khả năng chịu cắt: tăng chiều cao móng 5%");
    }
    for (LoopGuard passes; 0.35 * w.Rn * w.HZM < Q;) {
        passes.Pass();
        w.HZM *= 1.05;
        HeightPass(p, record, along + " vượt khả năng chịu ứng suất nén chính: tăng chiều cao móng 5%");
    }
    out.push_back(std::string(labels[0]) + FiniteTwoDecimals(Q * d.Wperp));
    out.push_back(std::string(labels[1]) + FiniteTwoDecimals(0.8 * w.Rk * w.HZM * d.Wperp));
    out.push_back(std::string(labels[2]) + FiniteTwoDecimals(0.35 * w.Rn * w.HZM * d.Wperp));
    out.emplace_back();
    RecordShear(p, d, names, Q, printedA, printedB, record);
}

// Punching of the column through the footing; writes lines 23 to 28.
bool PunchingCheck(Problem& p, std::vector<std::string>& out, CalculationRecord& record) {
    const auto& w = p.work;
    const double bx = ColumnX(p);
    const double ay = ColumnY(p);
    const double H = w.HZM;
    double ring = (2.0 * H + bx) * (2.0 * H + ay) - bx * ay;
    if (p.footing.eccentricCheck) {
        // The part of the prism's base outside the footing does not count.
        const double yT = w.ey + H + ay / 2.0;
        const double yB = w.ey - H - ay / 2.0;
        const double xR = w.ex + H + bx / 2.0;
        const double xL = w.ex - H - bx / 2.0;
        const double halfY = w.AYM / 2.0;
        const double halfX = w.BXM / 2.0;
        auto overY = [&](double y) { return std::fabs(y) > halfY; };
        auto overX = [&](double x) { return std::fabs(x) > halfX; };
        double excess = 0.0;
        for (double y : {yB, yT}) {
            if (overY(y)) {
                excess += (std::fabs(y) - halfY) * (2.0 * H + bx);
            }
        }
        for (double x : {xR, xL}) {
            if (overX(x)) {
                excess += (std::fabs(x) - halfX) * (2.0 * H + ay);
            }
        }
        const double corners[4][2] = {{yB, xR}, {yB, xL}, {yT, xL}, {yT, xR}};
        for (const auto& c : corners) {
            if (overY(c[0]) && overX(c[1])) {
                excess -= (std::fabs(c[1]) - halfX) * (std::fabs(c[0]) - halfY);
            }
        }
        ring -= excess;
    }
    const double base = bx * ay + ring;
    const double lateral = ring / kCos45;
    const double pressure = p.results.designBasePressure;
    const double force = w.Nz - pressure * base;
    const double resistance = lateral * w.Rk;
    out.push_back("   ứng suất đáy móng                                 : " + FiniteTwoDecimals(pressure));
    out.push_back("   Diện tích đáy của khối lăng trụ chọc thủng        : " + FiniteTwoDecimals(base));
    out.push_back("   Diện tích xung quanh của khối lăng trụ chọc thủng : " + FiniteTwoDecimals(lateral));
    out.push_back("   Cường độ tính toán chịu kéo của bê tông           : " + FiniteTwoDecimals(w.Rk));
    out.push_back("   Lực gây ra chọc thủng                             : " + FiniteTwoDecimals(force));
    out.push_back("   Khả năng chống chọc thủng                         : " + FiniteTwoDecimals(resistance));

    const std::string L = LengthUnitText(p.units);
    const std::string F = ForceUnitText(p.units);
    const std::string stress = StressUnitText(p.units);
    RecordCheck c = MakeCheck(record, "punching", "Lực gây ra chọc thủng so với khả năng chống chọc thủng",
                              "Pct = N − σ·Fđ ≤ Rk·Fxq; Fđ = (2·HZM + bx)·(2·HZM + ay)"
                              " (trừ phần nằm ngoài đáy móng khi kiểm tra lệch tâm), Fxq = (Fđ − bx·ay)/cos45°");
    // .CLM prints neither N nor the column's sizes; HZM is section 4's.
    const int D = kFieldDecimals;
    c.values = {{"N", w.Nz, F},
                {"σ", pressure, stress, D},
                {"bx", bx, L},
                {"ay", ay, L},
                {"HZM", H, L, D},
                {"Fđ", base, L + "²", D},
                {"Fxq", lateral, L + "²", D},
                {"Rk", w.Rk, stress, D}};
    Compare(c, {"Pct", force, F, D}, {"Rk·Fxq", resistance, F, D}, false);
    record.checks.push_back(std::move(c));
    return force <= resistance;
}

// Height at which punching force and resistance balance (design mode).
void SizeHeightAgainstPunching(Problem& p) {
    auto& w = p.work;
    const double pressure = p.results.designBasePressure;
    double a = 0;
    double b = 0;
    double c = 0;
    if (CircularColumn(p)) {
        const double K = std::numbers::sqrt2 * w.Rk + std::numbers::pi * pressure;
        a = K;
        b = K * w.DZC;
        c = -w.Nz;
    } else {
        const double K = w.Rk / kCos45 + pressure;
        a = 4.0 * K;
        b = 2.0 * (w.BXC + w.AYC) * K;
        c = pressure * w.BXC * w.AYC - w.Nz;
    }
    const double disc = b * b - 4.0 * a * c;
    if (!(disc >= 0.0) || a == 0.0) {
        return;  // no real root: keep the height
    }
    const double h = 1.01 * ((std::sqrt(disc) - b) / (2.0 * a));
    if (h > w.HZM) {
        w.HZM = FiniteOrStop(h);
    }
}

// One side of a direction: edge pressure, cantilever length, face pressure.
struct Side {
    double& P;
    double& c;
    double& s;
};

// The `lifted` edge has left the ground (negative pressure): the pressure
// line from the `loaded` edge reaches 0 at the contact length L0. The lifted
// edge counts as 0; its face carries pressure only when it lies within L0,
// and its cantilever then ends at L0.
void LiftedEdge(double W, double column, Side loaded, Side lifted) {
    const double L0 = W * loaded.P / (std::fabs(loaded.P) + std::fabs(lifted.P));
    loaded.s = loaded.c >= L0 ? 0.0 : (L0 - loaded.c) * loaded.P / L0;
    lifted.P = 0.0;
    lifted.s = 0.0;
    if (loaded.c + column < L0) {
        lifted.c = L0 - loaded.c - column;
        lifted.s = lifted.c * loaded.P / L0;
    }
}

}  // namespace

void FacePressures(Direction& d) {
    if (d.PA >= 0.0 && d.PB >= 0.0) {
        const double low = std::min(d.PA, d.PB);
        const double diff = std::fabs(d.PA - d.PB);
        if (d.PB > d.PA) {
            d.sA = low + diff * d.cA / d.W;
            d.sB = low + diff * (d.cA + d.c) / d.W;
        } else if (d.PA > d.PB) {
            d.sA = low + diff * (d.cB + d.c) / d.W;
            d.sB = low + diff * d.cB / d.W;
        } else {
            d.sA = d.sB = d.PA;
        }
    } else if (d.PB < 0.0) {
        LiftedEdge(d.W, d.c, {d.PA, d.cA, d.sA}, {d.PB, d.cB, d.sB});
    } else {
        LiftedEdge(d.W, d.c, {d.PB, d.cB, d.sB}, {d.PA, d.cA, d.sA});
    }
}

EdgePressures ComputeEdgePressures(const Problem& p) {
    const auto& w = p.work;
    const double p0 = w.Nz / (w.AYM * w.BXM) + w.meanUnitWeight * w.depth;
    const double dX = 6.0 * (w.Qx * w.HZM + w.My) / (w.AYM * w.BXM * w.BXM);
    const double dY = 6.0 * (w.Mx - w.Qy * w.HZM) / (w.BXM * w.AYM * w.AYM);
    EdgePressures e;
    e.PXphai = p0 + dX;
    e.PXtrai = p0 - dX;
    e.PYduoi = p0 + dY;
    e.PYtren = p0 - dY;
    return e;
}

namespace {

// The plain-concrete rule: the height is the larger overhang divided by this.
double PlainFootingRatio(const Problem& p) {
    switch (p.options.constructionForm) {
        case ConstructionForm::Plain050: return 0.5;
        case ConstructionForm::Plain067: return 0.67;
        case ConstructionForm::Plain075: return 0.75;
        default: return 1.0;
    }
}

}  // namespace

void PlainFootingHeight(Problem& p, std::vector<std::string>& report) {
    auto& w = p.work;
    const double k = PlainFootingRatio(p);
    const double alongX = (w.BXM - ColumnX(p)) / 2.0 / k;
    const double alongY = (w.AYM - ColumnY(p)) / 2.0 / k;
    w.HZM = std::max(alongY, alongX);
    report.emplace_back("  Tính toán chiều cao móng không cốt thép");
    report.push_back("  Chiều cao móng : " + FormatGeneral(FiniteOrStop(w.HZM)));
}

bool ComputeFootingHeight(Problem& p, UserInterface& ui, ReportSet& reports) {
    auto& w = p.work;
    auto& r = p.results;
    ReportFile rep = OpenReport(p, reports, ".CLM", "Kết quả tính toán khả năng chịu lực của móng đơn", false);
    auto& out = rep.lines();
    CalculationRecord& record = reports.record();
    const std::size_t firstCheck = record.checks.size();
    if (w.HZM < 0.2) {
        w.HZM = 0.2;
        HeightPass(p, record, "Chiều cao móng nhỏ hơn 0.2: lấy chiều cao móng 0.2");
    }
    r.designBasePressure = FiniteOrStop(w.Nz / w.F + w.meanUnitWeight * w.depth);
    if (IsDesign(p)) {
        const double before = w.HZM;
        SizeHeightAgainstPunching(p);
        if (w.HZM != before) {
            HeightPass(p, record,
                       "Chiều cao móng từ điều kiện chống chọc thủng: lực gây chọc thủng bằng khả năng chống chọc "
                       "thủng, thêm 1%");
        }
    }
    out.emplace_back("2. Kiểm tra chiều cao của móng chống lại lực cắt");
    const EdgePressures e = ComputeEdgePressures(p);
    r.edgePressures = e;
    out.emplace_back("      Các giá trị ứng suất đáy móng ");
    out.push_back("         PXphai :" + FiniteTwoDecimals(e.PXphai));
    out.push_back("         PXtrai :" + FiniteTwoDecimals(e.PXtrai));
    out.push_back("         PYtren :" + FiniteTwoDecimals(e.PYtren));
    out.push_back("         PYduoi :" + FiniteTwoDecimals(e.PYduoi));
    out.emplace_back();
    {
        RecordTable t;
        t.id = "footing.edgePressures";
        t.name = "Các giá trị ứng suất đáy móng";
        const std::string stress = StressUnitText(p.units);
        const int D = kFieldDecimals;
        t.columns = {{"PXphai", 0.0, stress, D},
                     {"PXtrai", 0.0, stress, D},
                     {"PYtren", 0.0, stress, D},
                     {"PYduoi", 0.0, stress, D}};
        t.rows = {{e.PXphai, e.PXtrai, e.PYtren, e.PYduoi}};
        record.tables.push_back(std::move(t));
    }

    static const char* const kLabelsX[3] = {
        "   Lực cắt tính toán theo phương ngang               :",
        "   Khả năng chịu cắt của móng theo phương ngang      :",
        "   Khả năng chịu ứng suất nén chính theo phương ngang:",
    };
    static const char* const kLabelsY[3] = {
        "   Lực cắt tính toán theo phương dọc                 :",
        "   Khả năng chịu cắt của móng theo phương dọc        :",
        "   Khả năng chịu ứng suất nén chính theo phương dọc  :",
    };
    // X is settled, loops included, before Y; both use the edge pressures above.
    static const DirectionNames kNamesX = {"x", "ngang", "PXphai", "PXtrai", "phải", "trái", "AYM"};
    static const DirectionNames kNamesY = {"y", "dọc", "PYduoi", "PYtren", "dưới", "trên", "BXM"};
    Direction x = DirectionX(p, e, true);
    ShearCheck(p, x, kLabelsX, kNamesX, out, record);
    Direction y = DirectionY(p, e, true);
    ShearCheck(p, y, kLabelsY, kNamesY, out, record);
    // A lifted edge counts as 0 from here on.
    r.edgePressures = {x.PA, y.PA, x.PB, y.PB};

    out.emplace_back("3. Tính toán chọc thủng");
    bool verdict = true;
    if (ReinforcedFooting(p)) {
        verdict = PunchingCheck(p, out, record);
    } else {
        const double before = w.HZM;
        PlainFootingHeight(p, out);
        if (w.HZM != before) {
            HeightPass(
                p, record,
                "Móng không cốt thép: chiều cao móng bằng công xôn lớn nhất (BXM − bx)/2, (AYM − ay)/2 chia cho " +
                    FormatGeneral(PlainFootingRatio(p)));
        }
    }
    out.emplace_back();
    out.emplace_back("4. Kích thước đáy móng");
    out.push_back("   Kích thước chiều ngang : " + FiniteTwoDecimals(w.BXM));
    out.push_back("   Kích thước chiều dọc   : " + FiniteTwoDecimals(w.AYM));
    out.push_back("   Chiều cao              : " + FiniteTwoDecimals(w.HZM));
    // The shear of X is recorded with the height X left; where Y or the
    // plain-concrete rule changed it since, .CLM does not print that height.
    for (std::size_t i = firstCheck; i < record.checks.size(); ++i) {
        for (RecordValue& v : record.checks[i].values) {
            if (v.name == "HZM" && v.value != w.HZM) {
                v.decimals = -1;
            }
        }
    }
    if (StepMode(p)) {
        out.emplace_back();
        const std::string proposed = Trim(FiniteFixed(w.HZM, 10, 3));
        const double h = w.HZM;
        w.HZM = AskValue(
            ui, "Chiều cao tính toán của móng :" + proposed + " . Hãy đưa vào giá trị lựa chọn của bạn.=" + proposed,
            0.5 * h, 5.0 * h);
        out.push_back("   Chiều cao lựa chọn     : " + FormatGeneral(w.HZM));
        if (w.HZM != h) {
            HeightPass(p, record, "Chiều cao móng do người dùng chọn");
        }
    }
    rep.Close();
    return verdict;
}

void ComputeReinforcement(Problem& p, ReportSet& reports) {
    const auto& w = p.work;
    auto& r = p.results;
    EdgePressures e = ComputeEdgePressures(p);
    double moments[2] = {};
    Direction dirs[2] = {DirectionX(p, e, false), DirectionY(p, e, false)};
    for (int i = 0; i < 2; ++i) {
        Direction& d = dirs[i];
        FacePressures(d);
        moments[i] =
            FiniteOrStop(std::max(MomentPerWidth(d.PA, d.sA, d.cA), MomentPerWidth(d.PB, d.sB, d.cB)) * d.Wperp);
    }
    // Lifted edges stay at 0 in the results.
    e.PXphai = dirs[0].PA;
    e.PXtrai = dirs[0].PB;
    e.PYduoi = dirs[1].PA;
    e.PYtren = dirs[1].PB;
    r.edgePressures = e;
    const double f2 = p.units.lengthToCm() * p.units.lengthToCm();
    r.AsX = FiniteOrStop(f2 * moments[0] / (0.9 * w.Ra * w.HZM));
    r.AsY = FiniteOrStop(f2 * moments[1] / (0.9 * w.Ra * w.HZM));

    ReportFile rep = AppendReport(p, reports, ".CLM");
    rep.Line();
    rep.Line("5. Tính toán cốt thép móng đơn");
    rep.Line("   Mô men lớn nhất theo phương ngang    : " + FiniteTwoDecimals(moments[0]));
    rep.Line("   Mô men lớn nhất theo phương dọc      : " + FiniteTwoDecimals(moments[1]));
    rep.Line("   Diện tích cốt thép theo phương ngang : " + FiniteTwoDecimals(r.AsX) + " cm2");
    rep.Line("   Diện tích cốt thép theo phương dọc   : " + FiniteTwoDecimals(r.AsY) + " cm2");
    rep.Line();
    rep.Close();

    // No limit to compare with until bars are chosen: a table, not checks.
    RecordTable t;
    t.id = "reinforcement";
    t.name = "Mô men lớn nhất và diện tích cốt thép As = M/(0.9·Ra·HZM), phương ngang rồi phương dọc";
    const std::string L = LengthUnitText(p.units);
    const std::string F = ForceUnitText(p.units);
    // .CLM prints the moments and the areas (in cm², as here), not Ra; the
    // final height is printed by section 4 or, after a height chosen in step
    // mode, by the header of the last .RTC.
    t.columns = {{"Mô men lớn nhất", 0.0, F + "." + L, kFieldDecimals},
                 {"Ra", 0.0, StressUnitText(p.units)},
                 {"HZM", 0.0, L, kFieldDecimals},
                 {"Diện tích cốt thép", 0.0, "cm²", kFieldDecimals}};
    t.rows = {{moments[0], w.Ra, w.HZM, r.AsX}, {moments[1], w.Ra, w.HZM, r.AsY}};
    reports.record().tables.push_back(std::move(t));

    r.barProposalsBXM = BarProposals(r.AsX);
    r.barProposalsAYM = BarProposals(r.AsY);
}

void ComputeOverturning(Problem& p, ReportSet& reports) {
    const auto& w = p.work;
    const double load = w.meanUnitWeight * w.depth + w.Nz;
    ReportFile rep = AppendReport(p, reports, ".CLM");
    const double causingX = std::fabs(w.Qx * w.HZM + w.My);
    const double resistingX = std::fabs(load * w.BXM / 2.0);
    const double causingY = std::fabs(w.Mx - w.Qy * w.HZM);
    const double resistingY = std::fabs(load * w.AYM / 2.0);
    rep.Line("6. Tính toán ổn định lật của móng");
    rep.Line("   Theo phương ngang");
    rep.Line("      Mô men gây lật     : " + FiniteTwoDecimals(causingX));
    rep.Line("      Khả năng chống lật : " + FiniteTwoDecimals(resistingX));
    rep.Line("   Theo phương dọc");
    rep.Line("      Mô men gây lật     : " + FiniteTwoDecimals(causingY));
    rep.Line("      Khả năng chống lật : " + FiniteTwoDecimals(resistingY));
    rep.Close();

    CalculationRecord& record = reports.record();
    const std::string L = LengthUnitText(p.units);
    const std::string F = ForceUnitText(p.units);
    const std::string moment = F + "." + L;
    // .CLM prints the two moments of each direction and the sizes; the depth
    // is printed by the header of the other reports; the loads by none.
    const int D = kFieldDecimals;
    const std::vector<RecordValue> common = {
        {"γtb", w.meanUnitWeight, F + "/" + L + "³"}, {"H", w.depth, L, D}, {"N", w.Nz, F}};
    RecordCheck x = MakeCheck(record, "overturning.x", "Mô men gây lật theo phương ngang so với khả năng chống lật",
                              "Mgl = |Qx·HZM + My| < Mcl = |(γtb·H + N)·BXM/2|");
    x.values = {{"Qx", w.Qx, F}, {"HZM", w.HZM, L, D}, {"My", w.My, moment}};
    x.values.insert(x.values.end(), common.begin(), common.end());
    x.values.push_back({"BXM", w.BXM, L, D});
    Compare(x, {"Mgl", causingX, moment, D}, {"Mcl", resistingX, moment, D}, true);
    RecordCheck y = MakeCheck(record, "overturning.y", "Mô men gây lật theo phương dọc so với khả năng chống lật",
                              "Mgl = |Mx − Qy·HZM| < Mcl = |(γtb·H + N)·AYM/2|");
    y.values = {{"Mx", w.Mx, moment}, {"Qy", w.Qy, F}, {"HZM", w.HZM, L, D}};
    y.values.insert(y.values.end(), common.begin(), common.end());
    y.values.push_back({"AYM", w.AYM, L, D});
    Compare(y, {"Mgl", causingY, moment, D}, {"Mcl", resistingY, moment, D}, true);
    record.checks.push_back(std::move(x));
    record.checks.push_back(std::move(y));
}

std::vector<std::string> BarProposals(double areaCm2) {
    static const int kDiameters[] = {10, 12, 14, 16, 18, 20, 22, 25, 28, 30, 32, 36, 40, 42};
    std::vector<std::string> items;
    if (!std::isfinite(areaCm2)) {
        return items;
    }
    for (const int d : kDiameters) {
        const double q = areaCm2 / (std::numbers::pi * (d / 20.0) * (d / 20.0));
        // Counts beyond any real footing are clamped before the integer cast.
        const double whole = std::floor(std::min(q, 1e9));
        long long n = static_cast<long long>(whole) + 1;
        if (static_cast<double>(n - 1) == q) {
            n = n - 1;
        }
        if (n < 2) {
            n = 2;
        }
        items.push_back(FormatInt(n, 4) + " thanh đường kính " + std::to_string(d));
        if (n == 2) {
            break;
        }
    }
    return items;
}

}  // namespace fundo
