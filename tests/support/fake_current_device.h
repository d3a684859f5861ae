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
    void move(DeviceLinkState next, quint64 generation) {
        link = next;
        device.generation = generation;
        emit changed();
    }
signals:
    void changed();
};
