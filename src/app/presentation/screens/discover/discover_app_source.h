#pragma once
#include "data/services/device_api/api_result.h"
#include "data/models/library/folder_list_response.h"
#include "data/services/device_api/streaming_apps_api.h"
#include "app_export.h"
#include "core/result/outcome.h"
#include "data/services/session/device_endpoint_identity.h"
#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <optional>
#include <qqmlregistration.h>

class DacDeviceProvider;
class CurrentDeviceCommands;
class CurrentDeviceSource;
class DeviceSettingsProvider;
class FolderApi;
struct FolderListResponse;
class QJSEngine;
class QQmlEngine;
class StreamingAppCommands;
class StreamingEntry;
class StreamingServiceRegistry;

// What the Discover tab asks of the current player: its app library, app
// launches and their results, whether it is online, who it is and its time
// zone. Tests derive a fake; null services answer "offline, nothing".
class APP_EXPORT DiscoverAppSource : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    struct Services {
        CurrentDeviceSource* session = nullptr;
        StreamingAppsApi* apps = nullptr;
        StreamingAppCommands* commands = nullptr;
        DeviceSettingsProvider* settings = nullptr;
        DacDeviceProvider* dac = nullptr;
        FolderApi* folders = nullptr;
        // The streaming services whose entries lead to their pages; none: no row leads to one.
        StreamingServiceRegistry* streaming = nullptr;
        // Holds the realtime session while the page needs it; none: nothing to hold.
        CurrentDeviceCommands* sessionCommands = nullptr;
    };
    struct LibraryReply {
        enum class Kind { Failed, Refused, Library };
        Kind kind = Kind::Failed;
        QString message;     // Failed: why; Refused: the player's message
        StreamingAppsReply library;  // Library: the reply as read
    };

    // No default constructor: QML would build its own instead of asking create().
    explicit DiscoverAppSource(Services services, QObject* parent = nullptr);
    static DiscoverAppSource* create(QQmlEngine*, QJSEngine*);

    // A current player, no attempt running, reachable and online over HTTP.
    virtual bool playerOnline() const;
    // No player online but a DAC configured or connected.
    virtual bool dacMode() const;
    virtual std::optional<DeviceEndpointIdentity> identity() const;
    virtual QString timeZone() const;
    virtual QString timeZoneId() const;
    virtual QCoro::Task<LibraryReply> loadLibrary();
    // True when the player took the launch (HTTP) or its frame was sent.
    virtual QCoro::Task<bool> launch(QString appName, QString packageName, bool startRemoteControl);
    // The player's realtime session, held while a mirrored launch waits for
    // its answer; without a session there is nothing to hold.
    virtual QCoro::Task<bool> ensureRealtimeSession(QString reason);
    virtual void releaseRealtimeSession(const QString& reason);
    // Whether the player is signed in to its Baidu cloud drive.
    virtual QCoro::Task<ApiResult<bool>> cloudLogin();
    // The root of the player's WebDAV share.
    virtual QCoro::Task<ApiResult<FolderListResponse>> webDavRoot();
    // The entries of the registered streaming services, in the registry's
    // order, asked afresh on every call (tests register services late).
    QList<StreamingEntry*> streamingEntries() const;
    // The entry of the service a row of the player's own music apps is; null for none.
    StreamingEntry* entryListing(const QString& appName) const;
    // The package a launch of a maker's app names, for the few apps that need one.
    QString makersAppPackage(const QString& appName) const;
    // The entry of the service a Home quick app is, by its canonical name; null for none.
    StreamingEntry* entryOfQuickApp(const QString& canonicalName) const;
    // The entry (a service's package) a service's page is marked with in the
    // tabs, by its route name, as the navigator marks it; empty for none.
    QString pageEntry(const QString& routeName) const;

signals:
    // The current player, its link or the DAC state changed.
    void deviceChanged();
    void timeZoneChanged();
    // Every launch's result, whoever started it: receivers pick their own.
    void launchResult(const QString& appName, bool success);

private:
    // The region rule needs the player's time zone, which only its settings carry.
    void readRegionOnce();

    Services m_services;
    std::optional<DeviceEndpointIdentity> m_regionReadFor;
};
