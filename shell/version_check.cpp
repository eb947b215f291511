#include "version_check.h"

namespace fundo {

QString ProgramVersionString(int major, int minor, int patch) {
    return QStringLiteral("%1.%2%3").arg(major).arg(minor, 2, 10, QChar('0')).arg(patch, 2, 10, QChar('0'));
}
bool IsNewerVersion(const QString&, const QString&) { return false; }
VersionChecker::VersionChecker(QString programVersion, QString versionUrl, QObject* parent)
    : QObject(parent), programVersion_(std::move(programVersion)), url_(std::move(versionUrl)) {}
void VersionChecker::Start(int) {}
void VersionChecker::Tick() {}
TFrmNewVer::TFrmNewVer(const QString&, const QString&, const QString&, QWidget* parent) : QDialog(parent) {}

}  // namespace fundo
