#include "engine/settlement.h"

#include <algorithm>
#include <vector>

#include "engine/engine_common.h"
#include "engine/report.h"
#include "engine/soil_profile.h"

namespace fundo {

namespace {

const std::string kRule = "  " + std::string(73, '~');

// The decimals of the table: depths, thicknesses and stresses; the
// settlement of an elementary layer.
constexpr int kTableDecimals = 3;
constexpr int kLayerSettlementDecimals = 5;

// The rows are built by appending to one string: a table may hold 10,000
// of each.
std::string PointRow(const SettlementPoint& pt) {
    std::string row;
    row.reserve(64);
    constexpr int T = kTableDecimals;
    row.append("  ").append(FormatInt(pt.k, 3)).append(8, ' ').append(FiniteFixed(pt.z, 6, T)).append(12, ' ');
    row.append(FiniteFixed(pt.sigmaBt, 8, T)).append(10, ' ').append(FiniteFixed(pt.sigmaGl, 8, T));
    return row;
}

std::string LayerRow(int k, double h, double sbtMean, double sglMean, double s) {
    std::string row;
    row.reserve(88);
    constexpr int T = kTableDecimals;
    row.append(6, ' ').append(FormatInt(k, 6)).append(8, ' ').append(FiniteFixed(h, 10, T)).append(10, ' ');
    row.append(FiniteFixed(sbtMean, 8, T)).append(10, ' ').append(FiniteFixed(sglMean, 8, T));
    row.append(1, ' ').append(FiniteFixed(s, 8, kLayerSettlementDecimals));
    return row;
}

// The soil profile walked downwards: the queries of the settlement table
// come at ever greater depths, so each keeps a cursor instead of walking
// the layers from the top for every point. The sums are accumulated in the
// same order as the profile queries do, so the values are the same to the
// last bit.
class ProfileWalk {
public:
    explicit ProfileWalk(const SoilProfile& soil) : soil_(soil) {
        double top = 0.0;
        double sigma = 0.0;
        for (const auto& layer : soil) {
            tops_.push_back(top);
            sigmas_.push_back(sigma);
            sigma += layer.unitWeight * layer.thickness;
            top += layer.thickness;
            bottoms_.push_back(top);
        }
    }

    // LayerAt: 1 + the number of layer bottoms above z, capped at the last.
    std::size_t LayerAt(double z, std::size_t& cursor) const {
        while (cursor < bottoms_.size() && bottoms_[cursor] < z) {
            ++cursor;
        }
        return cursor < bottoms_.size() ? cursor : bottoms_.size() - 1;
    }

    double SelfWeightStress(double z, std::size_t& cursor) const {
        const std::size_t i = LayerAt(z, cursor);
        return sigmas_[i] + soil_[i].unitWeight * (z - tops_[i]);
    }

    double ModulusAt(double z, std::size_t& cursor) const { return soil_[LayerAt(z, cursor)].modulus; }

    // Bottom of an elementary layer starting at z: the nominal thickness,
    // cut at the shallowest soil boundary strictly inside it.
    double SliceBottom(double z, double slice, std::size_t& cursor) const {
        const double nominal = z + slice;
        while (cursor < bottoms_.size() && !(bottoms_[cursor] > z)) {
            ++cursor;
        }
        if (cursor < bottoms_.size() && bottoms_[cursor] < nominal) {
            return bottoms_[cursor];
        }
        return nominal;
    }

private:
    const SoilProfile& soil_;
    std::vector<double> tops_;
    std::vector<double> sigmas_;
    std::vector<double> bottoms_;
};

bool ExceedsAllowance(const Problem& p, double settlement) {
    return settlement * p.units.lengthToCm() > p.work.allowableSettlement;
}

}  // namespace

SettlementRun::SettlementRun(Problem& p) {
    if (p.options.settlementMethod == SettlementMethod::NotComputed) {
        return;
    }
    computed_ = true;
    const auto& w = p.work;
    auto& r = p.results;
    const double sbtBase = SelfWeightStress(w.soil, w.depth);
    const double pressure = w.Nz / w.F / 1.15 + w.meanUnitWeight * w.depth;
    const double pgl = pressure - sbtBase;
    r.serviceBasePressure = pressure;
    r.additionalBasePressure = pgl;
    // A larger base moves the additional pressure towards its value under
    // an infinite base, never beyond it, and spreads it deeper: the
    // settlement with the smaller of the two pressures and this base's
    // influence factors is a floor for every larger base.
    const double pglLow = std::min(pgl, w.meanUnitWeight * w.depth - sbtBase);
    bool floorEnded = !(pglLow > 0.0);
    double floor = 0.0;

    r.settlementPoints.clear();
    slices_.reserve(r.settlementPoints.capacity());  // the last run's size is a good guess
    const ProfileWalk walk(w.soil);
    std::size_t stressCursor = 0;
    std::size_t modulusCursor = 0;
    std::size_t sliceCursor = 0;
    double z = w.depth;
    double sbt = sbtBase;
    double alpha = CentreInfluenceFactor(w.BXM, w.AYM, 0.0);
    for (int k = 1;; ++k) {
        if (k > kMaxSettlementPoints) {
            stopped_ = true;
            break;
        }
        const SettlementPoint point{k, z, sbt, pgl * alpha};
        r.settlementPoints.push_back(point);
        // Without additional pressure nothing settles: stop at the base.
        if (pgl <= 0.0 || (point.sigmaGl > 0.0 && point.sigmaGl < 0.1 * point.sigmaBt)) {
            break;
        }
        const double floorTop = pglLow * alpha;
        if (floorTop > 0.0 && floorTop < 0.1 * sbt) {
            floorEnded = true;
        }
        const double zb = walk.SliceBottom(z, w.sliceThickness, sliceCursor);
        if (!std::isfinite(zb) || !(zb > z)) {
            stopped_ = true;  // a slice too thin to move on at this depth
            break;
        }
        const double sbtBottom = walk.SelfWeightStress(zb, stressCursor);
        const double alphaBottom = CentreInfluenceFactor(w.BXM, w.AYM, zb - w.depth);
        const double h = zb - z;
        const double E = walk.ModulusAt(0.5 * zb + 0.5 * z, modulusCursor);
        const double sglMean = (point.sigmaGl + pgl * alphaBottom) / 2.0;
        const double Sk = 0.8 * h * sglMean / E;
        slices_.push_back({h, (sbt + sbtBottom) / 2.0, sglMean, Sk});
        total_ += Sk;
        if (!floorEnded) {
            floor += 0.8 * h * ((floorTop + pglLow * alphaBottom) / 2.0) / E;
        }
        z = zb;
        sbt = sbtBottom;
        alpha = alphaBottom;
    }
    const SettlementPoint& last = r.settlementPoints.back();
    r.pointCount = last.k;
    r.compressibleDepth = last.z - w.depth;
    r.totalSettlement = total_;
    if (!std::isfinite(total_) || !std::isfinite(pgl) || !std::isfinite(pressure)) {
        stopped_ = true;
    }
    if (stopped_ || ExceedsAllowance(p, total_)) {
        // A small margin keeps rounding from declaring a reachable size hopeless.
        outcome_ = !stopped_ && ExceedsAllowance(p, floor * (1.0 + 1e-9)) ? SettlementOutcome::ExceedsForEveryLargerBase
                                                                          : SettlementOutcome::Exceeds;
    }
}

void SettlementRun::WriteReport(Problem& p, ReportSet& reports) const {
    if (!computed_) {
        return;
    }
    const auto& r = p.results;
    ReportFile rep = OpenReport(p, reports, ".LUN", "Kết quả tính lún của móng đơn", true);
    // The table is recorded as the report prints it, row by row: a table
    // stopped on a value that is not finite ends where the report ends.
    CalculationRecord& record = reports.record();
    const std::string L = LengthUnitText(p.units);
    const std::string stress = StressUnitText(p.units);
    const int T = kTableDecimals;
    RecordTable points{"settlement.points",
                       "Các điểm tính lún tại tâm móng",
                       {{"STT", 0, "", 0}, {"Độ sâu", 0, L, T}, {"Usbt", 0, stress, T}, {"Usgl", 0, stress, T}},
                       {}};
    RecordTable layers{"settlement.layers",
                       "Các lớp phân tố",
                       {{"Lớp PT", 0, "", 0},
                        {"Chiều dày", 0, L, T},
                        {"Usbttb", 0, stress, T},
                        {"Usgltb", 0, stress, T},
                        {"Độ lún", 0, L, kLayerSettlementDecimals}},
                       {}};
    auto pointRow = [&](const SettlementPoint& pt) {
        points.rows.push_back({static_cast<double>(pt.k), pt.z, pt.sigmaBt, pt.sigmaGl});
    };
    auto keepTables = [&]() {
        record.tables.push_back(std::move(points));
        record.tables.push_back(std::move(layers));
    };
    auto stop = [&]() {
        keepTables();
        rep.Close();
        StopNoConvergence();
    };
    if (!std::isfinite(r.serviceBasePressure) || !std::isfinite(r.additionalBasePressure)) {
        stop();
    }
    rep.Line("3. Kết quả phân tích lún tại tâm móng");
    rep.Line(kRule);
    rep.Line("  " + PadLeft3("STT") + " " + PadLeft6("Lớp PT") + " " + PadLeft6("Độ sâu") + " " +
             PadLeft10("Chiều dày") + " " + PadLeft8("Usbt") + " " + PadLeft8("Usbttb") + " " + PadLeft8("Usgl") + " " +
             PadLeft8("Usgltb") + " " + PadLeft8("Độ lún"));
    rep.Line(kRule);
    auto finitePoint = [](const SettlementPoint& pt) {
        return std::isfinite(pt.z) && std::isfinite(pt.sigmaBt) && std::isfinite(pt.sigmaGl);
    };
    for (std::size_t i = 0; i < slices_.size(); ++i) {
        const Slice& s = slices_[i];
        const SettlementPoint& pt = r.settlementPoints[i];
        if (!finitePoint(pt) || !std::isfinite(s.h) || !std::isfinite(s.sbtMean) || !std::isfinite(s.sglMean) ||
            !std::isfinite(s.s)) {
            stop();
        }
        rep.Line(PointRow(pt));
        rep.Line(LayerRow(pt.k, s.h, s.sbtMean, s.sglMean, s.s));
        pointRow(pt);
        layers.rows.push_back({static_cast<double>(pt.k), s.h, s.sbtMean, s.sglMean, s.s});
    }
    const SettlementPoint& last = r.settlementPoints.back();
    if (stopped_ || !finitePoint(last)) {
        stop();
    }
    rep.Line(PointRow(last));
    pointRow(last);
    keepTables();
    rep.Line(kRule);
    rep.Line();
    const double cm = total_ * p.units.lengthToCm();
    rep.Line("      Độ lún tổng cộng của móng đơn = " + FiniteTwoDecimals(cm) + " cm");
    rep.Line("      Phạm vi lún tính từ đáy móng = " + FiniteTwoDecimals(r.compressibleDepth));
    rep.Line();
    RecordCheck check;
    check.id = "settlement";
    check.step = record.step;
    check.name = "Độ lún tổng cộng của móng đơn so với độ lún cho phép";
    check.formula = "S = Σ 0.8·hi·Usgltb,i/Ei ≤ [S]";
    // The stresses at the base are the table's first row (the influence
    // factor is 1 there); the count of layers is the last layer row's number.
    const SettlementPoint& top = r.settlementPoints.front();
    check.values = {
        {"Usbt tại đáy móng", top.sigmaBt, stress, T},
        {"Áp lực đáy móng", r.serviceBasePressure, stress},
        {"Áp lực gây lún", r.additionalBasePressure, stress, top.sigmaGl == r.additionalBasePressure ? T : -1},
        {"Phạm vi lún tính từ đáy móng", r.compressibleDepth, L, kFieldDecimals},
        {"Số lớp phân tố", static_cast<double>(slices_.size()), "", slices_.empty() ? -1 : 0}};
    check.result = {"S", cm, "cm", kFieldDecimals};
    check.limit = {"[S]", p.work.allowableSettlement, "cm"};
    check.comparison = "<=";
    check.ratio = p.work.allowableSettlement / cm;
    check.holds = !ExceedsAllowance(p, total_);
    record.checks.push_back(std::move(check));
    if (ExceedsAllowance(p, total_)) {
        for (int i = 0; i < 3; ++i) {
            rep.Line("  ***Độ lún tính toán lớn hơn độ lún cho phép");
        }
        rep.Line();
    }
    rep.Close();
}

bool ComputeSettlement(Problem& p, ReportSet& reports) {
    const SettlementRun run(p);
    run.WriteReport(p, reports);
    return run.outcome() == SettlementOutcome::Holds;
}

}  // namespace fundo
