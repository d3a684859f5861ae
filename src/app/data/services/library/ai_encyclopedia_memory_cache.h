#pragma once
#include "app_export.h"
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

class Clock;

// AI encyclopedia texts received this session, per device, language and song,
// so that reopening the screen shows the text at once. Memory only: 24 entries
// at most, each for 24 hours, least recently used dropped first. The app root
// owns the one the screens share.
class APP_EXPORT AiEncyclopediaMemoryCache {
public:
    static constexpr int kCapacity = 24;
    static constexpr qint64 kMaxAgeMs = 24LL * 60 * 60 * 1000;

    // Ages are measured on `clock`, which outlives the cache.
    explicit AiEncyclopediaMemoryCache(Clock& clock);

    std::optional<QString> readContent(const QString& artist, const QString& scope, const QString& language,
                                       const QString& identity, const QString& title);
    void writeContent(const QString& artist, const QString& content, const QString& scope, const QString& language,
                      const QString& identity, const QString& title);

    void clear();
    int size() const { return int(m_content.size()); }

    struct Key {
        QString scope;
        QString language;
        QString track;
        bool operator==(const Key&) const = default;
    };

private:
    struct Entry {
        QString content;
        QDateTime storedAt;
    };

    Clock& m_clock;
    QHash<Key, Entry> m_content;
    QList<Key> m_keys;  // least recently used first
};

size_t qHash(const AiEncyclopediaMemoryCache::Key& key, size_t seed = 0);
