/*
 * Drives one recording through the backend and checks its loosely typed answers before they become
 * inputs, sessions or captures. A caller starts, may mark the valid start, and then stops. stop()
 * and probe() share stopRaw(), which decodes the backend's answer, and differ in what they demand
 * of it. Failures come back as nullopt, or as false from the mark, without a reason.
 */
#include "features/room_correction/data/room_measurement_recorder.h"
#include <utility>
#include "core/async/clock.h"
#include "features/room_correction/data/room_measurement_recorder_backend.h"
#include <algorithm>

RoomMeasurementRecorderBackend::~RoomMeasurementRecorderBackend() = default;

RoomMeasurementRecorder::RoomMeasurementRecorder(RoomMeasurementRecorderBackend& backend, Clock& clock)
    : m_backend(backend), m_clock(clock) {}

QCoro::Task<QList<RoomMeasurementInput>> RoomMeasurementRecorder::listInputs() {
    const QVariantList raw = co_await m_backend.listInputs();
    QList<RoomMeasurementInput> inputs;
    // Entries that are not maps are skipped, so one odd entry does not spoil the list.
    for (const QVariant& entry : raw)
        if (entry.typeId() == QMetaType::QVariantMap) inputs.append(RoomMeasurementInput::fromMap(entry.toMap()));
    co_return inputs;
}

int RoomMeasurementRecorder::builtInRouteRank(const RoomMeasurementInput& input) {
    // The part after the last colon decides: "mic:Bottom" gives "bottom" and rank 0. With no colon
    // lastIndexOf() is -1, so mid(0) takes the whole key.
    const QString suffix = input.routeKey.mid(input.routeKey.lastIndexOf(QLatin1Char(':')) + 1).trimmed().toLower();
    if (suffix == QLatin1String("bottom")) return 0;
    if (suffix.isEmpty()) return 1;
    if (suffix == QLatin1String("back")) return 3;
    return 2;
}

QList<RoomMeasurementInput> RoomMeasurementRecorder::selectSupportedInputs(const QList<RoomMeasurementInput>& inputs) {
    QList<RoomMeasurementInput> kept;
    std::optional<RoomMeasurementInput> builtIn;
    for (const auto& input : inputs) {
        if (input.builtIn) {
            // Strictly lower, so of two built-in inputs with equal rank the first listed stays.
            if (!builtIn || builtInRouteRank(input) < builtInRouteRank(*builtIn)) builtIn = input;
        } else if (input.usb) {
            kept.append(input);
        }
    }
    if (builtIn) kept.append(*builtIn);
    auto kind = [](const RoomMeasurementInput& i) { return i.usb ? 0 : i.builtIn ? 1 : 2; };
    std::stable_sort(kept.begin(), kept.end(), [&](const auto& a, const auto& b) {
        // The route key breaks ties, so USB inputs with different keys keep the same order however
        // the backend lists them.
        return kind(a) != kind(b) ? kind(a) < kind(b) : a.routeKey < b.routeKey;
    });
    return kept;
}

QCoro::Task<std::optional<RoomMeasurementSession>> RoomMeasurementRecorder::start(QString preferredRouteKey) {
    QVariantMap arguments{{"sampleRate", 48000}};
    if (!preferredRouteKey.isEmpty()) arguments.insert(QStringLiteral("preferredRouteKey"), preferredRouteKey);
    const auto opened = co_await m_backend.startRecording(arguments);
    if (!opened) co_return std::nullopt;
    co_return RoomMeasurementSession{RoomMeasurementInput::fromMap(*opened)};
}

QCoro::Task<bool> RoomMeasurementRecorder::markValidStart() { co_return co_await m_backend.markRecordingStart(); }

QCoro::Task<std::optional<RoomMeasurementRecorder::StopResult>> RoomMeasurementRecorder::stopRaw() {
    const auto answer = co_await m_backend.stopRecording();
    if (!answer) co_return std::nullopt;
    const QVariant input = answer->value(QStringLiteral("input"));
    // Without the input map the caller could not tell which microphone recorded, so the whole
    // answer is refused. Missing samples are only noted in hasPcm, because probe() does not need
    // them.
    if (input.typeId() != QMetaType::QVariantMap) co_return std::nullopt;
    StopResult result;
    const QVariant pcm = answer->value(QStringLiteral("pcm16"));
    if (pcm.typeId() == QMetaType::QByteArray) {
        result.pcm16 = pcm.toByteArray();
        result.hasPcm = true;
    }
    const QVariant rate = answer->value(QStringLiteral("sampleRate"));
    result.sampleRate = rate.isValid() ? int(rate.toDouble()) : 48000;
    result.input = RoomMeasurementInput::fromMap(input.toMap());
    const QVariant changed = answer->value(QStringLiteral("routeChanged"));
    result.routeChanged = changed.typeId() == QMetaType::Bool && changed.toBool();
    co_return result;
}

QCoro::Task<std::optional<RoomMeasurementCapture>> RoomMeasurementRecorder::stop() {
    const auto raw = co_await stopRaw();
    if (!raw || !raw->hasPcm || raw->pcm16.isEmpty()) co_return std::nullopt;
    RoomMeasurementCapture capture;
    capture.pcm16 = raw->pcm16;
    capture.sampleRate = raw->sampleRate;
    capture.input = raw->input;
    capture.routeChanged = raw->routeChanged;
    co_return capture;
}

QCoro::Task<std::optional<RoomMeasurementInput>> RoomMeasurementRecorder::probe(QString preferredRouteKey) {
    const auto session = co_await start(preferredRouteKey);
    if (!session) co_return std::nullopt;
    // The trial runs for 80 ms and is stopped before its result is judged, so no return below
    // leaves the recording open.
    co_await m_clock.sleep(80);
    const auto raw = co_await stopRaw();
    if (!raw || raw->routeChanged) co_return std::nullopt;
    // An empty preference accepts whatever input was opened; otherwise it must be exactly the one
    // asked for.
    if (!preferredRouteKey.isEmpty() && session->input.routeKey != preferredRouteKey) co_return std::nullopt;
    if (raw->input.routeKey != session->input.routeKey) co_return std::nullopt;
    co_return std::as_const(session->input);
}
