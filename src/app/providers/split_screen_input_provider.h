#pragma once
#include "app_export.h"
#include <QCoroTask>
#include <QObject>
#include <QVariant>
#include <optional>
#include <qqmlregistration.h>

class DeviceSettingsProvider;
class QJSEngine;
class QQmlEngine;

// Whether the player takes the phone's input method on its split screen. The
// flag belongs to the player that answered it: a new binding forgets it.
class APP_EXPORT SplitScreenInputProvider : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Null while unknown.
    Q_PROPERTY(QVariant inputMethod READ inputMethodForQml NOTIFY changed)

public:
    explicit SplitScreenInputProvider(DeviceSettingsProvider& settings, QObject* parent = nullptr);
    static SplitScreenInputProvider* create(QQmlEngine*, QJSEngine*);

    std::optional<bool> inputMethodEnabled() const { return m_enabled; }
    QVariant inputMethodForQml() const { return m_enabled ? QVariant(*m_enabled) : QVariant(); }
    // The cached flag when known, else one read of the device.
    QCoro::Task<std::optional<bool>> getInputMethodStatus();
    QCoro::Task<> updateInputMethod(bool enabled);

    Q_INVOKABLE void requestInputMethodStatus();
    // Shown at once; put back when the player refuses or does not answer.
    Q_INVOKABLE void setInputMethod(bool enabled);

signals:
    void changed();

private:
    void notify();

    DeviceSettingsProvider& m_device;
    std::optional<bool> m_enabled;
};
