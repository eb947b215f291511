// The three small windows every command talks to the user through, the
// value prompt of step mode, and the UserInterface built on them.
#pragma once

#include <QDialog>
#include <QWidget>

#include "model/user_interface.h"
#include "shell/help_system.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace fundo {

// Notification window.
class Tfrm_thongbao : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_thongbao(QWidget* parent = nullptr);
    void ShowMessage(const QString& text);  // modal
    QLineEdit* messageBox() const { return text_; }

private:
    QLineEdit* text_;
};

// Question window; closing it by its close box or Esc answers "no".
class Tfrm_hoidap : public QDialog {
    Q_OBJECT
public:
    Tfrm_hoidap(HelpSystem* help, QWidget* parent = nullptr);
    bool Ask(const QString& text);  // modal
    bool traloiht = false;

private:
    QLineEdit* text_;
    HelpSystem* help_;
};

// Progress window: stays on top, not modal, closed only by its button.
class Tfrmtiendo : public QWidget {
    Q_OBJECT
public:
    explicit Tfrmtiendo(QWidget* parent = nullptr);
    void SetTask(const QString& task);
    void SetTaskAndPosition(const QString& task, int percent);
    QString task() const;
    int position() const;

private:
    QLabel* task_;
    QProgressBar* bar_;
};

// Value prompt of step mode; it cannot be cancelled.
class Tfrmnhap : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmnhap(QWidget* parent = nullptr);
    QString Prompt(const QString& question, const QString& proposed);  // modal
    QLineEdit* valueEdit() const { return value_; }

protected:
    void reject() override;  // Esc and the close box take the text as it stands

private:
    QLabel* question_;
    QLineEdit* value_;
};

class QtUserInterface : public UserInterface {
public:
    QtUserInterface(QWidget* parent, HelpSystem* help);
    void ShowNotice(const std::string& text) override;
    bool AskYesNo(const std::string& text) override;
    void SetProgressTitle(const std::string& title) override;
    void ShowProgress() override;
    void SetProgressTask(const std::string& task) override;
    void SetProgress(const std::string& task, int percent) override;
    std::string PromptValue(const std::string& question, const std::string& proposed) override;

    Tfrm_thongbao* noticeWindow() const { return notice_; }
    Tfrm_hoidap* questionWindow() const { return question_; }
    Tfrmtiendo* progressWindow() const { return progress_; }
    Tfrmnhap* promptWindow() const { return prompt_; }
    void SetHelp(HelpSystem* help);

private:
    Tfrm_thongbao* notice_;
    Tfrm_hoidap* question_;
    Tfrmtiendo* progress_;
    Tfrmnhap* prompt_;
};

}  // namespace fundo
