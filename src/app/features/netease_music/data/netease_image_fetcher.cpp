/*
 * Turns a cover's address into image bytes with one request, in three stages that must keep their
 * order. The address is first checked by the picture rule, which also yields the address to
 * connect to; then headers are added for CDN hosts; last, the reply is judged by status and type.
 * Each wait may outlast the fetcher, so a weak pointer is tested before members are used again.
 */
#include "features/netease_music/data/netease_image_fetcher.h"
#include "core/log/log_categories.h"
#include <QHostAddress>
#include <QPointer>
#include <QUrl>

NetEaseImageFetcher::NetEaseImageFetcher(Clock& clock, QObject* parent, PictureAddressRule rule)
    : QObject(parent), m_platform(clock, QStringLiteral("[NetEaseImageFetcher] ")), m_rule(std::move(rule)) {}

NetEaseImageFetcher::~NetEaseImageFetcher() = default;

QCoro::Task<NetEaseImageFetcher::Result> NetEaseImageFetcher::fetch(QString address) {
    PlatformRequest request;
    request.url = QUrl(address.trimmed(), QUrl::TolerantMode);
    request.logName = request.url.path();
    request.limits.maxBodyBytes = kMaxBytes;
    // Tests reach their loopback CDN through the client's trust alone; any other
    // host is the picture rule's to pass.
    if (!m_platform.trustsLoopback(request.url) || QHostAddress(request.url.host()).isNull()) {
        // A host written as a name comes here even when loopback is trusted, because QHostAddress
        // is null for anything but a literal IP address.
        const QPointer<NetEaseImageFetcher> self(this);
        request.connectTo = co_await m_rule.connectAddress(request.url);
        if (!self) co_return Failure{OutcomeKind::Cancelled, {}, 0};
        if (!request.connectTo) {
            qCDebug(lcStreaming).noquote() << QStringLiteral("[NetEaseImageFetcher] address refused");
            co_return Failure{OutcomeKind::NotConfigured, {}, 0};
        }
    }
    // The browser-like headers (with the web origin as Referer) go to the CDN only.
    if (NeteaseArtworkRules::isCdnArtwork(request.url.toString(), m_settings)) {
        for (const auto& [name, value] : NeteaseArtworkRules::imageHeaders(m_settings)) request.headers.emplaceBack(name, value);
        request.headers.emplaceBack("Cache-Control", "no-cache");
    }
    const QPointer<NetEaseImageFetcher> self(this);
    const Outcome<PlatformReply> reply = co_await m_platform.send(std::move(request));
    if (!self) co_return Failure{OutcomeKind::Cancelled, {}, 0};
    if (!reply) co_return reply.failure();
    // Drops parameters and case: "Image/JPEG; q=1" becomes "image/jpeg".
    const QByteArray type = reply->contentType.split(';').first().trimmed().toLower();
    if (reply->status != 200 || (!type.isEmpty() && !type.startsWith("image/"))) {
        qCDebug(lcStreaming).noquote() << QStringLiteral("[NetEaseImageFetcher] not a picture: HTTP %1, %2")
                                              .arg(reply->status).arg(QString::fromLatin1(type));
        co_return Failure{OutcomeKind::BadReply, {}, reply->status};
    }
    // An empty 200 body is a success without a value, so callers can tell it from a failed fetch.
    if (reply->body.isEmpty()) co_return std::optional<QByteArray>();
    co_return std::optional<QByteArray>(reply->body);
}
#include "moc_netease_image_fetcher.cpp"
