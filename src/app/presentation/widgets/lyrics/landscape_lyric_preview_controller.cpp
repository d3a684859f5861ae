/*
 * Follows a music provider and keeps the lyric of its current song with the index of the line
 * reached. A provider change with a new request key drops the old lyric and starts load; with the
 * same key it only refreshes the index. load removes credit lines, stores what is left and may arm
 * a timer that runs it again. m_generation ties a waiting load to the latest request, and nothing
 * is loaded before start.
 */
#include "presentation/widgets/lyrics/landscape_lyric_preview_controller.h"
#include "presentation/widgets/app_clock.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include <QRegularExpression>

LandscapeLyricPreviewController::LandscapeLyricPreviewController(QObject* parent) : LandscapeLyricPreviewController(AppClock::forPages(), parent) {}

LandscapeLyricPreviewController::LandscapeLyricPreviewController(Clock& clock, QObject* parent)
    : QObject(parent), m_clock(clock) {}

LandscapeLyricPreviewController::~LandscapeLyricPreviewController() = default;

void LandscapeLyricPreviewController::setMusic(MusicProvider* music) {
    if (m_music == music) return;
    if (m_music) disconnect(m_music, nullptr, this, nullptr);
    m_music = music;
    if (m_music) connect(m_music, &MusicProvider::changed, this, &LandscapeLyricPreviewController::handleMusicChanged);
    emit collaboratorsChanged();
    handleMusicChanged();
}

void LandscapeLyricPreviewController::setLyrics(LyricSource* lyrics) {
    if (m_lyrics == lyrics) return;
    // A load already under way keeps the source it captured; the next one uses this.
    m_lyrics = lyrics;
    emit collaboratorsChanged();
}

void LandscapeLyricPreviewController::start() {
    if (m_started) return;
    m_started = true;
    handleMusicChanged();
}

bool LandscapeLyricPreviewController::isCreditLine(const QString& text, const QString& title, const QString& artist) {
    const QString t = text.trimmed().toLower();
    const QString a = artist.trimmed().toLower();
    // With title "Blue Sky" and artist "Ann", the line "Blue Sky - Ann" counts as a credit in any
    // letter case. Without an artist this test is skipped.
    if (!a.isEmpty() && t == title.trimmed().toLower() + QStringLiteral(" - ") + a) return true;
    // The anchor limits this to the start of a line: "Written by: Ann" matches, "a song written by
    // Ann" does not.
    static const QRegularExpression credit(QStringLiteral("^(lyrics|written|produced|composed) by\\s*[:：]?\\s*"),
                                           QRegularExpression::CaseInsensitiveOption);
    return credit.match(t).hasMatch();
}

int LandscapeLyricPreviewController::visibleIndex(const std::optional<LyricModel>& lyric, qint64 positionMs) {
    // With a first line at 12000 ms, position 5000 gives -1, for which lineText returns an empty
    // string.
    if (!lyric || lyric->lines.isEmpty() || positionMs < lyric->lines.first().time) return -1;
    return lyric->getCurrentLyricIndex(positionMs);
}

QString LandscapeLyricPreviewController::lineText(int index) const {
    if (!m_lyric || index < 0 || index >= m_lyric->lines.size()) return {};
    return m_lyric->lines[index].text;
}

void LandscapeLyricPreviewController::handleMusicChanged() {
    if (!m_started || !m_music) return;
    auto request = LyricPlaybackRequest::fromProvider(*m_music);
    const QString key = request ? request->requestKey : QString();
    // Having no request compares as an empty key, so going from no song to no song changes
    // nothing.
    if (key != (m_request ? m_request->requestKey : QString())) {
        m_request = std::move(request);
        m_lyric.reset();
        m_retryCount = 0;
        if (m_retryTimer) m_retryTimer->stop();
        // With nothing to load, raising the generation still makes a load in progress discard its
        // result.
        if (m_request && m_lyrics) Async::startDetached(load(), "load the landscape lyric preview");
        else ++m_generation;
    }
    refreshIndex();
}

void LandscapeLyricPreviewController::refreshIndex() {
    const int index = m_music ? visibleIndex(m_lyric, m_music->currentPositionMs()) : -1;
    if (index == m_index) return;
    m_index = index;
    emit linesChanged();
}

QCoro::Task<> LandscapeLyricPreviewController::load() {
    const int generation = ++m_generation;
    // Copied because m_request may be replaced during the await, and the credit test needs the
    // title and artist this load was started for.
    const LyricPlaybackRequest request = *m_request;
    QPointer<LandscapeLyricPreviewController> self(this);
    QPointer<LyricSource> source(m_lyrics);
    const LyricLoadResult result = co_await source->loadLyricForSong(request.query());
    if (!self || generation != m_generation) co_return;
    LyricModel kept;
    if (result.lyric)
        for (const LyricLine& line : result.lyric->lines)
            if (!isCreditLine(line.text, request.title, request.artist.value_or(QString()))) kept.lines << line;
    // A lyric with nothing left after the filter is stored as nullopt, so it can be retried like a
    // missing one.
    m_lyric = kept.hasLyrics() ? std::optional<LyricModel>(kept) : std::nullopt;
    m_index = -2;  // redraw whatever the position says
    refreshIndex();
    if (!m_lyric && (result.state == LyricLoadState::loading || result.state == LyricLoadState::error))
        scheduleRetry();
}

void LandscapeLyricPreviewController::scheduleRetry() {
    if (m_lyric || m_retryCount >= kMaxRetries || retryPending()) return;
    if (!m_retryTimer) {
        Clock& clock = m_clock;
        m_retryTimer = clock.createTimer(this);
        m_retryTimer->setSingleShot(true);
        connect(m_retryTimer.get(), &ClockTimer::timeout, this, [this] {
            // The lyric, request or source may have changed between arming the timer and its
            // timeout.
            if (m_lyric || !m_request || !m_lyrics) return;
            ++m_retryCount;
            Async::startDetached(load(), "load the landscape lyric preview again");
        });
    }
    // The wait grows by a second each time: 1000 ms before the first retry, 2000 ms before the
    // second.
    m_retryTimer->start(qint64(m_retryCount + 1) * 1000);
}
#include "moc_landscape_lyric_preview_controller.cpp"
