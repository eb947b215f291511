// "Tổ hợp tải trọng": the rules that build a column's combinations from its
// load cases, as a table of a row per rule (name, kind) and a column per
// load case holding the rule's factor (blank: the case is not in the rule);
// the shipped preset can be loaded, with its note shown.
#pragma once

#include <QDialog>

#include <optional>
#include <string>
#include <vector>

#include "project/project.h"

class QLabel;
class QLineEdit;
class QTableWidget;

namespace fundo {

class HelpSystem;

// The project window's page; the rules are one of its commands.
inline constexpr int kProjectHelpTopic = 65;

class CombinationRulesDialog : public QDialog {
    Q_OBJECT
public:
    // `caseNames`: the load cases the project's columns have, shown as
    // columns even where no rule uses them yet. With `help`, F1 and
    // "Trợ giúp" open the project window's page.
    CombinationRulesDialog(const std::vector<CombinationRule>& rules, const std::vector<std::string>& caseNames,
                           QString presetPath, QWidget* parent = nullptr, HelpSystem* help = nullptr);

    enum Field { kName = 0, kKind, kFirstCase };

    QTableWidget* table() const { return table_; }
    QLabel* messageLabel() const { return message_; }
    QLabel* noteLabel() const { return note_; }
    // The case names, in the order of the table's columns.
    QStringList caseNames() const;

    // The rules as the table holds them; nullopt, with the reason in the
    // message line, when a cell is not what it takes.
    std::optional<std::vector<CombinationRule>> ReadRules();
    // After accept: the rules taken.
    const std::vector<CombinationRule>& rules() const { return rules_; }

public slots:
    // Replaces the rules by the shipped preset's; false, said, when it cannot be read.
    bool LoadPreset();
    void AddRule();
    void RemoveRule();
    // A new load case column; false, said, for a blank or known name.
    bool AddCase(const QString& name);
    // Takes the rules when every cell is right; stays open otherwise.
    void accept() override;

private:
    void Fill(const std::vector<CombinationRule>& rules, const std::vector<std::string>& caseNames);
    void AddRow(const CombinationRule* rule, int original);
    int CaseColumn(const QString& name) const;
    void Refuse(const QString& message);

    QString presetPath_;
    std::vector<CombinationRule> original_;  // as given, to keep what was not edited exactly
    std::vector<CombinationRule> rules_;
    QTableWidget* table_ = nullptr;
    QLineEdit* caseName_ = nullptr;
    QLabel* message_ = nullptr;
    QLabel* note_ = nullptr;
};

}  // namespace fundo
