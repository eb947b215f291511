#include "shell/project/project_filter.h"

#include <utility>

namespace fundo {

ProjectFilterProxy::ProjectFilterProxy(std::vector<int> filterColumns, QObject* parent)
    : QSortFilterProxyModel(parent), columns_(std::move(filterColumns)) {
    collator_.setNumericMode(true);
    collator_.setCaseSensitivity(Qt::CaseInsensitive);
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
    const bool aNumber = a.typeId() == QMetaType::Double;
    const bool bNumber = b.typeId() == QMetaType::Double;
    // A cell with no number ("-") after every number.
    if (aNumber != bNumber) {
        return aNumber;
    }
    if (aNumber) {
        return a.toDouble() < b.toDouble();
    }
    return collator_.compare(a.toString(), b.toString()) < 0;
}

}  // namespace fundo
