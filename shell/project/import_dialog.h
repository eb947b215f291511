// "Nhập phản lực chân cột": a reaction table (a file or the clipboard),
// the layout recognised, the user's mapping, a preview and the rows that
// could not be read, then the template data file; the project made of them.
#pragma once

#include <QDialog>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "project/project.h"
#include "reactions/reactions.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace fundo {

class HelpSystem;

inline constexpr int kImportHelpTopic = 66;

class ImportDialog : public QDialog {
    Q_OBJECT
public:
    // With `help`, F1 and "Trợ giúp" open the dialog's page.
    explicit ImportDialog(QWidget* parent = nullptr, HelpSystem* help = nullptr);

    // Reads the table; false, with the reason shown, when it cannot be read.
    bool LoadTableFile(const QString& path);
    bool LoadTableText(const QString& text);  // the clipboard's text
    void SetTemplateFile(const QString& path);

    // The mapping the choices make (layout defaults where left to the table).
    reactions::Mapping CurrentMapping() const;
    const reactions::ImportResult& importResult() const { return result_; }

    // The project of the table and the template; nothing, with the reason
    // shown, when one of them cannot be taken.
    std::optional<Project> MakeProject();
    const std::optional<Project>& project() const { return project_; }

    // The rows are load cases (else combinations), and each table case's
    // name in the rules (the table's own when left blank).
    bool RowsAreLoadCases() const;
    std::map<std::string, std::string> CaseNames() const;

    QComboBox* rowsAreBox() const { return rowsAre_; }
    // One row per case name of the table: the name, and an editable box of
    // the rules' case names.
    QTableWidget* caseMapTable() const { return caseMap_; }
    QComboBox* caseTargetBox(int row) const;
    QComboBox* verticalBox() const { return vertical_; }
    QComboBox* footingXBox() const { return footingX_; }
    QComboBox* footingYBox() const { return footingY_; }
    QComboBox* signBox() const { return sign_; }
    QComboBox* forceUnitBox() const { return forceUnit_; }
    QComboBox* lengthUnitBox() const { return lengthUnit_; }
    QTableWidget* preview() const { return preview_; }
    QListWidget* unreadList() const { return unread_; }
    QLabel* layoutLabel() const { return layout_; }
    QLabel* messageLabel() const { return message_; }

    // Replaceable (tests answer without a window).
    std::function<QString(const QString& title, const QString& filter)> askOpenFileName;

    void accept() override;

private:
    void Refresh();
    void Refuse(const QString& message);
    void TakeRead(reactions::TableRead read, const QString& source);
    // The template's units, or nothing when it cannot be read.
    void ReadTemplateUnits();
    // The map's rows for the table's case names, kept while they stay the same.
    void ShowCaseNames();

    QLineEdit* tablePath_ = nullptr;
    QLineEdit* templatePath_ = nullptr;
    QLabel* layout_ = nullptr;
    QLabel* message_ = nullptr;
    QComboBox* rowsAre_ = nullptr;
    QWidget* caseMapBox_ = nullptr;
    QTableWidget* caseMap_ = nullptr;
    QComboBox* vertical_ = nullptr;
    QComboBox* footingX_ = nullptr;
    QComboBox* footingY_ = nullptr;
    QComboBox* sign_ = nullptr;
    QComboBox* forceUnit_ = nullptr;
    QComboBox* lengthUnit_ = nullptr;
    QTableWidget* preview_ = nullptr;
    QListWidget* unread_ = nullptr;
    QPushButton* ok_ = nullptr;

    std::optional<reactions::RawTable> table_;
    std::vector<reactions::RowProblem> readerUnread_;
    reactions::ImportResult result_;
    std::optional<reactions::ForceUnit> intoForce_;
    std::optional<reactions::LengthUnit> intoLength_;
    std::optional<Project> project_;
    // The rules a new project of load cases gets, and their case names.
    std::vector<CombinationRule> presetRules_;
    std::vector<std::string> ruleCases_;
    std::vector<std::string> shownCases_;  // the table's names the map shows
    std::map<std::string, std::string> caseTargets_;  // what the user typed
};

}  // namespace fundo
