#pragma once
#include "app_export.h"
#include <QObject>
#include <qqmlregistration.h>

class Clock;
class ConnectionDiagnosticSheetHost;
class DacDeviceProvider;
class DacVolumeProvider;
class DacGateway;
class DeviceConnectionGateway;
class DeviceDiscoveryGateway;
class DeviceListStore;
class MultiRoomProvider;
class NowPlayingSource;
class QJSEngine;
class QQmlEngine;
class ScreenFeedback;

// Everything the Devices screens use, handed to each controller as its
// required `services` property: the root builds one over the real services
// (QML takes it from create()), tests build one over fakes. A piece left null
// is a feature the screen goes without. The signals say when what the pieces
// answer changed.
class APP_EXPORT DevicesServices : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    struct Parts {
        DeviceDiscoveryGateway* discovery = nullptr;
        DeviceConnectionGateway* connection = nullptr;
        DeviceListStore* store = nullptr;
        DacGateway* dac = nullptr;
        NowPlayingSource* nowPlaying = nullptr;
        ScreenFeedback* feedback = nullptr;
        MultiRoomProvider* multiRoom = nullptr;
        DacDeviceProvider* dacProvider = nullptr;
        DacVolumeProvider* dacVolume = nullptr;
        ConnectionDiagnosticSheetHost* diagnosticSheet = nullptr;
    };

    DevicesServices(Parts parts, Clock& clock, QObject* parent = nullptr);
    static DevicesServices* create(QQmlEngine*, QJSEngine*);

    const Parts& parts() const { return m_parts; }
    DeviceDiscoveryGateway* discovery() const { return m_parts.discovery; }
    DeviceConnectionGateway* connection() const { return m_parts.connection; }
    DeviceListStore* store() const { return m_parts.store; }
    DacGateway* dac() const { return m_parts.dac; }
    NowPlayingSource* nowPlaying() const { return m_parts.nowPlaying; }
    ScreenFeedback* feedback() const { return m_parts.feedback; }
    MultiRoomProvider* multiRoom() const { return m_parts.multiRoom; }
    DacDeviceProvider* dacProvider() const { return m_parts.dacProvider; }
    DacVolumeProvider* dacVolume() const { return m_parts.dacVolume; }
    ConnectionDiagnosticSheetHost* diagnosticSheet() const { return m_parts.diagnosticSheet; }
    Clock& clock() const { return m_clock; }

signals:
    // The session changed: current device, link state, discovery or scanning.
    void sessionChanged();
    void nowPlayingChanged();
    void dacChanged();

private:
    Parts m_parts;
    Clock& m_clock;
};
