// The two windows of the soil index statistics: the index list with its
// editing fields (Tfrmctcl) and the individual values of the index being
// edited (Tfrmctct). Both are created once and keep their contents for the
// whole program run; no problem command touches them.
#pragma once

#include <QDialog>
#include <vector>

#include "model/user_interface.h"
#include "shell/help_system.h"
#include "shell/text_window.h"
#include "soilstats/soil_index.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace fundo {

// Individual-values window: a scratch list of values that become part of an
// index when the statistics window adds or changes the index.
class Tfrmctct : public QDialog {
    Q_OBJECT
public:
    Tfrmctct(UserInterface& ui, HelpSystem& help, QWidget* parent = nullptr);

    // Shows the window modally; true when the user accepted it with "Nhận".
    bool Edit();

    int count() const;
    // The entries read as numbers, in list order.
    std::vector<double> Values() const;
    // Replaces the entries with these values in general notation.
    void SetValues(const std::vector<double>& values);
    // Empties the text box and the list.
    void Clear();

    QLineEdit* valueEdit() const { return edit_; }
    QListWidget* valueList() const { return list_; }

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
    QLineEdit* edit_;
    QListWidget* list_;
    bool filling_ = false;  // the list is being changed by the program
};

// Statistics window: the list of indices, the fields of the index being
// edited, and the report.
class Tfrmctcl : public QDialog {
    Q_OBJECT
public:
    Tfrmctcl(UserInterface& ui, HelpSystem& help, Tfrm_text& text, QWidget* parent = nullptr);

    // Shows the window modally (the main window's "Xử lý &chỉ tiêu cơ lý").
    void Edit();

    const SoilIndexList& indices() const { return indices_; }
    Tfrmctct& valuesWindow() { return *values_; }
    QComboBox* nameBox() const { return name_; }
    QLabel* countLabel() const { return count_; }
    QListWidget* indexList() const { return list_; }
    QRadioButton* methodButton(IndexMethod method) const;

public slots:
    void ShowDetails();
    void AddIndex();
    void InsertIndex();
    void ChangeIndex();
    void DeleteIndex();
    void MakeReport();

private:
    // The index the editing fields describe; `hasMethod` false when no
    // method button is checked.
    SoilIndex FieldsIndex(bool& hasMethod) const;
    QString CountText() const;
    void SetCount(const QString& countText);
    void OnSelected(int row);
    void ResetFields();

    UserInterface& ui_;
    HelpSystem& help_;
    Tfrm_text& text_;
    SoilIndexList indices_;
    Tfrmctct* values_;
    QComboBox* name_;
    QLabel* count_;
    QButtonGroup* methods_;
    QRadioButton* methodA_;
    QRadioButton* methodB_;
    QListWidget* list_;
    bool filling_ = false;
};

}  // namespace fundo
