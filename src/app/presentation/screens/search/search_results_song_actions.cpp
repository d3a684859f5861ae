#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "data/services/search/search_state.h"
#include "data/services/search/streaming_search_hits.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "presentation/screens/search/search_hand_over_policy.h"
#include "presentation/screens/search/search_results_controller.h"
#include "features/apple_music/data/apple_music_song_actions.h"
#include "providers/search_provider.h"

namespace {
StreamingSongSheetRequest sheetRequest(const MusicModel& song, const QString& songId) {
    return {.songId = songId,
            .title = song.displayTitle(),
            .artist = SearchHandOverPolicy::displayArtist(song),
            .album = SearchHandOverPolicy::displayAlbum(song),
            .artwork = song.coverArt.value_or(QString()).trimmed(),
            .isFavorite = false,
            .showFavoriteAction = false};
}
}  // namespace

void SearchResultsController::showStreamingMore(const QString& key) {
    if (const auto hit = hitFor(key)) showStreamingMoreOf(hit->source, hit->song);
}

void SearchResultsController::showStreamingMoreOf(SearchMusicSource source, const MusicModel& song) {
    if (source == SearchMusicSource::Netease) Async::startDetached(runNeteaseMore(song), "search netease more");
    else if (source == SearchMusicSource::Kugou) Async::startDetached(runKugouMore(song), "search kugou more");
    else if (source == SearchMusicSource::AppleMusic) emit appleOptionsRequested(openAppleSheet(song));
}

QVariantList SearchResultsController::openAppleSheet(const MusicModel& song) {
    m_appleSheetSong = song;
    // The recent list's five entries; a search hit offers no Remove.
    return AppleSongSheetEntries::options(AppleSongSheetEntries::optionKeys(true, false));
}

void SearchResultsController::chooseAppleOption(const QString& key) {
    Async::startDetached(runAppleOption(m_appleSheetSong, key), "search apple music more");
}

QCoro::Task<> SearchResultsController::runAppleOption(MusicModel song, QString key) {
    QPointer<SearchResultsController> self(this);
    static AppleMusicSongActions unavailable;
    AppleMusicSongActions* found = m_services ? m_services->songActions().appleMusic : nullptr;
    AppleMusicSongActions& apple = found ? *found : unavailable;
    if (key == u"artist" || key == u"album") {
        const auto item = key == u"album"
                              ? SearchHandOverPolicy::appleAlbumOf(song, laneRecords(SearchMusicSource::AppleMusic, 1))
                              : SearchHandOverPolicy::appleArtistOf(song, laneRecords(SearchMusicSource::AppleMusic, 2));
        if (!item) {
            emit toastRequested(QString(), key == u"album" ? kNoAlbumInfo : kNoArtistInfo);
            co_return;
        }
        Outcome<> opened;
        try {
            opened = key == u"album" ? co_await apple.openAlbum(*item) : co_await apple.openArtist(*item);
        } catch (const std::exception& e) {
            qCWarning(lcUi).noquote() << QStringLiteral("SearchScreen: Apple Music 歌曲操作失败: ") + QString::fromUtf8(e.what());
            opened = Failure{OutcomeKind::Failed, QString::fromUtf8(e.what())};
        }
        if (self && !opened.ok()) emit toastRequested(kSongActionsUnavailable, QString());
        co_return;
    }
    const QList<AppleMusicQueueTrack> track = SearchHandOverPolicy::appleQueue({song});
    const QString text = co_await AppleSongSheetEntries::run(
        this, apple, key, track.value(0), {QStringLiteral("添加到资料库失败"), QStringLiteral("添加到我的歌单失败")});
    if (self && !text.isEmpty()) emit toastRequested(QString(), text);
}

QCoro::Task<> SearchResultsController::runNeteaseMore(MusicModel song) {
    QPointer<SearchResultsController> self(this);
    NetEaseSongActions* netease = m_services ? m_services->songActions().netease : nullptr;
    if (!netease || !m_search) {
        emit toastRequested(kSongActionsUnavailable, QString());
        co_return;
    }
    Outcome<> opened;
    try {
        const auto choice = co_await netease->showSongActionSheet(sheetRequest(song, SearchHandOverPolicy::neteaseSongId(song)));
        if (!self || !m_search) co_return;
        if (!choice.ok()) {
            emit toastRequested(kSongActionsUnavailable, QString());
            co_return;
        }
        if (choice.value() == StreamingSongSheetChoice::kAlbum) {
            const auto album = SearchHandOverPolicy::neteaseAlbumOf(song, laneRecords(SearchMusicSource::Netease, 1));
            if (!album) {
                emit toastRequested(QString(), kNoAlbumInfo);
                co_return;
            }
            opened = co_await netease->openAlbum(*album);
        } else if (choice.value() == StreamingSongSheetChoice::kArtist) {
            const auto artist = SearchHandOverPolicy::neteaseArtistOf(song, laneRecords(SearchMusicSource::Netease, 2));
            if (!artist) {
                emit toastRequested(QString(), kNoArtistInfo);
                co_return;
            }
            opened = co_await netease->openArtist(*artist);
        }
    } catch (const std::exception& e) {
        qCWarning(lcUi).noquote() << QStringLiteral("SearchScreen: 网易云歌曲操作失败: ") + QString::fromUtf8(e.what());
        opened = Failure{OutcomeKind::Failed, QString::fromUtf8(e.what())};
    }
    if (self && !opened.ok()) emit toastRequested(kSongActionsUnavailable, QString());
}

QCoro::Task<> SearchResultsController::runKugouMore(MusicModel song) {
    QPointer<SearchResultsController> self(this);
    QPointer<SearchProvider> search = m_search;
    KugouSongActions* kugou = m_services ? m_services->songActions().kugou : nullptr;
    if (!kugou || !search) {
        emit toastRequested(kSongActionsUnavailable, QString());
        co_return;
    }
    const QString songId = SearchHandOverPolicy::kugouSongId(song);
    Outcome<> opened;
    try {
        const auto choice = co_await kugou->showSongActionSheet(sheetRequest(song, songId));
        if (!self || !search) co_return;
        if (!choice.ok()) {
            emit toastRequested(kSongActionsUnavailable, QString());
            co_return;
        }
        const bool album = choice.value() == StreamingSongSheetChoice::kAlbum;
        if (!album && choice.value() != StreamingSongSheetChoice::kArtist) co_return;
        // The hit's own name, not the placeholder shown for none: that is no album or singer to look up.
        const QString name = (album ? song.album : song.artist).value_or(QString()).trimmed();
        const char* field = album ? "albumName" : "singerName";
        QList<QJsonObject> matches =
            name.isEmpty() ? QList<QJsonObject>{}
                           : SearchHandOverPolicy::kugouNamed(laneRecords(SearchMusicSource::Kugou, album ? 1 : 2), field, name);
        if (matches.isEmpty() && !name.isEmpty()) {
            // Not among the hits: one small search by the name; its failure counts as no match.
            StreamingSearch& lane =
                search->state().streamingServices().search(SearchMusicSourceRules::sourceKind(SearchMusicSource::Kugou));
            const auto found = co_await lane.searchPage(album ? StreamingSearchKind::Albums : StreamingSearchKind::Artists,
                                                        name, lane.firstPage(), kKugouLookupSize);
            if (!self) co_return;
            if (found) matches = SearchHandOverPolicy::kugouNamed(StreamingSearchHits::recordsOf(found->hits), field, name);
        }
        if (matches.isEmpty()) {
            emit toastRequested(QString(), album ? kKugouAlbumMissing : kKugouSingerMissing);
            co_return;
        }
        const QJsonObject& match = matches.first();
        const QString singer = match.value(QLatin1String("singerName")).toString();
        if (album) opened = co_await kugou->openAlbum(songId, song.displayTitle(), match.value("albumName").toString(), singer);
        else opened = co_await kugou->openSinger(songId, song.displayTitle(), singer);
    } catch (const std::exception& e) {
        qCWarning(lcUi).noquote() << QStringLiteral("SearchScreen: 酷狗歌曲操作失败: ") + QString::fromUtf8(e.what());
        opened = Failure{OutcomeKind::Failed, QString::fromUtf8(e.what())};
    }
    if (self && !opened.ok()) emit toastRequested(kSongActionsUnavailable, QString());
}
