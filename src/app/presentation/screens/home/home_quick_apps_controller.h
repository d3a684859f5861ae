#pragma once
#include "app_export.h"
#include "presentation/screens/discover/device_app_launches.h"
#include "presentation/screens/discover/discover_app_source.h"
#include "presentation/widgets/app_clock.h"
#include "providers/quick_apps_provider.h"
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <qqmlregistration.h>

// What a tap on one of Home's quick apps opens: the storage-link browser, the
// page of a service this app browses itself, or the app launched on the
// player with its screen mirrored (through the launches Discover uses too).
class APP_EXPORT HomeQuickAppsController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QuickAppsProvider* apps READ apps WRITE setApps NOTIFY servicesChanged REQUIRED)
    Q_PROPERTY(DiscoverAppSource* source READ source WRITE setSource NOTIFY servicesChanged REQUIRED)
    Q_PROPERTY(AppClock* clock READ clock WRITE setClock NOTIFY servicesChanged REQUIRED)
    Q_PROPERTY(QString launchDialogApp READ launchDialogApp NOTIFY launchesChanged)
    // The page: the shell around it is asked for a service page already open.
    Q_PROPERTY(QQuickItem* host READ host WRITE setHost NOTIFY servicesChanged)
    // From the Kugou tap until its page opens or its sign-in ends.
    Q_PROPERTY(bool openingKugou READ openingKugou NOTIFY launchesChanged)

public:
    explicit HomeQuickAppsController(QObject* parent = nullptr);

    QuickAppsProvider* apps() const { return m_apps; }
    void setApps(QuickAppsProvider* apps);
    DiscoverAppSource* source() const { return m_source; }
    void setSource(DiscoverAppSource* source);
    AppClock* clock() const { return m_clock; }
    void setClock(AppClock* clock);
    QQuickItem* host() const { return m_host; }
    void setHost(QQuickItem* host);
    QString launchDialogApp() const { return m_launches.dialogApp(); }
    bool openingKugou() const { return m_openingKugou; }

    // The route a quick app opens in this app, empty when it is launched on the player.
    static QString inAppRoute(const QuickAppOption& app);
    // A tap on the quick app with this id.
    Q_INVOKABLE void open(const QString& id);
    // The Kugou sign-in page closed; its page opens only after a sign-in.
    Q_INVOKABLE void kugouLoginFinished(bool signedIn);

signals:
    void servicesChanged();
    void launchesChanged();
    // A catalogue key with its arguments, shown for `durationMs`.
    void toastRequested(const QString& key, const QStringList& arguments, qint64 durationMs);
    void openRouteRequested(const QString& routeName);
    void remoteScreenRequested();
    // Nobody is signed in to Kugou: the sign-in page, whose result comes back to kugouLoginFinished.
    void kugouLoginRequested();

private:
    QCoro::Task<> openKugou();
    void endKugou();

    QPointer<QuickAppsProvider> m_apps;
    QPointer<DiscoverAppSource> m_source;
    QPointer<AppClock> m_clock;
    QPointer<QQuickItem> m_host;
    DeviceAppLaunches m_launches{QStringLiteral("[HomeQuickApps] ")};
    bool m_openingKugou = false;
};
