/*
 * Turns the outcome of a project run into Vietnamese text for a reader and into a JSON document,
 * both from the same data. Each walks the types in the order the run left them and takes a
 * schedule pointer that may be null, which leaves the schedule part out altogether. No engineering
 * is done here: verdicts and governing columns arrive ready made from RunProject, and the code
 * decides only what to show and how to mark a missing value. A check ratio that is not finite
 * becomes a dash in the text and null in the JSON.
 */
#include <cmath>

#include <nlohmann/json.hpp>

#include "model/numbers.h"
#include "project/project_run.h"
#include "project/project_schedule.h"

namespace fundo {

namespace {

// The separator is added only once the string has text, so none trails the last item: A, B and C
// with a comma and a blank give "A, B, C", and an empty list gives an empty string.
std::string Joined(const std::vector<std::string>& items, const char* between) {
    std::string s;
    for (const auto& i : items) {
        s += (s.empty() ? "" : between) + i;
    }
    return s;
}

// A governing ratio can still be NaN here: the first run's value is stored as it is, and only a
// real number replaces it later. The dash keeps such a value out of the text.
std::string Ratio(double r) { return std::isfinite(r) ? FormatFixed(r, 0, 2) : "-"; }

}  // namespace

std::string ProjectResultText(const ProjectResult& result, const UnitSystem& units,
                              const FootingSchedule* schedule) {
    std::string s;
    // RunProject clears the types when it is cancelled, so there is nothing to list; the early
    // return leaves out the schedule too.
    if (result.cancelled) {
        return "Đã hủy tính toán công trình\n";
    }
    for (const TypeResult& t : result.types) {
        s += "Kiểu móng " + t.name + ": " + std::to_string(t.columns.size()) + " cột (" + Joined(t.columns, ", ") +
             ")\n";
        // Set by the first design run that reaches its end. Without one the type has no envelope
        // of sizes, so none is printed.
        if (t.sized) {
            s += "  BXM × AYM × HZM = " + FormatGeneral(t.sizes.BXM) + " × " + FormatGeneral(t.sizes.AYM) + " × " +
                 FormatGeneral(t.sizes.HZM) + " (" + units.lengthLabel() + ")\n";
            // The bar proposals are many; the JSON lists them.
            s += "  Cốt thép AsX = " + FormatFixed(t.AsX, 0, 2) + " cm2, AsY = " + FormatFixed(t.AsY, 0, 2) + " cm2\n";
        } else {
            s += "  Không xác định được kích thước\n";
        }
        // The ratio, column and combination are those of the smallest ratio, but the verdict is
        // joined over every run of the type. A check can therefore read as failed because of a run
        // other than the one named.
        for (const GoverningCheck& c : t.checks) {
            s += "  " + c.id + ": tỷ số " + Ratio(c.ratio) + " tại cột " + c.column + ", tổ hợp " + c.combination +
                 (c.holds ? ", đạt" : ", không đạt") + "\n";
        }
        // Empty when no check run was gathered, as for an unsized type, whose check jobs are
        // dropped. When a check run stopped early, the first such run is named here, ahead of any
        // ratio.
        if (!t.governingColumn.empty()) {
            s += "  Tổ hợp quyết định: cột " + t.governingColumn + ", tổ hợp " + t.governingCombination + "\n";
        }
        // The current codes beside: each check with the classic check it stands for.
        if (t.codeRuns > 0) {
            s += "  Theo tiêu chuẩn hiện hành (TCVN 9362:2012, TCVN 5574:2018):\n";
        }
        // Utilization runs the other way from the ratio above: the largest governs. A failing run
        // also outranks a passing one whatever their numbers, so a failed line names a run that
        // did fail.
        for (const GoverningCodeCheck& c : t.codeChecks) {
            s += "    " + c.id + (c.classicId.empty() ? "" : " (cạnh " + c.classicId + ")") + ": hệ số sử dụng " +
                 Ratio(c.utilization) + " tại cột " + c.column + ", tổ hợp " + c.combination +
                 (c.holds ? ", đạt" : ", không đạt") + "\n";
        }
        if (!t.codeGoverningId.empty()) {
            s += "    Kiểm tra quyết định: " + t.codeGoverningId + ", cột " + t.codeGoverningColumn + ", tổ hợp " +
                 t.codeGoverningCombination + "\n";
            s += std::string("    Kết luận theo tiêu chuẩn hiện hành: ") + (t.codeHolds ? "Đạt" : "Không đạt") + "\n";
        }
        // Runs that stopped and columns without a design combination. One entry is enough to make
        // the type's verdict below negative, even if all its checks hold.
        for (const auto& f : t.failures) {
            s += "  " + f + "\n";
        }
        s += std::string("  Kết luận: ") + (t.holds ? "Đạt" : "Không đạt") + "\n";
    }
    if (schedule != nullptr) {
        s += "\n" + FootingScheduleText(*schedule);
    }
    return s;
}

// The ordered JSON type keeps keys in the order they are assigned, so moving a line here moves the
// key in the output. Unlike the text, a cancelled run still gives a whole document, with an empty
// list of types.
std::string ProjectResultJson(const ProjectResult& result, const UnitSystem& units,
                              const FootingSchedule* schedule) {
    using Json = nlohmann::ordered_json;
    // JSON has no NaN or infinity, so such a value is made null here, explicitly, before it enters
    // the tree.
    auto number = [](double v) { return std::isfinite(v) ? Json(v) : Json(nullptr); };
    Json j;
    j["schema"] = 1;
    j["cancelled"] = result.cancelled;
    j["calculations"] = result.calculations;
    j["lengthUnit"] = units.lengthLabel();
    j["forceUnit"] = units.forceLabel();
    j["warnings"] = result.warnings;
    // Made an array at once: a default Json is null, and a result without types would then print
    // null instead of an empty list.
    Json types = Json::array();
    for (const TypeResult& t : result.types) {
        Json o;
        o["name"] = t.name;
        o["columns"] = t.columns;
        o["count"] = t.columns.size();
        o["sized"] = t.sized;
        // Null tells a reader that no size was found, so that a number left in the fields is not
        // taken for one.
        o["BXM"] = t.sized ? number(t.sizes.BXM) : Json(nullptr);
        o["AYM"] = t.sized ? number(t.sizes.AYM) : Json(nullptr);
        o["HZM"] = t.sized ? number(t.sizes.HZM) : Json(nullptr);
        o["AsX"] = number(t.AsX);
        o["AsY"] = number(t.AsY);
        o["barsBXM"] = t.barsBXM;
        o["barsAYM"] = t.barsAYM;
        Json checks = Json::array();
        for (const GoverningCheck& c : t.checks) {
            // A brace list made only of pairs that begin with a string becomes a JSON object. One
            // item of another shape would turn the whole list into an array.
            checks.push_back({{"id", c.id},
                              {"name", c.name},
                              {"column", c.column},
                              {"combination", c.combination},
                              {"ratio", number(c.ratio)},
                              {"holds", c.holds}});
        }
        o["checks"] = checks;
        o["governing"] = t.governingColumn.empty()
                             ? Json(nullptr)
                             : Json{{"column", t.governingColumn}, {"combination", t.governingCombination}};
        o["failures"] = t.failures;
        o["holds"] = t.holds;
        o["designRuns"] = t.designRuns;
        o["checkRuns"] = t.checkRuns;
        Json codeChecks = Json::array();
        for (const GoverningCodeCheck& c : t.codeChecks) {
            codeChecks.push_back({{"id", c.id},
                                  {"name", c.name},
                                  {"clause", c.clause},
                                  {"classicId", c.classicId.empty() ? Json(nullptr) : Json(c.classicId)},
                                  {"column", c.column},
                                  {"combination", c.combination},
                                  {"utilization", number(c.utilization)},
                                  {"holds", c.holds}});
        }
        o["codeChecks"] = codeChecks;
        o["codeGoverning"] = t.codeGoverningId.empty() ? Json(nullptr)
                                                       : Json{{"id", t.codeGoverningId},
                                                              {"column", t.codeGoverningColumn},
                                                              {"combination", t.codeGoverningCombination}};
        // False also when no run went through the current codes, so it means a failed check only
        // if codeRuns below is above 0.
        o["codeHolds"] = t.codeHolds;
        o["codeRuns"] = t.codeRuns;
        types.push_back(std::move(o));
    }
    j["types"] = types;
    // Without a schedule the key is absent, not null.
    if (schedule != nullptr) {
        // Diameter and spacing count only when bars were given; otherwise they are null while the
        // required area is still written.
        auto bars = [&](const TypeBars& b) {
            Json o;
            o["requiredCm2"] = number(b.requiredCm2);
            o["given"] = b.given;
            o["byHand"] = b.byHand;
            o["diameterMm"] = b.given ? number(b.diameterMm) : Json(nullptr);
            o["spacingMm"] = b.given ? number(b.spacingMm) : Json(nullptr);
            o["count"] = b.count;
            o["providedCm2"] = number(b.providedCm2);
            o["lengthMm"] = number(b.lengthMm);
            o["weightKg"] = number(b.weightKg);
            return o;
        };
        Json rows = Json::array();
        for (const ScheduleRow& r : schedule->rows) {
            Json o;
            o["type"] = r.type;
            o["columns"] = r.columns;
            o["count"] = r.count;
            o["sized"] = r.sized;
            o["BXM"] = r.sized ? number(r.sizes.BXM) : Json(nullptr);
            o["AYM"] = r.sized ? number(r.sizes.AYM) : Json(nullptr);
            o["HZM"] = r.sized ? number(r.sizes.HZM) : Json(nullptr);
            // The foundation depth appears only in the schedule's rows; the type objects above do
            // not carry it.
            o["depth"] = r.sized ? number(r.depth) : Json(nullptr);
            o["barsBXM"] = bars(r.barsBXM);
            o["barsAYM"] = bars(r.barsAYM);
            Json checks = Json::array();
            for (const GoverningCheck& c : r.checks) {
                checks.push_back({{"id", c.id},
                                  {"column", c.column},
                                  {"combination", c.combination},
                                  {"ratio", number(c.ratio)},
                                  {"holds", c.holds}});
            }
            o["checks"] = checks;
            o["holds"] = r.holds;
            o["concreteM3"] = number(r.concreteM3);
            o["steelKg"] = number(r.steelKg);
            o["totalConcreteM3"] = number(r.totalConcreteM3);
            o["totalSteelKg"] = number(r.totalSteelKg);
            rows.push_back(std::move(o));
        }
        j["schedule"] = {{"title", kFootingScheduleTitle},
                         {"types", rows},
                         {"footings", schedule->footings},
                         {"concreteM3", number(schedule->concreteM3)},
                         {"steelKg", number(schedule->steelKg)}};
    }
    // Labels and names come from the project file, which is UTF-8 throughout.
    return j.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace fundo
