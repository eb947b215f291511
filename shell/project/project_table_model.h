// The columns of a project and their combinations as one editable table:
// a row per combination, the column's label, type and section beside it;
// a column built from its load cases has a row per load case instead.
#pragma once

#include <QAbstractTableModel>

#include <cstddef>
#include <optional>
#include <vector>

#include "project/project.h"

namespace fundo {

class ProjectTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Field { kColumn = 0, kType, kSection, kCombination, kKind, kNz, kQx, kQy, kMx, kMy, kFieldCount };

    explicit ProjectTableModel(Project& project, QObject* parent = nullptr);

    // The project changed as a whole (opened, imported, grouped).
    void Reload();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A text that is not what the cell takes is refused: the project stays
    // as it was and `refused` says why.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // A section as the table shows it: "0.4 × 0.6" (BXC × AYC), "Ø0.5"
    // (DZC), in the template's length unit; and back, from what the engineer
    // types ("0.4x0.6", "0.4*0.6", "Ø0.5", "D0.5"; sizes above 0), nothing
    // when it does not read.
    static QString SectionText(const Section& section);
    // A load as the tables show it: six significant digits at most (a table
    // in kN read into tonnes gives 53.0762288855012), trailing zeros
    // dropped; editing starts from the whole value, which the project keeps.
    static QString ShownLoad(double x);
    static std::optional<Section> ReadSection(const QString& text);

signals:
    void refused(const QString& message);
    void edited();

private:
    Project& project_;
    // What a row shows: a combination of the column, one of its load cases
    // (a column with no combination of its own), or nothing (neither).
    enum class RowOf { Combination, LoadCase, Nothing };
    struct Row {
        std::size_t column = 0, item = 0;
        RowOf of = RowOf::Nothing;
    };
    std::vector<Row> rows_;
};

}  // namespace fundo
