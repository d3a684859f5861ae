#include "features/room_correction/application/room_correction_design_runner.h"
#include "core/async/async_latch.h"
#include "core/async/clock.h"
#include "core/log/log_categories.h"
#include <QThread>
#include <QThreadPool>

namespace {
using Kind = RoomCorrectionRunFailure::Kind;
const QString kAlreadyRunning = QStringLiteral("room_correction_design_already_running");
const QString kWorkerExited = QStringLiteral("room_correction_design_worker_exited");
const QString kDesignRaised = QStringLiteral("room_correction_design_failed");
const QString kThreadName = QStringLiteral("room-correction-design");

// The design itself, on whichever thread runs it; everything it reports
// travels through `channel` as queued signals.
void runDesign(RoomCorrectionDesignChannel* channel, quint64 runId, const RoomCorrectionDesignRequest& request,
               const std::shared_ptr<std::atomic_bool>& cancelled, const RoomCorrectionDesignRunner::Designer& designer) {
    RoomCorrectionDesignHooks hooks;
    hooks.progress = [&](const QString& phase, const QVariantMap& details) { emit channel->phase(runId, phase, details); };
    hooks.cancelled = cancelled.get();
    // The last-resort handler of the design thread: an exception (out of
    // memory above all) ends the run as a failure, never the program.
    try {
        const auto result = designer(request, hooks);
        if (result.ok()) emit channel->succeeded(runId, *result);
        else emit channel->failed(runId, result.error());
    } catch (const std::exception& e) {
        qCWarning(lcApp) << "[RoomCorrectionDesign] design raised:" << e.what();
        emit channel->failed(runId, kDesignRaised);
    } catch (...) {
        qCWarning(lcApp) << "[RoomCorrectionDesign] design raised an unknown exception";
        emit channel->failed(runId, kDesignRaised);
    }
}
}  // namespace

struct RoomCorrectionDesignRunner::Run {
    quint64 id = 0;
    RoomCorrectionDesignRequest request;
    RoomCorrectionProgress onProgress;
    qint64 startMs = 0;
    std::shared_ptr<std::atomic_bool> cancelled = std::make_shared<std::atomic_bool>(false);
    std::shared_ptr<AsyncLatch> latch = AsyncLatch::create();
    std::shared_ptr<std::optional<RunResult>> outcome = std::make_shared<std::optional<RunResult>>();
    std::unique_ptr<ClockTimer> overallTimer;
    std::unique_ptr<ClockTimer> startupTimer;
    bool ready = false;
    bool fallback = false;
    QPointer<QThread> thread;
    QPointer<RoomCorrectionDesignChannel> workerChannel;
};

RoomCorrectionDesignRunner::RoomCorrectionDesignRunner(Clock& clock, Settings settings, QObject* parent)
    : QObject(parent), m_clock(clock), m_settings(std::move(settings)) {
    qRegisterMetaType<RoomCorrectionDesignResult>();
}

RoomCorrectionDesignRunner::RoomCorrectionDesignRunner(Clock& clock, QObject* parent)
    : RoomCorrectionDesignRunner(clock, Settings{}, parent) {}

RoomCorrectionDesignRunner::~RoomCorrectionDesignRunner() {
    if (m_run) finish(RunResult::failure({Kind::Cancelled, RoomCorrectionDesign::kCancelled}));
    // An abandoned design stops at its next stage; its thread is joined here
    // so that it never outlives the program's objects.
    for (const auto& thread : std::as_const(m_threads)) {
        if (!thread) continue;
        thread->quit();
        thread->wait();
    }
}

bool RoomCorrectionDesignRunner::isRunning() const { return m_run != nullptr; }

QVariantMap RoomCorrectionDesignRunner::inputSummary(const RoomCorrectionDesignRequest& request) {
    auto bytes = [](const QList<QByteArray>& pcms) {
        qint64 sum = 0;
        for (const auto& pcm : pcms) sum += pcm.size();
        return sum;
    };
    return {{"leftCount", request.leftPcms.size()},
            {"rightCount", request.rightPcms.size()},
            {"leftBytes", bytes(request.leftPcms)},
            {"rightBytes", bytes(request.rightPcms)},
            {"durationMs", request.durationMs},
            {"channelMode", request.channelMode}};
}

QCoro::Task<RoomCorrectionDesignRunner::RunResult> RoomCorrectionDesignRunner::run(RoomCorrectionDesignRequest request,
                                                                                 RoomCorrectionProgress onProgress) {
    if (m_run) co_return RunResult::failure({Kind::AlreadyRunning, kAlreadyRunning});
    m_run = std::make_unique<Run>();
    m_run->id = m_nextRunId++;
    m_run->request = std::move(request);
    m_run->onProgress = std::move(onProgress);
    m_run->startMs = m_clock.nowMs();
    const auto latch = m_run->latch;
    const auto outcome = m_run->outcome;

    m_run->overallTimer = m_clock.createTimer();
    m_run->overallTimer->setSingleShot(true);
    connect(m_run->overallTimer.get(), &ClockTimer::timeout, this, &RoomCorrectionDesignRunner::onTimeout);
    m_run->overallTimer->start(m_settings.timeoutMs);
    if (m_settings.mainThreadFallbackEnabled) {
        m_run->startupTimer = m_clock.createTimer();
        m_run->startupTimer->setSingleShot(true);
        connect(m_run->startupTimer.get(), &ClockTimer::timeout, this, &RoomCorrectionDesignRunner::startFallback);
        m_run->startupTimer->start(m_settings.startupTimeoutMs);
    }

    emitProgress(QStringLiteral("runner_start"), inputSummary(m_run->request));
    startWorker();
    co_await AsyncLatch::wait(latch, m_clock, -1);
    // Only the run's own holder is read: the runner may be gone by now.
    co_return outcome->has_value() ? std::move(**outcome)
                                   : RunResult::failure({Kind::Cancelled, RoomCorrectionDesign::kCancelled});
}

void RoomCorrectionDesignRunner::cancel() {
    if (m_run) finish(RunResult::failure({Kind::Cancelled, RoomCorrectionDesign::kCancelled}));
}

void RoomCorrectionDesignRunner::emitProgress(const QString& phase, const QVariantMap& details) {
    if (!m_run || !m_run->onProgress) return;
    QVariantMap withTime = details;
    withTime.insert(QStringLiteral("elapsedMs"), m_clock.nowMs() - m_run->startMs);
    m_run->onProgress(phase, withTime);
}

void RoomCorrectionDesignRunner::connectChannel(RoomCorrectionDesignChannel* channel) {
    auto current = [this](quint64 runId) { return m_run && m_run->id == runId; };
    connect(channel, &RoomCorrectionDesignChannel::ready, this, &RoomCorrectionDesignRunner::onReady);
    connect(channel, &RoomCorrectionDesignChannel::phase, this,
            [this, current](quint64 runId, const QString& phase, const QVariantMap& details) {
                if (current(runId)) emitProgress(phase, details);
            });
    connect(channel, &RoomCorrectionDesignChannel::succeeded, this,
            [this, current](quint64 runId, const RoomCorrectionDesignResult& result) {
                if (!current(runId)) return;
                emitProgress(m_run->fallback ? QStringLiteral("main_isolate_fallback_completed")
                                             : QStringLiteral("worker_result_received"));
                finish(RunResult::success(result));
            });
    connect(channel, &RoomCorrectionDesignChannel::failed, this, [this, current](quint64 runId, const QString& error) {
        if (!current(runId)) return;
        qCWarning(lcApp) << "[RoomCorrectionDesign] design failed:" << error;
        finish(RunResult::failure({Kind::Design, error.isEmpty() ? QStringLiteral("room_correction_design_failed") : error}));
    });
}

void RoomCorrectionDesignRunner::designWorker(RoomCorrectionDesignChannel* channel, quint64 runId) {
    emit channel->phase(runId, QStringLiteral("worker_started"), {});
    emit channel->ready(runId);
}

void RoomCorrectionDesignRunner::startWorker() {
    auto* thread = new QThread;
    thread->setObjectName(kThreadName);
    auto* channel = new RoomCorrectionDesignChannel;
    channel->moveToThread(thread);
    connectChannel(channel);
    const quint64 runId = m_run->id;
    connect(thread, &QThread::started, channel, [channel, runId, entry = m_settings.workerEntryPoint] { entry(channel, runId); });
    connect(thread, &QThread::finished, channel, &QObject::deleteLater);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    connect(thread, &QThread::finished, this, [this, runId] {
        if (m_run && m_run->id == runId && !m_run->fallback)
            finish(RunResult::failure({Kind::WorkerExited, kWorkerExited}));
    });
    m_run->thread = thread;
    m_run->workerChannel = channel;
    m_threads.removeAll(nullptr);
    m_threads.append(thread);
    thread->start();
    emitProgress(QStringLiteral("isolate_spawned"));
}

void RoomCorrectionDesignRunner::onReady(quint64 runId) {
    if (!m_run || m_run->id != runId || m_run->ready || m_run->fallback || !m_run->workerChannel) return;
    m_run->ready = true;
    if (m_run->startupTimer) m_run->startupTimer->stop();
    emitProgress(QStringLiteral("worker_ready"));
    RoomCorrectionDesignChannel* channel = m_run->workerChannel;
    // The recordings are implicitly shared: the worker reads them without a copy.
    QMetaObject::invokeMethod(
        channel,
        [channel, runId, request = m_run->request, cancelled = m_run->cancelled, designer = m_settings.designer] {
            emit channel->phase(runId, QStringLiteral("worker_input_received"), {});
            emit channel->phase(runId, QStringLiteral("input_materialized"), inputSummary(request));
            runDesign(channel, runId, request, cancelled, designer);
        },
        Qt::QueuedConnection);
    emitProgress(QStringLiteral("input_dispatched"), inputSummary(m_run->request));
}

void RoomCorrectionDesignRunner::startFallback() {
    if (!m_run || m_run->ready || m_run->fallback) return;
    stopWorker();
    m_run->fallback = true;
    emitProgress(QStringLiteral("main_isolate_fallback_started"),
                 {{"startupTimeoutSeconds", m_settings.startupTimeoutMs / 1000}});
    qCWarning(lcApp) << "[RoomCorrectionDesign] worker not ready in time; designing on the thread pool";
    // A second worker, never the GUI thread: the window stays live and the
    // overall limit can still fire.
    std::shared_ptr<RoomCorrectionDesignChannel> channel(new RoomCorrectionDesignChannel,
                                                         [](RoomCorrectionDesignChannel* c) { c->deleteLater(); });
    connectChannel(channel.get());
    QThreadPool::globalInstance()->start(
        [channel, runId = m_run->id, request = m_run->request, cancelled = m_run->cancelled, designer = m_settings.designer] {
            runDesign(channel.get(), runId, request, cancelled, designer);
        });
}

void RoomCorrectionDesignRunner::onTimeout() {
    if (!m_run) return;
    emitProgress(QStringLiteral("runner_timeout"), {{"timeoutSeconds", m_settings.timeoutMs / 1000}});
    qCWarning(lcApp) << "[RoomCorrectionDesign] design abandoned after" << m_settings.timeoutMs << "ms";
    finish(RunResult::failure(
        {Kind::Timeout, QStringLiteral("room_correction_design_generation_timeout: %1s").arg(m_settings.timeoutMs / 1000)}));
}

void RoomCorrectionDesignRunner::stopWorker() {
    if (!m_run) return;
    if (m_run->thread) m_run->thread->quit();
    m_run->thread = nullptr;
    m_run->workerChannel = nullptr;
}

void RoomCorrectionDesignRunner::finish(RunResult result) {
    if (!m_run) return;
    m_run->cancelled->store(true);  // an abandoned design stops at its next stage
    stopWorker();
    // The timers may be the ones calling: they go once their signal returns.
    for (auto* timer : {m_run->overallTimer.release(), m_run->startupTimer.release()}) {
        if (!timer) continue;
        timer->stop();
        timer->deleteLater();
    }
    const auto latch = m_run->latch;
    *m_run->outcome = std::move(result);
    m_run.reset();
    latch->open();
}
#include "moc_room_correction_design_runner.cpp"
