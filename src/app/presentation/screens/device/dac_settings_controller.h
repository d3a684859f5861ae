#pragma once
#include "app_export.h"
#include "providers/dac_device_provider.h"
#include "providers/dac_inputs_provider.h"
#include "providers/dac_settings_provider.h"
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <memory>
#include <qqmlregistration.h>

class Clock;

// The DAC settings page: one settings provider for the visit, the page shown
// (main, network, Bluetooth, device information), every text it shows (the
// app's own literals passed through the UI text gate), and the outcomes of
// rename and the firmware check as the messages the page shows.
class APP_EXPORT DacSettingsController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DacDeviceProvider* dac READ dac WRITE setDac NOTIFY collaboratorsChanged REQUIRED)
    // The receiver's live Bluetooth state.
    Q_PROPERTY(DacInputsProvider* dacInputs READ dacInputs WRITE setDacInputs NOTIFY collaboratorsChanged REQUIRED)
    // The user's language, for the gate.
    Q_PROPERTY(QString localeName READ localeName WRITE setLocaleName NOTIFY changed)
    // The catalogue's word for a value the DAC did not report.
    Q_PROPERTY(QString unknownText READ unknownText WRITE setUnknownText NOTIFY changed)
    Q_PROPERTY(QString page READ page NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    // Label and value texts by id, already gated where the page gates them.
    Q_PROPERTY(QVariantMap texts READ texts NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool bluetoothEnabled READ bluetoothEnabled NOTIFY changed)
    Q_PROPERTY(bool signalKnown READ signalKnown NOTIFY changed)
    Q_PROPERTY(bool checkingFirmware READ checkingFirmware NOTIFY changed)
    Q_PROPERTY(bool savingName READ savingName NOTIFY changed)
    Q_PROPERTY(QString deviceName READ deviceName NOTIFY changed)

public:
    explicit DacSettingsController(QObject* parent = nullptr);
    explicit DacSettingsController(Clock& clock, QObject* parent = nullptr);
    ~DacSettingsController() override;

    DacDeviceProvider* dac() const { return m_dac; }
    void setDac(DacDeviceProvider* dac);
    DacInputsProvider* dacInputs() const { return m_inputs; }
    void setDacInputs(DacInputsProvider* inputs);
    QString localeName() const { return m_localeName; }
    void setLocaleName(const QString& name);
    QString unknownText() const { return m_unknownText; }
    void setUnknownText(const QString& text);
    QString page() const { return m_page; }
    QString title() const;
    QVariantMap texts() const;
    bool loading() const { return m_settings && m_settings->state().isLoading; }
    bool bluetoothEnabled() const { return m_settings && m_settings->state().bluetoothEnabled; }
    bool signalKnown() const { return m_settings && m_settings->state().signalStrength != DacSettingsState::kUnknown; }
    bool checkingFirmware() const { return m_settings && m_settings->isCheckingFirmwareUpdate(); }
    bool savingName() const { return m_settings && m_settings->state().isSavingName; }
    QString deviceName() const { return m_settings ? m_settings->state().deviceName : QString(); }
    DacSettingsProvider* settings() const { return m_settings.get(); }

    // The DAC as the Devices tab's card gives it: name, address, port, model, serial, attributes.
    Q_INVOKABLE void load(const QVariantMap& device);
    Q_INVOKABLE void showPage(const QString& page);
    // Back: another page returns to the main one (true); on the main page the caller leaves (false).
    Q_INVOKABLE bool back();
    Q_INVOKABLE void rename(const QString& name);
    Q_INVOKABLE void checkFirmware();
    Q_INVOKABLE void answerFirmwareDialog(bool update);

    // The gated message of a firmware check's outcome, or none for an update
    // on offer (the dialog opens instead).
    static std::optional<QString> firmwareCheckMessage(const std::optional<DacFirmwareUpdateInfo>& result,
                                                       const std::optional<QString>& error);
    QString gate(const QString& text) const;

signals:
    void collaboratorsChanged();
    void changed();
    void message(const QString& text);
    void renamed();
    void renameFailed(const QString& text);
    // Title and notice gated; the version (empty: unknown) and summary as the DAC gave them.
    void firmwareDialogRequested(const QString& title, const QString& version, const QString& summary,
                                 const QString& notice);

private:
    // What the connected DAC reports live, when it is the DAC shown.
    struct LiveValues {
        std::optional<QString> bluetoothText;
        std::optional<QString> firmwareVersion;
        std::optional<QString> modelName;
    };
    LiveValues liveValues() const;
    void rebuildProvider();

    QPointer<DacDeviceProvider> m_dac;
    QPointer<DacInputsProvider> m_inputs;
    Clock& m_clock;
    std::unique_ptr<DacSettingsProvider> m_settings;
    QString m_localeName;
    QString m_unknownText;
    QString m_page = QStringLiteral("main");
    std::optional<QVariantMap> m_pendingDevice;
};
