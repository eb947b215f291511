#include "shell/main/help_system.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

namespace fundo {

std::function<bool(const QUrl&)>& UrlOpener() {
    static std::function<bool(const QUrl&)> opener = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    return opener;
}

bool OpenUrl(const QUrl& url) {
    const auto& opener = UrlOpener();
    return opener ? opener(url) : false;
}

QUrl WebPageUrl(const QString& address) {
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) {
        return {};
    }
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") ? url : QUrl();
}

QString HelpSystem::HelpDir() const {
    // The program folder normally ends with "/"; a caller that forgot it
    // must not get "<folder>help/".
    QString dir = programDir_;
    if (!dir.isEmpty() && !dir.endsWith(QLatin1Char('/'))) {
        dir += QLatin1Char('/');
    }
    // Beside the program in the build tree; after `cmake --install` the
    // pages are in share/fundo/help next to the bin folder. A notice for a
    // missing page names the folder beside the program.
    const QString beside = dir + QStringLiteral("help/");
    const QString installed = dir + QStringLiteral("../share/fundo/help");
    if (!QFileInfo(beside).isDir() && QFileInfo(installed).isDir()) {
        return QDir::cleanPath(installed) + QLatin1Char('/');
    }
    return beside;
}

QString HelpSystem::ContentsPath() const { return HelpDir() + QStringLiteral("index.html"); }
QString HelpSystem::TopicPath(int topic) const { return HelpDir() + QStringLiteral("topic-%1.html").arg(topic); }
void HelpSystem::ShowContents() { Open(ContentsPath()); }
void HelpSystem::ShowTopic(int topic) { Open(TopicPath(topic)); }

void HelpSystem::Open(const QString& path) {
    if (!QFileInfo(path).isFile()) {
        ui_->ShowNotice("Không tìm thấy tệp trợ giúp " + path.toStdString());
        return;
    }
    if (!OpenUrl(QUrl::fromLocalFile(path))) {
        // No browser registered: say so rather than silently doing nothing.
        ui_->ShowNotice("Không mở được tệp trợ giúp " + path.toStdString());
    }
}

}  // namespace fundo
