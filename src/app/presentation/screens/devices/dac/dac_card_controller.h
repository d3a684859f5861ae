/*
 * Declares the object a DAC card binds to, with writable properties for the entry and read-only
 * ones derived from it and from the providers. Properties that notify through entryChanged depend
 * on the entry alone, while those on stateChanged can also move with the provider or a drag. A new
 * property has to name the signal that covers everything its getter reads, or its binding goes
 * stale. The providers are reached through the services object, which QML is required to set.
 */
#pragma once
#include "app_export.h"
#include "data/models/device/service_info.h"
#include <QColor>
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <memory>
#include <qqmlregistration.h>

class DacDeviceProvider;
class DacVolumeProvider;
class DevicesServices;
// DevicesServices is only forward declared here, but moc needs the complete type for a pointer
// property. This puts the include into the generated code instead of into every user of this
// header.
Q_MOC_INCLUDE("presentation/screens/devices/devices_services.h")

// One DAC card of the Devices tab: what it shows of the entry and of the DAC
// service, the volume drag, and the mute and volume commands with their
// failure toasts. The card QML sets the entry and binds.
class APP_EXPORT DacCardController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY entryChanged)
    Q_PROPERTY(QString address READ address WRITE setAddress NOTIFY entryChanged)
    Q_PROPERTY(int port READ port WRITE setPort NOTIFY entryChanged)
    Q_PROPERTY(QString model READ model WRITE setModel NOTIFY entryChanged)
    Q_PROPERTY(QString serial READ serial WRITE setSerial NOTIFY entryChanged)
    Q_PROPERTY(QVariantMap attributes READ attributes WRITE setAttributes NOTIFY entryChanged)
    Q_PROPERTY(bool online READ online WRITE setOnline NOTIFY entryChanged)

    Q_PROPERTY(QString displayName READ displayName NOTIFY entryChanged)
    Q_PROPERTY(QString modelName READ modelName NOTIFY entryChanged)
    Q_PROPERTY(bool showModelOnIdle READ showModelOnIdle NOTIFY entryChanged)
    Q_PROPERTY(QString imageSource READ imageSource NOTIFY entryChanged)
    Q_PROPERTY(QString status READ status NOTIFY stateChanged)
    Q_PROPERTY(QColor statusColor READ statusColor NOTIFY stateChanged)
    Q_PROPERTY(bool connected READ connected NOTIFY stateChanged)
    Q_PROPERTY(bool connecting READ connecting NOTIFY stateChanged)
    Q_PROPERTY(bool muted READ muted NOTIFY stateChanged)
    Q_PROPERTY(double volume READ volume NOTIFY stateChanged)
    Q_PROPERTY(QString volumeLabel READ volumeLabel NOTIFY stateChanged)
    Q_PROPERTY(bool dragging READ dragging NOTIFY stateChanged)
    Q_PROPERTY(QString settingsPageKey READ settingsPageKey NOTIFY entryChanged)
    Q_PROPERTY(DevicesServices* services READ services WRITE setServices NOTIFY servicesChanged REQUIRED)

public:
    // How long a failure toast stays requested, in milliseconds.
    static constexpr qint64 kToastMs = 2000;
    // The fallback for a failed volume command, shown when the provider gives no reason or reports
    // a cancelled step.
    static inline const QString kVolumeFailed = QStringLiteral("DAC音量控制失败");
    // The same fallback for a failed mute command.
    static inline const QString kMuteFailed = QStringLiteral("DAC静音控制失败");

    explicit DacCardController(QObject* parent = nullptr);
    // The DAC service (its provider) and the toasts.
    DevicesServices* services() const;
    // Also rebinds the two provider pointers, so they change together with the services; null
    // clears all three.
    void setServices(DevicesServices* services);

    QString name() const { return m_entry.name; }
    void setName(const QString& v);
    QString address() const { return m_entry.address; }
    void setAddress(const QString& v);
    int port() const { return int(m_entry.port); }
    void setPort(int v);
    // QML sees an absent model as an empty string, and setModel() maps the empty string back to
    // absent, so the value survives a round trip.
    QString model() const { return m_entry.model.value_or(QString()); }
    void setModel(const QString& v);
    QString serial() const { return m_entry.sn.value_or(QString()); }
    void setSerial(const QString& v);
    QVariantMap attributes() const;
    void setAttributes(const QVariantMap& v);
    bool online() const { return m_entry.isOnline; }
    void setOnline(bool v);
    const ServiceInfo& entry() const { return m_entry; }

    QString displayName() const;
    QString modelName() const;
    bool showModelOnIdle() const;
    QString imageSource() const;
    // "configured", "online" or "offline".
    QString status() const;
    QColor statusColor() const;
    bool connected() const;
    bool connecting() const;
    bool muted() const;
    double volume() const;
    QString volumeLabel() const;
    bool dragging() const { return m_dragging; }
    QString settingsPageKey() const;

    // Nothing is sent while dragging; the end sends the volume once.
    Q_INVOKABLE void beginVolumeDrag(double value);
    // Ignored unless beginVolumeDrag() was accepted first.
    Q_INVOKABLE void updateVolumeDrag(double value);
    Q_INVOKABLE void endVolumeDrag(double value);
    Q_INVOKABLE void toggleMute();

    // The commands may outlive the card: they finish quietly when it is gone, when there is no
    // volume provider, or when the command succeeds.
    QCoro::Task<> setVolume(double value);
    QCoro::Task<> setMuted(bool muted);

signals:
    void servicesChanged();
    // For readers of the entry. Setters emit it only when the stored value really changes, which
    // keeps two-way bindings from looping.
    void entryChanged();
    // For readers of provider or drag state, and of entry fields that influence the status.
    void stateChanged();

private:
    // Shows the toast for a failed command; does nothing without a feedback object.
    void failed(const QString& fallback);

    ServiceInfo m_entry;
    // The card does not own these three. Each QPointer turns null when its object is destroyed, so
    // every use has to test it first.
    QPointer<DacDeviceProvider> m_provider;
    QPointer<DacVolumeProvider> m_volume;
    QPointer<DevicesServices> m_services;
    bool m_dragging = false;
    // Read only while m_dragging is true, and already clamped to 0…100 when stored.
    double m_dragValue = 50;
    // Its lifetime is the message, not its value: this is the sole owner, so weak copies held by
    // pending commands expire when the card is destroyed. Handing out a shared copy would defeat
    // that check.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
