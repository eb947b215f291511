/*
 * Turns a finished project run into one document and hands it to WriteSeveralDossierFile. Small
 * builders make the blocks, the part functions lay out columns, grouping rule, schedule and type
 * results as tables and paragraphs, and RunType calculates a type's problem again and takes its
 * bars through the chooser to a recorded reinforcement sheet. WriteProjectDossier joins these in a
 * fixed order, the general parts first and then the types. The last step gets pointers into the
 * TypePart objects, so they have to outlive it. A project with problems or a cancelled run throws
 * before a type is calculated.
 */
#include "output/project_dossier.h"

#include <cmath>
#include <memory>
#include <optional>

#include "drawing/drawing_parameters.h"
#include "drawing/reinforcement_sheet.h"
#include "engine/current_codes.h"
#include "engine/report_current_codes.h"
#include "model/numbers.h"
#include "model/scripted_ui.h"
#include "model/text.h"
#include "output/dossier.h"
#include "project/project_schedule.h"

namespace fundo {

namespace {

using Block = DossierBlock;

// These three builders fill DossierBlock by position, so a field added or moved there shifts the
// values here. The empty braces stand for the table fields that a text block does not use.
Block SectionBlock(std::string text) { return {Block::Kind::Section, std::move(text), {}, {}, {}, {}}; }
Block ParagraphBlock(std::string text) { return {Block::Kind::Paragraph, std::move(text), {}, {}, {}, {}}; }
// Each table below passes one width and one alignment letter per header column, and its widths add
// up to 100. A new column needs a header text, a cell in every row, a width and a letter, with the
// other widths reduced to match.
Block TableBlock(std::vector<std::string> header, std::vector<std::vector<std::string>> rows, std::vector<double> widths,
            std::string align) {
    return {Block::Kind::Table, {}, std::move(header), std::move(rows), std::move(widths), std::move(align)};
}

// Infinite and NaN values print as a dash, here and in Fixed, so a value that could not be formed
// still leaves a readable cell.
std::string G(double v) { return std::isfinite(v) ? FormatGeneral(v) : std::string("—"); }
std::string Fixed(double v, int decimals) {
    return std::isfinite(v) ? Trim(FormatFixed(v, 0, decimals)) : std::string("—");
}
std::string Verdict(bool holds) { return holds ? "Đạt" : "Không đạt"; }

std::string Joined(const std::vector<std::string>& items) {
    std::string s;
    for (const auto& i : items) {
        s += (s.empty() ? "" : ", ") + i;
    }
    return s;
}

std::string SectionText(const Section& s) {
    return s.circular ? "D = " + G(s.DZC) : G(s.BXC) + " × " + G(s.AYC);
}

// A count of 12 with the diameter text 14 and the spacing text 200 gives "12Ø14 a200"; bars picked
// by hand get a note in brackets behind it.
std::string BarsText(const TypeBars& b) {
    if (!b.given) {
        return "không chọn được";
    }
    return std::to_string(b.count) + "Ø" + b.diameterText + " a" + b.spacingText + (b.byHand ? " (chọn tay)" : "");
}

// Wants the project after GroupColumns, because the type printed with a column is read from the
// column itself. One pass fills both tables: a column without combinations still has its row in
// the first, with the count 0, and none in the second.
DossierPart ColumnsPart(const Project& grouped, const Problem& base) {
    const std::string L = LengthUnitText(base.units), F = ForceUnitText(base.units);
    DossierPart part{"CÁC CỘT VÀ TỔ HỢP TẢI TRỌNG", {}};
    std::vector<std::vector<std::string>> columns, combos;
    for (const ProjectColumn& c : grouped.columns) {
        std::vector<std::string> warnings;
        const std::vector<Combination> list = ColumnCombinations(c, grouped.combinationRules, warnings);
        columns.push_back({c.label, SectionText(c.section),
                           c.position ? G(c.position->x) + "; " + G(c.position->y) : std::string("—"), c.type,
                           std::to_string(list.size())});
        for (const Combination& k : list) {
            combos.push_back({c.label, k.name, k.kind == CombinationKind::Design ? "tính toán" : "tiêu chuẩn",
                              G(k.loads.Nz), G(k.loads.Qx), G(k.loads.Qy), G(k.loads.Mx), G(k.loads.My)});
        }
    }
    part.blocks.push_back(SectionBlock("Danh sách cột"));
    part.blocks.push_back(TableBlock({"Cột", "Tiết diện (" + L + ")", "Vị trí x; y (" + L + ")", "Kiểu móng", "Số tổ hợp"},
                                columns, {18, 24, 26, 16, 16}, "LCCCR"));
    part.blocks.push_back(SectionBlock("Tổ hợp tải trọng tại chân cột"));
    const std::string M = F + "." + L;
    part.blocks.push_back(TableBlock({"Cột", "Tổ hợp", "Loại", "Nz (" + F + ")", "Qx (" + F + ")", "Qy (" + F + ")",
                                 "Mx (" + M + ")", "My (" + M + ")"},
                                combos, {10, 14, 14, 12, 12, 12, 13, 13}, "LLLRRRRR"));
    return part;
}

// Only puts the rule into words; GroupColumns does the grouping, so a change of the rule there has
// to be repeated in this text. With Nmax = 1000 and p = 10 the limit is 1000 − 100 = 900. The
// absolute value keeps the limit below Nmax for a negative force too: −1000 gives −1100.
DossierPart GroupingPart(const Project& project) {
    DossierPart part{"QUY TẮC NHÓM MÓNG", {}};
    if (project.grouping.mode == GroupingMode::Rule) {
        part.blocks.push_back(ParagraphBlock(
            "Các cột cùng tiết diện được nhóm thành kiểu móng: cột có lực dọc tính toán lớn nhất Nmax bắt đầu một "
            "kiểu và nhận mọi cột cùng tiết diện có Nz ≥ Nmax − |Nmax|·p/100, với p = " +
            G(project.grouping.percent) + " %."));
    } else {
        part.blocks.push_back(ParagraphBlock("Các cột được nhóm thành kiểu móng theo chỉ định của người thiết kế."));
    }
    part.blocks.push_back(ParagraphBlock(
        "Mỗi kiểu móng được thiết kế theo bao của các thiết kế cho mọi cột và tổ hợp tính toán của kiểu (đáy, chiều "
        "cao và cốt thép lớn nhất mỗi phương), kích thước làm tròn lên bội số của " +
        G(project.roundingMm) +
        " mm, rồi được kiểm tra với các kích thước đó cho mọi tổ hợp; với mỗi kiểm tra, cột và tổ hợp quyết định "
        "được nêu tên."));
    return part;
}

DossierPart SchedulePart(const FootingSchedule& s) {
    DossierPart part{kFootingScheduleTitle, {}};
    const std::string L = s.lengthUnit;
    std::vector<std::vector<std::string>> sizes, checks, amounts;
    for (const ScheduleRow& r : s.rows) {
        // A type without sizes keeps its row, with dashes for sizes, depth and bars, so the
        // schedule still shows its columns and verdict.
        sizes.push_back({r.type, Joined(r.columns), std::to_string(r.count),
                         r.sized ? G(r.sizes.BXM) + " × " + G(r.sizes.AYM) + " × " + G(r.sizes.HZM) : "—",
                         r.sized ? G(r.depth) : "—", r.sized ? BarsText(r.barsBXM) : "—",
                         r.sized ? BarsText(r.barsAYM) : "—", Verdict(r.holds)});
        for (const GoverningCheck& c : r.checks) {
            checks.push_back({r.type, c.name, c.column, c.combination, Fixed(c.ratio, 2), Verdict(c.holds)});
        }
        amounts.push_back({r.type, std::to_string(r.count), Fixed(r.concreteM3, 3), Fixed(r.totalConcreteM3, 3),
                           Fixed(r.steelKg, 2), Fixed(r.totalSteelKg, 2)});
    }
    // The totals are the schedule's own, not sums of the rounded cells above. The two cells for a
    // single footing stay empty, since adding them over types has no meaning, but they must be
    // there to fill the six columns.
    amounts.push_back({"Tổng cộng", std::to_string(s.footings), "", Fixed(s.concreteM3, 3), "", Fixed(s.steelKg, 2)});
    part.blocks.push_back(SectionBlock("Kích thước và cốt thép"));
    part.blocks.push_back(TableBlock({"Kiểu", "Các cột", "Số lượng", "BXM × AYM × HZM (" + L + ")",
                                 "Chiều sâu (" + L + ")", "Thép theo BXM", "Thép theo AYM", "Kết luận"},
                                sizes, {8, 17, 9, 18, 10, 14, 14, 10}, "LLRCRLLC"));
    part.blocks.push_back(SectionBlock("Tổ hợp quyết định từng kiểm tra"));
    part.blocks.push_back(
        TableBlock({"Kiểu", "Kiểm tra", "Cột", "Tổ hợp", "Tỷ số", "Kết luận"}, checks, {9, 41, 14, 14, 10, 12}, "LLLLRC"));
    part.blocks.push_back(SectionBlock("Khối lượng"));
    part.blocks.push_back(TableBlock({"Kiểu", "Số lượng", "Bê tông 1 móng (m³)", "Bê tông (m³)", "Thép 1 móng (kg)",
                                 "Thép (kg)"},
                                amounts, {14, 12, 19, 17, 19, 19}, "LRRRRR"));
    return part;
}

// `base` gives only the length unit; everything else comes from the type's result.
DossierPart TypeSummary(const TypeResult& t, const Problem& base) {
    const std::string L = LengthUnitText(base.units);
    DossierPart part{"KIỂU MÓNG " + t.name, {}};
    part.blocks.push_back(
        ParagraphBlock("Các cột: " + Joined(t.columns) + " (" + std::to_string(t.columns.size()) + " móng)."));
    if (t.sized) {
        part.blocks.push_back(ParagraphBlock("Kích thước: BXM × AYM × HZM = " + G(t.sizes.BXM) + " × " + G(t.sizes.AYM) +
                                        " × " + G(t.sizes.HZM) + " " + L + ", chiều sâu đặt móng H = " + G(t.depth) +
                                        " " + L + "; As theo BXM = " + Fixed(t.AsX, 2) + " cm², theo AYM = " +
                                        Fixed(t.AsY, 2) + " cm²."));
        // Names the case because the report that follows covers one column and one combination,
        // while the sizes come from the envelope of them all.
        part.blocks.push_back(ParagraphBlock("Phần tính toán dưới đây là của cột " + t.governingColumn + ", tổ hợp " +
                                        t.governingCombination + " (tổ hợp quyết định của kiểu móng)."));
    } else {
        part.blocks.push_back(ParagraphBlock("Kiểu móng chưa có kích thước: không thiết kế được."));
    }
    std::vector<std::vector<std::string>> rows;
    int n = 0;
    for (const GoverningCheck& c : t.checks) {
        rows.push_back({std::to_string(++n), c.name, c.column, c.combination, Fixed(c.ratio, 2), Verdict(c.holds)});
    }
    // A type without checks gets no heading over an empty table.
    if (!rows.empty()) {
        part.blocks.push_back(SectionBlock("Các kiểm tra với cột và tổ hợp quyết định"));
        part.blocks.push_back(
            TableBlock({"STT", "Kiểm tra", "Cột", "Tổ hợp", "Tỷ số", "Kết luận"}, rows, {6, 44, 14, 14, 10, 12}, "CLLLRC"));
    }
    if (!t.codeChecks.empty()) {
        std::vector<std::vector<std::string>> codes;
        n = 0;
        for (const GoverningCodeCheck& c : t.codeChecks) {
            codes.push_back({std::to_string(++n), c.name, c.clause, c.column, c.combination,
                             std::isfinite(c.utilization) ? Fixed(c.utilization, 2) : "—", Verdict(c.holds)});
        }
        part.blocks.push_back(SectionBlock("Tiêu chuẩn hiện hành: cột và tổ hợp quyết định"));
        part.blocks.push_back(TableBlock({"STT", "Kiểm tra", "Điều khoản", "Cột", "Tổ hợp", "Mức sử dụng", "Kết luận"},
                                    codes, {6, 32, 14, 12, 12, 12, 12}, "CLLLLRC"));
    }
    for (const std::string& f : t.failures) {
        part.blocks.push_back(ParagraphBlock("– " + f));
    }
    part.blocks.push_back(ParagraphBlock("Kết luận của kiểu móng: " + Verdict(t.holds) + "."));
    // The classic verdict decides; the current codes' is said beside it.
    if (!t.codeChecks.empty()) {
        part.blocks.push_back(ParagraphBlock("Theo tiêu chuẩn hiện hành (TCVN 9362:2012, TCVN 5574:2018): " +
                                             Verdict(t.codeHolds) + "."));
    }
    return part;
}

// The chooser's questions answered as the type's choices say: bars chosen
// by hand are kept even with less steel, as the schedule keeps them.
class TypeChooserAnswers : public ScriptedUserInterface {
public:
    explicit TypeChooserAnswers(bool yes) { defaultYesNo = yes; }
};

// One type's data file, calculated, with what its dossier shows.
struct TypePart {
    Problem calculated;
    CalculationRecord record;
    std::optional<CurrentCodeRun> codes;
    // A copy of `calculated` for the chooser to work on, so the calculation printed in the report
    // stays as it was.
    Problem chosen;
    DrawingParameters params;
    bool dowels = false;
    // Empty when there is nothing to draw. `sheet` and `bars` are filled together at the end of
    // RunType or not at all.
    std::optional<Picture> stress, sheet;
    std::optional<DossierBars> bars;
};

// Every return gives a part that can go into the dossier: the report, the current-code run and the
// stress diagram are settled first, and the reinforcement sheet follows only when bars can be
// chosen. Each warning starts with the type's name, as one list serves the whole project.
std::unique_ptr<TypePart> RunType(const Project& project, const TypeResult& type, const TextMetrics& metrics,
                                  std::vector<std::string>& warnings) {
    auto part = std::make_unique<TypePart>();
    SingleCalculation run = RunSingle(TypeProblem(project, type));
    part->calculated = run.problem;
    part->record = run.record;
    if (CurrentCodesCanRun(part->record)) {
        part->codes = RunCurrentCodes(part->calculated, part->calculated.currentCode);
    }
    part->stress = DossierStressDiagram(part->calculated, part->record, metrics);
    Problem& p = part->chosen;
    p = part->calculated;
    // Choosing bars needs a calculation that ran to its end and proposals in both directions.
    // Without them the type has no sheet, but its report remains.
    if (!run.ranToEnd || p.results.barProposalsBXM.empty() || p.results.barProposalsAYM.empty()) {
        return part;
    }
    ChooserForm form;
    // Looked up against the basis of the calculation just made. When it gives nothing, the loop
    // below picks a row for each direction.
    const std::optional<ChooserShowing> stored = StoredShowing(p, CalculatedBasis(p));
    ShowChooser(p, form, stored);
    if (!stored) {
        // The rows the schedule takes.
        for (const BarSet set : {BarSet::AlongBXM, BarSet::AlongAYM}) {
            const int row = PracticalProposal(p, set);
            // A negative row selects nothing: the form keeps what ShowChooser put there for this
            // direction, and configChosen tells later whether that was enough.
            if (row >= 0) {
                SelectProposal(p, form, set, row);
            }
        }
    }
    // The default yes-or-no answer is the type's own manualChoice. Notices raised while confirming
    // collect in `ui` and are read after the call.
    TypeChooserAnswers ui(p.drawing.manualChoice);
    ConfirmChooser(p, form, part->params, ui);
    for (const std::string& notice : ui.notices) {
        warnings.push_back("Kiểu móng " + type.name + ": " + notice);
    }
    if (!part->params.configChosen) {
        warnings.push_back("Kiểu móng " + type.name + ": không chọn được cốt thép, thuyết minh không có bản vẽ");
        return part;
    }
    part->dowels = form.dowels;
    // One SheetInput feeds both the drawing and the bar table, so the two describe the same bars.
    const SheetInput sheet{p, part->params, part->dowels};
    part->sheet = RecordReinforcementPrint(sheet, kSheetA4Width, kSheetA4Height, metrics);
    part->bars.emplace(DossierBars{part->params, ScheduleRows(sheet)});
    return part;
}

}  // namespace

void WriteProjectDossier(const Project& project, const ProjectResult& result, const TextMetrics& metrics,
                         const std::string& path, const std::string& today, std::vector<std::string>& warnings) {
    // Only the first problem is reported. Both refusals come before any calculation or writing.
    if (!result.problems.empty()) {
        throw ProjectError(result.problems.front());
    }
    if (result.cancelled) {
        throw ProjectError("Việc tính toán công trình đã bị dừng: không có thuyết minh");
    }
    // The general part shows the template's data under the project's title. The footing mark is
    // cleared because this part speaks for all types, not for one.
    Problem general = TemplateProblem(project);
    general.title = project.title;
    general.title.footingMark.clear();
    // GroupColumns changes its argument, so it gets a copy. Only ColumnsPart reads that copy; the
    // other steps use the caller's project.
    Project grouped = project;
    GroupColumns(grouped);
    const FootingSchedule schedule = BuildFootingSchedule(project, result);

    // Held by unique_ptr so that each TypePart keeps its address while the vector grows: the
    // footings added below point into earlier parts.
    std::vector<std::unique_ptr<TypePart>> parts;
    SeveralDossierInput in{general, {}, {}, today};
    in.parts.push_back(ColumnsPart(grouped, general));
    in.parts.push_back(GroupingPart(project));
    in.parts.push_back(SchedulePart(schedule));
    for (const TypeResult& t : result.types) {
        parts.push_back(RunType(project, t, metrics, warnings));
        const TypePart& p = *parts.back();
        // An empty optional is passed as a null pointer, so a type without a sheet or a code run
        // still gets its place in the document.
        in.footings.push_back(DossierFooting{
            "KIỂU MÓNG " + t.name, TypeSummary(t, general),
            DossierInput{p.calculated, p.record, p.stress ? &*p.stress : nullptr, p.sheet ? &*p.sheet : nullptr,
                         p.bars ? &*p.bars : nullptr, today, p.codes ? &*p.codes : nullptr}});
    }
    // Writing comes last, after every type has been calculated, so an exception from an earlier
    // step leaves the file at `path` untouched.
    WriteSeveralDossierFile(in, metrics, path);
}

}  // namespace fundo
