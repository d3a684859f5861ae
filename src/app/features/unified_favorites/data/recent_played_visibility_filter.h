#pragma once
#include "app_export.h"
#include "data/models/library/recent_played_page.h"
#include "domain/recent/recent_music_source_identity.h"
#include "features/unified_favorites/domain/favorite_records.h"
#include <QCoroTask>
#include <QMap>
#include <functional>
#include <memory>
#include <optional>

class StreamingPlaybackHookSet;

// Which recent plays are worth showing: the region's own services only (as
// Home's recent plays), and a streaming service's records only while its app
// is installed and signed in. Each service is probed once until reset(); the
// services are known by their packages, which their playback hooks name.
class APP_EXPORT RecentPlayedVisibilityFilter {
public:
    using Loader = std::function<QCoro::Task<FavoriteAvailability>()>;
    // One device page for a cursor (none: the first page); none with the failure text when it failed.
    struct DevicePage {
        std::optional<RecentPlayedPage> page;
        QString error;
        bool transportFailure = false;
    };
    using PageLoader = std::function<QCoro::Task<DevicePage>(std::optional<QString> cursor)>;
    struct VisiblePage {
        std::optional<RecentPlayedPage> page;  // none when it failed
        QString error;
        bool transportFailure = false;
    };
    // A mostly hidden history is read at most this many device pages a call.
    static constexpr int kMaxDevicePagesPerCall = 10;

    // `loaders`: the sign-in check of each service whose records it can hide, by package.
    RecentPlayedVisibilityFilter(QMap<QString, Loader> loaders, const StreamingPlaybackHookSet& hooks);
    ~RecentPlayedVisibilityFilter();
    RecentPlayedVisibilityFilter(const RecentPlayedVisibilityFilter&) = delete;
    RecentPlayedVisibilityFilter& operator=(const RecentPlayedVisibilityFilter&) = delete;

    RecentMusicSourceIdentity identityOf(const RecentPlayedRecord& record) const;
    QList<RecentPlayedRecord> filterByRegion(const QList<RecentPlayedRecord>& records, bool chinaRegion) const;
    QCoro::Task<QList<RecentPlayedRecord>> filterRecords(QList<RecentPlayedRecord> records, bool chinaRegion);
    QList<RecentPlayedRecord> filterUsingCachedAvailability(const QList<RecentPlayedRecord>& records,
                                                            bool chinaRegion) const;
    QCoro::Task<VisiblePage> loadVisiblePage(std::optional<QString> cursor, PageLoader loader, bool chinaRegion,
                                             int targetCount);
    void reset();

private:
    struct Probe;
    static QCoro::Task<> runProbe(Loader loader, std::shared_ptr<Probe> probe);
    // The service of a record the loaders cover; empty for any other.
    QString probedServiceOf(const RecentPlayedRecord& record) const;

    QMap<QString, Loader> m_loaders;
    const StreamingPlaybackHookSet& m_hooks;
    QMap<QString, std::shared_ptr<Probe>> m_probes;
    QMap<QString, bool> m_visibility;
    std::shared_ptr<int> m_resets = std::make_shared<int>(0);  // -1 once the filter is gone
};
