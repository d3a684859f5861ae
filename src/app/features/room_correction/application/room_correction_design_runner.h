#pragma once
#include "app_export.h"
#include "core/result/expected.h"
#include "features/room_correction/dsp/room_correction_design.h"
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <memory>

class Clock;
class QThread;

// Why a design run gave no filters. `message` is what the wizard searches for
// its words ("quiet", "clipping", "safe gain", ...).
struct RoomCorrectionRunFailure {
    enum class Kind { AlreadyRunning, WorkerExited, Design, Timeout, Cancelled };
    Kind kind = Kind::Design;
    QString message;
};

// Carries one design's messages from the thread that computes it to the
// runner: queued signals of plain values, tagged with the run they belong to.
class APP_EXPORT RoomCorrectionDesignChannel : public QObject {
    Q_OBJECT
signals:
    void ready(quint64 runId);
    void phase(quint64 runId, const QString& phase, const QVariantMap& details);
    void succeeded(quint64 runId, const RoomCorrectionDesignResult& result);
    void failed(quint64 runId, const QString& error);
};

// Runs one room-correction design off the GUI thread, on a thread of its own
// named "room-correction-design". A worker that is not ready within the
// start-up limit is given up and, with the fallback on, the design runs on the
// thread pool instead; a design still running at the overall limit is
// abandoned. Late messages of an ended run are dropped by its id; an abandoned
// design stops at its next stage through its cancel flag.
class APP_EXPORT RoomCorrectionDesignRunner : public QObject {
    Q_OBJECT
public:
    using Designer =
        std::function<Expected<RoomCorrectionDesignResult, QString>(const RoomCorrectionDesignRequest&, const RoomCorrectionDesignHooks&)>;
    // What the worker thread runs once started, on that thread: it reports
    // through `channel` and emits ready when it can take the request.
    using WorkerEntryPoint = std::function<void(RoomCorrectionDesignChannel* channel, quint64 runId)>;
    struct Settings {
        qint64 timeoutMs = 60000;
        qint64 startupTimeoutMs = 10000;
        Designer designer = RoomCorrectionDesign::design;
        WorkerEntryPoint workerEntryPoint = designWorker;
        // On: a worker not ready within the start-up limit is given up and
        // the design runs on the thread pool. Off: the run keeps waiting for
        // the worker, up to the overall limit.
        bool mainThreadFallbackEnabled = true;
    };
    using RunResult = Expected<RoomCorrectionDesignResult, RoomCorrectionRunFailure>;

    RoomCorrectionDesignRunner(Clock& clock, Settings settings, QObject* parent = nullptr);
    explicit RoomCorrectionDesignRunner(Clock& clock, QObject* parent = nullptr);
    ~RoomCorrectionDesignRunner() override;

    // Every event reaches `onProgress` on this object's thread, with "elapsedMs".
    QCoro::Task<RunResult> run(RoomCorrectionDesignRequest request, RoomCorrectionProgress onProgress);
    // Ends the running design, if any, as cancelled.
    void cancel();
    bool isRunning() const;

    static QVariantMap inputSummary(const RoomCorrectionDesignRequest& request);
    // The worker's own entry: ready at once.
    static void designWorker(RoomCorrectionDesignChannel* channel, quint64 runId);

private:
    struct Run;
    void emitProgress(const QString& phase, const QVariantMap& details = {});
    void finish(RunResult result);
    void startWorker();
    void onReady(quint64 runId);
    void startFallback();
    void onTimeout();
    void connectChannel(RoomCorrectionDesignChannel* channel);
    void stopWorker();

    Clock& m_clock;
    Settings m_settings;
    quint64 m_nextRunId = 1;
    std::unique_ptr<Run> m_run;
    // Workers still winding down after their run ended; joined on destruction.
    QList<QPointer<QThread>> m_threads;
};
