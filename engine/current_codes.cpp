/*
 * Runs one footing problem through the TCVN 9362:2012 soil checks and the TCVN 5574:2018 concrete
 * checks, then writes the outcome as JSON beside the classic record. The problem is first
 * converted to kN, m and kPa, so the formulas after that carry no unit factors of the user's
 * units. One run object holds the inputs, the converted footing and the growing result; it does
 * the soil and settlement first, on loads divided by n, then punching, shear and bending on the
 * undivided design loads. Both concrete parts read the same contact pressure plane, which is found
 * once before them. Input that would break a formula ends the run or one of its parts with a note,
 * and the checks made so far stay in the result.
 */
#include "engine/current_codes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

#include "engine/soil_profile.h"

namespace fundo {

namespace {

// Stands for "no value" in a record. The JSON writer turns it into null, and since a comparison
// with it is false, a check whose result is NaN cannot hold.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kGravity = 9.81;        // kN per tonne-force
constexpr double kSoftModulus = 5000.0;  // kPa: below it the zone runs on to 0.1·σbt
// Multiplies the whole settlement sum once, after the last slice, not slice by slice.
constexpr double kSettlementBeta = 0.8;
// Kept in MPa because it divides the steel strength before that strength is converted to kPa.
constexpr double kSteelModulus = 2.0e5;  // MPa
constexpr double kConcreteStrainLimit = 0.0035;
// Bounds the walk down through the soil, so a stress that does not fall to the limit ends in a
// note instead of an endless loop.
constexpr int kMaxCodePoints = 10000;
// A scan fine enough to bracket the one peak of Q(c)·c (smooth in c), which
// the golden section then finds.
constexpr int kShearScanSteps = 200;
// Must stay even: Simpson's rule pairs the strips, and the weights below run 1, 4, 2, … 4, 1 only
// with an even count.
constexpr int kBiaxialStrips = 2000;
// Newton either settles within this many steps or the contact pressure is reported as not found.
constexpr int kMaxContactIterations = 100;

const char* const kSoilStep = "Nền theo TCVN 9362:2012";
const char* const kConcreteStep = "Móng theo TCVN 5574:2018";

// Bảng 14 of TCVN 9362:2012, φ = 0…45°.
constexpr std::array<std::array<double, 3>, 46> kTable14 = {{
    {0.00, 1.00, 3.14},   {0.01, 1.06, 3.23},   {0.03, 1.12, 3.32},   {0.04, 1.18, 3.41},   {0.06, 1.25, 3.51},
    {0.08, 1.32, 3.61},   {0.10, 1.39, 3.71},   {0.12, 1.47, 3.82},   {0.14, 1.55, 3.93},   {0.16, 1.64, 4.05},
    {0.18, 1.73, 4.17},   {0.21, 1.83, 4.29},   {0.23, 1.94, 4.42},   {0.26, 2.05, 4.55},   {0.29, 2.17, 4.69},
    {0.32, 2.30, 4.84},   {0.36, 2.43, 4.99},   {0.39, 2.57, 5.15},   {0.43, 2.73, 5.31},   {0.47, 2.89, 5.48},
    {0.51, 3.06, 5.66},   {0.56, 3.24, 5.84},   {0.61, 3.44, 6.04},   {0.66, 3.65, 6.24},   {0.72, 3.87, 6.45},
    {0.78, 4.11, 6.67},   {0.84, 4.37, 6.90},   {0.91, 4.64, 7.14},   {0.98, 4.93, 7.40},   {1.06, 5.25, 7.67},
    {1.15, 5.59, 7.95},   {1.24, 5.95, 8.24},   {1.34, 6.34, 8.55},   {1.44, 6.76, 8.88},   {1.55, 7.22, 9.22},
    {1.68, 7.71, 9.58},   {1.81, 8.24, 9.97},   {1.95, 8.81, 10.37},  {2.11, 9.44, 10.80},  {2.28, 10.11, 11.25},
    {2.46, 10.85, 11.73}, {2.66, 11.64, 12.24}, {2.88, 12.51, 12.79}, {3.12, 13.46, 13.37}, {3.38, 14.50, 13.98},
    {3.66, 15.64, 14.64},
}};

// ---- values of the record -------------------------------------------------

RecordValue V(std::string name, double value, std::string unit, int decimals) {
    // Positional initialisation, so the order has to follow the fields of RecordValue: name,
    // value, unit, decimals.
    return RecordValue{std::move(name), value, std::move(unit), decimals};
}
// This helper and the three after it fix the unit text and the decimals but convert nothing, so
// the caller must already hold the number in that unit.
RecordValue Kpa(std::string name, double v) { return V(std::move(name), v, "kPa", 2); }
RecordValue Kn(std::string name, double v) { return V(std::move(name), v, "kN", 2); }
RecordValue Knm(std::string name, double v) { return V(std::move(name), v, "kN·m", 2); }
RecordValue Metres(std::string name, double v) { return V(std::move(name), v, "m", 3); }
RecordValue Pure(std::string name, double v, int decimals = 3) { return V(std::move(name), v, "", decimals); }

// Builds the record of one check and derives its verdict, ratio and utilization from the result,
// the limit and the comparison text. The clause, the marks and the classic counterpart are added
// afterwards by Add and Marks.
CurrentCodeCheck MakeCheck(std::string id, const char* step, std::string name, std::string formula,
                           std::vector<RecordValue> values, RecordValue result, RecordValue limit,
                           std::string comparison) {
    CurrentCodeCheck c;
    RecordCheck& r = c.check;
    r.id = std::move(id);
    r.step = step;
    r.name = std::move(name);
    r.formula = std::move(formula);
    r.values = std::move(values);
    r.result = std::move(result);
    r.limit = std::move(limit);
    r.comparison = std::move(comparison);
    // Read from the record and not from the parameters, which have been moved from by now.
    const double res = r.result.value;
    const double lim = r.limit.value;
    // A lower bound gets a verdict but no ratio or utilization: for the p_min check the limit is
    // 0, and a quotient with it would say nothing.
    if (r.comparison == ">=") {
        r.holds = res >= lim;
        r.ratio = kNaN;
        c.utilization = kNaN;
    } else {
        // Any text other than ">=" and "<" is treated as "<=".
        r.holds = r.comparison == "<" ? res < lim : res <= lim;
        // Ratio and utilization are inverse to each other. A result of 180 against a limit of 240
        // gives ratio 1.333 and utilization 0.75; a zero divisor gives NaN, written as null.
        r.ratio = res != 0.0 ? lim / res : kNaN;
        c.utilization = lim != 0.0 ? res / lim : kNaN;
    }
    // NaN already fails the comparison, but an infinite limit would let any finite result pass, so
    // a number that is not finite fails the check outright.
    if (!std::isfinite(res) || !std::isfinite(lim)) {
        r.holds = false;
    }
    return c;
}

// ---- the working values in kN, m, kPa --------------------------------------

struct Footing {
    double L = 0, B = 0, H = 0, Df = 0;  // BXM, AYM, HZM, depth
    double hc = 0, bc = 0;               // column along L, along B (the diameter for a circle)
    bool circular = false;
    double ex = 0, ey = 0;              // column centre from the footing centre
    double N = 0;                       // design axial force
    double mL = 0, mB = 0;              // design moments at the base raising the pressure at +x, +y
    double columnML = 0, columnMB = 0;  // column moments at the footing top, about the column
    // The allowable settlement is the one length here that stays in centimetres, because the
    // settlement is compared with it in centimetres.
    double gammaTb = 0, slice = 0, allowableCm = 0;
    SoilProfile soil;  // γ kN/m³, c kPa, E kPa, h m
};

// True only when each value is neither NaN nor infinite; used to stop bad numbers before they
// spread through the formulas.
bool Finite(std::initializer_list<double> values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// Converts the working values once, for both the soil and the concrete checks. With kilograms and
// centimetres, kN is 0.00981 and m is 0.01, so kPa becomes 0.00981 / 0.0001 = 98.1, the pressure
// of 1 kg/cm².
Footing FootingOf(const Problem& p) {
    const auto& w = p.work;
    const double m = MetresPer(p.units.lengthUnit);
    const double kN = KilonewtonsPer(p.units.forceUnit);
    const double kPa = kN / (m * m);
    Footing f;
    f.circular = p.options.footingShape == FootingShape::CircularColumn;
    f.L = w.BXM * m;
    f.B = w.AYM * m;
    f.H = w.HZM * m;
    f.Df = w.depth * m;
    // A round column has one size, its diameter, so both directions take DZC and the cantilever
    // code needs no case of its own for it.
    f.hc = (f.circular ? w.DZC : w.BXC) * m;
    f.bc = (f.circular ? w.DZC : w.AYC) * m;
    f.ex = w.ex * m;
    f.ey = w.ey * m;
    f.N = w.Nz * kN;
    // The working moments are about the footing centre: My + Qx·HZM raises
    // the pressure at +x, Mx − Qy·HZM the pressure at −y.
    f.mL = (w.My + w.Qx * w.HZM) * kN * m;
    // Negated because the working moment raises the pressure at −y, while mB is defined as raising
    // it at +y. The pressure plane relies on this sign.
    f.mB = -(w.Mx - w.Qy * w.HZM) * kN * m;
    // The part that comes from the column standing off centre is taken out again, and the shear
    // times height is left out, which leaves the moment about the column at the footing top.
    // Punching uses these two, not mL and mB.
    f.columnML = (w.My - w.ex * w.Nz) * kN * m;
    f.columnMB = (w.Mx + w.ey * w.Nz) * kN * m;
    // A unit weight is force per length cubed, that is a pressure per length: 2 t/m³ becomes 2 ·
    // 9.81 = 19.62 kN/m³.
    f.gammaTb = w.meanUnitWeight * kPa / m;
    f.slice = w.sliceThickness * m;
    f.allowableCm = w.allowableSettlement;
    for (const WorkingLayer& l : w.soil) {
        // The friction angle passes through unconverted, in degrees, as the coefficient functions
        // expect it.
        f.soil.push_back({l.unitWeight * kPa / m, l.frictionAngle, l.cohesion * kPa, l.modulus * kPa, l.thickness * m});
    }
    return f;
}

// ---- soil profile with groundwater -----------------------------------------

struct Ground {
    // Only a reference, so the profile must outlive this object. Soil() builds it on the footing's
    // own profile, which lasts as long as the run.
    const SoilProfile& soil;
    // Depth of the water table on the same scale as z; empty means no groundwater, and then full
    // unit weights apply.
    std::optional<double> water;
    double gammaW;

    // Effective self-weight stress at depth z: buoyant weight below the water.
    double Stress(double z) const {
        // Walks the layers from the surface and adds weight times thickness, splitting the layer
        // that holds the water table. With 18 kN/m³ soil, water at 1 m and 10 kN/m³ for water, the
        // stress at 3 m is 18·1 + 8·2 = 34 kPa.
        double sigma = 0.0;
        double top = 0.0;
        for (std::size_t i = 0; i < soil.size() && top < z; ++i) {
            // The last layer is stretched down to z when z lies deeper than the profile, so the
            // stress keeps growing below the last given boundary.
            const double bottom = i + 1 == soil.size() ? std::max(z, top + soil[i].thickness) : top + soil[i].thickness;
            const double to = std::min(bottom, z);
            double dry = to - top;
            double wet = 0.0;
            // The wet part starts at the water table or at the layer top, whichever is deeper. A
            // layer wholly under water thus becomes all wet, and its dry part comes out as zero.
            if (water && *water < to) {
                wet = to - std::max(top, *water);
                dry -= wet;
            }
            sigma += soil[i].unitWeight * dry + (soil[i].unitWeight - gammaW) * wet;
            top = bottom;
        }
        return sigma;
    }
    // The layer number counts from 1. Soil exactly at the water table already gets the buoyant
    // weight, as the bearing soil lies below that level.
    double UnitWeightAt(double z, int layer) const {
        const double g = soil[static_cast<std::size_t>(layer - 1)].unitWeight;
        return water && *water <= z ? g - gammaW : g;
    }
};

// ---- pressure fields --------------------------------------------------------

// p = max(0, a + kx·x + ky·y) over the base, x along L, y along B, from its centre.
struct Plane {
    double a = 0, kx = 0, ky = 0;
    // Gives the unclipped plane, which may be negative; the clipping at zero is done by the
    // integrals and by the callers that show a pressure.
    double At(double x, double y) const { return a + kx * x + ky * y; }
    // Swaps the two directions, so code written for x also serves y.
    Plane Transposed() const { return {a, ky, kx}; }
};

// ∫ max(0, α + k·x)·(x − x0)^power dx over [x1, x2], power 0 or 1.
double Clipped1D(double alpha, double k, double x1, double x2, int power, double x0) {
    // The range is first cut down to where the pressure is positive, then integrated in closed
    // form. With α = 10 and k = 10 over [−2, 2], the root is −1 and the force is 10·3 + 10·(4 −
    // 1)/2 = 45, the area of a triangle rising from 0 to 30.
    double lo = x1, hi = x2;
    // A constant pressure has no root to divide for: it counts over the whole range or not at all.
    if (k == 0.0) {
        if (alpha <= 0.0) {
            return 0.0;
        }
    } else {
        const double root = -alpha / k;
        // A rising line is positive right of its root, a falling one left of it, so only one end
        // of the range moves.
        if (k > 0.0) {
            lo = std::max(lo, root);
        } else {
            hi = std::min(hi, root);
        }
    }
    // Also catches a root beyond the range, where the whole stretch is lifted and carries nothing.
    if (hi <= lo) {
        return 0.0;
    }
    // Shifted to u = x − x0: α + k·x = (α + k·x0) + k·u.
    const double a = alpha + k * x0;
    // Measuring from x0 turns the moment into plain second and third powers, with the lever arm
    // built in.
    const double u1 = lo - x0, u2 = hi - x0;
    if (power == 0) {
        return a * (u2 - u1) + k * (u2 * u2 - u1 * u1) / 2.0;
    }
    return a * (u2 * u2 - u1 * u1) / 2.0 + k * (u2 * u2 * u2 - u1 * u1 * u1) / 3.0;
}

struct Resultant {
    double force = 0;   // ∫∫ p
    double moment = 0;  // ∫∫ p·(x − x0)
};

// The clipped field over [x1, x2] × [y1, y2]: exact when it varies in one
// direction or keeps its sign there, else by strips along y.
Resultant OverRect(const Plane& f, double x1, double x2, double y1, double y2, double x0) {
    // An empty or reversed rectangle carries nothing. Callers must therefore pass the smaller
    // coordinate first, or the load is lost without a sign of it.
    if (x2 <= x1 || y2 <= y1) {
        return {};
    }
    const double w = y2 - y1;
    if (f.ky == 0.0) {
        return {w * Clipped1D(f.a, f.kx, x1, x2, 0, x0), w * Clipped1D(f.a, f.kx, x1, x2, 1, x0)};
    }
    // Pressure varies only along y, so one clipped integral gives the force per unit of x, and the
    // moment is that force times the integral of x − x0.
    if (f.kx == 0.0) {
        const double q = Clipped1D(f.a, f.ky, y1, y2, 0, 0.0);
        return {q * (x2 - x1), q * ((x2 - x0) * (x2 - x0) - (x1 - x0) * (x1 - x0)) / 2.0};
    }
    // A plane has its lowest value over a rectangle at a corner, so four corners at or above zero
    // prove that nothing is clipped inside.
    const double lowest = std::min({f.At(x1, y1), f.At(x1, y2), f.At(x2, y1), f.At(x2, y2)});
    if (lowest >= 0.0) {
        // Without clipping the field is linear in y, and its average over the width equals its
        // value at the middle, so one line of pressure replaces the strips.
        const double alpha = f.a + f.ky * (y1 + y2) / 2.0;
        return {w * Clipped1D(alpha, f.kx, x1, x2, 0, x0), w * Clipped1D(alpha, f.kx, x1, x2, 1, x0)};
    }
    // Simpson over y.
    Resultant r;
    // Here the zero line crosses the rectangle at an angle. Each strip is still integrated exactly
    // along x, and only the sum over y is approximate.
    const double h = w / kBiaxialStrips;
    for (int i = 0; i <= kBiaxialStrips; ++i) {
        const double y = y1 + i * h;
        const double weight = (i == 0 || i == kBiaxialStrips) ? 1.0 : (i % 2 ? 4.0 : 2.0);
        r.force += weight * Clipped1D(f.a + f.ky * y, f.kx, x1, x2, 0, x0);
        r.moment += weight * Clipped1D(f.a + f.ky * y, f.kx, x1, x2, 1, x0);
    }
    r.force *= h / 3.0;
    r.moment *= h / 3.0;
    return r;
}

// The field over a disc of diameter d centred at (xc, yc), clipped to the base.
double OverDisc(const Plane& f, double L, double B, double xc, double yc, double d) {
    const double R = d / 2.0;
    // The disc is trimmed to the base in y here and in x for each strip, so the part of it beyond
    // the footing adds no reaction.
    const double y1 = std::max(yc - R, -B / 2.0), y2 = std::min(yc + R, B / 2.0);
    if (y2 <= y1) {
        return 0.0;
    }
    double sum = 0.0;
    const double h = (y2 - y1) / kBiaxialStrips;
    for (int i = 0; i <= kBiaxialStrips; ++i) {
        const double y = y1 + i * h;
        // Half the chord at this y. Rounding can make the root's argument slightly negative at the
        // top and bottom of the disc, which would give NaN without the clamp.
        const double half = std::sqrt(std::max(0.0, R * R - (y - yc) * (y - yc)));
        const double x1 = std::max(xc - half, -L / 2.0), x2 = std::min(xc + half, L / 2.0);
        const double weight = (i == 0 || i == kBiaxialStrips) ? 1.0 : (i % 2 ? 4.0 : 2.0);
        if (x2 > x1) {
            sum += weight * Clipped1D(f.a + f.ky * y, f.kx, x1, x2, 0, 0.0);
        }
    }
    return sum * h / 3.0;
}

// The contact pressure of a rigid base under N with moments mL (raising +x)
// and mB (raising +y): the linear field while it stays positive, the
// triangle of a one-way eccentricity beyond the kern, and for both
// directions the plane that balances N, mL and mB with the lifted part
// left out (Newton). None when the resultant falls outside the base or the
// iteration does not settle.
struct Contact {
    // The plane before clipping. Where partial is set it goes below zero over the lifted part, so
    // a reader must clip it, as OverRect and OverDisc do.
    Plane field;
    bool partial = false;
    bool biaxial = false;
};

std::optional<Contact> ContactPressure(double N, double mL, double mB, double L, double B) {
    // Written as negated comparisons so that NaN is turned away too, not only zero and negative
    // values.
    if (!(N > 0.0) || !(L > 0.0) || !(B > 0.0)) {
        return std::nullopt;
    }
    // The slopes are the moments divided by the second moment of area of the base, B·L³/12 and
    // L·B³/12.
    const Plane linear{N / (L * B), 12.0 * mL / (B * L * L * L), 12.0 * mB / (L * B * B * B)};
    // The lowest corner of the linear field. While it is not negative the whole base is pressed
    // and no clipping or iteration is needed.
    if (linear.a - std::abs(linear.kx) * L / 2.0 - std::abs(linear.ky) * B / 2.0 >= 0.0) {
        return Contact{linear, false, false};
    }
    // Beyond half a side the resultant leaves the base, and no pressure that only pushes can
    // balance it.
    const double eL = std::abs(mL) / N, eB = std::abs(mB) / N;
    if (eL >= L / 2.0 || eB >= B / 2.0) {
        return std::nullopt;
    }
    // The triangle starts at the pressed edge and is 3·c0 long. For L = 3, B = 2, N = 600 and a
    // moment of 600: e = 1, c0 = 0.5, pmax = 400, slope 266.7 and a = 0. The pressure spans 1.5 m
    // and adds up to 400·1.5/2·2 = 600 again.
    if (mB == 0.0 || mL == 0.0) {
        const bool alongL = mB == 0.0;
        const double side = alongL ? L : B;
        const double across = alongL ? B : L;
        const double e = alongL ? eL : eB;
        const double c0 = side / 2.0 - e;
        const double pmax = 2.0 * N / (3.0 * across * c0);
        // The slope takes the sign of the moment, so the pressed edge falls on the side the moment
        // loads; a is the same for both signs.
        const double k = pmax / (3.0 * c0) * ((alongL ? mL : mB) > 0.0 ? 1.0 : -1.0);
        const double a = -pmax * (side / 2.0 - 3.0 * c0) / (3.0 * c0);
        return Contact{alongL ? Plane{a, k, 0.0} : Plane{a, 0.0, k}, true, false};
    }
    // Both directions: Newton on (a, kx, ky), the Jacobian by differences.
    auto residual = [&](const Plane& f) {
        // The out-of-balance force and moments of a trial plane. OverRect gives a moment along x
        // only, so the second direction comes from the transposed plane with the sides swapped.
        const Resultant rx = OverRect(f, -L / 2, L / 2, -B / 2, B / 2, 0.0);
        const Resultant ry = OverRect(f.Transposed(), -B / 2, B / 2, -L / 2, L / 2, 0.0);
        return std::array<double, 3>{rx.force - N, rx.moment - mL, ry.moment - mB};
    };
    // The linear solution balances the loads only if tension is allowed, but it tilts the right
    // way and so makes a usable start.
    Plane f = linear;
    const double scale = N;
    for (int it = 0; it < kMaxContactIterations; ++it) {
        const auto r0 = residual(f);
        // The moments are divided by the sides to weigh like forces, and the sum is held against
        // N, so the tolerance does not depend on how heavy the load is.
        if (std::abs(r0[0]) + std::abs(r0[1]) / L + std::abs(r0[2]) / B < 1e-10 * scale) {
            return Contact{f, true, true};
        }
        double J[3][3];
        // Steps grow with the size of each unknown but keep a floor of 1e-6, since a zero slope
        // would otherwise give a zero step and a division by zero below.
        const double steps[3] = {1e-6 * std::max(1.0, std::abs(f.a)), 1e-6 * std::max(1.0, std::abs(f.kx)),
                                 1e-6 * std::max(1.0, std::abs(f.ky))};
        for (int j = 0; j < 3; ++j) {
            Plane g = f;
            (j == 0 ? g.a : j == 1 ? g.kx : g.ky) += steps[j];
            const auto r1 = residual(g);
            for (int i = 0; i < 3; ++i) {
                // Column j holds how the three residuals change with unknown j. Each iteration
                // costs four evaluations of the residual, one base and three shifted.
                J[i][j] = (r1[i] - r0[i]) / steps[j];
            }
        }
        // Cramer's rule.
        auto det3 = [](double m[3][3]) {
            return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                   m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                   m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
        };
        const double det = det3(J);
        // A singular or broken matrix has no usable step, so the search ends as not found.
        if (!std::isfinite(det) || det == 0.0) {
            return std::nullopt;
        }
        double d[3];
        for (int j = 0; j < 3; ++j) {
            double M[3][3];
            for (int i = 0; i < 3; ++i) {
                for (int k = 0; k < 3; ++k) {
                    // Column j is replaced by the negated residual, so the determinant quotient is
                    // the change to add to unknown j.
                    M[i][k] = k == j ? -r0[i] : J[i][k];
                }
            }
            d[j] = det3(M) / det;
        }
        f.a += d[0];
        f.kx += d[1];
        f.ky += d[2];
        if (!Finite({f.a, f.kx, f.ky})) {
            return std::nullopt;
        }
    }
    // Running out of iterations gives no field at all, so an unsettled plane is not passed on as a
    // result.
    return std::nullopt;
}

// ---- texts ----------------------------------------------------------------

const char* DirectionText(bool alongL) { return alongL ? "phương ngang (BXM)" : "phương dọc (AYM)"; }

}  // namespace

// ---- public helpers ----------------------------------------------------------

std::vector<std::string> DefaultedInputs(const CurrentCodeInputs& in) {
    // Compares values, not whether the user typed something: an input entered with the same value
    // as its default is listed too.
    const CurrentCodeInputs d = DefaultCurrentCodeInputs();
    std::vector<std::string> out;
    auto add = [&](bool same, const char* key) {
        if (same) {
            out.push_back(key);
        }
    };
    // The keys are the names the JSON uses for the inputs. A reader can look up an entry of
    // "defaults" among the inputs only while both spellings agree.
    add(in.concrete == d.concrete, "concreteClass");
    add(in.steel == d.steel, "steelGrade");
    add(in.gammaB1 == d.gammaB1, "gammaB1");
    add(in.m1 == d.m1, "m1");
    add(in.m2 == d.m2, "m2");
    add(in.ktc == d.ktc, "ktc");
    add(in.loadFactor == d.loadFactor, "n");
    add(in.barCentroidM == d.barCentroidM, "barCentroid");
    add(in.allowableSettlementCm == d.allowableSettlementCm, "allowableSettlement");
    add(in.groundwaterDepthM == d.groundwaterDepthM, "groundwaterDepth");
    add(in.waterUnitWeight == d.waterUnitWeight, "waterUnitWeight");
    add(in.cornerLimit == d.cornerLimit, "cornerLimit");
    add(in.punchingMoments == d.punchingMoments, "punchingMoments");
    add(in.minSteelRatio == d.minSteelRatio, "minSteelRatio");
    add(in.acceptPartialContact == d.acceptPartialContact, "acceptPartialContact");
    add(in.minPressureRatio == d.minPressureRatio, "minPressureRatio");
    add(in.coefficients == d.coefficients, "coefficients");
    return out;
}

const char* SourceMarkText(SourceMark m) {
    switch (m) {
        case SourceMark::Confirmed: return "[confirmed]";
        case SourceMark::OneSource: return "[one source]";
        case SourceMark::Unconfirmed: break;
    }
    return "[unconfirmed]";
}

// Looked up by the enum's number, so the rows must stay in the order of ConcreteClass, and a new
// class needs its row at the matching place. The strengths are in MPa.
ConcreteStrength ConcreteOf(ConcreteClass c) {
    static const ConcreteStrength table[] = {{8.5, 0.75, 24000},  {11.5, 0.90, 27500}, {14.5, 1.05, 30000},
                                             {17.0, 1.15, 32500}, {19.5, 1.30, 34500}, {22.0, 1.40, 36000}};
    return table[static_cast<int>(c)];
}
// Indexed in the same way by SteelGrade; its strengths are in MPa as well.
SteelStrength SteelOf(SteelGrade g) {
    static const SteelStrength table[] = {{210, 210, 170}, {260, 260, 210}, {350, 350, 280}, {435, 400, 300}};
    return table[static_cast<int>(g)];
}

// At φ = 0 the cotangent has no value, so the limits 0, 1 and π are given directly; negative
// angles get them too. For 30° the denominator is 0.685 and the result about 1.147, 5.587 and
// 7.945, close to the table's 1.15, 5.59 and 7.95.
BearingCoefficientsABD ClosedFormCoefficients(double phiDegrees) {
    if (phiDegrees <= 0.0) {
        return {0.0, 1.0, std::numbers::pi};
    }
    const double phi = phiDegrees * std::numbers::pi / 180.0;
    const double cot = std::cos(phi) / std::sin(phi);
    const double den = cot + phi - std::numbers::pi / 2.0;
    return {(std::numbers::pi / 4.0) / den, 1.0 + std::numbers::pi / den, std::numbers::pi * cot / den};
}

// The table covers 0 to 45 degrees; any other angle falls back to the formula. Soil() tests the
// same range to add a note about it, so the two conditions have to change together.
BearingCoefficientsABD TableCoefficients(double phiDegrees) {
    if (!(phiDegrees >= 0.0 && phiDegrees <= 45.0)) {
        return ClosedFormCoefficients(phiDegrees);
    }
    // Held at 44 so that the row above exists: 45° becomes row 44 with t = 1, which is row 45
    // exactly. For 22.5°, A lies halfway between 0.61 and 0.66, at 0.635.
    const int lo = std::min(44, static_cast<int>(std::floor(phiDegrees)));
    const double t = phiDegrees - lo;
    const auto& a = kTable14[static_cast<std::size_t>(lo)];
    const auto& b = kTable14[static_cast<std::size_t>(lo + 1)];
    return {a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]), a[2] + t * (b[2] - a[2])};
}

double KilonewtonsPer(ForceUnit unit) {
    switch (unit) {
        case ForceUnit::Tonne: return kGravity;
        case ForceUnit::Kilogram: return kGravity / 1000.0;
        case ForceUnit::Kilonewton: break;
    }
    return 1.0;
}

double MetresPer(LengthUnit unit) {
    switch (unit) {
        case LengthUnit::Metre: return 1.0;
        case LengthUnit::Centimetre: return 0.01;
        case LengthUnit::Millimetre: break;
    }
    return 0.001;
}

// Tells how well the value of an input is backed by sources. Both the settlement check and the
// JSON ask here, so the two show the same mark. Keys not named here count as confirmed.
SourceMark InputMark(const CurrentCodeRun& run, const std::string& key) {
    if (key == "ktc") {
        return SourceMark::OneSource;
    }
    if (key == "m1" || key == "m2") {
        return SourceMark::Unconfirmed;
    }
    if (key == "allowableSettlement") {
        // Bảng 16: 8 cm for RC frames has one source; its other rows are
        // remembered, not read. Any other value is the user's own.
        const double s = run.allowableSettlementCm;
        // Tests the limit the run really used, which may come from the problem, not the optional
        // input. Whole centimetres are exact in a double, so plain equality works.
        if (s == 8.0) {
            return SourceMark::OneSource;
        }
        return s == 10.0 || s == 12.0 || s == 15.0 ? SourceMark::Unconfirmed : SourceMark::Confirmed;
    }
    for (const char* reading :
         {"cornerLimit", "punchingMoments", "minSteelRatio", "acceptPartialContact", "minPressureRatio"}) {
        if (key == reading) {
            return SourceMark::Unconfirmed;
        }
    }
    return SourceMark::Confirmed;
}

// Returns the first check with the id, or null. The pointer leads into the run's own list and is
// good only while that list is neither changed nor destroyed.
const CurrentCodeCheck* CurrentCodeRun::Find(const std::string& id) const {
    for (const CurrentCodeCheck& c : checks) {
        if (c.check.id == id) {
            return &c;
        }
    }
    return nullptr;
}

// ---- the checks --------------------------------------------------------------

namespace {

// Carries one run from the problem to its result. The steps share the footing and append to the
// same result, so the order of the calls is the order of the checks and notes in the output.
class CodeRun {
public:
    CodeRun(const Problem& p, const CurrentCodeInputs& in) : in_(in), f_(FootingOf(p)) {
        run_.inputs = in;
        run_.defaulted = DefaultedInputs(in);
        // A limit given with the current-code inputs wins over the one of the classic problem.
        run_.allowableSettlementCm = in.allowableSettlementCm.value_or(f_.allowableCm);
    }

    // Callable only on a temporary or a moved object, because it moves the result out and leaves
    // this one spent. Each early return still hands back the inputs, the defaults list and the
    // reason as a note.
    CurrentCodeRun Take() && {
        if (!Finite({f_.L, f_.B, f_.H, f_.Df, f_.hc, f_.bc, f_.ex, f_.ey, f_.N, f_.mL, f_.mB, f_.gammaTb}) ||
            !(f_.L > 0.0) || !(f_.B > 0.0) || f_.soil.empty()) {
            run_.notes.push_back(
                "Chưa có kích thước đáy móng hoặc số liệu nền: không kiểm tra theo tiêu chuẩn hiện hành");
            return std::move(run_);
        }
        // The axial force divides the moments to give eccentricities, and the contact pressure
        // needs a base that is pressed down.
        if (!(f_.N > 0.0)) {
            run_.notes.push_back("Lực dọc Nz không dương: không kiểm tra theo tiêu chuẩn hiện hành");
            return std::move(run_);
        }
        // Both n and ktc are divisors, hence the test for strictly positive; the other
        // coefficients only have to be finite.
        if (!(in_.loadFactor > 0.0) || !(in_.ktc > 0.0) || !Finite({in_.m1, in_.m2, in_.gammaB1, in_.barCentroidM})) {
            run_.notes.push_back("Hệ số n hoặc ktc không dương: không kiểm tra theo tiêu chuẩn hiện hành");
            return std::move(run_);
        }
        // The two parts are independent: a settlement that cannot be computed returns from its own
        // method, and the concrete checks still follow.
        Soil();
        Concrete();
        return std::move(run_);
    }

private:
    void Add(CurrentCodeCheck c, std::string clause, SourceMark mark, SourceMark clauseMark, std::string classic,
             std::string difference, std::string reading = {}) {
        c.clause = std::move(clause);
        c.mark = mark;
        c.clauseMark = clauseMark;
        c.classicId = std::move(classic);
        c.difference = std::move(difference);
        c.reading = std::move(reading);
        // Marks() writes to the last entry of this list, so it has to follow its Add directly,
        // before another check is added.
        run_.checks.push_back(std::move(c));
    }

    // The parts of the last check whose sources are weaker than confirmed.
    void Marks(std::vector<MarkedItem> items) { run_.checks.back().marks = std::move(items); }

    // ---- soil ----

    void Soil() {
        const double n = in_.loadFactor;
        const double L = f_.L, B = f_.B, Df = f_.Df;
        const Ground ground{f_.soil, in_.groundwaterDepthM, in_.waterUnitWeight};
        // The layer number counts from 1, hence the −1 when it is used as an index.
        const int bearing = BearingLayerAt(f_.soil, Df);
        const WorkingLayer& layer = f_.soil[static_cast<std::size_t>(bearing - 1)];
        const double b = std::min(L, B);
        const double gammaII = ground.UnitWeightAt(Df, bearing);
        // The average weight of the soil above the base, with the water taken into account. For 18
        // kN/m³, water at 1 m and a base at 1.5 m: (18 + 8·0.5)/1.5 = 14.67. A base at the surface
        // has nothing above it, and the test avoids 0/0.
        const double gammaAbove = Df > 0.0 ? ground.Stress(Df) / Df : 0.0;
        const bool table = in_.coefficients == BearingCoefficients::Table;
        const BearingCoefficientsABD abd =
            table ? TableCoefficients(layer.frictionAngle) : ClosedFormCoefficients(layer.frictionAngle);
        // With the three coefficients at 1, φ = 20°, b = 2, depth 1.5, both weights 18 and c = 10:
        // 0.51·36 + 3.06·27 + 5.66·10 = 157.6 kPa.
        const double R =
            in_.m1 * in_.m2 / in_.ktc * (abd.A * b * gammaII + abd.B * Df * gammaAbove + abd.D * layer.cohesion);
        if (table && !(layer.frictionAngle >= 0.0 && layer.frictionAngle <= 45.0)) {
            run_.notes.push_back("Góc ma sát ngoài 0…45°: A, B, D theo công thức thay cho Bảng 14");
        }

        // The loads are brought back to characteristic values by dividing by n. The weight of
        // footing and soil is added as it stands, since no factor was applied to it.
        const double Ntc = f_.N / n;
        const double G = f_.gammaTb * Df * L * B;
        const double Ntot = Ntc + G;
        const double mL = f_.mL / n, mB = f_.mB / n;
        const double ptb = Ntot / (L * B);
        // The rise of pressure at an edge from one moment. With p_tb = 200, dL = 40 and dB = 20,
        // the edges reach 240 and 220, the worst corner 260 and the opposite corner 140.
        const double dL = 6.0 * std::abs(mL) / (B * L * L);
        const double dB = 6.0 * std::abs(mB) / (L * B * B);
        const double edgeL = ptb + dL, edgeB = ptb + dB;
        const double corner = ptb + dL + dB;
        const double pmin = ptb - dL - dB;
        // Taken with the footing's weight included, which pulls the resultant towards the centre
        // compared with the column load alone.
        const double eL = std::abs(mL) / Ntot, eB = std::abs(mB) / Ntot;

        std::vector<RecordValue> rValues = {Pure("m1", in_.m1, 2),
                                            Pure("m2", in_.m2, 2),
                                            Pure("ktc", in_.ktc, 2),
                                            Pure("φII", layer.frictionAngle, 2),
                                            Pure("hệ số A", abd.A, 4),
                                            Pure("hệ số B", abd.B, 4),
                                            Pure("hệ số D", abd.D, 4),
                                            Metres("b", b),
                                            Metres("h = Df", Df),
                                            V("γII", gammaII, "kN/m³", 3),
                                            V("γ'II", gammaAbove, "kN/m³", 4),
                                            Kpa("cII", layer.cohesion),
                                            Kpa("R", R)};
        const std::string abdText = table ? "A, B, D theo Bảng 14 (nội suy)" : "A, B, D theo công thức";
        std::vector<RecordValue> loads = {
            Pure("n", n, 2),   Kn("N_tc = N/n", Ntc), Kn("G = γtb·Df·L·B", G), Knm("M_L,tc", mL),
            Knm("M_B,tc", mB), Metres("L", L),        Metres("B", B),          V("γtb", f_.gammaTb, "kN/m³", 2)};

        {
            // A copy, so the list of the R values itself stays as it was while the loads are
            // appended.
            auto values = rValues;
            values.insert(values.end(), loads.begin(), loads.end());
            Add(MakeCheck("code.rtc.mean", kSoilStep, "Áp lực trung bình dưới đáy móng (tải trọng tiêu chuẩn)",
                          "p_tb = (N_tc + G)/(L·B); R = m1·m2/ktc·(A·b·γII + B·h·γ'II + D·cII)", std::move(values),
                          Kpa("p_tb", ptb), Kpa("R", R), "<="),
                "TCVN 9362:2012, 4.6.9, CT (3); 4.6.10", SourceMark::Confirmed, SourceMark::Unconfirmed, "rtc.mean",
                "hệ số m1, m2, ktc; γII dưới và γ'II trên đáy móng; tải trọng tiêu chuẩn N/n thay cho tải trọng tính "
                "toán; " +
                    abdText);
            Marks({{"4.6.9, CT (3)", SourceMark::OneSource},
                   {"4.6.10", SourceMark::Unconfirmed},
                   {"ktc = 1,0/1,1", SourceMark::OneSource},
                   {"bảng m1, m2 (giá trị của SP 22.13330)", SourceMark::Unconfirmed},
                   {"R không có số hạng tầng hầm", SourceMark::Unconfirmed}});
        }
        // Each direction is judged on its own and the larger edge counts; both moments together
        // are left to the corner check.
        Add(MakeCheck("code.rtc.edge", kSoilStep, "Áp lực lớn nhất ở mép đáy móng",
                      "p_max = p_tb + 6·M/(b⊥·l²), lớn hơn của hai phương; giới hạn 1,2·R",
                      {Kpa("p_tb", ptb), Kpa("6·M_L,tc/(B·L²)", dL), Kpa("6·M_B,tc/(L·B²)", dB),
                       Kpa("p_max theo L", edgeL), Kpa("p_max theo B", edgeB), Kpa("R", R)},
                      Kpa("p_max mép", std::max(edgeL, edgeB)), Kpa("1,2·R", 1.2 * R), "<="),
            "TCVN 9362:2012, 4.6.19", SourceMark::Confirmed, SourceMark::Unconfirmed, "",
            "phương pháp cổ điển không kiểm tra riêng áp lực ở mép");
        Marks({{"4.6.19", SourceMark::Unconfirmed}});
        {
            const bool strict = in_.cornerLimit == CornerLimit::TwelveTenthsR;
            // The chosen reading sets the factor, and with it the formula text, the limit's name
            // and the marks, so the record states the limit that was applied.
            const double k = strict ? 1.2 : 1.5;
            Add(MakeCheck("code.rtc.corner", kSoilStep, "Áp lực lớn nhất ở góc đáy móng",
                          std::string("p_max,góc = p_tb + 6·M_L/(B·L²) + 6·M_B/(L·B²); giới hạn ") +
                              (strict ? "1,2·R" : "1,5·R"),
                          {Kpa("p_tb", ptb), Kpa("6·M_L,tc/(B·L²)", dL), Kpa("6·M_B,tc/(L·B²)", dB), Kpa("R", R),
                           Pure("hệ số giới hạn", k, 1)},
                          Kpa("p_max,góc", corner), Kpa(strict ? "1,2·R" : "1,5·R", k * R), "<="),
                "TCVN 9362:2012, 4.6.19", SourceMark::Unconfirmed, SourceMark::Unconfirmed, "rtc.corner",
                "giới hạn ở góc 1,2R hay 1,5R; tải trọng tiêu chuẩn; ≤ thay cho <",
                strict ? "góc ≤ 1,2·R (cách đọc chặt hơn); cách đọc khác: góc ≤ 1,5·R"
                       : "góc ≤ 1,5·R; cách đọc chặt hơn: góc ≤ 1,2·R");
            Marks({{strict ? "góc ≤ 1,2·R" : "góc ≤ 1,5·R", SourceMark::Unconfirmed},
                   {"4.6.19", SourceMark::Unconfirmed}});
        }

        // Partial contact beyond the kern.
        std::optional<double> contactRatio, triangular;
        // Uses the linear field: a corner in tension means the base lifts there. A p_min of
        // exactly zero still counts as full contact.
        const bool lifted = pmin < 0.0;
        const bool oneWay = lifted && (mL == 0.0 || mB == 0.0);
        if (lifted) {
            run_.notes.push_back("tách đáy một phần: p_min < 0");
            const bool alongL = mB == 0.0;
            const double side = alongL ? L : B, across = alongL ? B : L, e = alongL ? eL : eB;
            // From half a side on, c0 would be zero or negative and the triangle has no meaning;
            // such cases take the other branch together with lifting in both directions.
            if (oneWay && e < side / 2.0) {
                // With l = 3, b⊥ = 2, a total load of 600 and e = 0.6: c0 = 0.9, contact over 2.7
                // m or 0.9 of the side, and a peak of 1200/(3·2·0.9) = 222 kPa.
                const double c0 = side / 2.0 - e;
                triangular = 2.0 * Ntot / (3.0 * across * c0);
                contactRatio = 3.0 * c0 / side;
                auto c =
                    MakeCheck("code.contact", kSoilStep, std::string("Tách đáy một phần theo ") + DirectionText(alongL),
                              "c0 = l/2 − e; p_max = 2·(N_tc + G)/(3·b⊥·c0); 3·c0 ≥ 0,75·l; p_max ≤ 1,2·R",
                              {Metres("e", e), Metres("l/6", side / 6.0), Metres("c0", c0), Metres("3·c0", 3.0 * c0),
                               Pure("3·c0/l", *contactRatio, 4), Kpa("R", R)},
                              Kpa("p_max tam giác", *triangular), Kpa("1,2·R", 1.2 * R), "<=");
                // The check compares pressure only, so the contact length is added to the verdict
                // by hand. Ratio and utilization still speak of the pressure alone and may look
                // fine on a check that fails by length.
                c.check.holds = c.check.holds && *contactRatio >= 0.75;
                Add(std::move(c), "TCVN 9362:2012, mục 4.6", SourceMark::Unconfirmed, SourceMark::Unconfirmed, "",
                    "phương pháp cổ điển không xét tách đáy",
                    "chấp nhận khi 3·c0 ≥ 0,75·l (một nguồn, chưa khẳng định)");
                Marks({{"3·c0 ≥ 0,75·l", SourceMark::Unconfirmed}, {"mục 4.6", SourceMark::Unconfirmed}});
            } else {
                // No contact pressure is worked out here. The record shows the eccentricities next
                // to the kern limits, and the check fails because p_min is negative.
                auto c =
                    MakeCheck("code.contact", kSoilStep,
                              oneWay ? "Hợp lực nằm ngoài đáy móng" : "Tách đáy một phần theo cả hai phương",
                              oneWay ? "e ≥ l/2: không có áp lực tiếp xúc cân bằng"
                                     : "p_min < 0 theo cả hai phương: chưa tính áp lực tiếp xúc",
                              {Metres("e_L", eL), Metres("L/6", L / 6.0), Metres("e_B", eB), Metres("B/6", B / 6.0)},
                              Kpa("p_min", pmin), Kpa("0", 0.0), ">=");
                // The verdict is p_min ≥ 0, which the sources share.
                Add(std::move(c), "TCVN 9362:2012, mục 4.6", SourceMark::Confirmed, SourceMark::Unconfirmed, "",
                    "phương pháp cổ điển không xét tách đáy");
                Marks({{"mục 4.6", SourceMark::Unconfirmed}});
            }
        }
        {
            auto c = MakeCheck("code.rtc.min", kSoilStep, "Áp lực nhỏ nhất dưới đáy móng (không tách đáy)",
                               "p_min = p_tb − 6·M_L/(B·L²) − 6·M_B/(L·B²) ≥ 0",
                               {Kpa("p_tb", ptb), Kpa("6·M_L,tc/(B·L²)", dL), Kpa("6·M_B,tc/(L·B²)", dB),
                                Metres("e_L", eL), Metres("e_B", eB)},
                               Kpa("p_min", pmin), Kpa("0", 0.0), ">=");
            std::string reading =
                "tách đáy không được chấp nhận (cách đọc chặt hơn); cách đọc khác: chấp nhận "
                "khi tách một phương, 3·c0 ≥ 0,75·l và p_max ≤ 1,2·R";
            if (in_.acceptPartialContact) {
                reading =
                    "tách đáy một phương được chấp nhận khi 3·c0 ≥ 0,75·l và p_max ≤ 1,2·R; cách đọc chặt hơn: "
                    "p_min ≥ 0";
                // The peak and the contact ratio are set together in the one-way branch, so
                // testing the ratio also covers reading the peak.
                if (lifted && oneWay && contactRatio && *contactRatio >= 0.75 && *triangular <= 1.2 * R) {
                    // Only the verdict changes: the record goes on showing the negative p_min
                    // against 0, and the reading text explains why it holds.
                    c.check.holds = true;
                }
            }
            // Accepting a lifted base rests on the 75 % rule, which is not settled.
            const bool byContactRule = in_.acceptPartialContact && lifted;
            Add(std::move(c), "TCVN 9362:2012, 4.6.10 / 4.6.20",
                byContactRule ? SourceMark::Unconfirmed : SourceMark::Confirmed, SourceMark::Unconfirmed, "",
                "phương pháp cổ điển không kiểm tra p_min", std::move(reading));
            std::vector<MarkedItem> items;
            if (byContactRule) {
                items.push_back({"chấp nhận tách đáy khi 3·c0 ≥ 0,75·l", SourceMark::Unconfirmed});
            }
            items.push_back({"4.6.10 / 4.6.20", SourceMark::Unconfirmed});
            Marks(std::move(items));
        }
        // An extra rule that is checked only on request. With 140 at the lowest corner and 260 at
        // the highest the quotient is 0.54, above 0.25; a lifted corner makes it negative and
        // fails.
        if (in_.minPressureRatio) {
            Add(MakeCheck("code.rtc.ratio", kSoilStep, "Tỷ số áp lực nhỏ nhất và lớn nhất",
                          "p_min/p_max ≥ 0,25 (nhà có cầu trục nặng)", {Kpa("p_min", pmin), Kpa("p_max,góc", corner)},
                          Pure("p_min/p_max", pmin / corner, 4), Pure("0,25", 0.25, 2), ">="),
                // Only the Kazakh code of the same family was seen with this rule,
                // and without a clause number.
                "SP RK 5.01-102-2013; TCVN 9362:2012 chưa rõ điều khoản", SourceMark::Unconfirmed,
                SourceMark::Unconfirmed, "", "phương pháp cổ điển không kiểm tra tỷ số áp lực");
            Marks({{"p_min/p_max ≥ 0,25", SourceMark::Unconfirmed},
                   {"điều khoản của TCVN 9362:2012", SourceMark::Unconfirmed}});
        }

        // Comes last because it takes the mean pressure found above, which includes the weight of
        // footing and backfill.
        Settlement(ground, ptb);
    }

    void Settlement(const Ground& ground, double ptb) {
        const double L = f_.L, B = f_.B, Df = f_.Df;
        const double b = std::min(L, B);
        // The user's slice is used only up to 0.4·b, and a slice of zero or less means 0.4·b
        // itself. For b = 2 and a wish of 1 m the slices are 0.8 m.
        const double h = std::min(f_.slice > 0.0 ? f_.slice : 0.4 * b, 0.4 * b);
        if (!(h > 0.0) || !std::isfinite(h)) {
            run_.notes.push_back("Bề dày lớp phân tố không dương: không tính lún");
            return;
        }
        // Layer boundaries and the water table below the base cut the slices.
        std::vector<double> cuts;
        double top = 0.0;
        // The last layer's bottom is left out, since that layer is taken to go on downwards.
        for (std::size_t i = 0; i + 1 < f_.soil.size(); ++i) {
            top += f_.soil[i].thickness;
            cuts.push_back(top);
        }
        if (ground.water) {
            cuts.push_back(*ground.water);
        }
        // The walk takes the first cut it finds below z, which is the nearest one only in a sorted
        // list; the water table was appended out of order.
        std::sort(cuts.begin(), cuts.end());
        // Two lookups for two questions: the soil from z downwards when looking for soft ground,
        // and the layer holding z for the middle of a slice. Both give numbers from 1.
        auto modulus = [&](double z, bool lower) {
            const int i = lower ? BearingLayerAt(f_.soil, z) : LayerAt(f_.soil, z);
            return f_.soil[static_cast<std::size_t>(i - 1)].modulus;
        };
        auto softBelow = [&](double z) {
            const int i = BearingLayerAt(f_.soil, z);
            if (modulus(z, true) < kSoftModulus) {
                return true;
            }
            // The layer number counts from 1, so used as an index it already points to the next
            // layer down. The size test covers the last layer, which has none below it.
            return static_cast<std::size_t>(i) < f_.soil.size() &&
                   f_.soil[static_cast<std::size_t>(i)].modulus < kSoftModulus;
        };

        const double sigmaDf = ground.Stress(Df);
        // The soil dug out had already loaded the ground, so only the pressure above it causes
        // settlement. When nothing is left over and σbt is not negative, the first point already
        // meets the limit and S stays 0.
        const double p0 = ptb - sigmaDf;
        RecordTable table{"code.settlement.points",
                          "Các điểm tính lún (TCVN 9362:2012 Phụ lục C)",
                          {Pure("STT", 0, 0), Metres("z", 0), Kpa("σbt", 0), Kpa("σz", 0), Pure("k", 0, 1)},
                          {}};
        double z = Df, sz = p0, S = 0.0;
        double k = 0.2;
        bool stopped = false, badModulus = false;
        // Each turn records the point, tests the limit, and only then adds the slice below it. The
        // last row is therefore the point where the zone ends, and z − Df is the depth of the
        // compressed zone.
        for (int point = 1; point <= kMaxCodePoints; ++point) {
            const double sbt = ground.Stress(z);
            // Two passes in one: where the 0.2 limit is met in or just above a
            // soft layer, the zone runs on to the 0.1 limit.
            if (k == 0.2 && sz <= 0.2 * sbt && softBelow(z)) {
                // Once lowered, the limit stays at 0.1 for the rest of the walk. With σz = 18 and
                // σbt = 100 the 0.2 limit of 20 is met, but in soft soil the walk goes on until σz
                // is down to a tenth of σbt.
                k = 0.1;
            }
            table.rows.push_back({static_cast<double>(point), z, sbt, sz, k});
            if (sz <= k * sbt) {
                stopped = true;
                break;
            }
            double next = z + h;
            for (const double c : cuts) {
                // The small tolerance skips a cut at the present depth, which would give a slice
                // of no thickness, and snaps to a cut that meets the next depth but for rounding.
                if (c > z + 1e-9 && c < next + 1e-9) {
                    next = c;
                    break;
                }
            }
            const double szNext = CentreInfluenceFactor(L, B, next - Df) * p0;
            // The cuts keep a slice inside one layer, so the modulus at its middle is good for the
            // whole slice.
            const double E = modulus((z + next) / 2.0, false);
            // A modulus of zero or less would divide by zero or turn settlement into heave, so the
            // walk stops and the reason is noted below.
            if (!(E > 0.0)) {
                badModulus = true;
                break;
            }
            // The mean of the stresses at top and bottom times the thickness over the modulus, in
            // metres: (150 + 100)/2 · 0.8/10000 = 0.01.
            S += (sz + szNext) / 2.0 * (next - z) / E;
            z = next;
            sz = szNext;
        }
        // Copied, since its rows are counted again for the check. It is stored before the test for
        // failure, so the points reached can be read even when no settlement is given.
        run_.tables.push_back(table);
        if (!stopped) {
            run_.notes.push_back(badModulus ? "Mô đun biến dạng không dương: không tính lún"
                                            : "Không tìm được giới hạn vùng nén: không tính lún");
            return;
        }
        // The factor β comes in here, then metres become centimetres: a sum of 0.03125 m gives
        // 0.025 m, shown as 2.5 cm.
        S *= kSettlementBeta;
        const double Scm = S * 100.0;
        const std::string rule =
            k == 0.1 ? "0,1·σbt (lớp có E < 5 MPa tại hoặc ngay dưới giới hạn 0,2·σbt)" : "0,2·σbt";
        Add(MakeCheck("code.settlement", kSoilStep, "Độ lún của móng (Phụ lục C)",
                      "S = β·Σ σz,i·h_i/E_i, β = 0,8; vùng nén đến σz ≤ 0,2·σbt (0,1·σbt khi E < 5 MPa)",
                      {Kpa("p_tb", ptb), Kpa("σbt(Df)", sigmaDf), Kpa("p0 = p_tb − σbt(Df)", p0), Metres("h_i", h),
                       Pure("số điểm", static_cast<double>(table.rows.size()), 0), Metres("H_c", z - Df),
                       Pure("k dừng", k, 1), Metres("mực nước ngầm", in_.groundwaterDepthM.value_or(kNaN))},
                      V("S", Scm, "cm", 3), V("S_gh", run_.allowableSettlementCm, "cm", 2), "<="),
            "TCVN 9362:2012, Phụ lục C (C.1.1–C.1.6, CT (C.5)); Bảng 16", SourceMark::Confirmed, SourceMark::OneSource,
            "settlement",
            "giới hạn vùng nén " + rule +
                " thay cho luôn 0,1·σbt; lớp phân tố ≤ 0,4·b; trọng lượng đẩy nổi dưới mực "
                "nước ngầm; ≤ thay cho <");
        std::vector<MarkedItem> items = {{"h_i ≤ 0,4·b", SourceMark::OneSource}};
        // The limit is marked only when its value needs it; a value of the user's own counts as
        // confirmed and adds no item.
        if (const SourceMark limit = InputMark(run_, "allowableSettlement"); limit != SourceMark::Confirmed) {
            items.push_back({limit == SourceMark::OneSource ? "S_gh = 8 cm (nhà khung BTCT, Bảng 16)"
                                                            : "S_gh theo các dòng khác của Bảng 16",
                             limit});
        }
        items.push_back({"Bảng 16", SourceMark::OneSource});
        Marks(std::move(items));
    }

    // ---- concrete ----

    struct Materials {
        // In kPa, so that with metres and kN the products below need no factor. Only the concrete
        // strengths carry γb1, not the steel.
        double Rb, Rbt, Rs;  // kPa, with γb1
        double xiR, alphaR;
    };

    void Concrete() {
        // The working height, from the top of the footing to the centre of the bars. The formulas
        // below divide by it or its square, so it must be positive.
        const double h0 = f_.H - in_.barCentroidM;
        if (!(f_.H > 0.0)) {
            run_.notes.push_back("Chưa có chiều cao móng: không kiểm tra bê tông");
            return;
        }
        if (!(h0 > 0.0)) {
            run_.notes.push_back("Chiều cao làm việc h0 = H − a không dương: không kiểm tra bê tông");
            return;
        }
        const ConcreteStrength c = ConcreteOf(in_.concrete);
        const SteelStrength s = SteelOf(in_.steel);
        Materials m;
        // MPa to kPa with the factor applied: 14.5 and γb1 = 0.9 give 13050, and the tensile
        // strength of 1.05 gives 945.
        m.Rb = c.Rb * in_.gammaB1 * 1000.0;
        m.Rbt = c.Rbt * in_.gammaB1 * 1000.0;
        m.Rs = s.Rs * 1000.0;
        // The strain of the steel at its strength against the strain limit of the concrete, both
        // moduli and strengths in MPa. For Rs = 350: 0.00175/0.0035 = 0.5, so ξR = 0.8/1.5 = 0.533
        // and αR = 0.533·(1 − 0.267) = 0.391.
        m.xiR = 0.8 / (1.0 + (s.Rs / kSteelModulus) / kConcreteStrainLimit);
        m.alphaR = m.xiR * (1.0 - 0.5 * m.xiR);
        if (!(m.Rb > 0.0) || !(m.Rbt > 0.0)) {
            run_.notes.push_back("Hệ số γb1 không dương: không kiểm tra bê tông");
            return;
        }
        // Design loads, not divided by n, and without the weight of footing and soil. That weight
        // bears straight on the ground and does not bend or punch the footing, so this is the net
        // pressure.
        const auto contact = ContactPressure(f_.N, f_.mL, f_.mB, f_.L, f_.B);
        if (!contact) {
            run_.notes.push_back("Hợp lực nằm ngoài đáy móng: không tính được áp lực tiếp xúc, không kiểm tra bê tông");
            return;
        }
        if (contact->partial) {
            run_.notes.push_back(contact->biaxial
                                     ? "Tải trọng tính toán: tách đáy theo cả hai phương, áp lực tiếp xúc tính lặp"
                                     : "Tải trọng tính toán: tách đáy một phương, áp lực tam giác");
        }
        Punching(contact->field, m, h0);
        // Both directions use the same field; each adds its strut, shear and bending checks unless
        // it has no cantilever.
        for (const bool alongL : {true, false}) {
            Cantilever(contact->field, m, h0, alongL);
        }
    }

    void Punching(const Plane& field, const Materials& m, double h0) {
        const double L = f_.L, B = f_.B;
        double u, Wl, Wb, reaction, La, Lb;
        if (f_.circular) {
            // The control contour lies h0/2 outside the column, so its diameter grows by h0. The
            // relieving pressure is counted over the wider foot of the cone, h0 outside the column
            // on each side.
            const double d = f_.hc + h0;
            La = Lb = d;
            u = std::numbers::pi * d;
            Wl = Wb = std::numbers::pi * d * d / 4.0;
            reaction = OverDisc(field, L, B, f_.ex, f_.ey, f_.hc + 2.0 * h0);
        } else {
            // With a column of 0.4 by 0.4 and h0 = 0.5: both sides are 0.9, u = 3.6, W = 0.81 +
            // 0.27 = 1.08 m², while the foot of the pyramid is 1.4 by 1.4.
            La = f_.hc + h0;
            Lb = f_.bc + h0;
            u = 2.0 * (La + Lb);
            Wl = La * Lb + La * La / 3.0;
            Wb = La * Lb + Lb * Lb / 3.0;
            // The foot of the pyramid reaches h0 beyond each column face but is cut at the edge of
            // the footing, since there is no soil pressure beyond it.
            const double x1 = std::max(-L / 2.0, f_.ex - f_.hc / 2.0 - h0);
            const double x2 = std::min(L / 2.0, f_.ex + f_.hc / 2.0 + h0);
            const double y1 = std::max(-B / 2.0, f_.ey - f_.bc / 2.0 - h0);
            const double y2 = std::min(B / 2.0, f_.ey + f_.bc / 2.0 + h0);
            reaction = OverRect(field, x1, x2, y1, y2, 0.0).force;
        }
        // A pyramid foot that covers nearly the whole base can take more than N by rounding or
        // clipping, and the punching force is then zero, not negative.
        const double F = std::max(0.0, f_.N - reaction);
        // The formulas assume a closed contour inside the footing. One that runs over the edge is
        // skipped with a note, unless no punching force is left; then the check is still written,
        // with utilization 0.
        const bool contourInside = std::abs(f_.ex) + La / 2.0 <= L / 2.0 && std::abs(f_.ey) + Lb / 2.0 <= B / 2.0;
        if (!contourInside && F > 0.0) {
            run_.notes.push_back(
                "Chu vi tính toán chọc thủng vượt ra ngoài đáy móng (cột sát mép): không kiểm tra "
                "chọc thủng");
            return;
        }
        // With Rbt = 945, u = 3.6 and h0 = 0.5 the contour carries 1701 kN.
        const double Fb = m.Rbt * u * h0;
        const double Mbl = m.Rbt * Wl * h0, Mbb = m.Rbt * Wb * h0;
        const double fF = F / Fb;
        // Absolute values, as the two directions add up at the worst corner of the contour
        // whatever their signs.
        const double fM = std::abs(f_.columnML) / Mbl + std::abs(f_.columnMB) / Mbb;
        // The moment part may not exceed the force part in A, nor half of it in B. For 0.6 from
        // the force and 0.5 from the moments, A gives 1.1 and fails while B gives 0.6 + 0.25 =
        // 0.85 and holds.
        const double utilA = fF + std::min(fM, fF);
        const double utilB = fF + std::min(fM / 2.0, 0.5 * fF);
        const bool full = in_.punchingMoments == PunchingMoments::Full;
        const double util = full ? utilA : utilB;
        // Both readings go into the values, so the effect of the choice can be seen; only the
        // chosen one is the result.
        Add(MakeCheck(
                "code.punching", kConcreteStep, "Chọc thủng (chu vi cách mặt cột h0/2, kể mô men)",
                "F/Fb,ult + Σ M/Mb,ult ≤ 1; Fb,ult = Rbt·u·h0, Mb,ult = Rbt·Wb·h0; F = N − phản lực trong đáy "
                "tháp chọc thủng",
                {Metres("h0", h0), Kpa("Rbt = γb1·Rbt", m.Rbt), Metres("La", La), Metres("Lb", Lb), Metres("u", u),
                 Kn("Fb,ult", Fb), Kn("N", f_.N), Kn("phản lực trong đáy tháp", reaction), Kn("F", F),
                 V("Wb,L", Wl, "m²", 4), V("Wb,B", Wb, "m²", 4), Knm("Mb,ult,L", Mbl), Knm("Mb,ult,B", Mbb),
                 Knm("M_L cột", std::abs(f_.columnML)), Knm("M_B cột", std::abs(f_.columnMB)), Pure("F/Fb,ult", fF, 4),
                 Pure("Σ M/Mb,ult", fM, 4), Pure("cách đọc A", utilA, 4), Pure("cách đọc B", utilB, 4)},
                Pure("hệ số sử dụng", util, 4), Pure("1", 1.0, 0), "<="),
            "TCVN 5574:2018, 8.1.6 (CT (123)–(128); mô men từ CT (129))", SourceMark::Unconfirmed,
            SourceMark::Unconfirmed, "punching",
            "diện tích chiếu u·h0 thay cho diện tích xung quanh tháp 45° (√2); h0 thay cho H; áp lực tịnh thay cho áp "
            "lực toàn phần; kể mô men",
            full ? "cách đọc A: toàn bộ mô men, phần mô men ≤ F/Fb,ult (chặt hơn); cách đọc B: một nửa mô men, "
                   "≤ 0,5·F/Fb,ult"
                 : "cách đọc B: một nửa mô men, phần mô men ≤ 0,5·F/Fb,ult; cách đọc A (chặt hơn): toàn bộ mô men, "
                   "≤ F/Fb,ult");
        Marks({{full ? "mô men theo cách đọc A" : "mô men theo cách đọc B", SourceMark::Unconfirmed},
               {"CT (123)–(128), CT (129)", SourceMark::OneSource},
               {"điều khoản con 8.1.6.2 / 8.1.6.2.1 / 8.1.6.3.1", SourceMark::Unconfirmed}});
    }

    // Shear and bending of the cantilevers along L (alongL) or along B.
    void Cantilever(const Plane& field, const Materials& m, double h0, bool alongL) {
        // Transposed for B, so x is always along the direction.
        const Plane f = alongL ? field : field.Transposed();
        const double side = alongL ? f_.L : f_.B, across = alongL ? f_.B : f_.L;
        const double col = alongL ? f_.hc : f_.bc, e = alongL ? f_.ex : f_.ey;
        const std::string axis = alongL ? "x" : "y";
        const std::string dir = DirectionText(alongL);

        struct Side {
            // One cantilever: its length, the force, pressures and moment at the face, then the
            // governing shear section. It stays at zero when the column reaches the edge.
            double l1 = 0, qFace = 0, pEdge = 0, pFace = 0, M = 0;
            double util = 0, r0 = 0, rHyp = 0, cAt = 0, qAt = 0, qbAt = 0;
        };
        // The ceiling of the concrete's shear strength, which governs for sections close to the
        // column face.
        const double qbMax = 2.5 * m.Rbt * across * h0;
        auto load = [&](double from, double to, double x0) {
            return OverRect(f, from, to, -across / 2.0, across / 2.0, x0);
        };
        auto sideOf = [&](int sign) {
            Side s;
            const double face = e + sign * col / 2.0;
            const double edge = sign * side / 2.0;
            // Multiplying by the sign makes the length positive on both sides. For a side of 3, a
            // column of 0.4 and an offset of 0.2, the plus side has 1.5 − 0.4 = 1.1 m and the
            // minus side 1.5 m.
            s.l1 = sign * (edge - face);
            if (!(s.l1 > 0.0)) {
                return s;
            }
            // The resultant of the pressure between the edge and c from the face.
            auto Q = [&](double c) {
                // The section moves outwards from the face, and the limits change places on the
                // minus side because OverRect needs the smaller one first.
                const double at = face + sign * c;
                return sign > 0 ? load(at, edge, 0.0).force : load(edge, at, 0.0).force;
            };
            // Moments are taken about the column face. They come out negative on the minus side,
            // hence the absolute value in the next step.
            const Resultant whole = sign > 0 ? load(face, edge, face) : load(edge, face, face);
            s.M = std::abs(whole.moment);
            s.qFace = whole.force;
            // The mean of the two corners of the edge, shown in the record only; the force and the
            // moment come from the integrals.
            s.pEdge = std::max(0.0, (f.At(edge, -across / 2.0) + f.At(edge, across / 2.0)) / 2.0);
            s.pFace = std::max(0.0, (f.At(face, -across / 2.0) + f.At(face, across / 2.0)) / 2.0);
            // The start is a section right at the face: there Q is largest and the strength is at
            // its ceiling. The search below replaces it only when some longer section is worse.
            s.r0 = s.qFace / qbMax;
            s.util = s.r0;
            s.cAt = 0.0;
            s.qAt = s.qFace;
            s.qbAt = qbMax;
            // At c = 0.6·h0 the hyperbola 1.5/c reaches the ceiling of 2.5, and at 3·h0 the floor
            // of 0.5, so only between these, and within the cantilever, does c change the
            // strength.
            const double cMax = std::min(s.l1, 3.0 * h0);
            const double cMin = 0.6 * h0;
            auto ratio = [&](double c) { return Q(c) / (1.5 * m.Rbt * across * h0 * h0 / c); };
            // A cantilever of 0.6·h0 or less has no such range, and the section at the face
            // stands.
            if (cMax > cMin) {
                double best = cMin, bestR = ratio(cMin);
                const double step = (cMax - cMin) / kShearScanSteps;
                for (int i = 1; i <= kShearScanSteps; ++i) {
                    const double c = cMin + i * step;
                    const double r = ratio(c);
                    if (r > bestR) {
                        bestR = r;
                        best = c;
                    }
                }
                // Golden section around the best point of the scan.
                double lo = std::max(cMin, best - step), hi = std::min(cMax, best + step);
                // Each turn keeps 0.618 of the interval, so 60 turns shrink it to about 3e-13 of
                // its width, near the limit of a double.
                for (int i = 0; i < 60; ++i) {
                    const double a = hi - (hi - lo) / std::numbers::phi;
                    const double b = lo + (hi - lo) / std::numbers::phi;
                    if (ratio(a) > ratio(b)) {
                        hi = b;
                    } else {
                        lo = a;
                    }
                }
                const double c = (lo + hi) / 2.0;
                // The scan's best is kept when the refined point comes out a hair lower, so
                // refining cannot lower the utilization.
                s.rHyp = std::max(bestR, ratio(c));
                const double cBest = ratio(c) >= bestR ? c : best;
                if (s.rHyp > s.util) {
                    s.util = s.rHyp;
                    s.cAt = cBest;
                    // Force and strength are taken at the same section as the ratio, so the
                    // check's result over its limit gives the governing utilization.
                    s.qAt = Q(cBest);
                    s.qbAt = 1.5 * m.Rbt * across * h0 * h0 / cBest;
                }
            }
            return s;
        };
        const Side plus = sideOf(1), minus = sideOf(-1);
        // Both sides can be empty when the column is as wide as the footing. With one side left,
        // the other stays at zero and loses the comparisons below.
        if (!(plus.l1 > 0.0) && !(minus.l1 > 0.0)) {
            run_.notes.push_back("Không có công xôn theo " + dir + ": không kiểm tra cắt và uốn");
            return;
        }
        // The worse side is picked separately for shear and for bending, so the two checks may
        // show different cantilevers; the plus side wins a tie.
        const Side& shear = plus.util >= minus.util ? plus : minus;
        const Side& bend = plus.M >= minus.M ? plus : minus;

        const double strut = 0.3 * m.Rb * across * h0;
        const double qFace = std::max(plus.qFace, minus.qFace);
        Add(MakeCheck("code.strut." + axis, kConcreteStep, "Dải nghiêng chịu nén theo " + dir,
                      "Q ≤ 0,3·Rb·b·h0 (φb1 = 0,3)", {Kpa("Rb = γb1·Rb", m.Rb), Metres("b", across), Metres("h0", h0)},
                      Kn("Q tại mặt cột", qFace), Kn("0,3·Rb·b·h0", strut), "<="),
            "TCVN 5574:2018, 8.1.3.2, CT (88)", SourceMark::Confirmed, SourceMark::Confirmed, "compression." + axis,
            "0,3·Rb·b·h0 thay cho 0,35·Rn·HZM; h0 thay cho H");
        Add(MakeCheck("code.shear." + axis, kConcreteStep,
                      "Cắt trên tiết diện nghiêng theo " + dir + " (không cốt đai)",
                      "Q(c) ≤ Qb(c) = 1,5·Rbt·b·h0²/c, 0,5·Rbt·b·h0 ≤ Qb ≤ 2,5·Rbt·b·h0, 0 < c ≤ min(l1, 3·h0)",
                      {Kpa("Rbt = γb1·Rbt", m.Rbt), Metres("b", across), Metres("h0", h0), Metres("l1", shear.l1),
                       Kpa("p mép", shear.pEdge), Kpa("p mặt cột", shear.pFace), Kn("Q tại mặt cột", shear.qFace),
                       Kn("Qb,max = 2,5·Rbt·b·h0", qbMax), Pure("r0 = Q/Qb,max", shear.r0, 4),
                       Pure("r (nhánh hyperbol)", shear.rHyp, 4), Metres("c", shear.cAt)},
                      Kn("Q(c)", shear.qAt), Kn("Qb(c)", shear.qbAt), "<="),
            "TCVN 5574:2018, 8.1.3.3, CT (90)", SourceMark::Confirmed, SourceMark::Confirmed, "shear." + axis,
            "tiết diện nghiêng với Qb(c) (1,5; 0,5; 2,5) thay cho tiết diện tại mặt cột với 0,8·Rk·HZM; h0 thay cho H");

        const double bw = across;
        // For M = 100, Rb = 13050, b = 2 and h0 = 0.5: αm = 100/6525 = 0.0153 and ξ = 0.0154,
        // which with Rs = 350000 needs 5.76 cm². The shorter formula with 0.9 gives 6.35 cm² for
        // comparison.
        const double alphaM = bend.M / (m.Rb * bw * h0 * h0);
        // Above 0.5 the root has no real value. The areas then become NaN and show as null, and
        // the check fails anyway because αR stays below 0.5.
        const double xi = alphaM <= 0.5 ? 1.0 - std::sqrt(1.0 - 2.0 * alphaM) : kNaN;
        const double As = xi * m.Rb * bw * h0 / m.Rs * 1e4;
        const double As09 = bend.M / (0.9 * m.Rs * h0) * 1e4;
        const bool tenth = in_.minSteelRatio == MinSteelRatio::OneTenthPercent;
        const double mu = tenth ? 0.001 : 0.0005;
        // In square centimetres. For b = 2 and h0 = 0.5 the ratio 0.001 asks for 10 cm² and 0.0005
        // for 5 cm², so with 5.76 cm² from bending the choice decides which one governs.
        const double AsMin = mu * bw * h0 * 1e4;
        const double AsReq = std::isfinite(As) ? std::max(As, AsMin) : kNaN;
        if (std::isfinite(As) && As < AsMin) {
            run_.notes.push_back("Cốt thép theo " + dir + " lấy theo hàm lượng tối thiểu");
        }
        // The verdict is on αm against αR, whether the concrete can carry the moment with tension
        // steel alone. The required steel area is given as a value and does not enter the verdict.
        auto c =
            MakeCheck("code.bending." + axis, kConcreteStep, "Uốn tại mặt cột theo " + dir,
                      "M = ∫ p·x trên công xôn; αm = M/(Rb·b·h0²) ≤ αR; ξ = 1 − √(1 − 2αm); As = ξ·Rb·b·h0/Rs ≥ "
                      "μmin·b·h0",
                      {Metres("l1", bend.l1), Kpa("p mép", bend.pEdge), Kpa("p mặt cột", bend.pFace), Knm("M", bend.M),
                       Kpa("Rb = γb1·Rb", m.Rb), Kpa("Rs", m.Rs), Metres("b", bw), Metres("h0", h0), Pure("ξ", xi, 4),
                       Pure("ξR", m.xiR, 4), V("As", As, "cm²", 2), V("As = M/(0,9·Rs·h0)", As09, "cm²", 2),
                       Pure("μmin (%)", mu * 100.0, 2), V("As,min", AsMin, "cm²", 2), V("As yêu cầu", AsReq, "cm²", 2)},
                      Pure("αm", alphaM, 4), Pure("αR", m.alphaR, 4), "<=");
        // αm, ξ, As and ξR are settled; μmin is not, so the row carries its
        // mark where μmin gives the steel area.
        const bool byMinimum = std::isfinite(As) && As < AsMin;
        Add(std::move(c), "TCVN 5574:2018, 8.1.2.2, CT (31)–(35); μmin: 10.3.1.1",
            byMinimum ? SourceMark::Unconfirmed : SourceMark::Confirmed, SourceMark::Unconfirmed,
            "reinforcement." + axis,
            "mô men từ áp lực tịnh thay cho áp lực toàn phần; As theo αm, ξ với h0 thay cho M/(0,9·Ra·HZM); kiểm tra "
            "ξR và μmin",
            tenth ? "μmin = 0,1 % (chặt hơn); cách đọc khác: 0,05 %" : "μmin = 0,05 %; cách đọc chặt hơn: 0,1 %");
        Marks({{tenth ? "μmin = 0,1 %" : "μmin = 0,05 %", SourceMark::Unconfirmed},
               {"μmin: 10.3.1.1", SourceMark::Unconfirmed}});
    }

    // Declared in the order the constructor fills them. The footing is only read after that, while
    // the result grows with each check.
    CurrentCodeInputs in_;
    Footing f_;
    CurrentCodeRun run_;
};

}  // namespace

CurrentCodeRun RunCurrentCodes(const Problem& p, const CurrentCodeInputs& in) { return CodeRun(p, in).Take(); }

// ---- JSON --------------------------------------------------------------------

namespace {

std::string Bool(bool b) { return b ? "true" : "false"; }
// Short names for the shared JSON writers. Each returns finished JSON text, so what they give must
// not be quoted a second time.
std::string Q(const std::string& s) { return JsonQuoted(s); }
std::string Num(double v) { return JsonNumberOrNull(v); }
// An input left open is written as null, just as a number that is not finite is.
std::string OptNum(const std::optional<double>& v) { return v ? Num(*v) : "null"; }

// The classic check a current one stands beside: the last of its id, or
// the row of the classic reinforcement table.
std::string ClassicJson(const std::string& id, const CalculationRecord& classic) {
    // Looked up in the classic run by the id stored with the current check, so the comparison
    // depends on both runs keeping these ids.
    const std::optional<ClassicSide> side = ClassicSideOf(id, classic);
    if (!side) {
        return "null";
    }
    // A row of the reinforcement table has a steel area but no limit and no verdict. The same keys
    // are still written, as null, so readers meet one shape.
    if (!side->check) {
        return "{\"id\": " + Q(id) + ", \"result\": " + RecordValueJson(side->result) +
               ", \"limit\": null, \"ratio\": null, \"holds\": null}";
    }
    const RecordCheck& c = *side->check;
    return "{\"id\": " + Q(id) + ", \"result\": " + RecordValueJson(c.result) + ", \"limit\": " +
           RecordValueJson(c.limit) + ", \"ratio\": " + Num(c.ratio) + ", \"holds\": " + Bool(c.holds) + "}";
}

}  // namespace

// Writes the run as one object: inputs, marks, checks, tables and notes. The commas are placed by
// hand, so a member added at the end of an object also needs a comma on the line before it.
std::string CurrentCodeJson(const CurrentCodeRun& run, const CalculationRecord& classic, int indent) {
    const CurrentCodeInputs& in = run.inputs;
    JsonLines j(indent);
    j.Line(0, "{");
    j.Line(1, "\"inputs\": {");
    // The second of each pair is ready JSON text, not a plain string, and is written as it stands.
    // The list is walked twice, for the values and for their marks.
    const std::vector<std::pair<std::string, std::string>> inputs = {
        {"concreteClass", Q(ConcreteClassName(in.concrete))},
        {"steelGrade", Q(SteelGradeName(in.steel))},
        {"gammaB1", Num(in.gammaB1)},
        {"m1", Num(in.m1)},
        {"m2", Num(in.m2)},
        {"ktc", Num(in.ktc)},
        {"n", Num(in.loadFactor)},
        {"barCentroid", Num(in.barCentroidM)},
        {"allowableSettlement", OptNum(in.allowableSettlementCm)},
        {"groundwaterDepth", OptNum(in.groundwaterDepthM)},
        {"waterUnitWeight", Num(in.waterUnitWeight)},
        {"cornerLimit", Q(CornerLimitText(in.cornerLimit))},
        {"punchingMoments", Q(PunchingMomentsText(in.punchingMoments))},
        {"minSteelRatio", Q(MinSteelRatioText(in.minSteelRatio))},
        {"acceptPartialContact", Bool(in.acceptPartialContact)},
        {"minPressureRatio", Bool(in.minPressureRatio)},
        {"coefficients", Q(BearingCoefficientsText(in.coefficients))},
    };
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        j.Line(2, Q(inputs[i].first) + ": " + inputs[i].second + JsonComma(i, inputs.size()));
    }
    j.Line(1, "},");
    std::string defaults = "\"defaults\": [";
    for (std::size_t i = 0; i < run.defaulted.size(); ++i) {
        defaults += (i ? ", " : "") + Q(run.defaulted[i]);
    }
    j.Line(1, defaults + "],");
    // The limit the run applied. The input of a similar name above may be null, when the limit
    // came from the problem.
    j.Line(1, "\"allowableSettlementCm\": " + Num(run.allowableSettlementCm) + ",");
    std::string inputMarks = "\"inputMarks\": {";
    bool first = true;
    for (const auto& [key, value] : inputs) {
        // Only inputs with a mark weaker than confirmed are listed, so a key that is absent here
        // reads as confirmed.
        if (const SourceMark m = InputMark(run, key); m != SourceMark::Confirmed) {
            // The comma depends on what has been written, not on the position in the list, because
            // confirmed inputs are left out.
            inputMarks += (first ? "" : ", ") + Q(key) + ": " + Q(SourceMarkText(m));
            first = false;
        }
    }
    j.Line(1, inputMarks + "},");
    j.Line(1, "\"checks\": [");
    for (std::size_t i = 0; i < run.checks.size(); ++i) {
        const CurrentCodeCheck& cc = run.checks[i];
        const RecordCheck& c = cc.check;
        j.Line(2, "{");
        // The shared members end with a comma, since the members that only a current-code check
        // has follow in the same object.
        RecordCheckMembers(j, 3, c, true);
        j.Line(3, "\"utilization\": " + Num(cc.utilization) + ",");
        j.Line(3, "\"clause\": " + Q(cc.clause) + ",");
        j.Line(3, "\"mark\": " + Q(SourceMarkText(cc.mark)) + ",");
        j.Line(3, "\"clauseMark\": " + Q(SourceMarkText(cc.clauseMark)) + ",");
        std::string marks = "\"marks\": [";
        for (std::size_t k = 0; k < cc.marks.size(); ++k) {
            marks += (k ? ", " : "") + std::string("{\"what\": ") + Q(cc.marks[k].what) +
                     ", \"mark\": " + Q(SourceMarkText(cc.marks[k].mark)) + "}";
        }
        j.Line(3, marks + "],");
        j.Line(3, "\"reading\": " + Q(cc.reading) + ",");
        j.Line(3, "\"difference\": " + Q(cc.difference) + ",");
        // The last member of the check, hence without a comma; null when the classic run has
        // nothing to set beside it.
        j.Line(3, "\"classic\": " + ClassicJson(cc.classicId, classic));
        j.Line(2, "}" + JsonComma(i, run.checks.size()));
    }
    j.Line(1, "],");
    j.Line(1, "\"tables\": [");
    for (std::size_t i = 0; i < run.tables.size(); ++i) {
        const RecordTable& t = run.tables[i];
        j.Line(2, "{");
        // Nothing follows the shared members of a table, so no comma is asked for.
        RecordTableMembers(j, 3, t, false);
        j.Line(2, "}" + JsonComma(i, run.tables.size()));
    }
    j.Line(1, "],");
    j.Line(1, "\"notes\": [");
    for (std::size_t i = 0; i < run.notes.size(); ++i) {
        j.Line(2, Q(run.notes[i]) + JsonComma(i, run.notes.size()));
    }
    j.Line(1, "]");
    j.Line(0, "}");
    return j.text;
}

}  // namespace fundo
