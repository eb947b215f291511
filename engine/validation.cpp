#include "engine/validation.h"

#include <cmath>
#include <optional>

#include "model/numbers.h"
#include "model/text.h"

namespace fundo {

namespace {

constexpr std::size_t kMaxLayers = 20;

// Parses a text that must be a number meeting `ok`; shows `message` otherwise.
template <typename Ok>
std::optional<double> Item(const std::string& text, Ok ok, const char* message, UserInterface& ui) {
    const auto v = ParseNumber(text);
    if (!v || !ok(*v)) {
        ui.ShowNotice(message);
        return std::nullopt;
    }
    return v;
}

bool Positive(double v) { return v > 0.0; }
bool Any(double) { return true; }

}  // namespace

bool ValidateProblem(Problem& p, UserInterface& ui) {
    auto& w = p.work;
    const auto& o = p.options;
    const auto& f = p.footing;
    const bool check = o.problemKind == ProblemKind::Check;
    const bool circular = o.footingShape == 1;

    // 1, 2: the user values are only tested here; they are parsed where used.
    if (o.rtcMethod == 1 && !IsPositiveNumber(p.params.userRtc)) {
        ui.ShowNotice("Giá trị áp lực tiêu chuẩn không phù hợp");
        return false;
    }
    if (o.puMethod == 1 && !IsPositiveNumber(p.params.userPu)) {
        ui.ShowNotice("Giá trị sức chịu tải của nền không phù hợp");
        return false;
    }
    std::optional<double> v;
    if (circular) {
        if (!(v = Item(p.column.DZC, Positive, "Đường kính của cột không phù hợp", ui))) return false;
        w.DZC = *v;
    } else {
        if (!(v = Item(p.column.BXC, Positive, "Kích thước ngang của cột không phù hợp", ui))) return false;
        w.BXC = *v;
        if (!(v = Item(p.column.AYC, Positive, "Kích thước dọc của cột không phù hợp", ui))) return false;
        w.AYC = *v;
    }
    // A circular column measures its diameter both ways.
    const double columnX = circular ? w.DZC : w.BXC;
    const double columnY = circular ? w.DZC : w.AYC;

    if (!(v = Item(p.loads.Nz, Positive, "Giá trị lực dọc chân cột không phù hợp", ui))) return false;
    w.Nz = *v;
    if (!(v = Item(p.loads.Qx, Any, "Giá trị lực cắt chân cột Qx không phù hợp", ui))) return false;
    w.Qx = *v;
    if (!(v = Item(p.loads.Qy, Any, "Giá trị lực cắt chân cột Qy không phù hợp", ui))) return false;
    w.Qy = *v;
    if (!(v = Item(p.loads.Mx, Any, "Giá trị mô men chân cột Mx không phù hợp", ui))) return false;
    w.Mx = *v;
    if (!(v = Item(p.loads.My, Any, "Giá trị mô men chân cột My không phù hợp", ui))) return false;
    w.My = *v;

    if (!check) {
        if (!(v = Item(f.aspectRatio, [](double x) { return x >= 1.0 && x <= 2.0; },
                       "Hệ số tỷ lệ giữa kích thước dọc và ngang đáy móng không phù hợp", ui)))
            return false;
        w.aspectRatio = *v;
        w.sideMarkers = {};
        w.ex = 0.0;
        w.ey = 0.0;
        w.HZM = 0.0;
        if (f.eccentricDesign && f.offsetSide >= 0 && f.offsetSide <= 3) {
            w.sideMarkers[static_cast<std::size_t>(f.offsetSide)] = true;
        }
    } else {
        if (!(v = Item(f.BXM, [&](double x) { return x >= columnX; }, "Kích thước ngang đáy móng không phù hợp", ui)))
            return false;
        w.BXM = *v;
        if (!(v = Item(f.AYM, [&](double x) { return x >= columnY; }, "Kích thước dọc đáy móng không phù hợp", ui)))
            return false;
        w.AYM = *v;
        if (!(v = Item(f.HZM, [](double x) { return x >= 0.0; }, "Chiều cao móng không phù hợp", ui))) return false;
        w.HZM = *v;
        w.aspectRatio = w.AYM / w.BXM;
        if (w.aspectRatio < 1.0) {
            w.aspectRatio = 1.0 / w.aspectRatio;
        }
        w.F = w.BXM * w.AYM;
        if (!f.eccentricCheck) {
            w.ex = 0.0;
            w.ey = 0.0;
        } else {
            if (!(v = Item(f.offsetX, [&](double x) { return w.BXM / 2.0 > std::fabs(x) + columnX / 2.0; },
                           "Giá trị lệch tâm ngang của cột không phù hợp", ui)))
                return false;
            const double offsetX = *v;
            if (!(v = Item(f.offsetY, [&](double y) { return w.AYM / 2.0 > std::fabs(y) + columnY / 2.0; },
                           "Giá trị lệch tâm dọc của cột không phù hợp", ui)))
                return false;
            const double offsetY = *v;
            w.ex = offsetX;
            w.ey = offsetY;
            w.Mx = w.Mx - w.Nz * w.ey;
            w.My = w.My + w.Nz * w.ex;
        }
    }

    if (!(v = Item(f.depth, Positive, "Giá trị độ sâu đặt móng không phù hợp", ui))) return false;
    w.depth = *v;

    if (p.soilLayers.empty()) {
        ui.ShowNotice("Chưa có số liệu về các lớp đất");
        return false;
    }
    static const char* const kLayerMessages[5] = {
        "Giá trị bề dày lớp đất thứ ",
        "Giá trị trọng lượng thể tích lớp đất thứ ",
        "Giá trị góc ma sát trong lớp đất thứ ",
        "Giá trị lực dính c lớp đất thứ ",
        "Giá trị mô đun biến dạng lớp đất thứ ",
    };
    // The count first: a long list is refused before any of its rows is parsed.
    if (p.soilLayers.size() > kMaxLayers) {
        ui.ShowNotice("Số lớp đất vượt quá 20 lớp");
        return false;
    }
    SoilProfile soil;
    soil.reserve(p.soilLayers.size());
    for (std::size_t i = 0; i < p.soilLayers.size(); ++i) {
        const auto fields = Split(Trim(p.soilLayers[i]), '\t');
        double values[5] = {};
        for (std::size_t k = 0; k < 5; ++k) {
            const auto value = k < fields.size() ? ParseNumber(fields[k]) : std::nullopt;
            if (!value || *value <= 0.0) {
                ui.ShowNotice(std::string(kLayerMessages[k]) + FormatInt(static_cast<long long>(i + 1), 3) +
                              " không phù hợp");
                return false;
            }
            values[k] = *value;
        }
        soil.push_back(WorkingLayer{values[1], values[2], values[3], values[4], values[0]});
    }
    soil.back().thickness = 100000.0;
    w.soil = std::move(soil);

    const auto& c = p.params;
    if (!(v = Item(c.Rn, Positive, "Giá trị cường độ chịu nén của vật liệu không phù hợp", ui))) return false;
    w.Rn = *v;
    if (!(v = Item(c.Rk, Positive, "Giá trị cường độ chịu kéo của vật liệu không phù hợp", ui))) return false;
    w.Rk = *v;
    if (!(v = Item(c.Ra, Positive, "Giá trị cường độ chịu kéo / nén của thép không phù hợp", ui))) return false;
    w.Ra = *v;
    if (!(v = Item(c.safetyFactor, [](double x) { return x >= 1.0; },
                   "Hệ số an toàn xác định sức chịu tải của nền không phù hợp", ui)))
        return false;
    w.safetyFactor = *v;
    if (!(v = Item(c.meanUnitWeight, Positive,
                   "Giá trị trọng lượng riêng trung bình của móng và đất đắp không phù hợp", ui)))
        return false;
    w.meanUnitWeight = *v;
    if (!(v = Item(c.sliceThickness, Positive, "Chiều dày một lớp đất phân tố (khi tính lún) không phù hợp", ui)))
        return false;
    w.sliceThickness = *v;
    if (!(v = Item(c.allowableSettlement, Positive, "Giá trị độ lún cho phép không hợp lý", ui))) return false;
    w.allowableSettlement = *v;
    return true;
}

double AskValue(UserInterface& ui, const std::string& prompt, double min, double max) {
    const std::size_t eq = prompt.find('=');
    const std::string question = eq == std::string::npos ? prompt : prompt.substr(0, eq);
    const std::string proposed = eq == std::string::npos ? std::string() : Trim(prompt.substr(eq + 1));
    // The user answers as often as needed; the bound only guards against a
    // prompt that can never be satisfied (a proposed value that itself lies
    // outside the bounds once written with 3 decimals).
    constexpr int kMaxAttempts = 1000;
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
        const std::string answer = ui.PromptValue(question, proposed);
        const auto value = ParseNumber(answer);
        if (!value) {
            ui.ShowNotice("Gía trị đưa vào không phải là số");
            continue;
        }
        if (*value > max || *value < min) {
            ui.ShowNotice("Gía trị đưa vào không quá lớn hoặc quá nhỏ");
            continue;
        }
        return *value;
    }
    const auto fallback = ParseNumber(proposed);
    const double value = fallback ? *fallback : min;
    return value < min ? min : (value > max ? max : value);
}

}  // namespace fundo
