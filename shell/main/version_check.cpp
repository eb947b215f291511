/*
 * Asks a web address once for the latest version number and reports when it is higher than the
 * program's own. Start arms a timer, the first Tick sends the request, and Finish judges the
 * reply, emitting newerVersionAvailable where it applies and then finished. A missing address or a
 * failed request also ends in finished, without any message. NewVersionWindow is the separate
 * notice that shows both versions and opens the product page.
 */
#include "shell/main/version_check.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPushButton>
#include <QStringDecoder>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>

#include "model/numbers.h"
#include "shell/dialogs/dialog_kit.h"
#include "shell/main/help_system.h"

namespace fundo {

namespace {

// After the connect limit, this long in all for a version text of a few bytes.
constexpr int kTotalTimeoutMs = 5000;
constexpr qint64 kMaxBodyBytes = 1024;
constexpr int kMaxRedirects = 5;

std::optional<double> VersionNumber(const QString& text) {
    return ParseNumber(text.trimmed().toStdString());
}

}  // namespace

// Two digits each for minor and patch let versions compare as plain decimals: 1, 2, 3 gives
// "1.0203" and 1, 2, 10 gives "1.0210", which is larger. This order holds only while both stay
// below 100.
QString ProgramVersionString(int major, int minor, int patch) {
    return QStringLiteral("%1.%2%3").arg(major).arg(minor, 2, 10, QChar('0')).arg(patch, 2, 10, QChar('0'));
}

// A text that is not a number (an error page, an empty program version)
// never counts as newer: a notice the user cannot act on helps nobody.
bool IsNewerVersion(const QString& latest, const QString& current) {
    const auto l = VersionNumber(latest);
    const auto c = VersionNumber(current);
    return l && c && *l > *c;
}

VersionChecker::VersionChecker(QString programVersion, QString versionUrl, QObject* parent)
    : QObject(parent), programVersion_(std::move(programVersion)), url_(std::move(versionUrl)) {}

void VersionChecker::Start(int intervalMs) {
    // One timer for the object's life: a second Start restarts it instead of connecting Tick
    // twice.
    if (timer_ == nullptr) {
        timer_ = new QTimer(this);
        connect(timer_, &QTimer::timeout, this, &VersionChecker::Tick);
    }
    // An interval of 0 would fire on every pass of the event loop, hence at least 1 ms.
    timer_->start(qMax(intervalMs, 1));
}

void VersionChecker::Tick() {
    // The timer repeats, so the tick after the check is the one that stops it: with 50000 ms the
    // check comes after 50 s and the stop after 100 s.
    if (checked_) {
        timer_->stop();
        return;
    }
    // Set before the address is looked at, so an unusable address uses up the check as well.
    checked_ = true;
    const QUrl url = WebPageUrl(url_);
    if (url.isEmpty()) {
        emit finished();
        return;
    }
    if (network_ == nullptr) {
        network_ = new QNetworkAccessManager(this);
    }
    // The total limit is never shorter than the connect limit: a connect limit of 8000 ms raises
    // both to 8000.
    const int totalTimeoutMs = qMax(kTotalTimeoutMs, connectTimeoutMs_);
    QNetworkRequest request(url);
    // This limit starts anew whenever data moves, so a slow trickle could outlast it; the total
    // timer below does not restart.
    request.setTransferTimeout(totalTimeoutMs);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    QNetworkReply* reply = network_->get(request);

    // Headers mean the server is there and talking; until then the short
    // limit applies, afterwards the total one.
    auto* connectTimer = new QTimer(reply);
    connectTimer->setSingleShot(true);
    connect(connectTimer, &QTimer::timeout, reply, &QNetworkReply::abort);
    connect(reply, &QNetworkReply::metaDataChanged, connectTimer, &QTimer::stop);
    connectTimer->start(connectTimeoutMs_);
    auto* totalTimer = new QTimer(reply);
    totalTimer->setSingleShot(true);
    connect(totalTimer, &QTimer::timeout, reply, &QNetworkReply::abort);
    totalTimer->start(totalTimeoutMs);
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > kMaxBodyBytes) {
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { Finish(reply); });
}

void VersionChecker::Finish(QNetworkReply* reply) {
    // Deleted later because this runs inside the reply's own signal.
    reply->deleteLater();
    latest_.clear();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() == QNetworkReply::NoError && status >= 200 && status < 300) {
        // One byte more than allowed is read, so that 1025 bytes show as too long while exactly
        // 1024 still pass.
        const QByteArray body = reply->read(kMaxBodyBytes + 1);
        QStringDecoder utf8(QStringDecoder::Utf8);
        // The decoder works only when its result is turned into a QString, so this must come
        // before hasError() is asked.
        const QString text = QString(utf8(body)).trimmed();
        if (body.size() <= kMaxBodyBytes && !utf8.hasError() && VersionNumber(text)) {
            latest_ = text;
        }
    }
    if (!latest_.isEmpty() && IsNewerVersion(latest_, programVersion_)) {
        emit newerVersionAvailable(latest_);
    }
    emit finished();
}

NewVersionWindow::NewVersionWindow(const QString& programVersion, const QString& latestVersion,
                                   const QString& productPage, QWidget* parent)
    : QDialog(parent), productPage_(WebPageUrl(productPage)) {
    setObjectName(QStringLiteral("TFrmNewVer"));
    setWindowTitle(QStringLiteral("Thông báo "));

    auto* message = new QLabel(QStringLiteral("Phiên bản bạn đang sử dụng là ") + programVersion +
                                   QStringLiteral(". Phiên bản mới nhất là ") + latestVersion +
                                   QStringLiteral(". Mời bạn vào"),
                               this);
    message->setObjectName(QStringLiteral("lblPhienBan"));
    message->setTextFormat(Qt::PlainText);

    auto* site = new QLabel(QStringLiteral("  trang web:"), this);
    site->setObjectName(QStringLiteral("lblTrangWeb"));
    site->setTextFormat(Qt::PlainText);

    auto* link = new QLabel(this);
    link->setObjectName(QStringLiteral("lblLink"));
    const QString shown = productPage.trimmed();
    if (productPage_.isEmpty()) {
        // Not a web address: show what the settings hold, but offer no link.
        link->setTextFormat(Qt::PlainText);
        link->setText(shown);
    } else {
        // The text goes into both the attribute and the visible link, where a quote or "<" would
        // otherwise break the markup.
        const QString escaped = shown.toHtmlEscaped();
        link->setTextFormat(Qt::RichText);
        link->setText(QStringLiteral("<a href=\"%1\" style=\"color:#0000ff; text-decoration:underline;\">%1</a>")
                          .arg(escaped));
        link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        // The label must not open the link itself: the click goes to OpenProductPage, which also
        // closes the window.
        link->setOpenExternalLinks(false);
        link->setCursor(QCursor(Qt::PointingHandCursor));
        connect(link, &QLabel::linkActivated, this, [this] { OpenProductPage(); });
    }

    auto* update = new QLabel(QStringLiteral("Để cập nhật bản mới nhất!"), this);
    update->setObjectName(QStringLiteral("lblCapNhat"));
    update->setTextFormat(Qt::PlainText);

    auto* agree = new QPushButton(QStringLiteral("Đồ&ng ý"), this);
    agree->setObjectName(QStringLiteral("btbDongY"));
    agree->setDefault(true);
    connect(agree, &QPushButton::clicked, this, [this] { OpenProductPage(); });
    auto* cancel = new QPushButton(QStringLiteral("&Huỷ bỏ"), this);
    cancel->setObjectName(QStringLiteral("btbHuy"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* siteRow = new QHBoxLayout;
    siteRow->setSpacing(2);
    siteRow->addWidget(site);
    siteRow->addWidget(link);
    siteRow->addWidget(update);
    siteRow->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(message);
    layout->addLayout(siteRow);
    layout->addSpacing(8);
    layout->addLayout(CentredButtonRow({agree, cancel}));
    // The window takes its size from its contents and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Serves the link and the agree button alike; without a usable address it just closes the window
// as accepted.
void NewVersionWindow::OpenProductPage() {
    if (!productPage_.isEmpty()) {
        OpenUrl(productPage_);
    }
    accept();
}

}  // namespace fundo
