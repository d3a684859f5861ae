/*
 * Shows a song's action sheet, with its singer and playlist pickers, and carries out the
 * favourite, queue and playlist actions itself. showSongSheet opens the sheet under a new serial
 * and waits; a tap goes through chooseRow or a picker and ends in answer(), which stores the
 * result under that serial and wakes the waiting caller. Singer and album choices go back to the
 * caller, and openSinger and openAlbum then find the page to open. Outcomes of the sheet's own
 * work are told by toasts, and its tasks test a QPointer after waiting, as the sheet may be gone
 * by then.
 */
#include "features/kugou_music/presentation/kugou_song_sheet.h"
#include "core/log/log_categories.h"
#include "core/async/detached_task.h"
#include "core/async/queued_signal_wait.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "data/services/streaming/streaming_unavailable.h"
#include "features/kugou_music/application/kugou_name_lookup.h"
#include "features/kugou_music/application/kugou_page_requests.h"
#include "features/kugou_music/data/kugou_auth_service.h"
#include "features/kugou_music/data/kugou_device_control_service.h"
#include "features/kugou_music/data/kugou_favorite_operations.h"
#include "features/kugou_music/data/kugou_mine_account_service.h"
#include "features/kugou_music/data/kugou_music_home_service.h"
#include "features/kugou_music/data/kugou_runtime_config.h"
#include "features/kugou_music/presentation/kugou_song_login_window.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include <QJSEngine>

using KugouSheetRules = KugouSongSheetRules;

// Without links the sheet can be made but not opened. A row can be chosen only while m_open is
// set, which happens past the links check in showSongSheet, so the actions below use m_links
// without testing it again.
KugouSongSheet::KugouSongSheet(std::optional<Links> links)
    : m_links(links ? std::make_unique<Links>(*links) : nullptr),
      m_rowModel(new StreamingRowModel(this)),
      m_playlistModel(new StreamingRowModel(this)),
      m_singerModel(new StreamingRowModel(this)) {}

KugouSongSheet::~KugouSongSheet() = default;

// For callers that need only the chosen key; a new favourite state in the answer is dropped here.
QCoro::Task<Outcome<QString>> KugouSongSheet::showSongActionSheet(StreamingSongSheetRequest request) {
    const Outcome<StreamingSongSheetAnswer> answered = co_await showSongSheet(std::move(request));
    if (!answered.ok()) co_return answered.failure();
    co_return QString(answered->chosen);
}

QCoro::Task<Outcome<StreamingSongSheetAnswer>> KugouSongSheet::showSongSheet(StreamingSongSheetRequest request) {
    if (!m_links) co_return StreamingUnavailable::failure();
    QPointer<KugouSongSheet> self(this);
    // Must come before m_request and m_serial change: finish() answers under the current serial,
    // which is still the older sheet's, so that caller gets an empty choice and not the new
    // sheet's answer.
    if (m_open) finish(QString());  // a newer sheet takes the place of one still open
    m_request = std::move(request);
    m_singers = KugouSheetRules::normalizeSingers(m_request.singerId, m_request.artist, {});
    m_open = true;
    // The serial ties a caller to its own answer, since several may be waiting on the same signal.
    // If sheet 4 is still waiting for its favourite change when sheet 5 opens, the late answer is
    // stored under 4 and sheet 5's caller goes on waiting.
    const quint64 serial = ++m_serial;
    showRequest();
    emit sheetChanged();
    while (self && !m_results.contains(serial)) co_await QueuedSignalWait(this, &KugouSongSheet::finished);
    if (!self) co_return StreamingSongSheetAnswer{};
    // take() gives an empty singer when none was picked, which clears the choice of an earlier
    // sheet; openSinger would otherwise open that one. Taking both entries also keeps the maps
    // from growing.
    m_chosenSinger = m_pickedSingers.take(serial);
    co_return m_results.take(serial);
}

QString KugouSongSheet::title() const {
    const QString t = m_request.title.trimmed();
    return t.isEmpty() ? QStringLiteral("-") : t;
}

// Worked out from m_request each time, for showRequest and chooseRow alike, so the index QML sends
// back points to the row it drew.
QList<KugouSongSheetRow> KugouSongSheet::currentRows() const {
    return KugouSheetRules::rows(m_request);
}

void KugouSongSheet::showRequest() {
    QList<StreamingRow> rows;
    for (const KugouSongSheetRow& r : currentRows())
        rows.append(StreamingRow{.id = r.key, .title = r.label, .cover = r.iconAsset});
    m_rowModel->setRows(rows);
    QList<StreamingRow> singers;
    // The placeholder name is for display only. m_singers keeps the empty name, so openSinger
    // never searches for "未知歌手". The rows keep the order of m_singers, which chooseSinger indexes.
    for (const KugouSongSingerDto& s : m_singers)
        singers.append(
            StreamingRow{.id = s.id, .title = s.name.isEmpty() ? QStringLiteral("未知歌手") : s.name, .cover = s.imageUrl});
    m_singerModel->setRows(singers);
}

void KugouSongSheet::showPlaylists() {
    QList<StreamingRow> rows;
    // One row for each playlist, in the same order, because choosePlaylist uses the row number as
    // an index into m_playlists. A cover that is not an http or https address is left empty, and a
    // negative count such as -1 becomes 0.
    for (const KugouMinePlaylistDto& p : m_playlists) {
        const QString cover = p.coverUrl.trimmed();
        const bool web = cover.startsWith(QLatin1String("http://")) || cover.startsWith(QLatin1String("https://"));
        rows.append(StreamingRow{.id = p.playlistId.trimmed(),
                                 .title = p.name.trimmed().isEmpty() ? QStringLiteral("未命名歌单") : p.name.trimmed(),
                                 .cover = web ? cover : QString(),
                                 .record = QVariantMap{{QStringLiteral("count"), qMax<qint64>(0, p.songCount)}}});
    }
    m_playlistModel->setRows(rows);
}

// Closes the sheet without answering. Whoever calls it has to see that answer() follows, or the
// caller in showSongSheet waits on.
void KugouSongSheet::hide() {
    m_open = false;
    m_singerPickerOpen = false;
    emit sheetChanged();
    emit singerPickerChanged();
}

void KugouSongSheet::answer(quint64 serial, StreamingSongSheetAnswer result) {
    // Stored before the signal goes out, because the waiting loop looks in m_results when it wakes
    // and would go back to waiting if the entry were not there.
    m_results.insert(serial, std::move(result));
    emit finished(serial);
}

void KugouSongSheet::finish(const QString& choice) {
    // Gives each sheet one answer at most: a second tap, or a dismiss after the favourite row has
    // hidden the sheet, does nothing here.
    if (!m_open) return;
    hide();
    answer(m_serial, {.chosen = choice});
}

void KugouSongSheet::dismiss() { finish(QString()); }

void KugouSongSheet::chooseRow(int row) {
    const QList<KugouSongSheetRow> rows = currentRows();
    if (!m_open || row < 0 || row >= rows.size()) return;
    const QString key = rows.at(row).key;
    // Rows the caller added mean nothing to the sheet, so their key goes back as it is.
    if (rows.at(row).fromCaller) return finish(key);
    // A copy, because closing the sheet wakes others, and a new sheet may replace m_request while
    // this song's action is still running.
    const StreamingSongSheetRequest song = m_request;
    if (key == KugouSheetRules::kSinger) {
        // With two or more singers the choice is still open, so the sheet stays unanswered until
        // chooseSinger or closeSingerPicker. With one singer the caller gets the artist choice at
        // once.
        if (m_singers.size() >= 2 && song.offersArtist) {
            m_singerPickerOpen = true;  // the sheet's answer waits for the picker
            emit singerPickerChanged();
            return;
        }
        if (song.offersArtist) return finish(StreamingSongSheetChoice::kArtist);
        finish(QString());
        emit toast(KugouSheetRules::singerUnavailable(song.singerId, song.artist));
        return;
    }
    if (key == KugouSheetRules::kAlbum) {
        if (song.offersAlbum) return finish(StreamingSongSheetChoice::kAlbum);
        finish(QString());
        emit toast(KugouSheetRules::albumUnavailable(song.albumId, song.album));
        return;
    }
    if (key == KugouSheetRules::kFavorite) {
        // The sheet goes at once; its answer waits for the platform's, to carry the new state.
        hide();
        // The serial goes along as a value: by the time the platform replies m_serial may belong
        // to a newer sheet. finish() could not be used for this, as hide() has already cleared
        // m_open.
        Async::startDetached(setFavorite(song, !song.isFavorite, m_serial), "kugou sheet favourite");
        return;
    }
    // For the queue and the playlists the caller is released at once with an empty choice; the
    // work goes on by itself and reports by toast.
    finish(QString());
    if (key == KugouSheetRules::kQueue) Async::startDetached(addToQueue(song), "kugou sheet queue");
    else if (key == KugouSheetRules::kPlaylist) Async::startDetached(openPlaylistPicker(song), "kugou sheet playlists");
}

void KugouSongSheet::chooseSinger(int row) {
    if (!m_singerPickerOpen || row < 0 || row >= m_singers.size()) return;
    // Stored before finish(), under the same serial, so that showSongSheet finds the singer
    // together with the answer when it wakes.
    m_pickedSingers.insert(m_serial, m_singers.at(row));
    finish(StreamingSongSheetChoice::kArtist);
}

void KugouSongSheet::closeSingerPicker() {
    // Closing the picker ends the whole sheet with an empty choice, since the sheet's answer was
    // waiting on it.
    if (m_singerPickerOpen) finish(QString());
}

// Gives no result: callers go on after a failed sync, and their own request then brings the error
// to show.
QCoro::Task<> KugouSongSheet::ensureLogin() {
    KugouRuntimeConfig& config = m_links->config;
    if (m_links->loginWindow.isFresh(config.hasUserAuth(), config.userId())) co_return;
    QPointer<KugouSongSheet> self(this);
    KugouAuthService& auth = m_links->auth;
    co_await auth.restoreFromStorageIfNeeded();
    if (!self) co_return;
    const auto synced = co_await auth.syncAuthFromDevice();
    if (!self) co_return;
    // A failed sync is remembered as well, with the shorter window, so repeated taps do not each
    // start a new check. The user id is read after the sync, as that may have changed the
    // signed-in user.
    m_links->loginWindow.remember(synced.has_value(), config.userId());
}

QCoro::Task<> KugouSongSheet::addToQueue(StreamingSongSheetRequest song) {
    if (song.songId.trimmed().isEmpty()) {
        emit toast(KugouSheetRules::kNoSongToAdd);
        co_return;
    }
    // The track is built from the request alone, trimmed, with "-" for a blank title. Unlike the
    // favourite and playlist actions, this one does not go through ensureLogin.
    QPointer<KugouSongSheet> self(this);
    KugouDeviceTrack track;
    track.id = song.songId.trimmed();
    track.title = song.title.trimmed().isEmpty() ? QStringLiteral("-") : song.title.trimmed();
    track.artist = song.artist.trimmed();
    track.album = song.album.trimmed();
    track.coverUrl = song.artwork.trimmed();
    const auto reply = co_await m_links->device.addSingleToCurrentPlaylist(track);
    if (!self) co_return;
    const bool ok = KugouMusicDeviceControlService::isSuccess(reply);
    emit toast(KugouSheetRules::queueMessage(ok, KugouMusicDeviceControlService::messageOf(reply, QString())));
}

QCoro::Task<> KugouSongSheet::setFavorite(StreamingSongSheetRequest song, bool wanted, quint64 serial) {
    if (song.songId.trimmed().isEmpty()) {
        emit toast(KugouSheetRules::kNoSongToChange);
        // Even a song without an id has to be answered, because the sheet is already hidden and
        // its caller is still waiting on this serial.
        answer(serial, {});
        co_return;
    }
    QPointer<KugouSongSheet> self(this);
    co_await ensureLogin();
    if (!self) co_return;
    const auto changed = co_await m_links->favorites.setSongFavorite(wanted, song.extraId.trimmed(), song.songId.trimmed());
    if (!self) co_return;
    if (changed) {
        // Sent only once the platform has accepted the change, with the trimmed id, so listeners
        // have to compare against a trimmed id too.
        emit songFavoriteChanged(song.songId.trimmed(), wanted);
        emit toast(wanted ? QStringLiteral("已收藏") : QStringLiteral("已取消收藏"));
    } else {
        qCWarning(lcStreaming).noquote() << QStringLiteral("[KugouSongSheet] favourite change of %1 refused: %2")
                                                .arg(song.songId.trimmed(), changed.message());
        emit toast((wanted ? QStringLiteral("收藏") : QStringLiteral("取消收藏")) + QStringLiteral("失败：")
                   + KugouSheetRules::actionError(changed.message()));
    }
    // A refusal leaves the state the row had.
    answer(serial, {.favourite = changed ? std::optional<bool>(wanted) : std::nullopt});
}

// Used for opening the picker and for refilling it after a create, so both show playlists chosen
// by the same rule. It touches no member after its wait; the callers test whether the sheet still
// lives.
QCoro::Task<KugouPlatformClient::Result<QList<KugouMinePlaylistDto>>> KugouSongSheet::loadPickerPlaylists() {
    using Result = KugouPlatformClient::Result<QList<KugouMinePlaylistDto>>;
    const auto page = co_await m_links->home.fetchMinePlaylists(true, 1, 40, true);
    if (!page) co_return Result(page.failure());
    co_return Result::success(KugouSheetRules::pickerPlaylists(page->playlists));
}

QCoro::Task<> KugouSongSheet::openPlaylistPicker(StreamingSongSheetRequest song) {
    if (song.songId.trimmed().isEmpty()) {
        emit toast(KugouSheetRules::kNoSongToAdd);
        co_return;
    }
    QPointer<KugouSongSheet> self(this);
    co_await ensureLogin();
    if (!self) co_return;
    const auto loaded = co_await loadPickerPlaylists();
    if (!self) co_return;
    if (!loaded) {
        emit toast(QStringLiteral("添加到歌单失败：") + KugouSheetRules::actionError(loaded.message()));
        co_return;
    }
    // The song is kept apart from m_request, since another sheet may open before a playlist is
    // chosen. The picker opens only now, with its rows filled; a failed load shows a toast and no
    // empty picker.
    m_pickerSong = song;
    m_playlists = *loaded;
    showPlaylists();
    m_playlistPickerOpen = true;
    emit playlistPickerChanged();
}

void KugouSongSheet::choosePlaylist(int row) {
    if (!m_playlistPickerOpen || row < 0 || row >= m_playlists.size()) return;
    // Copied before the picker closes, so the chosen playlist no longer depends on m_playlists,
    // which a later load replaces.
    const KugouMinePlaylistDto chosen = m_playlists.at(row);
    closePlaylistPicker();
    Async::startDetached(addToPlaylist(m_pickerSong, chosen), "kugou sheet playlist add");
}

void KugouSongSheet::closePlaylistPicker() {
    if (!m_playlistPickerOpen) return;
    m_playlistPickerOpen = false;
    emit playlistPickerChanged();
}

// No login check here: openPlaylistPicker made it before the picker could be shown.
QCoro::Task<> KugouSongSheet::addToPlaylist(StreamingSongSheetRequest song, KugouMinePlaylistDto playlist) {
    QPointer<KugouSongSheet> self(this);
    const auto added = co_await m_links->mine.addSongToMinePlaylist(playlist.playlistId.trimmed(), song.songId.trimmed());
    if (!self) co_return;
    if (added) emit toast(QStringLiteral("已加入歌单：") + playlist.name);
    else emit toast(QStringLiteral("添加到歌单失败：") + KugouSheetRules::actionError(added.message()));
}

void KugouSongSheet::createPlaylist(const QString& name) {
    const QString accepted = KugouPlaylistNameRules::accepted(name);
    // An empty accepted name means the name rules refused it. m_creating stops a second tap from
    // making a second playlist, and runCreate sets it before its first wait.
    if (!m_links || !m_playlistPickerOpen || m_creating || accepted.isEmpty()) return;
    Async::startDetached(runCreate(accepted), "kugou sheet playlist create");
}

QCoro::Task<> KugouSongSheet::runCreate(QString name) {
    QPointer<KugouSongSheet> self(this);
    m_creating = true;
    emit playlistPickerChanged();
    co_await ensureLogin();
    if (!self) co_return;
    const auto created = co_await m_links->mine.createMinePlaylist(name);
    if (!self) co_return;
    if (!created) {
        emit toast(KugouSheetRules::actionError(created.message()));
    } else {
        const auto loaded = co_await loadPickerPlaylists();
        if (!self) co_return;
        if (!loaded) {
            // The new list is put in only while the picker is still open. If it was closed during
            // the create, the loaded list is dropped and no success toast is shown.
            emit toast(KugouSheetRules::actionError(loaded.message()));
        } else if (m_playlistPickerOpen) {
            m_playlists = *loaded;
            showPlaylists();
            emit toast(QStringLiteral("歌单创建成功"));
        }
    }
    // Reached after success and failure alike, so a refused name or a failed reload leaves the
    // picker ready for another try.
    m_creating = false;
    emit playlistPickerChanged();
}

// The first two arguments are not used. A singer picked in the sheet wins over singerName: a pick
// with an id opens directly, while a pick without one, or a bare name, is looked up first. It
// relies on showSongSheet having set m_chosenSinger for the latest answered sheet.
QCoro::Task<Outcome<>> KugouSongSheet::openSinger(QString, QString, QString singerName) {
    if (!m_links) co_return StreamingUnavailable::failure();
    QPointer<KugouSongSheet> self(this);
    const bool picked = !m_chosenSinger.id.trimmed().isEmpty() || !m_chosenSinger.name.trimmed().isEmpty();
    KugouPageRequests::Singer singer{picked ? m_chosenSinger.id.trimmed() : QString(),
                                     picked ? m_chosenSinger.name.trimmed() : singerName.trimmed(),
                                     picked ? m_chosenSinger.imageUrl : QString(), QString()};
    if (singer.id.isEmpty() && !singer.name.isEmpty()) {
        // Without an id the singer is found by the name.
        const auto hit = co_await KugouNameLookup::findSinger(&m_links->home, singer.name);
        if (!self) co_return Failure{OutcomeKind::Cancelled, QString()};
        // The hit replaces the id and name, but a hit without a picture keeps the picked singer's.
        // On a miss the page request goes out with the name alone.
        if (hit) singer = {hit->id, hit->name, hit->image.isEmpty() ? singer.image : hit->image, QString()};
    }
    co_return KugouPageRequests::open(m_pages ? m_pages() : nullptr, KugouPageRequests::singer(singer));
}

// As in openSinger, the first two arguments are not used, so a named album is looked up each time.
// On a miss, or with a blank name, the request carries only the title and singer given here.
QCoro::Task<Outcome<>> KugouSongSheet::openAlbum(QString, QString, QString albumName, QString singerName) {
    if (!m_links) co_return StreamingUnavailable::failure();
    QPointer<KugouSongSheet> self(this);
    KugouPageRequests::Album album{.title = albumName.trimmed(), .singer = singerName.trimmed()};
    if (!album.title.isEmpty()) {
        // Without an id the album is found by its name (and singer, where several share it).
        const auto hit = co_await KugouNameLookup::findAlbum(&m_links->home, album.title, album.singer);
        if (!self) co_return Failure{OutcomeKind::Cancelled, QString()};
        if (hit) album = {hit->id, hit->name, hit->cover, hit->singer, hit->publishTime, hit->quality, hit->intro, QString()};
    }
    co_return KugouPageRequests::open(m_pages ? m_pages() : nullptr, KugouPageRequests::album(album));
}
#include "moc_kugou_song_sheet.cpp"
