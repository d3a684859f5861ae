/*
 * Sends Apple Music API requests and reads the replies. get() and post() go through send(), where
 * requestFor() checks host and tokens before each attempt; a first 401 waits for a token refresh
 * and, if that succeeds, tries once more. Requests refused at the same time share one refresh per
 * token kind, held in m_catalogRefresh or m_userRefresh. getPage() stands apart and fetches a web
 * page without tokens or refresh. Coroutines that use the client after a wait hold a copy of
 * m_alive, which tells them whether it has ended.
 */
#include "features/apple_music/data/apple_music_api_client.h"
#include "core/async/async_latch.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "data/services/preferences/streaming_service_settings.h"
#include "domain/streaming/platform_address_policy.h"
#include "features/apple_music/data/apple_music_device_control.h"
#include "features/apple_music/data/apple_music_settings.h"
#include <QRegularExpression>
#include <coroutine>

namespace {
const QString kAmTag = QStringLiteral("[AppleMusicService] ");

void amClientLog(const QString& line) { qCDebug(lcStreaming).noquote() << kAmTag + line; }
}  // namespace

// The result starts false, so a run that never writes it counts as failed.
struct AppleMusicApiClient::Refresh {
    std::shared_ptr<AsyncLatch> done = AsyncLatch::create();
    bool result = false;
};

AppleMusicApiClient::AppleMusicApiClient(const StreamingServiceSettings& settings,
                                         AppleMusicDeviceControlService& deviceControl, Clock& clock)
    : m_platform(clock, kAmTag), m_settings(settings), m_deviceControl(deviceControl), m_clock(clock) {}

// The flag is shared with suspended coroutines and outlives the client, so they can read it when
// they resume and keep off its members.
AppleMusicApiClient::~AppleMusicApiClient() { *m_alive = false; }

QString AppleMusicApiClient::developerToken() const { return m_deviceControl.config().developerToken(); }
bool AppleMusicApiClient::hasMusicUserToken() const { return m_deviceControl.config().hasMusicUserToken(); }

QString AppleMusicApiClient::describe(const Failure& failure) {
    return QStringLiteral("kind=%1 status=%2").arg(int(failure.kind)).arg(failure.status);
}

// Trimming and lowering come before the match: " US " gives "us", while "usa" and an empty text
// give "cn".
QString AppleMusicApiClient::normalizeStorefront(const QString& value) {
    static const QRegularExpression twoLetters(QStringLiteral("^[a-z]{2}$"));
    const QString s = value.trimmed().toLower();
    return twoLetters.match(s).hasMatch() ? s : QStringLiteral("cn");
}

QString AppleMusicApiClient::encodePathSegment(const QString& segment) { return StrictUrlQuery::encode(segment); }

QCoro::Task<AppleMusicApiClient::Result<QJsonObject>> AppleMusicApiClient::get(QStringList segments,
                                                                               StrictUrlQuery query,
                                                                               bool withUserToken,
                                                                               bool retryOnUnauthorized) {
    auto alive = m_alive;
    const auto reply = co_await send("GET", segments, query, {}, withUserToken, retryOnUnauthorized);
    if (!reply) co_return reply.failure();
    // Large replies are parsed off the GUI thread; a cut, too deep or non-object reply is no success.
    const Outcome<QJsonDocument> parsed = co_await m_platform.parseReplyOffThread(reply->body);
    // Awaiting suspend_always parks the coroutine with nothing to resume it, so neither it nor the
    // caller awaiting it goes on to use an ended client.
    if (!*alive) co_await std::suspend_always{};
    // A valid document such as [1,2] is refused too. The failure keeps the HTTP status, unlike
    // requests refused before sending, which carry 0.
    if (!parsed || !parsed->isObject()) {
        amClientLog(QStringLiteral("GET %1 unreadable reply").arg(segments.join(u'/')));
        co_return Failure{OutcomeKind::BadReply, {}, reply->status};
    }
    co_return parsed->object();
}

QCoro::Task<AppleMusicApiClient::Result<bool>> AppleMusicApiClient::post(QStringList segments, QByteArray body,
                                                                         StrictUrlQuery query,
                                                                         bool retryOnUnauthorized) {
    const auto sent = co_await send("POST", segments, query, body, true, retryOnUnauthorized);
    if (!sent) co_return sent.failure();
    co_return true;
}

AppleMusicApiClient::Result<PlatformRequest> AppleMusicApiClient::requestFor(const QByteArray& method,
                                                                             const QStringList& segments,
                                                                             const StrictUrlQuery& query,
                                                                             const QByteArray& body,
                                                                             bool withUserToken) const {
    // Nothing leaves without a host, and token headers only go over https.
    const Outcome<QUrl> base = m_settings.requireBaseUrl(AppleMusicSettings::kApiHost);
    if (!base || base->scheme() != u"https") {
        amClientLog(QStringLiteral("%1 is not an https host; nothing sent").arg(AppleMusicSettings::kApiHost));
        return Failure{OutcomeKind::NotConfigured, {}, 0};
    }
    if (developerToken().isEmpty()) return noDeveloperToken();
    if (withUserToken && !hasMusicUserToken()) return noUserToken();
    QString path = base->path();
    // Each segment brings its own leading slash: a base path "/api/" becomes "/api", and "v1" then
    // gives "/api/v1" instead of "/api//v1".
    if (path.endsWith(u'/')) path.chop(1);
    for (const QString& segment : segments) {
        // URLs normalise dot segments even when escaped: such an id never reaches a path.
        if (segment.isEmpty() || segment == u"." || segment == u"..") return Failure{OutcomeKind::BadReply, {}, 0};
        path += u'/' + encodePathSegment(segment);
    }
    QUrl url = *base;
    // The path is already percent-encoded and StrictMode takes it so; the default mode would
    // escape each percent sign again and turn "%2F" into "%252F".
    url.setPath(path, QUrl::StrictMode);
    PlatformRequest request;
    request.method = method;
    request.url = query.applyTo(url);
    request.body = body;
    request.logName = path;
    request.limits.deadlineMs = kDeadlineMs;
    request.limits.maxBodyBytes = kMaxReplyBytes;
    request.headers.emplaceBack("Authorization", "Bearer " + developerToken().toUtf8());
    if (withUserToken) request.headers.emplaceBack("Music-User-Token", m_deviceControl.config().musicUserToken().toUtf8());
    request.headers.append({"Content-Type", method == "POST" ? QByteArrayLiteral("application/json; charset=utf-8")
                                                             : QByteArrayLiteral("application/json")});
    return request;
}

QCoro::Task<AppleMusicApiClient::Result<PlatformReply>> AppleMusicApiClient::send(QByteArray method,
                                                                                  QStringList segments,
                                                                                  StrictUrlQuery query,
                                                                                  QByteArray body,
                                                                                  bool withUserToken,
                                                                                  bool retryOnUnauthorized) {
    // The headers are built for each attempt, so a retry carries the refreshed tokens.
    const Result<PlatformRequest> request = requestFor(method, segments, query, body, withUserToken);
    if (!request) co_return request.failure();
    auto alive = m_alive;
    auto answer = co_await m_platform.send(*request);
    if (!*alive) co_await std::suspend_always{};
    if (!answer && retryOnUnauthorized && answer.status() == 401) {
        // The refresh waits on the player: the client may end meanwhile.
        const bool refreshed = co_await refreshAfterUnauthorized(withUserToken);
        if (!*alive) co_await std::suspend_always{};
        // The retry passes false, so a second 401 goes to the caller instead of starting another
        // refresh: at most two attempts per call.
        if (refreshed) co_return co_await send(method, segments, query, body, withUserToken, false);
    }
    co_return answer;
}

QCoro::Task<AppleMusicApiClient::Result<QString>> AppleMusicApiClient::getPage(QUrl url) {
    // A link from data: it gets no token, and reaches only the public web over https
    // (or the API's own configured host, which the app reaches anyway).
    const Outcome<QUrl> base = m_settings.requireBaseUrl(AppleMusicSettings::kApiHost);
    // port(443) supplies the https default, so a link without a port matches a base that spells
    // out 443. A link with user info gets no exception and must pass the public-web check.
    const bool apiHost = base && url.scheme() == u"https" && url.userInfo().isEmpty() &&
                         url.host() == base->host() && url.port(443) == base->port(443);
    if (!apiHost && !PlatformAddressPolicy::isPublicWebUrl(url, PlatformAddressPolicy::Schemes::HttpsOnly))
        co_return Failure{OutcomeKind::BadReply, {}, 0};
    PlatformRequest request;
    request.url = url;
    request.logName = url.host() + url.path();
    request.headers.emplaceBack("Accept", "text/html,application/xhtml+xml");
    request.limits.deadlineMs = kDeadlineMs;
    request.limits.maxBodyBytes = kMaxPageBytes;
    // Nothing of the client is used after this wait, so no alive check follows, unlike in get().
    const auto reply = co_await m_platform.send(std::move(request));
    if (!reply) co_return reply.failure();
    co_return QString::fromUtf8(reply->body);
}

// The first caller starts the run, later ones wait on the same latch: three user-token requests
// failing together cause one login, and all three read its result.
QCoro::Task<bool> AppleMusicApiClient::refreshAfterUnauthorized(bool withUserToken) {
    std::shared_ptr<Refresh>& slot = withUserToken ? m_userRefresh : m_catalogRefresh;
    auto refresh = slot;
    if (!refresh) {
        refresh = std::make_shared<Refresh>();
        // Stored before the run starts, because a task runs at once and may finish before control
        // returns here; stored later, a finished refresh would stay in the slot and be handed to
        // later callers.
        slot = refresh;
        // A lambda without captures: its arguments are copied into the coroutine frame, while
        // captures would die with the lambda object at the end of this block.
        auto run = [](AppleMusicApiClient* self, std::shared_ptr<bool> alive, std::shared_ptr<Refresh> refresh,
                      bool user) -> QCoro::Task<> {
            const bool ok = co_await self->executeRefresh(user);
            if (*alive) {
                refresh->result = ok;
                std::shared_ptr<Refresh>& slot = user ? self->m_userRefresh : self->m_catalogRefresh;
                // The slot is emptied before the latch opens, so a later 401 starts a new refresh
                // instead of joining this finished one.
                if (slot == refresh) slot.reset();
            }
            // Opened on both paths, so waiters wake whether or not the client still exists; send()
            // then looks at its own flag.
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
    // Returns false rather than parking, so that the detached run goes on and opens the latch.
    if (!*alive) co_return false;
    // A successful reply alone is not enough: both tokens must be in the config, because
    // requestFor() refuses the retry without them.
    const bool ok = AppleMusicDeviceControlService::isSuccess(reply) && m_deviceControl.config().hasDeveloperToken() &&
                    m_deviceControl.config().hasMusicUserToken();
    if (!ok) amClientLog(QStringLiteral("user token refresh failed error=no tokens"));
    co_return ok;
}
