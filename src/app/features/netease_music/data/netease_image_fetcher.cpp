#include "features/netease_music/data/netease_image_fetcher.h"
#include "core/async/async_latch.h"
#include "core/async/clock.h"
#include "core/log/log_categories.h"
#include "data/services/streaming/platform/streaming_platform_client.h"
#include "domain/streaming/platform_address_policy.h"
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QUrl>

namespace {
void imageFetchLog(const QString& line) { qCDebug(lcStreaming).noquote() << QStringLiteral("[NetEaseImageFetcher] ") + line; }

// What one fetch learnt; shared with its signal handlers. `error` is the log's detail.
struct ImageFetchState {
    std::shared_ptr<AsyncLatch> done = AsyncLatch::create();
    QByteArray bytes;
    QString error;
    OutcomeKind kind = OutcomeKind::None;
};
}  // namespace

NetEaseImageFetcher::NetEaseImageFetcher(QNetworkAccessManager& network, Clock& clock, QObject* parent,
                                         PictureAddressRule rule)
    : QObject(parent), m_network(network), m_clock(clock), m_rule(std::move(rule)) {}

NetEaseImageFetcher::~NetEaseImageFetcher() = default;

QCoro::Task<NetEaseImageFetcher::Result> NetEaseImageFetcher::fetch(QString address) {
    const QUrl url(address.trimmed(), QUrl::TolerantMode);
    // Covers come from the public web only: no file: or data:, nothing on this machine or the LAN.
    // Tests reach their loopback host through the TLS hook alone.
    const bool loopbackTest = m_loopbackTls && url.scheme() == u"https" && QHostAddress(url.host()).isLoopback();
    std::optional<QHostAddress> connectTo;
    if (!loopbackTest && PlatformAddressPolicy::isPublicWebUrl(url)) {
        const QPointer<NetEaseImageFetcher> self(this);
        connectTo = co_await m_rule.connectAddress(url);
        if (!self) co_return Failure{OutcomeKind::Cancelled, {}, 0};
    }
    if (!loopbackTest && !connectTo) {
        imageFetchLog(QStringLiteral("address refused"));
        co_return Failure{OutcomeKind::NotConfigured, {}, 0};
    }

    QNetworkRequest request = connectTo ? PictureAddressRule::pinned(QNetworkRequest(url), *connectTo) : QNetworkRequest(url);
    // The browser-like headers (with the web origin as Referer) go to the CDN only.
    if (NeteaseArtworkRules::isCdnArtwork(url.toString(), m_settings)) {
        for (const auto& [name, value] : NeteaseArtworkRules::imageHeaders(m_settings)) request.setRawHeader(name, value);
        request.setRawHeader("Cache-Control", "no-cache");
    }
    request.setTransferTimeout(0);  // the phases below are timed on the app's clock
    // A redirect could lead past the address rule above.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    if (loopbackTest) request.setSslConfiguration(*m_loopbackTls);

    auto state = std::make_shared<ImageFetchState>();
    QPointer<QNetworkReply> reply = m_network.get(request);
    std::unique_ptr<ClockTimer> phase = m_clock.createTimer();
    phase->setSingleShot(true);
    const auto fail = [state, reply](OutcomeKind kind, const QString& error) {
        if (state->error.isEmpty()) {
            state->error = error;
            state->kind = kind;
        }
        if (reply && reply->isRunning()) reply->abort();
    };
    connect(phase.get(), &ClockTimer::timeout, reply, [fail] {
        fail(OutcomeKind::Timeout, QStringLiteral("request timed out"));
    });
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, fail, timer = phase.get()] {
        const QVariant statusValue = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!statusValue.isValid()) return;
        const int status = statusValue.toInt();
        timer->start(kPhaseTimeoutMs);
        if (status >= 300 && status < 400) return fail(OutcomeKind::BadReply, QStringLiteral("redirect not followed"));
        if (status != 200)
            return fail(StreamingPlatformClient::failureForStatus(status).kind, QStringLiteral("request failed with HTTP %1").arg(status));
        const QString mime = reply->header(QNetworkRequest::ContentTypeHeader).toString().section(u';', 0, 0).trimmed();
        if (!mime.isEmpty() && !mime.toLower().startsWith(u"image/"))
            return fail(OutcomeKind::BadReply, QStringLiteral("response has invalid content type: ") + mime);
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > kMaxBytes)
            return fail(OutcomeKind::TooLarge, QStringLiteral("response is too large: %1 bytes").arg(length.toLongLong()));
    });
    connect(reply, &QNetworkReply::readyRead, reply, [reply, state, fail, timer = phase.get()] {
        if (!state->error.isEmpty()) return;
        timer->start(kPhaseTimeoutMs);
        state->bytes.append(reply->readAll());
        if (state->bytes.size() > kMaxBytes)
            fail(OutcomeKind::TooLarge, QStringLiteral("response exceeded %1 bytes").arg(kMaxBytes));
    });
    connect(reply, &QNetworkReply::finished, reply, [reply, state] {
        if (state->error.isEmpty()) {
            if (reply->error() != QNetworkReply::NoError) {
                state->error = QStringLiteral("network error %1").arg(int(reply->error()));
                state->kind = OutcomeKind::Connection;
            }
            else state->bytes.append(reply->readAll());
        }
        state->done->open();
    });
    // The manager going away takes its replies along: the fetch ends with them.
    connect(reply, &QObject::destroyed, this, [state] {
        if (state->error.isEmpty() && !state->done->isOpen()) {
            state->error = QStringLiteral("image fetcher closed");
            state->kind = OutcomeKind::Cancelled;
        }
        state->done->open();
    });
    phase->start(kPhaseTimeoutMs);

    co_await AsyncLatch::wait(state->done, m_clock, -1);
    // Nothing of this fetch may reach its timer once it is gone.
    if (reply) {
        QObject::disconnect(reply, nullptr, nullptr, nullptr);
        reply->deleteLater();
    }
    phase.reset();
    if (!state->error.isEmpty()) {
        imageFetchLog(state->error);
        co_return Failure{state->kind, {}, 0};
    }
    if (state->bytes.isEmpty()) co_return std::optional<QByteArray>();
    co_return std::optional<QByteArray>(state->bytes);
}
#include "moc_netease_image_fetcher.cpp"
