// "Thông tin công trình": the problem's title information (project, item,
// footing mark, the people who sign, date and revision, and what the
// construction drawing's title block adds). Unlike the data dialogs it
// edits a copy: "Nhận" stores the boxes into the problem, marking it
// modified when something changed; "Hủy bỏ" and the close box change
// nothing.
#pragma once

#include <QDialog>

#include <string>
#include <utility>
#include <vector>

#include "shell/main/app_state.h"
#include "shell/main/help_system.h"

class QLineEdit;

namespace fundo {

class TitleInfoDialog : public QDialog {
    Q_OBJECT
public:
    TitleInfoDialog(AppState& state, HelpSystem& help, QWidget* parent = nullptr);
    // Shows the problem's title information and runs the dialog modally;
    // true when it was confirmed.
    bool Edit();
    // Puts the problem's title information in the boxes.
    void Refresh();

private:
    void Store();

    AppState& state_;
    HelpSystem& help_;
    std::vector<std::pair<QLineEdit*, std::string TitleInfo::*>> boxes_;
};

}  // namespace fundo
