/*
 * Runs two delayed background reads for the playing track and drops answers that no longer apply.
 * A provider change or a new screen calls onPlaybackChanged, which may start a detached coroutine
 * for each read. One asks the player for its current song and merges the audio parameters into the
 * provider; the other queries the song's quality, stores it here and passes it to the screen
 * through askedQualityChanged. After every wait the coroutines check through a QPointer that this
 * object still exists before touching its members.
 */
#include "presentation/screens/music/player_audio_metadata_refresher.h"
#include "presentation/widgets/app_clock.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "data/services/streaming/capabilities/streaming_quality.h"
#include "presentation/screens/music/music_screen_controller.h"
#include "providers/music_provider.h"

namespace {
QString refresherTrimmed(const std::optional<QString>& s) { return s.value_or(QString()).trimmed(); }
// An absent value, zero and a negative number all count as missing.
bool refresherBelowOne(const std::optional<qint64>& v) { return !v || *v < 1; }
}  // namespace

PlayerAudioMetadataRefresher::PlayerAudioMetadataRefresher(QObject* parent) : PlayerAudioMetadataRefresher(AppClock::forPages(), parent) {}

// The clock is held by reference and both coroutines sleep on it, so it must outlive this object.
PlayerAudioMetadataRefresher::PlayerAudioMetadataRefresher(Clock& clock, QObject* parent)
    : QObject(parent), m_clock(clock) {
    // Listening to its own signal gives the screen both cases by one path: a new answer, and the
    // empty value sent when the song changes.
    connect(this, &PlayerAudioMetadataRefresher::askedQualityChanged, this, [this] {
        if (m_screen) m_screen->setAskedQuality(m_qualityIdentity, m_quality);
    });
}

void PlayerAudioMetadataRefresher::setMusic(MusicProvider* music) {
    if (m_music == music) return;
    if (m_music) disconnect(m_music, nullptr, this, nullptr);
    m_music = music;
    if (m_music) connect(m_music, &MusicProvider::changed, this, &PlayerAudioMetadataRefresher::onPlaybackChanged);
    emit collaboratorsChanged();
}

void PlayerAudioMetadataRefresher::setActions(PlayerSongActions* actions) {
    if (m_actions == actions) return;
    m_actions = actions;
    emit collaboratorsChanged();
}

void PlayerAudioMetadataRefresher::setLink(CurrentPlayerLink* link) {
    if (m_link == link) return;
    m_link = link;
    emit collaboratorsChanged();
}

void PlayerAudioMetadataRefresher::setScreen(MusicScreenController* screen) {
    if (m_screen == screen) return;
    m_screen = screen;
    emit screenChanged();
    // The screen's track takes precedence in appTrack, so a new screen can change which song the
    // quality is for.
    onPlaybackChanged();
}

std::optional<ThirdPartyMusicInfo> PlayerAudioMetadataRefresher::appTrack() const {
    if (m_screen) return m_screen->effectiveThirdPartyInfo();
    return m_music ? m_music->state().app.thirdPartyMusicInfo : std::nullopt;
}

void PlayerAudioMetadataRefresher::onPlaybackChanged() {
    scheduleCurrentPlayingAudioMetadataRefresh();
    scheduleCurrentSongQualityRefresh(appTrack());
}

// ---- audio parameters -------------------------------------------------------------------

bool PlayerAudioMetadataRefresher::needsAudioMetadataRefresh(const MusicModel& track) {
    // The bit rate is left out here but counted in hasAnyAudioMetadata: its absence alone starts
    // no read, yet an answer holding only a bit rate is still merged.
    return refresherTrimmed(track.format).isEmpty() || refresherBelowOne(track.sampleRate) ||
           refresherBelowOne(track.channels) || refresherBelowOne(track.bitDepth);
}

bool PlayerAudioMetadataRefresher::hasAnyAudioMetadata(const MusicModel& track) {
    return !refresherTrimmed(track.format).isEmpty() || !refresherBelowOne(track.sampleRate) ||
           !refresherBelowOne(track.channels) || !refresherBelowOne(track.bitDepth) || !refresherBelowOne(track.bitRate);
}

bool PlayerAudioMetadataRefresher::isSameAudioMetadataSong(const MusicModel& current, const MusicModel& fetched) {
    if (current.hasSamePlaybackIdentity(fetched)) return true;
    const QString a = current.path.trimmed().toLower();
    const QString b = fetched.path.trimmed().toLower();
    // Equal paths are enough unless both track ids are known and differ. With ids 5 and 7 this
    // test fails, but the songs can still match by title and artist below.
    if (!a.isEmpty() && !b.isEmpty() && a == b &&
        (refresherBelowOne(current.trackId) || refresherBelowOne(fetched.trackId) || current.trackId == fetched.trackId))
        return true;
    const QString t1 = current.displayTitle().trimmed().toLower();
    const QString t2 = fetched.displayTitle().trimmed().toLower();
    if (t1.isEmpty() || t2.isEmpty() || t1 != t2) return false;
    const auto artist = [](const MusicModel& m) {
        const QString s = refresherTrimmed(m.artist);
        // A missing artist gets the placeholder name, so it matches another missing artist as well
        // as a song that carries the placeholder as text.
        return (s.isEmpty() ? QStringLiteral("未知艺术家") : s).toLower();
    };
    return artist(current) == artist(fetched);
}

void PlayerAudioMetadataRefresher::scheduleCurrentPlayingAudioMetadataRefresh() {
    if (!m_music || !m_music->reads().isLocalSource() || m_refreshingMetadata) return;
    const auto& track = m_music->state().track.currentMusic;
    if (!track || !needsAudioMetadataRefresh(*track)) return;
    const QString identity = track->playbackIdentity();
    if (identity.isEmpty() || identity == m_lastMetadataIdentity) return;
    // Stored before the read starts, so a failed or empty answer is not asked for again on every
    // playback change while this identity remains the last one.
    m_lastMetadataIdentity = identity;
    Async::startDetached(refreshCurrentPlayingAudioMetadata(identity), "now-playing audio metadata");
}

QCoro::Task<> PlayerAudioMetadataRefresher::refreshCurrentPlayingAudioMetadata(QString identity) {
    if (m_refreshingMetadata) co_return;
    m_refreshingMetadata = true;
    QPointer<PlayerAudioMetadataRefresher> self(this);
    // The destructor clears the flag on every way out, early returns and exceptions included; a
    // flag left set would block all later reads. It goes through a QPointer because the owner may
    // be destroyed while the coroutine is suspended.
    struct Clear {
        QPointer<PlayerAudioMetadataRefresher> owner;
        ~Clear() {
            if (owner) owner->m_refreshingMetadata = false;
        }
    } clear{self};
    try {
        co_await m_clock.sleep(kMetadataDelayMs);
        if (!self || !m_music) co_return;
        const auto track = m_music->state().track.currentMusic;
        // The song may have changed or gained its parameters during the delay, so both are checked
        // again before the player is asked.
        if (!track || track->playbackIdentity() != identity || !needsAudioMetadataRefresh(*track)) co_return;
        if (!m_link || !m_actions || !m_link->isPrimaryControlAvailable()) co_return;
        const auto item = co_await m_actions->currentPlayingMusic();
        if (!self || !item || !m_music) co_return;
        const MusicModel fetched = item->toMusicModel();
        // Read again after the wait: the answer is compared with the song current now, not with
        // the identity the read began with.
        const auto now = m_music->state().track.currentMusic;
        if (!now) co_return;
        if (!isSameAudioMetadataSong(*now, fetched)) {
            qCInfo(lcUi).noquote() << QStringLiteral("[MusicScreen] 当前播放音频参数忽略：返回歌曲与当前UI歌曲不一致，current=") +
                                          now->displayTitle() + QStringLiteral(", fetched=") + fetched.displayTitle();
            co_return;
        }
        if (!hasAnyAudioMetadata(fetched)) {
            qCInfo(lcUi).noquote() << QStringLiteral("[MusicScreen] 当前播放音频参数为空，跳过合并");
            co_return;
        }
        // Should this make the provider emit changed(), the flag still set here keeps a second
        // read from starting.
        m_music->updateCurrentMusicAudioMetadata(fetched);
    } catch (const std::exception& e) {
        qCWarning(lcUi).noquote() << QStringLiteral("[MusicScreen] 主动刷新当前播放音频参数失败: ") + QString::fromUtf8(e.what());
    }
}

// ---- the current song's quality ---------------------------------------------------------

void PlayerAudioMetadataRefresher::scheduleCurrentSongQualityRefresh(const std::optional<ThirdPartyMusicInfo>& info,
                                                                     bool force) {
    if (!info || !m_actions) return;
    StreamingQuality* quality = m_actions->streamingQuality(*info);
    if (!quality) return;
    const QString identity = quality->currentSongIdentity(*info);
    if (identity.isEmpty()) return;
    // A new song drops the old quality at once, so it is not shown for the wrong track, and raises
    // the generation so that a query still running is ignored. The signal is sent only if there
    // was a value to remove.
    if (identity != m_qualityIdentity) {
        m_qualityIdentity = identity;
        m_qualityRequestedIdentity.clear();
        const bool had = m_quality.has_value();
        m_quality.reset();
        ++m_qualityGeneration;
        if (had) emit askedQualityChanged();
    }
    // A forced refresh skips both tests, so it asks even when the track states its quality or has
    // been asked about already.
    if (!force) {
        if (!quality->qualityNeedsAsking(*info)) return;
        if (m_qualityRequestedIdentity == identity) return;
    }
    m_qualityRequestedIdentity = identity;
    // The identity alone cannot tell two requests for one song apart. The first song's request
    // gets generation 2 (1 for the new identity, then this step); a forced repeat gets 3, and the
    // answer to 2 is then dropped.
    const quint64 generation = ++m_qualityGeneration;
    Async::startDetached(loadCurrentSongQuality(identity, generation, *info), "now-playing song quality");
}

void PlayerAudioMetadataRefresher::forceCurrentSongQualityRefresh() { scheduleCurrentSongQualityRefresh(appTrack(), true); }

// The parameters are taken by value because the coroutine outlives the call that started it;
// references could dangle after the first suspension.
QCoro::Task<> PlayerAudioMetadataRefresher::loadCurrentSongQuality(QString identity, quint64 generation,
                                                                    ThirdPartyMusicInfo track) {
    if (!m_actions) co_return;
    QPointer<PlayerAudioMetadataRefresher> self(this);
    co_await m_clock.sleep(kQualityDelayMs);
    // The track asked about is the one checked when the request was made: the
    // app's track may be missing for a moment while it changes, and the
    // answer is dropped below if the song moved on meanwhile.
    if (!self || !m_actions) co_return;
    Outcome<QString> key;
    try {
        key = co_await m_actions->currentSongQuality(track);
    } catch (const std::exception& e) {
        // An exception becomes a failed outcome, so both kinds of failure are logged in one place
        // below.
        key = Failure{OutcomeKind::Failed, QString::fromUtf8(e.what())};
    }
    if (!self) co_return;
    // A failure leaves m_quality as it was, so a forced refresh that fails keeps the earlier
    // answer for the same song.
    if (!key) {
        qCWarning(lcUi).noquote() << QStringLiteral("[PlayerAudioMetadataRefresher] 当前歌曲音质查询失败: ") + key.message();
        co_return;
    }
    // A newer track or request came first: this answer is not for the song shown.
    if (generation != m_qualityGeneration || identity != m_qualityIdentity) co_return;
    m_quality = *key;
    emit askedQualityChanged();
}
#include "moc_player_audio_metadata_refresher.cpp"
