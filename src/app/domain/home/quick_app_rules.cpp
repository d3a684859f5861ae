#include "domain/home/quick_app_rules.h"
#include "domain/streaming/streaming_app_availability.h"
#include <QHash>
#include <QSet>

namespace {
QList<QuickAppOption> firstQuickAppOfEachId(const QList<QuickAppOption>& options) {
    QList<QuickAppOption> out;
    QSet<QString> seen;
    for (const QuickAppOption& o : options)
        if (!seen.contains(o.id())) {
            seen.insert(o.id());
            out.append(o);
        }
    return out;
}

// Services this app browses itself stay streaming picks; any other streaming
// pick is from before makers' apps had their own group.
bool isLegacyAppsSelection(const QuickAppOption& o, const QuickAppNaming& naming) {
    return o.category == QuickAppCategory::streaming && !naming.isService(o.canonicalName());
}

QHash<QString, QuickAppOption> quickAppsById(const QuickAppRules::Installed& installed) {
    QHash<QString, QuickAppOption> out;
    for (const auto* list : {&installed.streaming, &installed.apps, &installed.cloud})
        for (const QuickAppOption& o : *list)
            if (!out.contains(o.id())) out.insert(o.id(), o);
    return out;
}
}  // namespace

QList<QuickAppOption> QuickAppRules::visibleOptions(const QList<StreamingApp>& apps, QuickAppCategory category,
                                                   const QuickAppNaming& naming) {
    QList<QuickAppOption> out;
    for (const StreamingApp& app : apps) {
        const QString name = app.appName.trimmed();
        if (name.isEmpty() || !app.isInstalled()) continue;
        out.append(QuickAppOption::of(category, name, naming));
    }
    return firstQuickAppOfEachId(out);
}

QuickAppRules::Installed QuickAppRules::installed(const StreamingAppsResponse& reply, const QuickAppNaming& naming) {
    Installed out;
    out.streaming = visibleOptions(reply.vsnMusicApp, QuickAppCategory::streaming, naming);
    QStringList listed;
    for (const QuickAppOption& o : std::as_const(out.streaming)) listed.append(o.canonicalName());
    for (const QString& name : naming.alwaysOffered(listed))
        out.streaming.append(QuickAppOption::of(QuickAppCategory::streaming, name, naming));
    out.apps = visibleOptions(reply.streamApp, QuickAppCategory::apps, naming);
    // A service this app browses itself is offered once, among the streaming apps, whichever list
    // the player also names its app in.
    QSet<QString> services;
    for (const QuickAppOption& o : std::as_const(out.streaming))
        if (const QString own = naming.serviceQuickApp(o.canonicalName()); !own.isEmpty()) services.insert(own);
    out.apps.removeIf([&](const QuickAppOption& o) { return services.contains(naming.serviceQuickApp(o.canonicalName())); });
    QList<StreamingApp> cloud;
    for (const StreamingApp& app : reply.netfileApp) cloud.append(StreamingAppAvailability::normalizeNetfileApp(app));
    out.cloud = visibleOptions(cloud, QuickAppCategory::cloud, naming);
    return out;
}

QList<QuickAppOption> QuickAppRules::fromStorage(const QStringList& stored, const QuickAppNaming& naming) {
    QList<QuickAppOption> out;
    for (const QString& text : stored)
        if (auto option = QuickAppOption::fromStorageValue(text, naming)) out.append(*option);
    return firstQuickAppOfEachId(out);
}

QList<QuickAppOption> QuickAppRules::carrySelection(const QList<QuickAppOption>& selection, const Installed& installed,
                                                   const QuickAppNaming& naming) {
    const QHash<QString, QuickAppOption> ids = quickAppsById(installed);
    QHash<QString, QuickAppOption> appsByName;
    for (const QuickAppOption& o : installed.apps)
        if (!appsByName.contains(o.canonicalName())) appsByName.insert(o.canonicalName(), o);
    QList<QuickAppOption> out;
    for (const QuickAppOption& picked : selection) {
        if (auto it = ids.constFind(picked.id()); it != ids.cend()) out.append(*it);
        else if (auto named = appsByName.constFind(picked.canonicalName());
                 isLegacyAppsSelection(picked, naming) && named != appsByName.cend())
            out.append(*named);
        else out.append(picked);
    }
    return firstQuickAppOfEachId(out);
}

QList<QuickAppOption> QuickAppRules::visibleSelected(const QList<QuickAppOption>& selection, const Installed& installed) {
    const QHash<QString, QuickAppOption> ids = quickAppsById(installed);
    QList<QuickAppOption> out;
    for (const QuickAppOption& picked : selection)
        if (auto it = ids.constFind(picked.id()); it != ids.cend()) out.append(*it);
    return out;
}

bool QuickAppRules::sameIds(const QList<QuickAppOption>& a, const QList<QuickAppOption>& b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].id() != b[i].id()) return false;
    return true;
}
