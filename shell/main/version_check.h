// The one-time check for a newer version, and its notice.
#pragma once

#include <QDialog>
#include <QObject>
#include <QString>
#include <QUrl>

class QTimer;
class QNetworkAccessManager;
class QNetworkReply;

namespace fundo {

// "6.1209" from 6.12.9: major, ".", minor and patch each in at least two digits.
QString ProgramVersionString(int major, int minor, int patch);

// True when `latest` reads as a decimal number greater than `current`; a
// text that does not read as a number is never newer.
bool IsNewerVersion(const QString& latest, const QString& current);

// Ticks every `intervalMs` from Start(); the first tick asks the address once
// (500 ms connect time-out), the next stops the timer. Every failure is
// silent. An empty address, or one that is not http or https, makes no
// request. The request runs in the background: the window stays live.
class VersionChecker : public QObject {
    Q_OBJECT
public:
    VersionChecker(QString programVersion, QString versionUrl, QObject* parent = nullptr);
    void Start(int intervalMs = 50000);
    // Time the server has to accept and send its headers (500 ms).
    void SetConnectTimeout(int ms) { connectTimeoutMs_ = ms > 0 ? ms : 1; }
    bool checked() const { return checked_; }
    QString latestVersion() const { return latest_; }

signals:
    void newerVersionAvailable(const QString& latest);
    void finished();  // after the request has ended, in any way

private:
    void Tick();
    void Finish(QNetworkReply* reply);
    QString programVersion_;
    QString url_;
    QString latest_;
    bool checked_ = false;
    int connectTimeoutMs_ = 500;
    QTimer* timer_ = nullptr;
    QNetworkAccessManager* network_ = nullptr;
};

// The notice of a newer version with a link to the product page.
class NewVersionWindow : public QDialog {
    Q_OBJECT
public:
    NewVersionWindow(const QString& programVersion, const QString& latestVersion, const QString& productPage,
                     QWidget* parent = nullptr);

private:
    // "Đồng ý" and the link: the product page in the browser, then close.
    void OpenProductPage();
    QUrl productPage_;
};

}  // namespace fundo
