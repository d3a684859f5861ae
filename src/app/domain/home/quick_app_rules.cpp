#include "domain/home/quick_app_rules.h"
#include "domain/streaming/streaming_app_availability.h"
#include <QHash>
#include <algorithm>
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
bool isLegacyAppsSelection(const QuickAppOption& o) {
    if (o.category != QuickAppCategory::streaming) return false;
    const QString key = o.canonicalName();
    return key != u"applemusic" && key != u"网易云音乐" && key != u"kugou_hifi" && key != u"qq音乐";
}

QHash<QString, QuickAppOption> quickAppsById(const QuickAppRules::Installed& installed) {
    QHash<QString, QuickAppOption> out;
    for (const auto* list : {&installed.streaming, &installed.apps, &installed.cloud})
        for (const QuickAppOption& o : *list)
            if (!out.contains(o.id())) out.insert(o.id(), o);
    return out;
}
}  // namespace

QList<QuickAppOption> QuickAppRules::visibleOptions(const QList<StreamingApp>& apps, QuickAppCategory category) {
    QList<QuickAppOption> out;
    for (const StreamingApp& app : apps) {
        const QString name = app.appName.trimmed();
        if (name.isEmpty() || !app.isInstalled()) continue;
        out.append(QuickAppOption{category, name});
    }
    return firstQuickAppOfEachId(out);
}

QuickAppRules::Installed QuickAppRules::installed(const StreamingAppsResponse& reply) {
    Installed out;
    out.streaming = visibleOptions(reply.vsnMusicApp, QuickAppCategory::streaming);
    const bool hasQq = std::any_of(out.streaming.cbegin(), out.streaming.cend(), [](const QuickAppOption& o) {
        const QString key = o.canonicalName();
        return key == u"qq音乐" || key == u"qqmusic";
    });
    if (!hasQq) out.streaming.append(QuickAppOption{QuickAppCategory::streaming, QStringLiteral("QQ音乐")});
    out.apps = visibleOptions(reply.streamApp, QuickAppCategory::apps);
    QList<StreamingApp> cloud;
    for (const StreamingApp& app : reply.netfileApp) cloud.append(StreamingAppAvailability::normalizeNetfileApp(app));
    out.cloud = visibleOptions(cloud, QuickAppCategory::cloud);
    return out;
}

QList<QuickAppOption> QuickAppRules::fromStorage(const QStringList& stored) {
    QList<QuickAppOption> out;
    for (const QString& text : stored)
        if (auto option = QuickAppOption::fromStorageValue(text)) out.append(*option);
    return firstQuickAppOfEachId(out);
}

QList<QuickAppOption> QuickAppRules::carrySelection(const QList<QuickAppOption>& selection, const Installed& installed) {
    const QHash<QString, QuickAppOption> ids = quickAppsById(installed);
    QHash<QString, QuickAppOption> appsByName;
    for (const QuickAppOption& o : installed.apps)
        if (!appsByName.contains(o.canonicalName())) appsByName.insert(o.canonicalName(), o);
    QList<QuickAppOption> out;
    for (const QuickAppOption& picked : selection) {
        if (auto it = ids.constFind(picked.id()); it != ids.cend()) out.append(*it);
        else if (auto named = appsByName.constFind(picked.canonicalName());
                 isLegacyAppsSelection(picked) && named != appsByName.cend())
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
