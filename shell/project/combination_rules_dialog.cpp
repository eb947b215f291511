/*
 * Edits the combination rules in a table and hands them back when the user accepts. The table is
 * the working state: its headers hold the case names, its combo boxes the kinds, and each name
 * cell the index of the rule its row came from. Fill builds the table from rules and names, the
 * buttons change it, and ReadRules turns it back into rules. The index leads ReadRules into
 * original_, from which it restores the digits and the order of factors that were not edited. Code
 * that refills the table must therefore keep the indexes and original_ in step.
 */
#include "shell/project/combination_rules_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "model/file_io.h"
#include "model/numbers.h"
#include "shell/dialogs/dialog_kit.h"
#include "shell/main/app_state.h"
#include "shell/main/help_system.h"

namespace fundo {

namespace {

// The row's index in the rules given, kept on its name cell (-1: a new row).
constexpr int kOriginalRole = Qt::UserRole + 1;

// The order of the items matters: ReadRules takes index 1 as Service and the rest as Design. The
// box has no parent yet; setCellWidget gives it to the table.
QComboBox* KindBox(CombinationKind kind) {
    auto* box = new QComboBox;
    box->addItem(QStringLiteral("tính toán"), static_cast<int>(CombinationKind::Design));
    box->addItem(QStringLiteral("tiêu chuẩn"), static_cast<int>(CombinationKind::Service));
    box->setCurrentIndex(kind == CombinationKind::Design ? 0 : 1);
    return box;
}

}  // namespace

// Both original_ and rules_ start as copies of the rules given, so rules() still returns those
// when the dialog is cancelled.
CombinationRulesDialog::CombinationRulesDialog(const std::vector<CombinationRule>& rules,
                                               const std::vector<std::string>& caseNames, QString presetPath,
                                               QWidget* parent, HelpSystem* help)
    : QDialog(parent), presetPath_(std::move(presetPath)), original_(rules), rules_(rules) {
    setObjectName(QStringLiteral("CombinationRulesDialog"));
    setWindowTitle(QStringLiteral("Tổ hợp tải trọng"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        QStringLiteral("Mỗi dòng một tổ hợp: tổng các trường hợp tải của cột nhân với hệ số (để trống: không có "
                       "trong tổ hợp). Dùng cho các cột có trường hợp tải mà chưa có tổ hợp riêng."),
        this));
    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("presetNote"));
    note_->setWordWrap(true);
    note_->setStyleSheet(QStringLiteral("color: #8a5a00"));
    note_->hide();
    layout->addWidget(note_);
    // Starts with the two fixed columns, name and kind; Fill adds one column per load case.
    table_ = new QTableWidget(0, kFirstCase, this);
    table_->setObjectName(QStringLiteral("rulesTable"));
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    layout->addWidget(table_, 1);

    auto* row = new QHBoxLayout;
    auto* add = new QPushButton(QStringLiteral("Thêm tổ hợp"), this);
    add->setObjectName(QStringLiteral("addRule"));
    auto* remove = new QPushButton(QStringLiteral("Xóa tổ hợp"), this);
    remove->setObjectName(QStringLiteral("removeRule"));
    caseName_ = new QLineEdit(this);
    caseName_->setObjectName(QStringLiteral("caseName"));
    caseName_->setPlaceholderText(QStringLiteral("tên trường hợp tải"));
    auto* addCase = new QPushButton(QStringLiteral("Thêm trường hợp tải"), this);
    addCase->setObjectName(QStringLiteral("addCase"));
    auto* preset = new QPushButton(QStringLiteral("Nạp tổ hợp mẫu"), this);
    preset->setObjectName(QStringLiteral("loadPreset"));
    preset->setToolTip(QFileInfo(presetPath_).fileName());
    row->addWidget(add);
    row->addWidget(remove);
    row->addSpacing(12);
    row->addWidget(caseName_);
    row->addWidget(addCase);
    row->addStretch(1);
    row->addWidget(preset);
    layout->addLayout(row);

    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("message"));
    message_->setWordWrap(true);
    message_->setStyleSheet(QStringLiteral("color: #b00000"));
    layout->addWidget(message_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ok"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Bỏ qua"));
    if (help != nullptr) {
        buttons->addButton(MakeHelpButton(this, *help, kProjectHelpTopic, buttons), QDialogButtonBox::HelpRole);
    }
    layout->addWidget(buttons);

    connect(add, &QPushButton::clicked, this, &CombinationRulesDialog::AddRule);
    connect(remove, &QPushButton::clicked, this, &CombinationRulesDialog::RemoveRule);
    // A refused name stays in the box, so the user can correct it there.
    connect(addCase, &QPushButton::clicked, this, [this] {
        if (AddCase(caseName_->text())) {
            caseName_->clear();
        }
    });
    connect(preset, &QPushButton::clicked, this, &CombinationRulesDialog::LoadPreset);
    // This is the overriding accept(), so the OK button closes the dialog only after ReadRules has
    // succeeded.
    connect(buttons, &QDialogButtonBox::accepted, this, &CombinationRulesDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CombinationRulesDialog::reject);

    Fill(rules, caseNames);
    resize(820, 420);
}

// Each name gets one column, in the order first met. With caseNames A, B and a rule using B and C,
// the load columns are A, B, C at table columns 2, 3 and 4.
void CombinationRulesDialog::Fill(const std::vector<CombinationRule>& rules,
                                  const std::vector<std::string>& caseNames) {
    // The columns' cases first, then those only the rules name.
    std::vector<std::string> cases;
    auto addName = [&cases](const std::string& name) {
        if (std::find(cases.begin(), cases.end(), name) == cases.end()) {
            cases.push_back(name);
        }
    };
    for (const std::string& c : caseNames) {
        addName(c);
    }
    for (const CombinationRule& r : rules) {
        for (const auto& f : r.factors) {
            addName(f.first);
        }
    }
    // Dropping the rows first removes the old items and combo boxes. The headers must be in place
    // before AddRow runs, as it finds each factor by the header's text.
    table_->setRowCount(0);
    table_->setColumnCount(kFirstCase + static_cast<int>(cases.size()));
    QStringList headers{QStringLiteral("Tên tổ hợp"), QStringLiteral("Loại")};
    for (const std::string& c : cases) {
        headers << Q(c);
    }
    table_->setHorizontalHeaderLabels(headers);
    for (std::size_t i = 0; i < rules.size(); ++i) {
        AddRow(&rules[i], static_cast<int>(i));
    }
    table_->resizeColumnsToContents();
    // Room for a factor such as -1.08 in every case's column.
    for (int c = kFirstCase; c < table_->columnCount(); ++c) {
        table_->setColumnWidth(c, std::max(table_->columnWidth(c), 64));
    }
}

// A null `rule` gives an empty row of kind Design. `original` is the rule's index in original_, or
// -1 for a row that has no rule behind it.
void CombinationRulesDialog::AddRow(const CombinationRule* rule, int original) {
    const int r = table_->rowCount();
    table_->insertRow(r);
    auto* name = new QTableWidgetItem(rule ? Q(rule->name) : QString());
    name->setData(kOriginalRole, original);
    table_->setItem(r, kName, name);
    table_->setCellWidget(r, kKind, KindBox(rule ? rule->kind : CombinationKind::Design));
    for (int c = kFirstCase; c < table_->columnCount(); ++c) {
        QString text;
        if (rule) {
            const std::string caseName = S(table_->horizontalHeaderItem(c)->text());
            for (const auto& f : rule->factors) {
                if (f.first == caseName) {
                    // The text may show fewer digits than the factor has; ReadRules goes back to
                    // the stored value while this text is unchanged.
                    text = Q(FormatGeneral(f.second));
                    break;
                }
            }
        }
        // Blank cells get an item too, so that a factor typed there later is aligned to the right
        // like the others.
        auto* item = new QTableWidgetItem(text);
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        table_->setItem(r, c, item);
    }
}

QStringList CombinationRulesDialog::caseNames() const {
    QStringList names;
    for (int c = kFirstCase; c < table_->columnCount(); ++c) {
        names << table_->horizontalHeaderItem(c)->text();
    }
    return names;
}

// The comparison is exact, so names that differ in upper and lower case are different load cases.
// Returns -1 when no column has the name.
int CombinationRulesDialog::CaseColumn(const QString& name) const {
    for (int c = kFirstCase; c < table_->columnCount(); ++c) {
        if (table_->horizontalHeaderItem(c)->text() == name) {
            return c;
        }
    }
    return -1;
}

// Only shows the reason; the caller still has to return its failure value. The text stays until a
// later step succeeds and clears it.
void CombinationRulesDialog::Refuse(const QString& message) { message_->setText(message); }

// The file is read and parsed before anything is changed, so a failure leaves the table, original_
// and the note as they were.
bool CombinationRulesDialog::LoadPreset() {
    CombinationPreset preset;
    try {
        preset = ReadCombinationPresetWithNote(ReadWholeFile(S(presetPath_)), S(presetPath_));
    } catch (const FileError& e) {
        Refuse(QStringLiteral("Không đọc được tệp tổ hợp mẫu %1: %2").arg(Q(e.path()), Q(e.reason())));
        return false;
    } catch (const ProjectError& e) {
        Refuse(QString::fromUtf8(e.what()));
        return false;
    }
    // The load cases now in the table keep their columns, even those the preset does not use; Fill
    // puts the preset's further cases after them.
    std::vector<std::string> cases;
    for (const QString& c : caseNames()) {
        cases.push_back(S(c));
    }
    // The preset's rows are new: nothing of the rules before is kept.
    original_.clear();
    Fill(preset.rules, cases);
    // Fill has just numbered the rows 0, 1, 2 and so on by their place in the preset. Setting -1
    // marks them as new, in line with the emptied original_, so ReadRules takes their factors from
    // the text shown.
    for (int r = 0; r < table_->rowCount(); ++r) {
        table_->item(r, kName)->setData(kOriginalRole, -1);
    }
    message_->clear();
    QString note = QStringLiteral("Đã nạp tổ hợp mẫu");
    if (!preset.name.empty()) {
        note += QStringLiteral(" \"%1\"").arg(Q(preset.name));
    }
    if (!preset.note.empty()) {
        note += QStringLiteral(". ") + Q(preset.note);
    }
    note_->setText(note);
    note_->show();
    return true;
}

// The new row goes to the end and its name opens for typing; ReadRules refuses the table while
// that name is blank.
void CombinationRulesDialog::AddRule() {
    AddRow(nullptr, -1);
    table_->setCurrentCell(table_->rowCount() - 1, kName);
    table_->editItem(table_->item(table_->rowCount() - 1, kName));
}

// currentRow() is -1 when no cell is current. The index of a rule sits on its name cell, so
// removing a row does not upset the others: without row 0 of three, the rows left still point to
// rules 1 and 2.
void CombinationRulesDialog::RemoveRule() {
    const int r = table_->currentRow();
    if (r >= 0) {
        table_->removeRow(r);
    }
}

// The name is trimmed before it is checked and stored, so " A " is refused when A exists.
bool CombinationRulesDialog::AddCase(const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        Refuse(QStringLiteral("Tên trường hợp tải không được để trống"));
        return false;
    }
    if (CaseColumn(trimmed) >= 0) {
        Refuse(QStringLiteral("Đã có trường hợp tải \"%1\"").arg(trimmed));
        return false;
    }
    // The count before the insertion is the index of the new last column: a table of 5 columns
    // gets its new one at index 5.
    const int c = table_->columnCount();
    table_->insertColumn(c);
    table_->setHorizontalHeaderItem(c, new QTableWidgetItem(trimmed));
    for (int r = 0; r < table_->rowCount(); ++r) {
        auto* item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        table_->setItem(r, c, item);
    }
    message_->clear();
    return true;
}

// Reads the rows from top to bottom and stops at the first fault, so the caller gets the full set
// of rules or none. The table itself is not changed.
std::optional<std::vector<CombinationRule>> CombinationRulesDialog::ReadRules() {
    std::vector<CombinationRule> rules;
    std::set<std::string> names;
    for (int r = 0; r < table_->rowCount(); ++r) {
        CombinationRule rule;
        const QTableWidgetItem* nameItem = table_->item(r, kName);
        const QString name = nameItem ? nameItem->text().trimmed() : QString();
        if (name.isEmpty()) {
            Refuse(QStringLiteral("Tổ hợp ở dòng %1: tên tổ hợp không được để trống").arg(r + 1));
            return std::nullopt;
        }
        rule.name = S(name);
        // Names are compared after trimming, so "A" and "A " clash. insert() reports false in
        // `second` when the name was there already.
        if (!names.insert(rule.name).second) {
            Refuse(QStringLiteral("Tổ hợp \"%1\" có ở hai dòng: mỗi tổ hợp một tên").arg(name));
            return std::nullopt;
        }
        const auto* kind = qobject_cast<const QComboBox*>(table_->cellWidget(r, kKind));
        rule.kind = kind && kind->currentIndex() == 1 ? CombinationKind::Service : CombinationKind::Design;
        const int original = nameItem->data(kOriginalRole).toInt();
        // A new row (-1) has no earlier rule, and the upper bound covers an original_ that has
        // been emptied by LoadPreset.
        const CombinationRule* before = original >= 0 && original < static_cast<int>(original_.size())
                                            ? &original_[static_cast<std::size_t>(original)]
                                            : nullptr;
        std::vector<std::pair<std::string, double>> factors;
        for (int c = kFirstCase; c < table_->columnCount(); ++c) {
            const QTableWidgetItem* cell = table_->item(r, c);
            const QString text = cell ? cell->text().trimmed() : QString();
            // A blank cell leaves the case out of the rule, whereas a typed 0 stays in it as a
            // factor of zero.
            if (text.isEmpty()) {
                continue;
            }
            const QString caseName = table_->horizontalHeaderItem(c)->text();
            const auto number = ParseNumber(S(text));
            // Infinity and NaN are refused as well, since either would spoil the sum of the whole
            // combination.
            if (!number || !std::isfinite(*number)) {
                Refuse(QStringLiteral("Tổ hợp %1, trường hợp tải %2: hệ số \"%3\" không phải là một số")
                           .arg(name, caseName, text));
                return std::nullopt;
            }
            double factor = *number;
            // A factor shown and not edited keeps every digit it had.
            if (before) {
                // If a factor of 1/3 is shown as 0.3333 and the cell still says 0.3333, the rule
                // gets 1/3 back; when 0.3334 has been typed, it gets 0.3334.
                for (const auto& f : before->factors) {
                    if (f.first == S(caseName) && Q(FormatGeneral(f.second)) == text) {
                        factor = f.second;
                    }
                }
            }
            factors.emplace_back(S(caseName), factor);
        }
        if (factors.empty()) {
            Refuse(QStringLiteral("Tổ hợp %1 chưa có hệ số nào cho các trường hợp tải").arg(name));
            return std::nullopt;
        }
        // The cases in the order the rule had them: the sum is made in that order.
        if (before) {
            // `factors` is in column order and is rearranged here. With columns A, B, C and an
            // earlier rule of B, A, the result is B, A, C. Floating-point sums can differ in the
            // last digits when the order changes.
            std::vector<std::pair<std::string, double>> ordered;
            for (const auto& f : before->factors) {
                const auto it =
                    std::find_if(factors.begin(), factors.end(), [&f](const auto& g) { return g.first == f.first; });
                // A case whose cell was cleared is not found and drops out. Those found are
                // erased, so what remains in `factors` are the cases new to this rule, and they go
                // at the end.
                if (it != factors.end()) {
                    ordered.push_back(*it);
                    factors.erase(it);
                }
            }
            ordered.insert(ordered.end(), factors.begin(), factors.end());
            factors = std::move(ordered);
        }
        rule.factors = std::move(factors);
        rules.push_back(std::move(rule));
    }
    // The table reads well now, so an earlier refusal must not stay on show.
    message_->clear();
    return rules;
}

// On a refusal the dialog stays open and rules_ keeps its former value. rules_ is set before
// QDialog::accept(), so whoever is told of the acceptance already reads the new rules.
void CombinationRulesDialog::accept() {
    auto rules = ReadRules();
    if (!rules) {
        return;
    }
    rules_ = std::move(*rules);
    QDialog::accept();
}

}  // namespace fundo
