/*
 * Queues a tapped hit to play after the current song and reports the outcome as a toast. A row key
 * is tried first as a service's raw record and then as a song. The work ends in one of two
 * detached coroutines: playLocalNext for Local songs, insertNext for the rest. Both keep the
 * controller in a QPointer and test it after their await, because the page can be destroyed while
 * they wait.
 */
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "data/services/search/search_state.h"
#include "domain/library/local_library_action_feedback.h"
#include "domain/search/search_hit_rules.h"
#include "presentation/screens/search/search_hand_over_policy.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "presentation/screens/search/search_results_controller.h"
#include "presentation/widgets/app_clock.h"
#include "providers/search_provider.h"

void SearchResultsController::playNext(const QString& key) {
    if (const auto record = recordHitFor(key)) playRecordHitNext(record->source, record->item);
    else if (const auto hit = hitFor(key)) playHitNext(hit->source, hit->song);
}

void SearchResultsController::playRecordHitNext(SearchMusicSource source, const QJsonObject& item) {
    // No request means the tap ends here, without a toast.
    const auto request = laneService(source).recordPlayNext(item);
    if (!request) return;
    Async::startDetached(insertNext(request->first, request->second), "search play next");
}

void SearchResultsController::playHitNext(SearchMusicSource source, const MusicModel& song) {
    if (source == SearchMusicSource::Local) {
        Async::startDetached(playLocalNext(song), "search local play next");
        return;
    }
    const StreamingSearch& lane = laneService(source);
    const auto request = SearchHandOverPolicy::playNextRequest(lane.playSource(), lane.songIdOf(song), song);
    if (!request) {
        emit toastRequested(QStringLiteral("playNextFailed"), QString());
        return;
    }
    Async::startDetached(insertNext(request->source, request->item), "search play next");
}

// An identity unknown on either side counts as no difference, so it does not hold back insertNext.
bool SearchResultsController::deviceDiffers() const {
    if (!m_services || !m_identity) return false;
    const auto current = m_services->currentDeviceIdentity();
    return current && current->isDifferentDeviceFrom(m_identity);
}

// The arguments are taken by value so that the coroutine frame owns them; the caller's request is
// gone once this first suspends.
QCoro::Task<> SearchResultsController::insertNext(QString source, QJsonObject item) {
    if (!m_services) co_return;
    // Unlike a play, the page stays: the user may still play another hit.
    if (deviceDiffers()) {
        emit toastRequested(QString(), kDeviceSwitched);
        co_return;
    }
    const QString requestId = SearchHitRules::requestId(source, m_clock.wallMicros(), true);
    // Must be made before the await: afterwards this may dangle, and no member may be touched
    // until self has been tested.
    QPointer<SearchResultsController> self(this);
    SearchPlayResult result;
    try {
        result = co_await m_services->insertSearchSongNext(std::move(item), requestId, source);
    } catch (const std::exception& e) {
        qCWarning(lcUi).noquote() << QStringLiteral("[SearchScreen] 下一首播放失败: ") + QString::fromUtf8(e.what());
        // An exception becomes an ordinary failure result, so success, refusal and throw all leave
        // through the one toast below.
        result = SearchPlayResult::failure(QStringLiteral("failed"), QString());
    }
    if (!self) co_return;
    const auto [key, text] = SearchHandOverPolicy::playNextFeedback(result);
    emit toastRequested(key, text);
}

QCoro::Task<> SearchResultsController::playLocalNext(MusicModel song) {
    const QPointer<LibrarySongActions> actions = m_libraryActions;
    if (!actions) co_return;
    QPointer<SearchResultsController> self(this);
    // The current player's serial: the hit belongs to whichever player is current.
    const LocalLibraryActionResult result =
        co_await actions->playNext(std::move(song), actions->currentDeviceSn().value_or(QString()));
    if (!self) co_return;
    emit toastRequested(LocalLibraryActionFeedback::playNextKey(result), QString());
}
