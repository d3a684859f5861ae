/*
 * Runs the play queue sheet: it loads the device's queue page by page into m_window, mirrors that
 * window into the list model and carries out play, locate, remove and clear. openSheet() resets
 * the state and starts the first page and the continuation preview; later loads come from
 * scrolling, track changes and finished actions. The work runs in detached coroutines, so after a
 * co_await they check that the controller still exists and, where it matters, compare counters
 * taken beforehand: m_generation for the queue's contents, m_sheet for one opening, m_fence for
 * the preview. Merged or removed entries reach the view through show().
 */
#include "presentation/screens/music/queue/play_queue_sheet_controller.h"
#include "presentation/widgets/app_clock.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "domain/playback/managed_music_source_policy.h"
#include "domain/playback/mixed_playback_skip_control_policy.h"
#include "domain/playback/playback_rules.h"
#include "domain/playback/playlist_backed_track_policy.h"
#include "domain/playback/streaming_song_ids.h"
#include "providers/outcome_feedback.h"
#include <QDateTime>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {
const QString kQueueSheetTag = QStringLiteral("[MusicScreen] ");
const QString kStillLoading = QStringLiteral("播放列表还在加载，请稍后再定位");
const QString kNotInQueue = QStringLiteral("当前歌曲不在播放列表中");
const QString kLocateFailed = QStringLiteral("定位当前播放失败，请稍后重试");

QString text(const std::optional<QString>& v) { return v.value_or(QString()); }
}  // namespace

PlayQueueSheetController::PlayQueueSheetController(QObject* parent) : PlayQueueSheetController(AppClock::forPages(), parent) {}

PlayQueueSheetController::PlayQueueSheetController(Clock& clock, QObject* parent)
    : QObject(parent), m_clock(clock), m_model(std::make_unique<PlayQueueListModel>()) {}

PlayQueueSheetController::~PlayQueueSheetController() = default;

void PlayQueueSheetController::setSource(PlayQueueSource* source) {
    if (m_source == source) return;
    if (m_source) disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    m_model->useIcons(source);
    if (m_source)
        connect(m_source, &PlayQueueSource::changed, this, [this] {
            emitState();
            if (m_open) Async::startDetached(loadPreview(false), "queue continuation preview");
        });
    emit collaboratorsChanged();
}

void PlayQueueSheetController::setMusic(MusicProvider* music) {
    if (m_music == music) return;
    if (m_music) disconnect(m_music, nullptr, this, nullptr);
    m_music = music;
    if (m_music) {
        m_window.setPlaybackHooks(m_music->playbackHooks());
        m_mixedSources = hasMixedSources();
        // Only what names the playing entry or the preview's key: progress ticks change nothing here.
        for (auto signal : {&MusicProvider::trackChanged, &MusicProvider::appTrackChanged, &MusicProvider::contractChanged})
            connect(m_music, signal, this, [this] {
                if (!m_open) return;
                // Must precede rereadForNewTrack(), which re-reads the queue just when no loaded
                // entry matches the new track, that is when m_currentKey is empty.
                updateCurrentKey();
                rereadForNewTrack();
                emitState();
                Async::startDetached(loadPreview(false), "queue continuation preview");
            });
    }
    emit collaboratorsChanged();
}

qint64 PlayQueueSheetController::nowMs() const {
    return m_clock.nowMs();
}

// Editing is offered for a local queue of one source only, as far as the player allows it.
bool PlayQueueSheetController::editable() const {
    return m_source && m_music && m_music->reads().isLocalSource() && !m_source->isMixedSkipQueue() && !m_mixedSources;
}

// Every row asks whether it can be removed at each change of state: the loaded entries' sources are
// read once per change of the window, not once per row.
bool PlayQueueSheetController::hasMixedSources() const {
    if (!m_music) return false;
    QList<std::optional<QString>> sources;
    for (const CurrentPlaylistItem& e : m_window.items())
        sources << MixedPlaybackSkipControlPolicy::resolvePlaylistItemSource(m_music->playbackHooks(), e.musicPath,
                                                                            e.sourcePlatform);
    return MixedPlaybackSkipControlPolicy::hasMixedPlaylistSources(m_music->playbackHooks(), sources);
}

bool PlayQueueSheetController::canRemove() const { return editable() && m_source->supportsRemove(); }

bool PlayQueueSheetController::canClear() const { return editable() && m_source->supportsClear(); }

QVariantMap PlayQueueSheetController::preview() const {
    if (!m_preview) return {};
    const auto& data = m_preview->data;
    return {{QStringLiteral("count"), int(data.totalCount)},
            {QStringLiteral("folder"), data.folderPath},
            {QStringLiteral("files"), data.files},
            {QStringLiteral("truncated"), data.files.size() < data.totalCount}};
}

// ---- opening and closing ---------------------------------------------------------------

bool PlayQueueSheetController::openSheet() {
    if (!m_music || !m_source) return false;
    if (!m_music->reads().isLocalSource()) {
        const auto& app = m_music->state().app.thirdPartyMusicInfo;
        if (!app) return false;
        // For a source other than the local one the sheet opens only if a managed service can be
        // resolved from these fields. The control key source is preferred, and the app info's own
        // key source fills in when that is empty.
        QString keySource = m_music->reads().controlMetadataKeySource();
        if (keySource.isEmpty()) keySource = text(app->metadataKeySource);
        const auto* managed = ManagedMusicSourcePolicy::resolve(
            m_music->playbackHooks(), m_music->activePlaybackPackageText(),
            {text(app->actualSource()), keySource, text(app->songPath), text(app->source)});
        if (!managed) return false;  // AirPlay, DLNA, Bluetooth, the CD player: no queue the app can address
    }
    // m_sheet marks one opening, m_generation one state of the queue. Both move here, so a page
    // asked for before this opening is dropped. Removing and clearing compare just m_sheet, as
    // their result still counts after the queue was reloaded within the same opening.
    ++m_sheet;
    ++m_generation;
    m_open = true;
    resetQueue();
    m_fence = {};
    m_lastPreviewContext.reset();
    m_preview.reset();
    m_previewLoading = false;
    // Until the timer below fires, scrolled() starts no page loads, so position reports made while
    // the sheet is opening can't pull in further pages. Assigning a new timer also destroys one
    // left from an earlier opening.
    m_pagingArmed = false;
    m_armTimer = m_clock.createTimer(this);
    m_armTimer->setSingleShot(true);
    connect(m_armTimer.get(), &ClockTimer::timeout, this, [this] { m_pagingArmed = true; });
    m_armTimer->start(kPagingArmMs);
    emitState();
    Async::startDetached(loadPage(true), "queue first page");
    Async::startDetached(loadPreview(false), "queue continuation preview");
    return true;
}

void PlayQueueSheetController::closeSheet() {
    if (!m_open) return;
    // Page requests under way are not cancelled. They come back to a closed sheet or, if it was
    // opened again meanwhile, to higher counters, and either way leave the queue alone.
    m_open = false;
    ++m_sheet;
    ++m_generation;
    m_armTimer.reset();
    m_fence.invalidate();
    m_preview.reset();
    m_previewLoading = false;
    resetQueue();
    emitState();
}

void PlayQueueSheetController::resetQueue() {
    m_window.clear();
    m_mixedSources = false;
    m_model->clear();
    m_loading = m_loadingPrevious = m_loaded = m_clearing = m_loadFailed = m_countKnown = false;
    m_hasMore = true;
    m_queueEndReached = false;
    m_nextPage = m_total = 0;
    m_currentIndex = m_currentPage = -1;
    m_currentItem.reset();
    m_lastAppliedAt.reset();
    m_savedAnchor.reset();
    m_pixels = 0;
    m_followPlaying = false;
    m_tappedKey.clear();
    m_removing.clear();
    updateCurrentKey();
}

// ---- pages -----------------------------------------------------------------------------

QCoro::Task<std::optional<PlayQueuePage>> PlayQueueSheetController::fetch(int page) {
    QPointer<PlayQueueSource> source = m_source;
    // nullopt stands for a missing source, a reply that can't be used and a controller that is
    // gone. Callers therefore test their own QPointer first and treat nullopt as a load failure
    // afterwards.
    if (!source) co_return std::nullopt;
    QPointer<PlayQueueSheetController> self(this);
    const qint64 started = nowMs();
    const CurrentPlaylistResponse reply = co_await source->fetchPage(page, PlayQueuePage::kPageSize);
    // The sheet may have gone while the page was under way (the app ending aborts it).
    if (!self) co_return std::nullopt;
    auto result = PlayQueuePage::fromReply(reply, page);
    if (result)
        qCDebug(lcUi).noquote() << kQueueSheetTag + QStringLiteral("播放列表分页完成 page=%1 items=%2 total=%3 currentIndex=%4 elapsedMs=%5")
                                              .arg(page).arg(result->items.size()).arg(result->total)
                                              .arg(result->currentIndex).arg(nowMs() - started);
    else
        qCWarning(lcUi).noquote() << kQueueSheetTag + QStringLiteral("加载播放列表失败: ") +
                                         reply.message.value_or(QStringLiteral("获取播放列表失败"));
    co_return result;
}

void PlayQueueSheetController::applyCurrent(const PlayQueuePage& page) {
    m_currentIndex = page.currentIndex;
    m_currentPage = page.currentPage;
    m_currentItem = page.currentItem;
}

void PlayQueueSheetController::show(int unchangedRows) {
    // The derived values are brought up to date before emitState(), so a listener that asks
    // canRemove() or for the current key sees the new window. The model is filled before
    // updateCurrentKey(), whose currentChanged() may send the view looking for the marked row.
    m_mixedSources = hasMixedSources();
    m_model->show(m_window, unchangedRows);
    updateCurrentKey();
    emitState();
}

QCoro::Task<> PlayQueueSheetController::loadPage(bool reset, bool previous) {
    // One load at a time, a reset included: while m_loading is up, a second request is dropped and
    // not queued. runClear() therefore has to lower the flag itself, or its re-read after a
    // failure would be refused.
    if (!m_open || m_loading || m_clearing) co_return;
    if (previous && m_window.start() <= 0) co_return;
    if (!reset && !previous && !m_hasMore) co_return;
    QPointer<PlayQueueSheetController> self(this);
    std::optional<Anchor> anchor;
    if (reset) {
        // Has to run before m_window.clear(), since an empty window yields no anchor. The local
        // anchor stays unset on a reset, which makes restoreAnchor() fall back to this saved one.
        m_savedAnchor = captureAnchor();
        ++m_generation;  // a reload overtakes whatever else was asked
    }
    const quint64 generation = m_generation;
    // Pages count from 0. With a page size of P, a window starting at entry 3P asks for page 2
    // when scrolling up; going down, m_nextPage is the page after the last one read in that
    // direction.
    const int pageNo = reset ? 0 : previous ? m_window.start() / PlayQueuePage::kPageSize - 1 : m_nextPage;
    m_loading = true;
    m_loadingPrevious = previous;
    m_loaded = reset ? false : !m_window.isEmpty();
    if (reset) {
        m_window.clear();
        m_mixedSources = false;
        m_model->clear();
        m_queueEndReached = false;
        m_total = m_nextPage = 0;
        m_hasMore = true;
        m_loadFailed = m_countKnown = false;
        m_currentIndex = m_currentPage = -1;
        m_currentItem.reset();
    }
    emitState();

    const auto page = co_await fetch(pageNo);
    // Returns with m_loading untouched, because the flag now belongs to whatever advanced the
    // generation. self is tested first because the other two conditions read members.
    if (!self || !m_open || generation != m_generation) co_return;  // an older request's answer
    m_loading = false;
    m_loadingPrevious = false;
    m_loaded = true;
    m_lastAppliedAt = nowMs();
    if (!page) {
        // m_hasMore goes down so that scrolling at the lower edge doesn't ask for the failing page
        // again with every event; a reset raises it anew. A failed previous page leaves the loaded
        // rows and the paging downwards as they are and is reported by a message instead.
        if (!previous) m_hasMore = false;
        m_loadFailed = !previous;
        emitState();
        if (previous) emit feedback(Feedback::errorSnackBar, QStringLiteral("loadFailed"), {}, {});
        co_return;
    }
    int unchanged = 0;
    if (reset) {
        m_window.replace(page->items, page->pageStart);
    } else if (previous) {
        // Captured after the fetch, because the user may have scrolled meanwhile, and before
        // prepend(), which shifts the rows. The entry is then found again by its key, so the
        // visible rows stay in place.
        anchor = captureAnchor();
        m_window.prepend(page->items, page->pageStart);
    } else {
        const int before = m_window.size();
        // A result of 0 from append() lets the earlier rows be reported as unchanged, so with 100
        // rows shown the model just adds those from row 100 on. Any other result passes 0, which
        // has the whole window merged.
        unchanged = m_window.append(page->items) == 0 ? before : 0;
    }
    m_total = page->total;
    m_countKnown = true;
    m_loadFailed = false;
    if (!previous) {
        m_nextPage = page->page + 1;
        // Both tests must hold for paging to go on: with 40 entries loaded from the start and a
        // total of 40 it stops, even if the page itself reports more.
        m_hasMore = page->hasMore && m_window.start() + m_window.size() < m_total;
        m_queueEndReached = !page->hasMore;
    }
    applyCurrent(*page);
    show(unchanged);
    // Appending below moves no visible row, so a next page needs no restoring. The playing entry
    // is brought into view after the restore, so that its position wins.
    if (reset || previous) restoreAnchor(anchor);
    if (reset && m_followPlaying) keepPlayingInView();
    if (m_queueEndReached) Async::startDetached(loadPreview(false), "queue continuation preview");
}

void PlayQueueSheetController::refresh() {
    // Re-reading starts at page 0 and replaces the window. After a jump by runLocate() the window
    // may start further down, and a refresh would take the user away from there, so it is skipped.
    if (m_window.start() != 0 || m_loadingPrevious) return;
    Async::startDetached(loadPreview(true), "queue continuation preview");
    Async::startDetached(loadPage(true), "queue refresh");
}

void PlayQueueSheetController::scrolled(double pixels, double maxExtent, double delta, bool dragging) {
    // A re-read empties the list, which then stands at its top: the place it had is the one to restore.
    if (m_window.isEmpty()) return;
    m_pixels = std::isfinite(pixels) && pixels > 0 ? pixels : 0;
    m_savedAnchor = captureAnchor();
    if (!m_pagingArmed || !dragging || m_loading || m_clearing) return;
    if (m_window.start() > 0 && delta < 0 && m_pixels < kEdgePx) {
        Async::startDetached(loadPage(false, true), "queue previous page");
        return;
    }
    // For kPageSettleMs after a page was applied no next page is asked for, since the list's
    // extent may still be changing and the reported distance to the end may be the old one.
    const bool settled = !m_lastAppliedAt || nowMs() - *m_lastAppliedAt > kPageSettleMs;
    if (settled && maxExtent - m_pixels < kEdgePx && m_hasMore) Async::startDetached(loadPage(false), "queue next page");
}

// ---- scroll anchor ---------------------------------------------------------------------

std::optional<PlayQueueSheetController::Anchor> PlayQueueSheetController::captureAnchor() {
    if (m_window.isEmpty()) return std::nullopt;
    // Example: at 2.5 row heights the row is 2 and the offset half a row. Past the end the row is
    // held to the last entry and the offset to at most one row height.
    const int row = qBound(0, int(std::floor(m_pixels / kRowHeight)), m_window.size() - 1);
    Anchor a{PlayQueueWindow::stableKey(m_window.playbackHooks(), m_window.items().at(row)), qBound(0.0, m_pixels - row * kRowHeight, double(kRowHeight)),
             m_pixels, m_window.size()};
    return a;
}

void PlayQueueSheetController::restoreAnchor(std::optional<Anchor> anchor) {
    if (m_window.isEmpty()) return;
    const std::optional<Anchor>& use = anchor ? anchor : m_savedAnchor;
    if (!use) return;
    double target = use->pixels;
    // A saved anchor with an unchanged entry count goes back to the same pixels. Otherwise the
    // entry decides: one that was at row 2 and is now at row 52 gives 52 row heights plus its old
    // offset. If its key is gone, the old pixels remain the target.
    if (!anchor && use->count == m_window.size()) {
        target = use->pixels;
    } else if (const int at = m_window.indexOfKey(use->key); at >= 0) {
        target = at * double(kRowHeight) + use->offset;
    }
    emit restoreContentY(qMax(0.0, target));
}

// ---- the playing entry -----------------------------------------------------------------

PlayQueueNowPlaying PlayQueueSheetController::nowPlaying() const {
    if (!m_music) return {};
    return {PlaylistBackedTrackPolicy::effectiveTrack(m_music->state().app.thirdPartyMusicInfo, m_window.items()), m_music->state().track.currentMusic};
}

void PlayQueueSheetController::rereadForNewTrack() {
    // A song the loaded entries cannot be matched to: the player's queue names the entry it plays,
    // so the marks follow that report, never the entry the last page flagged. Once per song.
    const auto& app = m_music ? m_music->state().app.thirdPartyMusicInfo : std::nullopt;
    if (!app || !StreamingSongIds::currentSource(m_window.playbackHooks(), *app)) return;
    const QString playing = app->songPath.value_or(QString()) + u'|' + app->title.value_or(QString());
    // m_rereadFor is written after these tests, so a report that arrives during a load doesn't use
    // up the one re-read for that song.
    if (playing == m_rereadFor || !m_currentKey.isEmpty() || m_loading || m_clearing) return;
    m_rereadFor = playing;
    m_followPlaying = true;
    Async::startDetached(loadPage(true), "queue after the player's new song");
}

void PlayQueueSheetController::keepPlayingInView() {
    m_followPlaying = false;
    // A tapped entry is the one the player is taking, whatever it still reports playing.
    const QString tapped = std::exchange(m_tappedKey, QString());
    const QString key = !tapped.isEmpty() ? tapped : m_currentKey;
    if (const int at = m_window.indexOfKey(key); !key.isEmpty() && at >= 0) {
        emit keepRowInView(at);
        return;
    }
    // The player names an entry on a page this read did not bring: that page is read and shown.
    if (m_currentPage > 0 || m_currentIndex >= m_window.start() + m_window.size())
        Async::startDetached(runLocate(), "queue locate after a re-read");
}

void PlayQueueSheetController::updateCurrentKey() {
    QString key;
    const PlayQueueNowPlaying now = nowPlaying();
    // A match with the playing track comes first. The entry the device reported is the fallback,
    // and counts just while it still fits what is playing and its row is loaded; otherwise the key
    // stays empty, which rereadForNewTrack() takes as a reason to read again.
    if (const int at = m_window.currentIndex(now); at >= 0) {
        key = PlayQueueWindow::stableKey(m_window.playbackHooks(), m_window.items().at(at));
    } else if (m_currentItem && m_window.isCurrent(*m_currentItem, now)) {
        const QString reported = PlayQueueWindow::stableKey(m_window.playbackHooks(), *m_currentItem);
        if (m_window.indexOfKey(reported) >= 0) key = reported;
    }
    if (key == m_currentKey) return;
    m_currentKey = key;
    emit currentChanged();
}

void PlayQueueSheetController::locateCurrent() {
    if (m_clearing) return;
    Async::startDetached(runLocate(), "queue locate");
}

QCoro::Task<> PlayQueueSheetController::runLocate() {
    // Tries three ways in order: the row matching the playing track, the row with the reported
    // entry's key, and the reported index. The index is for the whole queue, so 130 with a window
    // starting at 100 gives row 30; an index of -1 or one outside the window gives -1.
    const auto loadedFocus = [this](const std::optional<PlayQueuePage>& page) {
        if (const int at = m_window.currentIndex(nowPlaying()); at >= 0) return at;
        const auto& item = page ? page->currentItem : m_currentItem;
        if (item)
            if (const int at = m_window.indexOfKey(PlayQueueWindow::stableKey(m_window.playbackHooks(), *item)); at >= 0) return at;
        const int at = (page ? page->currentIndex : m_currentIndex) - m_window.start();
        return at >= 0 && at < m_window.size() ? at : -1;
    };
    if (const int at = loadedFocus(std::nullopt); at >= 0) {
        emit scrollToRow(at);
        co_return;
    }
    if (m_loading) {
        emit feedback(Feedback::infoSnackBar, {}, {}, kStillLoading);
        co_return;
    }
    const int target = m_currentPage >= 0 ? m_currentPage : m_currentIndex >= 0 ? m_currentIndex / PlayQueuePage::kPageSize : -1;
    if (target < 0) {
        emit feedback(Feedback::infoSnackBar, {}, {}, kNotInQueue);
        co_return;
    }
    QPointer<PlayQueueSheetController> self(this);
    const quint64 generation = m_generation;
    const quint64 sheet = m_sheet;
    // Order matters: self is tested before the members are read, as the controller may be
    // destroyed during the fetch. The generation is not advanced by the jump itself, so a clear or
    // a closing of the sheet that happens meanwhile makes it void.
    const auto stillHere = [&] { return self && m_open && sheet == m_sheet && generation == m_generation; };
    m_loading = true;
    m_loaded = true;
    emitState();
    auto page = co_await fetch(target);
    if (!stillHere()) co_return;
    // The player may have moved on while the page was fetched. The page it points to instead is
    // fetched once; a further redirect in that second reply is not followed, so quick track
    // changes can't cause an endless chain.
    if (page && page->redirectPage(m_window.playbackHooks()) >= 0) {
        qCInfo(lcUi).noquote() << kQueueSheetTag + QStringLiteral("当前播放页已变化，重新请求目标页 -> previousPage: %1, targetPage: %2")
                                              .arg(target).arg(page->redirectPage(m_window.playbackHooks()));
        page = co_await fetch(page->redirectPage(m_window.playbackHooks()));
        if (!stillHere()) co_return;
    }
    m_loading = false;
    m_loaded = true;
    if (!page) {
        emitState();
        emit feedback(Feedback::infoSnackBar, {}, {}, kLocateFailed);
        co_return;
    }
    m_window.replace(page->items, page->pageStart);
    m_total = page->total;
    m_countKnown = true;
    m_loadFailed = false;
    m_nextPage = page->page + 1;
    applyCurrent(*page);
    m_hasMore = page->hasMore && m_window.start() + m_window.size() < m_total;
    m_queueEndReached = !page->hasMore;
    show(0);
    const int at = loadedFocus(page);
    if (at < 0)
        emit feedback(Feedback::infoSnackBar, {}, {}, kNotInQueue);
    else
        emit scrollToRow(at);
}

// ---- play, remove, clear ---------------------------------------------------------------

void PlayQueueSheetController::playRow(int row) {
    if (row < 0 || row >= m_window.size()) return;
    // The entry is passed by value: the window may be replaced while the command is under way, and
    // a reference into it would dangle.
    Async::startDetached(playEntry(m_window.items().at(row), row), "queue play");
}

QCoro::Task<> PlayQueueSheetController::playEntry(CurrentPlaylistItem entry, int position) {
    if (!m_link || !m_link->isDeviceReady()) {
        emit feedback(Feedback::warningSnackBar, QStringLiteral("deviceNotConnectedError"), {}, {});
        co_return;
    }
    QPointer<PlayQueueSheetController> self(this);
    const QString name = entry.displayTitle();
    const auto appTrack = m_music ? m_music->state().app.thirdPartyMusicInfo : std::nullopt;
    // A service's entry names its service even when the player's fields name the local player.
    const QString control = PlayQueueWindow::entryService(m_window.playbackHooks(), entry, appTrack);
    const QString app = PlayQueueWindow::entryPlayer(m_window.playbackHooks(), entry, appTrack);
    // A streaming app's entry goes through its service's own control; the others through the plain play command.
    const bool streaming = !app.isEmpty();
    Outcome<> outcome;
    if (streaming) {
        if (!m_source) co_return;
        const QString songId = PlayQueueWindow::songId(m_window.playbackHooks(), entry, app).value_or(QString());
        outcome = co_await m_source->streamingPlayer(app).play(entry, songId, m_window.items(), position);
    } else if (m_commands) {
        PlayMusicOptions options;
        options.metadataKeySource = control;
        outcome = co_await m_commands->playMusic(name, PlayQueueWindow::playbackPath(m_window.playbackHooks(), entry), int(entry.trackId), options);
    } else {
        co_return;
    }
    if (!self) co_return;
    if (!outcome) {
        // A refused tap changes nothing on the player, so nothing else would tell the user.
        qCInfo(lcUi).noquote() << kQueueSheetTag + QStringLiteral("播放列表点歌未成功: ") + outcome.message();
        if (const QString text = OutcomeFeedback::textOf(outcome); !text.isEmpty())
            emit feedback(Feedback::errorSnackBar, {}, {}, text);
        co_return;
    }
    // A service's hand-over may give the player a queue of its own, and the player names the entry it
    // now plays in its queue (a service's song may match no entry by its ids): the open sheet reads it again.
    if ((streaming || !control.isEmpty()) && m_open) {
        // Set before the load starts, because loadPage() tests the flag and keepPlayingInView()
        // uses up the tapped key once the new page is in.
        m_followPlaying = true;
        m_tappedKey = PlayQueueWindow::stableKey(m_window.playbackHooks(), entry);
        Async::startDetached(loadPage(true), "queue after hand-over");
    }
    if (!m_music) co_return;
    m_music->setPlayingState(true);
    // A service's entry plays in the service's app, whose own report shows it.
    if (!streaming && control.isEmpty()) {
        MusicModel track;
        track.name = entry.name;
        track.path = entry.musicPath;
        track.title = entry.title;
        track.artist = entry.artist;
        track.album = entry.album;
        track.duration = entry.duration;
        track.isCue = entry.isCue;
        track.trackId = entry.trackId;
        track.startOffset = entry.startOffset;
        track.endOffset = entry.endOffset;
        m_music->setCurrentPlayingMusic(track);
    }
    emit feedback(Feedback::infoSnackBar, QStringLiteral("playingMusic"), {name}, {});
}

void PlayQueueSheetController::removeRow(int row) {
    if (row < 0 || row >= m_window.size() || !canRemove()) return;
    const CurrentPlaylistItem entry = m_window.items().at(row);
    if (m_removing.contains(PlayQueueWindow::stableKey(m_window.playbackHooks(), entry))) return;
    Async::startDetached(removeEntry(entry), "queue remove");
}

QCoro::Task<> PlayQueueSheetController::removeEntry(CurrentPlaylistItem entry) {
    QPointer<PlayQueueSheetController> self(this);
    const QString key = PlayQueueWindow::stableKey(m_window.playbackHooks(), entry);
    const quint64 sheet = m_sheet;
    m_removing.insert(key);
    emitState();
    QPointer<PlayQueueSource> source = m_source;
    if (!source) co_return;
    const Outcome<> outcome = co_await source->removeItem(entry);
    if (!self) co_return;
    const bool open = m_open && sheet == m_sheet;
    // Left alone if the sheet was closed meanwhile: resetQueue() emptied the set, and the same key
    // could by now belong to a removal started in a new opening.
    if (open) m_removing.remove(key);
    if (outcome) {
        if (open && m_window.removeKey(key)) {
            // Taken after the entry left the window, so it names the one now standing at the
            // scroll position, and the list stays where it is.
            const auto anchor = captureAnchor();
            if (m_total > 0) --m_total;
            show(0);
            restoreAnchor(anchor);
        } else {
            emitState();
        }
        emit feedback(Feedback::infoSnackBar, QStringLiteral("removedFromPlayQueue"), {}, {});
        co_return;
    }
    qCWarning(lcUi).noquote() << kQueueSheetTag + QStringLiteral("删除播放列表项失败: ") + outcome.message();
    const bool error = outcome.kind() != OutcomeKind::Refused && outcome.kind() != OutcomeKind::Unsupported &&
                       !outcome.message().isEmpty();
    emit feedback(Feedback::errorSnackBar, error ? QStringLiteral("removeFailedWithError") : QStringLiteral("removeFailed"),
                  error ? QVariantList{outcome.message()} : QVariantList{}, {});
    // What the device holds now is unknown: read it again rather than trust the local list.
    if (open) {
        emitState();
        Async::startDetached(loadPage(true), "queue re-read");
    }
}

void PlayQueueSheetController::clearQueue() {
    // The button is off while a page loads; a load that began behind the confirmation is dropped.
    if (m_clearing || m_window.isEmpty() || !canClear()) return;
    Async::startDetached(runClear(), "queue clear");
}

QCoro::Task<> PlayQueueSheetController::runClear() {
    QPointer<PlayQueueSheetController> self(this);
    // The entry playing now: the loaded row the playback state marks, since the page's own
    // "current" goes stale once the user plays another entry from the sheet.
    std::optional<CurrentPlaylistItem> expected;
    if (const int at = m_window.indexOfKey(m_currentKey); !m_currentKey.isEmpty() && at >= 0) expected = m_window.items().at(at);
    // Fallbacks in order when no loaded row is marked: the entry the last page reported as
    // current, then the first one flagged as playing. If none is found, clear() gets an empty
    // optional.
    if (!expected) expected = m_currentItem;
    if (!expected)
        for (const CurrentPlaylistItem& e : m_window.items())
            if (e.isCurrentPlaying == 1) {
                expected = e;
                break;
            }
    const quint64 sheet = m_sheet;
    ++m_generation;  // a page in flight belongs to the queue before the clear
    m_clearing = true;
    // The page in flight returns early on the new generation without touching this flag, so it is
    // lowered here; loads stay blocked by m_clearing until the reply is in.
    m_loading = false;
    emitState();
    QPointer<PlayQueueSource> source = m_source;
    if (!source) co_return;
    const Outcome<> outcome = co_await source->clear(expected, m_total);
    if (!self) co_return;
    const bool open = m_open && sheet == m_sheet;
    if (outcome) {
        ++m_generation;
        // Done even if the sheet was closed meanwhile, as the playback state lives outside the
        // sheet.
        if (m_music) m_music->apply([](PlaybackRules& r) { r.clearPlaybackAfterPlaylistClear(); });
    }
    if (open) {
        m_clearing = false;
        if (outcome) {
            m_window.clear();
            m_removing.clear();
            m_total = m_nextPage = 0;
            m_hasMore = false;
            m_currentIndex = m_currentPage = -1;
            m_currentItem.reset();
            // Marks the empty list as a known result with a count of 0, unlike resetQueue(), which
            // leaves both flags down because nothing has been read.
            m_loaded = m_countKnown = true;
            m_loadFailed = false;
            show(0);
        } else {
            emitState();
            // The device may have cleared part of it: show what it holds.
            Async::startDetached(loadPage(true), "queue re-read");
        }
    }
    emit feedback(outcome ? Feedback::infoSnackBar : Feedback::errorSnackBar,
                  outcome ? QStringLiteral("playlistCleared") : QStringLiteral("clearPlaylistFailed"), {}, {});
}

// ---- continuation preview --------------------------------------------------------------

FolderContinuationPreviewRequestContext PlayQueueSheetController::previewContext() const {
    // Collects what the preview depends on. loadPreview() builds it before the request and again
    // after the reply, so the fence can compare device, track, play mode and source across the
    // wait. Without a local track the identity is built from two empty optionals.
    FolderContinuationPreviewRequestContext context;
    if (m_source) context.endpointIdentity = m_source->endpoint();
    if (m_music) {
        const auto& local = m_music->state().track.currentMusic;
        context.trackIdentity = FolderContinuationPreviewTrackIdentity::fromRaw(
            local ? std::optional<QString>(local->path) : std::nullopt, local ? local->trackId : std::nullopt);
        context.controlContextId = m_music->state().contract.controlContextId.trimmed();
        context.playMode = m_music->playMode();
        context.isLocalSource = m_music->reads().isLocalSource();
    }
    return context;
}

QCoro::Task<> PlayQueueSheetController::loadPreview(bool force) {
    if (!m_open || !m_source) co_return;
    const FolderContinuationPreviewRequestContext context = previewContext();
    if (!context.isEligible()) {
        // Also makes a reply under way stale, so a preview for the former track can't appear after
        // the context lost its eligibility. The comparison below keeps the log to one line while
        // the context stays equivalent.
        m_fence.invalidate(context);
        if (!m_lastPreviewContext || !m_lastPreviewContext->isEquivalentTo(context)) {
            qCInfo(lcUi).noquote() << QStringLiteral("[FolderContinuation] skipped: ") + context.ineligibleReason();
            m_lastPreviewContext = context;
        }
        if (m_preview || m_previewLoading) {
            m_preview.reset();
            m_previewLoading = false;
            emitState();
        }
        co_return;
    }
    if (!force && m_fence.isCurrentContext(context)) co_return;
    QPointer<PlayQueueSheetController> self(this);
    const quint64 sheet = m_sheet;
    const int generation = m_fence.begin(context);
    m_lastPreviewContext = context;
    qCInfo(lcUi).noquote() << QStringLiteral("[FolderContinuation] request started");
    m_previewLoading = true;
    m_preview.reset();
    emitState();
    const FolderContinuationPreviewResponse reply = co_await m_source->continuationPreview();
    if (!self || !m_open || sheet != m_sheet || !m_fence.accepts(generation, previewContext())) {
        qCInfo(lcUi).noquote() << QStringLiteral("[FolderContinuation] stale response discarded");
        co_return;
    }
    const bool matched = reply.hasDisplayableItems() &&
                         context.trackIdentity.matches(reply.data.currentPath, reply.data.trackId > 0
                                                                                   ? std::optional<qint64>(reply.data.trackId)
                                                                                   : std::nullopt);  // 0: a whole file
    if (reply.hasDisplayableItems() && !matched) qCInfo(lcUi).noquote() << QStringLiteral("[FolderContinuation] response identity mismatch");
    qCInfo(lcUi).noquote() << QStringLiteral("[FolderContinuation] response: status=%1, reason=%2, identityMatched=%3")
                                  .arg(reply.data.status, reply.data.reason.isEmpty() ? QStringLiteral("-") : reply.data.reason)
                                  .arg(matched);
    // A reply for another track, or one with nothing to display, ends the loading too, but leaves
    // the preview empty.
    m_previewLoading = false;
    if (matched) m_preview = reply;
    emitState();
}
#include "moc_play_queue_sheet_controller.cpp"
