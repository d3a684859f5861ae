#pragma once
#include "app_export.h"
#include "features/kugou_music/data/kugou_favorite_library.h"
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <optional>

class Clock;

// One favourite change made from this app, laid over the platform's list
// until the list shows it (or five minutes pass).
struct APP_EXPORT KugouFavoriteSongOverride {
    QString songId;
    bool isFavorite = false;
    QString extraId;
    qint64 sequence = 0;
    QDateTime recordedAt;
};

// The recent favourite changes of the signed-in user: a song just liked shows
// first on page 1, a song just removed is left out at once. They belong to
// the login they were made under, so every login change drops them.
class APP_EXPORT KugouFavoriteSongOverrides {
public:
    static constexpr qint64 kLifetimeMs = 5 * 60 * 1000;
    explicit KugouFavoriteSongOverrides(Clock& clock) : m_clock(clock) {}

    void record(bool isFavorite, const QString& extraId, const QString& songId);
    // The live change of the song, after dropping the expired ones.
    std::optional<KugouFavoriteSongOverride> liveFor(const QString& songId);

    struct Applied {
        QList<KugouFavoriteSong> songs;
        qint64 total = 0;
    };
    Applied apply(int page, const QList<KugouFavoriteSong>& fetched, qint64 total);
    void clear() { m_overrides.clear(); }
    int size() const { return int(m_overrides.size()); }

    // Song ids are the same text, or the same integer ("007" and "7").
    static bool sameId(const QString& a, const QString& b);

private:
    void prune();
    void reconcile(bool complete, const QSet<QString>& fetchedIds);

    Clock& m_clock;
    QHash<QString, KugouFavoriteSongOverride> m_overrides;
    qint64 m_sequence = 0;
};
