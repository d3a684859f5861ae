#pragma once
#include "app_export.h"
#include "providers/device_settings_provider.h"
#include <QObject>
#include <QPointer>
#include <qqmlregistration.h>

// The upsampling page's one action: send an option and say when the player
// did not take it. Everything shown is the provider's.
class APP_EXPORT PcmUpsamplingController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DeviceSettingsProvider* settings READ settings WRITE setSettings NOTIFY settingsChanged REQUIRED)

public:
    explicit PcmUpsamplingController(QObject* parent = nullptr);

    DeviceSettingsProvider* settings() const { return m_settings; }
    void setSettings(DeviceSettingsProvider* settings);

    Q_INVOKABLE void select(const QString& key, const QString& value);

signals:
    void settingsChanged();
    void selectFailed();

private:
    QPointer<DeviceSettingsProvider> m_settings;
};
