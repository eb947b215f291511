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
class NoticeWindow : public QDialog {
    Q_OBJECT
public:
    explicit NoticeWindow(QWidget* parent = nullptr);
    void ShowMessage(const QString& text);  // modal
    QLineEdit* messageBox() const { return messageEdit_; }

private:
    QLineEdit* messageEdit_;
};

// Question window; closing it by its close box or Esc answers "no".
class QuestionWindow : public QDialog {
    Q_OBJECT
public:
    QuestionWindow(HelpSystem* help, QWidget* parent = nullptr);
    bool Ask(const QString& text);  // modal
    bool traloiht = false;

private:
    QLineEdit* questionEdit_;
    HelpSystem* help_;
};

// Progress window: stays on top, not modal, closed only by its button.
class ProgressWindow : public QWidget {
    Q_OBJECT
public:
    explicit ProgressWindow(QWidget* parent = nullptr);
    void SetTask(const QString& task);
    void SetTaskAndPosition(const QString& task, int percent);
    QString task() const;
    int position() const;

private:
    QLabel* taskLabel_;
    QProgressBar* progressBar_;
};

// Value prompt of step mode; it cannot be cancelled.
class ValuePromptWindow : public QDialog {
    Q_OBJECT
public:
    explicit ValuePromptWindow(QWidget* parent = nullptr);
    QString Prompt(const QString& question, const QString& proposed);  // modal
    QLineEdit* valueEdit() const { return valueEdit_; }

protected:
    void reject() override;  // Esc and the close box take the text as it stands

private:
    QLabel* questionLabel_;
    QLineEdit* valueEdit_;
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

    NoticeWindow* noticeWindow() const { return noticeWindow_; }
    QuestionWindow* questionWindow() const { return questionWindow_; }
    ProgressWindow* progressWindow() const { return progressWindow_; }
    ValuePromptWindow* promptWindow() const { return promptWindow_; }
    void SetHelp(HelpSystem* help);

private:
    NoticeWindow* noticeWindow_;
    QuestionWindow* questionWindow_;
    ProgressWindow* progressWindow_;
    ValuePromptWindow* promptWindow_;
};

}  // namespace fundo
