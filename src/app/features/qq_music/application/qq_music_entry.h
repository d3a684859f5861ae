#pragma once
#include "app_export.h"
#include "data/services/streaming/capabilities/streaming_entry.h"

// QQ Music's row in Discover and quick app on Home: the player's own rows of
// it, however spelled, give way to one row of this app's.
class APP_EXPORT QqMusicEntry : public StreamingEntry {
public:
    // "qqmusic" or "qq音乐", ignoring case, whitespace, "_" and "-".
    bool listsApp(const QString& appName) const override;
    bool isQuickApp(const QString& canonicalName) const override;
    QString ownRowName() const override;
    StreamingEntryPage page() const override;

    QList<StreamingAppMapper::Row> appRows() const override;
    QStringList greaterChinaOnlyApps() const override;
    QString quickAppName() const override;
    // Its HD app too shows as QQ Music on Home.
    QString quickAppDisplayName(const QString& canonicalName, const QString& languageCode) const override;
    QString quickAppTableName(const QString& canonicalName) const override;

    QStringList sourceAliases() const override;
    QString pageRoute() const override { return page().route; }
    QHash<QString, QString> sourceIcons() const override;
    QString sourceEntryName() const override { return QStringLiteral("qqMusic"); }
    QString sourceEntryLabel() const override { return QStringLiteral("QQ音乐"); }
};
