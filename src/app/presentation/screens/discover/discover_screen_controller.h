#pragma once
#include "app_export.h"
#include "data/models/streaming/streaming_apps_response.h"
#include "data/services/session/device_endpoint_identity.h"
#include "presentation/screens/discover/device_app_launches.h"
#include "presentation/screens/discover/discover_app_source.h"
#include <QCoroTask>
#include <QHash>
#include <QSet>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QVariantMap>
#include <QVariantList>
#include <map>
#include <memory>
#include <optional>
#include <qqmlregistration.h>

class Clock;

class ClockTimer;
class StreamingEntry;

// The Discover tab: the player's app library in three tabs (Stream, Apps,
// Cloud) and what a tap on a row does. A library load belongs to one player:
// a device change voids the load in flight and starts a new one. Each launch
// has its own token; its result or its 10 s time-out settles only that launch.
class APP_EXPORT DiscoverScreenController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DiscoverAppSource* source READ source WRITE setSource NOTIFY sourceChanged REQUIRED)
    Q_PROPERTY(QString languageCode READ languageCode WRITE setLanguageCode NOTIFY listsChanged)
    Q_PROPERTY(QVariantList streamApps READ streamApps NOTIFY listsChanged)
    Q_PROPERTY(QVariantList apps READ apps NOTIFY listsChanged)
    Q_PROPERTY(QVariantList cloudApps READ cloudApps NOTIFY listsChanged)
    Q_PROPERTY(bool loadingLibrary READ loadingLibrary NOTIFY stateChanged)
    Q_PROPERTY(bool dacMode READ dacMode NOTIFY stateChanged)
    // The app the launch dialog names; empty while no dialog is open.
    Q_PROPERTY(QString launchDialogApp READ launchDialogApp NOTIFY stateChanged)
    // The catalogue key of the loading dialog of a cloud drive's check; empty while none runs.
    Q_PROPERTY(QString checkDialogKey READ checkDialogKey NOTIFY stateChanged)
    // The page: the shell around it is asked for a service page already open.
    Q_PROPERTY(QQuickItem* host READ host WRITE setHost NOTIFY sourceChanged)

public:
    static constexpr qint64 kLaunchTimeoutMs = DeviceAppLaunches::kLaunchTimeoutMs;
    static constexpr qint64 kVideoPlayerDelayMs = DeviceAppLaunches::kVideoPlayerDelayMs;
    static constexpr qint64 kShortToastMs = DeviceAppLaunches::kShortToastMs;
    static constexpr qint64 kNoticeToastMs = 2'000;
    enum Tab { StreamTab = 0, AppsTab = 1, CloudTab = 2 };
    Q_ENUM(Tab)

    explicit DiscoverScreenController(QObject* parent = nullptr);
    explicit DiscoverScreenController(Clock& clock, QObject* parent = nullptr);
    ~DiscoverScreenController() override;

    DiscoverAppSource* source() const { return m_source; }
    void setSource(DiscoverAppSource* source);
    QString languageCode() const { return m_languageCode; }
    void setLanguageCode(const QString& code);
    QQuickItem* host() const { return m_host; }
    void setHost(QQuickItem* host);

    QVariantList streamApps() const;
    QVariantList apps() const;
    QVariantList cloudApps() const;
    bool loadingLibrary() const { return m_loading; }
    bool dacMode() const;
    QString launchDialogApp() const { return m_launches.dialogApp(); }
    QString checkDialogKey() const { return m_checkDialogKey; }
    // Busy from the tap until its launch settles, its service page closes or its service's entry flow ends.
    bool isLaunching(const QString& appName) const {
        return m_launches.isLaunching(appName) || m_entryFlows.contains(appName);
    }

    // The first load (unless in DAC mode).
    Q_INVOKABLE void start();
    // Another player became current: forget the library and load again.
    Q_INVOKABLE void handleDeviceChanged();
    Q_INVOKABLE void handleTabBecameVisible() { refresh(QStringLiteral("bottom_tab_visible")); }
    // A tap on the tab already selected.
    Q_INVOKABLE void reselectTab() { refresh(QStringLiteral("discover_tab_reselect")); }
    // A tap on the row `appName` of `tab`.
    Q_INVOKABLE void tapApp(int tab, const QString& appName);
    // The service's sign-in page closed; its page opens only after a sign-in.
    Q_INVOKABLE void signInFinished(bool signedIn);
    // A page this screen asked for has closed, or was never pushed.
    Q_INVOKABLE void routeEnded(const QString& routeName);

signals:
    void sourceChanged();
    void listsChanged();
    void stateChanged();
    // A catalogue key with its arguments, shown for `durationMs`; an empty
    // key shows the first argument as it is (a text from the player).
    void toastRequested(const QString& key, const QStringList& arguments, qint64 durationMs);
    // A page to push into the Discover tab, by route name, with its properties.
    void openRouteRequested(const QString& routeName, const QVariantMap& properties = {});
    void remoteScreenRequested();
    // A launched video app: the fullscreen player over the whole shell.
    void fullscreenPlayerRequested();
    // Nobody is signed in to the service: its sign-in page, by route name with
    // its properties, whose result comes back to signInFinished.
    void signInRequested(const QString& routeName, const QVariantMap& properties);

private:
    QCoro::Task<> loadLibrary(bool force, QString reason, bool showErrors, bool showLoading);
    void refresh(const QString& reason);
    void onDeviceChanged();
    // A service whose page needs its app on the player or a sign-in: the
    // player starts the app first, then the page or the sign-in page opens.
    QCoro::Task<> openServiceEntry(QString appName);
    QCoro::Task<> openBySignInState(StreamingEntry* entry, bool needsPlayer);
    QCoro::Task<> loadBadge(StreamingEntry* entry);
    // The Stream tab with the services' own rows and order.
    QList<StreamingApp> streamList() const;
    // Baidu: the player's sign-in is checked first. WebDAV: its root is read
    // first; a share not set up says so, anything else launches the player's app.
    QCoro::Task<> openBaiduDrive();
    QCoro::Task<> openWebDav();
    void setCheckDialog(const QString& key);
    QVariantList rows(const QList<StreamingApp>& list, int tab) const;
    std::optional<StreamingApp> findRow(int tab, const QString& appName) const;
    void toast(const QString& key, const QStringList& arguments, qint64 durationMs) { emit toastRequested(key, arguments, durationMs); }

    bool showExistingStreamingEntry(const QString& entry);
    void beginEntryFlow(const QString& appName, const QString& endsWithRoute);
    void endEntryFlow(const QString& appName);
    QPointer<DiscoverAppSource> m_source;
    QPointer<QQuickItem> m_host;
    Clock& m_clock;
    QString m_languageCode = QStringLiteral("en");
    std::optional<StreamingAppsResponse> m_library;
    std::optional<DeviceEndpointIdentity> m_identity;
    bool m_loading = false;
    bool m_refreshing = false;
    bool m_started = false;
    quint64 m_libraryGeneration = 0;
    DeviceAppLaunches m_launches{QStringLiteral("[DiscoverScreen] "), m_clock};
    QString m_checkDialogKey;
    // The text on a service's row; none shows no badge.
    QHash<const StreamingEntry*, QString> m_badges;
    QSet<const StreamingEntry*> m_loadingBadges;
    bool m_awaitingSignIn = false;
    QString m_signInApp;
    // App name → the route whose end clears its busy mark; empty while a service's entry flow runs.
    QHash<QString, QString> m_entryFlows;
    QMetaObject::Connection m_deviceConnection;
    QMetaObject::Connection m_timeZoneConnection;
};
