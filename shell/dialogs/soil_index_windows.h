// The two windows of the soil index statistics: the index list with its
// editing fields and the individual values of the index being edited. Both
// are created once and keep their contents for the whole program run; no
// problem command touches them.
#pragma once

#include <QDialog>
#include <vector>

#include "model/user_interface.h"
#include "shell/dialogs/dialog_kit.h"
#include "shell/main/help_system.h"
#include "shell/text/text_window.h"
#include "soilstats/soil_index.h"

class QButtonGroup;
class QComboBox;
class QFont;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace fundo {

// Individual-values window: a scratch list of values that become part of an
// index when the statistics window adds or changes the index.
class SoilIndexValuesWindow : public QDialog {
    Q_OBJECT
public:
    SoilIndexValuesWindow(UserInterface& ui, HelpSystem& help, QWidget* parent = nullptr);

    // Shows the window modally; true when the user accepted it with "Nhận".
    bool Edit();

    int count() const;
    // The entries read as numbers, in list order.
    std::vector<double> Values() const;
    // Replaces the entries with these values in general notation.
    void SetValues(const std::vector<double>& values);
    // Empties the text box and the list.
    void Clear();

    QLineEdit* valueEdit() const { return valueEdit_; }
    QListWidget* valueList() const { return valueList_; }

public slots:
    void AddValue();
    void InsertValue();
    void ChangeValue();
    void DeleteValue();

private:
    // The entry the text box would give: two blanks and the trimmed text.
    QString Entry() const;
    bool Acceptable() const;
    void OnSelected(int row);

    UserInterface& ui_;
    HelpSystem& help_;
    QLineEdit* valueEdit_;
    QListWidget* valueList_;
    bool filling_ = false;  // the list is being changed by the program
};

// Statistics window: the list of indices, the fields of the index being
// edited, and the report.
class SoilIndexListWindow : public QDialog {
    Q_OBJECT
public:
    SoilIndexListWindow(UserInterface& ui, HelpSystem& help, TextWindow& text, QWidget* parent = nullptr);

    // Shows the window modally (the main window's "Xử lý &chỉ tiêu cơ lý").
    void Edit();

    const SoilIndexList& indices() const { return indices_; }
    SoilIndexValuesWindow& valuesWindow() { return *valuesWindow_; }
    QComboBox* nameBox() const { return nameBox_; }
    QLabel* countLabel() const { return countLabel_; }
    QListWidget* indexList() const { return indexList_; }
    QRadioButton* methodButton(IndexMethod method) const;

public slots:
    void ShowDetails();
    void AddIndex();
    void InsertIndex();
    void ChangeIndex();
    void DeleteIndex();
    void MakeReport();

private:
    // The groups of controls, made by the constructor in this order (the
    // order Tab visits them).
    // The name, count and method of the index being edited.
    QGroupBox* BuildIndexGroup();
    QGroupBox* BuildMethodGroup(QWidget* parent);
    // The index list; returns the row of headings over its columns.
    QWidget* BuildIndexList(const QFont& font);
    // The list commands, the report and transfer commands, "Nhận" and "Giúp đỡ".
    QVBoxLayout* BuildCommandColumn();

    // The index the editing fields describe; `hasMethod` false when no
    // method button is checked.
    SoilIndex FieldsIndex(bool& hasMethod) const;
    QString CountText() const;
    void SetCount(const QString& countText);
    void OnSelected(int row);
    void ResetFields();

    UserInterface& ui_;
    HelpSystem& help_;
    TextWindow& textWindow_;
    SoilIndexList indices_;
    SoilIndexValuesWindow* valuesWindow_;
    QComboBox* nameBox_;
    QLabel* countLabel_;
    QButtonGroup* methodButtons_;
    QRadioButton* methodA_;
    QRadioButton* methodB_;
    QListWidget* indexList_;
    QPushButton* detailsButton_ = nullptr;
    ListCommandButtons commands_{};
    QPushButton* reportButton_ = nullptr;
    QPushButton* transferButton_ = nullptr;
    QPushButton* acceptButton_ = nullptr;
    QPushButton* helpButton_ = nullptr;
    bool filling_ = false;
};

}  // namespace fundo
