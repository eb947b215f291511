/*
 * Orders and filters the rows of a source table for display, leaving the source itself untouched.
 * Sorting goes through lessThan, which puts doubles before everything else and hands the remaining
 * pairs to NaturalCompare. Filtering goes through filterAcceptsRow, which reads the text stored by
 * SetFilterText, so that method has to invalidate the filter whenever the text changes.
 */
#include "shell/project/project_filter.h"

#include <utility>

namespace fundo {

namespace {

// Runs of digits compare as numbers (C2 before C10), the rest without case;
// the same on every system, whatever its locale offers.
int NaturalCompare(const QString& a, const QString& b) {
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype ie = i, je = j;
            while (ie < a.size() && a[ie].isDigit()) {
                ++ie;
            }
            while (je < b.size() && b[je].isDigit()) {
                ++je;
            }
            // Leading zeros aside, the longer run is the larger number.
            qsizetype is = i, js = j;
            // At least one digit is kept, so "000" is compared as "0" and not as an empty run.
            while (is + 1 < ie && a[is] == QLatin1Char('0')) {
                ++is;
            }
            while (js + 1 < je && b[js] == QLatin1Char('0')) {
                ++js;
            }
            if (ie - is != je - js) {
                return ie - is < je - js ? -1 : 1;
            }
            // Both runs now have the same length, so comparing digit by digit gives the numeric
            // order, without a conversion that a long run could overflow.
            const int digits = QStringView(a).mid(is, ie - is).compare(QStringView(b).mid(js, je - js));
            if (digits != 0) {
                return digits;
            }
            i = ie;
            j = je;
            continue;
        }
        const int c = QStringView(a).mid(i, 1).compare(QStringView(b).mid(j, 1), Qt::CaseInsensitive);
        if (c != 0) {
            return c;
        }
        ++i;
        ++j;
    }
    // One text is the beginning of the other: the shorter goes first, "C1" before "C1a".
    if (i < a.size() || j < b.size()) {
        return i < a.size() ? 1 : -1;
    }
    // Texts equal so far may still differ in case or leading zeros, as "C02" and "C2" do; the
    // plain comparison gives them a fixed order.
    return a.compare(b);
}

}  // namespace

ProjectFilterProxy::ProjectFilterProxy(std::vector<int> filterColumns, QObject* parent)
    : QSortFilterProxyModel(parent), columns_(std::move(filterColumns)) {
    setSortRole(kSortRole);
    setDynamicSortFilter(true);
}

void ProjectFilterProxy::SetFilterText(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed == text_) {
        return;
    }
    text_ = trimmed;
    invalidateRowsFilter();
}

bool ProjectFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    if (text_.isEmpty()) {
        return true;
    }
    const QAbstractItemModel* source = sourceModel();
    for (const int column : columns_) {
        const QString cell = source->data(source->index(sourceRow, column, sourceParent), Qt::DisplayRole).toString();
        if (cell.contains(text_, Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

bool ProjectFilterProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const QVariant a = left.data(kSortRole).isValid() ? left.data(kSortRole) : left.data(Qt::DisplayRole);
    const QVariant b = right.data(kSortRole).isValid() ? right.data(kSortRole) : right.data(Qt::DisplayRole);
    // The type decides, not the content: a number stored as text or as an int is compared as text.
    const bool aNumber = a.typeId() == QMetaType::Double;
    const bool bNumber = b.typeId() == QMetaType::Double;
    // A cell with no number ("-") after every number.
    if (aNumber != bNumber) {
        return aNumber;
    }
    if (aNumber) {
        return a.toDouble() < b.toDouble();
    }
    return NaturalCompare(a.toString(), b.toString()) < 0;
}

}  // namespace fundo
