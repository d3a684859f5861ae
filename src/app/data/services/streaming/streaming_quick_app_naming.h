#pragma once
#include "app_export.h"
#include "data/models/streaming/quick_app_naming.h"

class StreamingEntry;
class StreamingServiceRegistry;

// What the registered services' entries say about their quick apps, asked
// afresh on every call (tests register services late); without a registry it
// knows no service.
class APP_EXPORT StreamingQuickAppNaming final : public QuickAppNaming {
public:
    explicit StreamingQuickAppNaming(const StreamingServiceRegistry* registry) : m_registry(registry) {}

    QString canonicalName(const QString& key) const override;
    bool isService(const QString& canonicalName) const override;
    // Any spelling of a service's quick app names the service's own.
    QString serviceQuickApp(const QString& canonicalName) const override;
    // A service with a row of its own in Discover is offered on Home too.
    QStringList alwaysOffered(const QStringList& listed) const override;
    QString displayName(const QString& canonicalName, const QString& languageCode) const override;
    QString tableName(const QString& canonicalName) const override;
    QString icon(const QString& canonicalName) const override;
    bool darkTile(const QString& canonicalName) const override;
    QList<StreamingAppMapper::Row> appRows() const override;

    // Every entry's app rows and China-only app names, for the Discover tab.
    static QList<StreamingAppMapper::Row> appRowsOf(const QList<StreamingEntry*>& entries);
    static QStringList greaterChinaOnlyAppsOf(const QList<StreamingEntry*>& entries);

private:
    QList<StreamingEntry*> entries() const;
    StreamingEntry* entryOfQuickApp(const QString& canonicalName) const;

    const StreamingServiceRegistry* m_registry;
};
