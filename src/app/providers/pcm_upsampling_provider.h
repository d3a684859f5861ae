#pragma once
#include "app_export.h"
#include "data/models/device/pcm_upsampling_settings.h"
#include <QCoroTask>
#include <QObject>
#include <QVariantMap>
#include <optional>
#include <qqmlregistration.h>

class DeviceSettingsProvider;
class QJSEngine;
class QQmlEngine;

// The player's PCM upsampling (mode, factor, algorithm). Follows the settings
// provider's binding and forgets what it read when the player's link goes.
class APP_EXPORT PcmUpsamplingProvider : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // mode, factor, algorithm; empty while unknown.
    Q_PROPERTY(QVariantMap settings READ settingsForQml NOTIFY changed)
    Q_PROPERTY(bool reading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool busy READ isBusy NOTIFY changed)

public:
    explicit PcmUpsamplingProvider(DeviceSettingsProvider& settings, QObject* parent = nullptr);
    static PcmUpsamplingProvider* create(QQmlEngine*, QJSEngine*);

    const std::optional<PcmUpsamplingSettings>& settings() const { return m_settings; }
    std::optional<bool> available() const { return m_available; }
    bool isLoading() const { return m_isLoading; }
    bool isSaving() const { return m_isSaving; }
    bool isBusy() const { return m_isLoading || m_isSaving; }
    QVariantMap settingsForQml() const;

    QCoro::Task<bool> refresh();
    // The key and value are the upsampling page's own, passed through unchanged.
    QCoro::Task<bool> setOption(QString key, QString value);
    Q_INVOKABLE void reload();

signals:
    void changed();

private:
    void forget();
    void notify();

    DeviceSettingsProvider& m_device;
    std::optional<PcmUpsamplingSettings> m_settings;
    std::optional<bool> m_available;
    bool m_isLoading = false;
    bool m_isSaving = false;
    quint64 m_generation = 0;
};
