/*
 * Answers the user interface calls from queues filled beforehand and logs them in plain lists, so
 * that a run needs nobody at the screen. A notice also goes to the callback, if one is set, after
 * it is logged.
 */
#include "model/scripted_ui.h"

namespace fundo {

void ScriptedUserInterface::ShowNotice(const std::string& text) {
    notices.push_back(text);
    if (onNotice) {
        onNotice(text);
    }
}

bool ScriptedUserInterface::AskYesNo(const std::string& text) {
    questions.push_back(text);
    // The question is logged even when no answer is queued.
    if (yesNoAnswers.empty()) {
        return defaultYesNo;
    }
    const bool answer = yesNoAnswers.front();
    yesNoAnswers.pop_front();
    return answer;
}

void ScriptedUserInterface::SetProgressTitle(const std::string& title) { progress.push_back("title:" + title); }

void ScriptedUserInterface::ShowProgress() { progress.emplace_back("show"); }

void ScriptedUserInterface::SetProgressTask(const std::string& task) { progress.push_back("task:" + task); }

void ScriptedUserInterface::SetProgress(const std::string& task, int percent) {
    // `SetProgress("A", 40)` records "A|40"; the percent is stored without a range check.
    progress.push_back(task + "|" + std::to_string(percent));
}

std::string ScriptedUserInterface::PromptValue(const std::string& question, const std::string& proposed) {
    prompts.push_back(question);
    if (valueAnswers.empty()) {
        return proposed;
    }
    std::string answer = valueAnswers.front();
    valueAnswers.pop_front();
    return answer;
}

}  // namespace fundo
