// Help topics: help/index.html (contents) or help/topic-N.html beside the
// program (or, installed, in ../share/fundo/help), opened in the user's
// browser; a notice when the page is missing.
#pragma once

#include <QString>
#include <QUrl>

#include <functional>

#include "model/user_interface.h"

namespace fundo {

// The one way this program hands a page to the user's browser. It holds
// QDesktopServices::openUrl; tests put a recorder in its place so that no
// browser starts. Returns whether the page was handed over.
std::function<bool(const QUrl&)>& UrlOpener();
bool OpenUrl(const QUrl& url);

// An address from the settings file as a web page: only a valid http or
// https address is one (a "file:" or other address could start a program).
// An empty QUrl for anything else.
QUrl WebPageUrl(const QString& address);

class HelpSystem {
public:
    HelpSystem(QString programDir, UserInterface& ui) : programDir_(std::move(programDir)), ui_(&ui) {}
    void ShowContents();
    void ShowTopic(int topic);
    // The page a request opens (tests look at it without a browser).
    QString ContentsPath() const;
    QString TopicPath(int topic) const;

private:
    QString HelpDir() const;
    void Open(const QString& path);
    QString programDir_;
    UserInterface* ui_;
};

}  // namespace fundo
