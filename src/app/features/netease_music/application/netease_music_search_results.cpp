/*
 * Carries a NetEase search hit on to the player or to its song sheet. playInOwnQueue turns the
 * whole result list into the service's queue, finds the chosen song in it and hands both over,
 * while showSongMore opens the sheet and follows an album or artist choice to its page.
 * m_handOverGeneration and m_pendingSongId are shared between overlapping hand-overs, so a late
 * answer can tell that a newer tap has taken its place. Both flows check that the host is alive
 * after waiting, before they show anything on it.
 */
#include "core/log/log_categories.h"
#include "data/services/streaming/capabilities/streaming_search_host.h"
#include "features/netease_music/application/netease_music_search.h"
#include "features/netease_music/application/netease_recent_song_actions.h"
#include "features/netease_music/application/netease_search_hand_over_rules.h"
#include "features/netease_music/data/netease_music_device_features.h"
#include "domain/search/search_hit_rules.h"

// The results page's flows of NetEase hits: the service's own queue when the
// player cannot keep its queue, and the song sheet with its album and artist pages.

QString NeteaseMusicSearch::songIdOf(const MusicModel& hit) const { return NeteaseSearchHandOverRules::songId(hit); }

// The hit itself goes unused: the song id finds the entry to play, and the hits make up the queue
// around it.
QCoro::Task<> NeteaseMusicSearch::playInOwnQueue(std::shared_ptr<StreamingSearchHost> host, quint64 generation,
                                                 MusicModel, QString songId, QList<MusicModel> hits) {
    // This comes before the counter and the pending id are touched, so a tap made for a device
    // since switched away cannot disturb a newer hand-over.
    if (host->deviceSwitched(generation)) co_return;
    // The same song's hand-over is still under way.
    if (m_pendingSongId == songId) co_return;
    QList<NetEaseQueueCard> queue = NeteaseSearchHandOverRules::queue(hits);
    int index =
        SearchHitRules::queueIndexOfSongId(queue, songId, [](const NetEaseQueueCard& card) { return card.resolvedSongId(); });
    // A negative index means that no card in the queue carries this song id. The preparing state
    // has to be ended here, because no hand-over follows that could end it.
    if (index < 0) {
        host->clearPreparing(generation);
        host->toast(QString(), kNotInResults);
        co_return;
    }
    // Each hand-over keeps its own number. If song A takes 1 and song B takes 2 before A is
    // answered, A's reply finds 1 against 2 and returns without clearing B's pending id.
    const quint64 n = ++m_handOverGeneration;
    m_pendingSongId = songId;
    const auto capabilities = host->serviceCapabilities();
    // Capabilities not yet known are asked for but not waited for. This tap goes on as if the
    // player had neither feature.
    if (!capabilities) host->resolveServiceCapabilities();
    const bool currentIndex = capabilities && capabilities->has(NeteaseMusicDeviceFeatures::kPlaylistCurrentIndexV1);
    const bool correlatedV2 = capabilities && capabilities->has(NeteaseMusicDeviceFeatures::kSingleCorrelatedResultV2);
    if (!currentIndex) {
        // Without the current-index feature the chosen song has to stand first. With the song at
        // index 2, the queue is rearranged around it and the index sent is 0.
        queue = rotateSearchQueueForLegacyPlayback(queue, index);
        index = 0;
    }
    Outcome<> reply;
    try {
        reply = co_await m_handOver->playListFromCards(queue, index, correlatedV2);
    } catch (const std::exception& e) {
        if (n == m_handOverGeneration) m_pendingSongId.clear();
        if (!host->alive()) co_return;
        qCWarning(lcUi).noquote() << QStringLiteral("[SearchScreen] NetEase hand-over failed: ") + QString::fromUtf8(e.what());
        host->clearPreparing(generation);
        host->toast(QStringLiteral("playFailed"), QString());
        co_return;
    }
    if (n != m_handOverGeneration) co_return;
    m_pendingSongId.clear();
    if (!host->alive() || reply.ok()) co_return;
    host->clearPreparing(generation);
    // Signed out on the player: say where to sign in rather than drop the tap silently.
    if (reply.kind() == OutcomeKind::NotSignedIn) host->toast(QStringLiteral("neteaseAuthorizeOnDevice"), QString());
}

namespace {
// A hit as a NetEase row: its favourite state from the hit; both pages offered (found by the hit's texts).
StreamingRow neteaseSheetRow(const MusicModel& song, const QString& songId) {
    // The album travels in the row's record, since the row has no field of its own for it here.
    // Only a stored favourite value of 1 counts as liked; a missing one reads as 0.
    return {songId, song.displayTitle(), SearchHitRules::displayArtist(song), song.coverArt.value_or(QString()).trimmed(),
            {}, song.isFavorite.value_or(0) == 1,
            NeteaseRecentSongActions::recordOfferingArtist(SearchHitRules::displayAlbum(song))};
}
}  // namespace

QCoro::Task<> NeteaseMusicSearch::showSongMore(std::shared_ptr<StreamingSearchHost> host, MusicModel song) {
    Outcome<> opened;
    try {
        NeteaseRecentSongActions sheet(*m_actions);
        // No page is passed, as openSongSheet does not use it; the host's alive check below does
        // that work.
        const auto answer =
            co_await sheet.openSongSheet(nullptr, neteaseSheetRow(song, songIdOf(song)), {.offersFavourite = false});
        if (!host->alive()) co_return;
        if (!answer.ok()) {
            host->toast(StreamingSearchHost::kActionsUnavailable, QString());
            co_return;
        }
        const Outcome<QString> choice = QString(answer->chosen);
        if (choice.value() == StreamingSongSheetChoice::kAlbum) {
            // Album and artist are looked up among the records the host already holds for those
            // result lanes, so no new search is started. A miss returns with its own toast and
            // never reaches the general one at the end.
            const auto album = NeteaseSearchHandOverRules::albumOf(song, host->laneRecords(StreamingSearchKind::Albums));
            if (!album) {
                host->toast(QString(), StreamingSearchHost::kNoAlbumInfo);
                co_return;
            }
            opened = co_await m_actions->openAlbum(*album);
        } else if (choice.value() == StreamingSongSheetChoice::kArtist) {
            const auto artist =
                NeteaseSearchHandOverRules::artistOf(song, host->laneRecords(StreamingSearchKind::Artists));
            if (!artist) {
                host->toast(QString(), StreamingSearchHost::kNoArtistInfo);
                co_return;
            }
            opened = co_await m_actions->openArtist(*artist);
        }
    } catch (const std::exception& e) {
        qCWarning(lcUi).noquote() << QStringLiteral("[SearchScreen] 网易云歌曲操作失败: ") + QString::fromUtf8(e.what());
        // Turning the exception into a failure lets the last line show one toast for a thrown
        // error and a refused page alike.
        opened = Failure{OutcomeKind::Failed, QString::fromUtf8(e.what())};
    }
    if (host->alive() && !opened.ok()) host->toast(StreamingSearchHost::kActionsUnavailable, QString());
}
