#include "data/services/library/ai_encyclopedia_memory_cache.h"
#include "core/async/clock.h"
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QRegularExpression>

namespace {

struct CacheKey {
    QString scope;
    QString language;
    QString track;
    bool operator==(const CacheKey&) const = default;
};

size_t qHash(const CacheKey& key, size_t seed = 0) { return qHashMulti(seed, key.scope, key.language, key.track); }

struct CacheEntry {
    QString content;
    QDateTime storedAt;
};

struct State {
    QHash<CacheKey, CacheEntry> content;
    QList<CacheKey> keys;  // least recently used first
    Clock* clock = nullptr;
};

State& state() {
    static State s;
    return s;
}

QDateTime now() { return (state().clock ? *state().clock : Clock::system()).now(); }

QString normalize(const QString& text) {
    static const QRegularExpression whitespace(QStringLiteral("\\s+"));
    return text.trimmed().toLower().replace(whitespace, QStringLiteral(" "));
}

CacheKey buildKey(const QString& artist, const QString& scope, const QString& language, const QString& identity,
                  const QString& title) {
    const QString song = normalize(title) + u'|' + normalize(artist);
    const QString id = normalize(identity);
    return {normalize(scope), normalize(language), id.isEmpty() ? song : id + u'|' + song};
}

}  // namespace

std::optional<QString> AiEncyclopediaMemoryCache::readContent(const QString& artist, const QString& scope,
                                                              const QString& language, const QString& identity,
                                                              const QString& title) {
    auto& s = state();
    const CacheKey key = buildKey(artist, scope, language, identity, title);
    const auto it = s.content.constFind(key);
    if (it == s.content.cend()) return std::nullopt;
    if (it->storedAt.msecsTo(now()) < kMaxAgeMs) {
        s.keys.removeOne(key);
        s.keys.append(key);
        return it->content;
    }
    s.content.erase(it);
    s.keys.removeOne(key);
    return std::nullopt;
}

void AiEncyclopediaMemoryCache::writeContent(const QString& artist, const QString& content, const QString& scope,
                                             const QString& language, const QString& identity, const QString& title) {
    const QString text = content.trimmed();
    if (text.isEmpty()) return;
    auto& s = state();
    const CacheKey key = buildKey(artist, scope, language, identity, title);
    s.keys.removeOne(key);
    while (s.keys.size() >= kCapacity) s.content.remove(s.keys.takeFirst());
    s.content.insert(key, {text, now()});
    s.keys.append(key);
}

void AiEncyclopediaMemoryCache::clear() {
    state().content.clear();
    state().keys.clear();
}

int AiEncyclopediaMemoryCache::size() { return int(state().content.size()); }

void AiEncyclopediaMemoryCache::setClock(Clock* clock) { state().clock = clock; }
