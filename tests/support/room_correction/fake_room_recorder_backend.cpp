/*
 * Plays a recorder from scripted fields: startRecording() remembers an input, and stopRecording()
 * renders the simulated room as 16-bit PCM and answers under that input. A stop gives a take only
 * after a successful start and ends it, so a second stop gives nothing. Start, mark and stop are
 * logged even when they are refused.
 */
#include "room_correction/fake_room_recorder_backend.h"

QCoro::Task<QVariantList> FakeRoomRecorderBackend::listInputs() {
    co_return answersInputs ? inputs : QVariantList{};
}

QCoro::Task<std::optional<QVariantMap>> FakeRoomRecorderBackend::startRecording(QVariantMap arguments) {
    const QString wanted = arguments.value("preferredRouteKey").toString();
    log.append("start " + wanted);
    if (!opens || inputs.isEmpty()) co_return std::nullopt;
    // The first input is the fallback when no route key matches; if several match, the last one
    // wins.
    m_opened = inputs.first().toMap();
    for (const QVariant& input : std::as_const(inputs))
        if (input.toMap().value("routeKey").toString() == wanted) m_opened = input.toMap();
    m_recording = true;
    // A copy: a member handed to co_return may be moved from.
    const QVariantMap opened = m_opened;
    co_return opened;
}

QCoro::Task<bool> FakeRoomRecorderBackend::markRecordingStart() {
    log.append("mark");
    co_return m_recording;
}

QCoro::Task<std::optional<QVariantMap>> FakeRoomRecorderBackend::stopRecording() {
    log.append("stop");
    if (!m_recording) co_return std::nullopt;
    m_recording = false;
    QVariantMap input = m_opened;
    if (!stopRouteKey.isEmpty()) input.insert("routeKey", stopRouteKey);
    QVariantMap answer{{"pcm16", SimulatedRoom::toPcm16(room.render(sweepMs, delayMs, tailMs))}, {"routeChanged", routeChanged}};
    if (sampleRate > 0) answer.insert("sampleRate", sampleRate);
    if (!dropInputFromStop) answer.insert("input", input);
    ++room.seed;  // every take has its own noise
    co_return answer;
}
