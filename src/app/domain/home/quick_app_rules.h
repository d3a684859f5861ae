#pragma once
#include "app_export.h"
#include "data/models/streaming/quick_app_option.h"
#include "data/models/streaming/streaming_apps_response.h"
#include <QList>
#include <QStringList>

// Which of the player's apps the home row can offer, and how the user's
// picks follow a new app list.
class APP_EXPORT QuickAppRules {
public:
    struct Installed {
        QList<QuickAppOption> streaming;
        QList<QuickAppOption> apps;
        QList<QuickAppOption> cloud;
        bool operator==(const Installed&) const = default;
    };

    // Installed apps with a name, first of each id, in the player's order.
    static QList<QuickAppOption> visibleOptions(const QList<StreamingApp>& apps, QuickAppCategory category);
    // The three lists; QQ Music is always offered among the streaming services.
    static Installed installed(const StreamingAppsResponse& reply);
    // Stored texts to picks: unreadable ones dropped, the first of each id kept.
    static QList<QuickAppOption> fromStorage(const QStringList& stored);
    // The picks over a new app list: each takes the player's spelling, an old
    // pick of a maker's app filed as a streaming service moves to its `apps`
    // entry, and picks the player lacks stay.
    static QList<QuickAppOption> carrySelection(const QList<QuickAppOption>& selection, const Installed& installed);
    // The picks the player has, in the player's spelling, in the order picked.
    static QList<QuickAppOption> visibleSelected(const QList<QuickAppOption>& selection, const Installed& installed);
    static bool sameIds(const QList<QuickAppOption>& a, const QList<QuickAppOption>& b);
};
