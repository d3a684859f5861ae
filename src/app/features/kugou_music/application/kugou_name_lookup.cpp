/*
 * Finds the album or singer meant by a bare name. findAlbum and findSinger each fetch one small
 * page of hits and let pick choose among them, then fill gaps in the chosen hit with what the
 * caller already knew. singerPageOf builds on findSinger and searches only when it has a name but
 * no id. A blank name, a null service, a failed search and a page with no usable hit all end as an
 * empty optional.
 */
#include "features/kugou_music/application/kugou_name_lookup.h"
#include "features/kugou_music/data/kugou_music_home_service.h"
#include <QRegularExpression>

namespace {
// Makes names comparable: "Blue  Sky" and "bluesky" both become "bluesky". It works on a copy, so
// the caller's text stays as it was.
QString kugouLookupSquash(const QString& text) {
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return QString(text).remove(space).toLower();
}
// The search's own text wins once trimmed; the held text is returned unchanged when that is blank.
QString kugouLookupPrefer(const QString& loaded, const QString& held) {
    return loaded.trimmed().isEmpty() ? held : loaded.trimmed();
}
}  // namespace

// Looking for "Blue Sky" by B among 0 "Blue Sky" without id, 1 "Red", 2 "blue sky" by A and 3
// "BlueSky" by B gives 3. Without hit 3 it gives 2, and without both it gives 1.
int KugouNameLookup::pick(const QList<QJsonObject>& hits, const QString& nameKey, const QString& idKey,
                          const QString& name, const QString& singerKey, const QString& singer) {
    const QString wanted = kugouLookupSquash(name);
    const QString wantedSinger = kugouLookupSquash(singer);
    int sameName = -1;
    int first = -1;
    for (int i = 0; i < hits.size(); ++i) {
        const QJsonObject& h = hits.at(i);
        // Skipped before any name is compared, so even an exact match is passed over without an
        // id. An id stored as a JSON number reads as empty here too.
        if (h.value(idKey).toString().trimmed().isEmpty()) continue;
        if (first < 0) first = i;
        if (kugouLookupSquash(h.value(nameKey).toString()) != wanted) continue;
        // Singer searches pass no singerKey, so for them the first hit of the same name wins.
        if (!singerKey.isEmpty() && !wantedSinger.isEmpty()
            && kugouLookupSquash(h.value(singerKey).toString()) == wantedSinger)
            return i;
        if (sameName < 0) sameName = i;
    }
    return sameName >= 0 ? sameName : first;
}

QCoro::Task<std::optional<KugouNameLookup::Album>> KugouNameLookup::findAlbum(KugouMusicHomeService* home, QString name,
                                                                              QString singer) {
    name = name.trimmed();
    if (!home || name.isEmpty()) co_return std::nullopt;
    const auto found = co_await home->fetchSearch(KugouSearchService::Kind::Albums, name, kPageSize, 1, {});
    if (!found) co_return std::nullopt;
    const int at = pick(found->items, QStringLiteral("albumName"), QStringLiteral("albumId"), name,
                        QStringLiteral("singerName"), singer);
    // Must come before the at() below, which needs a valid index.
    if (at < 0) co_return std::nullopt;
    const QJsonObject hit = found->items.at(at);
    co_return Album{hit.value("albumId").toString().trimmed(), kugouLookupPrefer(hit.value("albumName").toString(), name),
                    hit.value("coverUrl").toString().trimmed(), kugouLookupPrefer(hit.value("singerName").toString(), singer),
                    hit.value("qualityLabel").toString().trimmed(), hit.value("publishTime").toString(),
                    hit.value("intro").toString()};
}

QCoro::Task<std::optional<KugouNameLookup::Singer>> KugouNameLookup::findSinger(KugouMusicHomeService* home, QString name) {
    name = name.trimmed();
    if (!home || name.isEmpty()) co_return std::nullopt;
    const auto found = co_await home->fetchSearch(KugouSearchService::Kind::Singers, name, kPageSize, 1, {});
    if (!found) co_return std::nullopt;
    const int at = pick(found->items, QStringLiteral("singerName"), QStringLiteral("singerId"), name);
    if (at < 0) co_return std::nullopt;
    const QJsonObject hit = found->items.at(at);
    co_return Singer{hit.value("singerId").toString().trimmed(), kugouLookupPrefer(hit.value("singerName").toString(), name),
                     hit.value("coverUrl").toString().trimmed()};
}

QCoro::Task<std::optional<QVariantMap>> KugouNameLookup::singerPageOf(KugouMusicHomeService* home, QString id,
                                                                      QString name, QString image) {
    id = id.trimmed();
    name = name.trimmed();
    // A known id is taken as it is, with no search, even if the name is blank.
    if (id.isEmpty() && !name.isEmpty()) {
        if (const auto hit = co_await findSinger(home, name)) {
            id = hit->id;
            name = hit->name;
            // The hit's image replaces the one handed in, even when it is empty.
            image = hit->image;
        }
    }
    if (id.isEmpty()) co_return std::nullopt;
    co_return QVariantMap{{"singerId", id}, {"singerName", name.isEmpty() ? QStringLiteral("歌手详情") : name},
                          {"imageUrl", image}, {"intro", QString()}};
}
