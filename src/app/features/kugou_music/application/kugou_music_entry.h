#pragma once
#include "app_export.h"
#include "data/services/streaming/capabilities/streaming_entry.h"

class KugouAuthService;
class KugouEntryContentService;

// Kugou's row in Discover and quick app on Home: its app on the player
// (listed under several names, the brand name "RODAZ OvAv" among them) leads
// the list, starts before its page opens, and the page waits for a sign-in.
// Its sign-in state and badge text come from Kugou's client once it is built;
// without one they stay "not available".
class APP_EXPORT KugouMusicEntry : public StreamingEntry {
public:
    void useAccount(KugouAuthService& auth, KugouEntryContentService& content) {
        m_auth = &auth;
        m_content = &content;
    }
    QCoro::Task<Outcome<bool>> isSignedIn() override;
    QCoro::Task<Outcome<QString>> badgeText() override;
    QString badgeView() const override {
        return QStringLiteral("qrc:/Vessany/features/kugou_music/presentation/KugouEntryBadge.qml");
    }

    bool listsApp(const QString& appName) const override;
    bool isQuickApp(const QString& canonicalName) const override;
    bool leadsList() const override { return true; }
    QString rowName() const override;
    QString rowIcon() const override;
    StreamingEntryPage page() const override;
    QString playerPackage() const override;
    StreamingEntryPage signInPage() const override;

    QList<StreamingAppMapper::Row> appRows() const override;
    QStringList greaterChinaOnlyApps() const override;
    QString quickAppName() const override;
    // Any Kugou HiFi spelling, the brand name among them, is "kugou_hifi".
    QString quickAppSpelling(const QString& key) const override;
    QString quickAppDisplayName(const QString& canonicalName, const QString& languageCode) const override;
    QString quickAppTableName(const QString& canonicalName) const override;
    bool darkTile() const override { return true; }

    QStringList sourceAliases() const override;
    QString pageRoute() const override { return page().route; }
    QHash<QString, QString> sourceIcons() const override;
    QString sourceEntryName() const override { return QStringLiteral("kugouHifi"); }
    QString sourceEntryLabel() const override { return serviceName(); }
    // The service's one name in a language (the system's when none is given), as the catalogue gives it.
    static QString serviceName(const QString& languageCode = {});

private:
    KugouAuthService* m_auth = nullptr;
    KugouEntryContentService* m_content = nullptr;
};
