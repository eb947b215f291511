// Sorting and filtering of the project window's tables: numbers sort as
// numbers, labels with digits in their natural order (C2 before C10), and a
// filter text keeps the rows where one of the chosen columns contains it.
#pragma once

#include <QSortFilterProxyModel>

#include <vector>

namespace fundo {

// What a cell sorts by when it is not its text: a double for the numbers.
inline constexpr int kSortRole = Qt::UserRole + 1;

class ProjectFilterProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    // `filterColumns`: the source columns the filter text is looked for in.
    ProjectFilterProxy(std::vector<int> filterColumns, QObject* parent = nullptr);

    // Case-insensitive; an empty text keeps every row.
    void SetFilterText(const QString& text);
    QString filterText() const { return text_; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    std::vector<int> columns_;
    QString text_;
};

}  // namespace fundo
