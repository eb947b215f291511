#include "engine/validation.h"

#include <cmath>
#include <functional>
#include <iterator>
#include <optional>
#include <span>
#include <vector>

#include "engine/engine_common.h"
#include "model/numbers.h"
#include "model/text.h"

namespace fundo {

namespace {

constexpr std::size_t kMaxLayers = 20;

using NumberCheck = std::function<bool(double)>;

bool Positive(double v) { return v > 0.0; }
bool AnyNumber(double) { return true; }

// One input of the validation: a text that must be a number passing
// `check`, or `message` is shown and the validation stops. Rows that do not
// apply to the problem are passed over.
struct InputRow {
    bool applies;
    const std::string& text;
    NumberCheck check;
    const char* message;
    double* into;                  // where the value goes; nullptr: tested only
    std::function<void()> then{};  // derives what follows from the value
};

// Walks the rows in order: parses and checks each one, stores its value and
// runs its derivation before the next row is checked (later checks read
// the values stored before them).
bool ParseAndCheckRows(std::span<const InputRow> rows, UserInterface& ui) {
    for (const InputRow& row : rows) {
        if (!row.applies) {
            continue;
        }
        const auto v = ParseNumber(row.text);
        if (!v || !row.check(*v)) {
            ui.ShowNotice(row.message);
            return false;
        }
        if (row.into != nullptr) {
            *row.into = *v;
        }
        if (row.then) {
            row.then();
        }
    }
    return true;
}

// The columns of a soil layer entry (TAB-separated) in their order, each
// with the start of its notice and the field it fills.
struct LayerColumn {
    const char* message;
    double WorkingLayer::*field;
};
constexpr LayerColumn kLayerColumns[] = {
    {"Giá trị bề dày lớp đất thứ ", &WorkingLayer::thickness},
    {"Giá trị trọng lượng thể tích lớp đất thứ ", &WorkingLayer::unitWeight},
    {"Giá trị góc ma sát trong lớp đất thứ ", &WorkingLayer::frictionAngle},
    {"Giá trị lực dính c lớp đất thứ ", &WorkingLayer::cohesion},
    {"Giá trị mô đun biến dạng lớp đất thứ ", &WorkingLayer::modulus},
};

// The soil layer list into the working profile: every value positive; the
// last layer reaches down without end.
bool ParseSoilLayers(const std::vector<std::string>& entries, SoilProfile& soil, UserInterface& ui) {
    if (entries.empty()) {
        ui.ShowNotice("Chưa có số liệu về các lớp đất");
        return false;
    }
    // The count first: a long list is refused before any of its rows is parsed.
    if (entries.size() > kMaxLayers) {
        ui.ShowNotice("Số lớp đất vượt quá 20 lớp");
        return false;
    }
    SoilProfile parsed;
    parsed.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto fields = Split(Trim(entries[i]), '\t');
        WorkingLayer layer;
        for (std::size_t k = 0; k < std::size(kLayerColumns); ++k) {
            const auto value = k < fields.size() ? ParseNumber(fields[k]) : std::nullopt;
            if (!value || *value <= 0.0) {
                ui.ShowNotice(std::string(kLayerColumns[k].message) + FormatInt(static_cast<long long>(i + 1), 3) +
                              " không phù hợp");
                return false;
            }
            layer.*kLayerColumns[k].field = *value;
        }
        parsed.push_back(layer);
    }
    parsed.back().thickness = 100000.0;
    soil = std::move(parsed);
    return true;
}

}  // namespace

bool ValidateProblem(Problem& p, UserInterface& ui) {
    auto& w = p.work;
    const auto& o = p.options;
    const auto& f = p.footing;
    const auto& c = p.params;
    const bool check = o.problemKind == ProblemKind::Check;
    const bool design = !check;
    const bool circular = CircularColumn(p);

    // Design mode: the column offset starts from the chosen side alone.
    auto placeColumnOnItsSide = [&]() {
        w.sideMarkers = {};
        w.ex = 0.0;
        w.ey = 0.0;
        w.HZM = 0.0;
        if (f.eccentricDesign && f.offsetSide != OffsetSide::None) {
            w.sideMarkers[SideIndex(f.offsetSide)] = true;
        }
    };
    // Check mode: the plan the sizes give, centred unless offsets follow.
    auto derivePlan = [&]() {
        w.aspectRatio = w.AYM / w.BXM;
        if (w.aspectRatio < 1.0) {
            w.aspectRatio = 1.0 / w.aspectRatio;
        }
        w.F = w.BXM * w.AYM;
        if (!f.eccentricCheck) {
            w.ex = 0.0;
            w.ey = 0.0;
        }
    };
    // Check mode, offset column: its moments about the footing centre.
    double offsetX = 0.0;
    double offsetY = 0.0;
    auto shiftMoments = [&]() {
        w.ex = offsetX;
        w.ey = offsetY;
        w.Mx = w.Mx - w.Nz * w.ey;
        w.My = w.My + w.Nz * w.ex;
    };
    const bool offsets = check && f.eccentricCheck;
    // In the order the notices come; a circular column measures its
    // diameter both ways (ColumnX, ColumnY).
    const InputRow beforeSoil[] = {
        // The user values are only tested here; they are parsed where used.
        {o.rtcMethod == RtcMethod::UserValue, c.userRtc, Positive, "Giá trị áp lực tiêu chuẩn không phù hợp", nullptr},
        {o.puMethod == PuMethod::UserValue, c.userPu, Positive, "Giá trị sức chịu tải của nền không phù hợp", nullptr},
        {circular, p.column.DZC, Positive, "Đường kính của cột không phù hợp", &w.DZC},
        {!circular, p.column.BXC, Positive, "Kích thước ngang của cột không phù hợp", &w.BXC},
        {!circular, p.column.AYC, Positive, "Kích thước dọc của cột không phù hợp", &w.AYC},
        {true, p.loads.Nz, Positive, "Giá trị lực dọc chân cột không phù hợp", &w.Nz},
        {true, p.loads.Qx, AnyNumber, "Giá trị lực cắt chân cột Qx không phù hợp", &w.Qx},
        {true, p.loads.Qy, AnyNumber, "Giá trị lực cắt chân cột Qy không phù hợp", &w.Qy},
        {true, p.loads.Mx, AnyNumber, "Giá trị mô men chân cột Mx không phù hợp", &w.Mx},
        {true, p.loads.My, AnyNumber, "Giá trị mô men chân cột My không phù hợp", &w.My},
        {design, f.aspectRatio, [](double x) { return x >= 1.0 && x <= 2.0; },
         "Hệ số tỷ lệ giữa kích thước dọc và ngang đáy móng không phù hợp", &w.aspectRatio, placeColumnOnItsSide},
        {check, f.BXM, [&](double x) { return x >= ColumnX(p); }, "Kích thước ngang đáy móng không phù hợp", &w.BXM},
        {check, f.AYM, [&](double x) { return x >= ColumnY(p); }, "Kích thước dọc đáy móng không phù hợp", &w.AYM},
        {check, f.HZM, [](double x) { return x >= 0.0; }, "Chiều cao móng không phù hợp", &w.HZM, derivePlan},
        {offsets, f.offsetX, [&](double x) { return w.BXM / 2.0 > std::fabs(x) + ColumnX(p) / 2.0; },
         "Giá trị lệch tâm ngang của cột không phù hợp", &offsetX},
        {offsets, f.offsetY, [&](double y) { return w.AYM / 2.0 > std::fabs(y) + ColumnY(p) / 2.0; },
         "Giá trị lệch tâm dọc của cột không phù hợp", &offsetY, shiftMoments},
        {true, f.depth, Positive, "Giá trị độ sâu đặt móng không phù hợp", &w.depth},
    };
    const InputRow afterSoil[] = {
        {true, c.Rn, Positive, "Giá trị cường độ chịu nén của vật liệu không phù hợp", &w.Rn},
        {true, c.Rk, Positive, "Giá trị cường độ chịu kéo của vật liệu không phù hợp", &w.Rk},
        {true, c.Ra, Positive, "Giá trị cường độ chịu kéo / nén của thép không phù hợp", &w.Ra},
        {true, c.safetyFactor, [](double x) { return x >= 1.0; },
         "Hệ số an toàn xác định sức chịu tải của nền không phù hợp", &w.safetyFactor},
        {true, c.meanUnitWeight, Positive, "Giá trị trọng lượng riêng trung bình của móng và đất đắp không phù hợp",
         &w.meanUnitWeight},
        {true, c.sliceThickness, Positive, "Chiều dày một lớp đất phân tố (khi tính lún) không phù hợp",
         &w.sliceThickness},
        {true, c.allowableSettlement, Positive, "Giá trị độ lún cho phép không hợp lý", &w.allowableSettlement},
    };
    return ParseAndCheckRows(beforeSoil, ui) && ParseSoilLayers(p.soilLayers, w.soil, ui) &&
           ParseAndCheckRows(afterSoil, ui);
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
