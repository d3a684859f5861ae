#pragma once
#include "app_export.h"
#include <QByteArray>
#include <QCoroTask>
#include <QHash>
#include <QJsonArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class Clock;

// Artist photos for search results, fetched from the device in one request per
// result list and kept decoded in memory. Names that failed are not asked for
// again for 30 seconds, so a list that is rebuilt over and over stays quiet.
class APP_EXPORT SingerPhotoCacheService {
public:
    // What the service reads of a device artist record: its name and the
    // device-side photo path ("singerPhoto").
    struct Artist {
        QString name;
        QString singerPhoto;
    };
    struct PhotoItem {
        QString artistName;
        std::optional<QString> coverContent;  // Base64, possibly behind a data-URL header
    };
    struct PhotoReply {
        int code = -1;
        QString message;
        QList<PhotoItem> items;
    };
    // Sends the entries ({"artistName", "artistPath"}) to the device in one
    // request; the device API client's singer photo call. None when the
    // request itself failed.
    using Fetcher = std::function<QCoro::Task<std::optional<PhotoReply>>(QJsonArray entries)>;

    static constexpr qint64 kFailureWindowMs = 30'000;
    // Photos are kept for the session but bounded; the oldest stored leaves first.
    static constexpr int kMaxPhotos = 300;

    SingerPhotoCacheService(Fetcher fetcher, Clock& clock);

    bool hasFetcher() const { return bool(m_fetcher); }

    std::optional<QByteArray> get(const QString& artistName) const;
    // True when at least one photo was newly decoded and stored.
    QCoro::Task<bool> preload(QList<Artist> artists);

private:
    void store(const QString& name, const QByteArray& bytes);
    void pruneFailures(qint64 now);

    Fetcher m_fetcher;
    Clock& m_clock;
    QHash<QString, QByteArray> m_photos;
    QStringList m_photoOrder;
    QSet<QString> m_inFlight;
    QHash<QString, qint64> m_failures;  // monotonic time of the last failure
};
