// The three small windows every command talks to the user through, the
// value prompt of step mode, and the UserInterface built on them.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QScrollArea>
#include <QWidget>

#include "model/user_interface.h"
#include "shell/main/help_system.h"

class QLineEdit;
class QProgressBar;
class QPushButton;

namespace fundo {

// The text of a notice or a question, read whole: as wide as its longest
// line up to the wrap width, then wrapped onto as many lines as it needs.
// The text can be selected and copied.
class MessageLabel : public QLabel {
    Q_OBJECT
public:
    explicit MessageLabel(QWidget* parent);
    void SetMessage(const QString& text, int wrapWidth);
    // The size the message needs at the width chosen for it.
    QSize sizeHint() const override { return needed_; }
    QSize minimumSizeHint() const override { return needed_; }

private:
    QSize needed_;
};

// Holds a MessageLabel; a message larger than the screen allows scrolls
// rather than push the window's edges and buttons off the screen.
class MessageView : public QScrollArea {
    Q_OBJECT
public:
    explicit MessageView(QWidget* parent);
    void SetMessage(const QString& text);
    MessageLabel* label() const { return label_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

private:
    MessageLabel* label_;
    int maxWidth_ = 0;
    int maxHeight_ = 0;
};

// On the screen the message windows are centred on: the width beyond which
// a message wraps, and the width and height beyond which it scrolls.
int MessageWrapWidth();
int MessageMaxWidth();
int MessageMaxHeight();

// Notification window.
class NoticeWindow : public QDialog {
    Q_OBJECT
public:
    explicit NoticeWindow(QWidget* parent = nullptr);
    void ShowMessage(const QString& text);  // modal
    MessageLabel* message() const { return messageView_->label(); }

private:
    MessageView* messageView_;
};

// Question window; closing it by its close box or Esc answers "no".
class QuestionWindow : public QDialog {
    Q_OBJECT
public:
    QuestionWindow(HelpSystem* help, QWidget* parent = nullptr);
    bool Ask(const QString& text);  // modal
    MessageLabel* message() const { return questionView_->label(); }
    bool traloiht = false;

private:
    MessageView* questionView_;
    HelpSystem* help_;
};

// Progress window: not modal, closed only by its button. It stays on top
// while a task runs and opens at the lower right of its parent, clear of
// the menus.
class ProgressWindow : public QWidget {
    Q_OBJECT
public:
    explicit ProgressWindow(QWidget* parent = nullptr);
    // A task starts: the window shows, on top of the others.
    void BeginTask();
    // The task has ended: the window stays with its last task, but no longer
    // on top, so the user can work on beside it.
    void EndTask();
    bool staysOnTop() const { return windowFlags().testFlag(Qt::WindowStaysOnTopHint); }
    void SetTask(const QString& task);
    void SetTaskAndPosition(const QString& task, int percent);
    QString task() const;
    int position() const;

private:
    void SetStaysOnTop(bool on);
    void PlaceAtLowerRight();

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
    void EndProgress() override;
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
