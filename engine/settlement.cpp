#include "settlement.h"

#include "engine_common.h"
#include "report.h"
#include "soil_profile.h"

namespace fundo {

namespace {

const std::string kRule = "  " + std::string(73, '~');

std::string PointRow(const SettlementPoint& pt) {
    return "  " + FormatInt(pt.k, 3) + " " + Spaces(6) + " " + Fix(pt.z, 6, 3) + " " + Spaces(10) + " " +
           Fix(pt.sigmaBt, 8, 3) + " " + Spaces(8) + " " + Fix(pt.sigmaGl, 8, 3);
}

std::string LayerRow(int k, double h, double sbtMean, double sglMean, double s) {
    return "  " + Spaces(3) + " " + FormatInt(k, 6) + " " + Spaces(6) + " " + Fix(h, 10, 3) + " " + Spaces(8) + " " +
           Fix(sbtMean, 8, 3) + " " + Spaces(8) + " " + Fix(sglMean, 8, 3) + " " + Fix(s, 8, 5);
}

// Bottom of an elementary layer starting at z: the nominal thickness, cut
// at the shallowest soil boundary strictly inside it.
double SliceBottom(const SoilProfile& soil, double z, double slice) {
    const double nominal = z + slice;
    double boundary = 0.0;
    for (const auto& layer : soil) {
        boundary += layer.thickness;
        if (boundary > z && boundary < nominal) {
            return boundary;
        }
    }
    return nominal;
}

}  // namespace

bool ComputeSettlement(Problem& p) {
    if (p.options.settlementMethod == 1) {
        return true;
    }
    const auto& w = p.work;
    auto& r = p.results;
    ReportFile rep = OpenReport(p, ".LUN", "Kết quả tính lún của móng đơn", true);
    rep.Line("3. Kết quả phân tích lún tại tâm móng");
    rep.Line(kRule);
    rep.Line("  " + PadLeft3("STT") + " " + PadLeft6("Lớp PT") + " " + PadLeft6("Độ sâu") + " " +
             PadLeft10("Chiều dày") + " " + PadLeft8("Usbt") + " " + PadLeft8("Usbttb") + " " + PadLeft8("Usgl") +
             " " + PadLeft8("Usgltb") + " " + PadLeft8("Độ lún"));
    rep.Line(kRule);

    const double pressure = w.Nz / w.F / 1.15 + w.meanUnitWeight * w.depth;
    const double pgl = pressure - SelfWeightStress(w.soil, w.depth);
    r.serviceBasePressure = Finite(pressure);
    r.additionalBasePressure = Finite(pgl);
    double S = 0.0;

    r.settlementPoints.clear();
    double z = w.depth;
    for (int k = 1;; ++k) {
        if (k > kMaxSettlementPoints) {
            StopNoConvergence();
        }
        const SettlementPoint point{k, z, SelfWeightStress(w.soil, z),
                                    pgl * CentreInfluenceFactor(w.BXM, w.AYM, z - w.depth)};
        r.settlementPoints.push_back(point);
        // Without additional pressure nothing settles: stop at the base.
        if (pgl <= 0.0 || (point.sigmaGl > 0.0 && point.sigmaGl < 0.1 * point.sigmaBt)) {
            break;
        }
        const double zb = Finite(SliceBottom(w.soil, z, w.sliceThickness));
        if (!(zb > z)) {
            StopNoConvergence();  // a slice too thin to move on at this depth
        }
        const double sbtBottom = SelfWeightStress(w.soil, zb);
        const double sglBottom = pgl * CentreInfluenceFactor(w.BXM, w.AYM, zb - w.depth);
        rep.Line(PointRow(point));
        const double h = zb - z;
        const double sbtMean = (point.sigmaBt + sbtBottom) / 2.0;
        const double sglMean = (point.sigmaGl + sglBottom) / 2.0;
        const double E = ModulusAt(w.soil, 0.5 * zb + 0.5 * z);
        const double Sk = 0.8 * h * sglMean / E;
        S += Sk;
        rep.Line(LayerRow(k, h, sbtMean, sglMean, Sk));
        z = zb;
    }
    const SettlementPoint& last = r.settlementPoints.back();
    r.pointCount = last.k;
    r.compressibleDepth = last.z - w.depth;
    r.totalSettlement = Finite(S);
    rep.Line(PointRow(last));
    rep.Line(kRule);
    rep.Line();
    const double cm = S * p.units.lengthToCm();
    rep.Line("      Độ lún tổng cộng của móng đơn = " + Fix2(cm) + " cm");
    rep.Line("      Phạm vi lún tính từ đáy móng = " + Fix2(r.compressibleDepth));
    rep.Line();
    const bool verdict = !(cm > w.allowableSettlement);
    if (!verdict) {
        for (int i = 0; i < 3; ++i) {
            rep.Line("  ***Độ lún tính toán lớn hơn độ lún cho phép");
        }
        rep.Line();
    }
    rep.Close();
    return verdict;
}

}  // namespace fundo
