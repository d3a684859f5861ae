#pragma once
#include "app_export.h"
#include "core/async/queued_signal_wait.h"
#include "features/room_correction/data/room_measurement_recorder.h"
#include "features/room_correction/wizard/room_measurement_services.h"
#include "providers/sound_processing_provider.h"
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <memory>
#include <qqmlregistration.h>

class ClockTimer;
class RoomCorrectionDesignRunner;

// The room measurement wizard: every stage, what each action does on the
// player and the recorder, and how it is left, resumed and failed. The page
// shows `stage` and answers the questions it raises through `dialog`.
class APP_EXPORT RoomMeasurementWizardController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SoundProcessingProvider* sound READ sound WRITE setSound NOTIFY bound REQUIRED)
    Q_PROPERTY(RoomMeasurementServices* services READ services WRITE setServices NOTIFY bound REQUIRED)
    Q_PROPERTY(QString localeName MEMBER m_localeName NOTIFY bound)
    Q_PROPERTY(int sweepDurationMs MEMBER m_sweepDurationMs NOTIFY bound)
    Q_PROPERTY(QString stage READ stageName NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(double sweepProgress READ sweepProgress NOTIFY progressChanged)
    Q_PROPERTY(QString errorKey READ errorKey NOTIFY changed)
    Q_PROPERTY(QString channelMode READ channelMode WRITE setChannelMode NOTIFY changed)
    Q_PROPERTY(int positionIndex READ positionIndex NOTIFY changed)
    Q_PROPERTY(QString toneTestPhase READ toneTestPhase NOTIFY changed)
    Q_PROPERTY(QString soundFieldChannel READ soundFieldChannel NOTIFY changed)
    Q_PROPERTY(bool levelPreviewActive READ levelPreviewActive NOTIFY changed)
    Q_PROPERTY(bool levelApproved READ levelApproved NOTIFY changed)
    Q_PROPERTY(bool detectingInput READ detectingInput NOTIFY changed)
    Q_PROPERTY(bool importingCalibration READ importingCalibration NOTIFY changed)
    Q_PROPERTY(bool inputDiagnosticsUnlocked READ inputDiagnosticsUnlocked NOTIFY changed)
    Q_PROPERTY(bool saving READ saving NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool generationTimedOut READ generationTimedOut NOTIFY changed)
    Q_PROPERTY(QVariantMap selectedInput READ selectedInputMap NOTIFY changed)
    Q_PROPERTY(QVariantMap builtInInput READ builtInInput NOTIFY changed)
    Q_PROPERTY(QVariantMap usbInput READ usbInput NOTIFY changed)
    Q_PROPERTY(bool canContinueInput READ canContinueInput NOTIFY changed)
    Q_PROPERTY(QString calibrationFileName READ calibrationFileName NOTIFY changed)
    // The status line of the chosen input on the failed page, and whether it is
    // calibrated (the line is then green).
    Q_PROPERTY(QString inputStatus READ inputStatus NOTIFY changed)
    Q_PROPERTY(bool inputCalibrated READ inputCalibrated NOTIFY changed)
    Q_PROPERTY(QVariantMap results READ results NOTIFY changed)
    Q_PROPERTY(bool hasReport READ hasReport NOTIFY changed)
    Q_PROPERTY(QVariantMap reportMap READ reportMap NOTIFY changed)
    Q_PROPERTY(bool atProfileLimit READ atProfileLimit NOTIFY changed)
    Q_PROPERTY(int maxProfiles READ maxProfiles NOTIFY changed)
    Q_PROPERTY(QVariantMap dialog READ dialog NOTIFY dialogChanged)

public:
    enum class Stage {
        coverage, channelSelection, inputSetup, preparation, levelSetup, positionReady,
        left, right, combined, measurementComplete, processing, complete, failed
    };
    enum class TonePhase { idle, left, right, combined, completed, error };

    explicit RoomMeasurementWizardController(QObject* parent = nullptr);
    ~RoomMeasurementWizardController() override;

    SoundProcessingProvider* sound() const { return m_sound; }
    void setSound(SoundProcessingProvider* sound);
    RoomMeasurementServices* services() const { return m_services; }
    void setServices(RoomMeasurementServices* services);
    // Takes a draft left by an earlier wizard; the page calls it once bound.
    Q_INVOKABLE void start();
    // The page has gone: nothing may change state any more.
    bool gone() const { return m_disposed; }

    Stage stage() const { return m_stage; }
    QString stageName() const;
    double progress() const { return m_progress; }
    double sweepProgress() const { return m_sweepProgress; }
    QString errorKey() const { return m_errorKey; }
    QString channelMode() const { return m_combined ? QStringLiteral("combined") : QStringLiteral("separate"); }
    void setChannelMode(const QString& mode);
    int positionIndex() const { return m_positionIndex; }
    QString toneTestPhase() const;
    QString soundFieldChannel() const;
    bool levelPreviewActive() const { return m_levelPreviewActive; }
    bool levelApproved() const { return m_levelApproved; }
    bool deviceMeasurementActive() const { return m_deviceMeasurementActive; }
    bool recording() const { return m_recording; }
    bool detectingInput() const { return m_detectingInput; }
    bool importingCalibration() const { return m_importingCalibration; }
    bool inputDiagnosticsUnlocked() const { return m_inputDiagnosticsUnlocked; }
    bool saving() const { return m_saving; }
    bool busy() const;
    bool generationTimedOut() const { return m_generationTimedOut; }
    bool candidateStaged() const { return m_candidateStaged; }
    QVariantMap selectedInputMap() const;
    QVariantMap builtInInput() const { return findInput(false); }
    QVariantMap usbInput() const { return findInput(true); }
    bool canContinueInput() const;
    QString calibrationFileName() const { return m_calibration ? m_calibration->fileName : QString(); }
    QString inputStatus() const;
    bool inputCalibrated() const { return m_calibration.has_value(); }
    int leftCaptureCount() const { return int(m_leftCaptures.size()); }
    int rightCaptureCount() const { return int(m_rightCaptures.size()); }
    const QList<RoomMeasurementCapture>& leftCaptures() const { return m_leftCaptures; }
    QVariantMap results() const;
    const std::optional<QJsonObject>& report() const { return m_report; }
    bool hasReport() const { return m_report.has_value(); }
    QVariantMap reportMap() const { return m_report ? m_report->toVariantMap() : QVariantMap(); }
    bool atProfileLimit() const { return m_sound && m_sound->roomProfiles().size() >= m_sound->maxProfiles(); }
    int maxProfiles() const { return m_sound ? m_sound->maxProfiles() : SoundProcessingProvider::kDefaultMaxProfiles; }
    QString defaultProfileName() const { return m_defaultProfileName; }
    // The open question: kind (confirm, name, file, info), name, title, message, its
    // buttons' texts, and `destructive` when a yes replaces or drops something.
    QVariantMap dialog() const { return m_dialog; }

    // The first listed input that is USB (or built-in).
    Q_INVOKABLE QVariantMap findInput(bool usb) const;

    Q_INVOKABLE void continueAfterCoverage();
    Q_INVOKABLE void continueAfterChannelSelection();
    Q_INVOKABLE void detectMeasurementInput() { launch(detectInput({})); }
    Q_INVOKABLE void selectMeasurementInput(const QString& routeKey);
    Q_INVOKABLE void continueWithSelectedInput();
    Q_INVOKABLE void continueAfterInputSetup();
    Q_INVOKABLE void importCalibration() { launch(importCalibrationFile()); }
    Q_INVOKABLE void handleInputDiagnosticsTap();
    Q_INVOKABLE void showMeasurementInputDiagnostics();
    Q_INVOKABLE void continueAfterPreparation();
    Q_INVOKABLE void playToneTest() { launch(runToneTest()); }
    Q_INVOKABLE void continueAfterToneTest();
    Q_INVOKABLE void stopToneTestAndReturnToPreparation() { launch(stopToneTest()); }
    Q_INVOKABLE void measureCurrentPosition() { launch(measurePosition()); }
    Q_INVOKABLE void showMeasurementExitDialog() { launch(askToExit()); }
    Q_INVOKABLE void generateReport() { launch(generate()); }
    Q_INVOKABLE void retryReportGeneration();
    // The failed stage's one retry: the design alone after a time-out, else from the start.
    Q_INVOKABLE void retry();
    Q_INVOKABLE void restart() { launch(restartWizard()); }
    Q_INVOKABLE void handleStageBack();
    Q_INVOKABLE void saveCandidate() { launch(save()); }
    Q_INVOKABLE void discardCandidateAndClose() { launch(discard()); }
    // The page's answer to `dialog`; null when it was dismissed.
    Q_INVOKABLE void answerDialog(const QVariant& answer);

signals:
    void bound();
    void changed();
    // The running sweep's progress alone, so its ticks leave the rest of the page be.
    void progressChanged();
    void dialogChanged();
    void dialogAnswered();
    // true after a save, false after a discard or an exit, null after back.
    void closeRequested(const QVariant& result);
    void snackRequested(const QString& key);

private:
    struct Failure {
        QString message;
        bool cancelled = false;  // the user left while the sweep ran
    };
    template <class T>
    using Step = Expected<T, Failure>;

    // Checked after every await: the page may have gone meanwhile.
    static bool alive(const QPointer<RoomMeasurementWizardController>& self) { return self && !self->gone(); }
    // Drops a staged candidate when nobody is left to report a failure to.
    static QCoro::Task<> discardQuietly(QPointer<SoundProcessingProvider> sound);

    void launch(QCoro::Task<> task);
    void setStage(Stage stage, double progress);
    void notify() {
        emit changed();
        emit progressChanged();
    }
    QString text(const QString& key, const QVariantList& args = {}) const;
    QCoro::Task<QVariant> ask(QVariantMap question);

    QCoro::Task<> detectInput(QString preferredRouteKey);
    QCoro::Task<> importCalibrationFile();
    QCoro::Task<> continueWithInput();
    QCoro::Task<> runToneTest();
    QCoro::Task<> finishToneTest();
    QCoro::Task<> stopToneTest();
    void showToneCleanupFailure(const QString& error);
    void cancelToneTimers();
    QCoro::Task<> measurePosition();
    QCoro::Task<Step<RoomMeasurementCapture>> recordChannel(QString channel, Stage stage);
    void animateProgress(int totalMs, int startDelayMs, double from, double to);
    // The one player clean-up the back, exit, restart and failure paths share.
    QCoro::Task<std::optional<QString>> cleanUpPlayer();
    // Stops the sweep's progress, the tone timers and a recording (its samples
    // are dropped); false when the page went meanwhile.
    QCoro::Task<bool> stopLocalWork();
    QCoro::Task<> fail(QString error);
    QCoro::Task<> askToExit();
    QCoro::Task<> exitPreservingDraft(int completed);
    QCoro::Task<> restartWizard();
    QCoro::Task<> generate();
    QCoro::Task<Step<bool>> designAndApply();
    QCoro::Task<> save();
    QCoro::Task<> saveWithName();
    QCoro::Task<> discard();
    void showSaveFailure() { emit snackRequested(QStringLiteral("soundProcessingSaveFailed")); }
    void stopRecorderDetached();

    QPointer<SoundProcessingProvider> m_sound;
    QPointer<RoomMeasurementServices> m_services;
    std::unique_ptr<RoomMeasurementRecorder> m_recorder;
    std::unique_ptr<RoomCorrectionDesignRunner> m_runner;
    QueuedResumptions m_waits;
    bool m_disposed = false;
    bool m_started = false;
    QString m_localeName = QStringLiteral("en");
    int m_sweepDurationMs = 6000;

    QList<RoomMeasurementCapture> m_leftCaptures, m_rightCaptures;
    Stage m_stage = Stage::coverage;
    bool m_combined = false;
    int m_positionIndex = 0;
    double m_progress = 0;
    double m_sweepProgress = 0;
    QString m_errorKey;
    bool m_levelPreviewActive = false;
    bool m_levelApproved = false;
    bool m_deviceMeasurementActive = false;
    bool m_recording = false;
    bool m_detectingInput = true;
    bool m_importingCalibration = false;
    bool m_inputDiagnosticsUnlocked = false;
    int m_diagnosticsTaps = 0;
    std::unique_ptr<ClockTimer> m_tapTimer;
    QList<RoomMeasurementInput> m_availableInputs;
    std::optional<RoomMeasurementInput> m_selectedInput;
    std::optional<MicrophoneCalibration> m_calibration;
    std::unique_ptr<ClockTimer> m_progressTimer;
    std::unique_ptr<ClockTimer> m_toneChannelTimer, m_toneFinishTimer;
    TonePhase m_tonePhase = TonePhase::idle;
    QVariantMap m_results;
    std::optional<QJsonObject> m_report;
    bool m_candidateStaged = false;
    bool m_saving = false;
    bool m_cancelRequested = false;
    bool m_generationTimedOut = false;
    QString m_defaultProfileName;
    QVariantMap m_dialog;
    QVariant m_dialogAnswer;
};
