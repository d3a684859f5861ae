/*
 * Turns the state of the shared search into rows, groups and view states, and carries a tapped hit
 * to the player. Typing passes a debounce timer on its way to runSearch; results come back as a
 * change signal, and rows are built anew from the search state at each read. A tap marks one row
 * as preparing under a fresh generation number. The playing coroutines, the guard timer and the
 * player's signals can each end that look through clearPreparing, and one that carries an older
 * generation changes nothing. There is one set of pending fields, so a single hit is preparing at
 * a time.
 */
#include "presentation/screens/search/search_results_controller.h"
#include "data/services/streaming/streaming_playback_marks.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/common/text_limits.h"
#include "core/log/log_categories.h"
#include "data/services/search/search_state.h"
#include "data/services/search/streaming_search_hits.h"
#include "data/services/streaming/spotify_deep_link_utils.h"
#include "domain/playback/playback_reads.h"
#include "domain/search/search_hit_rules.h"
#include "core/async/timed_task.h"
#include "core/log/log_redactor.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "presentation/screens/search/search_hand_over_policy.h"
#include "presentation/screens/search/search_tab_services.h"
#include "presentation/widgets/app_clock.h"
#include "presentation/widgets/streaming/streaming_row_marks.h"
#include "domain/streaming/streaming_playback_hooks.h"
#include "providers/music_provider.h"
#include "providers/search_provider.h"
#include <QJsonObject>
#include <memory>
#include <stdexcept>

namespace {
constexpr int kGroupRows = 2;
// Stands in for a missing album artist in the row's text and in its key.
const QString kUnknownArtist = QStringLiteral("未知艺术家");

// Both texts are shortened for display, which is why albumRow and artistRow add the full name
// under a field of its own.
QVariantMap collectionRow(const QString& key, const QString& title, const QString& subtitle) {
    return {{"key", key}, {"title", TextLimits::elided(title)}, {"subtitle", TextLimits::elided(subtitle)}};
}

}  // namespace

SearchResultsController::SearchResultsController(QObject* parent) : SearchResultsController(AppClock::forPages(), parent) {}

// Both timers, and the time in the request ids, come from this one clock.
SearchResultsController::SearchResultsController(Clock& clock, QObject* parent)
    : QObject(parent), m_clock(clock) {
    m_debounce = m_clock.createTimer(this);
    m_debounce->setSingleShot(true);
    connect(m_debounce.get(), &ClockTimer::timeout, this, [this] {
        // A newer edit has its own wait.
        if (m_keyword.trimmed() == m_scheduled) runSearch(m_scheduled);
    });
    // Ends a preparing look that nothing else has ended. Each beginPreparing starts it again, so
    // the generation it reads on firing is that of the newest tap.
    m_guard = m_clock.createTimer(this);
    m_guard->setSingleShot(true);
    connect(m_guard.get(), &ClockTimer::timeout, this, [this] { clearPreparing(m_pendingGeneration); });
}

SearchResultsController::~SearchResultsController() = default;

void SearchResultsController::setSearch(SearchProvider* search) {
    if (m_search == search) return;
    if (m_search) disconnect(m_search, nullptr, this, nullptr);
    // The marks are an object of their own, so disconnecting m_search does not reach them.
    disconnect(m_marksConnection);
    m_search = search;
    if (m_search) {
        connect(m_search, &SearchProvider::changed, this, &SearchResultsController::resultsChanged);
        // A service's own mark on its hits (its 30 s wait, the player's report) draws the rows again.
        m_marksConnection = connect(&m_search->state().streamingServices().playbackMarks(), &StreamingPlaybackMarks::changed,
                                    this, [this] {
                                        // Settled before the redraw, or a hit that has begun to
                                        // play would be drawn once more as not tappable.
                                        confirmPreparing();
                                        emit resultsChanged();
                                    });
    }
    emit collaboratorsChanged();
}

void SearchResultsController::setServices(SearchTabServices* services) {
    if (m_services == services) return;
    if (m_services) disconnect(m_services, nullptr, this, nullptr);
    m_services = services;
    if (m_services) {
        // The baseline against which deviceSwitched and onDeviceChanged compare.
        m_identity = m_services->currentDeviceIdentity();
        connect(m_services, &SearchTabServices::deviceChanged, this, &SearchResultsController::onDeviceChanged);
    }
    emit collaboratorsChanged();
}

void SearchResultsController::setMusic(MusicProvider* music) {
    if (m_music == music) return;
    if (m_music) disconnect(m_music, nullptr, this, nullptr);
    m_music = music;
    if (m_music) {
        // For a hit the player has merely accepted, a change of track is what ends the preparing
        // look.
        const auto reread = [this] {
            confirmPreparing();
            emit resultsChanged();
        };
        connect(m_music, &MusicProvider::trackChanged, this, reread);
        // A streaming app's song (its rows' playing state) arrives as the app track.
        connect(m_music, &MusicProvider::appTrackChanged, this, reread);
    }
    emit collaboratorsChanged();
}

void SearchResultsController::setTab(int tab) {
    if (m_tab == tab) return;
    // Set before the search below, which reads its scope from it.
    m_tab = tab;
    emit tabChanged();
    emit resultsChanged();
    // The search state skips a scope whose hits it already holds for the keyword.
    if (m_opened && !keywordIsBlank()) runSearch(m_keyword.trimmed());
}

// A source's number is its position in sources(). Hidden ones are left out without renumbering the
// rest: with the second of four hidden the answer is 0, 2, 3.
QVariantList SearchResultsController::enabledSources() const {
    QVariantList out;
    const QList<SearchMusicSource> all = sources();
    for (int n = 0; n < all.size(); ++n)
        if (!m_hidden.contains(all.at(n))) out.append(n);
    return out;
}

// Begins with every source hidden and uncovers those named, so an empty list hides them all. A
// number that names no source is skipped.
void SearchResultsController::setEnabledSources(const QVariantList& numbers) {
    QSet<SearchMusicSource> hidden;
    for (const SearchMusicSource& source : sources()) hidden.insert(source);
    for (const QVariant& value : numbers)
        if (const auto source = SearchMusicSourceRules::fromNumber(value.toInt(), serviceKinds())) hidden.remove(*source);
    // Compared as sets, so another order or a repeated number does not count as a change.
    if (hidden == m_hidden) return;
    m_hidden = hidden;
    emit resultsChanged();
}

bool SearchResultsController::isEnabled(SearchMusicSource source) const { return !m_hidden.contains(source); }

int SearchResultsController::scope() const {
    switch (m_tab) {
    case 0: return int(SearchScope::Singles);
    case 1: return int(SearchScope::Albums);
    case 2: return int(SearchScope::Artists);
    // Any other tab number searches all scopes.
    default: return int(SearchScope::All);
    }
}

// The callers pass a trimmed keyword that is not empty. The search runs detached, and its outcome
// arrives through the search state rather than here.
void SearchResultsController::runSearch(const QString& keyword) {
    if (!m_search) return;
    qCDebug(lcUi).noquote() << QStringLiteral("[SearchScreen] 搜索关键词: ") + keyword;
    Async::startDetached(m_search->state().searchMusic(keyword, SearchScope(scope())), "search results");
}

void SearchResultsController::clearSearch() {
    if (m_search) m_search->state().clearSearch();
}

void SearchResultsController::open(const QString& keyword) {
    if (m_services) {
        // Kept from the opening of the page; playLocalLegacy refuses to play without it.
        m_savedSn = m_services->storedDeviceSn();
        // An identity known from before stays, so that a switch made since then is still noticed.
        if (!m_identity) m_identity = m_services->currentDeviceIdentity();
    }
    m_opened = true;
    m_keyword = keyword;
    emit keywordChanged();
    emit resultsChanged();
    if (!keywordIsBlank()) runSearch(keyword.trimmed());
}

// Keeps the text as typed, spaces included, but searches its trimmed form. The timer compares
// trimmed texts too, so a space added at the end does not cancel the waiting search.
void SearchResultsController::editKeyword(const QString& text) {
    if (m_keyword != text) {
        m_keyword = text;
        emit keywordChanged();
        emit resultsChanged();
    }
    // Each edit begins the wait afresh, so a burst of typing ends in one search, kDebounceMs after
    // the last edit.
    if (m_debounce) m_debounce->stop();
    const QString keyword = text.trimmed();
    if (keyword.isEmpty()) {
        // An emptied field drops the hits at once instead of after the wait.
        clearSearch();
        return;
    }
    m_scheduled = keyword;
    if (m_debounce) m_debounce->start(kDebounceMs);
}

// Searches without the wait. Unlike editKeyword, it makes the trimmed text the keyword itself; an
// empty submit clears the hits but leaves the keyword as it was.
void SearchResultsController::submit(const QString& text) {
    // A wait still running would search a second time after this one.
    if (m_debounce) m_debounce->stop();
    const QString keyword = text.trimmed();
    if (keyword.isEmpty()) {
        clearSearch();
        return;
    }
    if (m_keyword != keyword) {
        m_keyword = keyword;
        emit keywordChanged();
        emit resultsChanged();
    }
    runSearch(keyword);
}

void SearchResultsController::retry() {
    if (!m_search) return;
    // Cleared first, since songsView shows the error for as long as the state holds a message.
    m_search->state().clearError();
    if (!keywordIsBlank()) runSearch(m_keyword.trimmed());
}

void SearchResultsController::searchAgain() {
    if (!m_search || keywordIsBlank()) return;
    // The same keyword is otherwise answered from the lanes already read.
    m_search->state().clearSearch();
    runSearch(m_keyword.trimmed());
}

void SearchResultsController::close() {
    if (m_debounce) m_debounce->stop();
    if (m_guard) m_guard->stop();
    // Keeps setTab from starting a search while the page is closed.
    m_opened = false;
    if (m_search) m_search->state().cancelSearch();
}

// ---- groups ------------------------------------------------------------------

QList<SearchResultsController::SongHit> SearchResultsController::songHits() const {
    // Song hits of all shown sources in the order of sources(), each with the key its row carries.
    // Lanes whose songs are records add none; theirs go through recordSongs().
    QList<SongHit> hits;
    if (!m_search) return hits;
    const auto& r = m_search->state().results();
    for (const SearchMusicSource& source : sources()) {
        if (!isEnabled(source)) continue;
        const QList<MusicModel> lane = source == SearchMusicSource::Local     ? r.localSongs
                                       : source == SearchMusicSource::Spotify ? r.spotifySongs
                                       : laneService(source).songHitsAreRecords() ? QList<MusicModel>{}
                                                                                  : laneSongs(source);
        for (const MusicModel& song : lane) hits.append({source, song, songKey(source, song)});
    }
    return hits;
}

namespace {
StreamingSearchKind laneKind(int tab) {
    return tab == 1 ? StreamingSearchKind::Albums : tab == 2 ? StreamingSearchKind::Artists : StreamingSearchKind::Songs;
}
}  // namespace

QList<MusicModel> SearchResultsController::laneSongs(SearchMusicSource source) const {
    if (!m_search) return {};
    const auto* lane = m_search->state().results().streamingLane(source.sourceKind());
    // A lane the results do not hold reads as no hits, not as an error.
    return lane ? StreamingSearchHits::songsOf(lane->songs) : QList<MusicModel>{};
}

QList<QJsonObject> SearchResultsController::laneRecords(SearchMusicSource source, int tab) const {
    if (!m_search) return {};
    const auto* lane = m_search->state().results().streamingLane(source.sourceKind());
    return lane ? StreamingSearchHits::recordsOf(lane->hits(laneKind(tab))) : QList<QJsonObject>{};
}

// Where further pages of this lane begin. None means the search left no further page, and the page
// of further results then builds no loader.
std::optional<int> SearchResultsController::laneNextPage(SearchMusicSource source, int tab) const {
    if (!m_search) return std::nullopt;
    const auto* lane = m_search->state().results().streamingLane(source.sourceKind());
    return lane ? lane->nextPage(laneKind(tab)) : std::nullopt;
}

// Gathers all hits anew for each lookup and takes the first match. Songs of hidden sources and of
// record lanes are not found here.
std::optional<SearchResultsController::SongHit> SearchResultsController::hitFor(const QString& key) const {
    for (const SongHit& hit : songHits())
        if (hit.key == key) return hit;
    return std::nullopt;
}

QVariantMap SearchResultsController::songRow(SearchMusicSource source, const MusicModel& song) const {
    return songRow(SongHit{source, song, songKey(source, song)});
}

// Tells whether the player has this song, playing or paused. A service's song is matched by its
// song id through the service's playback hooks, any other by the song itself.
bool SearchResultsController::holdsSong(SearchMusicSource source, const MusicModel& song) const {
    if (!m_music) return false;
    if (!source.isService() || !m_search) return m_music->reads().isMusicPlaying(song);
    const StreamingPlaybackHooks& hooks = m_search->state().streamingServices().playbackHooks(source.sourceKind());
    return RegistryRowMarks::holds(*m_music, hooks, {laneService(source).songIdOf(song)});
}

QVariantMap SearchResultsController::songRow(const SongHit& hit) const {
    const bool current = holdsSong(hit.source, hit.song);
    // m_music is set whenever current is true, because holdsSong answers false without it.
    const bool playing = current && m_music->isPlaying();
    const bool pending = !m_pendingKey.isEmpty() && m_pendingKey == hit.key;
    // The order decides: playing wins over preparing, and preparing over paused. A paused song
    // that is tapped again therefore shows preparing until it really starts.
    const QString state = playing ? QStringLiteral("playing")
                          : pending ? QStringLiteral("preparing")
                          : current ? QStringLiteral("paused")
                                    : QStringLiteral("idle");
    const bool local = hit.source == SearchMusicSource::Local;
    // The format text lands in format or in qualityTag, never in both, depending on whether the
    // lane's format is a quality name; a lane that shows no format leaves both empty. Outside the
    // library favorite is an invalid QVariant, which is not the same as false.
    return {{"key", hit.key},
            {"source", numberOf(hit.source)},
            {"title", hit.song.displayTitle()},
            {"subtitle", SearchHitRules::subtitle(laneService(hit.source).rowShowsArtist(), hit.song)},
            {"format", !laneService(hit.source).rowShowsFormat() || laneService(hit.source).formatIsQualityName()
                           ? QString()
                           : hit.song.format.value_or(QString())},
            {"qualityTag", laneService(hit.source).rowShowsFormat() && laneService(hit.source).formatIsQualityName()
                               ? hit.song.format.value_or(QString())
                               : QString()},
            {"favorite", local ? QVariant(hit.song.isFavorite.value_or(0) == 1) : QVariant()},
            {"coverArt", hit.song.coverArt.value_or(QString())},
            {"identity", hit.song.playbackIdentity()},
            {"state", state},
            {"hasActions", hit.source != SearchMusicSource::Spotify},
            {"tappable", !pending}};
}

QVariantMap SearchResultsController::albumRow(const AlbumItem& album) {
    // A null artist and an empty one both become the placeholder.
    const QString artist = album.artist && !album.artist->isEmpty() ? *album.artist : kUnknownArtist;
    QVariantMap row = collectionRow("album_" + album.name + u'_' + artist, album.name, artist);
    // The id is part of it, so albums 7 and 9 with the same name and artist are not taken for
    // repeats when further pages are read.
    row.insert("identity", QString::number(album.id) + u':' + album.name + u':' + album.artist.value_or(QString()));
    // What the library's album page opens with.
    row.insert("local", true);
    row.insert("name", album.name);
    row.insert("artist", artist);
    row.insert("songCount", album.trackCount);
    row.insert("coverArt", album.coverArt.value_or(QString()));
    return row;
}

QVariantMap SearchResultsController::artistRow(const ArtistItem& artist) {
    QVariantMap row = collectionRow("artist_" + artist.name, artist.name, QString());
    row.insert("identity", QString::number(artist.id) + u':' + artist.name);
    row.insert("local", true);
    row.insert("name", artist.name);
    row.insert("singerPhoto", artist.singerPhoto.value_or(QString()));
    return row;
}

// A hidden source gives no rows, and without rows groupsOf leaves its group out.
QList<QVariantMap> SearchResultsController::albumRows(SearchMusicSource source) const {
    QList<QVariantMap> rows;
    if (!m_search || !isEnabled(source)) return rows;
    const auto& r = m_search->state().results();
    if (source == SearchMusicSource::Local) {
        for (const AlbumItem& album : r.localAlbums) rows.append(albumRow(album));
        return rows;
    }
    for (const QJsonObject& item : laneRecords(source, 1)) rows.append(streamingCollectionRow(source, item, 1));
    return rows;
}

QList<QVariantMap> SearchResultsController::artistRows(SearchMusicSource source) const {
    QList<QVariantMap> rows;
    if (!m_search || !isEnabled(source)) return rows;
    const auto& r = m_search->state().results();
    if (source == SearchMusicSource::Local) {
        for (const ArtistItem& artist : r.localArtists) rows.append(artistRow(artist));
        return rows;
    }
    for (const QJsonObject& item : laneRecords(source, 2)) rows.append(streamingCollectionRow(source, item, 2));
    return rows;
}

// The JSON counterpart of songsOf: a service's songs come through one of the two, depending on how
// its lane keeps them.
QList<QJsonObject> SearchResultsController::recordSongs(SearchMusicSource source) const {
    if (!m_search || !isEnabled(source) || !laneService(source).songHitsAreRecords()) return {};
    return laneRecords(source, 0);
}

QList<QVariantMap> SearchResultsController::recordSongRows(SearchMusicSource source) const {
    QList<QVariantMap> rows;
    for (const QJsonObject& item : recordSongs(source)) rows.append(recordSongRow(source, item));
    return rows;
}

QList<QVariantMap> SearchResultsController::rowsOf(int tab, SearchMusicSource source) const {
    if (tab == 1) return albumRows(source);
    if (tab == 2) return artistRows(source);
    // Has to come before the loop below, as songHits() brings nothing for such a lane.
    if (laneService(source).songHitsAreRecords()) return recordSongRows(source);
    QList<QVariantMap> rows;
    for (const SongHit& hit : songHits())
        if (hit.source == source) rows.append(songRow(hit));
    return rows;
}

QList<MusicModel> SearchResultsController::songsOf(SearchMusicSource source) const {
    QList<MusicModel> songs;
    for (const SongHit& hit : songHits())
        if (hit.source == source) songs.append(hit.song);
    return songs;
}

QVariantList SearchResultsController::groupsOf(int tab) const {
    // The library's group, then the services' by rank, the player's Spotify group among them at its rank.
    QList<SearchMusicSource> order{SearchMusicSource::Local};
    bool spotifyPlaced = false;
    for (const QString& kind : serviceKinds()) {
        // Spotify goes in front of the first service ranked above it. If its rank were 30 and the
        // services had 10, 20 and 40, the order would be library, 10, 20, Spotify, 40.
        if (!spotifyPlaced && laneService(SearchMusicSource::service(kind)).sourceRank() > StreamingSearch::kSpotifyGroupRank) {
            order.append(SearchMusicSource::Spotify);
            spotifyPlaced = true;
        }
        order.append(SearchMusicSource::service(kind));
    }
    // No service ranks above it, so it comes last.
    if (!spotifyPlaced) order.append(SearchMusicSource::Spotify);
    QVariantList groups;
    for (const SearchMusicSource& source : order) {
        const QList<QVariantMap> rows = rowsOf(tab, source);
        if (rows.isEmpty()) continue;
        QVariantList first;
        for (const QVariantMap& row : rows.mid(0, kGroupRows)) first.append(row);
        // The group gets the full number of hits beside its first rows: 7 hits give a count of 7
        // and two rows.
        groups.append(group(tab, source, int(rows.size()), first));
    }
    return groups;
}

QVariantList SearchResultsController::songGroups() const { return groupsOf(0) + streamingGroups(0); }
QVariantList SearchResultsController::albumGroups() const { return groupsOf(1) + streamingGroups(1); }
QVariantList SearchResultsController::artistGroups() const { return groupsOf(2) + streamingGroups(2); }

QString SearchResultsController::errorMessage() const {
    return m_search ? m_search->state().errorMessage().value_or(QString()) : QString();
}

// The first match wins: a running search hides the groups of the one before it, and an error hides
// them too. Groups come before the remote check, so hits already there are shown while other
// services are still answering.
int SearchResultsController::songsView() const {
    if (!m_search) return Empty;
    const SearchState& state = m_search->state();
    if (state.flags().searching) return Loading;
    if (state.errorMessage()) return Error;
    if (keywordIsBlank()) return Empty;
    if (!songGroups().isEmpty()) return Groups;
    // No hits so far does not mean none at all: while a remote search is under way the page still
    // says loading.
    return state.flags().searching || state.isRemoteSearching() ? Loading : Empty;
}

// Unlike songsView, groups already found are shown even while the flag says loading, and the error
// message is not looked at.
int SearchResultsController::albumsView() const {
    if (!m_search || keywordIsBlank()) return Empty;
    if (!albumGroups().isEmpty()) return Groups;
    return m_search->state().flags().albums ? Loading : Empty;
}

int SearchResultsController::artistsView() const {
    if (!m_search || keywordIsBlank()) return Empty;
    if (!artistGroups().isEmpty()) return Groups;
    return m_search->state().flags().artists ? Loading : Empty;
}

// ---- playing a hit -------------------------------------------------------------

quint64 SearchResultsController::beginPreparing(const QString& key, std::optional<MusicModel> song,
                                                std::optional<RecordHit> record) {
    // Makes any earlier tap stale: when its coroutine later calls clearPreparing with the old
    // number, nothing happens.
    ++m_pendingGeneration;
    if (m_guard) m_guard->start(kPreparingGuardMs);
    m_pendingKey = key;
    m_pendingSong = std::move(song);
    m_pendingRecord = std::move(record);
    // A streaming hand-over sets its hit after this; any other tap must not inherit the last one.
    m_pendingStreamingHit.reset();
    emit resultsChanged();
    return m_pendingGeneration;
}

// Without a generation it ends whatever is pending. With one it ends the look only if that tap is
// still the newest: when 4 is pending, a late call with 3 leaves the row alone.
void SearchResultsController::clearPreparing(std::optional<quint64> generation) {
    // Nothing is pending, so no signal goes out; the several places that end a look need not know
    // which of them came first.
    if (m_pendingKey.isEmpty()) return;
    if (generation && *generation != m_pendingGeneration) return;
    if (m_guard) m_guard->stop();
    m_pendingKey.clear();
    m_pendingSong.reset();
    m_pendingRecord.reset();
    m_pendingStreamingHit.reset();
    emit resultsChanged();
}

// Ends the preparing look once the player shows the hit. Record and streaming hits have tests of
// their own; a song has to be held by the player and be playing, as a paused one proves nothing
// yet.
void SearchResultsController::confirmPreparing() {
    if (recordPendingPlaying() || streamingPendingDone()) {
        clearPreparing(m_pendingGeneration);
        return;
    }
    if (!m_pendingSong || !m_music || !m_music->isPlaying()) return;
    // A newer search may have dropped the row. The song kept at the tap is then compared instead.
    const std::optional<SongHit> hit = hitFor(m_pendingKey);
    if (hit ? holdsSong(hit->source, hit->song) : m_music->reads().isMusicPlaying(*m_pendingSong))
        clearPreparing(m_pendingGeneration);
}

// A switch is reported only when both identities are known and differ; an unknown one counts as no
// switch. The first identity seen here becomes the baseline if there was none.
bool SearchResultsController::deviceSwitched() {
    if (!m_services) return false;
    const auto current = m_services->currentDeviceIdentity();
    if (m_identity && current && current->isDifferentDeviceFrom(m_identity)) return true;
    if (!m_identity) m_identity = current;
    return false;
}

void SearchResultsController::onDeviceChanged() {
    if (!m_services) return;
    const auto current = m_services->currentDeviceIdentity();
    if (m_identity && current && current->isDifferentDeviceFrom(m_identity)) {
        qCDebug(lcUi) << "[SearchHistoryScreen] device switched, closing the results";
        // Called without a generation, because whatever is pending was meant for the former
        // device.
        clearPreparing();
        emit closeRequested();
        return;
    }
    // Still the same device, so the known identity stays and takes in the number reported now.
    if (m_identity && current) m_identity = m_identity->updateWith(current->sn());
    else if (current) m_identity = current;
}

// Looks for the key among streaming hits, then records, then plain songs; a key found nowhere does
// nothing.
void SearchResultsController::playSong(const QString& key) {
    if (auto ref = streamingHitFor(key)) {
        // While any row is preparing, a further tap on a streaming hit is ignored.
        if (!m_pendingKey.isEmpty()) return;
        Async::startDetached(playStreamingHit(std::move(*ref), key), "search streaming hit");
    } else if (const auto record = recordHitFor(key)) playRecordHit(record->source, record->item);
    else if (const auto hit = hitFor(key)) playHit(hit->source, hit->song);
}

QVariantMap SearchResultsController::localSongRecord(const QString& key) const {
    const auto hit = hitFor(key);
    return hit && hit->source == SearchMusicSource::Local ? hit->song.toJson().toVariantMap() : QVariantMap{};
}

// Plays a song hit of the library, Spotify or a service whose songs are not records, each by its
// own way. Library and service hits share submitSearchPlay and differ in the fallback they give
// it.
void SearchResultsController::playHit(SearchMusicSource source, const MusicModel& song,
                                      const QList<MusicModel>& hits) {
    const QString key = songKey(source, song);
    // Just a second tap on the same row is ignored. A tap on another row goes ahead, and its new
    // generation makes the first one stale.
    if (key == m_pendingKey) return;
    if (source == SearchMusicSource::Spotify) {
        Async::startDetached(playSpotify(song, key), "search spotify play");
        return;
    }
    if (source == SearchMusicSource::Local) {
        // The fallback holds this without a guard, which works because submitSearchPlay checks
        // that the page still lives before it calls it.
        Async::startDetached(submitSearchPlay(song, SearchHitRules::playItem(song, SearchHitRules::localPlayId(song)), key,
                                              QStringLiteral("local"),
                                              [this, song](quint64 g) { return playLocalLegacy(song, g); }),
                             "search hit play");
        return;
    }
    StreamingSearch& lane = laneService(source);
    // Such lanes are played through playRecordHit.
    if (lane.songHitsAreRecords()) return;
    const QString songId = lane.songIdOf(song);
    // Told before any row is marked, so there is no preparing look to undo.
    if (songId.isEmpty()) {
        emit toastRequested(QString(), lane.missingSongIdText());
        return;
    }
    // The page of further results passes the list it shows. A tap on the results page passes none,
    // and the source's hits held here make the queue.
    const QList<MusicModel> queueHits = hits.isEmpty() ? songsOf(source) : hits;
    // The lane's service outlives the page; the page's host tells the flow when it went.
    Fallback fallback = [&lane, host = hostFor(source), song, songId, queueHits](quint64 g) {
        return lane.playInOwnQueue(host, g, song, songId, queueHits);
    };
    Async::startDetached(submitSearchPlay(song, SearchHitRules::playItem(song, songId, {{"songId", songId}}), key,
                                          lane.playSource(), std::move(fallback)),
                         "search hit play");
}

// Offers the hit to the player and acts on the answer: the fallback runs when the answer calls for
// it, a final failure is shown, and a confirmed start ends the preparing look. The arguments are
// held by value because the coroutine outlives the tap that started it.
QCoro::Task<> SearchResultsController::submitSearchPlay(MusicModel song, QJsonObject item, QString key, QString source,
                                                        Fallback fallback) {
    if (!m_services) co_return;
    // Checked before the row is marked, as the page closes and nothing is sent to the other
    // device.
    if (deviceSwitched()) {
        emit toastRequested(QString(), kDeviceSwitched);
        emit closeRequested();
        co_return;
    }
    const quint64 generation = beginPreparing(key, std::move(song));
    const QString requestId = SearchHitRules::requestId(source, m_clock.wallMicros());
    QPointer<SearchResultsController> self(this);
    SearchPlayResult result;
    bool thrown = false;
    try {
        result = co_await m_services->playSearchSong(std::move(item), requestId, source);
    } catch (const std::exception& e) {
        // Caught at the tap: an escaping exception would end the program.
        qCWarning(lcUi).noquote() << QStringLiteral("[SearchScreen] 播放失败: ") + QString::fromUtf8(e.what());
        // Only noted here. The toast waits for the check below, so that the failure of an older
        // tap does not disturb a newer one.
        thrown = true;
    }
    // While the answer was awaited the page may have gone, another hit been tapped, or the guard
    // have ended the look. The guard leaves the generation as it is but empties the key, so both
    // are compared.
    if (!self || generation != m_pendingGeneration || m_pendingKey != key) co_return;
    if (thrown) {
        clearPreparing(generation);
        emit toastRequested(QStringLiteral("playFailed"), QString());
        co_return;
    }
    if (SearchHitRules::needsLegacyFallback(result)) {
        // The row stays preparing and the fallback carries on under the same generation.
        co_await fallback(generation);
    } else if (result.isTerminalFailure()) {
        clearPreparing(generation);
        emit toastRequested(QString(), result.message);
    } else if (result.isPlayingConfirmed()) {
        clearPreparing(generation);
    }
    // Accepted: the row stays preparing until the player shows the hit or the guard ends it.
}

// On true the look is already cleared and the user told, so the caller just has to stop.
bool SearchResultsController::fallbackDeviceSwitched(quint64 generation) {
    if (!deviceSwitched()) return false;
    clearPreparing(generation);
    emit toastRequested(QString(), kDeviceSwitched);
    return true;
}

// Plays the library's song hits as a queue that starts at the tapped song. Each check that fails
// clears the look and tells the user why before it leaves.
QCoro::Task<> SearchResultsController::playLocalLegacy(MusicModel song, quint64 generation) {
    // Asked again, since the device can have changed while the player's answer was awaited.
    if (deviceSwitched()) {
        clearPreparing(generation);
        emit toastRequested(QString(), kDeviceSwitched);
        co_return;
    }
    if (!m_services->isPrimaryControlAvailable()) {
        clearPreparing(generation);
        emit toastRequested(QStringLiteral("deviceNotConnectedError"), QString());
        co_return;
    }
    if (!m_savedSn || m_savedSn->isEmpty()) {
        clearPreparing(generation);
        emit toastRequested(QStringLiteral("deviceNotConnectedCheckFirst"), QString());
        co_return;
    }
    // Taken from the results as they are now, not as they were at the tap. A newer search may no
    // longer hold the song, and the index is then below 0.
    const QList<MusicModel> queue = SearchHitRules::localQueue(m_search ? m_search->state().results().localSongs
                                                                        : QList<MusicModel>{});
    const int index = SearchHitRules::queueIndexOf(queue, song);
    if (index < 0) {
        clearPreparing(generation);
        emit toastRequested(QString(), kNotInLocalResults);
        co_return;
    }
    QPointer<SearchResultsController> self(this);
    // No value means the queue was accepted; a value is the text for the toast.
    std::optional<QString> failure;
    try {
        failure = co_await m_services->playLocalQueue(index, queue);
    } catch (const std::exception& e) {
        qCWarning(lcUi).noquote() << QStringLiteral("[SearchScreen] 播放失败: ") + QString::fromUtf8(e.what());
        failure = kLocalPlayFailed;
    }
    if (!self) co_return;
    if (failure) {
        clearPreparing(generation);
        emit toastRequested(QString(), *failure);
        co_return;
    }
    // The preparing look is not cleared on success. The player's signals or the guard end it.
    if (m_music) m_music->setCurrentPlayingMusic(queue.at(index));
}

// Opens the song in Spotify and waits until it plays. The link starts the app and the track id
// tells the playback apart, so a song lacking either is turned down first.
QCoro::Task<> SearchResultsController::playSpotify(MusicModel song, QString key) {
    if (!m_services) co_return;
    const auto url = SpotifyDeepLinkUtils::firstSupportedTrackUrl({song.platformUrl, song.path});
    const auto trackId = url ? SpotifyDeepLinkUtils::trackId(*url) : std::nullopt;
    if (!url || !trackId) {
        emit toastRequested(QStringLiteral("spotifyNotInstalled"), QString());
        co_return;
    }
    if (!m_services->isPrimaryControlAvailable()) {
        emit toastRequested(QStringLiteral("deviceNotConnectedPleaseTryAgain"), QString());
        co_return;
    }
    // Begun after the checks, so their early returns have no look to clear.
    const quint64 generation = beginPreparing(key, song);
    QPointer<SearchResultsController> self(this);
    // Held apart from the member, which setServices can point elsewhere during the launch.
    QPointer<SearchTabServices> services = m_services;
    bool launched = false;
    try {
        launched = co_await services->launchSpotify(*url);
    } catch (const std::exception& e) {
        // launched stays false, so an exception is reported to the user like a launch that was
        // refused.
        qCWarning(lcUi).noquote() << QStringLiteral("[SearchScreen] Spotify 启动失败: ") + QString::fromUtf8(e.what());
    }
    if (!self || !services) co_return;
    if (!launched) {
        clearPreparing(generation);
        emit toastRequested(QStringLiteral("spotifyNotInstalledOnDevice"), QString());
        co_return;
    }
    // A launched app does not yet prove that the song plays, so the row stays preparing until this
    // wait ends.
    const bool playing = co_await services->waitForStreamingPlayback(QStringLiteral("spotify:track:") + *trackId,
                                                                      song.displayTitle());
    if (!self) co_return;
    clearPreparing(generation);
    if (!playing) emit toastRequested(QStringLiteral("spotifyNotInstalled"), QString());
}

// Plays a hit that its lane keeps as JSON. The lane's own flow does the work; this side checks the
// tap and marks the row.
void SearchResultsController::playRecordHit(SearchMusicSource source, const QJsonObject& item,
                                            const QList<QJsonObject>& items) {
    StreamingSearch& lane = laneService(source);
    // Comes before the pending check, so a hit that cannot be played gets its text even while
    // another row is preparing.
    if (!lane.recordPlayable(item)) {
        emit toastRequested(QString(), lane.notPlayableText());
        return;
    }
    // Stricter than playHit: a tap is ignored while any row is preparing, not just this one.
    if (!m_pendingKey.isEmpty()) return;
    // A record has no MusicModel, so it is kept in place of the song and the song test in
    // confirmPreparing does not apply to it.
    const quint64 generation = beginPreparing(recordKey(source, item), std::nullopt, RecordHit{source, item});
    Async::startDetached(lane.playRecord(hostFor(source), generation, item, items), "search record play");
}
#include "moc_search_results_controller.cpp"
