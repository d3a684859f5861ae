#pragma once
#include "app_export.h"
#include "providers/device_settings_provider.h"
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <optional>
#include <qqmlregistration.h>

// What the device information page shows, from the about and network
// sections the settings provider holds; fallbacks while nothing was read.
class APP_EXPORT DeviceInfoController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DeviceSettingsProvider* settings READ settings WRITE setSettings NOTIFY settingsChanged REQUIRED)
    // The catalogue's "unknown" in the current language.
    Q_PROPERTY(QString unknownText READ unknownText WRITE setUnknownText NOTIFY infoChanged)
    // model, softwareVersion, name, ip, mac, networkKnown, mainChip, decoderConnected,
    // soundChip, decoderChip, storage, ram. An empty ip or mac reads "not connected".
    Q_PROPERTY(QVariantMap info READ info NOTIFY infoChanged)

public:
    static QVariantMap infoOf(const std::optional<DeviceSettingsInfo>& settings, const QString& unknown);

    explicit DeviceInfoController(QObject* parent = nullptr);

    DeviceSettingsProvider* settings() const { return m_settings; }
    void setSettings(DeviceSettingsProvider* settings);
    QString unknownText() const { return m_unknown; }
    void setUnknownText(const QString& text);
    QVariantMap info() const { return infoOf(m_settings ? m_settings->settings() : std::nullopt, m_unknown); }

signals:
    void settingsChanged();
    void infoChanged();

private:
    QPointer<DeviceSettingsProvider> m_settings;
    QMetaObject::Connection m_connection;
    QString m_unknown;
};
