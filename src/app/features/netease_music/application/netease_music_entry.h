#pragma once
#include "app_export.h"
#include "data/services/streaming/capabilities/streaming_entry.h"

// NetEase Cloud Music's row in Discover and quick app on Home: its page loads its own data.
class APP_EXPORT NeteaseMusicEntry : public StreamingEntry {
public:
    bool listsApp(const QString& appName) const override;
    bool isQuickApp(const QString& canonicalName) const override;
    // The player's NetEase app among other makers' apps starts by its package.
    QString makersAppPackage(const QString& appName) const override;
    StreamingEntryPage page() const override;

    QList<StreamingAppMapper::Row> appRows() const override;
    QStringList greaterChinaOnlyApps() const override;
    QString quickAppName() const override;

    QStringList sourceAliases() const override;
    QString pageRoute() const override { return page().route; }
    QHash<QString, QString> sourceIcons() const override;
    QString sourceEntryName() const override { return QStringLiteral("netease"); }
    QString sourceEntryLabel() const override { return QStringLiteral("网易云音乐"); }
};
