/*
 * Turns the current track and third-party playback info into what the now-playing surfaces draw:
 * artwork, a blurred copy, a two-colour palette and text colours derived from it. A change in
 * MusicProvider runs through updateNowPlaying, which picks a candidate; a detached coroutine then
 * loads, scales and measures it, and commitResolved publishes the result. Until that succeeds, or
 * once the retries run out, a fallback palette stands in. A co_await can outlast the song, the
 * request or the object itself, so m_resolutionVersion guards resolutions and m_refitVersion
 * guards size changes. The images served by imageForId are separate copies under m_publishedLock;
 * the rest of the state is used without a lock.
 */
#include "providers/now_playing_visual_provider.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "core/media/artwork_data_decoder.h"
#include "core/media/artwork_url_utils.h"
#include "my_app.h"
#include "domain/playback/app_track_preference.h"
#include "providers/music_provider.h"
#include <QCoroFuture>
#include <QFileInfo>
#include <QMutexLocker>
#include <QPointer>
#include <QRegularExpression>
#include <QUrl>
#include <cmath>

namespace {
// Missing and blank text both become an empty string, so callers need only one isEmpty() test.
QString visualTrimmed(const std::optional<QString>& text) { return text ? text->trimmed() : QString(); }
QString visualPart(const std::optional<QString>& text) { return text.value_or(QString()); }
// An artwork field can hold a whole inline image, so only its length and hash go into the
// signature, which stays short and cheap to compare.
QString visualTextDigest(const QString& text) {
    return QString::number(text.size()) + u'|' + QString::number(qHash(text));
}
}  // namespace

// The list is a function-local static, so the returned reference stays valid and baseColor and
// colorList can bind to it without copying.
const QList<QColor>& NowPlayingVisualProvider::fallbackPalette() {
    static const QList<QColor> palette{QColor::fromRgba(0xFF2E2E2E), QColor::fromRgba(0xFF3A3A3A),
                                       QColor::fromRgba(0xFF121212)};
    return palette;
}

// The collaborators are not owned and must outlive this object; even the destructor still uses
// m_music to disconnect. The direct call after connect picks up a song that was already playing,
// for which no changed() signal would arrive.
NowPlayingVisualProvider::NowPlayingVisualProvider(MusicProvider& music, Clock& clock, NowPlayingArtworkSource& artwork,
                                                   NowPlayingArtworkProcessing& processing, QObject* parent)
    : QObject(parent), m_music(music), m_clock(clock), m_artwork(artwork), m_processing(processing) {
    connect(&m_music, &MusicProvider::changed, this, &NowPlayingVisualProvider::handleMusicChanged);
    handleMusicChanged();
}

NowPlayingVisualProvider::~NowPlayingVisualProvider() { dispose(); }

NowPlayingVisualProvider* NowPlayingVisualProvider::create(QQmlEngine*, QJSEngine*) {
    return MyApp::forQml(&MyApp::nowPlayingVisual);
}

// Runs at most once, although the destructor calls it again. Raising the version makes suspended
// resolutions fail isCurrentRequest, and dropping the timer cancels a waiting retry.
void NowPlayingVisualProvider::dispose() {
    if (m_isDisposed) return;
    m_isDisposed = true;
    ++m_resolutionVersion;
    m_retryTimer.reset();
    disconnect(&m_music, nullptr, this, nullptr);
}

void NowPlayingVisualProvider::handleMusicChanged() {
    updateNowPlaying(m_music.state().track.currentMusic, m_music.state().app.thirdPartyMusicInfo);
}

// ---- identities

std::optional<QString> NowPlayingVisualProvider::songIdentity(const std::optional<MusicModel>& track,
                                                              const std::optional<ThirdPartyMusicInfo>& info) {
    // A track with a playback identity wins over third-party info. Without one the key comes from
    // the info: title "A", no artist, album artist "B" and source "C" give "thirdParty:A|B|C".
    if (!track && !info) return std::nullopt;
    if (track) {
        const QString identity = track->playbackIdentity().trimmed();
        if (!identity.isEmpty()) return QStringLiteral("local:") + identity;
    }
    // Reached when a track has a blank identity and there is no info either. The result is still a
    // value, so the song counts as present, but all such tracks share this one identity.
    if (!info) return QStringLiteral("thirdParty:||");
    const QString title = info->title ? *info->title : QStringLiteral("未知歌曲");
    // The album artist is used only when the artist is unset; an artist that is set but empty is
    // kept as it is.
    const QString artist = info->artist ? *info->artist : visualPart(info->albumArtist);
    const QString keySource = info->metadataKeySource ? *info->metadataKeySource : visualPart(info->source);
    return QStringLiteral("thirdParty:") + title + u'|' + artist + u'|' + keySource;
}

QString NowPlayingVisualProvider::normalizeArtworkIdentity(const QString& source) {
    // Reduces a cover URL to what identifies the picture: the query is dropped and the digits in a
    // stamped file name become a fixed marker. Two names ending in
    // "media_art_cover_third_party_1712.jpg" and "media_art_cover_third_party_1713.jpg" thus give
    // the same identity. A URL that does not parse is returned unchanged.
    if (source.startsWith(QLatin1String("http"))) {
        QUrl url(source, QUrl::StrictMode);
        if (!url.isValid()) return source;
        static const QRegularExpression stamp(QStringLiteral("(media_art_cover_third_party_)\\d+(\\.[^./]+)$"));
        QString path = url.path();
        path.replace(stamp, QStringLiteral("\\1<ts>\\2"));
        url.setPath(path);
        url.setQuery(QString());
        return url.toString();
    }
    // Inline data enters only as a short prefix, its length and a hash.
    return QStringLiteral("mem:") + source.left(48) + u':' + QString::number(source.size()) + u':' +
           QString::number(qHash(source));
}

// Title, artist and album are appended so that two songs sharing one cover URL still get different
// identities. Missing info gives the same three bars as info whose three fields are empty.
static QString visualThirdPartyArtworkIdentity(const QString& source, const std::optional<ThirdPartyMusicInfo>& info) {
    QString id = NowPlayingVisualProvider::normalizeArtworkIdentity(source);
    if (!info) return id + QStringLiteral("|||");
    return id + u'|' + visualPart(info->title) + u'|' + visualPart(info->artist) + u'|' + visualPart(info->album);
}

// The full artwork wins unless it is blank, unreachable or judged worse than the device thumbnail.
// Otherwise the thumbnail is returned, which may itself be none.
std::optional<QString> NowPlayingVisualProvider::preferredRealtimeArtwork(const std::optional<ThirdPartyMusicInfo>& info) {
    if (!info) return std::nullopt;
    std::optional<QString> thumbnail;
    const QString thumb = visualTrimmed(info->artworkThumbnailUrl);
    if (!thumb.isEmpty() && !AppTrackPreference::isUnreachableExternalCoverArtwork(thumb)) thumbnail = thumb;
    const QString art = visualTrimmed(info->artworkUrl);
    if (!art.isEmpty() && !AppTrackPreference::isUnreachableExternalCoverArtwork(art) &&
        !ArtworkUrlUtils::prefersDeviceThumbnail(art, thumbnail))
        return art;
    return thumbnail;
}

// Collects the inputs whose change may call for a new resolution, and also serves as the
// candidate's key. The artwork URLs enter as received, not normalized, so a new stamp in a URL
// does change the signature.
QString NowPlayingVisualProvider::visualInputSignature(const std::optional<MusicModel>& track,
                                                       const std::optional<ThirdPartyMusicInfo>& info) const {
    QStringList parts;
    parts << songIdentity(track, info).value_or(QString());
    parts << (track ? visualTrimmed(track->localPath) : QString());
    parts << (track ? visualTrimmed(track->coverArt) : QString());
    parts << visualTextDigest(info ? visualTrimmed(info->artworkUrl) : QString());
    parts << visualTextDigest(info ? visualTrimmed(info->artworkThumbnailUrl) : QString());
    return parts.join(u'|');
}

// ---- update step

void NowPlayingVisualProvider::updateNowPlaying(const std::optional<MusicModel>& track,
                                                const std::optional<ThirdPartyMusicInfo>& info) {
    if (m_isDisposed) return;
    const bool hasTrack = track.has_value() || info.has_value();
    const std::optional<QString> identity = songIdentity(track, info);
    const QString signature = visualInputSignature(track, info);
    const std::optional<QString> realtime = preferredRealtimeArtwork(info);
    const std::optional<QString> realtimeIdentity =
        realtime ? std::optional<QString>(visualThirdPartyArtworkIdentity(*realtime, info)) : std::nullopt;

    // Both comparisons have to be made before the fields are overwritten just below.
    const bool songChanged = identity != m_songIdentity;
    // This local hides the signal of the same name, which is why the signal is emitted as
    // this->changed() in this method.
    bool changed = hasTrack != m_hasTrack;
    m_hasTrack = hasTrack;
    m_songIdentity = identity;

    // With nothing playing, the picture, the candidate and any run in progress are dropped. The
    // signal is sent only if there was something to drop or a track has just gone.
    if (!hasTrack) {
        m_signature = signature;
        m_realtimeArtworkIdentity.reset();
        if (clearVisualState() || changed) emit this->changed();
        return;
    }
    // Invalidating first makes the previous song's run stale. The fallback then replaces its
    // picture at once, so the old cover is not shown for the new song while the new one loads.
    if (songChanged) {
        qCInfo(lcUi).noquote() << "[PlayerVisual] song changed:" << identity.value_or(QString());
        invalidateResolution();
        if (commitFallback(identity)) {
            qCInfo(lcUi).noquote() << "[PlayerVisual] fallback: song_changed_or_unresolved";
            changed = true;
        }
    }
    if (!songChanged && identity && hasCommittedArtworkFor(*identity)) {
        m_signature = signature;  // resolved artwork stays until the song changes
        if (changed) emit this->changed();
        return;
    }
    // The same inputs start nothing new; a run or retry already under way simply goes on. This
    // also holds after the retries are exhausted, because m_signature is kept: another attempt
    // needs changed input.
    if (m_signature == signature) {
        if (changed) emit this->changed();
        return;
    }
    m_signature = signature;
    // A frame that lacks artwork after an earlier one for the same song had it is treated as a
    // gap, not as a removal. The active candidate, which still holds the earlier artwork, is left
    // alone.
    if (!songChanged && m_realtimeArtworkIdentity && !realtime) {
        if (changed) emit this->changed();
        return;
    }
    m_realtimeArtworkIdentity = realtimeIdentity;

    std::optional<Candidate> candidate = selectArtwork(track, info, signature);
    if (!candidate) {
        // With no source to try, the fallback is committed only for a new song, or when there is
        // neither a picture nor an active candidate to wait for.
        const bool hasImage = m_visualState && !m_visualState->artwork.isNull();
        if ((songChanged || (!hasImage && !m_activeArtworkKey)) && commitFallback(identity)) changed = true;
        if (changed) emit this->changed();
        return;
    }
    // New inputs for the song get a full set of retries. The active key must be set before
    // startResolution, which returns at once if it differs from the candidate's key.
    if (candidate->key != m_activeArtworkKey) {
        m_retryTimer.reset();
        m_retryAttempt = 0;
        m_pendingCandidate = candidate;
        m_activeArtworkKey = candidate->key;
        if (changed) emit this->changed();
        startResolution(*candidate);
        return;
    }
    // The key can match although the signature differed from the last one: inputs A, then a frame
    // without artwork that was ignored above, then A again. Resolution restarts only if no run or
    // retry is pending and no real artwork is shown.
    m_pendingCandidate = candidate;
    if (!m_isResolving && !m_retryTimer && (!m_visualState || m_visualState->isFallback)) {
        m_retryAttempt = 0;
        startResolution(*candidate);
    }
    if (changed) emit this->changed();
}

// Decides now whether there is anything to try, but leaves the reading to candidate.load, which
// runs later and may run again for a retry or a size change. The sources are tried in order: the
// track's local file, realtime artwork, the device cover URL, then a stored cover found by name
// and path.
std::optional<NowPlayingVisualProvider::Candidate> NowPlayingVisualProvider::selectArtwork(
    const std::optional<MusicModel>& track, const std::optional<ThirdPartyMusicInfo>& info, const QString& signature) {
    const QString localPath = track ? visualTrimmed(track->localPath) : QString();
    const std::optional<QString> realtime = preferredRealtimeArtwork(info);
    const QString coverArt = track ? visualTrimmed(track->coverArt) : QString();
    const std::optional<QString> coverUrl =
        !coverArt.isEmpty() ? m_artwork.coverUrl(coverArt) : std::nullopt;
    const bool hasName = track && !track->name.trimmed().isEmpty();
    // A cover reference counts only if it yields a URL, whereas a track name alone is enough,
    // since a stored cover may be found by it.
    if (localPath.isEmpty() && !realtime && !coverUrl && !hasName) return std::nullopt;

    const QString pid = track ? track->playbackIdentity() : QString();
    const QString name = track ? track->name : QString();
    const QString path = track ? track->path : QString();
    // The loader can resume after this provider is destroyed, so it holds a guarded pointer and
    // tests it after each co_await, before touching any member.
    QPointer<NowPlayingVisualProvider> self(this);
    Candidate candidate;
    candidate.key = signature;
    candidate.load = [self, localPath, realtime, coverArt, coverUrl, hasName, pid, name, path,
                      info]() -> QCoro::Task<std::optional<Resolved>> {
        // A source that is missing or does not decode falls through to the next one. The prefix of
        // the cache key records which source delivered the image.
        if (!localPath.isEmpty() && QFileInfo::exists(localPath) && self) {
            const std::optional<QImage> image = co_await self->m_artwork.loadFileImage(localPath);
            if (!self) co_return std::nullopt;
            if (image) co_return Resolved{QStringLiteral("local:") + pid + u':' + localPath, *image};
        }
        if (realtime && self) {
            const std::optional<QImage> image = co_await self->safeResolveArtwork(*realtime);
            if (!self) co_return std::nullopt;
            if (image) co_return Resolved{QStringLiteral("art:") + visualThirdPartyArtworkIdentity(*realtime, info), *image};
        }
        if (coverUrl && self) {
            const std::optional<QImage> image = co_await self->safeResolveArtwork(*coverUrl);
            if (!self) co_return std::nullopt;
            if (image) co_return Resolved{QStringLiteral("coverArt:") + pid + u':' + coverArt, *image};
        }
        if (hasName && self) {
            std::optional<QString> cached;
            // A failing lookup is logged and counts as having no stored cover, so it does not
            // throw out of the loader.
            try {
                cached = self->m_artwork.cachedLocalArtworkPath(name, path);
            } catch (const std::exception& e) {
                qCWarning(lcUi).noquote() << "[PlayerVisual] NowPlayingVisualProvider: 查询本地封面失败: " << e.what();
            }
            if (cached && !cached->isEmpty() && QFileInfo::exists(*cached)) {
                const std::optional<QImage> image = co_await self->m_artwork.loadFileImage(*cached);
                if (!self) co_return std::nullopt;
                if (image) co_return Resolved{QStringLiteral("cachedLocal:") + pid + u':' + *cached, *image};
            }
        }
        co_return std::nullopt;
    };
    return candidate;
}

// Takes the source by value because the coroutine needs it after the caller's string may be gone.
// Failures come back as none, which lets the loader move on to its next source.
QCoro::Task<std::optional<QImage>> NowPlayingVisualProvider::safeResolveArtwork(QString source) {
    source = source.trimmed();
    if (source.isEmpty() || AppTrackPreference::isUnreachableExternalCoverArtwork(source)) co_return std::nullopt;
    // Text without one of these prefixes is handed to the inline data decoder, including something
    // that looks like a file path.
    const bool networkLike = source.startsWith(QLatin1String("http://")) ||
                             source.startsWith(QLatin1String("https://")) || source.startsWith(QLatin1String("//"));
    try {
        if (networkLike) {
            co_return co_await m_artwork.fetchNetworkImage(source);
        }
        // Inline data: capped, strictly decoded, and turned into an image off the GUI thread.
        co_return co_await ArtworkDataDecoder::decode(source);
    } catch (const std::exception& e) {
        qCWarning(lcUi).noquote() << "[PlayerVisual] NowPlayingVisualProvider: 解析封面失败: " << e.what();
    }
    co_return std::nullopt;
}

// ---- runs

bool NowPlayingVisualProvider::isCurrentRequest(quint64 version, const QString& key) const {
    // The version tells apart two runs with the same key, such as a first attempt and its retry.
    // It rises with each start, invalidation and dispose, so a run left over from before any of
    // these no longer matches.
    return !m_isDisposed && version == m_resolutionVersion && m_activeArtworkKey == key;
}

void NowPlayingVisualProvider::startResolution(const Candidate& candidate) {
    if (m_isDisposed || m_activeArtworkKey != candidate.key) return;
    m_retryTimer.reset();
    m_isResolving = true;
    // Taking a new version here also makes an earlier run that is still suspended stale, so at
    // most one run can commit.
    const quint64 version = ++m_resolutionVersion;
    qCInfo(lcUi).noquote() << "[PlayerVisual] resolve start, attempt" << m_retryAttempt;
    Async::startDetached(runResolution(candidate, version), "now-playing artwork");
}

// The candidate is taken by value on purpose. Its load lambda is a coroutine that reads its
// captures from the closure object, so the closure must stay alive until the load ends, even if
// m_pendingCandidate is replaced meanwhile.
QCoro::Task<> NowPlayingVisualProvider::runResolution(Candidate candidate, quint64 version) {
    QPointer<NowPlayingVisualProvider> self(this);
    std::optional<Resolved> resolved;
    std::optional<QList<QColor>> palette;
    QImage blurred;
    bool reduced = false;
    try {
        resolved = co_await candidate.load();
        // The pointer test must come first, as isCurrentRequest reads members. The same pair
        // follows each co_await below, because the song may have changed during any of them.
        if (!self || !isCurrentRequest(version, candidate.key)) co_return;
        if (resolved && !resolved->artwork.isNull()) {
            // Capping the size first bounds the work of the later steps: with the default
            // fitArtwork a 3000 x 3000 cover becomes 1600 x 1600, and a smaller one passes
            // unchanged.
            resolved->artwork = co_await m_processing.fitArtwork(std::move(resolved->artwork), NowPlayingArtworkProcessing::kKeptArtworkSide);
            if (!self || !isCurrentRequest(version, candidate.key)) co_return;
            // The colours come from the large copy whichever size is kept, so they
            // do not change when the page opens.
            palette = co_await m_processing.extractPalette(resolved->artwork, resolved->cacheKey);
            if (!self || !isCurrentRequest(version, candidate.key)) co_return;
            // Fewer than two colours make the run fail and lead to a retry, even though the image
            // was read. Only the first two are kept.
            if (palette && palette->size() >= 2) {
                palette = palette->mid(0, 2);
                blurred = co_await m_processing.blurArtwork(resolved->artwork);
                if (!self || !isCurrentRequest(version, candidate.key)) co_return;
                // The size is noted before the image is moved away. If the fitted copy differs
                // from it, a larger one can be had by loading again, which refitArtwork learns
                // from m_artworkReduced.
                const QSize read = resolved->artwork.size();
                resolved->artwork = co_await m_processing.fitArtwork(std::move(resolved->artwork), keptArtworkSide());
                if (!self || !isCurrentRequest(version, candidate.key)) co_return;
                reduced = resolved->artwork.size() != read;
            } else {
                palette.reset();
            }
        }
    } catch (const std::exception& e) {
        if (!self) co_return;
        qCWarning(lcUi).noquote() << "[PlayerVisual] NowPlayingVisualProvider: 提取封面颜色失败: " << e.what();
        // Both are cleared because the blur can throw after image and palette are already set, and
        // that must not pass as success below.
        resolved.reset();
        palette.reset();
        if (!isCurrentRequest(version, candidate.key)) co_return;
    }
    const bool succeeded = resolved && palette;
    // Goes before the commit so that m_isResolving is already false when commitResolved emits
    // changed() and a listener calls back in.
    finishResolution(candidate, version, succeeded);
    if (succeeded && isCurrentRequest(version, candidate.key)) {
        qCInfo(lcUi).noquote() << "[PlayerVisual] palette" << palette->at(0).name(QColor::HexArgb)
                               << palette->at(1).name(QColor::HexArgb);
        commitResolved(*resolved, blurred, candidate, *palette);
        m_artworkReduced = reduced;
        refitArtwork();  // a page opened or closed while it was read
    }
}

void NowPlayingVisualProvider::finishResolution(const Candidate& candidate, quint64 version, bool succeeded) {
    // A stale run must not touch m_isResolving or the retry count, which by then belong to a newer
    // run.
    if (!isCurrentRequest(version, candidate.key)) return;
    m_isResolving = false;
    if (succeeded) {
        m_retryAttempt = 0;
        return;
    }
    if (m_retryAttempt < kMaxRetries) {
        scheduleRetry(candidate.key);
        return;
    }
    // Drops the candidate and its key but not the picture. If this song's fallback is already
    // shown, commitFallback returns false and no signal is sent.
    invalidateResolution();
    if (commitFallback(m_songIdentity)) {
        qCInfo(lcUi).noquote() << "[PlayerVisual] fallback: retry_exhausted";
        emit changed();
    }
}

void NowPlayingVisualProvider::scheduleRetry(const QString& failedKey) {
    // The delay is read before the count goes up, so the first retry uses entry 0. The caller has
    // checked the count against kMaxRetries, and the table needs at least that many entries.
    const qint64 delay = kRetryDelaysMs[m_retryAttempt];
    ++m_retryAttempt;
    m_retryTimer = m_clock.createTimer(this);
    m_retryTimer->setSingleShot(true);
    connect(m_retryTimer.get(), &ClockTimer::timeout, this, [this, failedKey] {
        // The timer is still emitting its signal here, so it is released and deleted later instead
        // of being destroyed on the spot. Releasing it also leaves m_retryTimer null, which
        // updateNowPlaying reads as no retry waiting.
        m_retryTimer.release()->deleteLater();
        // The pending candidate may have been replaced by a newer one with the same key; the newer
        // one is then run.
        if (m_pendingCandidate && m_pendingCandidate->key == failedKey) startResolution(*m_pendingCandidate);
    });
    m_retryTimer->start(delay);
}

// ---- commits

void NowPlayingVisualProvider::commitResolved(const Resolved& resolved, const QImage& blurred,
                                              const Candidate& candidate, const QList<QColor>& colors) {
    if (m_isDisposed || m_activeArtworkKey != candidate.key) return;
    NowPlayingVisualState state;
    state.songIdentity = m_songIdentity.value_or(QString());
    state.artworkKey = QStringLiteral("artwork:") + state.songIdentity + u':' + resolved.cacheKey;
    state.artwork = resolved.artwork;
    state.blurredArtwork = blurred;
    state.cacheKey = resolved.cacheKey;
    state.colors = colors;
    state.isFallback = false;
    state.revision = ++m_revision;
    {
        // The revision and both images change under one lock, so imageForId cannot pair one
        // picture with another's number. This happens before changed() is emitted, so the new URLs
        // can be answered as soon as QML asks for them.
        QMutexLocker lock(&m_publishedLock);
        m_publishedRevision = state.revision;
        m_publishedArtwork = state.artwork;
        m_publishedBlur = state.blurredArtwork;
    }
    m_visualState = std::move(state);
    // Kept so that runRefit can read the picture again when a larger copy is wanted. Raising the
    // refit version then drops a size change still running for the previous picture.
    m_committedCandidate = candidate;
    ++m_refitVersion;
    qCInfo(lcUi).noquote() << "[PlayerVisual] commit" << m_visualState->artworkKey << "revision" << m_revision;
    emit changed();
}

// Returns true only if the state changed, and leaves the signal to the caller. The published
// images are not touched, so imageForId still answers for the last committed revision while
// artworkSource is already empty.
bool NowPlayingVisualProvider::commitFallback(const std::optional<QString>& identity) {
    if (!identity || m_isDisposed) return false;
    const QString key = QStringLiteral("fallback:") + *identity;
    // Committing the same fallback twice would raise the revision for no visible change.
    if (m_visualState && m_visualState->isFallback && m_visualState->artworkKey == key) return false;
    NowPlayingVisualState state;
    state.songIdentity = *identity;
    state.artworkKey = key;
    state.colors = fallbackPalette();
    state.isFallback = true;
    state.revision = ++m_revision;
    m_visualState = std::move(state);
    return true;
}

// Resets everything that belongs to a run, but neither the picture shown nor m_signature; callers
// decide about those.
void NowPlayingVisualProvider::invalidateResolution() {
    ++m_resolutionVersion;
    m_retryTimer.reset();
    m_retryAttempt = 0;
    m_isResolving = false;
    m_activeArtworkKey.reset();
    m_pendingCandidate.reset();
}

bool NowPlayingVisualProvider::clearVisualState() {
    // Must be read before the resets, since it tells the caller whether anything was there to
    // clear.
    const bool had = m_visualState || m_activeArtworkKey || m_pendingCandidate;
    m_visualState.reset();
    invalidateResolution();
    return had;
}

bool NowPlayingVisualProvider::hasCommittedArtworkFor(const QString& identity) const {
    return m_visualState && m_visualState->songIdentity == identity && !m_visualState->isFallback &&
           !m_visualState->artwork.isNull();
}

// ---- the kept size

int NowPlayingVisualProvider::keptArtworkSide() const {
    return m_largeHolds > 0 ? NowPlayingArtworkProcessing::kKeptArtworkSide : kSmallArtworkSide;
}

// Holds are counted, so several users can overlap. After two holds, the first release leaves the
// count at 1 and changes nothing; only the second returns to the small size.
void NowPlayingVisualProvider::holdLargeArtwork() {
    if (++m_largeHolds == 1) refitArtwork();
}

void NowPlayingVisualProvider::releaseLargeArtwork() {
    // A release without a matching hold is ignored, which keeps the count from going below zero.
    if (m_largeHolds == 0) return;
    if (--m_largeHolds == 0) refitArtwork();
}

// The picture shown stays until the other size is ready, so the page never
// blanks: it draws the small one scaled until the large one is read again.
void NowPlayingVisualProvider::refitArtwork() {
    // Raised even if nothing needs doing, so a size change begun for an earlier hold state is
    // discarded when it finishes.
    ++m_refitVersion;
    if (m_isDisposed || !m_visualState || !hasCommittedArtworkFor(m_visualState->songIdentity)) return;
    const int side = keptArtworkSide();
    const QSize kept = m_visualState->artwork.size();
    const bool tooLarge = kept.width() > side || kept.height() > side;
    // Fitting keeps the proportions, so one edge at the limit means the picture is as large as it
    // can be: 1600 x 900 cannot grow at side 1600. A cover that was never reduced, say 300 x 300,
    // is not read again either.
    const bool canGrow = m_artworkReduced && m_committedCandidate && kept.width() < side && kept.height() < side;
    if (tooLarge || canGrow)
        Async::startDetached(runRefit(m_visualState->revision, m_refitVersion), "now-playing artwork size");
}

QCoro::Task<> NowPlayingVisualProvider::runRefit(int revision, quint64 refit) {
    QPointer<NowPlayingVisualProvider> self(this);
    // Tests self before any member, as this object may be gone after a co_await. The revision
    // check catches a new picture, the refit check a newer size change.
    const auto current = [&] {
        return self && !m_isDisposed && refit == m_refitVersion && m_visualState && m_visualState->revision == revision;
    };
    // Reading m_visualState unchecked relies on refitArtwork having just tested it and on QCoro
    // tasks running at once up to their first suspension. The side is fixed here for the whole
    // run.
    const int side = keptArtworkSide();
    QImage image = m_visualState->artwork;
    try {
        if (image.width() < side && image.height() < side) {
            // Copied because the loader's closure must live until the load ends, while
            // m_committedCandidate can be replaced during the wait.
            const Candidate candidate = *m_committedCandidate;
            const std::optional<Resolved> resolved = co_await candidate.load();
            // If the picture can no longer be read, the size already shown simply stays.
            if (!current() || !resolved || resolved->artwork.isNull()) co_return;
            image = resolved->artwork;
        }
        const QSize read = image.size();
        image = co_await m_processing.fitArtwork(std::move(image), side);
        if (!current()) co_return;
        m_artworkReduced = image.size() != read;
    } catch (const std::exception& e) {
        if (self) qCWarning(lcUi).noquote() << "[PlayerVisual] artwork size change failed:" << e.what();
        // Unlike a failed resolution, a failed size change is not retried; the current picture
        // remains.
        co_return;
    }
    publishArtwork(image);
    emit changed();
}

// Replaces only the sharp copy. Revision, blur and colours stay, so among the image URLs only the
// width in the artwork one changes. The lock covers the published copy alone.
void NowPlayingVisualProvider::publishArtwork(const QImage& artwork) {
    m_visualState->artwork = artwork;
    QMutexLocker lock(&m_publishedLock);
    m_publishedArtwork = artwork;
}

// ---- what QML reads

QString NowPlayingVisualProvider::artworkSource() const {
    if (!m_visualState || m_visualState->artwork.isNull()) return {};
    // The width names the kept size, so a change of size loads the new copy.
    return QStringLiteral("image://nowplaying/art/%1/%2").arg(m_visualState->revision).arg(m_visualState->artwork.width());
}

QString NowPlayingVisualProvider::blurredArtworkSource() const {
    if (!m_visualState || m_visualState->blurredArtwork.isNull()) return {};
    // Carries no width, because a size change leaves the blurred copy as it is.
    return QStringLiteral("image://nowplaying/blur/%1").arg(m_visualState->revision);
}

QImage NowPlayingVisualProvider::imageForId(const QString& id) const {
    const QStringList parts = id.split(u'/');
    // Accepts "blur/7" as well as "art/7/1600". The width is not compared, so a request naming the
    // earlier size gets whatever copy is published now, while a different revision gets a null
    // image.
    if (parts.size() < 2 || parts.size() > 3) return {};
    QMutexLocker lock(&m_publishedLock);
    if (parts[1].toInt() != m_publishedRevision) return {};
    return parts[0] == u"blur" ? m_publishedBlur : parts[0] == u"art" ? m_publishedArtwork : QImage();
}

QVariantList NowPlayingVisualProvider::colorList() const {
    QVariantList list;
    // An empty list means nothing is playing; a track without a visual state yet gets the fallback
    // colours.
    if (!m_hasTrack) return list;
    for (const QColor& c : m_visualState ? m_visualState->colors : fallbackPalette()) list << QVariant::fromValue(c);
    return list;
}

std::optional<QColor> NowPlayingVisualProvider::baseColor() const {
    if (!m_hasTrack) return std::nullopt;
    const QList<QColor>& colors = m_visualState && !m_visualState->colors.isEmpty() ? m_visualState->colors
                                                                                    : fallbackPalette();
    return colors.first();
}

QColor NowPlayingVisualProvider::blendWithDarkOverlay(const QColor& c) {
    constexpr double t = 0.38;
    const QColor dark = QColor::fromRgba(0xFF0B0D10);
    // Moves each channel 38% of the way to the dark colour, rounding to the nearest integer. White
    // becomes (162, 163, 164): for red, 255 + (11 - 255) * 0.38 = 162.28.
    auto mix = [](int a, int b) { return int(std::lround(a + (b - a) * t)); };
    return QColor(mix(c.red(), dark.red()), mix(c.green(), dark.green()), mix(c.blue(), dark.blue()),
                  mix(c.alpha(), dark.alpha()));
}

bool NowPlayingVisualProvider::isLightColor(const QColor& c) {
    // Undoes the sRGB gamma so that the weighted sum below is a relative luminance between 0 and
    // 1.
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    const double l = 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    // Works out to a luminance above about 0.337. The card made from white has roughly 0.365 and
    // so counts as light.
    return (l + 0.05) * (l + 0.05) > 0.15;
}

std::optional<QColor> NowPlayingVisualProvider::cardBackgroundColor() const {
    const auto base = baseColor();
    return base ? std::optional<QColor>(blendWithDarkOverlay(*base)) : std::nullopt;
}

std::optional<QColor> NowPlayingVisualProvider::primaryContentColor() const {
    // Judged on the blended card colour, not the raw palette colour, since the overlay can turn a
    // light colour into a dark one. No track means no colour.
    const auto card = cardBackgroundColor();
    if (!card) return std::nullopt;
    return isLightColor(*card) ? QColor::fromRgba(0xFF000000) : QColor::fromRgba(0xFFFFFFFF);
}

std::optional<QColor> NowPlayingVisualProvider::secondaryContentColor() const {
    const auto card = cardBackgroundColor();
    if (!card) return std::nullopt;
    // The same choice as for the primary colour, but translucent: about 54% opaque black on light
    // cards and 70% opaque white on dark ones.
    return isLightColor(*card) ? QColor::fromRgba(0x8A000000) : QColor::fromRgba(0xB3FFFFFF);
}
#include "moc_now_playing_visual_provider.cpp"
