#pragma once
#include "data/services/session/current_device.h"
#include "data/services/session/device_link.h"
#include <QMetaObject>
#include <functional>

class QObject;

// What the commands, the API transport, multi-room and the foreground poll
// read of the session: the current player and its link. The session is the
// app's one; tests may give a fake.
class CurrentDeviceSource {
public:
    virtual ~CurrentDeviceSource() = default;
    virtual CurrentDevice currentDeviceValue() const = 0;
    // The current player's address; empty without one.
    virtual QString currentDeviceAddress() const = 0;
    virtual DeviceLinkState linkState() const = 0;
    // Calls `onChange` (in `context`'s thread, until it goes) whenever the
    // device or its link changes.
    virtual QMetaObject::Connection observeCurrentDevice(QObject* context, std::function<void()> onChange) = 0;
};
