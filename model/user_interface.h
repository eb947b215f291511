// How the engine and the readers talk to the user. The desktop program
// implements it with its windows; tests and fundo-calc with scripted answers.
#pragma once

#include <string>

namespace fundo {

class UserInterface {
public:
    virtual ~UserInterface() = default;

    // Shows a one-line notice and returns when the user has closed it.
    virtual void ShowNotice(const std::string& text) = 0;
    // Asks a yes/no question.
    virtual bool AskYesNo(const std::string& text) = 0;

    // Progress window: caption, show, task text, task text with bar position.
    // The last one also lets the user interface process pending events.
    virtual void SetProgressTitle(const std::string& title) = 0;
    virtual void ShowProgress() = 0;
    virtual void SetProgressTask(const std::string& task) = 0;
    virtual void SetProgress(const std::string& task, int percent) = 0;
    // The command that showed the progress has returned. The window stays,
    // showing its last task, but need no longer cover the other windows.
    virtual void EndProgress() {}

    // Raw value prompt of step mode: shows the question with the proposed
    // value in the edit field and returns the text the user left there.
    virtual std::string PromptValue(const std::string& question, const std::string& proposed) = 0;
};

}  // namespace fundo
