#include "features/netease_music/data/netease_image_fetcher.h"
#include "core/async/async_latch.h"
#include "core/async/clock.h"
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QUrl>

namespace {
void imageFetchLog(const QString& line) { qDebug().noquote() << QStringLiteral("[NetEaseImageFetcher] ") + line; }

// What one fetch learnt; shared with its signal handlers.
struct ImageFetchState {
    std::shared_ptr<AsyncLatch> done = AsyncLatch::create();
    QByteArray bytes;
    QString error;
};
}  // namespace

NetEaseImageFetcher::NetEaseImageFetcher(Clock& clock, QObject* parent) : QObject(parent), m_clock(clock) {}

NetEaseImageFetcher::~NetEaseImageFetcher() = default;

QNetworkAccessManager& NetEaseImageFetcher::network() {
    if (!m_network) m_network = new QNetworkAccessManager(this);
    return *m_network;
}

QCoro::Task<NetEaseImageFetcher::Result> NetEaseImageFetcher::fetch(QString address) {
    const QUrl url(address.trimmed(), QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    // Covers come from web hosts only: no file:, data: or other schemes.
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"http" && scheme != u"https"))
        co_return Result::failure(kInvalidUrl + QStringLiteral(" (") + address + u')');

    QNetworkRequest request(url);
    // The browser-like headers (with the web origin as Referer) go to the CDN only.
    if (NeteaseArtworkRules::isCdnArtwork(url.toString(), m_settings)) {
        for (const auto& [name, value] : NeteaseArtworkRules::imageHeaders(m_settings)) request.setRawHeader(name, value);
        request.setRawHeader("Cache-Control", "no-cache");
    }
    request.setTransferTimeout(0);  // the phases below are timed on the app's clock
    const QHostAddress host(url.host());
    if (m_loopbackTls && !host.isNull() && host.isLoopback()) request.setSslConfiguration(*m_loopbackTls);

    auto state = std::make_shared<ImageFetchState>();
    QPointer<QNetworkReply> reply = network().get(request);
    std::unique_ptr<ClockTimer> phase = m_clock.createTimer();
    phase->setSingleShot(true);
    const auto fail = [state, reply](const QString& error) {
        if (state->error.isEmpty()) state->error = error;
        if (reply && reply->isRunning()) reply->abort();
    };
    connect(phase.get(), &ClockTimer::timeout, reply, [fail] {
        fail(QStringLiteral("Exception: NetEase image request timed out"));
    });
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, fail, timer = phase.get()] {
        const QVariant statusValue = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!statusValue.isValid()) return;
        const int status = statusValue.toInt();
        // A redirect the manager follows is not the answer yet.
        if (status >= 300 && status < 400 && reply->hasRawHeader("Location")) return;
        timer->start(kPhaseTimeoutMs);
        if (status != 200)
            return fail(QStringLiteral("Exception: NetEase image request failed with HTTP %1").arg(status));
        const QString mime = reply->header(QNetworkRequest::ContentTypeHeader).toString().section(u';', 0, 0).trimmed();
        if (!mime.isEmpty() && !mime.toLower().startsWith(u"image/"))
            return fail(QStringLiteral("Exception: NetEase image response has invalid content type: ") + mime);
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > kMaxBytes)
            return fail(QStringLiteral("Exception: NetEase image response is too large: %1 bytes")
                            .arg(length.toLongLong()));
    });
    connect(reply, &QNetworkReply::readyRead, reply, [reply, state, fail, timer = phase.get()] {
        if (!state->error.isEmpty()) return;
        timer->start(kPhaseTimeoutMs);
        state->bytes.append(reply->readAll());
        if (state->bytes.size() > kMaxBytes)
            fail(QStringLiteral("Exception: NetEase image response exceeded %1 bytes").arg(kMaxBytes));
    });
    connect(reply, &QNetworkReply::finished, reply, [reply, state] {
        if (state->error.isEmpty()) {
            if (reply->error() != QNetworkReply::NoError) state->error = QStringLiteral("Exception: ") + reply->errorString();
            else state->bytes.append(reply->readAll());
        }
        state->done->open();
    });
    // The manager going away takes its replies along: the fetch ends with them.
    connect(reply, &QObject::destroyed, this, [state] {
        if (state->error.isEmpty() && !state->done->isOpen()) state->error = QStringLiteral("Exception: image fetcher closed");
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
        co_return Result::failure(state->error);
    }
    if (state->bytes.isEmpty()) co_return Result::success(std::nullopt);
    co_return Result::success(state->bytes);
}
#include "moc_netease_image_fetcher.cpp"
