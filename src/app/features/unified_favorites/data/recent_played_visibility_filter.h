#pragma once
#include "app_export.h"
#include "data/models/library/recent_played_page.h"
#include "domain/recent/recent_music_origin.h"
#include "features/unified_favorites/domain/favorite_records.h"
#include <QCoroTask>
#include <QMap>
#include <functional>
#include <memory>
#include <optional>

// Which recent plays are worth showing: the region's own services only (as
// Home's recent plays), and a streaming service's records only while its app
// is installed and signed in. Each service is probed once until reset().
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

    explicit RecentPlayedVisibilityFilter(QMap<RecentMusicOrigin, Loader> loaders);
    ~RecentPlayedVisibilityFilter();
    RecentPlayedVisibilityFilter(const RecentPlayedVisibilityFilter&) = delete;
    RecentPlayedVisibilityFilter& operator=(const RecentPlayedVisibilityFilter&) = delete;

    // The services whose sign-in decides which recent plays show, with the hub source that checks it.
    static QList<std::pair<RecentMusicOrigin, FavoriteSource>> probedSources();
    // The hub source an origin plays through; none for a record nothing plays.
    static std::optional<FavoriteSource> sourceOf(RecentMusicOrigin origin);
    static RecentMusicOrigin originOf(const RecentPlayedRecord& record);
    static QList<RecentPlayedRecord> filterByRegion(const QList<RecentPlayedRecord>& records, bool chinaRegion);
    QCoro::Task<QList<RecentPlayedRecord>> filterRecords(QList<RecentPlayedRecord> records, bool chinaRegion);
    QList<RecentPlayedRecord> filterUsingCachedAvailability(const QList<RecentPlayedRecord>& records,
                                                            bool chinaRegion) const;
    QCoro::Task<VisiblePage> loadVisiblePage(std::optional<QString> cursor, PageLoader loader, bool chinaRegion,
                                             int targetCount);
    void reset();

private:
    struct Probe;
    static QCoro::Task<> runProbe(Loader loader, std::shared_ptr<Probe> probe);
    QMap<RecentMusicOrigin, Loader> m_loaders;
    QMap<RecentMusicOrigin, std::shared_ptr<Probe>> m_probes;
    QMap<RecentMusicOrigin, bool> m_visibility;
    std::shared_ptr<int> m_resets = std::make_shared<int>(0);  // -1 once the filter is gone
};
