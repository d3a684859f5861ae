#include "core/log/log_categories.h"
#include "data/services/search/streaming_search_hits.h"
#include "data/services/streaming/capabilities/streaming_search_host.h"
#include "domain/search/search_hit_rules.h"
#include "features/kugou_music/application/kugou_music_search.h"
#include "features/kugou_music/application/kugou_page_requests.h"
#include "features/kugou_music/application/kugou_recent_song_actions.h"
#include "features/kugou_music/application/kugou_search_hand_over_rules.h"
#include "presentation/widgets/streaming/streaming_failure_text.h"

// The results page's flows of Kugou hits: the service's own queue when the
// player cannot keep its queue, and the song sheet with its album and singer pages.

QString KugouMusicSearch::songIdOf(const MusicModel& hit) const { return KugouSearchHandOverRules::songId(hit); }

namespace {
QString kugouHitText(const QJsonObject& record, const char* key) {
    return record.value(QLatin1String(key)).toVariant().toString().trimmed();
}
KugouPageRequests::Album kugouAlbumOfHit(const QJsonObject& r) {
    return {kugouHitText(r, "albumId"),      kugouHitText(r, "albumName"),    kugouHitText(r, "coverUrl"),
            kugouHitText(r, "singerName"),   kugouHitText(r, "publishTime"), kugouHitText(r, "qualityLabel"),
            r.value(QLatin1String("intro")).toString(), QString()};
}
KugouPageRequests::Singer kugouSingerOfHit(const QJsonObject& r) {
    return {kugouHitText(r, "singerId"), kugouHitText(r, "singerName"), kugouHitText(r, "coverUrl"),
            r.value(QLatin1String("intro")).toString()};
}
}  // namespace

QCoro::Task<Outcome<>> KugouMusicSearch::openAlbum(StreamingSearchHit hit) {
    co_return KugouPageRequests::open(m_pages ? m_pages() : nullptr, KugouPageRequests::album(kugouAlbumOfHit(hit.payload)));
}

QCoro::Task<Outcome<>> KugouMusicSearch::openArtist(StreamingSearchHit hit) {
    co_return KugouPageRequests::open(m_pages ? m_pages() : nullptr, KugouPageRequests::singer(kugouSingerOfHit(hit.payload)));
}

QCoro::Task<> KugouMusicSearch::playInOwnQueue(std::shared_ptr<StreamingSearchHost> host, quint64 generation,
                                               MusicModel, QString songId, QList<MusicModel> hits) {
    if (host->deviceSwitched(generation)) co_return;
    const QList<KugouQueueTrack> queue = KugouSearchHandOverRules::queue(hits);
    const int index = SearchHitRules::queueIndexOfSongId(queue, songId, [](const KugouQueueTrack& track) { return track.id; });
    if (index < 0) {
        host->clearPreparing(generation);
        host->toast(QString(), kNotInResults);
        co_return;
    }
    const QString keyword = host->keyword().trimmed();
    const KugouQueueOrigin origin{QStringLiteral("search"), QStringLiteral("global_search_") + keyword,
                                  QStringLiteral("全局搜索-酷狗HIFI"), keyword};
    const KugouQueueTrack tapped = queue.at(index);
    Outcome<> reply;
    try {
        reply = co_await m_handOver->playTrackList(queue, index, origin, tapped, tapped.album, tapped.albumImage);
    } catch (const std::exception& e) {
        if (!host->alive()) co_return;
        qCWarning(lcUi).noquote() << QStringLiteral("[SearchScreen] Kugou hand-over failed: ") + QString::fromUtf8(e.what());
        host->clearPreparing(generation);
        host->toast(QStringLiteral("playFailed"), QString());
        co_return;
    }
    if (!host->alive() || reply.ok()) co_return;
    host->clearPreparing(generation);
    // A play the player never answered is not a failed one: it gets the words for that.
    if (const QString unanswered = StreamingFailureText::unansweredPlayKey(reply.failure()); !unanswered.isEmpty()) {
        host->toast(unanswered, QString());
        co_return;
    }
    // "Not available" is the app's own answer, not a text of the player.
    const bool ownText = reply.kind() != OutcomeKind::Unsupported && !reply.message().trimmed().isEmpty();
    host->toast(QString(), ownText ? reply.message() : kPlayFailed);
}

QCoro::Task<> KugouMusicSearch::showSongMore(std::shared_ptr<StreamingSearchHost> host, MusicModel song) {
    const QString songId = songIdOf(song);
    Outcome<> opened;
    try {
        // No favourite entry; both pages are offered and looked up by the hit's names below.
        const StreamingRow row{.id = songId,
                               .title = song.displayTitle(),
                               .subtitle = SearchHitRules::displayArtist(song),
                               .cover = song.coverArt.value_or(QString()).trimmed(),
                               .favourite = song.isFavorite.value_or(0) == 1,
                               .record = KugouRowRecord{.album = SearchHitRules::displayAlbum(song), .offersAlbum = true}
                                             .toVariant()};
        KugouRecentSongActions sheet(*m_actions);
        const auto answer = co_await sheet.openSongSheet(nullptr, row, {.offersFavourite = false});
        if (!host->alive()) co_return;
        if (!answer.ok()) {
            host->toast(StreamingSearchHost::kActionsUnavailable, QString());
            co_return;
        }
        const bool album = answer->chosen == StreamingSongSheetChoice::kAlbum;
        if (!album && answer->chosen != StreamingSongSheetChoice::kArtist) co_return;
        // The hit's own name, not the placeholder shown for none: that is no album or singer to look up.
        const QString name = (album ? song.album : song.artist).value_or(QString()).trimmed();
        const char* field = album ? "albumName" : "singerName";
        const StreamingSearchKind kind = album ? StreamingSearchKind::Albums : StreamingSearchKind::Artists;
        QList<QJsonObject> matches =
            name.isEmpty() ? QList<QJsonObject>{} : KugouSearchHandOverRules::named(host->laneRecords(kind), field, name);
        if (matches.isEmpty() && !name.isEmpty()) {
            // Not among the hits: one small search by the name; its failure counts as no match.
            const auto found = co_await searchPage(kind, name, firstPage(), kLookupSize);
            if (!host->alive()) co_return;
            if (found) matches = KugouSearchHandOverRules::named(StreamingSearchHits::recordsOf(found->hits), field, name);
        }
        if (matches.isEmpty()) {
            host->toast(QString(), album ? kAlbumMissing : kSingerMissing);
            co_return;
        }
        const QJsonObject& match = matches.first();
        const QString singer = match.value(QLatin1String("singerName")).toString();
        // A hit that names its id opens at once; otherwise the sheet finds it by the name.
        if (album && !kugouHitText(match, "albumId").isEmpty())
            opened = KugouPageRequests::open(m_pages ? m_pages() : nullptr, KugouPageRequests::album(kugouAlbumOfHit(match)));
        else if (!album && !kugouHitText(match, "singerId").isEmpty())
            opened = KugouPageRequests::open(m_pages ? m_pages() : nullptr, KugouPageRequests::singer(kugouSingerOfHit(match)));
        else if (album)
            opened = co_await m_actions->openAlbum(songId, song.displayTitle(), match.value("albumName").toString(), singer);
        else opened = co_await m_actions->openSinger(songId, song.displayTitle(), singer);
    } catch (const std::exception& e) {
        qCWarning(lcUi).noquote() << QStringLiteral("[SearchScreen] 酷狗歌曲操作失败: ") + QString::fromUtf8(e.what());
        opened = Failure{OutcomeKind::Failed, QString()};  // logged; the user hears the actions failed
    }
    if (!host->alive() || opened.ok() || opened.kind() == OutcomeKind::Cancelled) co_return;
    // The catalogue's missing album or singer says so; a service without the pages says it cannot.
    if (opened.kind() == OutcomeKind::Unsupported || opened.message().trimmed().isEmpty())
        host->toast(StreamingSearchHost::kActionsUnavailable, QString());
    else host->toast(QString(), opened.message());
}
