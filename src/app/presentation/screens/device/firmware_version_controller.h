#pragma once
#include "app_export.h"
#include "providers/device_settings_provider.h"
#include <QObject>
#include <QPointer>
#include <optional>
#include <qqmlregistration.h>

// The firmware page's two values: the player's current version and whether
// it reports a newer one (the newer number itself is never shown).
class APP_EXPORT FirmwareVersionController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DeviceSettingsProvider* settings READ settings WRITE setSettings NOTIFY settingsChanged REQUIRED)
    // The catalogue's "unknown" in the current language: a player may report it literally.
    Q_PROPERTY(QString unknownText READ unknownText WRITE setUnknownText NOTIFY versionsChanged)
    Q_PROPERTY(QString currentVersion READ currentVersion NOTIFY versionsChanged)
    Q_PROPERTY(bool newVersionAvailable READ newVersionAvailable NOTIFY versionsChanged)

public:
    struct Versions {
        QString current;
        bool newer = false;
        bool operator==(const Versions&) const = default;
    };
    // Current: the software version, else the firmware version, else `unknown`.
    static Versions versionsOf(const std::optional<DeviceSettingsInfo>& settings, const QString& unknown);

    explicit FirmwareVersionController(QObject* parent = nullptr);

    DeviceSettingsProvider* settings() const { return m_settings; }
    void setSettings(DeviceSettingsProvider* settings);
    QString unknownText() const { return m_unknown; }
    void setUnknownText(const QString& text);
    QString currentVersion() const { return current().current; }
    bool newVersionAvailable() const { return current().newer; }

signals:
    void settingsChanged();
    void versionsChanged();

private:
    Versions current() const { return versionsOf(m_settings ? m_settings->settings() : std::nullopt, m_unknown); }

    QPointer<DeviceSettingsProvider> m_settings;
    QMetaObject::Connection m_connection;
    QString m_unknown;
};
