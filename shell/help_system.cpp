/*
 * Maps help requests to page paths under the program folder.
 */
#include "help_system.h"

namespace fundo {

QString HelpSystem::ContentsPath() const { return programDir_ + QStringLiteral("help/index.html"); }
QString HelpSystem::TopicPath(int topic) const {
    // programDir_ must bring its own trailing slash: "/a/" with topic 7 gives
    // "/a/help/topic-7.html".
    return programDir_ + QStringLiteral("help/topic-%1.html").arg(topic);
}
void HelpSystem::ShowContents() { Open(ContentsPath()); }
void HelpSystem::ShowTopic(int topic) { Open(TopicPath(topic)); }
void HelpSystem::Open(const QString&) {}

}  // namespace fundo
