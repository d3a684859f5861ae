#pragma once
#include "app_export.h"
#include <QObject>
#include <QPointer>
#include <qqmlregistration.h>

class DevicesServices;
Q_MOC_INCLUDE("presentation/screens/devices/devices_services.h")

// The first-run add page: remembers that it was passed once, so the Devices
// tab's add action goes straight to the model selection afterwards.
class APP_EXPORT DeviceAddInitialController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DevicesServices* services READ services WRITE setServices NOTIFY servicesChanged REQUIRED)

public:
    explicit DeviceAddInitialController(QObject* parent = nullptr);
    DevicesServices* services() const;
    void setServices(DevicesServices* services);

    Q_INVOKABLE void markSeen();
    Q_INVOKABLE bool hasSeen() const;

signals:
    void servicesChanged();

private:
    QPointer<DevicesServices> m_services;
};
