#pragma once
#include "app_export.h"
#include "presentation/screens/dac/dac_home_rules.h"
#include "providers/dac_device_provider.h"
#include "providers/dac_inputs_provider.h"
#include "providers/dac_playback_provider.h"
#include "providers/dac_volume_provider.h"
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <optional>
#include <qqmlregistration.h>

// The DAC home page: the connected DAC's format, Bluetooth status, input and
// output cards and volume bar, read from the DAC provider; the page's own
// in-flight values (a dragged volume, an output switch) live here.
class APP_EXPORT DacHomeController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DacDeviceProvider* dac READ dac WRITE setDac NOTIFY collaboratorsChanged REQUIRED)
    Q_PROPERTY(DacInputsProvider* dacInputs READ dacInputs WRITE setDacInputs NOTIFY collaboratorsChanged REQUIRED)
    Q_PROPERTY(DacPlaybackProvider* dacPlayback READ dacPlayback WRITE setDacPlayback NOTIFY collaboratorsChanged REQUIRED)
    Q_PROPERTY(DacVolumeProvider* dacVolume READ dacVolume WRITE setDacVolume NOTIFY collaboratorsChanged REQUIRED)
    // The user's language, for the UI text gate.
    Q_PROPERTY(QString localeName READ localeName WRITE setLocaleName NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString formatText READ formatText NOTIFY changed)
    Q_PROPERTY(QString rateText READ rateText NOTIFY changed)
    Q_PROPERTY(QString unitText READ unitText NOTIFY changed)
    Q_PROPERTY(bool bluetoothConnected READ bluetoothConnected NOTIFY changed)
    Q_PROPERTY(QString bluetoothText READ bluetoothText NOTIFY changed)
    Q_PROPERTY(QString inputTitle READ inputTitle NOTIFY changed)
    Q_PROPERTY(QString inputValue READ inputValue NOTIFY changed)
    Q_PROPERTY(QString inputIcon READ inputIcon NOTIFY changed)
    Q_PROPERTY(QString outputTitle READ outputTitle NOTIFY changed)
    Q_PROPERTY(QString outputValue READ outputValue NOTIFY changed)
    Q_PROPERTY(QString outputIcon READ outputIcon NOTIFY changed)
    Q_PROPERTY(QString outputSheetTitle READ outputSheetTitle NOTIFY changed)
    Q_PROPERTY(QString inputSheetTitle READ inputSheetTitle NOTIFY changed)
    // The open input sheet's rows (fixed while it is open): label, icon, selected, busy.
    Q_PROPERTY(QVariantList inputOptions READ inputOptions NOTIFY changed)
    // One map per row: label, icon, selected, busy.
    Q_PROPERTY(QVariantList outputOptions READ outputOptions NOTIFY changed)
    Q_PROPERTY(double volume READ volume NOTIFY changed)
    Q_PROPERTY(QString dbLabel READ dbLabel NOTIFY changed)
    Q_PROPERTY(bool muted READ muted NOTIFY changed)

public:
    explicit DacHomeController(QObject* parent = nullptr);

    DacDeviceProvider* dac() const { return m_dac; }
    void setDac(DacDeviceProvider* dac);
    DacInputsProvider* dacInputs() const { return m_inputs; }
    void setDacInputs(DacInputsProvider* inputs);
    DacPlaybackProvider* dacPlayback() const { return m_playback; }
    void setDacPlayback(DacPlaybackProvider* playback);
    DacVolumeProvider* dacVolume() const { return m_volume; }
    void setDacVolume(DacVolumeProvider* volume);
    QString localeName() const { return m_localeName; }
    void setLocaleName(const QString& name);

    QString title() const;
    QString formatText() const;
    QString rateText() const;
    QString unitText() const;
    bool bluetoothConnected() const;
    QString bluetoothText() const;
    QString inputTitle() const { return gate(QStringLiteral("输入源")); }
    QString inputValue() const;
    QString inputIcon() const;
    QString outputTitle() const { return gate(QStringLiteral("输出端口")); }
    QString outputValue() const;
    QString outputIcon() const;
    QString outputSheetTitle() const { return gate(QStringLiteral("输出端口选择")); }
    QVariantList outputOptions() const;
    QString inputSheetTitle() const { return gate(QStringLiteral("输入源选择")); }
    QVariantList inputOptions() const;
    double volume() const;
    QString dbLabel() const;
    bool muted() const;

    // A drag moves the bar only; its end writes the volume once.
    Q_INVOKABLE void dragVolume(double value);
    Q_INVOKABLE void commitVolume(double value);
    Q_INVOKABLE void toggleMuted();
    // The output sheet's row `index` (rca, xlr, xlr+rca); ignored while a switch runs.
    Q_INVOKABLE void chooseOutput(int index);
    // The input card: reads the DAC's source list when there is none yet,
    // then opens the sheet, or says there is nothing to switch to.
    Q_INVOKABLE void openInputSources();
    // The input sheet's row `index`; ignored while a switch runs.
    Q_INVOKABLE void chooseInput(int index);

signals:
    void collaboratorsChanged();
    void changed();
    // A short message for the page's snack bar.
    void message(const QString& text);
    // The output switch succeeded: the sheet closes.
    void outputChosen();
    void inputSheetRequested();
    void inputChosen();

private:
    void refreshOnOpen();
    QString gate(const QString& text) const;
    const DacPlaybackState& state() const;
    QList<DacSourceMode> modes() const;
    QCoro::Task<> runVolume(double value);
    QCoro::Task<> runOutput(DacOutputPort port);
    QCoro::Task<> runOpenInputs();
    QCoro::Task<> runInput(qint64 key);

    QPointer<DacDeviceProvider> m_dac;
    QPointer<DacInputsProvider> m_inputs;
    QPointer<DacPlaybackProvider> m_playback;
    QPointer<DacVolumeProvider> m_volume;
    QString m_localeName;
    std::optional<double> m_pendingVolume;
    quint64 m_volumeSerial = 0;
    std::optional<DacOutputPort> m_switchingOutput;
    QList<DacHomeRules::InputOption> m_inputSheet;
    std::optional<qint64> m_switchingSource;
};
