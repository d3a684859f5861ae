/*
 * Answers whether a source can be used, from the connection state and the player's app library.
 * check() is the entry: it answers from the held library, or waits for a read through refresh() or
 * readAfterNow(). Both start runRead() only when no read is in flight and otherwise wait on the
 * latch of the running one. The library and that latch sit in a Shared block which the coroutines
 * co-own, so a late reply still has a place to go.
 */
#include "features/unified_favorites/data/device_favorite_availability_service.h"
#include "core/async/async_latch.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "features/unified_favorites/data/favorite_device_link.h"
#include <QJsonArray>

struct DeviceFavoriteAvailabilityService::Shared {
    // Empty until a read first succeeds; a later failure does not clear it.
    std::optional<StreamingAppsResponse> library;
    std::shared_ptr<AsyncLatch> inFlight;  // the one library read running, if any
};

DeviceFavoriteAvailabilityService::DeviceFavoriteAvailabilityService(FavoriteDeviceLink& device, Clock& clock)
    : m_device(device), m_clock(clock), m_shared(std::make_shared<Shared>()) {}

DeviceFavoriteAvailabilityService::~DeviceFavoriteAvailabilityService() = default;

bool DeviceFavoriteAvailabilityService::isInstalled(const StreamingAppsResponse& library, const StreamingFavoriteTab& tab) {
    // One installed app that the tab lists is enough.
    for (const StreamingApp& app : library.vsnMusicApp)
        if (app.isInstalled() && tab.listsApp(app.appName)) return true;
    return false;
}

FavoriteAvailability DeviceFavoriteAvailabilityService::forLibrary(const StreamingAppsResponse& library,
                                                                   const StreamingFavoriteTab& tab) {
    if (isInstalled(library, tab)) return FavoriteAvailability::available();
    return {FavoriteAvailabilityStatus::uninstalled, tab.name + u"尚未安装"_qs};
}

// The caller must have put a fresh latch into inFlight before this starts, because it is opened
// here unconditionally.
QCoro::Task<> DeviceFavoriteAvailabilityService::runRead(std::shared_ptr<Shared> shared, FavoriteDeviceLink* device) {
    std::shared_ptr<AsyncLatch> latch = shared->inFlight;
    std::optional<StreamingAppsResponse> library = co_await device->readStreamingApps();
    if (library) shared->library = std::move(library);
    // Library and inFlight are settled before the latch opens, so a woken waiter sees the new list
    // and can start another read.
    if (shared->inFlight == latch) shared->inFlight.reset();
    latch->open();
}

QCoro::Task<bool> DeviceFavoriteAvailabilityService::refresh() {
    std::shared_ptr<Shared> shared = m_shared;
    std::shared_ptr<AsyncLatch> latch = shared->inFlight;
    if (!latch) {
        latch = shared->inFlight = AsyncLatch::create();
        Async::startDetached(runRead(shared, &m_device), "favourites app library");
    }
    // A read that outlasts the wait stays the one in flight until it ends.
    co_await AsyncLatch::wait(latch, m_clock, kLibraryWaitMs);
    // Also true after a failed or timed-out read if an earlier one left a library.
    co_return shared->library.has_value();
}

QCoro::Task<> DeviceFavoriteAvailabilityService::readAfterNow(std::shared_ptr<Shared> shared, FavoriteDeviceLink* device,
                                                              Clock* clock) {
    // One deadline covers both waits: if the earlier read takes 3 of the 8 seconds, the new one
    // gets the remaining 5.
    const qint64 deadline = clock->nowMs() + kLibraryWaitMs;
    // A read in flight went out before the ask: its list may be the one the user saw change.
    if (std::shared_ptr<AsyncLatch> earlier = shared->inFlight) {
        // On time-out no second read is started, and check() falls back on the library held, if
        // any.
        if (!co_await AsyncLatch::wait(earlier, *clock, kLibraryWaitMs)) co_return;
    }
    // Looked up again after the wait: another waiter may have started the next read meanwhile, and
    // that one also began after this call, so it can be shared.
    std::shared_ptr<AsyncLatch> latch = shared->inFlight;
    if (!latch) {
        latch = shared->inFlight = AsyncLatch::create();
        Async::startDetached(runRead(shared, device), "favourites app library");
    }
    co_await AsyncLatch::wait(latch, *clock, qMax<qint64>(0, deadline - clock->nowMs()));
}

std::optional<FavoriteAvailability> DeviceFavoriteAvailabilityService::disconnected() const {
    if (m_device.isPrimaryControlAvailable()) return std::nullopt;
    return FavoriteAvailability{FavoriteAvailabilityStatus::disconnected, u"请先连接设备"_qs};
}

QCoro::Task<FavoriteAvailability> DeviceFavoriteAvailabilityService::check(std::optional<StreamingFavoriteTab> tab, Read read) {
    if (const std::optional<FavoriteAvailability> none = disconnected()) co_return *none;
    // Sources without a tab, and tabs that need no app, are available as soon as the player is
    // connected.
    if (!tab || !tab->needsApp) co_return FavoriteAvailability::available();
    std::shared_ptr<Shared> shared = m_shared;
    if (read == Read::afresh) {
        co_await readAfterNow(shared, &m_device, &m_clock);
        if (!shared->library)
            co_return FavoriteAvailability{FavoriteAvailabilityStatus::error, u"暂时无法获取流媒体应用状态"_qs};
        co_return forLibrary(*shared->library, *tab);
    }
    if (shared->library) {
        const FavoriteAvailability now = forLibrary(*shared->library, *tab);
        // The lambda takes its values as parameters, not captures: parameters are kept in the
        // coroutine frame, while the closure object is gone after this statement.
        Async::startDetached([](DeviceFavoriteAvailabilityService* self, std::shared_ptr<Shared> keep) -> QCoro::Task<> {
            // A read already running will bring the newer list, so no second one is sent.
            if (!keep->inFlight) {
                keep->inFlight = AsyncLatch::create();
                co_await runRead(keep, &self->m_device);
            }
        }(this, shared), "favourites app library refresh");
        co_return now;
    }
    const bool held = co_await refresh();
    if (!held || !shared->library)
        co_return FavoriteAvailability{FavoriteAvailabilityStatus::error, u"暂时无法获取流媒体应用状态"_qs};
    co_return forLibrary(*shared->library, *tab);
}

std::optional<StreamingAppsResponse> DeviceFavoriteAvailabilityService::libraryFromReply(const QJsonObject& reply) {
    const QJsonValue data = reply.value(u"data");
    // Accepts the groups inside a "data" object or at the top level of the reply.
    const QJsonObject groups = data.isObject() ? data.toObject() : reply;
    const QJsonValue group = groups.value(u"vsn_music_app");
    // A missing list gives none, so the library held is kept; an empty list is a valid library in
    // which no app is installed.
    if (!group.isArray()) return std::nullopt;
    StreamingAppsResponse library;
    for (const QJsonValue& v : group.toArray()) {
        const QJsonObject entry = v.toObject();
        const QJsonValue install = entry.value(u"install");
        // Only the text "true" counts: True, 1 or a boolean do not.
        library.vsnMusicApp.append({entry.value(u"app_name").toString(), install.isString() ? install.toString() : QString()});
    }
    return library;
}

