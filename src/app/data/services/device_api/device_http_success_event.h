#pragma once
#include <QMetaType>
#include <QString>

// Evidence that the current device answered a business request.
struct DeviceHttpSuccessEvent {
    QString host;
    int port = 0;
    QString path;
    quint64 deviceEndpointGeneration = 0;
};
Q_DECLARE_METATYPE(DeviceHttpSuccessEvent)
