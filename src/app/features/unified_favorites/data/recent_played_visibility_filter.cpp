/*
 * Drops recent plays by region and by whether their streaming service is usable, and pages through
 * the device until enough records remain. loadVisiblePage reads a device page, filterRecords
 * applies the region rule and then waits for one probe per service found, and the probes are
 * shared between calls through m_probes. Settled answers go to m_visibility, which
 * filterUsingCachedAvailability reads without waiting. Since each wait can outlast a reset or the
 * filter itself, coroutines hold their own pointer to the m_resets counter and check it before
 * they touch members again.
 */
#include "features/unified_favorites/data/recent_played_visibility_filter.h"
#include "core/async/async_latch.h"
#include "core/async/detached_task.h"
#include "core/async/queued_signal_wait.h"
#include "domain/recent/recent_music_source_resolver.h"
#include "domain/recent/recent_played_display.h"
#include <QSet>

// One probe of a service, shared by every caller until reset().
struct RecentPlayedVisibilityFilter::Probe {
    // Opened once the answer is stored. Every caller interested in the service waits on this same
    // latch.
    std::shared_ptr<AsyncLatch> done = AsyncLatch::create();
    bool visible = true;  // a probe that fails keeps the records
};

RecentPlayedVisibilityFilter::RecentPlayedVisibilityFilter(QMap<QString, Loader> loaders,
                                                           const StreamingPlaybackHookSet& hooks)
    : m_loaders(std::move(loaders)), m_hooks(hooks) {}

// Answers still on their way find the filter gone and change nothing.
RecentPlayedVisibilityFilter::~RecentPlayedVisibilityFilter() { *m_resets = -1; }

RecentMusicSourceIdentity RecentPlayedVisibilityFilter::identityOf(const RecentPlayedRecord& record) const {
    return RecentMusicSourceResolver::resolve(record.music, m_hooks);
}

// Empty means there is nothing to ask, and such records are kept: local and unsupported origins,
// and streaming services without a loader.
QString RecentPlayedVisibilityFilter::probedServiceOf(const RecentPlayedRecord& record) const {
    const RecentMusicSourceIdentity identity = identityOf(record);
    if (identity.origin != RecentMusicOrigin::streaming || !m_loaders.contains(identity.service)) return {};
    return identity.service;
}

QList<RecentPlayedRecord> RecentPlayedVisibilityFilter::filterByRegion(const QList<RecentPlayedRecord>& records,
                                                                       bool chinaRegion) const {
    return RecentPlayedDisplay::filterByRegion(records, chinaRegion, m_hooks);
}

// Static, with the loader and probe owned by its own frame, so it can finish after a reset or
// after the filter is destroyed.
QCoro::Task<> RecentPlayedVisibilityFilter::runProbe(Loader loader, std::shared_ptr<Probe> probe) {
    const FavoriteAvailability answer = co_await loader();
    // Only these two statuses hide a service. Any other one leaves its records visible.
    probe->visible = answer.status != FavoriteAvailabilityStatus::unauthenticated
                     && answer.status != FavoriteAvailabilityStatus::uninstalled;
    // The latch opens after visible is set, because waiters read the flag as soon as they see it
    // open.
    probe->done->open();
}

QCoro::Task<QList<RecentPlayedRecord>> RecentPlayedVisibilityFilter::filterRecords(QList<RecentPlayedRecord> records,
                                                                                  bool chinaRegion) {
    records = filterByRegion(records, chinaRegion);
    QList<std::pair<QString, std::shared_ptr<Probe>>> probes;
    QSet<QString> origins;
    // All needed probes are started before any is awaited, so a slow service doesn't delay the
    // start of the next one.
    for (const RecentPlayedRecord& r : records) {
        const QString o = probedServiceOf(r);
        if (o.isEmpty() || origins.contains(o)) continue;
        origins.insert(o);
        // operator[] adds a null entry for a service not seen since the last reset, and the
        // assignment below fills it through this reference. Later callers find the probe and start
        // none.
        std::shared_ptr<Probe>& probe = m_probes[o];
        if (!probe) {
            probe = std::make_shared<Probe>();
            Async::startDetached(runProbe(m_loaders.value(o), probe), "recent plays service probe");
        }
        probes.append({o, probe});
    }
    // This copy keeps the counter readable after the filter is gone, when m_resets itself must not
    // be touched.
    const std::shared_ptr<int> resets = m_resets;
    const int resetsBefore = *resets;
    QMap<QString, bool> decided;
    for (const auto& [origin, probe] : probes) {
        while (!probe->done->isOpen()) co_await QueuedSignalWait(probe->done.get(), &AsyncLatch::wake);
        decided.insert(origin, probe->visible);
    }
    // A reset (or the filter's end) while waiting leaves the new round's decisions alone.
    if (*resets < 0) co_return {};
    // If a reset moves the counter from 0 to 1 during the wait, this call still filters its own
    // records by the answers it got, but doesn't store them.
    if (*resets == resetsBefore)
        for (auto it = decided.cbegin(); it != decided.cend(); ++it) m_visibility.insert(it.key(), it.value());
    QList<RecentPlayedRecord> out;
    for (const RecentPlayedRecord& r : records) {
        const QString o = probedServiceOf(r);
        if (o.isEmpty() || decided.value(o, true)) out << r;
    }
    co_return out;
}

// Neither waits nor starts a probe. A service without a stored answer is hidden here, whereas
// filterRecords would ask it first.
QList<RecentPlayedRecord> RecentPlayedVisibilityFilter::filterUsingCachedAvailability(
    const QList<RecentPlayedRecord>& records, bool chinaRegion) const {
    QList<RecentPlayedRecord> out;
    for (const RecentPlayedRecord& r : filterByRegion(records, chinaRegion)) {
        const QString o = probedServiceOf(r);
        if (o.isEmpty() || m_visibility.value(o, false)) out << r;
    }
    return out;
}

// With a target of 50 and 20 visible records per device page, the count goes 20, 40, 60, and the
// call stops after the third page with all 60.
QCoro::Task<RecentPlayedVisibilityFilter::VisiblePage> RecentPlayedVisibilityFilter::loadVisiblePage(
    std::optional<QString> cursor, PageLoader loader, bool chinaRegion, int targetCount) {
    if (targetCount < 1) co_return VisiblePage{std::nullopt, u"分页数量必须大于零"_qs, false};
    const std::shared_ptr<int> resets = m_resets;
    RecentPlayedPage collected;
    QSet<QString> seen;
    for (int read = 0;; ++read) {
        const DevicePage device = co_await loader(cursor);
        // Checked before filterRecords, which uses members. A plain reset doesn't stop the loop;
        // only the end of the filter does.
        if (*resets < 0) co_return VisiblePage{std::nullopt, {}, false};
        if (!device.page) co_return VisiblePage{std::nullopt, device.error, device.transportFailure};
        const QList<RecentPlayedRecord> visible = co_await filterRecords(device.page->records, chinaRegion);
        if (*resets < 0) co_return VisiblePage{std::nullopt, {}, false};
        for (const RecentPlayedRecord& r : visible) {
            // Only records with an authoritative id are compared, so others may repeat. The set
            // lives for one call and doesn't catch a repeat across two calls.
            if (r.hasAuthoritativeRecordId) {
                const QString key = r.stableKey();
                if (seen.contains(key)) continue;
                seen.insert(key);
            }
            collected.records << r;
        }
        if (!device.page->hasMore) break;
        const std::optional<QString> next = device.page->nextCursor;
        // An absent, empty or unchanged cursor would read the same page again or restart the
        // history, so the call fails and gives up what it had collected.
        if (!next || next->isEmpty() || next == cursor)
            co_return VisiblePage{std::nullopt, u"最近播放分页游标没有推进"_qs, false};
        // Enough shown, or enough read for one call: the rest waits for the next call.
        if (collected.records.size() >= targetCount || read + 1 >= kMaxDevicePagesPerCall) {
            // Records beyond the target stay in the result: the cursor continues after the whole
            // device page, so any cut off here would not be shown again.
            collected.hasMore = true;
            collected.nextCursor = next;
            co_return VisiblePage{collected, {}, false};
        }
        cursor = next;
    }
    // Reached when the device reports no more pages. An empty list is still a successful page
    // here.
    co_return VisiblePage{collected, {}, false};
}

// Probes still running are only let go, not cancelled: their waiters hold them and get their
// answers, while the raised counter keeps those answers out of m_visibility.
void RecentPlayedVisibilityFilter::reset() {
    ++*m_resets;
    m_probes.clear();
    m_visibility.clear();
}
