#include "engine/calculation.h"

#include <optional>

#include "engine/bearing.h"
#include "engine/engine_common.h"
#include "engine/footing_strength.h"
#include "engine/report.h"
#include "engine/settlement.h"
#include "engine/validation.h"
#include "model/file_io.h"

namespace fundo {

namespace {

// Places an eccentric column flush with its chosen edge and shifts the
// moments to the footing centre (design mode).
void PlaceColumn(Problem& p, double Mx0, double My0) {
    auto& w = p.work;
    const auto& side = w.sideMarkers;
    const double bx = ColumnX(p);
    const double ay = ColumnY(p);
    if (side[SideRight]) {
        w.ex = (w.BXM - bx) / 2.0;
    } else if (side[SideLeft]) {
        w.ex = (bx - w.BXM) / 2.0;
    } else if (side[SideTop]) {
        w.ey = (w.AYM - ay) / 2.0;
    } else if (side[SideBottom]) {
        w.ey = (ay - w.AYM) / 2.0;
    }
    w.My = w.ex * w.Nz + My0;
    w.Mx = Mx0 - w.ey * w.Nz;
}

// Design mode: grows the base by 5 % per pass from the size of `first`
// until the settlement holds. Only the last size's report is built; a loop
// that gives up (no larger base can hold, or a bound is reached) leaves it
// too before the calculation stops.
void GrowUntilSettled(Problem& p, UserInterface& ui, SettlementRun first, long& settlementWork) {
    SettlementRun last = std::move(first);
    for (int pass = 0; last.outcome() == SettlementOutcome::Exceeds && !last.stopped() && pass < kMaxEnlargements &&
                       CanGrowBase(p, 1.05) && settlementWork <= kMaxSettlementWork;
         ++pass) {
        ui.SetProgressTask("Độ lún tính toán lớn hơn độ lún cho phép - Chương trình tự động tăng kích thước đáy móng");
        GrowBase(p, 1.05);
        last = SettlementRun(p);
        settlementWork += p.results.pointCount;
    }
    last.WriteReport(p);
    if (last.outcome() != SettlementOutcome::Holds) {
        StopNoConvergence();
    }
}

bool Calculate(Problem& p, UserInterface& ui) {
    auto& w = p.work;
    const bool design = IsDesign(p);
    if (design) {
        ui.SetProgress("Đang tiến hành xác định các kích thước của móng", 40);
        SizeByRtc(p, ui);
        SizeByPu(p, ui);
    } else {
        ui.SetProgress("Đang tiến hành kiểm tra các kích thước của móng", 40);
        CheckRtc(p);
        if (!CheckPu(p)) {
            ui.ShowNotice("Không đảm bảo khả năng chịu lực của đất");
            return false;
        }
    }

    ui.SetProgress("Đang tiến hành xác định độ lún của móng", 60);
    SettlementRun settlement(p);
    long settlementWork = 0;  // points computed by the enlargement loops
    if (design && settlement.outcome() != SettlementOutcome::Holds) {
        GrowUntilSettled(p, ui, std::move(settlement), settlementWork);
    } else {
        settlement.WriteReport(p);
        if (settlement.outcome() != SettlementOutcome::Holds) {
            ui.ShowNotice("Độ lún tính toán lớn hơn độ lún cho phép - Bạn cần tăng kích thước đáy móng");
            return false;
        }
    }

    ui.SetProgress(design ? "Đang tiến hành xác định chiều cao của móng" : "Đang tiến hành kiểm tra chiều cao của móng",
                   80);
    ComputeFootingHeight(p, ui);
    CheckRtc(p);
    CheckPu(p);
    if (!ComputeFootingHeight(p, ui)) {
        ui.ShowNotice("Chiều cao móng không đảm bảo khả năng chịu lực");
        return false;
    }
    const double Mx0 = w.Mx;
    const double My0 = w.My;

    if (design) {
        PlaceColumn(p, Mx0, My0);
        // The design ends only when every check holds for the final sizes.
        bool rtcOk = CheckRtc(p);
        bool puOk = CheckPu(p);
        std::optional<SettlementRun> last;  // the settlement of the last pass
        auto settled = [&]() { return !last || last->outcome() == SettlementOutcome::Holds; };
        bool givenUp = false;
        try {
            for (int pass = 0; !(rtcOk && puOk && settled()); ++pass) {
                const bool hopeless =
                    last && (last->stopped() || last->outcome() == SettlementOutcome::ExceedsForEveryLargerBase);
                if (pass >= kMaxEnlargements || hopeless || !CanGrowBase(p, 1.05) ||
                    settlementWork > kMaxSettlementWork) {
                    givenUp = true;
                    break;
                }
                GrowBase(p, 1.05);
                PlaceColumn(p, Mx0, My0);
                for (int raise = 0; !ComputeFootingHeight(p, ui); ++raise) {
                    if (raise >= kMaxEnlargements) {
                        StopNoConvergence();
                    }
                    w.HZM *= 1.05;
                }
                rtcOk = CheckRtc(p);
                puOk = CheckPu(p);
                last.emplace(p);
                settlementWork += p.results.pointCount;
            }
        } catch (const CalcStop&) {
            if (last) {
                last->WriteReport(p);
            }
            throw;
        }
        if (last) {
            last->WriteReport(p);  // the final size's report, built once
        }
        if (givenUp) {
            StopNoConvergence();
        }
    }

    ui.SetProgress("Đang tiến hành xác định cốt thép cho móng", 100);
    if (p.options.constructionForm <= 1) {
        ComputeReinforcement(p);
    }
    ComputeOverturning(p);
    ui.SetProgressTask("Đã hoàn thành tính toán");

    // Rounded up to the next 0.1 for the drawing form.
    auto text = [](double v) { return FormatFixed(v + 0.04, 10, 1); };
    p.drawing.sizeBXM = text(w.BXM);
    p.drawing.sizeAYM = text(w.AYM);
    p.drawing.sizeHZM = text(w.HZM);
    p.drawing.stepHeight = text(w.HZM);
    return true;
}

}  // namespace

bool RunCalculation(Problem& p, UserInterface& ui) {
    ui.SetProgressTitle("Chương trình Fundo - Tiến hành tính toán xử lý");
    ui.ShowProgress();
    ui.SetProgress("Đang tiến hành kiểm tra số liệu", 20);
    if (!ValidateProblem(p, ui)) {
        ui.ShowNotice(kInvalidInputNotice);
        return false;
    }
    DeferReports(p);
    bool ranToEnd = false;
    try {
        ranToEnd = Calculate(p, ui);
    } catch (const CalcStop& stop) {
        ui.ShowNotice(stop.notice);
    }
    // Every report written so far reaches the disk, also when the run stopped.
    try {
        FlushReports(p);
    } catch (const FileError& e) {
        ui.ShowNotice("Không ghi được tệp kết quả " + e.path() + " : " + e.reason());
        return false;
    }
    return ranToEnd;
}

}  // namespace fundo
