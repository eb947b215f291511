#include "engine/calculation.h"

#include <optional>

#include "engine/bearing.h"
#include "engine/engine_common.h"
#include "engine/footing_strength.h"
#include "engine/report.h"
#include "engine/settlement.h"
#include "engine/validation.h"
#include "model/file_io.h"
#include "model/numbers.h"

namespace fundo {

namespace {

// Places an eccentric column flush with its chosen edge and shifts the
// moments to the footing centre (design mode).
void PlaceColumn(Problem& p, double Mx0, double My0) {
    auto& w = p.work;
    const auto& side = w.sideMarkers;
    const double bx = ColumnX(p);
    const double ay = ColumnY(p);
    if (side[SideIndex(OffsetSide::Right)]) {
        w.ex = (w.BXM - bx) / 2.0;
    } else if (side[SideIndex(OffsetSide::Left)]) {
        w.ex = (bx - w.BXM) / 2.0;
    } else if (side[SideIndex(OffsetSide::Top)]) {
        w.ey = (w.AYM - ay) / 2.0;
    } else if (side[SideIndex(OffsetSide::Bottom)]) {
        w.ey = (ay - w.AYM) / 2.0;
    }
    w.My = w.ex * w.Nz + My0;
    w.Mx = Mx0 - w.ey * w.Nz;
}

// Design mode: grows the base by 5 % per pass from the size of `first`
// until the settlement holds. Only the last size's report is built; a loop
// that gives up (no larger base can hold, or a bound is reached) leaves it
// too before the calculation stops.
void GrowUntilSettled(Problem& p, UserInterface& ui, ReportSet& reports, SettlementRun first, long& settlementWork) {
    SettlementRun last = std::move(first);
    for (LoopGuard passes; last.outcome() == SettlementOutcome::Exceeds && !last.stopped() && !passes.Spent() &&
                           CanGrowBase(p, 1.05) && settlementWork <= kMaxSettlementWork;) {
        passes.Pass();
        ui.SetProgressTask("Độ lún tính toán lớn hơn độ lún cho phép - Chương trình tự động tăng kích thước đáy móng");
        GrowBase(p, 1.05);
        reports.record().Pass(reports.record().step, "Độ lún vượt độ lún cho phép: tăng kích thước đáy móng 5%",
                              p.work.BXM, p.work.AYM, p.work.HZM);
        last = SettlementRun(p);
        settlementWork += p.results.pointCount;
    }
    last.WriteReport(p, reports);
    if (last.outcome() != SettlementOutcome::Holds) {
        StopNoConvergence();
    }
}

bool Calculate(Problem& p, UserInterface& ui, ReportSet& reports) {
    auto& w = p.work;
    CalculationRecord& record = reports.record();
    // Shows the notice that ends the run and records it as the stop.
    auto stopWith = [&](const char* notice) {
        record.Stop(notice);
        ui.ShowNotice(notice);
        return false;
    };
    const bool design = IsDesign(p);
    if (design) {
        ui.SetProgress("Đang tiến hành xác định các kích thước của móng", 40);
        record.step = "Xác định kích thước đáy móng";
        SizeByRtc(p, ui, &record);
        SizeByPu(p, ui, &record);
    } else {
        ui.SetProgress("Đang tiến hành kiểm tra các kích thước của móng", 40);
        record.step = "Kiểm tra kích thước đáy móng";
        CheckRtc(p, reports);
        if (!CheckPu(p, reports)) {
            return stopWith("Không đảm bảo khả năng chịu lực của đất");
        }
    }

    ui.SetProgress("Đang tiến hành xác định độ lún của móng", 60);
    record.step = "Tính lún";
    SettlementRun settlement(p);
    long settlementWork = 0;  // points computed by the enlargement loops
    if (design && settlement.outcome() != SettlementOutcome::Holds) {
        GrowUntilSettled(p, ui, reports, std::move(settlement), settlementWork);
    } else {
        settlement.WriteReport(p, reports);
        if (settlement.outcome() != SettlementOutcome::Holds) {
            return stopWith("Độ lún tính toán lớn hơn độ lún cho phép - Bạn cần tăng kích thước đáy móng");
        }
    }

    ui.SetProgress(design ? "Đang tiến hành xác định chiều cao của móng" : "Đang tiến hành kiểm tra chiều cao của móng",
                   80);
    record.step = "Chiều cao móng";
    ComputeFootingHeight(p, ui, reports);
    CheckRtc(p, reports);
    CheckPu(p, reports);
    if (!ComputeFootingHeight(p, ui, reports)) {
        return stopWith("Chiều cao móng không đảm bảo khả năng chịu lực");
    }
    const double Mx0 = w.Mx;
    const double My0 = w.My;

    if (design) {
        PlaceColumn(p, Mx0, My0);
        record.step = "Kiểm tra các kích thước cuối cùng";
        // The design ends only when every check holds for the final sizes.
        bool rtcOk = CheckRtc(p, reports);
        bool puOk = CheckPu(p, reports);
        std::optional<SettlementRun> last;  // the settlement of the last pass
        auto settled = [&]() { return !last || last->outcome() == SettlementOutcome::Holds; };
        bool givenUp = false;
        try {
            for (LoopGuard passes; !(rtcOk && puOk && settled());) {
                const bool hopeless =
                    last && (last->stopped() || last->outcome() == SettlementOutcome::ExceedsForEveryLargerBase);
                if (passes.Spent() || hopeless || !CanGrowBase(p, 1.05) || settlementWork > kMaxSettlementWork) {
                    givenUp = true;
                    break;
                }
                passes.Pass();
                GrowBase(p, 1.05);
                record.Pass(record.step, "Chưa đạt mọi kiểm tra: tăng kích thước đáy móng 5%", w.BXM, w.AYM, w.HZM);
                PlaceColumn(p, Mx0, My0);
                for (LoopGuard raises; !ComputeFootingHeight(p, ui, reports);) {
                    raises.Pass();
                    w.HZM *= 1.05;
                    record.Pass(record.step, "Chiều cao móng chưa đạt: tăng chiều cao móng 5%", w.BXM, w.AYM, w.HZM);
                }
                rtcOk = CheckRtc(p, reports);
                puOk = CheckPu(p, reports);
                last.emplace(p);
                settlementWork += p.results.pointCount;
            }
        } catch (const CalcStop&) {
            if (last) {
                last->WriteReport(p, reports);
            }
            throw;
        }
        if (last) {
            last->WriteReport(p, reports);  // the final size's report, built once
        }
        if (givenUp) {
            StopNoConvergence();
        }
    }

    ui.SetProgress("Đang tiến hành xác định cốt thép cho móng", 100);
    record.step = "Cốt thép và chống lật";
    if (ReinforcedFooting(p)) {
        ComputeReinforcement(p, reports);
    }
    ComputeOverturning(p, reports);
    ui.SetProgressTask("Đã hoàn thành tính toán");

    // Rounded up to the next 0.1 for the drawing form.
    auto roundedUp = [](double v) { return FormatFixed(v + 0.04, 10, 1); };
    p.drawing.sizeBXM = roundedUp(w.BXM);
    p.drawing.sizeAYM = roundedUp(w.AYM);
    p.drawing.sizeHZM = roundedUp(w.HZM);
    p.drawing.stepHeight = roundedUp(w.HZM);
    return true;
}

// The whole run; its reports stay in `reports` and, with `write`, reach
// their files at the end.
bool RunKeepingReports(Problem& p, UserInterface& ui, CalculationRecord* record, ReportSet& reports,
                       bool write) {
    CalculationRecord& rec = reports.record();
    // The record reaches the caller however the run ends.
    struct HandOver {
        CalculationRecord& from;
        CalculationRecord* to;
        ~HandOver() {
            if (to) {
                *to = std::move(from);
            }
        }
    } handOver{rec, record};
    ui.SetProgressTitle("Chương trình Fundo - Tiến hành tính toán xử lý");
    ui.ShowProgress();
    ui.SetProgress("Đang tiến hành kiểm tra số liệu", 20);
    rec.step = kValidationStep;
    if (!ValidateProblem(p, ui)) {
        rec.Stop(kInvalidInputNotice);
        ui.ShowNotice(kInvalidInputNotice);
        return false;
    }
    bool ranToEnd = false;
    try {
        ranToEnd = Calculate(p, ui, reports);
    } catch (const CalcStop& stop) {
        rec.Stop(stop.notice);
        ui.ShowNotice(stop.notice);
    }
    if (!write) {
        return ranToEnd;
    }
    // Every report built so far reaches the disk, also when the run stopped.
    try {
        reports.Write();
    } catch (const FileError& e) {
        const std::string notice = "Không ghi được tệp kết quả " + e.path() + " : " + e.reason();
        rec.step = "Ghi tệp kết quả";
        rec.Stop(notice);
        ui.ShowNotice(notice);
        return false;
    }
    return ranToEnd;
}

}  // namespace

bool RunCalculation(Problem& p, UserInterface& ui, CalculationRecord* record) {
    ReportSet reports;
    return RunKeepingReports(p, ui, record, reports, true);
}

bool RunCalculationInMemory(Problem& p, UserInterface& ui, CalculationRecord* record,
                            std::vector<std::pair<std::string, std::string>>& reports) {
    ReportSet set;
    const bool ranToEnd = RunKeepingReports(p, ui, record, set, false);
    reports = set.Take();
    return ranToEnd;
}

bool RunCalculationWithoutReports(Problem& p, UserInterface& ui, CalculationRecord* record) {
    ReportSet set;
    set.DropText();
    return RunKeepingReports(p, ui, record, set, false);
}

}  // namespace fundo
