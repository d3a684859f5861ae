#pragma once
#include "app_export.h"
#include "providers/device_settings_provider.h"
#include "providers/mdns_device_provider.h"
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <optional>
#include <qqmlregistration.h>

class Clock;

// What the device information page shows, from the about and network
// sections the settings provider holds; fallbacks while nothing was read.
// Renaming: the name is checked here, sent through the settings provider,
// and shown only once the player confirmed it.
class APP_EXPORT DeviceInfoController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DeviceSettingsProvider* settings READ settings WRITE setSettings NOTIFY settingsChanged REQUIRED)
    // Null: a confirmed name stays on this page and in the settings held.
    Q_PROPERTY(MdnsDeviceProvider* devices READ devices WRITE setDevices NOTIFY settingsChanged)
    // The catalogue's "unknown" in the current language.
    Q_PROPERTY(QString unknownText READ unknownText WRITE setUnknownText NOTIFY infoChanged)
    // model, softwareVersion, name, ip, mac, networkKnown, mainChip, decoderConnected,
    // soundChip, decoderChip, storage, ram, image (a qrc URL of the model family's
    // picture). An empty ip or mac reads "not connected".
    Q_PROPERTY(QVariantMap info READ info NOTIFY infoChanged)
    // The maker's address, shown as text under the cards.
    Q_PROPERTY(QString website READ website CONSTANT)

public:
    // How long after sending a rename the page reads the player's answer.
    static constexpr int kRenameResultDelayMs = 500;

    static QString website() { return QStringLiteral("www.vessany.com"); }
    // What follows a label ("IP", "MAC") before its value: the full-width colon
    // in Chinese and Japanese, ": " elsewhere.
    Q_INVOKABLE static QString labelSeparator(const QString& localeName);
    static QVariantMap infoOf(const std::optional<DeviceSettingsInfo>& settings, const QString& unknown);

    explicit DeviceInfoController(QObject* parent = nullptr);
    explicit DeviceInfoController(Clock& clock, QObject* parent = nullptr);

    DeviceSettingsProvider* settings() const { return m_settings; }
    void setSettings(DeviceSettingsProvider* settings);
    QString unknownText() const { return m_unknown; }
    void setUnknownText(const QString& text);
    QVariantMap info() const { return infoOf(m_settings ? m_settings->settings() : std::nullopt, m_unknown); }
    MdnsDeviceProvider* devices() const { return m_devices; }
    void setDevices(MdnsDeviceProvider* devices);

    // The name the rename dialog opens with.
    Q_INVOKABLE QString currentName() const;
    // Checks `input` and, when it passes, sends it and answers true (the
    // dialog closes); a refusal is told through messageRequested.
    Q_INVOKABLE bool rename(const QString& input);

signals:
    void settingsChanged();
    void infoChanged();
    // A catalogue key to show as a 2 s toast.
    void messageRequested(const QString& key);

private:
    static QCoro::Task<> confirmRename(QPointer<DeviceInfoController> page, QPointer<DeviceSettingsProvider> settings,
                                       QPointer<MdnsDeviceProvider> devices, Clock* clock, QString name);

    QPointer<DeviceSettingsProvider> m_settings;
    Clock& m_clock;
    QPointer<MdnsDeviceProvider> m_devices;
    QMetaObject::Connection m_connection;
    QString m_unknown;
};
