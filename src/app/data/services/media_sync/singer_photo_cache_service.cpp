/*
 * Fetches artist photos in one request per list and keeps the decoded bytes in memory. preload()
 * drops expired failures, picks the names worth asking for, marks them as in flight, awaits the
 * fetcher and sorts each requested name into stored or failed. get() only reads what preload() has
 * stored. Names are trimmed on both paths, so they meet under the same key.
 */
#include "data/services/media_sync/singer_photo_cache_service.h"
#include "core/async/clock.h"
#include <QJsonObject>
#include <exception>
#include "core/log/log_categories.h"

SingerPhotoCacheService::SingerPhotoCacheService(Fetcher fetcher, Clock& clock)
    : m_fetcher(std::move(fetcher)), m_clock(clock) {}


std::optional<QByteArray> SingerPhotoCacheService::get(const QString& artistName) const {
    const auto it = m_photos.constFind(artistName.trimmed());
    if (it == m_photos.cend()) return std::nullopt;
    return *it;
}

void SingerPhotoCacheService::store(const QString& name, const QByteArray& bytes) {
    if (!m_photos.contains(name)) {
        // m_photoOrder lists each key of m_photos once, in order of first storing. With 300 photos
        // held, a new name pushes out the first entry; storing a held name again replaces its
        // bytes but keeps its place.
        if (m_photoOrder.size() >= kMaxPhotos) m_photos.remove(m_photoOrder.takeFirst());
        m_photoOrder.append(name);
    }
    m_photos.insert(name, bytes);
}

void SingerPhotoCacheService::pruneFailures(qint64 now) {
    for (auto it = m_failures.begin(); it != m_failures.end();)
        it = now - it.value() >= kFailureWindowMs ? m_failures.erase(it) : std::next(it);
}

QCoro::Task<bool> SingerPhotoCacheService::preload(QList<Artist> artists) {
    // Failures are stamped with this time, taken before the request: if the request fails after 10
    // seconds, its names are held back for about 20 more.
    const qint64 now = m_clock.nowMs();
    // The filter below only asks whether a name is in m_failures, so expired entries have to go
    // first or they would block for good.
    pruneFailures(now);
    QJsonArray entries;
    QStringList requested;
    for (const Artist& artist : std::as_const(artists)) {
        const QString name = artist.name.trimmed();
        const QString path = artist.singerPhoto.trimmed();
        if (name.isEmpty() || path.isEmpty() || m_photos.contains(name) || m_inFlight.contains(name) ||
            m_failures.contains(name))
            continue;
        entries.append(QJsonObject{{"artistName", name}, {"artistPath", path}});
        // Marking inside the loop also drops a repeated name in the same list, and the mark keeps
        // an overlapping preload() from asking for it while this one waits.
        m_inFlight.insert(name);
        requested.append(name);
    }
    if (requested.isEmpty()) co_return false;

    const auto failAll = [&](const QStringList& names) {
        for (const QString& name : names) m_failures.insert(name, now);
    };
    const auto requestFailed = [&](const QString& why) {
        failAll(requested);
        qCDebug(lcMediaSync).noquote() << "[SingerPhotoCacheService] preload singer photos failed: " + why;
    };
    bool decodedAny = false;
    std::optional<PhotoReply> answer;
    if (m_fetcher) answer = co_await m_fetcher(entries);
    if (!m_fetcher) {
        requestFailed(QStringLiteral("no device client"));
    } else if (!answer) {
        requestFailed(QStringLiteral("request failed"));
    } else {
        const PhotoReply& reply = *answer;
        if (reply.code == 1 && !reply.items.isEmpty()) {
            QSet<QString> decoded;
            for (const PhotoItem& item : reply.items) {
                const QString name = item.artistName.trimmed();
                QString content = item.coverContent.value_or(QString()).trimmed();
                if (name.isEmpty() || content.isEmpty()) continue;
                // "data:image/png;base64,AAAA" becomes "AAAA"; content without a comma is taken
                // whole.
                if (const auto comma = content.lastIndexOf(u','); comma >= 0) content = content.mid(comma + 1);
                const auto bytes = QByteArray::fromBase64Encoding(content.toLatin1(),
                                                                  QByteArray::AbortOnBase64DecodingErrors);
                // A header with nothing after its comma decodes without error to no bytes, so the
                // empty text is tested as well.
                if (!bytes || content.isEmpty()) {
                    qCDebug(lcMediaSync).noquote() << "[SingerPhotoCacheService] decode singer photo failed for " + name +
                                              ": invalid Base64";
                    m_failures.insert(name, now);
                    continue;
                }
                store(name, *bytes);
                // Clears a failure that an earlier, undecodable item for the same name may have
                // left in this reply.
                m_failures.remove(name);
                decoded.insert(name);
                decodedAny = true;
            }
            // A name that the reply left out counts as failed too, otherwise the next rebuild of
            // the list would ask for it at once.
            for (const QString& name : std::as_const(requested))
                if (!decoded.contains(name)) m_failures.insert(name, now);
        } else {
            failAll(requested);
        }
    }
    // Each branch above reaches this line; a name left in m_inFlight would never be requested
    // again.
    for (const QString& name : std::as_const(requested)) m_inFlight.remove(name);
    co_return decodedAny;
}
