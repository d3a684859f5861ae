#pragma once
#include "app_export.h"
#include "data/models/device/service_info.h"
#include "presentation/screens/devices/discovered_device_list_model.h"
#include <QCoroTask>
#include <QObject>
#include <QStringList>
#include <QPointer>
#include <memory>
#include <optional>
#include <qqmlregistration.h>

class Clock;
class ClockTimer;
class DeviceConnectFlow;
class DeviceDiscoveryGateway;
class DevicesServices;
Q_MOC_INCLUDE("presentation/screens/devices/devices_services.h")
class S;

// The device search page: its own discovery under a scan lease of the
// session, the searching step (at least 3 s, at most 20 s), the merged and
// de-duplicated list with a stable order and a default selection, and the
// manual selection lease that keeps automatic connections back meanwhile.
class APP_EXPORT DeviceSearchController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Step step READ step NOTIFY stepChanged)
    Q_PROPERTY(bool searching READ searching NOTIFY stepChanged)
    Q_PROPERTY(DiscoveredDeviceListModel* devices READ devices CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY listChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY listChanged)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY listChanged)
    Q_PROPERTY(bool scanning READ scanning NOTIFY scanningChanged)
    Q_PROPERTY(DeviceConnectFlow* connectFlow READ connectFlow CONSTANT)
    // The model category chosen before the search; the no-devices view draws its picture.
    Q_PROPERTY(QString selectedDeviceModel READ selectedDeviceModel WRITE setSelectedDeviceModel NOTIFY selectedDeviceModelChanged)
    Q_PROPERTY(QString noDevicesPicture READ noDevicesPicture NOTIFY selectedDeviceModelChanged)
    // What stands in when a picture does not load: the default player model's for
    // the no-devices view, the generic player for a result card.
    Q_PROPERTY(QString noDevicesFallbackPicture READ noDevicesFallbackPicture CONSTANT)
    Q_PROPERTY(QString cardFallbackPicture READ cardFallbackPicture CONSTANT)
    Q_PROPERTY(DevicesServices* services READ services WRITE setServices NOTIFY servicesChanged REQUIRED)

public:
    enum class Step { searching, results };
    Q_ENUM(Step)

    static constexpr qint64 kFirstCheckMs = 3'000;
    static constexpr qint64 kRecheckMs = 200;
    static constexpr qint64 kSearchLimitMs = 20'000;

    // "sn:" + upper-cased trimmed serial, else "ip:" + trimmed address.
    static QString displayKey(const ServiceInfo& device);
    static QString listSignature(const QList<ServiceInfo>& devices);
    // The shown list: one entry per serial and per address, serials differing
    // only in case or blanks collapse to the later one, and `order` keeps the
    // places of entries that stay.
    static QList<ServiceInfo> mergeForDisplay(const QList<ServiceInfo>& devices, QStringList& order);

    // QML's constructor runs on the clock the root serves to pages.
    explicit DeviceSearchController(QObject* parent = nullptr);
    explicit DeviceSearchController(Clock& clock, QObject* parent = nullptr);
    ~DeviceSearchController() override;
    DevicesServices* services() const;
    void setServices(DevicesServices* services);

    Step step() const { return m_step; }
    bool searching() const { return m_step == Step::searching; }
    DiscoveredDeviceListModel* devices() { return &m_model; }
    int count() const { return int(m_model.devices().size()); }
    int selectedIndex() const;
    bool hasSelection() const { return m_selected.has_value(); }
    bool scanning() const;
    DeviceConnectFlow* connectFlow() const { return m_connectFlow; }
    std::optional<ServiceInfo> selectedDevice() const { return m_selected; }
    QString selectedDeviceModel() const { return m_selectedDeviceModel; }
    void setSelectedDeviceModel(const QString& model);
    QString noDevicesPicture() const;
    static QString noDevicesFallbackPicture();
    static QString cardFallbackPicture();

    // After the page's first frame: takes the selection lease and searches.
    Q_INVOKABLE void pageShown();
    Q_INVOKABLE void restartSearch() { startSearching(std::nullopt); }
    Q_INVOKABLE void select(int index);
    Q_INVOKABLE void appHidden();
    Q_INVOKABLE void appResumed();
    // The connect button: a toast without a selection.
    Q_INVOKABLE void connectSelected();
    // The manual sheet's Add: empty text when the connect started, else the error to show.
    Q_INVOKABLE QString submitManualAddress(const QString& typed);
    Q_INVOKABLE QString filterTypedAddress(const QString& text) const;
    // The network detection entry: false (and a toast) without a selection.
    Q_INVOKABLE bool canRunNetworkDetection();
    Q_INVOKABLE QString selectedName() const { return m_selected ? m_selected->name : QString(); }
    Q_INVOKABLE QString selectedAddress() const { return m_selected ? m_selected->address : QString(); }
    Q_INVOKABLE int selectedPort() const { return m_selected ? int(m_selected->httpPort()) : 0; }

signals:
    void servicesChanged();
    void stepChanged();
    void listChanged();
    void scanningChanged();
    void selectedDeviceModelChanged();

private:
    void startSearching(std::optional<ServiceInfo> preferred);
    QCoro::Task<> claimScan(quint64 generation, std::optional<ServiceInfo> preferred);
    void scheduleResultTransition(quint64 generation, qint64 delayMs, std::optional<ServiceInfo> preferred);
    void checkResults(quint64 generation, std::optional<ServiceInfo> preferred);
    Q_SLOT void onSessionChanged();
    void refreshList();
    void setSelected(std::optional<ServiceInfo> device);
    void stopScan(const QString& reason);
    void cancelTimers();
    S catalogue() const;

    DeviceDiscoveryGateway* discovery() const;

    QPointer<DevicesServices> m_services;
    DiscoveredDeviceListModel m_model;
    DeviceConnectFlow* m_connectFlow = nullptr;
    Step m_step = Step::searching;
    std::optional<ServiceInfo> m_selected;
    QStringList m_displayOrder;
    std::optional<QString> m_listSignature;
    std::unique_ptr<ClockTimer> m_resultTimer;
    std::unique_ptr<ClockTimer> m_timeoutTimer;
    quint64 m_generation = 0;
    std::optional<qint64> m_scanLease;
    bool m_searchTimedOut = false;
    bool m_resumeOnForeground = false;
    std::optional<int> m_selectionLease;
    bool m_disposed = false;
    QString m_selectedDeviceModel;
};
