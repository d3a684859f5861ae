#pragma once
#include "app_export.h"
#include "core/async/cancel_token.h"
#include "data/models/library/singer_photo_response.h"
#include "data/services/device_api/api_result.h"
#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class Clock;
class ClockTimer;

// The artists tab's photos: asked for only for cards that were built, 20
// names a request once the cards of a screenful have gathered for 80 ms, one
// request at a time; kept as the player sent them (no file, no other cache)
// within 200 photos and 24 MiB, least recently used out first. A name asked
// for is not asked again while the tab lives, unless its photo was evicted or
// its request failed or was given up.
class APP_EXPORT ArtistPhotoLoader : public QObject {
    Q_OBJECT
public:
    static constexpr int kBatchSize = 20;
    static constexpr int kBatchPauseMs = 80;
    static constexpr int kMaxPhotos = 200;
    static constexpr qint64 kMaxBytes = 25'165'824;

    // One request: (artist name, the player's photo path) pairs.
    using Fetch = std::function<QCoro::Task<ApiResult<SingerPhotoResponse>>(QList<QPair<QString, QString>>, CancelToken)>;

    ArtistPhotoLoader(Fetch fetch, Clock& clock, QObject* parent = nullptr);
    ~ArtistPhotoLoader() override;

    // A card of `name` was built: the image source of its photo when one is
    // kept (now the most recently used), else empty, and the photo is asked
    // for when the player named a path for it.
    QString cardBuilt(const QString& name, const QString& path);
    // The image source kept for `name`, without counting as a use; empty for none.
    QString peek(const QString& name) const;
    // The shown artists were replaced by `names`: queued and running work for
    // others is dropped. Kept photos stay.
    void prune(const QSet<QString>& names);

    int cachedCount() const { return int(m_order.size()); }
    qint64 cachedBytes() const { return m_bytes; }
    bool isLoading() const { return m_loading; }
    QStringList pendingNames() const;

signals:
    // The image source of these names changed: a photo came, or was evicted.
    void photosChanged(const QStringList& names);

private:
    struct Photo {
        QByteArray bytes;
        QString source;
    };
    void scheduleBatch();
    QCoro::Task<> loadBatch();
    void store(const QString& name, const QByteArray& bytes, QStringList& changed);
    void forgetRequested(const QStringList& names);

    Fetch m_fetch;
    Clock& m_clock;
    std::unique_ptr<ClockTimer> m_batchTimer;
    QList<QPair<QString, QString>> m_pending;  // in the order queued
    QSet<QString> m_requested;
    QStringList m_inFlight;
    CancelToken m_token;
    bool m_loading = false;
    QHash<QString, Photo> m_photos;
    QStringList m_order;  // least recently used first
    qint64 m_bytes = 0;
    quint64 m_stored = 0;  // gives every stored photo its own image source
    const QString m_keyPrefix;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
