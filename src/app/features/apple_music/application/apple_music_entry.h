#pragma once
#include "app_export.h"
#include "data/services/streaming/capabilities/streaming_entry.h"

// Apple Music's row in Discover and quick app on Home: its page loads its own
// data; its Discover row shows the service's own logo.
class APP_EXPORT AppleMusicEntry : public StreamingEntry {
public:
    bool listsApp(const QString& appName) const override;
    bool isQuickApp(const QString& canonicalName) const override;
    QString rowIcon() const override;
    StreamingEntryPage page() const override;

    QList<StreamingAppMapper::Row> appRows() const override;
    QString quickAppName() const override;
    QString quickAppTableName(const QString& canonicalName) const override;

    QStringList sourceAliases() const override;
    QString pageRoute() const override { return page().route; }
    QHash<QString, QString> sourceIcons() const override;
    QString sourceEntryName() const override { return QStringLiteral("appleMusic"); }
    QString sourceEntryLabel() const override { return QStringLiteral("Apple Music"); }
};
