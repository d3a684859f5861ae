/*
 * Builds QQ Music's service in one of two forms and hands its pieces to the rest of the app. The
 * pieces live together in one Parts object that both forms create; its full flag decides whether
 * most accessors give them out or answer null, and which hand-over the search plays through. With
 * a player, the constructor also watches for a change of player, which ends the pending play mark
 * and drops the state of the pages still alive. The profile functions at the end fill in names,
 * routes, icons and sections as plain data, then add callbacks into the live service.
 */
#include "features/qq_music/qq_music_service.h"
#include "app_localizations.h"
#include "core/async/clock.h"
#include "data/services/device_api/api_service.h"
#include "core/log/log_categories.h"
#include "data/services/search/streaming_search_checks.h"
#include "data/services/session/current_device_source.h"
#include "data/services/streaming/streaming_service_profile.h"
#include <QPointer>
#include "features/qq_music/application/qq_music_favorite_client.h"
#include "features/qq_music/application/qq_music_home_provider.h"
#include "features/qq_music/application/qq_music_hub.h"
#include "features/qq_music/application/qq_music_page_requests.h"
#include "features/qq_music/application/qq_music_now_playing.h"
#include "features/qq_music/application/qq_music_player_hand_over.h"
#include "features/qq_music/application/qq_music_search_client.h"
#include "features/qq_music/application/qq_music_recent_song_actions.h"
#include "features/qq_music/data/qq_music_favorite_source.h"
#include "features/qq_music/presentation/qq_music_screens.h"
#include "features/qq_music/qq_music_feedback_marking.h"

// Members are constructed in the order they are declared and destroyed in reverse, and later ones
// are given earlier ones: marking takes feedback, control takes client and marking, recentActions
// takes screens. A new member has to stand below everything its constructor is given.
struct QqMusicService::Parts {
    // In the initialiser list, clock means the parameter; the member of that name is declared
    // further down and is not yet bound when feedback and checks need it.
    Parts(ApiService& transport, Clock& clock)
        : api(transport), client(api, clock), feedback(clock), marking(feedback), control(client, marking),
          handOver(control, nullptr), checks(clock), searchClient(client), favoriteClient(client),
          favoriteSource(favoriteClient, clock), hub(control), screens(client, control), recentActions(screens, client),
          clock(clock) {
        // These links wait for the body because they point to members built after their receivers.
        // Screens and recentActions need each other: recentActions takes screens when built, and
        // screens gets recentActions back here.
        handOver.useSongSheets(&screens);
        hub.useSongActions(&recentActions, &screens);
        screens.useSongActions(&recentActions);
    }
    QqMusicApi api;
    QqMusicClient client;
    StreamingPlayFeedback feedback;  // the play path's one pending play
    QqMusicFeedbackMarking marking;
    QqMusicDeviceControl control;
    QqMusicPlayerHandOver handOver;
    StreamingSearchChecks checks;
    QqMusicSearchClient searchClient;
    QqMusicFavoriteClient favoriteClient;
    QqMusicFavoriteSource favoriteSource;
    QqMusicHub hub;
    QqMusicScreens screens;
    QqMusicRecentSongActions recentActions;
    std::unique_ptr<QqMusicProviderNowPlaying> nowPlaying;
    QList<QPointer<QqMusicHomeProvider>> homes;  // the pages' states still alive
    Clock& clock;
    QString playerKey;
    bool full = false;
};

// The flag full stays false, so accessors such as hub() and client() answer null although their
// objects exist. The search is the one from the member initialiser and gets the "not available"
// hand-over.
QqMusicService::QqMusicService(ApiService& api) : m_parts(std::make_shared<Parts>(api, api.clock())) {
    m_quality = std::make_unique<QqMusicQuality>(m_parts->client);
    m_search->useResultsControls(m_noHandOver);
}

QqMusicService::QqMusicService(ApiService& api, Clock& clock, CurrentDeviceSource& player)
    : m_parts(std::make_shared<Parts>(api, clock)) {
    // Must come before useSearch() below, which reads the flag to choose between the real
    // hand-over and m_noHandOver.
    m_parts->full = true;
    m_quality = std::make_unique<QqMusicQuality>(m_parts->client);
    // The service's own pages open through the road the registry gives it.
    const auto road = [this] { return pages(); };
    m_parts->handOver.usePages(road);
    m_parts->hub.usePages(road);
    m_parts->recentActions.usePages(road);
    auto search = std::make_unique<QqMusicSearch>(m_parts->searchClient, m_parts->checks);
    // Done before the move, as search is null afterwards.
    search->keepAliveWhileChecking(m_parts);
    useSearch(std::move(search));
    // A mark of the last player's song means nothing on the next one.
    const auto keyOf = [&player] {
        // Address A, port 1 and serial S give "A:1:S"; without a serial the key is "A:1:". A
        // serial that becomes known later therefore also counts as another player.
        const CurrentDevice d = player.currentDeviceValue();
        return d.address + u':' + QString::number(d.port) + u':' + d.serial.value_or(QString());
    };
    // Recorded before observing, so a first notice about the same player changes nothing.
    m_parts->playerKey = keyOf();
    // The connection ends with the feedback object, which lives in the parts.
    player.observeCurrentDevice(&m_parts->feedback, [parts = m_parts.get(), keyOf] {
        // The callback holds a plain pointer to the parts: a shared one, kept by a connection that
        // lives as long as they do, would stop them from ever being freed.
        const QString key = keyOf();
        // A notice that leaves address, port and serial as they were keeps the mark and the pages'
        // state.
        if (key == parts->playerKey) return;
        parts->playerKey = key;
        if (parts->control.pending())
            qCInfo(lcDeviceApi).noquote() << QStringLiteral("[QqMusicService] player changed: preparing mark dropped");
        // Runs whether or not a play is pending; the check above only decides about the log line.
        parts->control.endPending();
        // Pages own their states and may have destroyed some since, so the emptied pointers go
        // before the loop calls through the rest.
        parts->homes.removeIf([](const QPointer<QqMusicHomeProvider>& h) { return h.isNull(); });
        for (const QPointer<QqMusicHomeProvider>& home : std::as_const(parts->homes)) home->drop();
    });
}

// Gives up the service's share of the parts; they are destroyed with the last share, which may be
// later.
QqMusicService::~QqMusicService() = default;

// Never null, unlike the accessors below: without a player it gives the plain base object.
StreamingFavorites* QqMusicService::favorites() {
    if (m_parts->full) return &m_parts->favoriteSource;
    return &m_favorites;
}
StreamingHub* QqMusicService::hub() { return m_parts->full ? &m_parts->hub : nullptr; }
// The same object as hub(), seen through its other interface.
StreamingQueuePlayer* QqMusicService::queuePlayer() { return m_parts->full ? &m_parts->hub : nullptr; }
StreamingSongActions* QqMusicService::songActions() { return m_parts->full ? &m_parts->recentActions : nullptr; }
QqMusicScreens* QqMusicService::screens() { return m_parts->full ? &m_parts->screens : nullptr; }
// Not bound to full: the screens exist in both forms and take the toasts either way.
void QqMusicService::useToasts(ToastUtils& toasts) { m_parts->screens.useToasts(toasts); }
QqMusicClient* QqMusicService::client() { return m_parts->full ? &m_parts->client : nullptr; }
QqMusicDeviceControl* QqMusicService::deviceControl() { return m_parts->full ? &m_parts->control : nullptr; }
Clock& QqMusicService::clock() { return m_parts->clock; }
StreamingPlayFeedback* QqMusicService::playFeedback() { return m_parts->full ? &m_parts->feedback : nullptr; }

std::unique_ptr<QqMusicHomeProvider> QqMusicService::createHomeProvider(QObject* parent) {
    if (!m_parts->full) return nullptr;
    auto home = std::make_unique<QqMusicHomeProvider>(m_parts->client, parent);
    // Pruned on each creation too, so the list does not grow with closed pages while the player
    // stays the same.
    m_parts->homes.removeIf([](const QPointer<QqMusicHomeProvider>& h) { return h.isNull(); });
    m_parts->homes.append(home.get());
    return home;
}

// The search must not be null, as it is used at once. The assignment destroys the previous one, so
// a pointer obtained earlier from search() is no longer valid.
void QqMusicService::useSearch(std::unique_ptr<QqMusicSearch> search) {
    m_search = std::move(search);
    if (m_parts->full) m_search->useResultsControls(m_parts->handOver);
    else m_search->useResultsControls(m_noHandOver);
}

void QqMusicService::useNowPlaying(const MusicProvider& music) {
    // The parts own this reader and the hand-over gets only a pointer. A second call destroys the
    // earlier reader here, so the next line must follow to replace that pointer.
    m_parts->nowPlaying = std::make_unique<QqMusicProviderNowPlaying>(music);
    m_parts->handOver.useNowPlaying(m_parts->nowPlaying.get());
}

namespace {
// The player's own rows of it, however spelled, give way to one row of this app's; its HD app too
// shows as QQ Music on Home. Its one picture: its rows, its quick app and the player's source.
void describeQqMusicEntry(StreamingServiceProfile::Entry& entry) {
    const QString icon = u"assets/images/apps/app_icon_qq_music.svg"_qs;
    entry.ownRowName = u"QQ音乐"_qs;
    entry.pageRoute = u"QqMusicPage"_qs;
    entry.appRows = {{u"QQ音乐HD"_qs, icon, u"QQ音乐HD"_qs, u"QQ Music HD"_qs},
                     {u"QQ音乐"_qs, icon, u"QQ音乐"_qs, u"QQ Music"_qs}};
    entry.greaterChinaOnlyApps = {u"QQ音乐"_qs, u"QQ音乐HD"_qs};
    entry.quickApps = {u"qq音乐"_qs, u"qqmusic"_qs};
    entry.namedQuickApps = {u"qq音乐hd"_qs, u"qq音乐"_qs};
    entry.quickAppTableNames = {{u"qq音乐hd"_qs, u"QQ音乐HD"_qs}, {u"qq音乐"_qs, u"QQ音乐"_qs}};
    entry.sourceAliases = {u"com.tencent.qqmusicpad"_qs, u"com.tencent.qqmusic"_qs, u"qqmusic"_qs, u"qq music"_qs,
                           u"qq音乐"_qs};
    entry.sourceIcons = {{u"com.tencent.qqmusicpad"_qs, icon}, {u"com.vessany.qqmusic"_qs, icon}};
    // The same text as sourceKind() returns; change both together.
    entry.sourceEntryName = u"qqMusic"_qs;
    entry.sourceEntryLabel = u"QQ音乐"_qs;
}
}  // namespace

// Static and free of callbacks, so it can fill a profile without a service instance.
void QqMusicService::describeIdentity(StreamingServiceProfile& profile) {
    describeQqMusicEntry(profile.entry);
    // However spelled, but not its HD app's row.
    profile.apps = {{u"qq音乐"_qs, u"qqmusic"_qs},
                    StreamingAppMatch::Fold::ignoringCaseSpaceAndDashes,
                    {u"qq音乐"_qs, u"qq music"_qs, u"qqmusic"_qs}};
    using T = FavoriteResourceType;
    using R = FavoriteMembershipRole;
    profile.displayName = u"QQ音乐"_qs;
    profile.otherName = u"QQ Music"_qs;
    profile.accent = u"#00F285"_qs;
    profile.logo = u"assets/images/apps/app_icon_qq_music.svg"_qs;
    StreamingServiceProfile::FavoritesTab& tab = profile.favorites;
    tab.searchRoute = u"QqMusicSearchPage"_qs;
    tab.greaterChinaOnly = true;
    tab.greaterChinaOrder = 1;
    // Its lists are read through the player without the app.
    tab.needsApp = false;
    // Playlists appear twice and differ by role: owned for the created ones, saved for the
    // collected ones. Liked songs are the one section with the liked role.
    tab.sections = {
        {u"qq_created_playlists"_qs, u"自建歌单"_qs, T::playlist, R::owned, S::favoritesSectionCreatedPlaylistsKey()},
        {u"qq_liked_songs"_qs, u"我喜欢的音乐"_qs, T::song, R::liked, S::favoritesSectionLikedSongsKey()},
        {u"qq_collected_playlists"_qs, u"收藏歌单"_qs, T::playlist, R::saved, S::favoritesSectionSavedPlaylistsKey()},
        {u"qq_albums"_qs, u"收藏专辑"_qs, T::album, R::saved, u"homeSectionAlbums"_qs},
        {u"qq_artists"_qs, u"关注歌手"_qs, T::artist, R::saved, u"favoriteSectionFollowedArtists"_qs}};
}

void QqMusicService::describe(StreamingServiceProfile& profile) {
    // Plain data first; the callbacks below capture this, so they must not be called once the
    // service is gone.
    describeIdentity(profile);
    // Its rows read the player's song from the music state; its sheets toast in the window.
    profile.nowPlaying = [this](const MusicProvider& music) { useNowPlaying(music); };
    profile.toasts = [this](ToastUtils& toasts) { useToasts(toasts); };
    // Its preparing mark ends on its own clock (the player's report, a refusal, 30 s): lists of its
    // songs outside its own pages (the search results) draw it again then.
    profile.playFeedback = [this] { return playFeedback(); };
    profile.feedbackMarksLists = true;
}
