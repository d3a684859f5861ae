#pragma once
#include "app_export.h"
#include "data/services/streaming/capabilities/streaming_entry.h"
#include "presentation/screens/discover/device_app_launches.h"
#include "presentation/screens/discover/discover_app_source.h"
#include "providers/quick_apps_provider.h"
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <qqmlregistration.h>

class Clock;

// What a tap on one of Home's quick apps opens: the storage-link browser, the
// page of a service this app browses itself, or the app launched on the
// player with its screen mirrored (through the launches Discover uses too).
class APP_EXPORT HomeQuickAppsController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QuickAppsProvider* apps READ apps WRITE setApps NOTIFY servicesChanged REQUIRED)
    Q_PROPERTY(DiscoverAppSource* source READ source WRITE setSource NOTIFY servicesChanged REQUIRED)
    Q_PROPERTY(QString launchDialogApp READ launchDialogApp NOTIFY launchesChanged)
    // The page: the shell around it is asked for a service page already open.
    Q_PROPERTY(QQuickItem* host READ host WRITE setHost NOTIFY servicesChanged)
    // From the tap on a service that needs a sign-in until its page opens or its sign-in ends.
    Q_PROPERTY(bool openingEntry READ openingEntry NOTIFY launchesChanged)

public:
    explicit HomeQuickAppsController(QObject* parent = nullptr);
    explicit HomeQuickAppsController(Clock& clock, QObject* parent = nullptr);

    QuickAppsProvider* apps() const { return m_apps; }
    void setApps(QuickAppsProvider* apps);
    DiscoverAppSource* source() const { return m_source; }
    void setSource(DiscoverAppSource* source);
    QQuickItem* host() const { return m_host; }
    void setHost(QQuickItem* host);
    QString launchDialogApp() const { return m_launches.dialogApp(); }
    bool openingEntry() const { return m_openingEntry; }

    // The page a quick app opens in this app (the storage-link browser or its
    // streaming service's page), empty when it is launched on the player.
    StreamingEntryPage inAppPage(const QuickAppOption& app) const;
    // A tap on the quick app with this id.
    Q_INVOKABLE void open(const QString& id);
    // The service's sign-in page closed; its page opens only after a sign-in.
    Q_INVOKABLE void signInFinished(bool signedIn);

signals:
    void servicesChanged();
    void launchesChanged();
    // A catalogue key with its arguments, shown for `durationMs`.
    void toastRequested(const QString& key, const QStringList& arguments, qint64 durationMs);
    void openRouteRequested(const QString& routeName, const QVariantMap& properties);
    void remoteScreenRequested();
    // A launched video app: the fullscreen player over the whole shell.
    void fullscreenPlayerRequested();
    // Nobody is signed in to the service: its sign-in page, whose result comes back to signInFinished.
    void signInRequested(const QString& routeName, const QVariantMap& properties);

private:
    // The entry of the streaming service a quick app is; null for any other app.
    StreamingEntry* serviceEntry(const QuickAppOption& app) const;
    QCoro::Task<> openSignedIn(StreamingEntry* entry);
    void endEntry();

    QPointer<QuickAppsProvider> m_apps;
    QPointer<DiscoverAppSource> m_source;
    Clock& m_clock;
    QPointer<QQuickItem> m_host;
    DeviceAppLaunches m_launches{QStringLiteral("[HomeQuickApps] "), m_clock};
    bool m_openingEntry = false;
    QString m_openingId;
};
