#pragma once
#include "app_export.h"
#include <QByteArray>
#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <optional>

class ApiService;
class Clock;
class QUrl;

// Loads cover images served by the current device: at most two fetches at a
// time, one shared fetch per URL, an LRU memory cache and a short block of
// URLs that just failed so a broken cover is not hammered by every list row.
// A cover that could not reach the player (a restart, a short loss of the
// network) is asked once more when the player answers again, so no
// placeholder outlives the outage.
class APP_EXPORT DeviceArtworkService : public QObject {
    Q_OBJECT
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;
    // What one fetch got: the bytes, or none and whether anything answered.
    struct Fetched {
        std::optional<QByteArray> bytes;
        // Nothing answered: refused, timed out, no route or no player bound.
        bool unreachable = false;
        Fetched(std::optional<QByteArray> b = std::nullopt, bool u = false) : bytes(std::move(b)), unreachable(u) {}
    };
    // Fetches one absolute URL.
    using Fetcher = std::function<QCoro::Task<Fetched>(QString url, Headers headers)>;
    // Calls the function (in `context`'s thread, until it goes) whenever the player answers a request.
    using AnswerObserver = std::function<QMetaObject::Connection(QObject* context, std::function<void()>)>;

    static constexpr int kMaxConcurrentFetches = 2;
    static constexpr int kMaxCacheEntries = 300;
    // Encoded covers kept for lists scrolled back to: a small copy each, bounded in all. A
    // large cover is not kept encoded (the view keeps it decoded at the size it draws it).
    static constexpr qint64 kMaxCacheBytes = 8 * 1024 * 1024;
    static constexpr qint64 kMaxCachedCoverBytes = 512 * 1024;
    static constexpr qint64 kFailureBlockMs = 30'000;
    static constexpr int kSendTimeoutMs = 10'000;
    static constexpr int kReceiveTimeoutMs = 15'000;
    // How long a picture that could not reach the player waits for it to answer
    // again (a restart takes about a quarter of it), and how many wait at once.
    static constexpr qint64 kPlayerBackWindowMs = 120'000;
    static constexpr int kMaxAwaitingPlayer = 100;

    struct Dependencies {
        Fetcher fetch;
        std::function<quint64()> endpointGeneration;
        std::function<QString()> baseUrl;
        Clock& clock;
        AnswerObserver playerAnswers;
    };

    // Fetches and waiters check a QPointer to the service after every wait:
    // one that ends with the service gone still answers its waiters, and
    // touches nothing of the service.
    explicit DeviceArtworkService(Dependencies deps, QObject* parent = nullptr);
    ~DeviceArtworkService() override;

    // Fetching through the given device API client.
    static Dependencies forApi(ApiService& api, Clock& clock);

    quint64 endpointGeneration() const;
    QCoro::Task<std::optional<QByteArray>> load(QString url, std::optional<quint64> endpointGeneration = {},
                                                std::optional<Headers> headers = {});
    bool isDeviceCoverUrl(const QString& url) const;
    // The current player's own address and port, whatever the path.
    bool isDeviceEndpointUrl(const QString& url) const;
    // One of the player's picture routes (`isPictureRoute`) on its own address
    // and port: the one exemption from the public-host rule. Any other path
    // there is a command or a listing, never a picture to fetch.
    bool isDevicePictureUrl(const QString& url) const;
    // The paths the player serves pictures on: its cover route (artist photos
    // go through it too), and a file right inside one of its picture folders
    // (the proxied now-playing artwork, the covers it reads from a track's tags,
    // its apps' stamped covers), matched from the path's start. A path with a
    // dot segment or any escape is none of them.
    static bool isPictureRoute(const QUrl& url);

    // After a picture could not reach the player: waits for the player to answer
    // again (a cover of it arriving, or any of its replies), true when it did
    // within kPlayerBackWindowMs; false at once when kMaxAwaitingPlayer wait already.
    QCoro::Task<bool> waitForPlayerAnswer();
    int awaitingPlayer() const { return m_awaitingPlayer; }

    int activeFetches() const { return m_activeFetches; }
    int queuedFetches() const { return int(m_queue.size()); }
    int cachedEntries() const { return int(m_cacheIndex.size()); }
    qint64 cachedBytes() const { return m_cachedBytes; }
    bool isCached(const QString& url, quint64 endpointGeneration) const;
    // Forgets every kept cover (fetches under way still answer and are kept):
    // for when the lists that showed them have closed.
    void dropCachedCovers();

    static QString cacheKey(quint64 endpointGeneration, const QString& url);

signals:
    void playerAnswered();

private:
    struct Pending;
    struct QueuedArtworkRequest {
        QString url;
        Headers headers;
        std::shared_ptr<Pending> completion;
        bool askedAgain = false;  // once, after the player came back
    };
    using CacheList = std::list<std::pair<QString, QByteArray>>;

    std::optional<QByteArray> takeCached(const QString& key);
    void cache(const QString& key, const QByteArray& bytes);
    std::shared_ptr<Pending> enqueue(const QString& url, const Headers& headers);
    void drainQueue();
    QCoro::Task<> runFetch(QueuedArtworkRequest request);
    void pruneFailures();

    Dependencies m_deps;
    std::deque<QueuedArtworkRequest> m_queue;
    QHash<QString, std::shared_ptr<Pending>> m_inFlight;
    CacheList m_cache;  // least recently used first
    QHash<QString, CacheList::iterator> m_cacheIndex;
    QHash<QString, qint64> m_failedUntil;
    int m_activeFetches = 0;
    int m_awaitingPlayer = 0;
    qint64 m_cachedBytes = 0;
};
