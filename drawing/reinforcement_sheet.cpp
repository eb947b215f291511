#include "drawing/reinforcement_sheet.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "drawing/rebar_schedule.h"
#include "drawing/stress_diagram.h"
#include "model/numbers.h"
#include "model/text.h"

namespace fundo {

namespace {

// Tie levels above the bottom bars, in centimetres (100 mm, then every
// 150 mm), converted to the problem's length unit like the cover.
constexpr double kFirstTieCm = rebar::kFirstTieMm / 10.0;
constexpr double kTiePitchCm = rebar::kTiePitchMm / 10.0;
// Lean concrete below the footing, 10 cm.
constexpr double kLeanConcreteCm = rebar::kLeanConcreteMm / 10.0;
// A tie is drawn at most this many times however small the scale: far
// beyond any readable drawing, and a bound on the loop.
constexpr int kMaxTies = 10000;

double Finite(double v) { return std::isfinite(v) ? v : 0.0; }

// Centimetres per length unit; metres when the unit gives no usable factor.
double CentimetresPerUnit(const Problem& p) {
    const double f = p.units.lengthToCm();
    return f > 0.0 && std::isfinite(f) ? f : 100.0;
}

// A size as the sheet writes it: millimetres, no decimals.
std::string SizeText(double v, double f) { return Trim(FormatFixed(v * f * 10.0, 6, 0)); }

std::string BarLabel(int count, int diameter) {
    return std::to_string(count) + "—" + std::to_string(diameter);
}

FontStyle Tahoma(int points, bool bold = false) {
    FontStyle f;
    f.family = "Tahoma";
    f.pointSize = points;
    f.bold = bold;
    return f;
}

FontStyle Lettering(int points) {
    FontStyle f;
    f.family = "vnMono";
    f.pointSize = points;
    return f;
}

bool DowelsDrawn(const SheetInput& in) { return in.dowels && in.params.dowelCount >= 4; }

class SheetPainter {
public:
    SheetPainter(const SheetInput& in, const SheetMetrics& m, int width, int height, Canvas& canvas)
        : in_(in), w_(in.problem.work), m_(m), c_(canvas), width_(width), height_(height) {
        f_ = CentimetresPerUnit(in.problem);
        cover_ = DowelCover(in.problem);
        circular_ = in.problem.options.footingShape == FootingShape::CircularColumn;
        cx_ = width / 2;
        cy_ = height / 2;
        qx_ = cx_ / 2;
        qy_ = cy_ / 2;
        const double bxm = w_.BXM, aym = w_.AYM;
        if (bxm > 0.0 && aym > 0.0 && std::isfinite(bxm) && std::isfinite(aym)) {
            s_ = std::min(qx_ / bxm, qy_ / aym);
            if (!std::isfinite(s_)) s_ = 0.0;
        }
    }

    void Plan();
    void Section(bool alongBXM);
    void Schedule();
    // The schedule's reference point: x0 and Y0 of its layout (the printed
    // schedule moves right and stands lower). Leaves the large font set.
    DrawPoint ScheduleOrigin();
    void Notes();
    void PrintFrame();

private:
    // A length of the problem on the sheet.
    int S(double v) const { return DeviceCoord(Finite(v) * s_); }
    static int N(double v) { return DeviceCoord(v); }
    // A start plus a multiple of a step, kept in range however many steps.
    static int Step(int start, long long count, int step) {
        return static_cast<int>(std::clamp<long long>(start + count * step, -kMaxDeviceCoord, kMaxDeviceCoord));
    }

    PenStyle Thin() const { return {kBlack, m_.thinPen}; }
    PenStyle Thick() const { return {kBlack, m_.thickPen}; }
    void Normal() { c_.SetFont(Tahoma(m_.normalFont)); }
    int Th() const { return c_.TextHeight("1"); }
    std::string Size(double v) const { return SizeText(v, f_); }

    void TextAt(int x, int y, const std::string& s) { c_.Text({x, y}, s); }
    void HTick(int x, int y) { c_.Line({x - m_.k, y + m_.k}, {x + m_.k, y - m_.k}); }
    void VTick(int x, int y) { c_.Line({x - m_.k, y - m_.k}, {x + m_.k, y + m_.k}); }
    void Slash(int x, int y) { c_.Line({x - m_.p, y + m_.p}, {x + m_.p, y - m_.p}); }
    // A vertical dimension's text, turned to read upwards, its left edge at
    // `left` and centred on `middle`.
    void TurnedText(int left, int middle, const std::string& s);
    // Dimension lines: the measured points a and b, the dimension line at
    // `at`, extension lines from `extFrom` to `extTo`.
    void HorizontalDimension(int a, int b, int at, int extFrom, int extTo);
    void VerticalDimension(int a, int b, int at, int extFrom, int extTo);
    // A circle of diameter 2 th from `left`, centred on `y`, with the mark.
    void MarkCircle(int left, int y, int th, const char* mark);
    void Dot(int x, int y, int before, int after);

    void PlanColumn(int xc, int yc, int L, int T, int R, int B);
    void PlanBars(int L, int B, int xm, int ym);

    const SheetInput& in_;
    const WorkingValues& w_;
    const SheetMetrics& m_;
    Canvas& c_;
    int width_, height_;
    double f_ = 100.0;
    double cover_ = 0.025;
    bool circular_ = false;
    int cx_ = 0, cy_ = 0, qx_ = 0, qy_ = 0;
    double s_ = 0.0;
};

void SheetPainter::TurnedText(int left, int middle, const std::string& s) {
    FontStyle turned = c_.Font();
    turned.escapement = 900;
    c_.SetFont(turned);
    TextAt(left, middle + c_.TextWidth(s) / 2, s);
    turned.escapement = 0;
    c_.SetFont(turned);
}

void SheetPainter::HorizontalDimension(int a, int b, int at, int extFrom, int extTo) {
    c_.Line({a - m_.g, at}, {b + m_.g, at});
    c_.Line({a, extFrom}, {a, extTo});
    c_.Line({b, extFrom}, {b, extTo});
    HTick(a, at);
    HTick(b, at);
}

void SheetPainter::VerticalDimension(int a, int b, int at, int extFrom, int extTo) {
    c_.Line({at, a - m_.g}, {at, b + m_.g});
    c_.Line({extFrom, a}, {extTo, a});
    c_.Line({extFrom, b}, {extTo, b});
    VTick(at, a);
    VTick(at, b);
}

void SheetPainter::MarkCircle(int left, int y, int th, const char* mark) {
    c_.Ellipse({left, y - th}, {left + 2 * th, y + th});
    TextAt(left + th - c_.TextWidth(mark) / 2, y - c_.TextHeight(mark) / 2, mark);
}

void SheetPainter::Dot(int x, int y, int before, int after) {
    c_.Ellipse({x - before, y - before}, {x + after, y + after});
}

void SheetPainter::PrintFrame() {
    c_.SetFont(Tahoma(30));
    const int wM = c_.TextWidth("M");
    const int th = Th();
    TextAt(wM, height_ - th, std::string(kPrintTitleCompany) + kPrintTitleProduct + kSheetPrintTitle);
    c_.SetPen({kBlack, m_.thinPen});
    c_.SetBrush({kWhite, true});
    c_.Rectangle({wM, th}, {width_ - wM, height_ - th});
    c_.SetBrush({kWhite, false});
}

void SheetPainter::Plan() {
    const int g = m_.g, t = m_.t, e = m_.e, h = m_.h, mk = m_.m;
    const int L = qx_ - S(w_.BXM / 2), R = qx_ + S(w_.BXM / 2);
    const int T = qy_ - S(w_.AYM / 2), B = qy_ + S(w_.AYM / 2);
    const int xm = (L + R) / 2, ym = (T + B) / 2;

    c_.SetPen(Thin());
    c_.Rectangle({L, T}, {R, B});

    // Section-cut marks.
    c_.SetPen(Thick());
    c_.SetFont(Tahoma(m_.largeFont, true));
    int th = Th();
    c_.Line({xm, T - g - mk}, {xm, T - g});
    c_.Line({xm, B + g + e}, {xm, B + g + e + mk});
    TextAt(xm + g, T - g - N(mk / 2.0) - th / 2, "2");
    TextAt(xm + g, B + g + e + N(mk / 2.0) - th / 2, "2");
    c_.Line({L - g, ym}, {L - g - mk, ym});
    c_.Line({R + g + e, ym}, {R + g + e + mk, ym});
    const int half2 = c_.TextWidth("2") / 2;
    TextAt(L - g - N(mk / 2.0) - half2, ym - h - th, "1");
    TextAt(R + g + e + N(mk / 2.0) - half2, ym - h - th, "1");

    // Footing dimensions.
    c_.SetPen(Thin());
    Normal();
    HorizontalDimension(L, R, B + g + t, B + g, B + g + e);
    const std::string bxm = Size(w_.BXM);
    TextAt(xm - c_.TextWidth(bxm) / 2, B + g + t - h - c_.TextHeight(bxm), bxm);
    VerticalDimension(T, B, R + g + t, R + g, R + g + e);
    const std::string aym = Size(w_.AYM);
    TurnedText(R + g + t - h - c_.TextHeight(aym), ym, aym);

    const int xc = qx_ + S(w_.ex), yc = qy_ - S(w_.ey);
    PlanColumn(xc, yc, L, T, R, B);
    if (in_.params.configChosen) {
        PlanBars(L, B, xm, ym);
    }
}

void SheetPainter::PlanColumn(int xc, int yc, int L, int T, int R, int B) {
    const int g = m_.g, t = m_.t, e = m_.e;
    const double c = cover_;
    const bool dowels = DowelsDrawn(in_);
    const int n = in_.params.dowelCount;
    int Lc, Rc, Tc, Bc;
    c_.SetPen(Thin());
    if (!circular_) {
        Lc = xc - S(w_.BXC / 2);
        Rc = xc + S(w_.BXC / 2);
        Tc = yc - S(w_.AYC / 2);
        Bc = yc + S(w_.AYC / 2);
        c_.Rectangle({Lc, Tc}, {Rc, Bc});
        if (in_.params.slopedTop) {
            c_.Line({Lc, Tc}, {L, T});
            c_.Line({Lc, Bc}, {L, B});
            c_.Line({Rc, Tc}, {R, T});
            c_.Line({Rc, Bc}, {R, B});
        }
        if (dowels) {
            const int tx = S(w_.BXC / 2 - c), ty = S(w_.AYC / 2 - c);
            c_.Rectangle({xc - tx, yc - ty}, {xc + tx, yc + ty});
            c_.SetPen(Thick());
            c_.SetBrush({kBlack, false});
            const int nh = n / 2;
            const int step = nh > 1 ? DeviceCoord((w_.BXC - 3 * c) * s_ / (nh - 1)) : 0;
            const int x0 = xc - S(w_.BXC / 2 - 1.5 * c);
            const int top = yc - S(w_.AYC / 2 - 1.5 * c), bottom = yc + S(w_.AYC / 2 - 1.5 * c);
            for (int i = 0; i < nh; ++i) {
                const int x = Step(x0, i, step);
                // Dowels closer than a device unit (or beyond the range) draw once.
                if (i > 0 && x == Step(x0, i - 1, step)) continue;
                Dot(x, top, 1, 2);
                Dot(x, bottom, 1, 2);
            }
            c_.SetBrush({kWhite, false});
        }
    } else {
        const int r = S(w_.DZC / 2);
        Lc = xc - r;
        Rc = xc + r;
        Tc = yc - r;
        Bc = yc + r;
        c_.Ellipse({Lc, Tc}, {Rc, Bc});
        if (dowels) {
            const int rt = S(w_.DZC / 2 - c);
            c_.Ellipse({xc - rt, yc - rt}, {xc + rt, yc + rt});
            c_.SetPen(Thick());
            c_.SetBrush({kBlack, false});
            const double rho = Finite((w_.DZC / 2 - c) * s_ - m_.roundDowelInset);
            DrawPoint previous{};
            for (int j = 0; j < n; ++j) {
                const double theta = j * 2.0 * std::numbers::pi / n;
                const DrawPoint d{xc - N(rho * std::cos(theta)), yc - N(rho * std::sin(theta))};
                // Dowels closer than a device unit draw once.
                if (j == 0 || !(d == previous)) Dot(d.x, d.y, m_.roundDowelBefore, m_.roundDowelAfter);
                previous = d;
            }
            c_.SetBrush({kWhite, false});
        }
    }

    // Column dimensions.
    c_.SetPen(Thin());
    Normal();
    const int th = Th();
    const int level = Tc - (m_.printer ? 5 : 3) * g;
    HorizontalDimension(Lc, Rc, level, Tc - g, Tc - g - e);
    const std::string width = Size(circular_ ? w_.DZC : w_.BXC);
    TextAt((Lc + Rc) / 2 - c_.TextWidth(width) / 2, level - th, width);
    if (!circular_) {
        VerticalDimension(Tc, Bc, Rc + g + t, Rc + g, Rc + g + e);
        TurnedText(Rc + g + t - th, (Tc + Bc) / 2, Size(w_.AYC));
    }
}

void SheetPainter::PlanBars(int L, int B, int xm, int ym) {
    const int g = m_.g, p = m_.p;
    const int xL = L, xR = xm, yT = ym, yB = B;
    const int wq = xR - xL, hq = yB - yT;
    const bool printer = m_.printer;

    c_.SetPen(Thin());
    c_.Line({xL, yT}, {xR, yB});

    // Bars along AYM, seen lengthwise as vertical lines.
    const int ys = yT + N((hq - p - g) * (printer ? 3.7 : 4.4) / 6);
    for (int i = 0; i < 4; ++i) {
        const int x = xL + g + N(wq / 5.0) * i, y = yT + g + N(hq / 5.0) * i;
        c_.SetPen(Thick());
        c_.Line({x, y}, {x, yB - p});
        if (i < 2) {
            c_.SetPen(Thin());
            Slash(x, ys);
        }
    }
    // Bars along BXM, horizontal lines.
    const int xs = xL + N((wq - p - g) * (printer ? 4.5 : 3.5) / 7);
    for (int i = 0; i < 6; ++i) {
        const int x = xL + g + N(wq / 7.0) * i, y = yT + g + N(hq / 7.0) * i;
        c_.SetPen(Thick());
        c_.Line({x, y}, {xL + p, y});
        if (i == 5 || (i == 4 && !printer)) {
            c_.SetPen(Thin());
            Slash(xs, y);
        }
    }

    c_.SetPen(Thin());
    Normal();
    const int th = Th();
    const std::string label2 = BarLabel(in_.params.countBXM, in_.params.diameterBXM);
    const std::string label1 = BarLabel(in_.params.countAYM, in_.params.diameterAYM);
    c_.SetFont(Lettering(m_.normalFont));
    const int tau2 = c_.TextWidth(" " + label2 + " ");
    const int tau1 = c_.TextWidth(" " + label1 + " ");
    const int wLabel1 = c_.TextWidth(label1);

    // Mark 2: down from the slashes of the bars along BXM, then left.
    const int K = g + m_.e + m_.t + m_.m;
    const int y2 = yB + K;
    const int x2 = xL - N((wq - p - g) * 4.5 / 7) - tau2;
    c_.Line({xs, (2 * yB + yT - (printer ? 0 : 3)) / 3}, {xs, y2});
    c_.Line({xs, y2}, {x2, y2});
    if (printer) {
        TextAt(xL - N((wq - p - g) * 4.5 / 7), yB + K - th, label2);
    } else {
        TextAt(xL - N((wq - p - g) * 4.0 / 7), y2 - N(1.1 * th), label2);
    }
    Normal();
    MarkCircle(x2, y2, th, "2");

    // Mark 1: left from the slashes of the bars along AYM.
    c_.Line({(2 * xL + xR + (printer ? 0 : 9)) / 3, ys}, {xL - tau1, ys});
    c_.SetFont(Lettering(m_.normalFont));
    TextAt(xL - wLabel1, ys - th, label1);
    Normal();
    MarkCircle(xL - tau1 - 2 * th, ys, th, "1");
}

// Section 1-1 cuts along BXM (bottom left), section 2-2 along AYM (top
// right); `alongBXM` picks the sizes, the offset and the roles of the bars.
void SheetPainter::Section(bool alongBXM) {
    const int g = m_.g, t = m_.t, e = m_.e, h = m_.h, p = m_.p;
    const double c = cover_;
    const double size = alongBXM ? w_.BXM : w_.AYM;
    const double offset = alongBXM ? w_.ex : w_.ey;
    const double wc = circular_ ? w_.DZC : (alongBXM ? w_.BXC : w_.AYC);
    const int centreX = alongBXM ? qx_ : qx_ + cx_;
    const int centreY = alongBXM ? qy_ + cy_ : qy_;
    const int L = centreX - S(size / 2), R = centreX + S(size / 2);
    const int T = centreY - S(w_.HZM / 2), B = centreY + S(w_.HZM / 2);
    const int xm = (L + R) / 2;
    const bool sloped = in_.params.slopedTop;
    const int V = S(w_.HZM - in_.params.stepHeight);

    // Outline.
    c_.SetPen(Thin());
    if (!sloped) {
        c_.Rectangle({L, T}, {R, B});
    } else {
        const DrawPoint outline[] = {{L + S(size / 2 + offset - wc / 2), T},
                                     {L, T + V},
                                     {L, B},
                                     {R, B},
                                     {R, T + V},
                                     {R - S(size / 2 - offset - wc / 2), T}};
        c_.Polyline(outline);
    }

    // Lean concrete and its hatch, within the sheet.
    const int M = S(kLeanConcreteCm / f_);
    const DrawPoint lean[] = {{L, B}, {L - M, B}, {L - M, B + M}, {R + M, B + M}, {R + M, B}, {R, B}};
    c_.Polyline(lean);
    const int pitch = std::max(1, m_.hatchPitch);
    const int from = std::max(L - M, -pitch), to = std::min(R + M, width_ + pitch);
    int x = from - ((from % pitch) + pitch) % pitch;
    if (x < from) x += pitch;
    for (; x <= to; x += pitch) {
        c_.Line({x, B}, {x, B + M});
    }

    // Size below, height on the right.
    Normal();
    HorizontalDimension(L, R, B + 3 * g + t, B + 3 * g, B + 3 * g + e);
    const std::string sizeText = Size(size);
    TextAt(xm - c_.TextWidth(sizeText) / 2, B + 3 * g + t - h - c_.TextHeight(sizeText), sizeText);
    const int hx = R + 2 * g + t;
    const int th = Th();
    if (sloped && alongBXM) {
        VerticalDimension(T + V, B, hx, R + 2 * g, R + 2 * g + e);
        TurnedText(hx - th, (T + V + B) / 2, Size(in_.params.stepHeight));
    } else {
        VerticalDimension(T, B, hx, R + 2 * g, R + 2 * g + e);
        TurnedText(hx - th, (T + B) / 2, Size(w_.HZM));
    }

    // Column stub with its break line.
    const int mw = N(wc / 6 * s_);
    const int Lc = xm + S(offset) - S(wc / 2), Rc = xm + S(offset) + S(wc / 2);
    const DrawPoint stub[] = {{Lc, T},
                              {Lc, T - m_.zs},
                              {Lc + 2 * mw, T - m_.zs},
                              {Lc + 2 * mw, T - m_.zu},
                              {Lc + 4 * mw, T - m_.zd},
                              {Lc + 4 * mw, T - m_.zs},
                              {Rc, T - m_.zs},
                              {Rc, T}};
    c_.Polyline(stub);
    const int widthLevel = T - (m_.printer ? 9 : 6) * g;
    const int widthExt = T - (m_.printer ? 5 : 4) * g;
    HorizontalDimension(Lc, Rc, widthLevel, widthExt, widthExt - e);
    const std::string wcText = Size(wc);
    TextAt((Lc + Rc) / 2 - c_.TextWidth(wcText) / 2, widthLevel - th, wcText);

    // Title.
    c_.SetFont(Tahoma(m_.largeFont, true));
    const char* title = alongBXM ? " 1-1 " : " 2-2 ";
    const int titleLevel = T - (m_.printer ? 13 : 10) * g;
    const int tw = c_.TextWidth(title);
    TextAt(xm - tw / 2, titleLevel - Th(), title);
    c_.SetPen(Thick());
    c_.Line({xm - tw / 2, titleLevel}, {xm + tw / 2, titleLevel});

    if (!in_.params.configChosen) {
        return;
    }
    const DrawingParameters& dp = in_.params;
    const double P = (B - T) / 5.0;
    // Along BXM the bars along BXM are the upper layer seen lengthwise and
    // the bars along AYM the dots; along AYM the other way round. The bars
    // along BXM lie p above the bars along AYM in both.
    const int lineY = T + N(alongBXM ? 4 * P - p : 4 * P);
    const int dotY = T + N(alongBXM ? 4 * P : 4 * P - p);
    const int dotCount = alongBXM ? dp.countAYM : dp.countBXM;
    c_.SetPen(Thick());
    c_.Line({L + g, lineY}, {R - g, lineY});

    // A count of 1 leaves no spacing: one dot at the first place.
    const double Q = dotCount > 1 ? Finite(static_cast<double>(R - L - 4 * g) / (dotCount - 1)) : 0.0;
    c_.SetBrush({kBlack, false});
    int lastDot = L + 2 * g;
    for (int i = 0; i < dotCount; ++i) {
        const int dx = L + 2 * g + N(i * Q);
        if (i == 0 || dx != lastDot) Dot(dx, dotY, m_.dotBefore, m_.dotAfter);
        lastDot = dx;
    }
    c_.SetBrush({kWhite, false});

    if (DowelsDrawn(in_)) {
        const int nh = dp.dowelCount / 2;
        const int barLevel = T + N(4 * P - p);
        const double firstTie = kFirstTieCm / f_ * s_;
        const double tiePitch = kTiePitchCm / f_ * s_;
        auto ties = [&](int x1, int x2) {
            c_.SetPen(Thin());
            int previous = 0;
            for (int j = 0; j < kMaxTies; ++j) {
                const int y = T + N(4 * P - p - firstTie - j * tiePitch);
                if (j == 0 || y != previous) c_.Line({x1, y}, {x2, y});
                previous = y;
                if (!(T - m_.zw <= barLevel - (j + 1) * tiePitch)) break;
            }
        };
        int lastDowel = 0;
        bool anyDowel = false;
        auto dowel = [&](int dx) {
            if (anyDowel && dx == lastDowel) return;  // closer than a device unit
            c_.Line({dx, barLevel}, {dx, T - m_.zw});
            lastDowel = dx;
            anyDowel = true;
        };
        Normal();
        const int thN = Th();
        const std::string label3 = BarLabel(dp.dowelCount, dp.dowelDiameter);
        c_.SetFont(Lettering(m_.normalFont));
        const int tau3 = c_.TextWidth(" " + label3 + "  ");
        const int wLabel3 = c_.TextWidth(label3);
        const int ly = T - m_.zl;
        // The label's text and circle at the left of the section.
        auto label = [&] {
            c_.SetFont(Lettering(m_.normalFont));
            TextAt(L - wLabel3, ly - thN, label3);
            Normal();
            MarkCircle(L - tau3 - 2 * thN, ly, thN, "3");
        };
        const double faceOffset = size / 2 + offset;
        if (alongBXM) {
            int x1, lastLine, lastSlash;
            if (!circular_) {
                x1 = L + S(faceOffset - wc / 2 + 1.5 * c);
                const int step = nh > 1 ? DeviceCoord((wc - 3 * c) * s_ / (nh - 1)) : 0;
                lastLine = Step(x1, nh - 1, step);
                lastSlash = lastLine;
                ties(x1, lastLine);
                c_.SetPen(Thick());
                for (int i = 0; i < nh; ++i) dowel(Step(x1, i, step));
            } else {
                x1 = L + S(faceOffset - wc / 2 + 1.5 * c);
                const int step = nh > 0 ? DeviceCoord((wc - 3 * c) * s_ / nh) : 0;
                lastLine = Step(x1, nh, step);
                ties(x1, lastLine);
                c_.SetPen(Thick());
                for (int i = 0; i <= nh; ++i) dowel(Step(x1, i, step));
                lastSlash = Step(x1, nh - 1, nh > 1 ? DeviceCoord((wc - 3 * c) * s_ / (nh - 1)) : 0);
            }
            c_.SetPen(Thin());
            Slash(x1, ly);
            Slash(lastSlash, ly);
            c_.Line({lastSlash + N(P / 2), ly}, {L - tau3, ly});
            label();
        } else {
            if (!circular_) {
                const int x1 = L + S(faceOffset - wc / 2 + 1.5 * c);
                const int x2 = L + S(faceOffset + wc / 2 - 1.5 * c);
                ties(x1, x2);
            } else {
                const int x1 = L + S(faceOffset - wc / 2 + 1.5 * c);
                const int step = nh > 0 ? DeviceCoord((wc - 3 * c) * s_ / nh) : 0;
                ties(x1, Step(x1, nh, step));
                c_.SetPen(Thick());
                for (int i = 0; i <= nh; ++i) dowel(Step(x1, i, step));
            }
            // The label hangs from the second tie at the column's centre.
            c_.SetPen(Thin());
            const int xd = L + S(faceOffset);
            const int y0 = T + N(4 * P - p - firstTie - tiePitch);
            Slash(xd, y0);
            c_.Line({xd, y0 + p}, {xd, ly});
            c_.Line({xd, ly}, {L - tau3, ly});
            label();
            if (!circular_) {
                c_.SetPen(Thick());
                dowel(L + S(faceOffset - wc / 2 + 1.2 * c));
                dowel(L + S(faceOffset + wc / 2 - 1.2 * c));
            }
        }
    }

    // The dots' label: a V from the last two spaces up to a line above the
    // section, the count and diameter on it and the mark at its end.
    c_.SetPen(Thin());
    Normal();
    const int thN = Th();
    const std::string dotLabel =
        alongBXM ? BarLabel(dp.countAYM, dp.diameterAYM) : BarLabel(dp.countBXM, dp.diameterBXM);
    const std::string lineLabel =
        alongBXM ? BarLabel(dp.countBXM, dp.diameterBXM) : BarLabel(dp.countAYM, dp.diameterAYM);
    const char* dotMark = alongBXM ? "1" : "2";
    const char* lineMark = alongBXM ? "2" : "1";
    c_.SetFont(Lettering(m_.normalFont));
    const int tauDot = c_.TextWidth(" " + dotLabel + "  ");
    const int tauLine = c_.TextWidth(" " + lineLabel + "  ");
    const int wLineLabel = c_.TextWidth(lineLabel);
    {
        const int F = lastDot, G = dotY, top = T - 3 * g;
        const DrawPoint v[] = {{F - N(2 * Q), G}, {F, top}, {F - N(Q), G}};
        c_.Polyline(v);
        c_.Line({F, top}, {F + tauDot, top});
        TextAt(F, top - thN, dotLabel);
        Normal();
        MarkCircle(F + tauDot, top, thN, dotMark);
    }
    {
        // The lengthwise bars' label: a slash on the bar, a leader down to
        // mid-height and left of the section.
        const int F = L + 2 * g + N(Q / 2);
        const int mid = T + S(w_.HZM / 2);
        int slashY, start;
        if (alongBXM) {
            slashY = T + N(4 * P - p);
            start = T + N(4.5 * P - p);
        } else {
            slashY = T + N(4.5 * P) - N(P / 2);
            start = T + N(4.5 * P);
        }
        Slash(F, slashY);
        c_.Line({F, start}, {F, mid});
        c_.Line({F, mid}, {L - tauLine, mid});
        c_.SetFont(Lettering(m_.normalFont));
        TextAt(L - wLineLabel, mid - thN, lineLabel);
        Normal();
        MarkCircle(L - tauLine - 2 * thN, mid, thN, lineMark);
    }
}

// Header cells and the measuring prefixes of the schedule's columns (blanks
// counted as the layout needs them).
constexpr const char* kPrefixShape = "hiệu   ";
constexpr const char* kPrefixShapeLine = "hiệu    ";
constexpr const char* kPrefixDiameter = "hiệu   Kích thước  ";
constexpr const char* kPrefixCount = "hiệu   Kích thước     kính    ";
constexpr const char* kPrefixLength = "hiệu   Kích thước     kính      lượng";
constexpr const char* kPrefixTotal = "hiệu   Kích thước     kính      lượng  1 thanh";
constexpr const char* kPrefixWeight = "hiệu   Kích thước     kính      lượng  1 thanh    Tong";
constexpr const char* kHeaderLine = "Số       Hình dáng    Đường  Số            Chiều dài (mm)  Khối lượng";

DrawPoint SheetPainter::ScheduleOrigin() {
    const int g = m_.g;
    c_.SetFont(Tahoma(m_.largeFont));
    const int thLarge = Th();
    if (m_.printer) {
        return {cx_ + 10 * g, cy_ - 3 * thLarge + 3 * g};
    }
    return {cx_, cy_ - thLarge};
}

// The schedule's columns laid out from a reference x0 in the current font.
struct ScheduleColumns {
    int textX[7] = {};
    int fullRight = 0;  // right edge of the frame and of the full-width lines
};

void SheetPainter::Schedule() {
    const int g = m_.g;
    const bool printer = m_.printer;
    auto [x0, Y0] = ScheduleOrigin();
    const std::string title = kScheduleTitle;
    if (printer) {
        TextAt(x0 - 5 * g, Y0, title);
        c_.SetPen(Thick());
        const int tw = c_.TextWidth(title), tht = c_.TextHeight(title);
        c_.Line({x0 - 5 * g, Y0 + tht}, {x0 - 5 * g + tw, Y0 + tht});
    } else {
        TextAt(x0 - 6 * g, Y0, title);
    }

    const std::vector<SheetScheduleRow> rows = ScheduleRows(in_);
    const std::size_t rowCount = std::min<std::size_t>(rows.size(), 4);

    // The cells of each column: mark, shape, diameter, count, length of one
    // bar, total length, weight.
    struct Header {
        const char* first;
        const char* second;
    };
    const Header headers[7] = {{"Số", "hiệu"},  {"Hình dáng", "Kích thước"}, {"Đường", "kính"}, {"Số", "lượng"},
                               {nullptr, "1 thanh"}, {nullptr, "Tổng"},          {"Khối lượng", "(kg)"}};
    std::vector<std::string> cells[7];
    for (int col = 0; col < 7; ++col) {
        if (headers[col].first) cells[col].push_back(headers[col].first);
        cells[col].push_back(headers[col].second);
    }
    std::vector<std::string> lengths;
    for (std::size_t i = 0; i < rowCount; ++i) {
        const SheetScheduleRow& r = rows[i];
        lengths.push_back(Trim(FormatFixed(r.length, 6, 0)));
        cells[0].push_back(std::to_string(r.mark));
        cells[2].push_back(std::to_string(r.diameter));
        cells[3].push_back(std::to_string(r.count));
        cells[4].push_back(lengths.back());
        cells[5].push_back(Trim(FormatFixed(r.total, 6, 0)));
        cells[6].push_back(Trim(FormatFixed(r.weight, 8, 2)));
    }
    // The length written in the shape column stands 2g in on the screen.
    const int shapeInset = printer ? 0 : 2 * g;

    // Columns start where their measuring prefixes end; a column whose
    // neighbour's cells would reach into it (a wider font than the layout
    // was measured in, a long number) moves right so no cell overlaps.
    const char* prefixes[7] = {nullptr,       kPrefixShape, kPrefixDiameter, kPrefixCount,
                               kPrefixLength, kPrefixTotal, kPrefixWeight};
    auto layOut = [&](int x) {
        int widest[7] = {};
        for (int col = 0; col < 7; ++col) {
            for (const std::string& text : cells[col]) widest[col] = std::max(widest[col], c_.TextWidth(text));
        }
        for (const std::string& text : lengths) widest[1] = std::max(widest[1], shapeInset + c_.TextWidth(text));
        ScheduleColumns l;
        l.textX[0] = x - 5 * g;
        for (int col = 1; col < 7; ++col) {
            l.textX[col] = std::max(x - 5 * g + c_.TextWidth(prefixes[col]), l.textX[col - 1] + widest[col - 1] + 2 * g);
        }
        l.fullRight = std::max(x - 4 * g + c_.TextWidth(kHeaderLine), l.textX[6] + widest[6] + g);
        return l;
    };

    // Long numbers can push the table past the sheet's right edge. It then
    // moves left just as far as it must, to the sheet's left edge at most;
    // a table wider than the whole sheet is set a point smaller at a time.
    // The title stays over the notes; a table that fits stands where the
    // layout puts it.
    int points = m_.scheduleFont;
    c_.SetFont(Tahoma(points));
    c_.SetPen(Thin());
    ScheduleColumns columns = layOut(x0);
    const int lastPixel = width_ - 1;
    if (columns.fullRight > lastPixel) {
        const int left = x0 - 6 * g;
        while (points > 1 && columns.fullRight - left > lastPixel) {
            c_.SetFont(Tahoma(--points));
            columns = layOut(x0);
        }
        x0 -= std::clamp(columns.fullRight - lastPixel, 0, std::max(left, 0));
        columns = layOut(x0);
    }
    const int* textX = columns.textX;
    auto gridX = [&](int col) { return textX[col] - g; };
    const int th = Th();
    // Vertical places: screen rows are offset by g; the printed rows stand
    // on whole text heights.
    auto rowTop = [&](double kScreen, double kPrinter) {
        return printer ? Y0 + N(kPrinter * th) : Y0 + N(kScreen * th) + g;
    };

    const int header1 = rowTop(1.5, 3), header2 = rowTop(2.6, 4);
    for (int col = 0; col < 7; ++col) {
        if (headers[col].first) TextAt(textX[col], header1, headers[col].first);
        TextAt(textX[col], header2, headers[col].second);
    }
    TextAt(textX[4], header1, "Chiều dài (mm)");

    const double rowK[] = {3.7, 5, 6.3, 7.6};
    // The printed rows of the dowels and their ties follow the two rows of
    // bars at the same pitch, so the paper lists what the screen lists.
    const double rowKPrinter[] = {5, 6.25, 7.5, 8.75};
    const double lengthK[] = {3.8, 5, 6.2, 7.4};
    for (std::size_t i = 0; i < rowCount; ++i) {
        const SheetScheduleRow& r = rows[i];
        const int y = printer ? rowTop(0, rowKPrinter[i]) : rowTop(rowK[i], 0);
        TextAt(textX[0], y, std::to_string(r.mark));
        TextAt(textX[1] + shapeInset, printer ? y : Y0 + N(lengthK[i] * th) + g, lengths[i]);
        for (int col = 2; col < 7; ++col) {
            TextAt(textX[col], y, cells[col][cells[col].size() - rowCount + i]);
        }
    }

    // Frame and grid. The frame closes the table: its right edge where the
    // full-width lines end, its bottom on the last line.
    const bool dowelRows = rowCount > 2;
    const int top = printer ? Y0 + N(2.5 * th) : Y0 + N(1.5 * th);
    const int bottom = printer ? Y0 + N((dowelRows ? 10 : 7.5) * th) : Y0 + N(9.1 * th);
    const int subLevel = printer ? Y0 + 4 * th : Y0 + N(2.75 * th);
    const int fullRight = columns.fullRight;
    c_.SetBrush({kWhite, true});
    c_.Rectangle({x0 - 6 * g, top}, {fullRight, bottom});
    c_.SetBrush({kWhite, false});
    for (int col = 1; col <= 6; ++col) {
        c_.Line({gridX(col), col == 5 ? subLevel : top}, {gridX(col), bottom});
    }
    c_.Line({gridX(4), subLevel}, {gridX(6), subLevel});
    std::vector<int> printedLevels{Y0 + 5 * th, Y0 + N(6.25 * th)};
    if (dowelRows) {
        printedLevels.push_back(Y0 + N(7.5 * th));
        printedLevels.push_back(Y0 + N(8.75 * th));
    }
    const std::vector<int> levels = printer ? printedLevels
                                            : std::vector<int>{Y0 + 4 * th, Y0 + N(5.3 * th), Y0 + N(7.8 * th),
                                                               Y0 + N(9.1 * th)};
    for (const int y : levels) {
        c_.Line({x0 - 6 * g, y}, {fullRight, y});
    }

    // Shapes of the straight bars.
    c_.SetPen(Thick());
    const int shapeFrom = x0 - 5 * g + c_.TextWidth(kPrefixShapeLine);
    const int shapeTo = textX[2] - 2 * g;
    const int shape1 = printer ? Y0 + 6 * th : Y0 + 5 * th;
    const int shape2 = printer ? Y0 + N(7.25 * th) : Y0 + N(6.2 * th);
    c_.Line({shapeFrom, shape1}, {shapeTo, shape1});
    c_.Line({shapeFrom, shape2}, {shapeTo, shape2});
}

void SheetPainter::Notes() {
    const int g = m_.g;
    const bool printer = m_.printer;
    // The block stands where it stands below a schedule, with or without one.
    const auto [x0, Y0] = ScheduleOrigin();
    c_.SetFont(Tahoma(printer ? m_.scheduleFont : m_.normalFont));
    const int th = Th();
    const int X = Y0 + (printer ? 12 : 9) * th;

    c_.SetFont(Tahoma(m_.largeFont));
    const std::string title = kNotesTitle;
    const int left = x0 - 6 * g;
    TextAt(left, X, title);
    c_.SetPen(Thick());
    const int tw = c_.TextWidth(title), tht = c_.TextHeight(title);
    c_.Line({left, X + tht}, {left + tw, X + tht});

    c_.SetFont(Tahoma(printer ? m_.scheduleFont : m_.normalFont));
    const std::vector<std::string> lines = Split(in_.problem.drawing.notes, '\n');
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const double k = printer ? i + 2.0 : i + 1.5;
        const int y = X + N(th * k);
        if (y > height_) break;  // the lines below the sheet's edge are not seen
        std::string line = lines[i];
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) TextAt(left, y, line);
    }
}

}  // namespace

SheetMetrics ScreenSheetMetrics(int t) {
    SheetMetrics m;
    m.t = t;
    m.e = m.g + t;
    return m;
}

SheetMetrics PrinterSheetMetrics() {
    SheetMetrics m;
    m.g = 20;
    m.t = 80;
    m.e = 100;
    m.h = 10;
    m.k = 10;
    m.m = 80;
    m.p = 10;
    m.thinPen = 2;
    m.thickPen = 5;
    m.normalFont = 30;
    m.largeFont = 50;
    m.scheduleFont = 30;
    m.zs = 80;
    m.zu = 90;
    m.zd = 70;
    m.zw = 80;
    m.zl = 40;
    m.hatchPitch = 10;
    m.dotBefore = 4;
    m.dotAfter = 4;
    m.roundDowelBefore = 4;
    m.roundDowelAfter = 8;
    m.roundDowelInset = 8;
    m.printer = true;
    return m;
}

double DowelCover(const Problem& p) { return rebar::kDowelCoverMm / 10.0 / CentimetresPerUnit(p); }

std::vector<SheetScheduleRow> ScheduleRows(const SheetInput& in) {
    const WorkingValues& w = in.problem.work;
    const DrawingParameters& dp = in.params;
    const double f = CentimetresPerUnit(in.problem);
    const double mm = f * 10.0;  // millimetres per length unit
    RebarScheduleInput s;
    s.sideAYM = w.AYM * f * 10.0;
    s.sideBXM = w.BXM * f * 10.0;
    s.alongAYM = {std::to_string(dp.diameterAYM), static_cast<double>(dp.diameterAYM), dp.countAYM};
    s.alongBXM = {std::to_string(dp.diameterBXM), static_cast<double>(dp.diameterBXM), dp.countBXM};
    s.dowels = DowelsDrawn(in);
    s.depth = w.depth * mm;
    s.height = w.HZM * mm;
    s.dowelDiameter = dp.dowelDiameter;
    s.dowelCount = dp.dowelCount;
    s.tieDiameter = dp.dowelTieDiameter;
    s.tieSpacing = dp.dowelTieSpacing;
    s.circularColumn = in.problem.options.footingShape == FootingShape::CircularColumn;
    s.columnBXC = w.BXC * mm;
    s.columnAYC = w.AYC * mm;
    s.columnDZC = w.DZC * mm;
    s.countLimit = kMaxDeviceCoord;
    std::vector<SheetScheduleRow> rows;
    for (const RebarScheduleRow& r : BuildRebarSchedule(s)) {
        // The diameters and bar counts are the form's whole numbers, the
        // tie count is held in the drawing's range.
        rows.push_back({r.mark, r.length, static_cast<int>(r.diameter), static_cast<int>(r.count), r.total, r.weight});
    }
    return rows;
}

SheetWindowSize SheetWindowSizeFor(int screenWidth, int screenHeight) {
    const bool listed = (screenWidth == 1024 && screenHeight == 768) || (screenWidth == 800 && screenHeight == 600) ||
                        (screenWidth == 640 && screenHeight == 480);
    return {screenWidth, screenHeight, !listed};
}

void DrawReinforcementSheet(const SheetInput& in, const SheetMetrics& metrics, int width, int height, Canvas& canvas) {
    canvas.FillRect({0, 0}, {width, height}, kWhite);
    SheetPainter painter(in, metrics, width, height, canvas);
    painter.Plan();
    painter.Section(true);
    painter.Section(false);
    if (in.params.configChosen) {
        painter.Schedule();
    }
    painter.Notes();
}

Picture RecordReinforcementSheet(const SheetInput& in, int width, int height, const TextMetrics& metrics) {
    RecordingCanvas canvas(metrics, width, height, 96);
    FontStyle probe;
    probe.pointSize = 9;
    const int t = metrics.Height(probe, 96, "1");
    DrawReinforcementSheet(in, ScreenSheetMetrics(t), width, height, canvas);
    return canvas.TakePicture();
}

void DrawReinforcementPrint(const SheetInput& in, int pageWidth, int pageHeight, Canvas& canvas) {
    canvas.FillRect({0, 0}, {pageWidth, pageHeight}, kWhite);
    const SheetMetrics metrics = PrinterSheetMetrics();
    SheetPainter painter(in, metrics, pageWidth, pageHeight, canvas);
    painter.PrintFrame();
    painter.Plan();
    painter.Section(true);
    painter.Section(false);
    if (in.params.configChosen) {
        painter.Schedule();
    }
    painter.Notes();
}

Picture RecordReinforcementPrint(const SheetInput& in, int pageWidth, int pageHeight, const TextMetrics& metrics) {
    RecordingCanvas canvas(metrics, pageWidth, pageHeight, 96);
    DrawReinforcementPrint(in, pageWidth, pageHeight, canvas);
    Picture picture = canvas.TakePicture();
    // Text is measured as on the screen, but the units are the page's.
    picture.SetPage(PageFrame{0, 0, pageWidth, pageHeight, kSheetPageDpi});
    return picture;
}

}  // namespace fundo
