#pragma once
#include "app_export.h"
#include "data/models/streaming/quick_app_naming.h"
#include "data/models/streaming/quick_app_option.h"
#include "data/models/streaming/streaming_apps_response.h"
#include <QList>
#include <QStringList>

// Which of the player's apps the home row can offer, and how the user's
// picks follow a new app list. What the streaming services say of their own
// apps comes in `naming`.
class APP_EXPORT QuickAppRules {
public:
    struct Installed {
        QList<QuickAppOption> streaming;
        QList<QuickAppOption> apps;
        QList<QuickAppOption> cloud;
        bool operator==(const Installed&) const = default;
    };

    // Installed apps with a name, first of each id, in the player's order.
    static QList<QuickAppOption> visibleOptions(const QList<StreamingApp>& apps, QuickAppCategory category,
                                                const QuickAppNaming& naming);
    // The three lists; the services `naming` always offers end the streaming ones.
    static Installed installed(const StreamingAppsResponse& reply, const QuickAppNaming& naming);
    // Stored texts to picks: unreadable ones dropped, the first of each id kept.
    static QList<QuickAppOption> fromStorage(const QStringList& stored, const QuickAppNaming& naming);
    // The picks over a new app list: each takes the player's spelling, an old
    // pick of a maker's app filed as a streaming service moves to its `apps`
    // entry, and picks the player lacks stay.
    static QList<QuickAppOption> carrySelection(const QList<QuickAppOption>& selection, const Installed& installed,
                                                const QuickAppNaming& naming);
    // The picks the player has, in the player's spelling, in the order picked.
    static QList<QuickAppOption> visibleSelected(const QList<QuickAppOption>& selection, const Installed& installed);
    static bool sameIds(const QList<QuickAppOption>& a, const QList<QuickAppOption>& b);
};
