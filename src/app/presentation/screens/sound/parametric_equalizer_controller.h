#pragma once
#include "app_export.h"
#include "core/async/clock.h"
#include "data/models/sound/eq_editor_snapshot.h"
#include "presentation/screens/sound/peq_response_graph.h"
#include "providers/sound_processing_provider.h"
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <memory>
#include <optional>
#include <utility>
#include <qqmlregistration.h>

class AsyncLatch;

// The shared EQ editor of one mode: a working copy of the player's preset,
// edited through the band, preamp and graph controls and sent 100 ms after
// the last edit with the revision last seen. One apply is in flight at a
// time; edits made meanwhile follow it. The player's own changes arrive by
// the provider's notifications and a 2 s poll.
class APP_EXPORT ParametricEqualizerController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SoundProcessingProvider* sound READ sound WRITE setSound NOTIFY soundChanged REQUIRED)
    Q_PROPERTY(int mode READ modeIndex WRITE setModeIndex NOTIFY viewChanged)  // 0 parametric, 1 graphic
    Q_PROPERTY(bool graphic READ graphic NOTIFY viewChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY viewChanged)
    Q_PROPERTY(bool hasSnapshot READ hasSnapshot NOTIFY viewChanged)
    Q_PROPERTY(bool supported READ supported NOTIFY viewChanged)
    Q_PROPERTY(bool canEdit READ canEdit NOTIFY viewChanged)
    Q_PROPERTY(bool eqEnabled READ eqEnabled NOTIFY viewChanged)
    Q_PROPERTY(bool switchAvailable READ switchAvailable NOTIFY viewChanged)
    Q_PROPERTY(QString noticeKey READ noticeKey NOTIFY viewChanged)
    Q_PROPERTY(QString presetName READ presetName NOTIFY viewChanged)
    Q_PROPERTY(QVariant graphContent READ graphContent NOTIFY viewChanged)
    Q_PROPERTY(qint64 sampleRateHz READ sampleRateHz NOTIFY viewChanged)
    Q_PROPERTY(QVariantList bands READ bands NOTIFY viewChanged)
    Q_PROPERTY(int selectedBand READ selectedBand WRITE selectBand NOTIFY viewChanged)
    Q_PROPERTY(QVariantMap selected READ selected NOTIFY viewChanged)
    Q_PROPERTY(QString focusedControl READ focusedControl WRITE setFocusedControl NOTIFY viewChanged)
    Q_PROPERTY(QVariantList filterTypes READ filterTypes NOTIFY viewChanged)
    Q_PROPERTY(double preampDb READ preampDb NOTIFY viewChanged)
    Q_PROPERTY(QString preampText READ preampText NOTIFY viewChanged)
    Q_PROPERTY(double headroomDb READ headroomDb NOTIFY viewChanged)
    Q_PROPERTY(QString headroomText READ headroomText NOTIFY viewChanged)
    Q_PROPERTY(double fmax READ fmax NOTIFY viewChanged)
    // The player's presets of this mode: {name, label}, in the player's order.
    Q_PROPERTY(QVariantList presets READ presets NOTIFY viewChanged)
    // Index in `presets` of the preset named like the working preset, or -1.
    Q_PROPERTY(int selectedPresetIndex READ selectedPresetIndex NOTIFY viewChanged)
    Q_PROPERTY(QString saveDialogText READ saveDialogText NOTIFY viewChanged)
    Q_PROPERTY(QString selectedPresetLabel READ selectedPresetLabel NOTIFY viewChanged)
    Q_PROPERTY(bool canUndo READ canUndo NOTIFY viewChanged)
    Q_PROPERTY(bool canDeletePreset READ canDeletePreset NOTIFY viewChanged)
    // Bumped with every view change: bindings over invokables re-read on it.
    Q_PROPERTY(int version READ version NOTIFY viewChanged)

public:
    static constexpr int kApplyDebounceMs = 100;
    static constexpr int kPollMs = 2000;
    static constexpr int kHistoryLimit = 25;
    static constexpr int kPresetNameLimit = 48;

    explicit ParametricEqualizerController(QObject* parent = nullptr);
    explicit ParametricEqualizerController(Clock& clock, QObject* parent = nullptr);
    ~ParametricEqualizerController() override;

    SoundProcessingProvider* sound() const { return m_sound; }
    void setSound(SoundProcessingProvider* sound);
    int modeIndex() const { return int(m_mode); }
    void setModeIndex(int mode);
    EqEditorMode mode() const { return m_mode; }
    bool graphic() const { return m_mode == EqEditorMode::Graphic; }
    bool loading() const { return m_loading; }
    bool hasSnapshot() const { return m_snapshot.has_value(); }
    bool supported() const { return m_snapshot && m_snapshot->supported; }
    bool canEdit() const;
    bool eqEnabled() const { return m_snapshot && m_snapshot->enabled; }
    bool switchAvailable() const { return m_snapshot && !m_applying; }
    QString noticeKey() const;
    QString presetName() const { return m_working.shownName(); }
    QVariant graphContent() const;
    qint64 sampleRateHz() const { return m_snapshot ? m_snapshot->sampleRateHz : 0; }
    QVariantList bands() const;
    int selectedBand() const { return m_selectedBand; }
    QVariantMap selected() const;
    QString focusedControl() const { return m_focused; }
    void setFocusedControl(const QString& control);
    QVariantList filterTypes() const;
    double preampDb() const { return m_working.preampDb; }
    QString preampText() const;
    double headroomDb() const;
    QString headroomText() const;
    double fmax() const;
    double responseSampleRate() const;

    QVariantList presets() const;
    int selectedPresetIndex() const;
    QString saveDialogText() const { return m_working.name == u"Flat" ? QString() : m_working.name; }
    QString selectedPresetLabel() const;
    bool canUndo() const { return canEdit() && !m_history.isEmpty(); }
    bool canDeletePreset() const;
    const std::optional<PeqPreset>& abPreset() const { return m_abPreset; }

    const PeqPreset& workingPreset() const { return m_working; }
    const QList<PeqPreset>& history() const { return m_history; }
    const std::optional<EqEditorSnapshot>& snapshot() const { return m_snapshot; }

    // Starts the first load and the poll; the page calls it once shown.
    Q_INVOKABLE void start();
    Q_INVOKABLE void reload();
    Q_INVOKABLE void selectBand(int index);
    Q_INVOKABLE void setBandEnabled(int index, bool enabled);
    Q_INVOKABLE void setBandType(const QString& type);
    // A graph drag: the band's new frequency and gain.
    Q_INVOKABLE void dragBand(int index, double frequencyHz, double gainDb);
    // One step of `control` ("frequency", "gain", "q") up or down; focuses it.
    Q_INVOKABLE void step(const QString& control, bool up);
    Q_INVOKABLE bool canStep(const QString& control, bool up) const;
    // A typed value for `control` (preamp included): unreadable text changes nothing.
    Q_INVOKABLE void enterValue(const QString& control, const QString& text);
    // The focused slider, position 0..1.
    Q_INVOKABLE double sliderPosition() const;
    Q_INVOKABLE bool sliderShown() const;
    Q_INVOKABLE void moveSlider(double position);
    Q_INVOKABLE void autoPreamp();
    Q_INVOKABLE void setEqEnabled(bool enabled);
    // The preset row: a preset picked by name, and saving the working preset
    // under the answer of the name dialog (trimmed; blank does nothing).
    Q_INVOKABLE void choosePreset(const QString& name);
    Q_INVOKABLE void savePreset(const QString& answer);
    // The editor menu.
    Q_INVOKABLE void undo();
    Q_INVOKABLE void reset();
    Q_INVOKABLE void toggleAb();
    // Deletes the selected preset from the player, once the user confirmed.
    Q_INVOKABLE void deleteSelectedPreset();
    // Sends what is pending; the page leaves when it settles.
    Q_INVOKABLE void flushThenLeave();

    // Texts shared with tests.
    static QString formatFrequency(double hz);
    static QString tileFrequency(double hz);
    static QString shortestDecimal(double v);
    static double frequencyStep(double hz) { return hz >= 1000 ? 100 : 10; }
    static int gridColumns(double textScale) { return textScale > 1.2 ? 3 : 5; }
    Q_INVOKABLE int gridColumnsFor(double textScale) const { return gridColumns(textScale); }
    int version() const { return m_version; }

    void edit(const PeqPreset& preset);
    void changeBandAt(int index, const PeqBand& band);
    QCoro::Task<> flushPendingApply();

signals:
    void soundChanged();
    void viewChanged();
    // A catalogue key to show in a snack bar.
    void messageRequested(const QString& key);
    void leaveReady();

private:
    struct Control {
        double minimum, maximum, step, value;
    };
    std::optional<Control> control(const QString& name) const;
    void applyControl(const QString& name, double value);
    void onProviderChanged();
    void takeSnapshot(const EqEditorSnapshot& s);
    void scheduleApply();
    QCoro::Task<> load();
    QCoro::Task<> poll();
    QCoro::Task<> flushApply();
    QCoro::Task<> setEnabledTask(bool enabled);
    QCoro::Task<> presetWriteTask(bool save, QString name);
    const PeqPreset* selectedPreset() const;
    void ensureTimers();

    QPointer<SoundProcessingProvider> m_sound;
    Clock& m_clock;
    EqEditorMode m_mode = EqEditorMode::Parametric;
    std::optional<EqEditorSnapshot> m_snapshot;
    PeqPreset m_working;
    QList<PeqPreset> m_history;
    // The other side of A/B: the player's preset as the page opened, until switched.
    std::optional<PeqPreset> m_abPreset;
    std::unique_ptr<ClockTimer> m_applyTimer;
    std::unique_ptr<ClockTimer> m_pollTimer;
    quint64 m_loadGeneration = 0;
    quint64 m_editRevision = 0;
    quint64 m_sentRevision = 0;
    int m_selectedBand = 0;
    QString m_focused = QStringLiteral("gain");
    bool m_applying = false;
    bool m_applyAgain = false;
    bool m_loading = true;
    bool m_polling = false;
    bool m_started = false;
    int m_version = 0;
    quint64 m_snapshotEndpoint = 0;  // the device the snapshot's revision belongs to
    std::shared_ptr<AsyncLatch> m_applyDone;
    mutable std::optional<std::pair<PeqPreset, double>> m_peakCache;
    mutable double m_peakRate = 0;
};
