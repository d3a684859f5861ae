/*
 * Answers requests for a cover from memory or from a fetch shared by callers with the same key.
 * load() tries the cache, the failure block and a fetch under way before it queues a new one.
 * drainQueue() starts runFetch() while slots are free, and runFetch() completes the Pending on
 * which load() waits. A request that could not reach the player gives up its slot, waits for
 * playerAnswered and is queued once more.
 */
#include "data/services/media_sync/device_artwork_service.h"
#include "core/async/queued_signal_wait.h"
#include "core/log/log_categories.h"
#include "core/async/detached_task.h"
#include "data/services/device_api/api_service.h"
#include "core/async/clock.h"
#include <QDebug>
#include <QObject>
#include <QPointer>
#include <QRegularExpression>
#include <QUrl>

namespace {
// Blocks outlive their window only until the next prune; this caps the map
// when a page full of broken covers is scrolled through.
constexpr int kMaxFailureEntries = 1'000;

class ArtworkFetchSignal : public QObject {
    Q_OBJECT
signals:
    void done();
};

// One picture waiting for the player to answer again, or for its window to close.
class PlayerAnswerWait : public QObject {
    Q_OBJECT
public:
    // The signal below fires for an answer and for the closing window alike; this flag tells the
    // two apart after the wait.
    bool answered = false;
signals:
    void done();
};

bool isUnreachable(const ApiError& error) {
    using Kind = ApiError::Kind;
    if (error.hasReply()) return false;
    switch (error.kind) {
    case Kind::ConnectTimeout:
    case Kind::SendTimeout:
    case Kind::ReceiveTimeout:
    case Kind::Connection:
    case Kind::Timeout:
    case Kind::EndpointUnavailable:
        return true;
    default:
        return false;
    }
}

// Makes an implied port comparable with a written one: http without a port and http with :80 both
// give 80. Another scheme without a port gives -1.
int portOrDefault(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.port(scheme == u"https" ? 443 : scheme == u"http" ? 80 : -1);
}
}  // namespace

// Shared by the queued request and the load() calls waiting for it, so it lives until the last of
// them lets go, even past the service.
struct DeviceArtworkService::Pending {
    ArtworkFetchSignal signal;
    bool finished = false;
    std::optional<QByteArray> bytes;

    void complete(std::optional<QByteArray> result) {
        bytes = std::move(result);
        // Set before the signal and after the bytes: a load() that finds it true reads the result
        // at once instead of waiting for a signal that has passed.
        finished = true;
        emit signal.done();
    }
};

DeviceArtworkService::DeviceArtworkService(Dependencies deps, QObject* parent)
    : QObject(parent), m_deps(std::move(deps)) {
    if (m_deps.playerAnswers) m_deps.playerAnswers(this, [this] { emit playerAnswered(); });
}

DeviceArtworkService::~DeviceArtworkService() = default;

// The lambdas hold api by reference and the clock is kept as a reference too, so both must outlive
// the service built from them.
DeviceArtworkService::Dependencies DeviceArtworkService::forApi(ApiService& api, Clock& clock) {
    return Dependencies{
        [&api](QString url, Headers headers) -> QCoro::Task<Fetched> {
            ApiRequest request;
            request.path = url;
            request.headers = headers;
            request.sendTimeoutMs = kSendTimeoutMs;
            request.receiveTimeoutMs = kReceiveTimeoutMs;
            request.suppressApiCompatibilityNotification = true;
            const ApiReply reply = co_await api.send(std::move(request));
            if (!reply.ok() || reply.status < 200 || reply.status > 299)
                co_return Fetched(std::nullopt, isUnreachable(reply.error));
            co_return Fetched(reply.body);
        },
        [&api] { return api.deviceEndpointGeneration(); },
        [&api] { return api.baseUrl(); },
        clock,
        [&api](QObject* context, std::function<void()> onAnswer) {
            return QObject::connect(&api, &ApiService::deviceHttpSuccess, context,
                                    [onAnswer = std::move(onAnswer)](const DeviceHttpSuccessEvent&) { onAnswer(); });
        }};
}

QCoro::Task<bool> DeviceArtworkService::waitForPlayerAnswer() {
    if (m_awaitingPlayer >= kMaxAwaitingPlayer) co_return false;
    ++m_awaitingPlayer;
    // The wait outlives the service if it goes meanwhile: its window still closes it.
    auto wait = std::make_shared<PlayerAnswerWait>();
    // The lambdas take the raw pointer, because a shared one held by the connection would keep the
    // object alive until the service goes. The coroutine's own shared pointer keeps it for the
    // length of the wait.
    PlayerAnswerWait* w = wait.get();
    connect(this, &DeviceArtworkService::playerAnswered, w, [w] {
        w->answered = true;
        emit w->done();
    });
    m_deps.clock.singleShot(kPlayerBackWindowMs, w, [w] { emit w->done(); });
    const QPointer<DeviceArtworkService> self(this);
    co_await QueuedSignalWait(w, &PlayerAnswerWait::done);
    if (self) --m_awaitingPlayer;
    const bool answered = wait->answered;
    co_return answered;
}

quint64 DeviceArtworkService::endpointGeneration() const {
    return m_deps.endpointGeneration ? m_deps.endpointGeneration() : 0;
}

// The same url under generations 3 and 4 gives the keys 3:url and 4:url, so a picture cached or
// blocked for one endpoint does not answer for the next.
QString DeviceArtworkService::cacheKey(quint64 endpointGeneration, const QString& url) {
    return QString::number(endpointGeneration) + u':' + url;
}

bool DeviceArtworkService::isCached(const QString& url, quint64 endpointGeneration) const {
    return m_cacheIndex.contains(cacheKey(endpointGeneration, url));
}

bool DeviceArtworkService::isDeviceCoverUrl(const QString& url) const {
    return QUrl(url).path() == u"/music/cover" && isDeviceEndpointUrl(url);
}

bool DeviceArtworkService::isDeviceEndpointUrl(const QString& url) const {
    const QUrl picture(url);
    if (!picture.isValid() || !picture.userInfo().isEmpty()) return false;
    const QUrl base(m_deps.baseUrl ? m_deps.baseUrl().trimmed() : QString());
    if (!base.isValid() || base.authority().isEmpty() || picture.scheme().compare(base.scheme(), Qt::CaseInsensitive) != 0)
        return false;
    return picture.host().compare(base.host(), Qt::CaseInsensitive) == 0 && portOrDefault(picture) == portOrDefault(base);
}

bool DeviceArtworkService::isDevicePictureUrl(const QString& url) const {
    return isDeviceEndpointUrl(url) && isPictureRoute(QUrl(url));
}

bool DeviceArtworkService::isPictureRoute(const QUrl& url) {
    // The player's picture folders, matched from the path's start by whole
    // segments, each holding its pictures one segment below. A route that
    // merely contains one of them, or ends like one, may be a command on a
    // server that routes by prefix.
    struct Folder {
        QLatin1String path;
        bool stamped;  // its files are named "media_art_cover_third_party_<digits>.<ext>"
    };
    static const Folder kFolders[] = {
        {QLatin1String("/cover"), false},                          // now playing's "artworkProxyPath"
        {QLatin1String("/media/metadata/art_cover"), false},       // a cover read from a track's tags
        {QLatin1String("/data/media/metadata/art_cover"), false},  // the same, under the app's data folder
        {QLatin1String("/media/cover"), true},                     // an app's cover
    };
    // Any escape could name another route once the player decodes it.
    const QString path = url.path(QUrl::FullyEncoded);
    if (path.contains(u'%')) return false;
    if (path == u"/music/cover") return true;  // covers and artist photos by path
    // Splitting at the last slash lets only a direct child match: /media/cover/x/a.jpg has the
    // folder /media/cover/x, which is not in the table, while /cover/a.jpg passes. A path such as
    // /a has no folder and is refused.
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash <= 0) return false;
    const QStringView folder = QStringView(path).left(slash);
    const QStringView file = QStringView(path).mid(slash + 1);
    if (file.isEmpty() || file == u"." || file == u"..") return false;
    static const QRegularExpression stamp(QStringLiteral("^media_art_cover_third_party_\\d+\\.[A-Za-z0-9]+$"));
    for (const Folder& f : kFolders)
        if (folder == f.path) return !f.stamped || stamp.match(file.toString()).hasMatch();
    return false;
}

QCoro::Task<std::optional<QByteArray>> DeviceArtworkService::load(QString url, std::optional<quint64> generation,
                                                                  std::optional<Headers> headers) {
    // Fixed before the wait, so the result is filed under the generation asked for even if the
    // device changes meanwhile.
    const QString key = cacheKey(generation.value_or(endpointGeneration()), url);
    if (auto hit = takeCached(key)) co_return hit;

    if (auto blocked = m_failedUntil.constFind(key); blocked != m_failedUntil.cend()) {
        if (*blocked > m_deps.clock.nowMs()) co_return std::nullopt;
        m_failedUntil.erase(blocked);
    }

    std::shared_ptr<Pending> pending = m_inFlight.value(key);
    // The first caller starts the fetch and later files its result; others with the same key join
    // it, and their headers are not used.
    const bool owner = !pending;
    if (owner) {
        pending = enqueue(url, headers.value_or(Headers{}));
        m_inFlight.insert(key, pending);
    }
    const QPointer<DeviceArtworkService> self(this);
    // The fetch can be over before enqueue() returns, for instance when no fetcher is set. The
    // signal has then been emitted already, and waiting for it would not end.
    if (!pending->finished) co_await QueuedSignalWait(&pending->signal, &ArtworkFetchSignal::done);
    std::optional<QByteArray> result = pending->bytes;  // a copy: every waiter reads the shared value
    if (!self) co_return result;

    if (owner) {
        if (m_inFlight.value(key) == pending) m_inFlight.remove(key);
        if (pending->bytes && !pending->bytes->isEmpty()) {
            cache(key, *pending->bytes);
        } else {
            // An empty picture is blocked like a failed one. A failure at 100,000 ms blocks the
            // key until 130,000 ms.
            pruneFailures();
            m_failedUntil.insert(key, m_deps.clock.nowMs() + kFailureBlockMs);
        }
    }
    if (!result || result->isEmpty()) co_return std::nullopt;
    co_return result;
}

std::optional<QByteArray> DeviceArtworkService::takeCached(const QString& key) {
    const auto it = m_cacheIndex.constFind(key);
    if (it == m_cacheIndex.cend()) return std::nullopt;
    m_cache.splice(m_cache.end(), m_cache, *it);  // iterator stays valid
    return (*it)->second;
}

void DeviceArtworkService::cache(const QString& key, const QByteArray& bytes) {
    if (bytes.size() > kMaxCachedCoverBytes) return;
    // Replacing a key takes its old size off first, otherwise m_cachedBytes would count both
    // copies and evict too early.
    if (const auto it = m_cacheIndex.constFind(key); it != m_cacheIndex.cend()) {
        m_cachedBytes -= (*it)->second.size();
        m_cache.erase(*it);
        m_cacheIndex.erase(it);
    }
    // The kept copy holds no slack: the cap counts what the cache really keeps.
    QByteArray kept = bytes;
    if (kept.capacity() > kept.size()) kept.squeeze();
    m_cache.emplace_back(key, std::move(kept));
    m_cacheIndex.insert(key, std::prev(m_cache.end()));
    m_cachedBytes += bytes.size();
    // Either limit can evict: 16 covers of 512 KiB fill the 8 MiB long before 300 entries are
    // reached. The cover just added is at the back and within both limits by itself, so the loop
    // stops before reaching it.
    while (m_cacheIndex.size() > kMaxCacheEntries || m_cachedBytes > kMaxCacheBytes) {
        const auto& oldest = m_cache.front();
        m_cachedBytes -= oldest.second.size();
        m_cacheIndex.remove(oldest.first);
        m_cache.pop_front();
    }
}

void DeviceArtworkService::dropCachedCovers() {
    m_cache.clear();
    m_cacheIndex = {};
    m_cachedBytes = 0;
}

// At 1,000 entries the expired blocks go first; if there are none, the map is emptied. Some broken
// covers are then tried again early, but the insert that follows stays within the cap.
void DeviceArtworkService::pruneFailures() {
    if (m_failedUntil.size() < kMaxFailureEntries) return;
    const qint64 now = m_deps.clock.nowMs();
    for (auto it = m_failedUntil.begin(); it != m_failedUntil.end();)
        it = it.value() <= now ? m_failedUntil.erase(it) : std::next(it);
    if (m_failedUntil.size() >= kMaxFailureEntries) m_failedUntil.clear();
}

std::shared_ptr<DeviceArtworkService::Pending> DeviceArtworkService::enqueue(const QString& url,
                                                                             const Headers& headers) {
    auto pending = std::make_shared<Pending>();
    m_queue.push_back({url, headers, pending});
    drainQueue();
    return pending;
}

void DeviceArtworkService::drainQueue() {
    while (m_activeFetches < kMaxConcurrentFetches && !m_queue.empty()) {
        QueuedArtworkRequest request = std::move(m_queue.front());
        m_queue.pop_front();
        // Counted before the start, because runFetch() can finish within the call, lower the count
        // and enter drainQueue() again.
        ++m_activeFetches;
        Async::startDetached(runFetch(std::move(request)), "device artwork fetch");
    }
}

QCoro::Task<> DeviceArtworkService::runFetch(QueuedArtworkRequest request) {
    const QPointer<DeviceArtworkService> self(this);
    // Without a fetcher this default stands: no bytes and not unreachable, which ends as a plain
    // failure with no wait for the player.
    Fetched fetched;
    if (m_deps.fetch) fetched = co_await m_deps.fetch(request.url, request.headers);
    if (!self) {
        // The waiters hold the completion, not the service: wake them.
        request.completion->complete(std::move(fetched.bytes));
        co_return;
    }
    --m_activeFetches;
    if (fetched.bytes) {
        // Wakes the requests parked in waitForPlayerAnswer(), since arriving bytes show that the
        // player is back.
        emit playerAnswered();
    } else if (fetched.unreachable && !request.askedAgain) {
        // The player may be restarting: the waiters keep waiting, off the fetch
        // slots, and the cover is asked once more when the player answers.
        drainQueue();
        const bool back = co_await waitForPlayerAnswer();
        if (!self) {
            request.completion->complete(std::nullopt);
            co_return;
        }
        // The request keeps its completion when queued again, so callers in load() simply wait on.
        // With askedAgain set, a second failure goes straight to the completion below.
        if (back) {
            request.askedAgain = true;
            m_queue.push_back(std::move(request));
            drainQueue();
            co_return;
        }
    }
    if (!fetched.bytes) qCDebug(lcMediaSync).noquote() << "[DeviceArtworkService] fetch failed";
    request.completion->complete(std::move(fetched.bytes));
    drainQueue();
}

#include "device_artwork_service.moc"
#include "moc_device_artwork_service.cpp"
