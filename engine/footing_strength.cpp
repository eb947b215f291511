#include "engine/footing_strength.h"

#include <cmath>
#include <numbers>

#include "engine/engine_common.h"
#include "engine/report.h"
#include "engine/validation.h"
#include "model/text.h"

namespace fundo {

namespace {

constexpr double kCos45 = std::numbers::sqrt2 / 2.0;

int Form(const Problem& p) {
    // A form left unselected counts as the monolithic one.
    return p.options.constructionForm < 0 ? 0 : p.options.constructionForm;
}

// The X ("ngang") and Y ("dọc") directions. `strengthRule`: the shear check
// gives a circular column centred cantilevers; the moment keeps the offsets.
Direction DirectionX(const Problem& p, const EdgePressures& e, bool centredCircular) {
    const auto& w = p.work;
    Direction d;
    d.W = w.BXM;
    d.Wperp = w.AYM;
    d.c = ColumnX(p);
    d.PA = e.PXphai;
    d.PB = e.PXtrai;
    if (centredCircular && Circular(p)) {
        d.cA = d.cB = w.BXM / 2.0 - w.DZC / 2.0;
    } else {
        d.cA = w.BXM / 2.0 - w.ex - d.c / 2.0;
        d.cB = w.BXM / 2.0 + w.ex - d.c / 2.0;
    }
    return d;
}

Direction DirectionY(const Problem& p, const EdgePressures& e, bool centredCircular) {
    const auto& w = p.work;
    Direction d;
    d.W = w.AYM;
    d.Wperp = w.BXM;
    d.c = ColumnY(p);
    d.PA = e.PYduoi;
    d.PB = e.PYtren;
    if (centredCircular && Circular(p)) {
        d.cA = d.cB = w.AYM / 2.0 - w.DZC / 2.0;
    } else {
        d.cA = w.AYM / 2.0 + w.ey - d.c / 2.0;
        d.cB = w.AYM / 2.0 - w.ey - d.c / 2.0;
    }
    return d;
}

double ShearPerWidth(double P, double s, double c) { return Min(P, s) * c + std::fabs(P - s) * c / 2.0; }

double MomentPerWidth(double P, double s, double c) {
    const double c2 = c * c;
    return P >= s ? Min(P, s) * c2 / 2.0 + std::fabs(P - s) * c2 / 3.0
                  : Min(P, s) * c2 / 2.0 + std::fabs(P - s) * c2 / 6.0;
}

// Raises the height until the direction's shear can be carried; writes its
// three lines and an empty line.
void ShearCheck(Problem& p, Direction& d, const char* const labels[3], std::vector<std::string>& out) {
    auto& w = p.work;
    FacePressures(d);
    const double Q = Finite(Max(ShearPerWidth(d.PA, d.sA, d.cA), ShearPerWidth(d.PB, d.sB, d.cB)));
    for (int pass = 0; 0.8 * w.Rk * w.HZM < Q; ++pass) {
        if (pass >= kMaxEnlargements) {
            StopNoConvergence();
        }
        w.HZM *= 1.05;
    }
    for (int pass = 0; 0.35 * w.Rn * w.HZM < Q; ++pass) {
        if (pass >= kMaxEnlargements) {
            StopNoConvergence();
        }
        w.HZM *= 1.05;
    }
    out.push_back(std::string(labels[0]) + Fix2(Q * d.Wperp));
    out.push_back(std::string(labels[1]) + Fix2(0.8 * w.Rk * w.HZM * d.Wperp));
    out.push_back(std::string(labels[2]) + Fix2(0.35 * w.Rn * w.HZM * d.Wperp));
    out.emplace_back();
}

// Punching of the column through the footing; writes lines 23 to 28.
bool PunchingCheck(Problem& p, std::vector<std::string>& out) {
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
    out.push_back("   ứng suất đáy móng                                 : " + Fix2(pressure));
    out.push_back("   Diện tích đáy của khối lăng trụ chọc thủng        : " + Fix2(base));
    out.push_back("   Diện tích xung quanh của khối lăng trụ chọc thủng : " + Fix2(lateral));
    out.push_back("   Cường độ tính toán chịu kéo của bê tông           : " + Fix2(w.Rk));
    out.push_back("   Lực gây ra chọc thủng                             : " + Fix2(force));
    out.push_back("   Khả năng chống chọc thủng                         : " + Fix2(resistance));
    return force <= resistance;
}

// Height at which punching force and resistance balance (design mode).
void SizeHeightAgainstPunching(Problem& p) {
    auto& w = p.work;
    const double pressure = p.results.designBasePressure;
    double a = 0;
    double b = 0;
    double c = 0;
    if (Circular(p)) {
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
        w.HZM = Finite(h);
    }
}

}  // namespace

void FacePressures(Direction& d) {
    if (d.PA >= 0.0 && d.PB >= 0.0) {
        const double low = Min(d.PA, d.PB);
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
        const double L0 = d.W * d.PA / (std::fabs(d.PA) + std::fabs(d.PB));
        d.sA = d.cA >= L0 ? 0.0 : (L0 - d.cA) * d.PA / L0;
        d.PB = 0.0;
        d.sB = 0.0;
        if (d.cA + d.c < L0) {
            d.cB = L0 - d.cA - d.c;
            d.sB = d.cB * d.PA / L0;
        }
    } else {
        const double L0 = d.W * d.PB / (std::fabs(d.PA) + std::fabs(d.PB));
        d.sB = d.cB >= L0 ? 0.0 : (L0 - d.cB) * d.PB / L0;
        d.PA = 0.0;
        d.sA = 0.0;
        if (d.cB + d.c < L0) {
            d.cA = L0 - d.cB - d.c;
            d.sA = d.cA * d.PB / L0;
        }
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

void PlainFootingHeight(Problem& p, std::vector<std::string>& report) {
    auto& w = p.work;
    double k = 1.0;
    switch (Form(p)) {
        case 2: k = 0.5; break;
        case 3: k = 0.67; break;
        case 4: k = 0.75; break;
        default: k = 1.0; break;
    }
    const double alongX = (w.BXM - ColumnX(p)) / 2.0 / k;
    const double alongY = (w.AYM - ColumnY(p)) / 2.0 / k;
    w.HZM = alongX > alongY ? alongX : alongY;
    report.emplace_back("  Tính toán chiều cao móng không cốt thép");
    report.push_back("  Chiều cao móng : " + FormatGeneral(Finite(w.HZM)));
}

bool ComputeFootingHeight(Problem& p, UserInterface& ui) {
    auto& w = p.work;
    auto& r = p.results;
    ReportFile rep = OpenReport(p, ".CLM", "Kết quả tính toán khả năng chịu lực của móng đơn", false);
    auto& out = rep.lines();
    if (w.HZM < 0.2) {
        w.HZM = 0.2;
    }
    r.designBasePressure = Finite(w.Nz / w.F + w.meanUnitWeight * w.depth);
    if (IsDesign(p)) {
        SizeHeightAgainstPunching(p);
    }
    out.emplace_back("2. Kiểm tra chiều cao của móng chống lại lực cắt");
    const EdgePressures e = ComputeEdgePressures(p);
    r.edgePressures = e;
    out.emplace_back("      Các giá trị ứng suất đáy móng ");
    out.push_back("         PXphai :" + Fix2(e.PXphai));
    out.push_back("         PXtrai :" + Fix2(e.PXtrai));
    out.push_back("         PYtren :" + Fix2(e.PYtren));
    out.push_back("         PYduoi :" + Fix2(e.PYduoi));
    out.emplace_back();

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
    Direction x = DirectionX(p, e, true);
    ShearCheck(p, x, kLabelsX, out);
    Direction y = DirectionY(p, e, true);
    ShearCheck(p, y, kLabelsY, out);
    // A lifted edge counts as 0 from here on.
    r.edgePressures = {x.PA, y.PA, x.PB, y.PB};

    out.emplace_back("3. Tính toán chọc thủng");
    bool verdict = true;
    if (Form(p) <= 1) {
        verdict = PunchingCheck(p, out);
    } else {
        PlainFootingHeight(p, out);
    }
    out.emplace_back();
    out.emplace_back("4. Kích thước đáy móng");
    out.push_back("   Kích thước chiều ngang : " + Fix2(w.BXM));
    out.push_back("   Kích thước chiều dọc   : " + Fix2(w.AYM));
    out.push_back("   Chiều cao              : " + Fix2(w.HZM));
    if (StepMode(p)) {
        out.emplace_back();
        const std::string proposed = Trim(Fix(w.HZM, 10, 3));
        const double h = w.HZM;
        w.HZM = AskValue(ui,
                         "Chiều cao tính toán của móng :" + proposed + " . Hãy đưa vào giá trị lựa chọn của bạn.=" +
                             proposed,
                         0.5 * h, 5.0 * h);
        out.push_back("   Chiều cao lựa chọn     : " + FormatGeneral(w.HZM));
    }
    rep.Close();
    return verdict;
}

void ComputeReinforcement(Problem& p) {
    const auto& w = p.work;
    auto& r = p.results;
    EdgePressures e = ComputeEdgePressures(p);
    double moments[2] = {};
    Direction dirs[2] = {DirectionX(p, e, false), DirectionY(p, e, false)};
    for (int i = 0; i < 2; ++i) {
        Direction& d = dirs[i];
        FacePressures(d);
        moments[i] = Finite(Max(MomentPerWidth(d.PA, d.sA, d.cA), MomentPerWidth(d.PB, d.sB, d.cB)) * d.Wperp);
    }
    // Lifted edges stay at 0 in the results.
    e.PXphai = dirs[0].PA;
    e.PXtrai = dirs[0].PB;
    e.PYduoi = dirs[1].PA;
    e.PYtren = dirs[1].PB;
    r.edgePressures = e;
    const double f2 = p.units.lengthToCm() * p.units.lengthToCm();
    r.AsX = Finite(f2 * moments[0] / (0.9 * w.Ra * w.HZM));
    r.AsY = Finite(f2 * moments[1] / (0.9 * w.Ra * w.HZM));

    ReportFile rep = AppendReport(p, ".CLM");
    rep.Line();
    rep.Line("5. Tính toán cốt thép móng đơn");
    rep.Line("   Mô men lớn nhất theo phương ngang    : " + Fix2(moments[0]));
    rep.Line("   Mô men lớn nhất theo phương dọc      : " + Fix2(moments[1]));
    rep.Line("   Diện tích cốt thép theo phương ngang : " + Fix2(r.AsX) + " cm2");
    rep.Line("   Diện tích cốt thép theo phương dọc   : " + Fix2(r.AsY) + " cm2");
    rep.Line();
    rep.Close();

    r.barProposalsBXM = BarProposals(r.AsX);
    r.barProposalsAYM = BarProposals(r.AsY);
}

void ComputeOverturning(Problem& p) {
    const auto& w = p.work;
    const double load = w.meanUnitWeight * w.depth + w.Nz;
    ReportFile rep = AppendReport(p, ".CLM");
    rep.Line("6. Tính toán ổn định lật của móng");
    rep.Line("   Theo phương ngang");
    rep.Line("      Mô men gây lật     : " + Fix2(std::fabs(w.Qx * w.HZM + w.My)));
    rep.Line("      Khả năng chống lật : " + Fix2(std::fabs(load * w.BXM / 2.0)));
    rep.Line("   Theo phương dọc");
    rep.Line("      Mô men gây lật     : " + Fix2(std::fabs(w.Mx - w.Qy * w.HZM)));
    rep.Line("      Khả năng chống lật : " + Fix2(std::fabs(load * w.AYM / 2.0)));
    rep.Close();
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
        const double whole = std::floor(q < 1e9 ? q : 1e9);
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
