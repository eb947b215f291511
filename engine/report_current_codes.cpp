/*
 * Runs the current-code checks and lays them out as a text report beside the results of the
 * classic run. WriteCurrentCodeReport gets the run, passes it with the classic record to
 * CurrentCodeReportText, and writes the returned text straight to its own file, not through a
 * ReportSet. The text function collects lines in a vector and joins them at the end, and it
 * changes nothing in the problem. WriteCurrentCodeReport does not call CurrentCodesCanRun itself,
 * so a caller has to ask that first: the sizes printed come from the classic run's working values.
 */
#include "engine/report_current_codes.h"

#include <cmath>
#include <utility>
#include <vector>

#include "engine/calculation.h"
#include "engine/engine_common.h"
#include "engine/report.h"
#include "model/file_io.h"
#include "model/numbers.h"
#include "model/text.h"

namespace fundo {

namespace {

// The same two constants are printed beside the entries and in the legend of section 6, so the
// wording cannot drift apart.
const char* const kOneSourceMark = "[một nguồn]";
const char* const kUnconfirmedMark = "[chưa xác nhận]";

// The report's own wording of a mark; a confirmed rule carries none.
std::string MarkText(SourceMark m) {
    switch (m) {
        case SourceMark::Confirmed: return {};
        case SourceMark::OneSource: return kOneSourceMark;
        // Leaves the switch for the last return, so a value outside the three names is also shown
        // as unconfirmed and not passed off as confirmed.
        case SourceMark::Unconfirmed: break;
    }
    return kUnconfirmedMark;
}

// A value that is not finite prints as a dash. Negative decimals mean that none were set, and 3
// are used: 2.5 with -1 is formatted as 2.500.
std::string Number(double v, int decimals) {
    if (!std::isfinite(v)) {
        return "-";
    }
    return FormatFixed(v, 0, decimals >= 0 ? decimals : 3);
}

std::string ValueText(const RecordValue& v) {
    // The space belongs to the unit, so a value without a unit gets no trailing blank.
    return Number(v.value, v.decimals) + (v.unit.empty() ? "" : " " + v.unit);
}

const char* Verdict(bool holds) { return holds ? "Đạt" : "Không đạt"; }

// The classic check a current one stands beside, as one line: the last of
// its id, or the row of the classic reinforcement table; empty when the
// classic run has none.
std::string ClassicLine(const std::string& id, const CalculationRecord& classic) {
    const std::optional<ClassicSide> side = ClassicSideOf(id, classic);
    if (!side) {
        return {};
    }
    // A classic side without a check has only a computed result, so neither a limit nor a verdict
    // is printed.
    if (!side->check) {
        return side->result.name + " = " + ValueText(side->result);
    }
    const RecordCheck& c = *side->check;
    return c.result.name + " = " + ValueText(c.result) + " ; " + c.limit.name + " = " + ValueText(c.limit) + " : " +
           Verdict(c.holds);
}

// The inputs as the report lists them, each with whether it was the default.
struct InputLine {
    const char* label;
    std::string value;
    // Must be spelled exactly as in the run's list of defaulted inputs: a key that differs raises
    // no error, the line just loses its "(*)".
    const char* key;  // of DefaultedInputs
};

std::vector<InputLine> InputLines(const CurrentCodeRun& run) {
    const CurrentCodeInputs& in = run.inputs;
    const auto optional = [](const std::optional<double>& v, int decimals, const char* unit, const char* none) {
        // An absent value prints the replacement text alone, without the unit.
        return v ? FormatFixed(*v, 0, decimals) + unit : std::string(none);
    };
    // The order here is the order in the report. An allowable settlement that was not entered
    // shows the value the run carries, with a note that it is the problem's own.
    return {
        {"Cấp độ bền bê tông", ConcreteClassName(in.concrete), "concreteClass"},
        {"Nhóm cốt thép", SteelGradeName(in.steel), "steelGrade"},
        {"Hệ số γb1", FormatFixed(in.gammaB1, 0, 2), "gammaB1"},
        {"Hệ số m1", FormatFixed(in.m1, 0, 2), "m1"},
        {"Hệ số m2", FormatFixed(in.m2, 0, 2), "m2"},
        {"Hệ số ktc", FormatFixed(in.ktc, 0, 2), "ktc"},
        {"Hệ số vượt tải n", FormatFixed(in.loadFactor, 0, 2), "n"},
        {"Khoảng cách a (m)", FormatFixed(in.barCentroidM, 0, 3), "barCentroid"},
        {"Độ lún giới hạn S_gh",
         in.allowableSettlementCm ? FormatFixed(*in.allowableSettlementCm, 0, 3) + " cm"
                                  : FormatFixed(run.allowableSettlementCm, 0, 3) + " cm (độ lún cho phép của bài toán)",
         "allowableSettlement"},
        {"Mực nước ngầm (m)", optional(in.groundwaterDepthM, 3, "", "không có"), "groundwaterDepth"},
        {"Trọng lượng riêng nước", FormatFixed(in.waterUnitWeight, 0, 2) + " kN/m³", "waterUnitWeight"},
        {"Giới hạn áp lực ở góc", CornerLimitText(in.cornerLimit), "cornerLimit"},
        {"Chọc thủng có mô men", std::string("cách đọc ") + PunchingMomentsText(in.punchingMoments),
         "punchingMoments"},
        {"Hàm lượng thép tối thiểu", MinSteelRatioText(in.minSteelRatio), "minSteelRatio"},
        {"Chấp nhận tách đáy", in.acceptPartialContact ? "có" : "không", "acceptPartialContact"},
        {"Kiểm tra p_min/p_max", in.minPressureRatio ? "có" : "không", "minPressureRatio"},
        {"Hệ số A, B, D", in.coefficients == BearingCoefficients::Table ? "Bảng 14" : "công thức",
         "coefficients"},
    };
}

bool IsDefaulted(const CurrentCodeRun& run, const char* key) {
    for (const std::string& k : run.defaulted) {
        if (k == key) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool CurrentCodesCanRun(const CalculationRecord& classic) {
    // Refused input leaves no working values; and when the four reports
    // could not be written (the step RunCalculation records for that), the
    // fifth does not replace its predecessor either: the set stays whole.
    return !(classic.stop && (classic.stop->step == kValidationStep || classic.stop->step == "Ghi tệp kết quả"));
}

std::string CurrentCodeReportText(const Problem& p, const CurrentCodeRun& run, const CalculationRecord& classic) {
    std::vector<std::string> out;
    const auto line = [&](std::string s = {}) { out.push_back(std::move(s)); };
    const auto& w = p.work;
    line(std::string("  ") + kProgramTitle);
    line(std::string("  ") + kCurrentCodeReportTitle);
    line();
    line("1. Đơn vị sử dụng");
    line(std::string("      Đơn vị chiều dài :") + p.units.lengthLabel());
    line(std::string("      Đơn vị lực       :") + p.units.forceLabel());
    line();
    line("2. Kích thước móng");
    line("      Kích thước BXM   : " + FormatFixed(w.BXM, 0, kFieldDecimals));
    line("      Kích thước AYM   : " + FormatFixed(w.AYM, 0, kFieldDecimals));
    line("      Chiều cao        : " + FormatFixed(w.HZM, 0, kFieldDecimals));
    line("      Chiều sâu        : " + FormatFixed(w.depth, 0, kFieldDecimals));
    line();
    line("      Các giá trị theo tiêu chuẩn hiện hành tính bằng kN, m, kPa (1 Tấn = 9.81 kN);");
    line("      các giá trị theo phương pháp cổ điển theo đơn vị của bài toán.");
    if (classic.stop) {
        line("      Tính toán theo phương pháp cổ điển đã dừng (" + classic.stop->step + "): " + classic.stop->notice);
        line("      Các kiểm tra dưới đây lấy kích thước móng lúc dừng.");
    }
    line();
    line("3. Số liệu theo tiêu chuẩn hiện hành");
    // Both flags are gathered while the lines are built, since the footnote and the legend come
    // after the entries they explain.
    bool anyDefault = false;
    bool anyMark = false;
    for (const InputLine& in : InputLines(run)) {
        const bool byDefault = IsDefaulted(run, in.key);
        anyDefault = anyDefault || byDefault;
        // Counted in characters so that the colons line up at column 24 of the label. "Hệ số m1"
        // has 8 characters and gets 16 spaces; the test before the subtraction keeps a longer
        // label from wrapping the unsigned difference.
        const std::size_t width = CharCount(in.label);
        const std::string mark = MarkText(InputMark(run, in.key));
        anyMark = anyMark || !mark.empty();
        line(std::string("      ") + in.label + std::string(width < 24 ? 24 - width : 0, ' ') + " : " + in.value +
             (byDefault ? " (*)" : "") + (mark.empty() ? "" : " " + mark));
    }
    // Printed only when at least one input line above carries the "(*)".
    if (anyDefault) {
        line("      (*) giá trị mặc định: chưa nhập trong bài toán");
    }
    line();
    line("4. Các kiểm tra");
    for (std::size_t i = 0; i < run.checks.size(); ++i) {
        const CurrentCodeCheck& cc = run.checks[i];
        const RecordCheck& c = cc.check;
        const std::string mark = MarkText(cc.mark);
        const std::string clauseMark = MarkText(cc.clauseMark);
        anyMark = anyMark || !mark.empty() || !clauseMark.empty();
        line();
        // Numbers follow the position in the run's list, starting at 1: the first check is 4.1.
        // Adding a check in the middle renumbers those after it.
        line("  4." + std::to_string(i + 1) + ". " + c.name + (mark.empty() ? "" : " " + mark));
        line("      Điều khoản           : " + cc.clause + (clauseMark.empty() ? "" : " " + clauseMark));
        line("      Công thức            : " + c.formula);
        if (!cc.marks.empty()) {
            std::string items;
            for (const MarkedItem& m : cc.marks) {
                // The separator goes before every item except the first, so two items read as
                // "first [mark]; second [mark]".
                items += (items.empty() ? "" : "; ") + m.what + " " + MarkText(m.mark);
            }
            line("      Mức xác nhận         : " + items);
        }
        for (const RecordValue& v : c.values) {
            line("          " + v.name + " = " + ValueText(v));
        }
        // An empty line means that the classic run has no counterpart, which the report says in
        // words instead of leaving a blank.
        const std::string classicLine = ClassicLine(cc.classicId, classic);
        line("      Phương pháp cổ điển  : " + (classicLine.empty() ? std::string("không có kiểm tra tương ứng")
                                                                    : classicLine));
        // Any comparison other than ">=" and "<" is shown as "≤". The verdict comes from the check
        // itself and not from the printed numbers: at 3 decimals, 1.0004 against a limit of 1
        // reads 1.000 ≤ 1.000 and can still be "Không đạt".
        line("      Tiêu chuẩn hiện hành : " + c.result.name + " = " + ValueText(c.result) + " " +
             (c.comparison == ">=" ? "≥" : c.comparison == "<" ? "<" : "≤") + " " + c.limit.name + " = " +
             ValueText(c.limit) + " : " + Verdict(c.holds));
        // Goes through Number, so a utilization that is not finite shows as a dash.
        line("      Hệ số sử dụng        : " + Number(cc.utilization, 4));
        if (!cc.reading.empty()) {
            line("      Cách đọc đã dùng     : " + cc.reading);
        }
        line("      Khác biệt            : " + cc.difference);
    }
    for (const RecordTable& t : run.tables) {
        line();
        line("      " + t.name);
        std::string head = "      ";
        for (const RecordValue& col : t.columns) {
            // Headings are padded or cut to 10 characters, the width given to the numbers below,
            // so both stay in line.
            head += PadLeft10(col.name);
        }
        line(head);
        for (const auto& row : t.rows) {
            std::string s = "      ";
            // Bounded by both lengths because each cell takes its decimals from its column: cells
            // beyond the last column are dropped, and a short row simply ends early.
            for (std::size_t k = 0; k < row.size() && k < t.columns.size(); ++k) {
                s += FormatFixed(row[k], 10, t.columns[k].decimals >= 0 ? t.columns[k].decimals : 3);
            }
            line(s);
        }
    }
    line();
    line("5. Ghi chú");
    if (run.notes.empty()) {
        line("      Không có");
    }
    for (const std::string& n : run.notes) {
        line("      - " + n);
    }
    // Read only after sections 3 and 4 are complete, since either can set it.
    if (anyMark) {
        line();
        line("6. Ký hiệu");
        line(std::string("      ") + kOneSourceMark + " quy tắc hoặc số điều khoản chỉ có một nguồn, chưa có nguồn thứ hai đối chiếu");
        line(std::string("      ") + kUnconfirmedMark +
             " các nguồn không thống nhất hoặc chưa được kiểm chứng; xem lại với văn bản tiêu chuẩn");
    }
    return JoinLinesCrLf(out);
}

CurrentCodeRun WriteCurrentCodeReport(Problem& p, const CalculationRecord& classic) {
    CurrentCodeRun run = RunCurrentCodes(p, p.currentCode);
    // Only the extension differs from the data file: "x/data.dat" gives "x/data.TCV".
    const std::string path = ReportPath(p.currentDataFile, kCurrentCodeReportExtension);
    // Cleared before the write and set after it, so a path from an earlier run cannot survive a
    // write that throws and pass for the result of this one.
    p.results.reportCodes.clear();
    WriteFileAtomically(path, CurrentCodeReportText(p, run, classic));
    p.results.reportCodes = path;
    return run;
}

}  // namespace fundo
