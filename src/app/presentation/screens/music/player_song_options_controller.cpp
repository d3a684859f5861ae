/*
 * Builds the options sheet for the playing song and carries out the row the user picks.
 * showForCurrent selects a song, and showMusicOptions asks the device about tag editing, then
 * stores the song, artwork and rows before it requests the sheet. A chosen key comes back through
 * choose, which works on that stored song and either signals another sheet or starts a coroutine.
 * Tag editing has a second stored song: editSongInformation sets m_editTarget, and submitEdit or
 * editCancelled clears it. After a co_await the coroutines test a QPointer to this before touching
 * members, because the controller can be destroyed while they are suspended.
 */
#include "presentation/screens/music/player_song_options_controller.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "domain/playback/local_track_path_utils.h"
#include "domain/library/song_information_edit_policy.h"
#include "data/models/streaming/third_party_music_info.h"
#include "presentation/l10n/music_metadata_localization.h"
#include "presentation/l10n/ui_text_context.h"
#include "presentation/screens/music/music_screen_controller.h"
#include "presentation/screens/music/player_favorite_controller.h"
#include "presentation/screens/music/player_song_texts.h"
#include "presentation/widgets/library/song_row_rules.h"
#include "providers/locale_provider.h"
#include "providers/music_provider.h"

namespace {
// An absent value and a blank one both come out as an empty string, so callers need only one
// isEmpty test.
QString optionsTrimmed(const std::optional<QString>& s) { return s.value_or(QString()).trimmed(); }

QVariantMap optionRow(const QString& key, const QString& label) { return {{"key", key}, {"label", label}}; }

// Minutes are not carried into hours and the part below a second is cut off: 3,725,000 ms gives
// 3725 s and "62:05", while 59,999 ms gives "00:59".
QString optionsDuration(qint64 ms) {
    const qint64 seconds = ms / 1000;
    return QStringLiteral("%1:%2").arg(seconds / 60, 2, 10, QLatin1Char('0')).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}
}  // namespace

PlayerSongOptionsController::PlayerSongOptionsController(QObject* parent) : QObject(parent) {}

// Setting the same pointer again returns before the signal, so QML bindings are woken only by a
// real change. The other setters here follow the same pattern.
void PlayerSongOptionsController::setMusic(MusicProvider* music) {
    if (m_music == music) return;
    m_music = music;
    emit collaboratorsChanged();
}

void PlayerSongOptionsController::setActions(PlayerSongActions* actions) {
    if (m_actions == actions) return;
    m_actions = actions;
    emit collaboratorsChanged();
}

void PlayerSongOptionsController::setLink(CurrentPlayerLink* link) {
    if (m_link == link) return;
    m_link = link;
    emit collaboratorsChanged();
}

void PlayerSongOptionsController::setLocale(LocaleProvider* locale) {
    if (m_locale == locale) return;
    m_locale = locale;
    emit collaboratorsChanged();
}


void PlayerSongOptionsController::setScreen(MusicScreenController* screen) {
    if (m_screen == screen) return;
    m_screen = screen;
    emit screenChanged();
}

PlayerFavoriteController* PlayerSongOptionsController::favorite() const { return m_favorite; }

// Emits screenChanged because the favorite property names that signal as its NOTIFY, together with
// screen.
void PlayerSongOptionsController::setFavorite(PlayerFavoriteController* favorite) {
    if (m_favorite == favorite) return;
    m_favorite = favorite;
    emit screenChanged();
}

// m_locale may be null here; PlayerSongTexts then falls back to Chinese.
QString PlayerSongOptionsController::catalogue(const QString& key, const QVariantList& arguments) const {
    return PlayerSongTexts::catalogue(m_locale, key, arguments);
}

// Copies the app's track into the library model so that the sheet code handles one song type. An
// absent path becomes an empty string, which the edit target lookup later treats as unusable.
MusicModel PlayerSongOptionsController::songFromAppTrack(const ThirdPartyMusicInfo& info, const QString& unknownSong) {
    MusicModel m;
    m.album = info.album;
    m.artist = info.artist;
    m.duration = info.durationMs;
    m.format = info.format;
    m.genre = info.genre;
    m.isFavorite = info.collect.value_or(false) ? 1 : 0;
    // The dereference is reached only when the trimmed title has text, which means the optional
    // holds a value. The name keeps the title untrimmed; a title of blanks yields unknownSong.
    m.name = optionsTrimmed(info.title).isEmpty() ? unknownSong : *info.title;
    m.path = info.songPath.value_or(QString());
    m.title = info.title;
    m.trackId = info.trackId;
    m.startOffset = info.startOffset;
    m.endOffset = info.endOffset;
    return m;
}

void PlayerSongOptionsController::showForCurrent() {
    if (!m_music) return;
    // In the app variant the method ends here either way: with no app info nothing is shown, and
    // it does not fall back to the library branch below.
    if (m_screen && m_screen->songInfoVariant() == u"app") {
        const auto info = m_screen->effectiveThirdPartyInfo();
        if (!info) return;
        // A library track wins even in the app variant, and the app info then supplies only the
        // artwork. The model is built from the app track when there is no library track.
        const MusicModel song = m_music->state().track.currentMusic
                                    ? *m_music->state().track.currentMusic
                                    : songFromAppTrack(*info, catalogue(QStringLiteral("defaultUnknownSong")));
        Async::startDetached(showMusicOptions(song, info->artworkUrl), "now-playing song options");
        return;
    }
    // The coroutine takes the song by value, so the reference into the provider's state need not
    // stay valid while the device is being asked.
    if (const auto& track = m_music->state().track.currentMusic)
        Async::startDetached(showMusicOptions(*track, std::nullopt), "now-playing song options");
}

// Asks the device whether it supports editing, then publishes the sheet. The source is checked
// before and after the wait, since playback can switch to AirPlay in between, and AirPlay gets no
// sheet.
QCoro::Task<> PlayerSongOptionsController::showMusicOptions(MusicModel song, std::optional<QString> thirdPartyArtwork) {
    if (!m_music || m_music->reads().isAirPlaySource()) co_return;
    QPointer<PlayerSongOptionsController> self(this);
    // Marks this call as the newest. If two taps take generations 1 and 2, the first finds 1 != 2
    // after its wait and stops, so one sheet is requested instead of two.
    const quint64 generation = ++m_showGeneration;
    std::optional<bool> declared;
    // Without actions, declared stays empty and counts as false below: the sheet still opens, only
    // without the edit row.
    if (m_actions) declared = co_await m_actions->probeEditSongInformation();
    // self must be tested first, because the other conditions read members of this object.
    if (!self || generation != m_showGeneration || !m_music || m_music->reads().isAirPlaySource()) co_return;
    const bool showEdit = declared.value_or(false) && canEditSongInformation(song, true);
    // The stored values have to be complete before the signals. sheetChanged refreshes the bound
    // options and sheetSong, and only then does sheetRequested ask for the sheet to be shown.
    m_song = song;
    m_artwork = thirdPartyArtwork;
    m_options = optionsFor(song, showEdit);
    emit sheetChanged();
    emit sheetRequested();
}

// Row order here is the order in the list handed to the sheet. The keys must match the strings
// compared in handleMusicOption and callbackDelayMs, while the labels are free to vary with the
// language.
QVariantList PlayerSongOptionsController::optionsFor(const MusicModel& song, bool showEditSongAction) const {
    QVariantList rows;
    rows << optionRow(QStringLiteral("add_to_custom_playlist"), catalogue(QStringLiteral("addToCustomPlaylist")));
    // An absent flag counts as not favourite. The key stays toggle_favorite in both cases; only
    // the label changes with the state.
    const bool favourite = song.isFavorite.value_or(0) == 1;
    rows << optionRow(QStringLiteral("toggle_favorite"),
                      catalogue(favourite ? QStringLiteral("unfavoriteAction") : QStringLiteral("favoriteAction")));
    if (showEditSongAction)
        rows << optionRow(QStringLiteral("edit_song_information"), catalogue(QStringLiteral("editSongInformation")));
    rows << optionRow(QStringLiteral("show_details"), catalogue(QStringLiteral("viewSongDetailsAction")));
    return rows;
}

// Returns an empty map until a first sheet has stored a song. The map is rebuilt at every read,
// but bindings are told to read again only by sheetChanged.
QVariantMap PlayerSongOptionsController::sheetSong() const {
    if (!m_song) return {};
    const UiTextContext context = PlayerSongTexts::context(m_locale);
    // A blank artist is replaced by the Chinese placeholder before localizeMusicArtist, so the
    // placeholder takes the same route as a real name.
    const QString artist = optionsTrimmed(m_song->artist);
    return {{"title", m_song->displayTitle()},
            {"artist", localizeMusicArtist(context, artist.isEmpty() ? QStringLiteral("未知艺术家") : artist)},
            {"cover", m_artwork.value_or(QString())},
            {"favorite", m_song->isFavorite.value_or(0) == 1}};
}

// The picker and the details sheet wait 250 ms; the remaining keys, edit_song_information among
// them, get 0. The cast is needed because the constant is a qint64.
int PlayerSongOptionsController::callbackDelayMs(const QString& key) const {
    return key == u"add_to_custom_playlist" || key == u"show_details" ? int(kCallbackAfterCloseMs) : 0;
}

// Theme 0 and any number not listed end in the default, the blue sheet.
QColor PlayerSongOptionsController::sheetColor(int theme) const {
    switch (theme) {
    case 1: return QColor(0xF4, 0xF6, 0xFA);
    case 2: return QColor(0x17, 0x18, 0x1A);
    default: return QColor(0x15, 0x31, 0x3D);
    }
}

QColor PlayerSongOptionsController::sheetTextColor(int theme, bool secondary) const {
    // Dark text on the white sheet, light text on the others.
    if (theme == 1) return secondary ? QColor(0x5F, 0x66, 0x70) : QColor(0x1A, 0x1C, 0x1F);
    // An alpha of 153 out of 255 makes the secondary text white at 60 percent, so it takes on some
    // of the sheet colour behind it.
    return secondary ? QColor(255, 255, 255, 153) : QColor(Qt::white);
}

// Does nothing until showMusicOptions has stored a song.
void PlayerSongOptionsController::choose(const QString& key) {
    if (m_song) handleMusicOption(key, *m_song);
}

// Dispatches by key; a key that matches no branch has no effect. It takes the song as an argument,
// so it can also be called without a sheet having been shown.
void PlayerSongOptionsController::handleMusicOption(const QString& key, const MusicModel& song) {
    if (key == u"add_to_playlist") {
        Async::startDetached(addToPlaylist(song), "now-playing add to queue");
    } else if (key == u"add_to_custom_playlist") {
        // playlistChosen later reads m_song, so the song must be stored before the picker opens.
        // When the call came through choose, song already refers to m_song and the assignment
        // changes nothing.
        m_song = song;
        emit playlistPickerRequested();
    } else if (key == u"toggle_favorite") {
        // The toggle is left wholly to the favourite controller; the song passed in is not handed
        // over.
        if (m_favorite) m_favorite->toggle();
    } else if (key == u"edit_song_information") {
        Async::startDetached(editSongInformation(song), "now-playing edit song");
    } else if (key == u"show_details") {
        std::optional<QString> artwork;
        // The cover is read from the provider at this moment and not from m_artwork, so it follows
        // the app info current when the details open.
        if (m_music && m_music->state().app.thirdPartyMusicInfo) artwork = m_music->state().app.thirdPartyMusicInfo->artworkUrl;
        m_details = detailsFor(song, artwork);
        emit detailsChanged();
        emit detailsRequested();
    }
}

// ---- edit target -----------------------------------------------------------------------

MusicModel PlayerSongOptionsController::resolveSongInformationEditTarget(const MusicModel& song) const {
    // Completes the song with what the device reports as playing, so that an edit reaches the
    // right file. The song comes back unchanged unless there is a snapshot of a local source with
    // a path and that snapshot describes the same song.
    const auto snapshot = m_link ? m_link->nowPlayingSnapshot() : std::nullopt;
    if (!snapshot || snapshot->sourceKind.trimmed().toLower() != u"local" || snapshot->songPath.trimmed().isEmpty())
        return song;
    const auto snapTrack = snapshot->toMusicModel();
    if (!snapTrack) return song;
    // Both paths go through the same parser together with their track ids, so that the two results
    // can be compared as plain strings.
    const auto own = LocalTrackPathUtils::parseComparablePlaybackPath(song.path, song.trackId);
    const auto theirs = LocalTrackPathUtils::parseComparablePlaybackPath(snapshot->songPath, snapshot->trackId);
    const bool usable = !song.path.trimmed().isEmpty() && !LocalTrackPathUtils::isSyntheticPlaybackPath(song.path);
    // The emptiness test matters: without it, two paths that both yield an empty comparable path
    // would count as equal.
    const bool pathsMatch = !own.comparablePath.isEmpty() && own.comparablePath == theirs.comparablePath;
    const QString ownTitle = song.displayTitle().trimmed();
    const bool titlesMatch = !ownTitle.isEmpty() && ownTitle.toLower() == snapshot->title.trimmed().toLower();
    // Equal titles count only when the song has no usable path of its own. With real paths
    // /a/x.flac and /b/x.flac, a shared title is not enough and the song stays as it is, since two
    // files may carry the same title.
    if (!(pathsMatch || (!usable && titlesMatch))) return song;

    MusicModel target = song;
    // The song's own path is kept when usable; the snapshot's replaces an empty or synthetic one.
    target.path = usable ? song.path : snapshot->songPath;
    // The song's own genre wins if it has text, and is trimmed. The snapshot only fills a gap.
    target.genre = optionsTrimmed(song.genre).isEmpty() ? snapTrack->genre : std::optional<QString>(song.genre->trimmed());
    // Values below 1 count as not given, here and for the offsets: a snapshot track id of 3
    // replaces the song's, while 0 leaves the song's id alone.
    if (snapshot->trackId.value_or(0) >= 1) target.trackId = snapshot->trackId;
    if (snapshot->startOffset.value_or(0) >= 1) target.startOffset = snapshot->startOffset;
    if (snapshot->endOffset.value_or(0) >= 1) target.endOffset = snapshot->endOffset;
    // An existing cue mark is kept. Otherwise it takes both a track id of at least 1 and a path
    // ending in .cue: id 3 in /m/disc.cue gives "1", id 3 in /m/disc.flac gives none.
    if (!song.isCue)
        target.isCue = snapshot->trackId.value_or(0) >= 1 && theirs.comparablePath.endsWith(u".cue")
                           ? std::optional<QString>(QStringLiteral("1"))
                           : std::nullopt;
    return target;
}

// Applies the policy to the resolved target, as editSongInformation and submitEdit do, so the row
// is offered by the same rule that later admits the edit. With declared false the target is not
// even resolved.
bool PlayerSongOptionsController::canEditSongInformation(const MusicModel& song, bool declared) const {
    return declared && SongInformationEditPolicy::canEdit(resolveSongInformationEditTarget(song));
}

// ---- flows -------------------------------------------------------------------------------

QCoro::Task<> PlayerSongOptionsController::addToPlaylist(MusicModel song) {
    // Queueing needs the primary control channel; a WebSocket connection alone does not suffice
    // here, unlike in addToSpecificPlaylist.
    if (!m_link || !m_actions || !m_link->isPrimaryControlAvailable()) {
        emit errorMessage(catalogue(QStringLiteral("deviceNotConnectedError")));
        co_return;
    }
    QPointer<PlayerSongOptionsController> self(this);
    bool accepted = false;
    // Holds the exception text and doubles as the sign that one occurred. An exception with empty
    // text therefore ends in the general "add failed" message.
    QString failure;
    try {
        // An absent track id is sent as 0.
        accepted = co_await m_actions->addToQueue(song.displayTitle(), song.path, int(song.trackId.value_or(0)));
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    if (!self) co_return;
    if (!failure.isEmpty()) emit errorMessage(catalogue(QStringLiteral("webSocketError"), {failure}));
    else if (accepted) emit infoMessage(catalogue(QStringLiteral("addedToPlayQueue")));
    else emit errorMessage(catalogue(QStringLiteral("addFailedCheckConnection")));
}

// Uses the song left in m_song by the sheet. The task receives a copy, so opening another sheet
// meanwhile does not change what is added.
void PlayerSongOptionsController::playlistChosen(int playlistId) {
    if (m_song) Async::startDetached(addToSpecificPlaylist(*m_song, playlistId), "now-playing add to playlist");
}

QCoro::Task<> PlayerSongOptionsController::addToSpecificPlaylist(MusicModel song, int playlistId) {
    if (!m_actions) co_return;
    const bool connected = m_link && m_link->isPrimaryControlAvailable();
    const bool realtime = m_link && m_link->isWebSocketConnected();
    // One working channel is enough, so the error appears only when both are down.
    if (!connected && !realtime) {
        emit errorMessage(catalogue(QStringLiteral("deviceNotConnectedError")));
        co_return;
    }
    QPointer<PlayerSongOptionsController> self(this);
    bool accepted = false;
    QString failure;
    try {
        accepted = co_await m_actions->addToCustomPlaylist(playlistId, song.path, int(song.trackId.value_or(0)));
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    if (!self) co_return;
    // The exception is tested first because accepted is false in that case too, and the more
    // precise message would otherwise be lost.
    if (!failure.isEmpty()) emit errorMessage(catalogue(QStringLiteral("webSocketError"), {failure}));
    else if (accepted) emit infoMessage(catalogue(QStringLiteral("addedToPlaylist"), {song.displayTitle()}));
    else emit errorMessage(catalogue(QStringLiteral("addFailedCheckConnection")));
}

// Runs without suspending: it checks, stores the target and requests the editor. The sending
// happens later in submitEdit.
QCoro::Task<> PlayerSongOptionsController::editSongInformation(MusicModel song) {
    if (!m_actions || !m_actions->supportsEditSongInformation()) {
        emit infoMessage(catalogue(QStringLiteral("deviceFirmwareTooOldForFeature")));
        co_return;
    }
    // Resolved anew instead of reusing the result from when the sheet was built, as the device may
    // have moved to another track since then.
    const MusicModel target = resolveSongInformationEditTarget(song);
    if (!SongInformationEditPolicy::canEdit(target)) {
        emit infoMessage(catalogue(QStringLiteral("splitTrackEditNotSupported")));
        co_return;
    }
    // Must precede the signal, because editorRequested is also the NOTIFY of editTarget and
    // bindings read the property as soon as it fires.
    m_editTarget = target;
    emit editorRequested();
}

// Empty when no edit is pending. Absent tags become empty strings, so the editor gets text for
// each field.
QVariantMap PlayerSongOptionsController::editTarget() const {
    if (!m_editTarget) return {};
    return {{"title", m_editTarget->displayTitle()},
            {"artist", m_editTarget->artist.value_or(QString())},
            {"album", m_editTarget->album.value_or(QString())},
            {"genre", m_editTarget->genre.value_or(QString())},
            {"name", m_editTarget->name},
            {"path", m_editTarget->path}};
}

void PlayerSongOptionsController::editSubmitted(const QString& title, const QString& artist, const QString& album,
                                                const QString& genre) {
    // The braces fill SongEdit by position, so title, artist, album and genre must stay in the
    // order SongEdit expects.
    Async::startDetached(submitEdit({title, artist, album, genre}), "now-playing edit song");
}

// No signal goes out, so bindings to editTarget are not told that the target has gone.
void PlayerSongOptionsController::editCancelled() { m_editTarget.reset(); }

// Sends the edited tags to the device and updates the provider only once they are accepted.
QCoro::Task<> PlayerSongOptionsController::submitEdit(PlayerSongActions::SongEdit edit) {
    if (!m_editTarget) co_return;
    // The target is copied and cleared before the first co_await, so a second submit during the
    // wait finds nothing and returns. It also means that after a failure the editor must be
    // requested again before a new attempt.
    const MusicModel first = *m_editTarget;
    m_editTarget.reset();
    if (!m_link || !m_actions || !m_link->isPrimaryControlAvailable()) {
        emit errorMessage(catalogue(QStringLiteral("deviceNotConnectedError")));
        co_return;
    }
    // Playback may have changed while the editor was open, so the target is completed again from
    // the present snapshot and passed through the policy once more.
    const MusicModel target = resolveSongInformationEditTarget(first);
    if (!SongInformationEditPolicy::canEdit(target)) {
        emit infoMessage(catalogue(QStringLiteral("splitTrackEditNotSupported")));
        co_return;
    }
    QPointer<PlayerSongOptionsController> self(this);
    bool accepted = false;
    bool threw = false;
    try {
        accepted = co_await m_actions->editSongInformation(edit, target.path, int(target.trackId.value_or(0)));
    } catch (const std::exception& e) {
        // Both a refusal and an exception lead to the same message for the user; the exception's
        // own text goes to the log only.
        threw = true;
        qCWarning(lcUi).noquote() << QStringLiteral("[MusicScreen] 编辑歌曲信息失败: ") + QString::fromUtf8(e.what());
    }
    if (!self) co_return;
    if (threw || !accepted) {
        emit errorMessage(catalogue(QStringLiteral("songInformationUpdateFailed")));
        co_return;
    }
    // The resolved target goes along with the new tags, so the provider is told which track they
    // belong to. The provider may have gone during the wait, hence the test; the toast appears
    // regardless.
    if (m_music) m_music->updateCurrentMusicInformation(edit.album, edit.artist, edit.genre, target, edit.title);
    emit toastMessage(catalogue(QStringLiteral("songInformationUpdated")));
}

// ---- details ---------------------------------------------------------------------------------

QVariantMap PlayerSongOptionsController::detailsFor(const MusicModel& song, const std::optional<QString>& artwork) const {
    const UiTextContext context = PlayerSongTexts::context(m_locale);
    const QString rawArtist = optionsTrimmed(song.artist);
    const QString artist = localizeMusicArtist(context, rawArtist.isEmpty() ? QStringLiteral("未知艺术家") : rawArtist);
    const QString format = optionsTrimmed(song.format);
    QVariantList rows;
    // Values longer than 50 characters may take three lines: a path of 50 stays on one, a path of
    // 51 gets three. The length is counted in UTF-16 units, so some symbols count twice.
    const auto row = [&rows](const QString& key, const QString& label, const QString& value) {
        rows << QVariantMap{{"key", key},
                            {"label", label},
                            {"value", value},
                            {"maxLines", value.size() > kDetailsOneLineMaxChars ? 3 : 1}};
    };
    row(QStringLiteral("album"), catalogue(QStringLiteral("songDetailAlbumLabel")), localizeMusicAlbum(context, song.album));
    row(QStringLiteral("artist"), catalogue(QStringLiteral("songDetailArtistLabel")), artist);
    row(QStringLiteral("format"), catalogue(QStringLiteral("labelFormat")),
        format.isEmpty() ? catalogue(QStringLiteral("unknownFormat")) : format);
    // A missing, zero or negative duration adds no row, which avoids showing "00:00". A value of
    // 240,000 ms is shown as "04:00".
    if (song.duration && *song.duration > 0)
        row(QStringLiteral("duration"), catalogue(QStringLiteral("labelDuration")), optionsDuration(*song.duration));
    row(QStringLiteral("path"), catalogue(QStringLiteral("labelFilePath")), song.path);
    // The chip is made from the trimmed format itself, so for a song without a format it receives
    // an empty string and not the "unknown format" text of the row.
    return {{"title", song.displayTitle()},
            {"artist", artist},
            {"formatChip", SongRowRules::formatTag(format)},
            {"cover", artwork.value_or(QString())},
            {"rows", rows}};
}
#include "moc_player_song_options_controller.cpp"
