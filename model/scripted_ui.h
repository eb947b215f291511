// A UserInterface without windows: records every notice and progress step,
// answers questions and value prompts from prepared lists.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "model/user_interface.h"

namespace fundo {

class ScriptedUserInterface : public UserInterface {
public:
    // Value prompts: each answer is used once, in order; when they run out
    // every prompt keeps the proposed value.
    std::deque<std::string> valueAnswers;
    // Yes/no answers in order; when they run out, `defaultYesNo`.
    std::deque<bool> yesNoAnswers;
    bool defaultYesNo = false;

    std::vector<std::string> notices;
    std::vector<std::string> questions;
    std::vector<std::string> prompts;  // question texts of value prompts
    std::vector<std::string> progress; // "title:", "task:", "task|percent" records
    // Called for every notice as it comes (fundo-calc prints it at once).
    std::function<void(const std::string&)> onNotice;

    void ShowNotice(const std::string& text) override;
    bool AskYesNo(const std::string& text) override;
    void SetProgressTitle(const std::string& title) override;
    void ShowProgress() override;
    void SetProgressTask(const std::string& task) override;
    void SetProgress(const std::string& task, int percent) override;
    std::string PromptValue(const std::string& question, const std::string& proposed) override;
};

}  // namespace fundo
