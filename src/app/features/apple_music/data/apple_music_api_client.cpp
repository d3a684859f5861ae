#include "features/apple_music/data/apple_music_api_client.h"
#include "core/async/off_thread.h"
#include "core/async/async_latch.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "data/services/preferences/streaming_service_settings.h"
#include "features/apple_music/data/apple_music_device_control.h"
#include "features/apple_music/data/apple_music_settings.h"
#include <QHostAddress>
#include <coroutine>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>

namespace {
void amClientLog(const QString& line) { qCDebug(lcData).noquote() << QStringLiteral("[AppleMusicService] ") + line; }

using AmApiFailure = AppleMusicApiClient::Failure;

AmApiFailure amPlain(const QString& message) { return {message, std::nullopt}; }

bool amIsLoopbackHost(const QString& host) {
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}
}  // namespace

struct AppleMusicApiClient::Refresh {
    std::shared_ptr<AsyncLatch> done = AsyncLatch::create();
    bool result = false;
};

AppleMusicApiClient::AppleMusicApiClient(QNetworkAccessManager& network, const StreamingServiceSettings& settings,
                                         AppleMusicDeviceControlService& deviceControl, Clock& clock)
    : m_network(network), m_settings(settings), m_deviceControl(deviceControl), m_clock(clock) {}

AppleMusicApiClient::~AppleMusicApiClient() { *m_alive = false; }

void AppleMusicApiClient::setLoopbackTlsConfiguration(const QSslConfiguration& configuration) {
    m_loopbackTls = configuration;
}

QString AppleMusicApiClient::developerToken() const { return m_deviceControl.config().developerToken(); }
bool AppleMusicApiClient::hasMusicUserToken() const { return m_deviceControl.config().hasMusicUserToken(); }

QString AppleMusicApiClient::normalizeStorefront(const QString& value) {
    static const QRegularExpression twoLetters(QStringLiteral("^[a-z]{2}$"));
    const QString s = value.trimmed().toLower();
    return twoLetters.match(s).hasMatch() ? s : QStringLiteral("cn");
}

QString AppleMusicApiClient::encodePathSegment(const QString& segment) { return StrictUrlQuery::encode(segment); }

QString AppleMusicApiClient::previewResponseData(const std::optional<QByteArray>& body) {
    if (!body) return QStringLiteral("null");
    QString text = QString::fromUtf8(*body);
    text.replace(u'\n', u' ').replace(u'\r', u' ');
    text = text.trimmed();
    if (text.isEmpty()) return QStringLiteral("empty");
    if (text.size() > kPreviewChars) return text.left(kPreviewChars) + QStringLiteral("...");
    return text;
}

QCoro::Task<AppleMusicApiClient::Result<QJsonObject>> AppleMusicApiClient::get(QStringList segments, StrictUrlQuery query,
                                                          bool withUserToken, bool retryOnUnauthorized) {
    const auto body = co_await send("GET", segments, query, {}, withUserToken, retryOnUnauthorized);
    if (!body) co_return Result<QJsonObject>::failure(body.error());
    if (body->isEmpty()) co_return Result<QJsonObject>::failure(amPlain(QStringLiteral("Apple Music 返回空数据")));
    // Large replies are parsed off the GUI thread; the client may be gone by the time it is done.
    auto alive = m_alive;
    QJsonObject parsed = co_await Async::offThread([bytes = *body] { return QJsonDocument::fromJson(bytes).object(); });
    if (!*alive) co_await std::suspend_always{};
    co_return Result<QJsonObject>::success(std::move(parsed));
}

QCoro::Task<AppleMusicApiClient::Result<bool>> AppleMusicApiClient::post(QStringList segments, QByteArray body, StrictUrlQuery query,
                                                    bool retryOnUnauthorized) {
    const auto sent = co_await send("POST", segments, query, body, true, retryOnUnauthorized);
    if (!sent) co_return Result<bool>::failure(amPlain(sent.error().message));
    co_return Result<bool>::success(true);
}

QCoro::Task<AppleMusicApiClient::Result<QByteArray>> AppleMusicApiClient::send(QByteArray method, QStringList segments,
                                                          StrictUrlQuery query, QByteArray body, bool withUserToken,
                                                          bool retryOnUnauthorized) {
    // Nothing leaves without a host, and token headers only go over https.
    const Outcome<QUrl> base = m_settings.requireBaseUrl(AppleMusicSettings::kApiHost);
    if (!base) co_return Result<QByteArray>::failure(amPlain(base.failure().message));
    if (base->scheme() != u"https") {
        amClientLog(QStringLiteral("%1 is not an https host; nothing sent").arg(AppleMusicSettings::kApiHost));
        co_return Result<QByteArray>::failure(
            amPlain(StreamingServiceSettings::notConfiguredMessage(AppleMusicSettings::kApiHost)));
    }
    if (developerToken().isEmpty()) co_return Result<QByteArray>::failure(amPlain(kNoDeveloperToken));
    if (withUserToken && !hasMusicUserToken()) co_return Result<QByteArray>::failure(amPlain(kNoUserToken));
    QString path = base->path();
    if (path.endsWith(u'/')) path.chop(1);
    for (const QString& segment : segments) {
        // URLs normalise dot segments even when escaped: such an id never reaches a path.
        if (segment.isEmpty() || segment == u"." || segment == u"..")
            co_return Result<QByteArray>::failure(amPlain(QStringLiteral("Apple Music 请求失败: invalid path")));
        path += u'/' + encodePathSegment(segment);
    }
    QUrl url = *base;
    url.setPath(path, QUrl::StrictMode);
    url = query.applyTo(url);

    auto alive = m_alive;
    auto answer = co_await exchange(method, url, body, withUserToken);
    if (!*alive) co_await std::suspend_always{};
    if (!answer && retryOnUnauthorized && answer.error().statusCode == 401) {
        // The refresh waits on the player: the client may end meanwhile.
        const bool refreshed = co_await refreshAfterUnauthorized(withUserToken);
        if (!*alive) co_await std::suspend_always{};
        if (refreshed) co_return co_await send(method, segments, query, body, withUserToken, false);
    }
    co_return answer;
}

QCoro::Task<AppleMusicApiClient::Result<QByteArray>> AppleMusicApiClient::exchange(QByteArray method, QUrl url, QByteArray body,
                                                              bool withUserToken) {
    QNetworkRequest request(url);
    request.setRawHeader("Authorization", "Bearer " + developerToken().toUtf8());
    if (withUserToken) request.setRawHeader("Music-User-Token", m_deviceControl.config().musicUserToken().toUtf8());
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      method == "POST" ? QByteArrayLiteral("application/json; charset=utf-8")
                                       : QByteArrayLiteral("application/json"));
    co_return co_await transfer(method, request, body, -1);
}

QCoro::Task<AppleMusicApiClient::Result<QString>> AppleMusicApiClient::getPage(QUrl url) {
    // A link from data: it gets no token and only goes over https.
    if (!url.isValid() || url.scheme() != u"https" || url.host().isEmpty())
        co_return Result<QString>::failure(amPlain(QStringLiteral("Apple Music 请求失败: invalid page url")));
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "text/html,application/xhtml+xml");
    const auto body = co_await transfer("GET", request, {}, kMaxPageBytes);
    if (!body) co_return Result<QString>::failure(body.error());
    co_return Result<QString>::success(QString::fromUtf8(*body));
}

QCoro::Task<AppleMusicApiClient::Result<QByteArray>> AppleMusicApiClient::transfer(QByteArray method,
                                                                                   QNetworkRequest request,
                                                                                   QByteArray body, qint64 maxBytes) {
    const QUrl url = request.url();
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    if (m_loopbackTls && amIsLoopbackHost(url.host())) request.setSslConfiguration(*m_loopbackTls);
    amClientLog(QStringLiteral("%1 %2").arg(QString::fromLatin1(method), url.path()));

    QPointer<QNetworkReply> reply = method == "POST" ? m_network.post(request, body) : m_network.get(request);
    auto finished = AsyncLatch::create();
    auto timedOut = std::make_shared<bool>(false);
    auto tooLarge = std::make_shared<bool>(false);
    std::unique_ptr<ClockTimer> silence = m_clock.createTimer();
    silence->setSingleShot(true);
    QObject::connect(silence.get(), &ClockTimer::timeout, reply.data(), [r = reply.data(), timedOut] {
        *timedOut = true;
        r->abort();
    });
    auto heard = [t = silence.get()] { t->start(kInactivityMs); };
    QObject::connect(reply.data(), &QNetworkReply::readyRead, silence.get(), heard);
    QObject::connect(reply.data(), &QNetworkReply::uploadProgress, silence.get(), heard);
    QObject::connect(reply.data(), &QNetworkReply::downloadProgress, silence.get(), heard);
    if (maxBytes >= 0) {
        QObject::connect(reply.data(), &QNetworkReply::downloadProgress, reply.data(),
                         [r = reply.data(), tooLarge, maxBytes](qint64 received, qint64 total) {
                             if (received > maxBytes || total > maxBytes) {
                                 *tooLarge = true;
                                 r->abort();
                             }
                         });
    }
    QObject::connect(reply.data(), &QNetworkReply::finished, finished.get(), [l = finished.get()] { l->open(); });
    heard();
    auto alive = m_alive;
    co_await AsyncLatch::wait(finished, m_clock, -1);
    // The app is going (its network aborts what is in flight): whoever waits on a client
    // that is gone stays waiting, so no caller goes on to use it.
    if (!*alive) co_await std::suspend_always{};
    silence->stop();
    if (!reply) co_return Result<QByteArray>::failure(amPlain(QStringLiteral("Apple Music 请求失败: null")));
    reply->deleteLater();
    const QVariant statusAttr = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const std::optional<int> status = statusAttr.isValid() ? std::optional<int>(statusAttr.toInt()) : std::nullopt;
    const QByteArray data = reply->readAll();
    if (*timedOut) co_return Result<QByteArray>::failure({kTimeoutText, std::nullopt});
    if (*tooLarge || (maxBytes >= 0 && data.size() > maxBytes))
        co_return Result<QByteArray>::failure(amPlain(QStringLiteral("Apple Music 请求失败: reply too large")));
    if (status && (*status < 200 || *status >= 300)) {
        const QString message = QStringLiteral("Apple Music HTTP错误: %1 (%2) 响应=%3")
                                    .arg(*status)
                                    .arg(url.path(), previewResponseData(data));
        amClientLog(message);
        co_return Result<QByteArray>::failure({message, status});
    }
    if (reply->error() != QNetworkReply::NoError) {
        const bool connection = reply->error() <= QNetworkReply::UnknownNetworkError;
        const QString message = (connection ? QStringLiteral("Apple Music 连接错误: ")
                                            : QStringLiteral("Apple Music 请求失败: ")) +
                                reply->errorString();
        amClientLog(message);
        co_return Result<QByteArray>::failure({message, status});
    }
    co_return Result<QByteArray>::success(data);
}

QCoro::Task<bool> AppleMusicApiClient::refreshAfterUnauthorized(bool withUserToken) {
    std::shared_ptr<Refresh>& slot = withUserToken ? m_userRefresh : m_catalogRefresh;
    auto refresh = slot;
    if (!refresh) {
        refresh = std::make_shared<Refresh>();
        slot = refresh;
        auto run = [](AppleMusicApiClient* self, std::shared_ptr<bool> alive, std::shared_ptr<Refresh> refresh,
                      bool user) -> QCoro::Task<> {
            const bool ok = co_await self->executeRefresh(user);
            if (*alive) {
                refresh->result = ok;
                std::shared_ptr<Refresh>& slot = user ? self->m_userRefresh : self->m_catalogRefresh;
                if (slot == refresh) slot.reset();
            }
            refresh->done->open();
        };
        Async::startDetached(run(this, m_alive, refresh, withUserToken), "apple token refresh");
    }
    co_await AsyncLatch::wait(refresh->done, m_clock, -1);
    const bool refreshed = refresh->result;
    co_return refreshed;
}

QCoro::Task<bool> AppleMusicApiClient::executeRefresh(bool withUserToken) {
    if (!withUserToken) co_return co_await m_deviceControl.ensureCatalogToken(true);
    auto alive = m_alive;
    const auto reply = co_await m_deviceControl.login();
    if (!*alive) co_return false;
    const bool ok = AppleMusicDeviceControlService::isSuccess(reply) && m_deviceControl.config().hasDeveloperToken() &&
                    m_deviceControl.config().hasMusicUserToken();
    if (!ok) amClientLog(QStringLiteral("user token refresh failed error=no tokens"));
    co_return ok;
}
