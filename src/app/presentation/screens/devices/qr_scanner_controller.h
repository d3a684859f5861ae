/*
 * Declares the state object of a pairing page that QML drives through invokable calls and reads
 * back through properties. Page state sits in one permission value, one busy flag, one optional
 * code and one error text, and its properties share the stateChanged signal, so a change to one
 * makes QML read them all again. Whether the info card or the error shows is worked out from the
 * code and the text, not stored apart. The scanner and the connect flow are constant properties,
 * while the services object comes from the page and is required.
 */
#pragma once
#include "app_export.h"
#include "presentation/screens/devices/qr_pairing_code.h"
#include <QObject>
#include <QPointer>
#include <functional>
#include <qqmlregistration.h>

class DeviceConnectFlow;
class QrCameraScanner;

// The QR pairing page: camera availability, one code at a time, the device
// it names, and the connect that follows.
class DevicesServices;
// DevicesServices is only forward declared here; this has moc's own output include the full type,
// which the property's pointer type needs, without loading it on each file that includes this
// header.
Q_MOC_INCLUDE("presentation/screens/devices/devices_services.h")
class APP_EXPORT QrScannerController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Permission permission READ permission NOTIFY stateChanged)
    Q_PROPERTY(bool processing READ processing NOTIFY stateChanged)
    Q_PROPERTY(bool infoVisible READ infoVisible NOTIFY stateChanged)
    Q_PROPERTY(QString infoName READ infoName NOTIFY stateChanged)
    Q_PROPERTY(QString infoIp READ infoIp NOTIFY stateChanged)
    Q_PROPERTY(QString infoModel READ infoModel NOTIFY stateChanged)
    Q_PROPERTY(bool errorVisible READ errorVisible NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
    Q_PROPERTY(QrCameraScanner* scanner READ scanner CONSTANT)
    Q_PROPERTY(DeviceConnectFlow* connectFlow READ connectFlow CONSTANT)
    Q_PROPERTY(DevicesServices* services READ services WRITE setServices NOTIFY servicesChanged REQUIRED)

public:
    // Qt 6.4 has no permission API: a listed camera counts as granted, none as restricted.
    enum class Permission { Checking, Granted, Restricted };
    Q_ENUM(Permission)

    explicit QrScannerController(QObject* parent = nullptr);
    ~QrScannerController() override;
    DevicesServices* services() const;
    void setServices(DevicesServices* services);
    // Tests decide whether a camera is there.
    void setCameraCheck(std::function<bool()> check) { m_cameraCheck = std::move(check); }

    Permission permission() const { return m_permission; }
    bool processing() const { return m_processing; }
    // Visible exactly while a code is held, so setting or clearing m_info is what opens or closes
    // the card.
    bool infoVisible() const { return m_info.has_value(); }
    QString infoName() const;
    // With no code held this gives an empty string, as reading an empty optional would be
    // undefined.
    QString infoIp() const { return m_info ? m_info->ip : QString(); }
    QString infoModel() const { return m_info ? m_info->deviceModel : QString(); }
    // The text is also the flag: an error with an empty message would not show.
    bool errorVisible() const { return !m_error.isEmpty(); }
    QString errorMessage() const { return m_error; }
    QrCameraScanner* scanner() const { return m_scanner; }
    DeviceConnectFlow* connectFlow() const { return m_connectFlow; }

    Q_INVOKABLE void checkPermissionAndStartScan();
    Q_INVOKABLE void foundBarcode(const QString& text);
    Q_INVOKABLE void cancelInfo();
    Q_INVOKABLE void connectFromInfo();
    Q_INVOKABLE void retryAfterError();
    Q_INVOKABLE void appHidden();
    Q_INVOKABLE void appResumed();

signals:
    void servicesChanged();
    void stateChanged();
    // A light tap: the code was not a pairing code.
    void hapticTap();
    void closePage();

private:
    void resumeScanning();

    std::function<bool()> m_cameraCheck;
    // Not owned: the pointer turns null by itself when the services object is destroyed.
    QPointer<DevicesServices> m_services;
    QrCameraScanner* m_scanner = nullptr;
    DeviceConnectFlow* m_connectFlow = nullptr;
    Permission m_permission = Permission::Checking;
    bool m_processing = false;
    std::optional<QrPairingCode> m_info;
    QString m_error;
};
