#pragma once
#include "app_export.h"
#include "data/services/streaming/capabilities/streaming_entry.h"
#include "data/services/streaming/streaming_service_profile.h"

// A service's entry as its profile describes it: every answer is the profile's
// data; the sign-in check and the badge text are its hooks, "not available" without.
class APP_EXPORT StreamingProfileEntry : public StreamingEntry {
public:
    explicit StreamingProfileEntry(StreamingServiceProfile profile);

    bool listsApp(const QString& appName) const override;
    bool isQuickApp(const QString& canonicalName) const override { return m_entry.quickApps.contains(canonicalName); }
    QString ownRowName() const override { return m_entry.ownRowName; }
    bool leadsList() const override { return m_entry.leadsList; }
    QString rowName() const override;
    QString rowIcon() const override { return m_entry.rowIcon; }
    QString makersAppPackage(const QString& appName) const override { return m_entry.makersApps.value(appName.trimmed()); }

    StreamingEntryPage page() const override { return pageOf(m_entry.pageRoute); }
    QString playerPackage() const override { return m_entry.playerPackage; }
    StreamingEntryPage signInPage() const override { return pageOf(m_entry.signInRoute); }
    QCoro::Task<Outcome<bool>> isSignedIn() override;
    QCoro::Task<Outcome<QString>> badgeText() override;
    QString badgeView() const override { return m_entry.badgeView; }

    QList<StreamingAppMapper::Row> appRows() const override;
    QStringList greaterChinaOnlyApps() const override { return m_entry.greaterChinaOnlyApps; }
    QString quickAppName() const override { return m_entry.quickApps.value(0); }
    QString quickAppSpelling(const QString& key) const override;
    QString quickAppDisplayName(const QString& canonicalName, const QString& languageCode) const override;
    QString quickAppTableName(const QString& canonicalName) const override {
        return m_entry.quickAppTableNames.value(canonicalName);
    }
    bool darkTile() const override { return m_entry.darkTile; }

    QStringList sourceAliases() const override { return m_entry.sourceAliases; }
    QHash<QString, QString> sourceIcons() const override { return m_entry.sourceIcons; }
    QString pageRoute() const override { return m_entry.pageRoute; }
    QString sourceEntryName() const override { return m_entry.sourceEntryName; }
    QString sourceEntryLabel() const override;

private:
    static StreamingEntryPage pageOf(const QString& route) { return {route, {}}; }

    StreamingServiceProfile::Entry m_entry;
    StreamingAppMatch m_apps;
    StreamingServiceProfile m_names;  // who the service is, for the names the entry shows
};
