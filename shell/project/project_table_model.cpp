/*
 * Shows a project as an editable table, with one row for each combination or load case and one
 * placeholder row for a column that has neither. Reload turns the project into a list of rows that
 * hold indexes, not copies, so it has to run again after columns, combinations or load cases are
 * added or removed elsewhere. Both data and setData find their object through that list. An
 * accepted edit is written to the project and announced by dataChanged and then edited; a value
 * that cannot be taken emits refused and changes nothing.
 */
#include "shell/project/project_table_model.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <string>

#include "model/numbers.h"
#include "shell/main/app_state.h"
#include "shell/project/project_filter.h"

namespace fundo {

namespace {

// Indexed by the model's column numbers, both for the header and in the refusal messages, so the
// order must follow the fields and there must be kFieldCount entries.
const char* const kHeaders[] = {"Cột", "Kiểu móng", "Tiết diện", "Tổ hợp", "Loại", "Nz", "Qx", "Qy", "Mx", "My"};

QString KindText(CombinationKind kind) {
    return kind == CombinationKind::Design ? QStringLiteral("tính toán") : QStringLiteral("tiêu chuẩn");
}

// Returns a reference, so the same choice of field serves reading in data and writing in setData.
// Every other field number falls through to My: callers must rule out the columns that are not
// loads first.
double& LoadOf(Loads& l, int field) {
    switch (field) {
        case ProjectTableModel::kNz:
            return l.Nz;
        case ProjectTableModel::kQx:
            return l.Qx;
        case ProjectTableModel::kQy:
            return l.Qy;
        case ProjectTableModel::kMx:
            return l.Mx;
        default:
            return l.My;
    }
}

}  // namespace

// Rounds to about six significant digits for display. For 1234.5678 the magnitude is 3, which
// leaves 5 - 3 = 2 decimals: 1234.57. From 100000 up no decimals remain, but the integer part is
// kept whole.
QString ProjectTableModel::ShownLoad(double x) {
    // Zero and non-finite values have no usable logarithm: the conversion of its result to int
    // would be undefined.
    if (!std::isfinite(x) || x == 0) {
        return Q(FormatGeneral(x));
    }
    const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(x))));
    const int decimals = std::clamp(5 - magnitude, 0, 12);
    std::string t = FormatFixed(x, 0, decimals);
    // Zeros are stripped only behind a decimal point; without this test "150000" would shrink to
    // "15".
    if (t.find('.') != std::string::npos) {
        while (t.back() == '0') {
            t.pop_back();
        }
        if (t.back() == '.') {
            t.pop_back();
        }
    }
    // A tiny negative value such as -1e-14 rounds to zero at 12 decimals and would otherwise be
    // shown as "-0".
    return t == "-0" ? QStringLiteral("0") : Q(t);
}

// Writes the forms that ReadSection accepts, BXC before AYC, so a cell opened and committed
// unchanged is read back. The two have to change together.
QString ProjectTableModel::SectionText(const Section& section) {
    if (section.circular) {
        return QStringLiteral("Ø") + Q(FormatGeneral(section.DZC));
    }
    return Q(FormatGeneral(section.BXC)) + QStringLiteral(" × ") + Q(FormatGeneral(section.AYC));
}

// Reads "Ø0.5" or "D0.5" as a circle and "0.4 × 0.6" as a rectangle, and gives nothing for other
// text. The result is a new Section, which setData puts in place of the whole old one.
std::optional<Section> ProjectTableModel::ReadSection(const QString& text) {
    const QString t = text.trimmed();
    auto size = [](const QString& part) -> std::optional<double> {
        const auto v = ParseNumber(S(part.trimmed()));
        // Written as a negated test so that anything not greater than zero is refused, NaN
        // included.
        if (!v || !std::isfinite(*v) || !(*v > 0)) {
            return std::nullopt;
        }
        return v;
    };
    if (t.startsWith(QStringLiteral("Ø")) || t.startsWith(QLatin1Char('D'), Qt::CaseInsensitive)) {
        const auto d = size(t.mid(1));
        if (!d) {
            return std::nullopt;
        }
        Section s;
        s.circular = true;
        s.DZC = *d;
        return s;
    }
    // Exactly two parts are needed: "0.4" gives one and "0.4x0.6x1" gives three, and both are
    // refused. Spaces around the sign are trimmed by size.
    const QStringList parts = t.split(QRegularExpression(QStringLiteral("[×xX*]")));
    if (parts.size() != 2) {
        return std::nullopt;
    }
    const auto b = size(parts[0]);
    const auto a = size(parts[1]);
    if (!b || !a) {
        return std::nullopt;
    }
    Section s;
    s.BXC = *b;
    s.AYC = *a;
    return s;
}

ProjectTableModel::ProjectTableModel(Project& project, QObject* parent) : QAbstractTableModel(parent), project_(project) {
    Reload();
}

void ProjectTableModel::Reload() {
    // The reset brackets the rebuilding because the views' old indexes may point at rows that no
    // longer exist.
    beginResetModel();
    rows_.clear();
    for (std::size_t c = 0; c < project_.columns.size(); ++c) {
        // As the run takes them: the column's own combinations when it has
        // any, else its load cases.
        const ProjectColumn& column = project_.columns[c];
        if (!column.combinations.empty()) {
            for (std::size_t k = 0; k < column.combinations.size(); ++k) {
                rows_.push_back({c, k, RowOf::Combination});
            }
        } else if (!column.loadCases.empty()) {
            for (std::size_t k = 0; k < column.loadCases.size(); ++k) {
                rows_.push_back({c, k, RowOf::LoadCase});
            }
        } else {
            // Keeps an empty column visible, so its type and section can still be edited. The item
            // 0 is a filler and must not be used as an index.
            rows_.push_back({c, 0, RowOf::Nothing});
        }
    }
    endResetModel();
}

int ProjectTableModel::rowCount(const QModelIndex& parent) const {
    // A flat table: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ProjectTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kFieldCount; }

QVariant ProjectTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) {
        return {};
    }
    if (orientation == Qt::Horizontal) {
        return section >= 0 && section < kFieldCount ? QString::fromUtf8(kHeaders[section]) : QVariant();
    }
    return section + 1;
}

Qt::ItemFlags ProjectTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const RowOf of = rows_[static_cast<std::size_t>(index.row())].of;
    // A load case has a name and loads, no kind of its own.
    const bool editable = of == RowOf::Combination ? index.column() >= kCombination
                          : of == RowOf::LoadCase  ? index.column() == kCombination || index.column() >= kNz
                                                   : false;
    // Type and section belong to the whole column, so they can be edited from any of its rows, the
    // placeholder too. The label in kColumn stays read-only.
    if (index.column() == kType || index.column() == kSection || editable) {
        f |= Qt::ItemIsEditable;
    }
    return f;
}

QVariant ProjectTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || static_cast<std::size_t>(index.row()) >= rows_.size()) {
        return {};
    }
    const Row row = rows_[static_cast<std::size_t>(index.row())];
    const ProjectColumn& column = project_.columns[row.column];
    // The loads of the row, when it has any.
    std::optional<Loads> loads;
    if (row.of == RowOf::Combination) {
        loads = column.combinations[row.item].loads;
    } else if (row.of == RowOf::LoadCase) {
        loads = column.loadCases[row.item].loads;
    }
    if (role == Qt::TextAlignmentRole && index.column() >= kNz) {
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    }
    if (role == kSortRole) {
        // The loads sort as numbers, the rest by their text.
        if (index.column() >= kNz && loads) {
            // Returned as a double, the type ProjectFilterProxy::lessThan looks for. The load
            // cells of a placeholder row give an empty value instead and so sort after the
            // numbers.
            return LoadOf(*loads, index.column());
        }
        return data(index, Qt::DisplayRole);
    }
    if (role == Qt::ToolTipRole && index.column() >= kNz && loads) {
        // The tooltip gives the value without the rounding of ShownLoad.
        return Q(FormatGeneral(LoadOf(*loads, index.column())));
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole) {
        return {};
    }
    switch (index.column()) {
        case kColumn:
            return Q(column.label);
        case kType:
            return Q(column.type);
        case kSection:
            return SectionText(column.section);
        default:
            break;
    }
    // Has to come before the loads are read below, because a placeholder row has none.
    if (row.of == RowOf::Nothing) {
        return index.column() == kCombination ? QStringLiteral("(chưa có tổ hợp)") : QVariant();
    }
    if (index.column() == kCombination) {
        return Q(row.of == RowOf::Combination ? column.combinations[row.item].name : column.loadCases[row.item].name);
    }
    if (index.column() == kKind) {
        return row.of == RowOf::Combination ? KindText(column.combinations[row.item].kind)
                                            : QStringLiteral("trường hợp tải");
    }
    const double value = LoadOf(*loads, index.column());
    // The editor starts from the FormatGeneral text, so committing a cell unchanged does not write
    // the rounding of ShownLoad into the project.
    return role == Qt::EditRole ? Q(FormatGeneral(value)) : ShownLoad(value);
}

bool ProjectTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // The flags decide what may be written, so the branches below rely on them: a placeholder row
    // gets past this point only for its type or section.
    if (role != Qt::EditRole || !index.isValid() || !(flags(index) & Qt::ItemIsEditable)) {
        return false;
    }
    const Row row = rows_[static_cast<std::size_t>(index.row())];
    const std::size_t c = row.column;
    ProjectColumn& column = project_.columns[c];
    const QString text = value.toString().trimmed();
    const QString where = QStringLiteral("Cột %1").arg(Q(column.label));
    if (index.column() == kType || index.column() == kSection) {
        if (index.column() == kSection) {
            const std::optional<Section> section = ReadSection(text);
            if (!section) {
                emit refused(where + QStringLiteral(": tiết diện \"%1\" không đọc được (viết b × a, thí dụ 0.4 × 0.6, "
                                                    "hoặc Ø và đường kính, thí dụ Ø0.5; kích thước lớn hơn 0)")
                                         .arg(text));
                return false;
            }
            // The types by the rule follow the sections once grouped again.
            column.section = *section;
        } else {
            if (text.isEmpty()) {
                emit refused(where + QStringLiteral(": tên kiểu móng không được để trống"));
                return false;
            }
            // A type written by hand: the grouping is the engineer's from now on.
            column.type = S(text);
            project_.grouping.mode = GroupingMode::ByHand;
        }
        const int first = static_cast<int>(index.row());
        // Reload puts the rows of one column next to each other, so walking down and then up from
        // the edited row finds them all. With the column on rows 3 to 5 and an edit on row 4, last
        // becomes 5 and top 3.
        int last = first;
        // Every row of the column shows its type.
        while (last + 1 < rowCount() && rows_[static_cast<std::size_t>(last + 1)].column == c) {
            ++last;
        }
        int top = first;
        while (top > 0 && rows_[static_cast<std::size_t>(top - 1)].column == c) {
            --top;
        }
        emit dataChanged(this->index(top, index.column()), this->index(last, index.column()));
        emit edited();
        return true;
    }
    if (row.of == RowOf::LoadCase) {
        LoadCase& loadCase = column.loadCases[row.item];
        if (index.column() == kCombination) {
            if (text.isEmpty()) {
                emit refused(where + QStringLiteral(": tên trường hợp tải không được để trống"));
                return false;
            }
            // The rules find a case by its name: two of one name would be ambiguous.
            for (std::size_t i = 0; i < column.loadCases.size(); ++i) {
                // The case itself is skipped, so committing its present name is accepted. The
                // comparison is exact: names that differ only in case count as different.
                if (i != row.item && column.loadCases[i].name == S(text)) {
                    emit refused(where + QStringLiteral(": đã có trường hợp tải \"%1\"").arg(text));
                    return false;
                }
            }
            loadCase.name = S(text);
        } else {
            const auto number = ParseNumber(S(text));
            if (!number || !std::isfinite(*number)) {
                emit refused(where + QStringLiteral(", trường hợp tải %1: %2 = \"%3\" không phải là một số")
                                         .arg(Q(loadCase.name), QString::fromUtf8(kHeaders[index.column()]), text));
                return false;
            }
            LoadOf(loadCase.loads, index.column()) = *number;
        }
        emit dataChanged(index, index);
        emit edited();
        return true;
    }
    // Only combination rows arrive here: load cases returned above, and a placeholder row can edit
    // nothing beyond type and section.
    Combination& combination = column.combinations[row.item];
    if (index.column() == kCombination) {
        if (text.isEmpty()) {
            emit refused(where + QStringLiteral(": tên tổ hợp không được để trống"));
            return false;
        }
        combination.name = S(text);
    } else if (index.column() == kKind) {
        // Upper or lower case does not matter, and "thiết kế" is taken as a second word for
        // Design, though KindText then shows it as "tính toán".
        const QString lower = text.toLower();
        if (lower == QStringLiteral("tính toán") || lower == QStringLiteral("thiết kế")) {
            combination.kind = CombinationKind::Design;
        } else if (lower == QStringLiteral("tiêu chuẩn")) {
            combination.kind = CombinationKind::Service;
        } else {
            emit refused(where + QStringLiteral(", tổ hợp %1: loại tổ hợp là \"tính toán\" hoặc \"tiêu chuẩn\", không phải \"%2\"")
                                     .arg(Q(combination.name), text));
            return false;
        }
    } else {
        const auto number = ParseNumber(S(text));
        // Infinity and NaN are refused as well as unreadable text, so a typed load is finite when
        // it reaches the project.
        if (!number || !std::isfinite(*number)) {
            emit refused(where + QStringLiteral(", tổ hợp %1: %2 = \"%3\" không phải là một số")
                                     .arg(Q(combination.name), QString::fromUtf8(kHeaders[index.column()]), text));
            return false;
        }
        LoadOf(combination.loads, index.column()) = *number;
    }
    emit dataChanged(index, index);
    emit edited();
    return true;
}

}  // namespace fundo
