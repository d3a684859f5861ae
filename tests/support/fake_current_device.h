#pragma once
#include "data/services/session/current_device_source.h"
#include <QObject>

// The session as its readers see it: one player whose link the test moves.
class FakeCurrentDevice : public QObject, public CurrentDeviceSource {
    Q_OBJECT
public:
    CurrentDevice device;
    DeviceLinkState link = DeviceLinkState::online;

    CurrentDevice currentDeviceValue() const override { return device; }
    QString currentDeviceAddress() const override { return device.address; }
    DeviceLinkState linkState() const override { return link; }
    QMetaObject::Connection observeCurrentDevice(QObject* context, std::function<void()> onChange) override {
        return connect(this, &FakeCurrentDevice::changed, context, std::move(onChange));
    }
    // Makes a player current as the session does: a new endpoint every time.
    void setPlayer(const QString& name, const QString& address, int port, const QString& serial = {}) {
        device.name = name;
        device.address = address;
        device.port = port;
        device.serial = serial.isEmpty() ? std::nullopt : std::optional<QString>(serial);
        ++device.endpointGeneration;
        emit changed();
    }
    void clearPlayer() {
        device.name.clear();
        device.address.clear();
        device.port = 0;
        device.serial.reset();
        ++device.endpointGeneration;
        emit changed();
    }
    void move(DeviceLinkState next, quint64 generation) {
        link = next;
        device.generation = generation;
        emit changed();
    }
signals:
    void changed();
};
