/*
 * Builds the weekly and city chart lists from catalogue playlists, and joins regional track data.
 * Weekly charts start from a fixed list of playlist ids, asked for in one storefront after another
 * until each is found or the storefronts run out, then relabelled in the list's order. City charts
 * are first looked for in the charts reply of several storefronts; a fixed city list is used only
 * if none has any. Both fixed lists go through fetchPlaylistsByIds, which turns a failed request
 * into an empty list, so of the failures made here only a missing developer token reaches callers.
 */
#include "features/apple_music/data/apple_music_rankings.h"
#include "core/log/log_categories.h"
#include <QRegularExpression>
#include <QSet>

namespace {
void amRankLog(const QString& line) { qCDebug(lcData).noquote() << QStringLiteral("[AppleMusicService] ") + line; }

// Trims, lowercases and drops blanks and repeats while keeping first places, so a preferred value
// put in front stays in front.
QStringList amDistinctLower(const QStringList& values) {
    QStringList out;
    for (const QString& v : values) {
        const QString t = v.trimmed().toLower();
        if (!t.isEmpty() && !out.contains(t)) out.append(t);
    }
    return out;
}
}  // namespace

// The order is what users see: page cuts from the front and mapFetchedItems follows it. The
// playlist id is the key, not the storefront, since the first entry and the United States entry
// share "us".
const QList<AppleMusicTop100PlaylistSpec>& AppleMusicTop100PlaylistCatalog::all() {
    static const QList<AppleMusicTop100PlaylistSpec> specs{
        {u"全球"_qs, u"us"_qs, u"pl.d25f5d1181894928af76c85c967f8f31"_qs},
        {u"中国大陆"_qs, u"cn"_qs, u"pl.fde851dc95ce4ffbb74028dfd254ced5"_qs},
        {u"中国香港"_qs, u"hk"_qs, u"pl.7f35cffa10b54b91aab128ccc547f6ef"_qs},
        {u"韩国"_qs, u"kr"_qs, u"pl.d3d10c32fbc540b38e266367dc8cb00c"_qs},
        {u"日本"_qs, u"jp"_qs, u"pl.043a2c9876114d95a4659988497567be"_qs},
        {u"美国"_qs, u"us"_qs, u"pl.606afcbb70264d2eb2b51d8dbcfa6a12"_qs},
        {u"英国"_qs, u"gb"_qs, u"pl.c2273b7e89b44121b3093f67228918e7"_qs},
        {u"法国"_qs, u"fr"_qs, u"pl.6e8cfd81d51042648fa36c9df5236b8d"_qs},
        {u"德国"_qs, u"de"_qs, u"pl.c10a2c113db14685a0b09fa5834d8e8b"_qs},
        {u"澳大利亚"_qs, u"au"_qs, u"pl.18be1cf04dfd4ffb9b6b0453e8fae8f1"_qs},
        {u"新加坡"_qs, u"sg"_qs, u"pl.4d763fa1cf15433b9994a14be6a46164"_qs},
        {u"加拿大"_qs, u"ca"_qs, u"pl.79bac9045a2540e0b195e983df8ba569"_qs},
        {u"巴西"_qs, u"br"_qs, u"pl.11ac7cc7d09741c5822e8c66e5c7edbb"_qs},
        {u"印度"_qs, u"in"_qs, u"pl.c0e98d2423e54c39b3df955c24df3cc5"_qs},
        {u"墨西哥"_qs, u"mx"_qs, u"pl.df3f10ca27b1479087de2cd3f9f6716b"_qs},
    };
    return specs;
}

// The order here is the order of the resulting list, and a limit cuts it from the front. Entries
// with a blank id count towards that limit: the first five entries give four ids to ask for.
const QList<AppleMusicRankings::City>& AppleMusicRankings::cityFallbacks() {
    static const QList<City> cities{
        {u"上海"_qs, u"pl.4cc86bb8172b45f4a2f4aec473176320"_qs},
        // Its chart playlist's id is not known: the city is skipped rather than guessed.
        {u"北京"_qs, {}},
        {u"成都"_qs, u"pl.a91e9af475e447fcb7252f6e0a5aa72e"_qs},
        {u"广州"_qs, u"pl.5b45c8decd4c4c40b40239136fe5b9ff"_qs},
        {u"东京"_qs, u"pl.b00965bf8c6c4be8b4721e9293e8ceab"_qs},
        {u"首尔"_qs, u"pl.d6f003a501da4b3c9d33b0c7b8cfa0ae"_qs},
        {u"纽约"_qs, u"pl.a88b5c26caea48a59484370b6f79c9df"_qs},
        {u"伦敦"_qs, u"pl.d50f89dc1bbe47eba03caec1fe6280db"_qs},
        {u"巴黎"_qs, u"pl.ab3e1b83c13744aa958ba2b334ba0e6d"_qs},
        {u"柏林"_qs, u"pl.184d7987ce334147bfd1511c050c1a23"_qs},
        {u"悉尼"_qs, u"pl.3a862f5540f44d6baa96db6b2888c751"_qs},
        {u"多伦多"_qs, u"pl.14144d2c98604927ac05f222f8bafeb1"_qs},
        {u"洛杉矶"_qs, u"pl.a42d6fd3917f4445b18468109d27f201"_qs},
        {u"吉隆坡"_qs, u"pl.747fb128283b4ad89c59b369ee26bb61"_qs},
        {u"釜山"_qs, u"pl.b4a7b0c2558941f68b329cde7774139a"_qs},
        {u"曼谷"_qs, u"pl.59fb2f733b5f4312821f8d7d83f934e1"_qs},
    };
    return cities;
}

// A limit of zero or less gives one entry; one beyond the 15 entries gives them all, as mid stops
// at the end.
QList<AppleMusicTop100PlaylistSpec> AppleMusicTop100PlaylistCatalog::page(int limit) {
    return all().mid(0, qMax(limit, 1));
}

// The given storefront is tried first and not twice: "cn" gives cn, us, hk, jp. A blank one drops
// out, leaving us, cn, hk, jp.
QStringList AppleMusicTop100PlaylistCatalog::storefrontCandidates(const QString& storefront) {
    return amDistinctLower({storefront, u"us"_qs, u"cn"_qs, u"hk"_qs, u"jp"_qs});
}

// Matches on the id without regard to case, or on the id following a slash in the URL, where case
// counts.
bool AppleMusicTop100PlaylistCatalog::matchesPlaylist(const AppleMusicItem& playlist, const QString& playlistId) {
    const QString wanted = playlistId.trimmed();
    // A blank id must match nothing; otherwise the URL test would look for a bare slash and accept
    // nearly any playlist.
    if (wanted.isEmpty()) return false;
    return playlist.id.trimmed().toLower() == wanted.toLower() || playlist.url.contains(u'/' + wanted);
}

// Yields at most one item per spec, in spec order; a spec with no fetched playlist is left out.
// Title and subtitle are replaced by the chart's label and region, and fields not copied here keep
// their defaults.
QList<AppleMusicItem> AppleMusicTop100PlaylistCatalog::mapFetchedItems(
    const QList<AppleMusicItem>& fetched, const QList<AppleMusicTop100PlaylistSpec>& specs) {
    QList<AppleMusicItem> out;
    for (const auto& spec : specs) {
        for (const auto& playlist : fetched) {
            if (!matchesPlaylist(playlist, spec.playlistId)) continue;
            AppleMusicItem item;
            item.id = playlist.id;
            item.artworkUrl = playlist.artworkUrl;
            item.url = playlist.url;
            item.typeLabel = playlist.typeLabel;
            item.releaseDate = playlist.releaseDate;
            item.canEdit = playlist.canEdit;
            item.type = QStringLiteral("playlists");
            item.title = QStringLiteral("每周Top100");
            item.subtitle = spec.regionName;
            // The storefront that served the playlist wins; the spec's own is used only when the
            // playlist names none.
            item.sourceStorefront =
                playlist.sourceStorefront.trimmed().isEmpty() ? spec.storefront : playlist.sourceStorefront;
            out.append(item);
            break;
        }
    }
    return out;
}

// Looks the id up without regard to case; an id outside the fixed list gives an empty string.
QString AppleMusicTop100PlaylistCatalog::metadataStorefrontFor(const QString& playlistId) {
    const QString id = playlistId.trimmed();
    for (const auto& spec : all())
        if (spec.playlistId.compare(id, Qt::CaseInsensitive) == 0) return spec.storefront;
    return {};
}

// Lays two sources over each track: texts from metadataById and playability from playableById.
// Both hashes must be keyed by the trimmed id of the original track. Order and number of tracks
// stay the same, and each track keeps its own id.
QList<AppleMusicTrackItem> AppleMusicTop100PlaylistCatalog::mergeRegionalTrackData(
    const QHash<QString, AppleMusicTrackItem>& metadataById, const QList<AppleMusicTrackItem>& tracks,
    bool markMissingUnplayable, const QHash<QString, AppleMusicTrackItem>& playableById) {
    // With both hashes empty there is still work to do if missing tracks are to be marked, so the
    // flag is part of the test.
    if (tracks.isEmpty() || (metadataById.isEmpty() && playableById.isEmpty() && !markMissingUnplayable)) return tracks;
    QList<AppleMusicTrackItem> out;
    out.reserve(tracks.size());
    // Taken by value, so the edits below leave the caller's list alone.
    for (AppleMusicTrackItem track : tracks) {
        const QString key = track.id.trimmed();
        if (const auto meta = metadataById.constFind(key); meta != metadataById.cend()) {
            // A blank regional text never wipes out one the track already has.
            auto take = [](QString& field, const QString& value) {
                if (!value.trimmed().isEmpty()) field = value;
            };
            take(track.title, meta->title);
            take(track.subtitle, meta->subtitle);
            take(track.artistName, meta->artistName);
            take(track.albumName, meta->albumName);
        }
        const auto play = playableById.constFind(key);
        if (play == playableById.cend()) {
            // A track absent from playableById is changed only on request. All four fields are set
            // together, so that it reads as known to be unplayable and keeps no song id from
            // before; without the flag its old state stands.
            if (markMissingUnplayable) {
                track.playableSongId.clear();
                track.playabilityKnown = true;
                track.hasPlayParameters = false;
                track.isPlayable = false;
            }
        } else {
            if (!play->targetUrl.trimmed().isEmpty()) track.targetUrl = play->targetUrl;
            // The playable id may differ from track.id, which stays as it was; only the playback
            // fields follow the other record.
            track.playableSongId = play->resolvedSongId();
            track.playabilityKnown = play->playabilityKnown;
            track.hasPlayParameters = play->hasPlayParameters;
            track.isPlayable = play->isPlayable;
        }
        out.append(track);
    }
    return out;
}

// Returns the playlists in the order of the ids, whatever order the reply has; ids the storefront
// lacks are simply absent. A failed request is logged and gives an empty success, so callers can
// go on to another storefront.
QCoro::Task<AppleMusicRankings::Items> AppleMusicRankings::fetchPlaylistsByIds(QStringList ids, QString storefront) {
    if (m_client.developerToken().isEmpty()) co_return AppleMusicApiClient::noDeveloperToken();
    storefront = AppleMusicApiClient::normalizeStorefront(storefront);
    QStringList wanted;
    for (const QString& id : ids)
        if (const QString t = id.trimmed(); !t.isEmpty() && !wanted.contains(t)) wanted.append(t);
    // No usable id means no request and an empty success.
    if (wanted.isEmpty()) co_return Items::success({});
    StrictUrlQuery q;
    q.add(QStringLiteral("ids"), wanted.join(u','));
    const auto reply = co_await m_client.get({u"v1"_qs, u"catalog"_qs, storefront, u"playlists"_qs}, q);
    if (!reply) {
        amRankLog(QStringLiteral("batch playlist request failed storefront=%1 ids=%2 error=%3")
                      .arg(storefront)
                      .arg(wanted.size())
                      .arg(AppleMusicApiClient::describe(reply.failure())));
        co_return Items::success({});
    }
    QList<AppleMusicItem> fetched = AppleMusicItem::fromApiList(AppleMusicBrowse::dataOf(*reply));
    // Records the storefront that was asked, which later steps keep as the playlist's source.
    for (auto& playlist : fetched) playlist.sourceStorefront = storefront;
    QList<AppleMusicItem> ordered;
    for (const QString& id : wanted) {
        for (const auto& playlist : fetched) {
            if (AppleMusicTop100PlaylistCatalog::matchesPlaylist(playlist, id)) {
                ordered.append(playlist);
                break;
            }
        }
    }
    // Two ids can match the same playlist, one by id and one by URL, so repeats are removed after
    // ordering.
    co_return Items::success(AppleMusicBrowse::dedupeById(ordered));
}

// Each storefront is asked only for the ids still missing. If cn has 12 of 15, us is asked for the
// other 3, and the loop stops as soon as nothing is pending.
QCoro::Task<AppleMusicRankings::Items> AppleMusicRankings::getRankingWeekly(int limit) {
    if (m_client.developerToken().isEmpty()) co_return AppleMusicApiClient::noDeveloperToken();
    const auto specs = AppleMusicTop100PlaylistCatalog::page(limit);
    QList<AppleMusicItem> found;
    QSet<QString> foundIds;
    for (const QString& candidate : AppleMusicTop100PlaylistCatalog::storefrontCandidates(u"cn"_qs)) {
        QStringList pending;
        for (const auto& spec : specs)
            if (!foundIds.contains(spec.playlistId.toLower())) pending.append(spec.playlistId);
        if (pending.isEmpty()) break;
        const auto fetched = co_await fetchPlaylistsByIds(pending, candidate);
        if (!fetched) co_return fetched;
        for (const QString& id : pending) {
            for (const auto& playlist : *fetched) {
                if (!AppleMusicTop100PlaylistCatalog::matchesPlaylist(playlist, id)) continue;
                // Stores the wanted id and not the playlist's own, because a match by URL may
                // carry a different id, and the pending test above looks up the wanted one.
                foundIds.insert(id.toLower());
                found.append(playlist);
                break;
            }
        }
    }
    // found is ordered by the storefront that supplied each playlist; the mapping restores the
    // order of the specs.
    co_return Items::success(AppleMusicTop100PlaylistCatalog::mapFetchedItems(found, specs));
}

// Brings spellings to one form for comparison: lower case, no blanks, and the full-width colon as
// a plain one. "Top 25：Paris" becomes "top25:paris".
QString AppleMusicRankings::normalizeCityToken(const QString& text) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return text.trimmed().toLower().remove(blanks).replace(QChar(0xFF1A), u':');
}

// Accepts a group whose chart or name speaks of cities, in English or Chinese. Failing that, it
// judges by the playlists inside.
bool AppleMusicRankings::isCityChartGroup(const QJsonObject& group) {
    const QString chart = normalizeCityToken(AppleMusicRecordReader::safeString(group.value(u"chart")));
    const QJsonValue ownName = group.value(u"name");
    // The name may sit on the group itself or under attributes; the group's own counts if it is a
    // non-empty string.
    const QJsonObject source =
        ownName.isString() && !ownName.toString().isEmpty() ? group : group.value(u"attributes").toObject();
    const QString name = normalizeCityToken(AppleMusicRecordReader::safeString(source.value(u"name")));
    for (const QString& token : {chart, name})
        if (token.contains(u"city") || token.contains(u"cities") || token.contains(u"城市")) return true;
    if (!group.value(u"data").isArray()) return false;
    int top25 = 0;
    for (const auto& playlist : AppleMusicItem::fromApiList(group.value(u"data")))
        if (normalizeCityToken(playlist.title).contains(u"top25")) ++top25;
    // One "Top 25" title could be chance in an ordinary group, so at least two are required.
    return top25 >= 2;
}

// Asks one storefront's charts and keeps only the city groups. A failure is logged and reads as
// empty, which sends the caller on to the next storefront. limit must be at least 1, since it is
// tested after an item is added.
QCoro::Task<QList<AppleMusicItem>> AppleMusicRankings::fetchCityChartPlaylists(int limit, QString probe) {
    StrictUrlQuery q;
    q.add(QStringLiteral("types"), QStringLiteral("playlists"));
    q.add(QStringLiteral("with"), QStringLiteral("cityCharts"));
    q.add(QStringLiteral("limit"), QString::number(limit));
    const auto reply = co_await m_client.get({u"v1"_qs, u"catalog"_qs, probe, u"charts"_qs}, q);
    if (!reply) {
        amRankLog(QStringLiteral("city charts probe failed storefront=%1 offset=0 limit=%2 error=%3")
                      .arg(probe)
                      .arg(limit)
                      .arg(AppleMusicApiClient::describe(reply.failure())));
        co_return {};
    }
    QList<AppleMusicItem> out;
    // Shared by all groups, so a playlist listed in two of them appears once.
    QSet<QString> seen;
    for (const QJsonValue& g : reply->value(u"results").toObject().value(u"playlists").toArray()) {
        const QJsonObject group = g.toObject();
        if (group.isEmpty() || !isCityChartGroup(group)) continue;
        for (AppleMusicItem playlist : AppleMusicItem::fromApiList(group.value(u"data"))) {
            const QString id = playlist.id.trimmed();
            if (id.isEmpty() || seen.contains(id)) continue;
            seen.insert(id);
            playlist.sourceStorefront = probe;
            out.append(playlist);
            if (out.size() >= limit) co_return out;
        }
    }
    co_return out;
}

// Takes the largest batch that a single storefront returns and does not mix storefronts. If cn has
// 10 of 15 and us has 14, the us batch is used; on a tie the earlier storefront stays, because
// only a larger batch replaces it.
QCoro::Task<QList<AppleMusicItem>> AppleMusicRankings::fetchCityFallbackPlaylists(int limit, QString storefront) {
    const QList<City> entries = cityFallbacks().mid(0, limit);
    QStringList ids;
    for (const auto& e : entries)
        if (!e.playlistId.trimmed().isEmpty()) ids.append(e.playlistId);
    QList<AppleMusicItem> best;
    QString bestStorefront;
    for (const QString& candidate : amDistinctLower({storefront, u"cn"_qs, u"us"_qs, u"hk"_qs, u"jp"_qs})) {
        const auto fetched = co_await fetchPlaylistsByIds(ids, candidate);
        const QList<AppleMusicItem> got = fetched ? *fetched : QList<AppleMusicItem>();
        if (got.size() > best.size()) {
            best = got;
            bestStorefront = candidate;
        }
        // Nothing can beat a complete batch, so the remaining storefronts are not asked.
        if (got.size() == ids.size()) break;
    }
    QList<AppleMusicItem> out;
    for (const auto& e : entries) {
        for (const auto& playlist : best) {
            // An entry with a blank id matches no playlist and so drops out here.
            if (!AppleMusicTop100PlaylistCatalog::matchesPlaylist(playlist, e.playlistId)) continue;
            AppleMusicItem item = playlist;
            item.type = QStringLiteral("playlists");
            item.title = QStringLiteral("Top 25: ") + e.cityName;
            item.subtitle = e.cityName;
            if (item.sourceStorefront.trimmed().isEmpty())
                item.sourceStorefront = bestStorefront.isEmpty() ? storefront : bestStorefront;
            out.append(item);
            break;
        }
    }
    co_return out;
}

// The first storefront with any city chart supplies the whole list; it is not topped up from
// others, even when shorter than the limit. Past the token check the result is always a success,
// possibly empty.
QCoro::Task<AppleMusicRankings::Items> AppleMusicRankings::getRankingCityCharts(int limit) {
    if (m_client.developerToken().isEmpty()) co_return AppleMusicApiClient::noDeveloperToken();
    const QString storefront = QStringLiteral("cn");
    // Keeps the limit positive for the probe and for the cut of the fixed list.
    limit = qMax(1, limit);
    for (const QString probe : {u"cn"_qs, u"hk"_qs, u"us"_qs, u"jp"_qs}) {
        const auto items = co_await fetchCityChartPlaylists(limit, probe);
        if (items.isEmpty()) continue;
        amRankLog(QStringLiteral("city charts probe hit storefront=%1 matched=%2 count=%3")
                      .arg(storefront, probe)
                      .arg(items.size()));
        co_return Items::success(items);
    }
    const auto items = co_await fetchCityFallbackPlaylists(limit, storefront);
    if (!items.isEmpty())
        amRankLog(QStringLiteral("city charts fallback hit storefront=%1 count=%2").arg(storefront).arg(items.size()));
    else
        amRankLog(QStringLiteral("city charts empty storefront=%1 offset=0 limit=%2").arg(storefront).arg(limit));
    co_return Items::success(items);
}
