// Help topics: help/index.html (contents) or help/topic-N.html beside the
// program, opened in the user's browser; a notice when the page is missing.
#pragma once

#include <QString>

#include "user_interface.h"

namespace fundo {

class HelpSystem {
public:
    HelpSystem(QString programDir, UserInterface& ui) : programDir_(std::move(programDir)), ui_(&ui) {}
    void ShowContents();
    void ShowTopic(int topic);
    // The page a request opens (tests look at it without a browser).
    QString ContentsPath() const;
    QString TopicPath(int topic) const;

private:
    void Open(const QString& path);
    QString programDir_;
    UserInterface* ui_;
};

}  // namespace fundo
