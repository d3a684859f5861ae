/*
 * Presents the home provider's state as row models for a tab and turns taps into routes, playback
 * or messages. The provider's changed signal is relayed as this object's own, which refills the
 * lanes, the showcases and the load state; a track change in the player refreshes the showcases
 * alone. Getters and index-based actions read the provider's state directly through state(), which
 * falls back to an empty state, so they work before a section is set. Reloads go to the provider
 * as detached tasks, and their results come back through the same signal.
 */
#include "features/kugou_music/presentation/kugou_recommend_tab_controller.h"
#include "presentation/widgets/streaming/streaming_failure_text.h"
#include "features/kugou_music/presentation/kugou_free_songs.h"
#include "features/kugou_music/application/kugou_music_home_provider.h"
#include "features/kugou_music/data/kugou_device_control_service.h"
#include "features/kugou_music/kugou_music_service.h"
#include "features/kugou_music/presentation/kugou_section_cards.h"
#include "features/kugou_music/presentation/kugou_list_rows.h"
#include "features/kugou_music/presentation/kugou_section_rules.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "providers/music_provider.h"

namespace {
const QString kMissingContent = QStringLiteral("内容信息缺失，暂时无法打开");
const QString kPlayFailed = QStringLiteral("歌曲播放失败");

// Goes through the section's card form first, so the four card lanes get rows of the same shape.
QList<StreamingRow> kugouRecommendCards(const QList<KugouCollectionItem>& items) {
    QList<StreamingRow> out;
    for (const KugouCollectionItem& item : items) out << KugouSectionCards::rowOf(KugouSectionCards::cardOf(item));
    return out;
}

}  // namespace

// Wires the refresh chain. One changed signal first raises showcasesChanged, which runs
// syncShowcases, then runs syncLanes and syncHomeState. Because showcasesChanged can also be
// raised alone, a new playing track doesn't rebuild the banners and album lanes.
KugouRecommendTabController::KugouRecommendTabController(QObject* parent) : QObject(parent) {
    connect(this, &KugouRecommendTabController::changed, this, &KugouRecommendTabController::showcasesChanged);
    connect(this, &KugouRecommendTabController::changed, this, &KugouRecommendTabController::syncLanes);
    connect(this, &KugouRecommendTabController::showcasesChanged, this, &KugouRecommendTabController::syncShowcases);
    connect(this, &KugouRecommendTabController::changed, this, &KugouRecommendTabController::syncHomeState);
    connect(&m_homeState, &StreamingLoadState::retryRequested, this, &KugouRecommendTabController::retryHome);
    m_homeState.setEmptyText(QStringLiteral("暂无推荐数据"));
}

void KugouRecommendTabController::setMusic(MusicProvider* music) {
    if (m_music == music) return;
    // Drops the former player's connection first, so its track changes no longer refresh the
    // showcases.
    disconnect(m_musicConnection);
    m_music = music;
    // Only the showcases mark the playing song: nothing else rebuilds when it changes.
    if (music) m_musicConnection = connect(music, &MusicProvider::listTrackChanged, this, &KugouRecommendTabController::showcasesChanged);
    emit musicChanged();
    emit showcasesChanged();
}

void KugouRecommendTabController::setSection(KugouMusicPageController* section) {
    if (m_section == section) return;
    disconnect(m_changed);
    m_section = section;
    // Follows the provider rather than just the section: whenever the section's state changes, the
    // old provider connection is dropped and the present provider, if there is one, is connected.
    // Without the disconnect, repeated state changes would stack connections and relay one change
    // several times.
    auto hook = [this] {
        disconnect(m_changed);
        if (KugouMusicHomeProvider* p = m_section ? m_section->provider() : nullptr)
            m_changed = connect(p, &KugouMusicHomeProvider::changed, this, &KugouRecommendTabController::changed);
        emit changed();
    };
    if (m_section) connect(m_section, &KugouMusicPageController::sectionStateChanged, this, hook);
    // Run once by hand, because the section may already hold a provider and would then send no
    // signal for it. With a null section this still emits changed, which empties the lanes.
    hook();
    emit sectionChanged();
}

namespace {
// A static object, so state() can return a reference that stays valid when there is no provider.
const KugouMusicHomeProvider::State& kugouRecommendEmpty() {
    static const KugouMusicHomeProvider::State empty;
    return empty;
}
}  // namespace
const KugouMusicHomeProvider::State& KugouRecommendTabController::state() const {
    return m_section && m_section->provider() ? m_section->provider()->state() : kugouRecommendEmpty();
}

void KugouRecommendTabController::syncLanes() {
    QList<StreamingRow> banners;
    for (const KugouBannerItem& b : state().banners) {
        // The resolved image goes into both the row's cover and its record, so the two can't
        // differ.
        const QString image = KugouSectionRules::imageSource(b.imageUrl);
        StreamingRow row;
        row.title = b.title;
        row.cover = image;
        row.record = QVariantMap{{"title", b.title}, {"image", image}};
        banners << row;
    }
    m_banners.setRows(std::move(banners));
    m_hotAlbums.setRows(kugouRecommendCards(state().hotAlbums));
    m_editorPicks.setRows(kugouRecommendCards(state().editorPicks));
    m_curatedAlbums.setRows(kugouRecommendCards(state().perfectionAlbums));
    m_highlights.setRows(kugouRecommendCards(state().recommendPlaylists));
}

void KugouRecommendTabController::syncShowcases() {
    QList<StreamingRow> out;
    // Read once for the whole pass, so all tracks are compared with the same playback state.
    // Without a player, each track is marked as not playing.
    const std::optional<PlaybackReads> reads = m_music ? std::optional(m_music->reads()) : std::nullopt;
    for (const KugouPlaylistShowcase& s : state().playlistShowcases) {
        QVariantMap card = KugouSectionCards::showcaseOf(s);
        QVariantList tracks = card.value(QStringLiteral("tracks")).toList();
        // A preview carries no song id: title and artist alone name the song playing.
        for (QVariant& t : tracks) {
            // toMap and toList return copies, so the changed track has to be written back into the
            // list, and the list into the card below; otherwise the marks would be lost.
            QVariantMap track = t.toMap();
            track.insert(QStringLiteral("playing"),
                         reads && reads->isCurrentSongMatch(track.value("artist").toString(), track.value("title").toString()));
            t = track;
        }
        card.insert(QStringLiteral("tracks"), tracks);
        out << KugouListRows::rowOf(card);
    }
    m_showcases.setRows(std::move(out));
}
bool KugouRecommendTabController::loading() const { return state().isHomeLoading; }
// A typed failure wins and is worded for the load state's locale. Only without one is the plain
// error text used, trimmed; an empty result means there is no error to show.
QString KugouRecommendTabController::errorText() const {
    const auto& failure = state().homeFailure;
    if (!failure) return state().homeError.value_or(QString()).trimmed();
    return StreamingFailureText::message(*failure, m_homeState.localeName());
}

// Visible once a snapshot has arrived and until the entry is dismissed, whether or not the songs
// themselves have loaded or failed.
bool KugouRecommendTabController::freeSongsVisible() const {
    const auto& s = state();
    return s.hasMineSnapshot && !s.freeSongsDismissed;
}
bool KugouRecommendTabController::freeSongsLoaded() const { return state().freeSongs.has_value(); }
bool KugouRecommendTabController::freeSongsFailed() const { return state().freeSongsError.has_value(); }
// Gives an empty row while there is no payload. The songs stay out of the row; only their number
// goes into its record, as songCount.
StreamingRow KugouRecommendTabController::freeSongs() const {
    const auto& payload = state().freeSongs;
    if (!payload) return {};
    StreamingRow zone;
    zone.title = payload->title;
    zone.cover = KugouSectionRules::imageSource(payload->imageUrl);
    zone.subtitle = payload->intro;
    zone.record = QVariantMap{{"songCount", payload->songs.size()}};
    return zone;
}

// Leaves the free songs out on purpose of the count: syncHomeState needs to tell a home with
// nothing recommended from one where just the free-songs block shows.
bool KugouRecommendTabController::hasRecommendations() const {
    const auto& s = state();
    return !s.banners.isEmpty() || !s.hotAlbums.isEmpty() || !s.editorPicks.isEmpty() || !s.perfectionAlbums.isEmpty() ||
           !s.playlistShowcases.isEmpty() || !s.recommendPlaylists.isEmpty();
}

bool KugouRecommendTabController::hasContent() const { return freeSongsVisible() || hasRecommendations(); }

// The order of the branches matters. Recommendations already held win over a failed or running
// reload, so they stay on screen. An error counts only when no load is running, so a retry goes
// back to the loading state. A missing section or provider counts as loading, not as empty. What
// remains is a finished load without recommendations, reported as 1 if the free-songs block shows
// and as 0 otherwise.
void KugouRecommendTabController::syncHomeState() {
    // The free-songs block keeps its own state: a home that failed shows its failure under it.
    if (hasRecommendations()) m_homeState.finish(1);
    else if (!errorText().isEmpty() && !loading()) {
        // The kit words the fault as every streaming page does.
        const Failure failure = state().homeFailure.value_or(Failure{OutcomeKind::Failed, errorText()});
        // The provider's changed signal can arrive again with the same failure, so fail is called
        // only when the kind or the message differs from the one already shown.
        if (!m_homeState.failed() || m_homeState.failure().kind != failure.kind || m_homeState.failure().message != failure.message)
            m_homeState.fail(failure);
    }
    else if (loading() || !m_section || !m_section->provider()) m_homeState.begin();
    else m_homeState.finish(freeSongsVisible() ? 1 : 0);
}

void KugouRecommendTabController::retryHome() {
    KugouMusicHomeProvider* p = m_section ? m_section->provider() : nullptr;
    if (!p) return;
    Async::startDetached(p->loadHomeRecommend(true), "kugou recommend retry");
    // One Retry for the tab: a free-songs lane that failed beside the home reads again too.
    if (freeSongsVisible() && freeSongsFailed()) retryFreeSongs();
}

// Expects the caller to have checked the index. When albumPage can't build the page's properties
// from the item and its album id, a message is shown and no route is opened.
void KugouRecommendTabController::openAlbumOf(const KugouCollectionItem& item) {
    if (const auto props = KugouSectionCards::albumPage(item, item.albumId.value_or(QString())))
        emit openRoute(QStringLiteral("KugouAlbumDetailPage"), *props);
    else
        emit message(QStringLiteral("专辑信息缺失，暂时无法打开"));
}

void KugouRecommendTabController::openHotAlbum(int index) {
    const auto& list = state().hotAlbums;
    // The index comes from a view and the list may have been replaced since, so one out of range
    // is ignored. The other index-based actions do the same.
    if (index >= 0 && index < list.size()) openAlbumOf(list.at(index));
}

void KugouRecommendTabController::openCuratedAlbum(int index) {
    const auto& list = state().perfectionAlbums;
    if (index >= 0 && index < list.size()) openAlbumOf(list.at(index));
}

void KugouRecommendTabController::playCuratedAlbum(int index) {
    const auto& list = state().perfectionAlbums;
    if (index >= 0 && index < list.size()) playFeature(list.at(index));
}

void KugouRecommendTabController::openHighlight(int index) {
    const auto& list = state().recommendPlaylists;
    if (index < 0 || index >= list.size()) return;
    const KugouCollectionItem& item = list.at(index);
    const QString id = item.playlistId.value_or(QString()).trimmed();
    if (id.isEmpty()) {
        emit message(QStringLiteral("歌单信息缺失，暂时无法打开"));
        return;
    }
    // A blank description counts as none, so the page gets the subtitle instead.
    const QString intro = item.description && !item.description->trimmed().isEmpty() ? *item.description : item.subtitle;
    emit openRoute(QStringLiteral("KugouPlaylistDetailPage"), KugouSectionCards::playlistPage(id, item.title, item.coverUrl, intro));
}

void KugouRecommendTabController::playHighlight(int index) {
    const auto& list = state().recommendPlaylists;
    if (index >= 0 && index < list.size()) playFeature(list.at(index));
}

void KugouRecommendTabController::openShowcase(int index) {
    const auto& list = state().playlistShowcases;
    if (index < 0 || index >= list.size()) return;
    const KugouPlaylistShowcase& s = list.at(index);
    if (s.playlistId.trimmed().isEmpty()) {
        emit message(QStringLiteral("歌单信息缺失，暂时无法打开"));
        return;
    }
    emit openRoute(QStringLiteral("KugouPlaylistDetailPage"),
                   KugouSectionCards::playlistPage(s.playlistId, s.title, s.coverUrl, s.subtitle));
}

// Opens a pick by its resource type: 2 plays a song, 3 opens a playlist, 4 an album and 5 a
// singer. Cases that succeed return; those lacking data break out of the switch and, like unknown
// types, end in the missing-content message.
void KugouRecommendTabController::openPick(int index) {
    const auto& list = state().editorPicks;
    if (index < 0 || index >= list.size()) return;
    const KugouCollectionItem& item = list.at(index);
    QString target;
    // The first id that isn't blank wins, in the order resource, album, playlist. With a resource
    // id of "  " and an album id of "88", the target is "88".
    for (const auto& id : {item.resourceId, item.albumId, item.playlistId})
        if (id && !id->trimmed().isEmpty()) {
            target = id->trimmed();
            break;
        }
    switch (item.resourceType) {
    // No check for an empty target here: playSong makes it and shows the same message.
    case 2: playSong(item, target); return;
    case 3:
        if (target.isEmpty()) break;
        emit openRoute(QStringLiteral("KugouPlaylistDetailPage"),
                       KugouSectionCards::playlistPage(target, item.title, item.coverUrl,
                                                       item.description.value_or(item.subtitle)));
        return;
    case 4:
        if (const auto props = KugouSectionCards::albumPage(item, target)) {
            emit openRoute(QStringLiteral("KugouAlbumDetailPage"), *props);
            return;
        }
        break;
    case 5:
        if (target.isEmpty()) break;
        emit openRoute(QStringLiteral("KugouSingerDetailPage"),
                       {{"singerId", target}, {"singerName", item.title}, {"singerImagePath", item.coverUrl},
                        {"intro", item.description && !item.description->trimmed().isEmpty() ? *item.description : item.subtitle}});
        return;
    default: break;
    }
    emit message(kMissingContent);
}

void KugouRecommendTabController::playPick(int index) {
    const auto& list = state().editorPicks;
    if (index >= 0 && index < list.size()) playFeature(list.at(index));
}

// Plays an item in place instead of opening its page. Type 2 is a single song and goes by its
// resource id alone, without the fallback to other ids that openPick has. Other types need a
// collection from featurePlay; without one, the missing-content message appears.
void KugouRecommendTabController::playFeature(const KugouCollectionItem& item) {
    if (item.resourceType == 2) {
        playSong(item, item.resourceId.value_or(QString()));
        return;
    }
    const auto play = KugouSectionCards::featurePlay(item);
    if (!play) {
        emit message(kMissingContent);
        return;
    }
    KugouMusicDeviceControlService* device = m_section && m_section->service() ? m_section->service()->deviceControl() : nullptr;
    // The item is a reference into the provider's state, so the lambda captures copies of the
    // title, the cover and the play data and doesn't depend on that state.
    const QString title = item.title;
    const QString cover = item.coverUrl;
    KugouSectionCards::play(device, this,
                            [play = *play, title, cover](KugouMusicDeviceControlService& d) {
                                return d.playCollection(play.card, title, cover, play.source);
                            },
                            kPlayFailed, KugouSectionCards::sayer(this));
}

// Queues the song as a list of one, starting at index 0, with the recommend section as its source.
// A blank id is turned away before the device is asked.
void KugouRecommendTabController::playSong(const KugouCollectionItem& item, const QString& songId) {
    if (songId.trimmed().isEmpty()) {
        emit message(kMissingContent);
        return;
    }
    KugouMusicDeviceControlService* device = m_section && m_section->service() ? m_section->service()->deviceControl() : nullptr;
    const KugouDeviceTrack track = KugouSectionCards::pickSong(item, songId);
    KugouSectionCards::play(device, this,
                            [track](KugouMusicDeviceControlService& d) {
                                return d.playTrackList({track}, 0, KugouDeviceSource{QStringLiteral("recommend"), {}, QStringLiteral("推荐"), {}});
                            },
                            kPlayFailed, KugouSectionCards::sayer(this));
}

// Logs each refused route, but tells the user only about the activity page.
void KugouRecommendTabController::routeRefused(const QString& route) {
    qCInfo(lcUi).noquote() << QStringLiteral("[KugouRecommendTab] page not opened: ") + route;
    if (route == u"KugouActivityWebPage") emit catalogueMessage(QStringLiteral("kugouBannerOpenFailed"));
}

// Sorts a banner by jump type first: 1 opens a web page, 0 leads to content inside the app, and
// other values get the unsupported message. For type 0 the resource type then chooses between
// song, playlist, album and singer. A banner with jump type 0, resource type 4 and id " 77 " opens
// the album page with albumId "77".
void KugouRecommendTabController::openBanner(int index) {
    const auto& list = state().banners;
    if (index < 0 || index >= list.size()) return;
    // Copied, not referenced, so the banner stays intact even if a handler of the signals below
    // leads to the provider's list being replaced.
    const KugouBannerItem b = list.at(index);
    if (b.jumpType == 1) {
        // The address has to pass isActivityUrlAllowed before the page is opened; otherwise only
        // the invalid-link message goes out.
        if (!KugouSectionRules::isActivityUrlAllowed(b.jumpUrl)) {
            emit catalogueMessage(QStringLiteral("kugouBannerLinkInvalid"));
            return;
        }
        emit openRoute(QStringLiteral("KugouActivityWebPage"), {{"url", b.jumpUrl.trimmed()}, {"title", b.title.trimmed()}});
        return;
    }
    if (b.jumpType != 0) {
        emit catalogueMessage(QStringLiteral("kugouBannerUnsupportedTarget"));
        return;
    }
    const QString id = b.resourceId.trimmed();
    const QString missing = QStringLiteral("轮播内容信息缺失，暂时无法打开");
    if (id.isEmpty()) {
        emit message(missing);
        return;
    }
    switch (b.resourceType) {
    case 2: {
        KugouDeviceTrack track;
        track.id = id;
        track.title = b.title;
        track.artist = b.subtitle;
        track.coverUrl = b.imageUrl;
        KugouMusicDeviceControlService* device = m_section && m_section->service() ? m_section->service()->deviceControl() : nullptr;
        KugouSectionCards::play(device, this,
                                [track](KugouMusicDeviceControlService& d) {
                                    return d.playTrackList({track}, 0, KugouDeviceSource{QStringLiteral("recommend"), {}, QStringLiteral("推荐轮播"), {}});
                                },
                                kPlayFailed, KugouSectionCards::sayer(this));
        return;
    }
    case 3: emit openRoute(QStringLiteral("KugouPlaylistDetailPage"), KugouSectionCards::playlistPage(id, b.title, b.imageUrl, b.subtitle)); return;
    case 4:
        // A banner carries less than an album card, so its subtitle serves as both artist and
        // intro, and the fields it can't fill are passed as empty strings.
        emit openRoute(QStringLiteral("KugouAlbumDetailPage"),
                       {{"albumId", id}, {"albumTitle", b.title}, {"albumImagePath", b.imageUrl}, {"artistName", b.subtitle},
                        {"publishTime", QString()}, {"qualityLabel", QString()}, {"intro", b.subtitle}, {"albumExtraId", QString()}});
        return;
    case 5:
        emit openRoute(QStringLiteral("KugouSingerDetailPage"),
                       {{"singerId", id}, {"singerName", b.title}, {"singerImagePath", b.imageUrl}, {"intro", b.subtitle}});
        return;
    default: emit message(missing);
    }
}

// Does nothing without a provider. The new content isn't returned here; it arrives through the
// provider's changed signal.
void KugouRecommendTabController::refresh() {
    if (KugouMusicHomeProvider* p = m_section ? m_section->provider() : nullptr)
        Async::startDetached(p->refreshRecommendations(), "kugou recommend refresh");
}

void KugouRecommendTabController::dismissFreeSongs() {
    if (KugouMusicHomeProvider* p = m_section ? m_section->provider() : nullptr) p->dismissFreeSongsEntry();
}

void KugouRecommendTabController::retryFreeSongs() {
    if (KugouMusicHomeProvider* p = m_section ? m_section->provider() : nullptr)
        Async::startDetached(p->loadFreeSongs(true), "kugou free songs retry");
}

void KugouRecommendTabController::openFreeSongs(bool autoplay) {
    // The zone the section holds shows while the page reads it afresh.
    const auto& payload = state().freeSongs;
    // Without a payload the page receives an empty row, so initialPayload always holds a
    // StreamingRow.
    emit openRoute(QStringLiteral("KugouFreeSongsPage"),
                   {{"autoplay", autoplay}, {"initialPayload", QVariant::fromValue(payload ? KugouFreeSongs::rowOf(*payload) : StreamingRow{})}});
}
#include "moc_kugou_recommend_tab_controller.cpp"
