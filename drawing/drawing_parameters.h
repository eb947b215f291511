// What the reinforcement drawing shows, as the user fixes it in the bar
// chooser form (Tfrmchon): one bar configuration per direction, the edge
// height, the dowels and the notes. The form's logic lives here, without
// Qt: the window only shows and edits the texts these functions read and
// write, and passes the user's clicks on.
//
// The texts that a new problem clears and a calculation fills (sizes, labels,
// manual entry, memo) are the problem's `DrawingTexts`, and the candidate
// lists are the calculation's bar proposals, so `ResetProblem` resets them.
// `DrawingParameters` is not part of the problem: it keeps the last
// confirmation until the next one, across a new problem, and the window
// owner keeps it beside the form. So does `ChooserShowing`, what the form
// held when it was last confirmed, until a calculation or a new problem.
// That confirmation also goes with the problem into its data file
// (`StoredDrawingChoices`), with the calculation it was made after, so that
// a later calculation of the same footing can show it again.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "drawing/canvas.h"
#include "model/problem.h"
#include "model/user_interface.h"

namespace fundo {

inline constexpr const char* kChooserCaption = "Chọn các thông số cho bản vẽ cấu tạo thép móng";

// Field backgrounds: editable fields light yellow, disabled manual fields
// silver (disabled dowel fields take the button face of the style).
inline constexpr Rgb kChooserEditableColour{255, 255, 234};
inline constexpr Rgb kChooserDisabledColour{192, 192, 192};

// Notices and questions of the confirmation.
inline constexpr const char* kStepHeightNotice = "Chiều cao giật bậc phải lớn hơn 0 và nhỏ hơn chiều cao móng!";
inline constexpr const char* kConfigurationNotice = "Bạn phải chọn một loại cấu hình thép trước khi thực hiện vẽ!";
inline constexpr const char* kDowelNotice = "Bạn phải chọn đủ thông số thép chờ chân cột trước khi thực hiện vẽ!";
// An entered size that is not above 0 or beyond the largest base the
// calculation allows would break the drawing's scale.
inline constexpr const char* kSizeNotice = "Kích thước móng phải lớn hơn 0 và không quá 1000 m!";
inline constexpr const char* kSmallerBXMQuestion = "Bạn đã chọn các A móng nhỏ hơn trong tính toán";
inline constexpr const char* kSmallerAYMQuestion = "Bạn đã chọn các kích thước B móng nhỏ hơn trong tính toán";
inline constexpr const char* kSmallerHZMQuestion = "Bạn đã chọn các kích thước H móng nhỏ hơn trong tính toán";
inline constexpr const char* kSmallerSteelQuestion = "Bạn đã chọn các diện tích thép nhỏ hơn trong tính toán";

// The record the sheet, its print and the converter parameter file read.
struct DrawingParameters {
    bool configChosen = false;
    std::string diameterTextBXM, spacingTextBXM;  // mm, as read from lbldiengiai_pa
    std::string diameterTextAYM, spacingTextAYM;  // mm, as read from lbldiengiai_pb
    std::int32_t diameterBXM = 0, diameterAYM = 0;  // mm
    std::int32_t countBXM = 0, countAYM = 0;
    double stepHeight = 0;  // H1M, length unit
    bool slopedTop = false;
    std::uint16_t dowelDiameter = 0;     // mm
    std::uint16_t dowelCount = 0;        // at least 4 once confirmed
    std::uint16_t dowelTieDiameter = 0;  // mm
    std::uint16_t dowelTieSpacing = 0;   // mm

    bool operator==(const DrawingParameters&) const = default;
};

// The form's state that the problem does not hold. The window keeps it
// between showings; a reset leaves it alone.
struct ChooserForm {
    int selectedBXM = -1;  // row selected in lstthep_pa, -1 none
    int selectedAYM = -1;  // row selected in lstthep_pb, -1 none
    bool dowels = false;   // CheckBox4
    std::string dowelDiameter;     // Edit1
    std::string dowelCount;        // Edit4
    std::string dowelTieDiameter;  // Edit2
    std::string dowelTieSpacing;   // Edit5

    bool operator==(const ChooserForm&) const = default;
};

// What the form held at its last confirmation: the next showing shows it
// again, until a calculation or a new problem fills the form afresh.
struct ChooserShowing {
    DrawingTexts texts;
    ChooserForm form;
};

enum class BarSet { AlongBXM, AlongAYM };  // lstthep_pa, lstthep_pb

// Where the window puts the focus after a refused confirmation.
enum class ChooserField {
    None,
    StepHeight,        // edi_hgiat
    DowelDiameter,     // Edit1
    DowelCount,        // Edit4
    DowelTieDiameter,  // Edit2
    DowelTieSpacing,   // Edit5
};

struct ChooserOutcome {
    bool close = false;
    ChooserField focus = ChooserField::None;
    // Every step went through: no notice, no "no" to the steel question.
    // What the form holds is then the confirmed state, also when nothing
    // marked the form to close (both lists empty).
    bool confirmed = false;
};

// "Đường kính " + diameter + " khoảng cách " + spacing.
std::string DescriptionLabel(std::string_view diameter, std::string_view spacing);

// The label for a candidate item ("   7 thanh đường kính 12") laid over a
// base width `size` (length unit; f centimetres per unit): the spacing is
// nint(size * f * 10 / (n - 1)) mm in a field of width 4. Empty when the
// item does not read as a count of at least 2 and a diameter.
std::string DescribeProposal(std::string_view item, double size, double f);

// The user clicked row `index` of a list: selects it and rebuilds its label.
// An index outside the list changes nothing.
void SelectProposal(Problem& p, ChooserForm& form, BarSet set, int index);

// chkchon ticked or unticked. Ticking empties both labels (the lists are
// disabled); unticking empties the four manual edits and describes the
// selected row of each list that holds items (the first when none is).
void SetManualChoice(Problem& p, ChooserForm& form, bool ticked);

// Any manual edit changed: both labels follow the four edits.
void ManualEditsChanged(Problem& p);

// The memo's text as filled on showing, lines joined by "\n".
std::string ChooserMemo(const Problem& p);

// Everything the form does on showing: manual or list state, the first rows
// selected and described when both lists hold items, the memo refilled.
void ShowChooser(Problem& p, ChooserForm& form);
// A showing with the form's last confirmation: that confirmation again when
// there is one, otherwise the showing above.
void ShowChooser(Problem& p, ChooserForm& form, const std::optional<ChooserShowing>& confirmed);

// "Nhận": reads the form, asks and notifies through `ui`, stores into
// `params` and the problem's working sizes. The bar configuration is stored
// whole or not at all; see the .cpp for the order of the steps.
ChooserOutcome ConfirmChooser(Problem& p, const ChooserForm& form, DrawingParameters& params, UserInterface& ui);

// Whether row `index` of a list, selected and confirmed over the problem's
// working sizes, gives strictly more steel than computed (AsX or AsY): the
// steel-area question of "Nhận" is then not asked on that direction's
// account. False for a row outside the list or one that does not describe.
bool ProposalGivesEnoughSteel(const Problem& p, BarSet set, int index);

// Where no one picks a row (the footing types of a project): the
// first row giving enough steel at a spacing a site can lay, at least
// kPracticalSpacingMm; when none does, the last giving enough (its spacing
// the widest). -1 when no row gives enough.
inline constexpr double kPracticalSpacingMm = 100.0;
int PracticalProposal(const Problem& p, BarSet set);
// The same rule over rows already weighed: (enough, spacing in mm) per row.
int PracticalRow(const std::vector<std::pair<bool, double>>& rows);

// The steel of a direction's bars as "Nhận" weighs it: the bars the label
// describes (the list row clicked or the manual bars typed), counted over
// the computed size, against the computed area. The form shows it so that
// the steel-area question comes as no surprise.
struct ChosenSteel {
    bool chosen = false;      // the label reads as a diameter and a spacing
    std::string spacingText;  // mm, as read from the label
    std::int32_t count = 0;   // nint(size · f · 10 / spacing + 1)
    double provided = 0;      // cm², count · π · d² / 4
    double required = 0;      // cm², AsX or AsY
    // What spares the question: strictly more than computed.
    bool enough() const { return chosen && provided > required; }
};
// Nothing is chosen unless both lists hold items: "Nhận" then takes no bars.
ChosenSteel SteelOfChoice(const Problem& p, BarSet set);
// "a = 170 mm; As chọn = 24.63 cm² ≥ As yêu cầu = 22.10 cm²", with "=" or "<"
// and a word when the question will be asked; the required area alone when
// no bars are chosen; empty when no bars can be. `beforeRelation` stands
// between the provided area and the sign (a narrow label breaks the line there).
std::string SteelLine(const Problem& p, BarSet set, std::string_view beforeRelation = " ");

// What a confirmation is made against, taken right after a calculation
// (before "Nhận" changes the working sizes): the four size texts the
// calculation filled and the memo the form fills, trimmed, and the required
// areas with two decimals as the reinforcement report prints them.
struct ChooserBasis {
    std::string BXM, AYM, HZM, H1M, AsX, AsY, memo;

    bool operator==(const ChooserBasis&) const = default;
};
ChooserBasis CalculatedBasis(const Problem& p);

// After a confirmed "Nhận": the problem's stored choices become the form as
// confirmed, with the items its rows show and `basis`. True when that
// changed them (the problem then has something new to save).
bool KeepConfirmedChoices(Problem& p, const ChooserForm& form, const ChooserBasis& basis);

// The showing the stored choices give after a calculation with `basis`: none
// when there are none, when they were confirmed against another basis, or,
// with the list choice, when a row they name is not in its list or shows
// another item than it did (with the manual choice such a row is only
// forgotten). The labels are rebuilt from the rows or the manual bars, as a
// click would build them.
std::optional<ChooserShowing> StoredShowing(const Problem& p, const ChooserBasis& basis);

// Helpers of the confirmation, exposed for their tests.
// Strict integer: optional sign and digits, within 32 bits.
std::optional<std::int32_t> ParseInteger(std::string_view text);
// The leading numeric part of a trimmed entry, 0 when there is none.
double LeadingNumber(std::string_view text);

}  // namespace fundo
