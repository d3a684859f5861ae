/*
 * Holds the page's data and refills it through asynchronous client calls, emitting changed() when
 * a load starts and when its answer is accepted. A load first checks whether it is needed, sets
 * its loading flag, clears the old error, awaits the client, and then checks that its answer is
 * still wanted before it touches any member. Simple blocks compare the shared epoch; zones,
 * playlists and singers compare their own generation counter, and drop() advances all of them. A
 * failed load leaves the held data in place and sets an error message, except for the quality
 * read, which fails silently.
 */
#include "features/qq_music/application/qq_music_home_provider.h"
#include "core/log/log_categories.h"
#include "features/qq_music/domain/qq_music_quick_playlist_filters.h"
#include <QHash>
#include <QPointer>

namespace {
// Ids seen first keep their place; a repeated id's later record replaces the earlier one there.
template <class T>
QList<T> qqHomeMergeById(const QList<T>& held, const QList<T>& more) {
    // Held a, b and incoming b, c give a, b, c, with b taken from the incoming list. Pages that
    // overlap therefore add no duplicate rows.
    QList<T> out = held;
    QHash<QString, qsizetype> at;
    // If the held list itself repeats an id, the first position is the one that later records
    // overwrite.
    for (qsizetype i = 0; i < out.size(); ++i)
        if (!at.contains(out.at(i).id)) at.insert(out.at(i).id, i);
    for (const T& item : more) {
        if (const auto found = at.constFind(item.id); found != at.cend()) out[*found] = item;
        else {
            // The size before the append is the index the new item is about to get, so this must
            // come first.
            at.insert(item.id, out.size());
            out.append(item);
        }
    }
    return out;
}
QStringList qqHomeFilterIds(const QList<QqMusicBrowseFilter>& filters) {
    QStringList ids;
    for (const QqMusicBrowseFilter& f : filters) ids.append(f.id);
    return ids;
}
void qqHomeLog(const QString& line) { qCInfo(lcDeviceApi).noquote() << QStringLiteral("[QqMusicHomeProvider] ") + line; }
}  // namespace

QqMusicHomeProvider::QqMusicHomeProvider(QqMusicClient& client, QObject* parent) : QObject(parent), m_client(client) {}

void QqMusicHomeProvider::drop() {
    // Makes pending answers of the home, audiobook, profile and quality calls stale. Those
    // coroutines then return without clearing their flags, which is why the flags are reset here.
    ++m_epoch;
    m_home = {};
    m_loadingHome = false;
    m_homeError.reset();
    m_zone = {};
    m_loadingZone = false;
    m_zoneError.reset();
    m_requestedZoneFilterId.clear();
    // The epoch is not checked by the zone load, so its own counter has to move as well; the same
    // holds for playlists and singers below.
    ++m_zoneGeneration;
    m_playlists = {};
    m_loadingPlaylists = false;
    m_playlistError.reset();
    m_requestedPlaylistFilterId.clear();
    m_quickIds.clear();
    ++m_playlistGeneration;
    m_artists = {};
    m_loadingArtists = false;
    m_artistError.reset();
    m_requestedArtistFilters = {};
    ++m_artistGeneration;
    m_audiobooks = {};
    m_loadingAudiobooks = false;
    m_audiobookError.reset();
    m_profile = {};
    m_loadingProfile = false;
    m_profileError.reset();
    m_quality = {};
    m_loadingQuality = false;
    m_switchingQuality = false;
    qqHomeLog(QStringLiteral("dropped"));
    emit changed();
}

// ---- blocks without generations ---------------------------------------------------------

template <class Data>
QCoro::Task<> QqMusicHomeProvider::loadBlock(Data& data, bool& loading, std::optional<QString>& error,
                                             std::function<QCoro::Task<Outcome<Data>>()> ask) {
    // Set before the first suspension, so a second call made while this one waits is turned away
    // by the caller's guard.
    loading = true;
    error.reset();
    emit changed();
    // The provider may be destroyed during the wait. The references data, loading and error point
    // into it, so none of them may be used until self has been checked.
    QPointer<QqMusicHomeProvider> self(this);
    const quint64 epoch = m_epoch;
    Outcome<Data> r = co_await ask();
    if (!self || epoch != m_epoch) co_return;  // gone, or started over for another player
    if (r.ok()) data = std::move(*r);
    else error = r.message();  // the shown content stays
    loading = false;
    emit changed();
}

QCoro::Task<> QqMusicHomeProvider::loadHome(bool force) {
    // Force skips the check for held data but not the one for a running load. A home that arrived
    // without being complete is asked for again.
    if (m_loadingHome || (!force && m_home.complete)) co_return;
    co_await loadBlock<QqMusicHomeData>(m_home, m_loadingHome, m_homeError, [this] { return m_client.getHome(); });
}

QCoro::Task<> QqMusicHomeProvider::loadAudiobooks(bool force) {
    // An earlier answer without content does not count as loaded, so the next visit asks again.
    if (m_loadingAudiobooks || (!force && m_audiobooks.hasContent())) co_return;
    co_await loadBlock<QqMusicAudiobookData>(m_audiobooks, m_loadingAudiobooks, m_audiobookError,
                                             [this] { return m_client.getAudiobooks(); });
}

QCoro::Task<> QqMusicHomeProvider::loadProfile(bool force) {
    if (m_loadingProfile || (!force && m_profile.hasContent())) co_return;
    co_await loadBlock<QqMusicProfileData>(m_profile, m_loadingProfile, m_profileError,
                                           [this] { return m_client.getProfile(); });
}

QCoro::Task<> QqMusicHomeProvider::loadPlaybackQuality(bool force) {
    if (m_loadingQuality || (!force && m_quality.hasContent())) co_return;
    m_loadingQuality = true;
    emit changed();
    QPointer<QqMusicHomeProvider> self(this);
    const quint64 epoch = m_epoch;
    // The app's setting as a whole, not the current song's.
    const QqMusicClient::QualityResult r = co_await m_client.getPlaybackQuality(false);
    if (!self || epoch != m_epoch) co_return;
    // There is no error field for the quality; callers see the loading flag fall and the old state
    // remain.
    if (r.ok()) m_quality = *r;  // a failed read leaves the state as it was
    m_loadingQuality = false;
    emit changed();
}

QCoro::Task<std::optional<QqMusicPlaybackQualityFailure>> QqMusicHomeProvider::setPlaybackQuality(QString qualityKey) {
    // Normalised before the comparison, so another spelling of the current key does not cause a
    // switch.
    const QString key = QqMusicPlaybackQualityState::normalizeKey(qualityKey);
    if (m_switchingQuality || key == m_quality.currentQualityKey) co_return std::nullopt;
    m_switchingQuality = true;
    emit changed();
    QPointer<QqMusicHomeProvider> self(this);
    const quint64 epoch = m_epoch;
    const QqMusicClient::QualityResult r = co_await m_client.setPlaybackQuality(key, false);
    // An answer that arrives after drop() is reported as no failure, and the state of the new
    // player stays untouched.
    if (!self || epoch != m_epoch) co_return std::nullopt;
    m_switchingQuality = false;
    // The reply carries the resulting state, which is stored as it came; on a refusal the previous
    // quality stays shown.
    if (r.ok()) m_quality = *r;
    emit changed();
    // After the signal only the local reply is read, no member.
    if (r.ok()) co_return std::nullopt;
    co_return r.error().failure;
}

// ---- zone ----------------------------------------------------------------------------------

QString QqMusicHomeProvider::selectedZoneFilterId() const {
    // The requested id comes first, so the tapped category is marked at once, before its content
    // arrives.
    return m_requestedZoneFilterId.isEmpty() ? m_zone.selectedFilterId : m_requestedZoneFilterId;
}

QCoro::Task<> QqMusicHomeProvider::loadZone(std::optional<QString> filterId, bool force) {
    const QString wanted = filterId.value_or(QString()).trimmed();
    // Choosing the zone already shown costs no request; a call without a filter does ask, even
    // when content is held.
    if (!force && m_zone.hasContent() && !wanted.isEmpty() && wanted == m_zone.selectedFilterId) co_return;
    // No in-flight guard: every call asks, and the newest answer wins.
    const quint64 generation = ++m_zoneGeneration;
    // Without a filter the current selection stays marked, while the request below still sends the
    // empty id.
    m_requestedZoneFilterId = wanted.isEmpty() ? m_zone.selectedFilterId : wanted;
    m_loadingZone = true;
    m_zoneError.reset();
    emit changed();
    QPointer<QqMusicHomeProvider> self(this);
    Outcome<QqMusicZoneData> r = co_await m_client.getZones(wanted);
    // With two calls running, say generations 4 and 5, the answer to 4 stops here. It leaves the
    // loading flag set, because that flag now belongs to 5.
    if (!self || generation != m_zoneGeneration) co_return;
    if (r.ok()) {
        m_zone = std::move(*r);
        // The service's answer decides the selection, which may differ from the id asked for.
        m_requestedZoneFilterId = m_zone.selectedFilterId;
    } else {
        m_zoneError = r.message();
    }
    m_loadingZone = false;
    emit changed();
}

// ---- playlists -------------------------------------------------------------------------------

QString QqMusicHomeProvider::selectedPlaylistFilterId() const {
    return m_requestedPlaylistFilterId.isEmpty() ? m_playlists.selectedFilterId : m_requestedPlaylistFilterId;
}

QList<QqMusicBrowseFilter> QqMusicHomeProvider::playlistQuickFilters() const {
    QHash<QString, QqMusicBrowseFilter> byId;
    for (const QqMusicBrowseFilter& f : m_playlists.filters) byId.insert(f.id, f);  // a later one wins
    QList<QqMusicBrowseFilter> out;
    // Follows the order of the quick ids, not that of the filters; an id with no matching filter
    // is skipped, so the result can be shorter than m_quickIds.
    for (const QString& id : m_quickIds)
        if (const auto found = byId.constFind(id); found != byId.cend()) out.append(*found);
    return out;
}

void QqMusicHomeProvider::pinPlaylistQuickFilter(const QString& filterId) {
    const QStringList next =
        QqMusicQuickPlaylistFilters::resolve(qqHomeFilterIds(m_playlists.filters), m_quickIds, filterId);
    // Pinning changes the chips alone and loads nothing; an unchanged order emits no signal.
    if (next == m_quickIds) return;
    m_quickIds = next;
    emit changed();
}

QCoro::Task<> QqMusicHomeProvider::loadPlaylists(std::optional<QString> filterId, bool force, bool loadMore) {
    QString wanted = filterId.value_or(QString()).trimmed();
    // An empty id means the category shown now, and stays empty before the first answer.
    if (wanted.isEmpty()) wanted = m_playlists.selectedFilterId;
    // While a load runs, a further page or the same category is ignored, even when forced. Another
    // category goes on and overtakes the running load.
    if (m_loadingPlaylists && (loadMore || wanted == m_requestedPlaylistFilterId)) co_return;
    // A failed page is not asked again by scrolling; a forced load is.
    if (loadMore && (m_playlistError || !m_playlists.hasMore || m_playlists.items.isEmpty())) co_return;
    if (!force && !loadMore && m_playlists.hasContent() && wanted == m_playlists.selectedFilterId) co_return;
    const quint64 generation = ++m_playlistGeneration;
    m_requestedPlaylistFilterId = wanted;
    m_loadingPlaylists = true;
    m_playlistError.reset();
    emit changed();
    // Paging starts at 0. If the held page is 2 and the service named no next page, 3 is asked
    // for.
    const int page = !loadMore ? 0 : m_playlists.nextPage.value_or(m_playlists.page + 1);
    QPointer<QqMusicHomeProvider> self(this);
    Outcome<QqMusicPlaylistData> r = co_await m_client.getPlaylists(wanted, page);
    if (!self || generation != m_playlistGeneration) co_return;
    if (r.ok()) {
        QqMusicPlaylistData reply = std::move(*r);
        // Pages are joined only when the answer is for the category held; otherwise it replaces
        // the list. The paging fields come from the new answer either way, so the next request
        // moves on.
        if (loadMore && reply.selectedFilterId == m_playlists.selectedFilterId) {
            // A further page may come without the category list; losing it would empty the chips
            // resolved below.
            if (reply.filters.isEmpty()) reply.filters = m_playlists.filters;
            reply.items = qqHomeMergeById(m_playlists.items, reply.items);
        }
        m_playlists = std::move(reply);
        // Resolved again against the new categories, with the earlier choice as input; must run
        // after m_playlists is replaced.
        m_quickIds = QqMusicQuickPlaylistFilters::resolve(qqHomeFilterIds(m_playlists.filters), m_quickIds);
        m_requestedPlaylistFilterId = m_playlists.selectedFilterId;
    } else {
        m_playlistError = r.message();
    }
    m_loadingPlaylists = false;
    emit changed();
}

// ---- singers -----------------------------------------------------------------------------------

QCoro::Task<> QqMusicHomeProvider::loadArtists(std::optional<QqMusicArtistFilters> filters, bool force, bool loadMore) {
    // With singers on show the default is their filters; otherwise it is the last requested set,
    // so a retry after a failed first load repeats the same choice.
    const QqMusicArtistFilters wanted =
        filters.value_or(!m_artists.items.isEmpty() ? m_artists.filters : m_requestedArtistFilters);
    if (m_loadingArtists && (loadMore || wanted.sameSelection(m_requestedArtistFilters))) co_return;
    // After an error paging rests until a load without loadMore, either forced or with other
    // filters, clears it.
    if (loadMore && (m_artistError || !m_artists.hasMore)) co_return;
    if (!force && !loadMore && m_artists.hasContent() && wanted.sameSelection(m_artists.filters)) co_return;
    const quint64 generation = ++m_artistGeneration;
    m_requestedArtistFilters = wanted;
    m_loadingArtists = true;
    m_artistError.reset();
    emit changed();
    // Singers page by offset, not page number: with 80 held and no offset named by the service,
    // the next request starts at 80.
    const int offset = !loadMore ? 0 : m_artists.nextOffset.value_or(int(m_artists.items.size()));
    QPointer<QqMusicHomeProvider> self(this);
    Outcome<QqMusicArtistData> r = co_await m_client.getArtists(wanted, offset);
    if (!self || generation != m_artistGeneration) co_return;
    if (r.ok()) {
        QqMusicArtistData reply = std::move(*r);
        if (loadMore && reply.filters.sameSelection(m_artists.filters)) {
            // Fills an option list missing from a further page with the held one, so the filter
            // rows do not vanish while scrolling.
            const auto keep = [](QList<QqMusicArtistFilterOption>& mine, const QList<QqMusicArtistFilterOption>& held) {
                if (mine.isEmpty()) mine = held;
            };
            keep(reply.areaOptions, m_artists.areaOptions);
            keep(reply.sexOptions, m_artists.sexOptions);
            keep(reply.genreOptions, m_artists.genreOptions);
            keep(reply.indexOptions, m_artists.indexOptions);
            reply.items = qqHomeMergeById(m_artists.items, reply.items);
        }
        m_artists = std::move(reply);
        // Aligned with what the service says it applied, since the running-load check compares
        // against this set.
        m_requestedArtistFilters = m_artists.filters;
    } else {
        m_artistError = r.message();
    }
    m_loadingArtists = false;
    emit changed();
}
#include "moc_qq_music_home_provider.cpp"
