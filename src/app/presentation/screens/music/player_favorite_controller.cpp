/*
 * Toggles the favourite flag of whatever is playing and reports the outcome through message
 * signals. A tap first tries to tie the playback to a streaming service; if that works the request
 * goes out through externalFavorite, otherwise a library song goes through collectSong. Both paths
 * suspend while they wait, so each has its own busy flag and checks that the controller and the
 * provider are still there before writing the result. A later refusal arrives as collectFailed and
 * puts the flag back.
 */
#include "presentation/screens/music/player_favorite_controller.h"
#include "presentation/widgets/app_clock.h"
#include "data/models/library/music_model_display.h"
#include "domain/playback/streaming_song_ids.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "domain/playback/managed_music_source_policy.h"
#include "data/services/commands/favorite_commands.h"
#include "domain/playback/local_track_path_utils.h"
#include "presentation/screens/music/music_screen_controller.h"
#include "presentation/screens/music/player_song_texts.h"
#include "providers/locale_provider.h"
#include "providers/music_provider.h"
#include <cmath>

namespace {
QString favText(const std::optional<QString>& s) { return s.value_or(QString()).trimmed(); }

std::optional<QString> favNonEmpty(const std::optional<QString>& s) {
    if (!s || s->trimmed().isEmpty()) return std::nullopt;
    return s->trimmed();
}

// An id of 0 counts as no id, just like an unset one.
bool favMissing(const std::optional<qint64>& v) { return !v || *v == 0; }
}  // namespace

PlayerFavoriteController::PlayerFavoriteController(QObject* parent) : PlayerFavoriteController(AppClock::forPages(), parent) {}

PlayerFavoriteController::PlayerFavoriteController(Clock& clock, QObject* parent)
    : QObject(parent), m_clock(clock) {}

// Only the message is produced here; the flag itself is written by the toggle coroutines.
void PlayerFavoriteController::onCollectSucceeded(const QString&, bool isFavorite) {
    emit infoMessage(catalogue(isFavorite ? QStringLiteral("favoriteAdded") : QStringLiteral("favoriteRemoved")));
}

// The player refused later (its reply, or a socket that dropped while the
// reply was due): the heart goes back and the user is told.
void PlayerFavoriteController::onCollectFailed(const QString&, bool restoreFavorite) {
    if (!m_music) return;
    // The library track comes first and the app info only when there is no track, the same choice
    // toggleLibraryFavorite makes when it writes the flag.
    if (m_music->state().track.currentMusic) m_music->updateCurrentMusicFavoriteStatus(restoreFavorite);
    else if (m_music->state().app.thirdPartyMusicInfo) m_music->updateThirdPartyMusicFavoriteStatus(restoreFavorite);
    emit toastMessage(catalogue(QStringLiteral("favoriteFailed")));
}

void PlayerFavoriteController::setMusic(MusicProvider* music) {
    if (m_music == music) return;
    m_music = music;
    emit collaboratorsChanged();
}

void PlayerFavoriteController::setActions(PlayerSongActions* actions) {
    if (m_actions == actions) return;
    // Without this, late results from the previous object would still move the heart and show
    // messages.
    if (m_actions) disconnect(m_actions, nullptr, this, nullptr);
    m_actions = actions;
    if (m_actions) {
        connect(m_actions, &PlayerSongActions::collectSucceeded, this, &PlayerFavoriteController::onCollectSucceeded);
        connect(m_actions, &PlayerSongActions::collectFailed, this, &PlayerFavoriteController::onCollectFailed);
    }
    emit collaboratorsChanged();
}

void PlayerFavoriteController::setLink(CurrentPlayerLink* link) {
    if (m_link == link) return;
    m_link = link;
    emit collaboratorsChanged();
}

void PlayerFavoriteController::setLocale(LocaleProvider* locale) {
    if (m_locale == locale) return;
    m_locale = locale;
    emit collaboratorsChanged();
}

void PlayerFavoriteController::setScreen(MusicScreenController* screen) {
    if (m_screen == screen) return;
    m_screen = screen;
    emit screenChanged();
}

QString PlayerFavoriteController::catalogue(const QString& key, const QVariantList& arguments) const {
    return PlayerSongTexts::catalogue(m_locale, key, arguments);
}

std::optional<ThirdPartyMusicInfo> PlayerFavoriteController::appTrack() const {
    // When a screen is set, it decides which app info counts; the provider's raw info is used only
    // without one.
    if (m_screen) return m_screen->effectiveThirdPartyInfo();
    return m_music ? m_music->state().app.thirdPartyMusicInfo : std::nullopt;
}

QString PlayerFavoriteController::playbackIdentity() const {
    if (!m_music) return {};
    // The prefixes keep a library track and an app track from comparing equal. An app track with
    // path a and title B gives app:a|B, and nothing playing gives an empty string.
    if (const auto& track = m_music->state().track.currentMusic) return QStringLiteral("track:") + track->playbackIdentity();
    if (const auto& info = m_music->state().app.thirdPartyMusicInfo)
        return QStringLiteral("app:") + favText(info->songPath) + u'|' + favText(info->title);
    return {};
}

// ---- rules -------------------------------------------------------------------------

std::optional<QString> PlayerFavoriteController::resolveExternalFavoriteSource(const StreamingPlaybackHookSet& hooks,
                                                                               const ThirdPartyMusicInfo& info,
                                                                               const QString& activeSource) {
    return StreamingSongIds::currentSource(hooks, info, activeSource);
}

std::optional<QString> PlayerFavoriteController::resolveExternalSongIdBySource(const StreamingPlaybackHookSet& hooks,
                                                                               const QString& package,
                                                                               const QString& value) {
    return StreamingSongIds::bySource(hooks, package, value);
}

std::optional<QString> PlayerFavoriteController::resolveExternalFavoriteSongId(const StreamingPlaybackHookSet& hooks,
                                                                               const ThirdPartyMusicInfo& info,
                                                                               const QString& package,
                                                                               const QString& nowPlayingMediaIdentity) {
    const StreamingPlaybackHooks* service = hooks.forValue(package.trimmed().toLower());
    if (!service) return std::nullopt;
    // A blank id from the service becomes none, so callers have a single test for a missing id.
    return favNonEmpty(service->favoriteSongId(favText(info.songPath), nowPlayingMediaIdentity));
}

QString PlayerFavoriteController::buildExternalFavoriteSongPath(const StreamingPlaybackHookSet& hooks,
                                                                const QString& package, const QString& songId) {
    if (const StreamingPlaybackHooks* service = hooks.forValue(package)) return service->favoriteSongPath(songId);
    // A package without a registered service still gets a path: package p with song id 7 becomes
    // external_p:7.
    return QStringLiteral("external_") + package + u':' + songId;
}

std::optional<qint64> PlayerFavoriteController::musicBitRateKbps(const MusicModel& track) {
    return MusicModelDisplay::bitRateKbps(track);
}

std::optional<QString> PlayerFavoriteController::resolveFavoriteSourceFromCurrentPlayback(
    const std::optional<ThirdPartyMusicInfo>& info, const std::optional<MusicModel>& track) const {
    if (!m_music) return std::nullopt;
    const QString active = m_music->activePlaybackPackageText().trimmed();
    const StreamingPlaybackHookSet& hooks = m_music->playbackHooks();
    if (info)
        if (auto source = resolveExternalFavoriteSource(hooks, *info, active)) return source;
    // A package that is not blank settles the matter: if it is no managed source the result is
    // none, and the track's own fields are not tried. They are consulted only when both package
    // texts are blank.
    QString package = active;
    if (package.isEmpty()) package = m_music->reads().controlMetadataKeySource().trimmed();
    if (package.isEmpty()) {
        if (!track) return std::nullopt;
        // The first field that leads to a managed service wins, sourcePlatform before platformUrl
        // before path.
        for (const QString& value : {track->sourcePlatform, track->platformUrl, track->path})
            if (const auto* managed = ManagedMusicSourcePolicy::resolveValue(hooks, value)) return managed->package();
        return std::nullopt;
    }
    if (const auto* managed = ManagedMusicSourcePolicy::resolveValue(hooks, package)) return managed->package();
    return std::nullopt;
}

std::optional<ThirdPartyMusicInfo> PlayerFavoriteController::buildExternalFavoriteInfoFromCurrentMusic(
    const MusicModel& track) const {
    // Getting a package also proves that m_music is set, since the resolver returns none without
    // it. The lookups below dereference m_music on that ground.
    const auto package = resolveFavoriteSourceFromCurrentPlayback(appTrack(), track);
    if (!package) return std::nullopt;
    std::optional<QString> songId;
    // The service's song id may sit in any of these fields, and the first one that yields an id is
    // taken. If none does, no external info is built and toggleFavorite goes on without a
    // candidate.
    for (const QString& value : {track.sourceId, track.path, track.platformUrl}) {
        songId = resolveExternalSongIdBySource(m_music->playbackHooks(), *package, value);
        if (songId) break;
    }
    if (!songId) return std::nullopt;
    ThirdPartyMusicInfo info;
    info.title = track.displayTitle();
    // The blank test also guards the dereference, because an unset artist reads as empty text.
    info.artist = favText(track.artist).isEmpty() ? QStringLiteral("未知艺术家") : *track.artist;
    info.album = track.album;
    info.composer = track.composer;
    info.genre = track.genre;
    info.durationMs = track.duration;
    info.format = track.format;
    info.channels = track.channels;
    info.bitDepth = track.bitDepth;
    info.artworkUrl = track.coverArt;
    info.source = *package;
    info.metadataKeySource = *package;
    // Rates from 1000 up are divided by 1000, so 44100 becomes 44.1, while a small value such as
    // 96 is taken to be in kHz already. Zero or a negative rate leaves the field unset.
    if (track.sampleRate && *track.sampleRate > 0)
        info.sampleRateKhz = *track.sampleRate >= 1000 ? double(*track.sampleRate) / 1000.0 : double(*track.sampleRate);
    info.bitRateKbps = musicBitRateKbps(track);
    info.collect = track.isFavorite.value_or(0) == 1;
    // The path is built from the id because resolveExternalFavoriteSongId later hands this same
    // field to the service to get the id back.
    info.songPath = buildExternalFavoriteSongPath(m_music->playbackHooks(), *package, *songId);
    info.trackId = track.trackId;
    return info;
}

bool PlayerFavoriteController::isSupportedExternalFavoriteInfo(const ThirdPartyMusicInfo& info) const {
    if (!m_music) return false;
    return resolveExternalFavoriteSource(m_music->playbackHooks(), info, m_music->activePlaybackPackageText()).has_value();
}

std::optional<ThirdPartyMusicInfo> PlayerFavoriteController::resolveExternalFavoriteInfo(
    const std::optional<ThirdPartyMusicInfo>& info, const std::optional<MusicModel>& track) const {
    // App info that names a service is used as it is. Otherwise the library track may still come
    // from one, and the info is built from the track instead.
    if (info && isSupportedExternalFavoriteInfo(*info)) return info;
    if (track) return buildExternalFavoriteInfoFromCurrentMusic(*track);
    return std::nullopt;
}

// ---- the action ----------------------------------------------------------------------

void PlayerFavoriteController::toggle() { Async::startDetached(toggleFavorite(), "now-playing favourite"); }

QCoro::Task<> PlayerFavoriteController::toggleFavorite() {
    if (!m_music || !m_actions) co_return;
    // Only the library path raises this flag, yet it holds back both paths. The external path's
    // own flag is tested inside toggleExternalFavorite, so a pending external request does not
    // hold back a library one.
    if (m_togglingFavorite) {
        qCInfo(lcUi).noquote() << QStringLiteral("[MusicScreen] 本地收藏请求处理中，忽略重复点击");
        co_return;
    }
    const auto track = m_music->state().track.currentMusic;
    const auto info = appTrack();
    // The second test matters for a candidate built from the track, which has not been through
    // isSupportedExternalFavoriteInfo yet.
    if (const auto candidate = resolveExternalFavoriteInfo(info, track); candidate && isSupportedExternalFavoriteInfo(*candidate)) {
        co_await toggleExternalFavorite(*candidate);
        co_return;
    }
    // AirPlay, DLNA, CD, Bluetooth or another app: nothing to favourite here.
    if (!m_music->reads().isLocalSource() && info) co_return;
    // A source that is not local but has no app info also gets here. Once the link check passes,
    // the library path works from the track, or reports noPlayback when there is none.
    co_await toggleLibraryFavorite(info);
}

QCoro::Task<> PlayerFavoriteController::toggleExternalFavorite(ThirdPartyMusicInfo info) {
    if (m_togglingExternal) {
        qCInfo(lcUi).noquote() << QStringLiteral("[MusicScreen] 第三方收藏HTTP请求处理中，忽略重复点击");
        co_return;
    }
    // The controller can be destroyed while the request is pending. This pointer lives in the
    // coroutine's own frame, so it can be tested afterwards without touching a member.
    QPointer<PlayerFavoriteController> self(this);
    const QString active = m_music->activePlaybackPackageText();
    const auto package = resolveExternalFavoriteSource(m_music->playbackHooks(), info, active);
    if (!package) {
        emit errorMessage(catalogue(QStringLiteral("operationFailedRetry")));
        co_return;
    }
    const StreamingPlaybackHookSet& hooks = m_music->playbackHooks();
    const auto songId =
        resolveExternalFavoriteSongId(hooks, info, *package, m_music->state().contract.nowPlayingMediaIdentity);
    if (!songId) {
        emit errorMessage(catalogue(QStringLiteral("songPathMissing")));
        co_return;
    }
    // Raised after the early returns above, so they have nothing to reset; the refusal return
    // below does.
    m_togglingExternal = true;
    // An unset flag counts as not a favourite, so the first tap adds the song.
    const bool current = info.collect.value_or(false);
    const bool wanted = !current;
    const StreamingPlaybackHooks& service = hooks.forValueOrDefault(*package);
    const bool handOver = service.favoriteFollowsHandOver();
    // A refusal text stops only removal. If the song is already a favourite, wanted is false and
    // the text is shown; adding a song goes ahead regardless.
    if (const QString refusal = service.favoriteRemovalRefusal(); !refusal.isEmpty() && !wanted) {
        emit infoMessage(PlayerSongTexts::gate(m_locale, refusal));
        m_togglingExternal = false;
        co_return;
    }
    // The hand-over status changes before the request is sent, so the failure branch after the
    // wait has to roll it back.
    if (handOver) m_music->updateHandOverFavoriteStatus(wanted, *songId);
    QString songPath = buildExternalFavoriteSongPath(hooks, *package, *songId);
    // Such a service is sent the path that is playing in place of the built one, unless that path
    // is blank.
    if (service.favoriteNamesTrackPath() && !favText(info.songPath).isEmpty()) songPath = favText(info.songPath);

    PlayerSongActions::ExternalFavorite request;
    request.album = info.album.value_or(QString());
    request.artist = info.artist.value_or(QString());
    request.coverUrl = info.artworkUrl.value_or(QString());
    request.collect = wanted;
    request.songId = *songId;
    request.title = info.title.value_or(QStringLiteral("未知歌曲"));
    request.songPath = songPath;
    request.package = *package;
    // Answers the player's poll asked before this moment still show the old flag.
    const qint64 startedAt = m_clock.nowMs();
    std::optional<bool> result;
    bool threw = false;
    try {
        result = co_await m_actions->externalFavorite(request);
    } catch (const std::exception& e) {
        threw = true;
        qCWarning(lcUi).noquote() << QStringLiteral("[MusicScreen] 发送第三方收藏HTTP指令异常: ") + QString::fromUtf8(e.what());
    }
    if (!self) co_return;
    m_togglingExternal = false;
    // An exception and an empty answer are treated alike, as neither says what the flag is now.
    if (threw || !result) {
        // Only the hand-over status was written in advance, so only it needs undoing; for other
        // services the flag has not moved yet.
        if (handOver && m_music) m_music->rollbackHandOverFavoriteStatus(wanted, current, *songId);
        emit errorMessage(catalogue(QStringLiteral("operationFailedRetry")));
        co_return;
    }
    // The provider may have been cleared during the wait, so the test at the top of toggleFavorite
    // no longer vouches for it.
    if (!m_music) co_return;
    const std::optional<qint64> sentAt = startedAt;
    // The flag written is the one the answer reports, which need not equal wanted. A hand-over
    // service is skipped because its status was set before sending.
    if (!handOver) m_music->updateThirdPartyMusicFavoriteStatus(*result, sentAt);
    if (const auto& track = m_music->state().track.currentMusic) {
        // The track may have changed during the wait, so it is updated only if its path resolves
        // to the id that was sent. A path that resolves to none cannot match, since songId is
        // known to be set here.
        if (resolveExternalSongIdBySource(m_music->playbackHooks(), *package, track->path) == songId)
            m_music->updateCurrentMusicFavoriteStatus(*result, sentAt);
    }
}

// Settles title, path, id, start offset and current flag before anything is sent. A library track
// leads when there is one, with the link's snapshot and then the app info filling its gaps;
// without a track the app info leads and the snapshot fills in.
QCoro::Task<> PlayerFavoriteController::toggleLibraryFavorite(std::optional<ThirdPartyMusicInfo> info) {
    if (!m_link || !m_actions || !m_link->isPrimaryControlAvailable()) {
        emit errorMessage(catalogue(QStringLiteral("deviceNotConnectedError")));
        co_return;
    }
    const auto snapshot = m_link ? m_link->nowPlayingSnapshot() : std::nullopt;
    // Only a snapshot of a local source may be matched against the song; for other kinds its path,
    // id and flag are left unused.
    const bool localSnapshot = snapshot && snapshot->sourceKind.trimmed().toLower() == u"local";
    // Each path comparison below puts both sides through the same stripping and lower-casing, so
    // letter case alone does not make two paths differ.
    const QString snapshotPath = snapshot ? LocalTrackPathUtils::stripTrackSuffix(snapshot->songPath).toLower() : QString();
    const auto track = m_music->state().track.currentMusic;

    QString title;
    QString path;
    std::optional<qint64> trackId;
    std::optional<qint64> startOffset;
    bool current = false;
    if (track) {
        title = track->displayTitle();
        path = track->path;
        trackId = track->trackId;
        startOffset = track->startOffset;
        const QString ownPath = LocalTrackPathUtils::stripTrackSuffix(path).toLower();
        const QString lowerPath = path.trimmed().toLower();
        // A path with one of these prefixes may not equal the snapshot's path even for the same
        // song, which is why such a track may also be matched by id.
        const bool prefixed = lowerPath.startsWith(u"com.vessany.vsnplayer|") || lowerPath.startsWith(u"external_");
        bool matches = false;
        if (localSnapshot && !snapshotPath.isEmpty()) {
            const QString a = snapshot->title.trimmed().toLower();
            const QString b = title.trimmed().toLower();
            // Any of three signs will do: the same path, the same title when neither is blank, or,
            // for a prefixed path, the same id. The id has to be at least 1, so two zeros do not
            // make a match.
            matches = snapshotPath == ownPath || (!a.isEmpty() && !b.isEmpty() && a == b) ||
                      (prefixed && trackId.value_or(0) >= 1 && trackId == snapshot->trackId);
        }
        if (matches) {
            // A prefixed or blank path gives way to the snapshot's, while an ordinary path is kept
            // even when the match came from the title.
            if (prefixed || path.trimmed().isEmpty()) path = snapshot->songPath;
            if (favMissing(trackId)) trackId = snapshot->trackId;
            if (!startOffset) startOffset = snapshot->startOffset;
            // The snapshot's flag goes before the track's own, which is used only when the
            // snapshot carries none.
            current = snapshot->favorite.value_or(track->isFavorite.value_or(0) == 1);
            // A snapshot asked for before this song's last accepted change still shows the old flag:
            // the change wins, so a second tap undoes the first rather than repeating it.
            if (snapshot->favorite) {
                FavoriteStateOverrides overrides = m_music->state().guards.favoriteOverrides;
                const qint64 now = m_clock.nowMs();
                const auto kept = overrides.resolve(track->playbackIdentity(), *snapshot->favorite ? 1 : 0,
                                                    track->isFavorite, snapshot->clientRequestStartedAtElapsedMs, now);
                // No answer from resolve counts as not a favourite.
                current = kept.value_or(0) == 1;
            }
        } else {
            current = track->isFavorite.value_or(0) == 1;
        }
        // App info may fill a gap only if it names the same path and its id does not contradict
        // the track's. With a track id of 0 and an info id of 12 on the same path, 12 is taken;
        // with a track id of 5 the info is ignored.
        if ((!startOffset || favMissing(trackId)) && info &&
            LocalTrackPathUtils::stripTrackSuffix(favText(info->songPath)).toLower() ==
                LocalTrackPathUtils::stripTrackSuffix(track->path).toLower() &&
            (favMissing(track->trackId) || info->trackId == track->trackId)) {
            // A positive id from the app info also replaces one that was just taken from the
            // snapshot.
            if (info->trackId.value_or(0) > 0) trackId = info->trackId;
            if (!startOffset) startOffset = info->startOffset;
        }
    } else {
        if (!info) {
            emit errorMessage(catalogue(QStringLiteral("noPlayback")));
            co_return;
        }
        title = info->title.value_or(QStringLiteral("未知歌曲"));
        path = favText(info->songPath);
        trackId = info->trackId;
        startOffset = info->startOffset;
        // Here the snapshot fills gaps in the app info, on the same path and without disagreeing
        // ids. App id 5 against snapshot id 7 leaves a missing offset missing.
        if ((!startOffset || favMissing(trackId)) && localSnapshot && !snapshotPath.isEmpty() &&
            snapshotPath == LocalTrackPathUtils::stripTrackSuffix(path).toLower() &&
            (favMissing(trackId) || !snapshot->trackId || snapshot->trackId == trackId)) {
            if (favMissing(trackId)) trackId = snapshot->trackId;
            if (!startOffset) startOffset = snapshot->startOffset;
        }
        current = info->collect.value_or(false);
    }
    // Tested only after the merging, because a matching snapshot can supply a path the track
    // lacked.
    if (path.trimmed().isEmpty()) {
        emit errorMessage(catalogue(QStringLiteral("songPathMissing")));
        co_return;
    }
    if (LocalTrackPathUtils::isSyntheticPlaybackPath(path)) {
        qCWarning(lcUi).noquote() << QStringLiteral("[MusicScreen] 拒绝使用合成播放路径执行收藏操作: ") + path;
        emit errorMessage(catalogue(QStringLiteral("songPathMissing")));
        co_return;
    }

    QPointer<PlayerFavoriteController> self(this);
    // Raised only after the returns above, so a rejected tap does not leave later taps blocked.
    m_togglingFavorite = true;
    const bool wanted = !current;
    const qint64 startedAt = m_clock.nowMs();
    // The answer belongs to this song: a track change meanwhile must not take it.
    const QString identity = playbackIdentity();
    bool accepted = false;
    QString failure;
    try {
        accepted = co_await m_actions->collectSong(wanted, title, path, startOffset, trackId);
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
        if (failure.isEmpty()) failure = QStringLiteral("error");
    }
    if (!self) co_return;
    m_togglingFavorite = false;
    // An exception leaves accepted false as well, so it is tested first to show its own message
    // rather than the general one.
    if (!failure.isEmpty()) {
        qCWarning(lcUi).noquote() << QStringLiteral("[MusicScreen] 切换收藏状态异常: ") + failure;
        emit errorMessage(catalogue(QStringLiteral("webSocketError"), {failure}));
        co_return;
    }
    // Nothing has been written to the provider yet, so a refusal needs no rollback.
    if (!accepted) {
        emit errorMessage(catalogue(QStringLiteral("operationFailedRetry")));
        co_return;
    }
    if (!m_music || playbackIdentity() != identity) co_return;
    // The value written is wanted, because collectSong answers only whether the change was
    // accepted. If the player refuses afterwards, onCollectFailed restores the flag.
    if (m_music->state().track.currentMusic) m_music->updateCurrentMusicFavoriteStatus(wanted, startedAt);
    else m_music->updateThirdPartyMusicFavoriteStatus(wanted, startedAt);
}
#include "moc_player_favorite_controller.cpp"
