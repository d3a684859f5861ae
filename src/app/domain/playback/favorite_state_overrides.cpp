/*
 * Decides between the user's recent favourite change and the flag in a device answer by comparing
 * start times. remember() stores the change and raises the identity's watermark, the newest start
 * time known; resolve() lets an answer win only if its request started later or its start is
 * unknown.
 */
#include "domain/playback/favorite_state_overrides.h"

void FavoriteStateOverrides::prune(qint64 nowMs) {
    // At 100,000 the limit is 40,001, so an entry started at 40,000 goes and one at 40,001 stays.
    const qint64 oldest = nowMs - (kLifetimeMs - 1);
    for (auto it = m_overrides.begin(); it != m_overrides.end();)
        it = it->operationStartedAtElapsedMs < oldest ? m_overrides.erase(it) : std::next(it);
    for (auto it = m_watermarks.begin(); it != m_watermarks.end();)
        it = it.value() < oldest ? m_watermarks.erase(it) : std::next(it);
}

void FavoriteStateOverrides::remember(const QString& identity, bool isFavorite, qint64 startedAtMs, qint64 nowMs) {
    prune(nowMs);
    m_overrides.insert(identity, Override{isFavorite, startedAtMs});
    auto it = m_watermarks.find(identity);
    // The override is replaced in any case, but the watermark never moves back.
    if (it == m_watermarks.end() || it.value() < startedAtMs) m_watermarks.insert(identity, startedAtMs);
}

std::optional<FavoriteStateOverrides::Override> FavoriteStateOverrides::lookup(const QString& identity,
                                                                               qint64 nowMs) {
    prune(nowMs);
    const auto it = m_overrides.constFind(identity);
    if (it == m_overrides.constEnd()) return std::nullopt;
    return it.value();
}

std::optional<qint64> FavoriteStateOverrides::watermark(const QString& identity) const {
    const auto it = m_watermarks.constFind(identity);
    if (it == m_watermarks.constEnd()) return std::nullopt;
    return it.value();
}

std::optional<qint64> FavoriteStateOverrides::resolve(const QString& identity, std::optional<qint64> incoming,
                                                      std::optional<qint64> current, qint64 requestStartedAtMs,
                                                      qint64 nowMs) {
    if (!incoming) return current;
    // lookup() goes first because it prunes both tables; watermark() does not.
    const auto override = lookup(identity, nowMs);
    const auto mark = watermark(identity);
    if (override) {
        // For a change started at 5,000, a request from 5,000 or earlier yields the user's value;
        // one from 5,001 wins and clears the override.
        if (requestStartedAtMs < 1 || !mark || *mark < requestStartedAtMs) {
            if (requestStartedAtMs > 0) m_watermarks.insert(identity, requestStartedAtMs);
            clear(identity);
            return incoming;
        }
        return override->isFavorite ? 1 : 0;
    }
    if (requestStartedAtMs > 0) {
        // Without an override the watermark still orders answers: after one requested at 6,000,
        // one from 5,500 keeps the current flag.
        if (!mark || *mark < requestStartedAtMs) {
            m_watermarks.insert(identity, requestStartedAtMs);
            return incoming;
        }
        return current;
    }
    return incoming;
}
