/*
 * Keeps texts in a hash for lookup and their keys in a list for order of use. Both hold the same
 * set of keys, so every insertion and removal has to touch both. Reading moves a key to the end of
 * the list, and writing drops keys from its front when the cache is full. Expired entries are
 * removed only when they are read or pushed out.
 */
#include "data/services/library/ai_encyclopedia_memory_cache.h"
#include "core/async/clock.h"
#include <QRegularExpression>

namespace {

// Makes spelling variants share an entry: "  Miles   Davis " becomes "miles davis".
QString encyclopediaCacheNormalized(const QString& text) {
    static const QRegularExpression whitespace(QStringLiteral("\\s+"));
    return text.trimmed().toLower().replace(whitespace, QStringLiteral(" "));
}

AiEncyclopediaMemoryCache::Key encyclopediaCacheKey(const QString& artist, const QString& scope,
                                                    const QString& language, const QString& identity,
                                                    const QString& title) {
    const QString song = encyclopediaCacheNormalized(title) + u'|' + encyclopediaCacheNormalized(artist);
    const QString id = encyclopediaCacheNormalized(identity);
    // Title and artist stay in the key even when an identity is given: "42" with "So What" by
    // "Miles Davis" gives "42|so what|miles davis", and without an identity "so what|miles davis".
    return {encyclopediaCacheNormalized(scope), encyclopediaCacheNormalized(language),
            id.isEmpty() ? song : id + u'|' + song};
}

}  // namespace

// Has to cover only fields that operator== compares, or equal keys could hash differently.
size_t qHash(const AiEncyclopediaMemoryCache::Key& key, size_t seed) {
    return qHashMulti(seed, key.scope, key.language, key.track);
}

AiEncyclopediaMemoryCache::AiEncyclopediaMemoryCache(Clock& clock) : m_clock(clock) {}

std::optional<QString> AiEncyclopediaMemoryCache::readContent(const QString& artist, const QString& scope,
                                                              const QString& language, const QString& identity,
                                                              const QString& title) {
    const Key key = encyclopediaCacheKey(artist, scope, language, identity, title);
    const auto it = m_content.constFind(key);
    if (it == m_content.cend()) return std::nullopt;
    // An entry exactly kMaxAgeMs old already counts as expired. A hit renews the place in the
    // order but not storedAt, so frequent reading does not prolong an entry's life.
    if (it->storedAt.msecsTo(m_clock.now()) < kMaxAgeMs) {
        m_keys.removeOne(key);
        m_keys.append(key);
        return it->content;
    }
    m_content.erase(it);
    m_keys.removeOne(key);
    return std::nullopt;
}

void AiEncyclopediaMemoryCache::writeContent(const QString& artist, const QString& content, const QString& scope,
                                             const QString& language, const QString& identity, const QString& title) {
    const QString text = content.trimmed();
    // Blank text is ignored and leaves an existing entry for the same key in place.
    if (text.isEmpty()) return;
    const Key key = encyclopediaCacheKey(artist, scope, language, identity, title);
    // Removed before the capacity check so that rewriting a known key in a full cache evicts
    // nothing: 24 keys drop to 23 and the loop below does not run.
    m_keys.removeOne(key);
    while (m_keys.size() >= kCapacity) m_content.remove(m_keys.takeFirst());
    m_content.insert(key, {text, m_clock.now()});
    m_keys.append(key);
}

void AiEncyclopediaMemoryCache::clear() {
    m_content.clear();
    m_keys.clear();
}
