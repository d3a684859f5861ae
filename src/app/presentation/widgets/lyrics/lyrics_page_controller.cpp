/*
 * Loads the lyrics of the playing song, keeps the current line in step with the playback position
 * and lets the user drag to another line and seek to it. Track changes, retries and reloads pass
 * through requestForCurrentPlayback into loadForCurrentSong; a deep search ends in
 * adoptResolvedLyric instead. Both paths replace m_lyric, rebuild the layout and call
 * synchronizeWithTimeline, which sets the current line and arms a timer for the next. Because the
 * song can change during a wait, a load compares m_generation and the song key before it stores
 * its result.
 */
#include "presentation/widgets/lyrics/lyrics_page_controller.h"
#include "presentation/widgets/app_clock.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "presentation/widgets/lyrics/lyric_playback_request.h"
#include "presentation/widgets/lyrics/lyric_search_controller.h"
#include <algorithm>
#include <utility>

namespace {
const QString kLyricsPageTag = QStringLiteral("[LyricsPage] ");
}  // namespace

LyricsPageController::LyricsPageController(QObject* parent) : LyricsPageController(AppClock::forPages(), parent) {}

LyricsPageController::LyricsPageController(Clock& clock, QObject* parent)
    : QObject(parent), m_clock(clock) {}

LyricsPageController::~LyricsPageController() = default;

void LyricsPageController::setMusic(MusicProvider* music) {
    if (m_music == music) return;
    // Cuts every connection from the old provider to this page, so its changes no longer start
    // loads here.
    if (m_music) disconnect(m_music, nullptr, this, nullptr);
    m_music = music;
    if (m_music) connect(m_music, &MusicProvider::changed, this, &LyricsPageController::handleMusicChanged);
    emit collaboratorsChanged();
    // Before start the provider is only stored; start makes the first request itself.
    if (m_started) handleMusicChanged();
}

// Stores the source without loading anything; the next request uses it.
void LyricsPageController::setLyrics(LyricSource* lyrics) {
    if (m_lyrics == lyrics) return;
    m_lyrics = lyrics;
    emit collaboratorsChanged();
}

Clock& LyricsPageController::timeSource() const { return m_clock; }

// Timers come from the page's clock when they are first needed.
void LyricsPageController::ensureTimers() {
    Clock& clock = timeSource();
    // The three timers are created together, so this one stands for all of them and repeated calls
    // cost nothing.
    if (m_timelineTimer) return;
    m_timelineTimer = clock.createTimer(this);
    m_timelineTimer->setSingleShot(true);
    connect(m_timelineTimer.get(), &ClockTimer::timeout, this, [this] { synchronizeWithTimeline(false); });
    m_retryTimer = clock.createTimer(this);
    m_retryTimer->setSingleShot(true);
    connect(m_retryTimer.get(), &ClockTimer::timeout, this, [this] {
        // Taking the key out first means one timeout can spend it only once.
        const std::optional<QString> key = std::exchange(m_retryKey, std::nullopt);
        // The retry is dropped when another song has been loaded since or lyrics have arrived in
        // the meantime.
        if (!key || m_loadedKey != key || m_hasResolved) return;
        // Raised before the request, so that another empty answer waits a second longer.
        ++m_retryCount;
        requestForCurrentPlayback(true);
    });
    m_previewReturnTimer = clock.createTimer(this);
    m_previewReturnTimer->setSingleShot(true);
    connect(m_previewReturnTimer.get(), &ClockTimer::timeout, this, [this] {
        if (m_interaction == InteractionState::autoFollow) return;
        setInteraction(InteractionState::returning, m_previewIndex);
        // The list scrolls back (360 ms); then the page follows the player again.
        setInteraction(InteractionState::autoFollow, -1);
        emit realignRequested();
        synchronizeWithTimeline(true);
    });
}

void LyricsPageController::setActive(bool active) {
    if (m_active == active) return;
    m_active = active;
    emit activeChanged();
    if (!m_started) return;
    // The line may have advanced while the page was hidden, or be the same but out of place, so
    // the scroll is forced.
    if (m_active) synchronizeWithTimeline(true);
    else if (m_timelineTimer) m_timelineTimer->stop();
}

void LyricsPageController::setViewportWidth(double width) {
    if (qFuzzyCompare(m_viewportWidth, width)) return;
    m_viewportWidth = width;
    rebuildLayout();
}

void LyricsPageController::setViewportHeight(double height) {
    if (qFuzzyCompare(m_viewportHeight, height)) return;
    m_viewportHeight = height;
    rebuildLayout();
}

void LyricsPageController::setFontFamily(const QString& family) {
    if (m_fontFamily == family) return;
    m_fontFamily = family;
    rebuildLayout();
}

QString LyricsPageController::loadStateName() const {
    switch (m_loadState) {
    case LyricLoadState::ready: return QStringLiteral("ready");
    case LyricLoadState::loading: return QStringLiteral("loading");
    case LyricLoadState::notFound: return QStringLiteral("notFound");
    case LyricLoadState::error: break;
    }
    return QStringLiteral("error");
}

int LyricsPageController::focusedIndex() const {
    // The previewed line has the focus during a drag, hold or return; otherwise the playing line
    // has it.
    return m_interaction != InteractionState::autoFollow && m_previewIndex >= 0 ? m_previewIndex : m_currentIndex;
}

QString LyricsPageController::formatPreviewTime(qint64 ms) {
    // Minutes are not carried into hours: 75500 ms gives "1:15" and 3600000 ms gives "60:00".
    // Negative times show as "0:00".
    const qint64 s = std::clamp<qint64>(ms, 0, 359'999'000) / 1000;
    return QString::number(s / 60) + u':' + QStringLiteral("%1").arg(s % 60, 2, 10, QLatin1Char('0'));
}

QString LyricsPageController::previewTimeText() const {
    if (!m_lyric || m_previewIndex < 0 || m_previewIndex >= m_lyric->lines.size()) return {};
    return formatPreviewTime(m_lyric->lines[m_previewIndex].time);
}

// Names that are blank after trimming are left out. A label missing from the list becomes an empty
// string, as QStringList::value does not fail on a bad index.
QStringList LyricsPageController::creditsOf(const LyricModel& lyric, const QStringList& labels) {
    QStringList out;
    const QString lyricist = lyric.lyricist.value_or(QString()).trimmed();
    const QString composer = lyric.composer.value_or(QString()).trimmed();
    if (!lyricist.isEmpty()) out << labels.value(0) + QStringLiteral(": ") + lyricist;
    if (!composer.isEmpty()) out << labels.value(1) + QStringLiteral(": ") + composer;
    return out;
}

void LyricsPageController::setCreditLabels(const QStringList& labels) {
    if (m_creditLabels == labels) return;
    m_creditLabels = labels;
    rebuildLayout();
}

void LyricsPageController::rebuildLayout() {
    // Text can be laid out only with lyrics and a positive width and height. Otherwise an empty
    // layout replaces the old one, which also keeps a preview drag from starting.
    if (m_lyric && m_lyric->hasLyrics() && m_viewportWidth > 0 && m_viewportHeight > 0)
        m_layout = LyricsTextLayout(creditsOf(*m_lyric, m_creditLabels), m_lyric->textLines(), m_fontFamily, m_viewportWidth,
                                    m_viewportHeight);
    else
        m_layout = LyricsTextLayout();
    ++m_layoutRevision;
    emit layoutChanged();
}

// Runs once. Until then, changes of the provider or of the active state are only recorded.
void LyricsPageController::start() {
    if (m_started) return;
    m_started = true;
    ensureTimers();
    Async::startDetached(refreshAiDisableAutoScroll(), "read the lyric display setting");
    requestForCurrentPlayback(false);
    synchronizeWithTimeline(false);
}

// Runs on each change the provider reports, not just on a new song. For a song that already has
// its lyrics the request returns early, and the second call puts the line and its timer right
// after a seek or pause.
void LyricsPageController::handleMusicChanged() {
    if (!m_started) return;
    requestForCurrentPlayback(false);
    synchronizeWithTimeline(false);
}

std::optional<QString> LyricsPageController::currentKey() const {
    if (!m_music) return std::nullopt;
    const auto request = LyricPlaybackRequest::fromProvider(*m_music);
    return request ? std::optional<QString>(request->requestKey) : std::nullopt;
}

std::optional<LyricService::Query> LyricsPageController::currentQuery() const {
    if (!m_music) return std::nullopt;
    const auto request = LyricPlaybackRequest::fromProvider(*m_music);
    return request ? std::optional<LyricService::Query>(request->query()) : std::nullopt;
}

void LyricsPageController::reloadCurrentLyric() {
    // A load still waiting compares this number when it resumes and throws its result away.
    ++m_generation;
    resetPreview();
    cancelRetry();
    m_retryCount = 0;
    m_hasResolved = false;
    // Without this, loadForCurrentSong would take the old load for a running one and refuse the
    // same key, even when forced.
    m_inFlightKey.reset();
    m_lyric.reset();
    m_aiLyric = false;
    rebuildLayout();
    emit lyricChanged();
    requestForCurrentPlayback(true);
}

// Starts from the normal playback query and fills in artist, album and duration, with the local
// track taking precedence over the third-party info. Gives nothing when the provider yields no
// playback request.
std::optional<LyricService::Query> LyricsPageController::deepSearchQueryOf(const MusicProvider& music) {
    const std::optional<LyricPlaybackRequest> request = LyricPlaybackRequest::fromProvider(music);
    if (!request) return std::nullopt;
    LyricService::Query query = request->query();
    const auto& local = music.state().track.currentMusic;
    const auto& info = music.state().app.thirdPartyMusicInfo;
    // The placeholder is used only for a local track, and only when neither the track nor the
    // query names an artist.
    if (local && local->artist.value_or(QString()).trimmed().isEmpty() && query.artist.trimmed().isEmpty())
        query.artist = QStringLiteral("未知艺术家");
    const QString localAlbum = local ? local->album.value_or(QString()).trimmed() : QString();
    // A blank local album falls through to the third-party album, and without that to an empty
    // string.
    query.album = !localAlbum.isEmpty() ? localAlbum : info ? info->album.value_or(QString()).trimmed() : QString();
    const std::optional<qint64> localMs = local ? local->duration : std::nullopt;
    query.durationSec = LyricPlaybackRequest::ceilSeconds(localMs ? localMs : info ? info->durationMs : std::nullopt);
    return query;
}

void LyricsPageController::setLoading(bool loading) {
    if (m_loading == loading) return;
    m_loading = loading;
    emit lyricChanged();
    // synchronizeWithTimeline returns at once while m_loading is set, so the line has to be caught
    // up here.
    if (!loading) synchronizeWithTimeline(true);
}

void LyricsPageController::triggerAiDeepSearch() {
    const std::optional<LyricService::Query> query = m_music ? deepSearchQueryOf(*m_music) : std::nullopt;
    // A search needs a title or a music path, as well as a source to ask.
    if (!query || (query->title.trimmed().isEmpty() && query->musicPath.trimmed().isEmpty()) || !m_lyrics) {
        emit deepSearchFailed({});
        return;
    }
    setLoading(true);
    // The key is taken now, so that the answer can be compared with the song playing when it
    // arrives.
    Async::startDetached(runAiDeepSearch(*query, currentKey()), "deep web search for lyrics");
}

QCoro::Task<> LyricsPageController::runAiDeepSearch(LyricService::Query query, std::optional<QString> expectedKey) {
    QPointer<LyricsPageController> self(this);
    QPointer<LyricSource> source(m_lyrics);
    const std::optional<LyricDeepSearchReply> reply = co_await source->searchLyricsByAi(query);
    if (!self) co_return;
    const std::optional<int> code = reply ? reply->code : std::nullopt;
    const QString message = reply ? reply->message : QString();
    const QString text = reply ? reply->lyricsText : QString();
    // A reply without a code fails too, because an empty optional is unequal to 0. The log then
    // shows -1.
    if (code != 0 || text.isEmpty()) {
        qCWarning(lcLyrics).noquote() << kLyricsPageTag + QStringLiteral("deep web search failed:") << code.value_or(-1);
        setLoading(false);
        emit deepSearchFailed(message);
        co_return;
    }
    const QString fetchSource = reply->fetchSource.toLower();
    const bool ai = fetchSource == u"ai" || fetchSource == u"ai_live";
    if (ai) {
        // The scroll setting is read before the lyrics are shown, so they do not first appear
        // under an outdated one. The page may be destroyed during this wait as well.
        co_await refreshAiDisableAutoScroll();
        if (!self) co_return;
    }
    const LyricModel lyric = LyricService::parseLrcContent(text);
    if (!lyric.hasLyrics()) {
        setLoading(false);
        emit deepSearchFailed({});
        co_return;
    }
    // Lyrics searched for one song never land on the next.
    if (expectedKey && expectedKey != currentKey()) {
        // The user has moved on to another song, so this ends quietly, without deepSearchFailed.
        setLoading(false);
        co_return;
    }
    adoptResolvedLyric(lyric, ai, expectedKey);
}

void LyricsPageController::setAiDisableAutoScroll(bool value) {
    if (m_aiDisableAutoScroll == value) return;
    m_aiDisableAutoScroll = value;
    // A preview can start only while autoScroll() holds, so one that is open when it stops holding
    // is closed.
    if (!autoScroll() && m_interaction != InteractionState::autoFollow) resetPreview();
    emit focusChanged();
}

QCoro::Task<> LyricsPageController::refreshAiDisableAutoScroll() {
    if (!m_lyrics) co_return;
    QPointer<LyricsPageController> self(this);
    QPointer<LyricSource> source(m_lyrics);
    const std::optional<LyricSettingsReply> reply = co_await source->lyricSettings();
    // Without a reply the page keeps the setting it has; a reply that lacks the value counts as
    // off.
    if (!self || !reply) co_return;
    setAiDisableAutoScroll(reply->aiDisableAutoScroll.value_or(false));
}

void LyricsPageController::requestForCurrentPlayback(bool force) {
    // loadForCurrentSong uses both pointers unchecked before its first wait, so it must be started
    // only from behind this test.
    if (!m_music || !m_lyrics) return;
    Async::startDetached(loadForCurrentSong(force), "load the lyrics of the playing song");
}

QCoro::Task<> LyricsPageController::loadForCurrentSong(bool force) {
    const std::optional<LyricPlaybackRequest> request = LyricPlaybackRequest::fromProvider(*m_music);
    if (!request) co_return;
    const QString key = request->requestKey;
    // Holds for forced requests too: one load per song at a time.
    if (m_inFlightKey == key) co_return;
    // An unforced request keeps what this song already has. If that is empty, only the loading and
    // error states lead to a retry; notFound is taken as final until a forced request.
    if (!force && m_loadedKey == key && m_lyric) {
        if (m_hasResolved) co_return;
        if (m_loadState == LyricLoadState::loading || m_loadState == LyricLoadState::error) scheduleEmptyRetry(key);
        co_return;
    }
    // A new song starts with a full set of retries. A retry of the same song skips this block and
    // keeps its count.
    if (m_loadedKey != key) {
        resetPreview();
        cancelRetry();
        m_retryCount = 0;
        m_hasResolved = false;
    }
    m_inFlightKey = key;
    m_loading = true;
    m_loadState = LyricLoadState::loading;
    m_loadedKey = key;
    emit lyricChanged();
    qCInfo(lcLyrics).noquote() << kLyricsPageTag + QStringLiteral("加载歌词 - 歌曲名: ") << request->title
                               << request->sourcePlatform.value_or(QString()) << request->songId.value_or(QString());

    const int generation = m_generation;
    QPointer<LyricsPageController> self(this);
    QPointer<LyricSource> source(m_lyrics);
    const LyricLoadResult result = co_await source->loadLyricForSong(request->query());
    if (!self) co_return;
    // Either a reload or an adopted search result has replaced this load, or another song is
    // playing. The in-flight key is cleared only if it still names this song, so that another
    // song's load keeps its mark.
    if (generation != m_generation || currentKey() != key) {
        if (m_inFlightKey == key) m_inFlightKey.reset();
        co_return;
    }
    if (result.fetchSource.value_or(QString()).toLower() == u"ai") {
        co_await refreshAiDisableAutoScroll();
        if (!self) co_return;
        // Reading the setting was another wait, so the same test is needed again.
        if (generation != m_generation || currentKey() != key) {
            if (m_inFlightKey == key) m_inFlightKey.reset();
            co_return;
        }
    }
    // An answer without lyrics is stored as an empty model, so that m_lyric is set and later
    // unforced requests see this key as answered.
    m_lyric = result.lyric.value_or(LyricService::createEmptyLyric());
    m_aiLyric = result.fetchSource.value_or(QString()).toLower() == u"ai";
    m_loadState = result.state;
    m_loading = result.state == LyricLoadState::loading;
    m_hasResolved = m_lyric->hasLyrics();
    rebuildLayout();
    emit lyricChanged();
    emit focusChanged();
    // Starts from the first line; the synchronizeWithTimeline call below then moves to the line
    // being played.
    setCurrentIndex(0);
    m_inFlightKey.reset();
    synchronizeWithTimeline(true);
    if (!m_hasResolved) {
        if (result.state == LyricLoadState::loading || result.state == LyricLoadState::error) scheduleEmptyRetry(key);
    } else {
        cancelRetry();
        m_retryCount = 0;
    }
}

void LyricsPageController::scheduleEmptyRetry(const QString& key) {
    // Stops for good after kMaxEmptyRetries, until a new song, a reload or found lyrics reset the
    // count.
    if (key.isEmpty() || m_hasResolved || m_retryCount >= kMaxEmptyRetries) return;
    ensureTimers();
    // A retry already waiting for this song is left to run; restarting it on each provider change
    // could put it off again and again.
    if (m_retryKey == key && m_retryTimer->isActive()) return;
    m_retryTimer->stop();
    m_retryKey = key;
    // The wait grows by a second each time: 1000 ms with a count of 0, 2000 ms with 1, 3000 ms
    // with 2.
    m_retryTimer->start(qint64(m_retryCount + 1) * 1000);
}

void LyricsPageController::cancelRetry() {
    // The timer does not exist before ensureTimers, and a reload may come earlier.
    if (m_retryTimer) m_retryTimer->stop();
    m_retryKey.reset();
}

// Puts lyrics found by a search in place of the loaded ones. Empty lyrics, or a key that no longer
// matches the playing song, change nothing.
void LyricsPageController::adoptResolvedLyric(const LyricModel& lyric, bool isAi,
                                              const std::optional<QString>& expectedKey) {
    if (!lyric.hasLyrics()) return;
    const std::optional<QString> key = currentKey();
    if (expectedKey && expectedKey != key) return;
    // Makes a normal load that is still waiting discard its result, which would otherwise
    // overwrite the chosen lyrics.
    ++m_generation;
    cancelRetry();
    m_retryCount = 0;
    m_inFlightKey.reset();
    m_lyric = lyric;
    m_aiLyric = isAi;
    m_loading = false;
    m_loadState = LyricLoadState::ready;
    m_hasResolved = true;
    // Together with m_hasResolved this makes later unforced requests for the song return early and
    // keep the adopted lyrics.
    if (key && !key->isEmpty()) m_loadedKey = key;
    rebuildLayout();
    emit lyricChanged();
    emit focusChanged();
    setCurrentIndex(0);
    synchronizeWithTimeline(true);
}

void LyricsPageController::setCurrentIndex(int index) {
    if (m_currentIndex == index) return;
    m_currentIndex = index;
    emit currentIndexChanged();
    emit focusChanged();
}

void LyricsPageController::synchronizeWithTimeline(bool forceScroll) {
    // The timer is armed anew below, so a wake-up computed from an old position cannot fire.
    if (m_timelineTimer) m_timelineTimer->stop();
    if (!m_music || m_loading || !m_lyric || !m_lyric->hasLyrics()) return;
    const qint64 position = m_music->currentPositionMs();
    const int index = m_lyric->getCurrentLyricIndex(position);
    if (index < 0) return;
    const bool changed = index != m_currentIndex;
    if (changed || forceScroll)
        qCDebug(lcLyrics).noquote() << kLyricsPageTag + QStringLiteral("歌词时间线定位: position=") << position << index
                                    << forceScroll;
    // A new line announces itself through its signals. An unchanged one is realigned only on
    // request, and not during a preview, which would be pulled away from under the user.
    if (changed) setCurrentIndex(index);
    else if (forceScroll && m_interaction == InteractionState::autoFollow) emit realignRequested();
    const int last = int(m_lyric->lines.size()) - 1;
    // A hidden page needs no wake-up: it follows again when shown.
    if (!m_music->isPlaying() || index >= last || !m_active) return;
    ensureTimers();
    // At position 61200 with the next line at 63000 the timer waits 1800 ms. A line already due
    // gives 0, not a negative wait.
    m_timelineTimer->start(std::max<qint64>(0, m_lyric->lines[index + 1].time - position));
}

void LyricsPageController::setInteraction(InteractionState state, int previewIndex) {
    // Dragging within the same line therefore sends no signal.
    if (m_interaction == state && m_previewIndex == previewIndex) return;
    m_interaction = state;
    m_previewIndex = previewIndex;
    emit focusChanged();
}

void LyricsPageController::resetPreview() {
    if (m_previewReturnTimer) m_previewReturnTimer->stop();
    ++m_seekGeneration;
    m_interaction = InteractionState::autoFollow;
    m_previewIndex = -1;
    // Sent even when no preview was open; callers such as setAiDisableAutoScroll may have changed
    // other focus state.
    emit focusChanged();
}

void LyricsPageController::previewDragStarted(double offset) {
    if (!hasLines() || m_layout.lines().isEmpty() || !autoScroll()) return;
    ensureTimers();
    m_previewReturnTimer->stop();
    // The wake-up for the next line is dropped while the user chooses one.
    m_timelineTimer->stop();
    setInteraction(InteractionState::previewDragging, m_layout.nearestIndex(offset));
}

void LyricsPageController::previewDragMoved(double offset) {
    if (m_interaction != InteractionState::previewDragging || m_layout.lines().isEmpty()) return;
    setInteraction(m_interaction, m_layout.nearestIndex(offset));
}

void LyricsPageController::previewDragEnded() {
    if (m_interaction != InteractionState::previewDragging || m_previewIndex < 0) return;
    // The chosen line stays in focus until the return timer ends the preview or the user seeks to
    // it.
    setInteraction(InteractionState::previewHold, m_previewIndex);
    emit realignRequested();  // the previewed line snaps to the anchor
    ensureTimers();
    m_previewReturnTimer->start(kPreviewReturnMs);
}

void LyricsPageController::seekToPreview() {
    if (!m_lyric || m_previewIndex < 0 || m_previewIndex >= m_lyric->lines.size()) return;
    if (m_interaction == InteractionState::autoFollow) return;
    ensureTimers();
    // The preview must outlast the wait for the player. seekFinished then either ends it or starts
    // the timer again.
    m_previewReturnTimer->stop();
    ++m_seekGeneration;
    emit seekRequested(double(m_lyric->lines[m_previewIndex].time));
}

void LyricsPageController::seekFinished(bool accepted) {
    // An answer that comes after the preview was closed, for example by a new song, is ignored.
    if (m_interaction == InteractionState::autoFollow || m_previewIndex < 0) return;
    if (accepted) {
        // Set while the preview is still open, so focusedIndex stays on the chosen line when
        // auto-follow takes over instead of jumping back to the old one.
        setCurrentIndex(m_previewIndex);
        setInteraction(InteractionState::autoFollow, -1);
        synchronizeWithTimeline(true);
        return;
    }
    ensureTimers();
    // After a refused seek the line is held for one more period, which leaves time to try again.
    m_previewReturnTimer->start(kPreviewReturnMs);
    emit seekFailed();
}

// The cover is limited by the height, the column width and the space its text block needs, but is
// never under 120. It is centred unless that would push the text out. For 1200 by 700 the column
// is 483.84, the cover 480 and the top 110. For 800 by 400 both column and cover are 315.84, and
// centring would give 42.08, but the text leaves only 23.91.
LyricsPageController::LandscapeGeometry LyricsPageController::landscapeGeometryOf(double w, double h) {
    constexpr double textBlock = 60.25;
    const double c = std::min((w - 48) * 0.42, 520.0);
    const double size = std::max(std::min({0.84 * h, 480.0, h - textBlock, c}), 120.0);
    const double top = std::max(0.0, std::min((h - size) / 2, std::max(h - size - textBlock, 0.0)));
    return {c, size, top};
}

// Repackages the result under string keys, which QML can read as properties.
QVariantMap LyricsPageController::landscapeGeometry(double w, double h) const {
    const LandscapeGeometry g = landscapeGeometryOf(w, h);
    return {{QStringLiteral("coverColumn"), g.coverColumn},
            {QStringLiteral("coverSize"), g.coverSize},
            {QStringLiteral("topSpace"), g.topSpace}};
}
#include "moc_lyrics_page_controller.cpp"
