#pragma once
#include "app_export.h"
#include "app_localizations.h"
#include "data/models/device/service_info.h"
#include "presentation/screens/devices/multiroom/multi_room_prototype_discovery_result.h"
#include "presentation/screens/devices/multiroom/multi_room_prototype_sheet_controller.h"
#include "presentation/screens/devices/multiroom/multi_room_prototype_sheet_result.h"
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <optional>
#include <qqmlregistration.h>

class MultiRoomProvider;
class DevicesServices;

// The Devices tab's side of multi-room grouping: opens the grouping sheet with
// the host's peers and wires its search, confirm and unlink to the multi-room
// state object, gives the group card its inputs and passes its actions back,
// and shows the toasts that report the outcome. The group itself lives in
// MultiRoomProvider; nothing here keeps it.
class APP_EXPORT DeviceMultiRoomController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("part of the Devices tab")
    Q_PROPERTY(bool linked READ linked NOTIFY changed)
    // [{id, name, volumeDb, ipAddress, isReady, volumeLabel}] of the group's members, in order.
    Q_PROPERTY(QVariantList members READ members NOTIFY changed)
    Q_PROPERTY(QString memberCountText READ memberCountText NOTIFY changed)
    Q_PROPERTY(int groupVolumeDb READ groupVolumeDb NOTIFY changed)
    Q_PROPERTY(bool expanded READ expanded NOTIFY changed)
    // The open grouping sheet, or null.
    Q_PROPERTY(MultiRoomPrototypeSheetController* sheet READ sheet NOTIFY sheetChanged)
    // The tab is on screen: the group's state is polled while it is.
    Q_PROPERTY(bool watching READ watching WRITE setWatching NOTIFY watchingChanged)

public:
    explicit DeviceMultiRoomController(QObject* parent = nullptr);
    ~DeviceMultiRoomController() override;
    // The tab's services: the multi-room state object, the host's volume, texts and toasts.
    void setServices(DevicesServices* services);

    bool linked() const;
    QVariantList members() const;
    QString memberCountText() const;
    int groupVolumeDb() const;
    bool expanded() const;
    MultiRoomPrototypeSheetController* sheet() const;
    bool watching() const { return m_watching; }
    void setWatching(bool watching);
    // The address plays in the current group: its own card is not drawn.
    bool isSelectedPeerHost(const QString& address) const;

    // Opens the grouping sheet for the current player: create from its own
    // card, edit from the group card.
    void openSheet(const ServiceInfo& entry, bool edit);
    // What the sheet's search answers: the candidates, or a message.
    QCoro::Task<MultiRoomPrototypeDiscoveryResult> refreshSheetDevices(ServiceInfo entry, bool edit);
    MultiRoomPrototypeDiscoveryResult discoverySnapshot(const ServiceInfo& entry, bool edit) const;
    // Re-reads the bound host's state (tab shown, pull to refresh).
    QCoro::Task<> refreshState();

    Q_INVOKABLE void setExpanded(bool expanded);
    Q_INVOKABLE void changeGroupVolume(int db);
    Q_INVOKABLE void changePeerVolume(const QString& deviceId, int db);

signals:
    void changed();
    void sheetChanged();
    void watchingChanged();

private:
    static QCoro::Task<bool> submitMembers(QPointer<DeviceMultiRoomController> self, QStringList ids, bool edit);
    static QCoro::Task<bool> unlinkGroup(QPointer<DeviceMultiRoomController> self);
    static QCoro::Task<std::optional<MultiRoomPrototypeDiscoveryResult>> searchFor(
        QPointer<DeviceMultiRoomController> self, ServiceInfo entry, bool edit);
    class SheetActions;
    void sheetClosed(MultiRoomPrototypeSheetController* sheet);
    void toast(const QString& text) const;
    S texts() const;

    QPointer<DevicesServices> m_services;
    QPointer<MultiRoomProvider> m_provider;
    QPointer<MultiRoomPrototypeSheetController> m_sheet;
    bool m_watching = false;
};
