// The one-time check for a newer version, and its notice.
#pragma once

#include <QDialog>
#include <QObject>
#include <QString>

class QTimer;
class QNetworkAccessManager;

namespace fundo {

// "6.1209" from 6.12.9: major, ".", minor and patch each in at least two digits.
QString ProgramVersionString(int major, int minor, int patch);

// True when `latest` reads as a decimal number greater than `current`; a
// text that does not read as a number is never newer.
bool IsNewerVersion(const QString& latest, const QString& current);

// Ticks every `intervalMs` from Start(); the first tick asks the address once
// (500 ms connect time-out), the next stops the timer. Every failure is
// silent. An empty address makes no request.
class VersionChecker : public QObject {
    Q_OBJECT
public:
    VersionChecker(QString programVersion, QString versionUrl, QObject* parent = nullptr);
    void Start(int intervalMs = 50000);
    bool checked() const { return checked_; }
    QString latestVersion() const { return latest_; }

signals:
    void newerVersionAvailable(const QString& latest);
    void finished();  // after the request has ended, in any way

private:
    void Tick();
    QString programVersion_;
    QString url_;
    QString latest_;
    bool checked_ = false;
    QTimer* timer_ = nullptr;
    QNetworkAccessManager* network_ = nullptr;
};

// TFrmNewVer: the notice of a newer version with a link to the product page.
class TFrmNewVer : public QDialog {
    Q_OBJECT
public:
    TFrmNewVer(const QString& programVersion, const QString& latestVersion, const QString& productPage,
               QWidget* parent = nullptr);
};

}  // namespace fundo
