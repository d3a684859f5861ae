#include "providers/sound_processing_provider.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "data/services/device_api/sound_processing_api.h"
#include "data/services/session/current_device_source.h"
#include "my_app.h"
#include <QJsonArray>
#include <QPointer>

SoundProcessingProvider::SoundProcessingProvider(SoundProcessingApi& api, Clock& clock, QObject* parent)
    : QObject(parent), m_api(api), m_clock(clock) {}

SoundProcessingProvider::~SoundProcessingProvider() = default;

SoundProcessingProvider* SoundProcessingProvider::create(QQmlEngine*, QJSEngine*) {
    return MyApp::forQml(&MyApp::soundProcessingProvider);
}

void SoundProcessingProvider::notify() {
    ++m_version;
    emit changed();
}

std::optional<RoomCorrectionProfileSummary> SoundProcessingProvider::activeRoomProfile() const {
    for (const auto& profile : m_roomProfiles)
        if (profile.profileId == m_state.roomCorrectionProfileId) return profile;
    return std::nullopt;
}

void SoundProcessingProvider::replaceState(const QJsonObject& reply) {
    m_state = SoundProcessingState::fromJson(reply);
    const QJsonValue profiles = reply.value(QLatin1String("profiles"));
    if (profiles.isArray()) {
        QList<RoomCorrectionProfileSummary> list;
        for (const QJsonValue& p : profiles.toArray())
            if (p.isObject()) list << RoomCorrectionProfileSummary::fromJson(p.toObject());
        m_roomProfiles = list;
    }
    // Only a real boolean says a candidate is staged.
    const QJsonValue candidate = reply.value(QLatin1String("candidate"));
    if (reply.value(QLatin1String("candidateAvailable")) == QJsonValue(true) && candidate.isObject())
        m_roomCandidate = RoomCorrectionProfileSummary::fromJson(candidate.toObject());
    else
        m_roomCandidate.reset();
    const QJsonValue limit = reply.value(QLatin1String("maxProfiles"));
    if (limit.isDouble() && limit.toDouble() >= 1.0) m_maxProfiles = int(std::min(limit.toDouble(), 1e6));
}

bool SoundProcessingProvider::accept(const std::optional<QJsonObject>& reply) {
    if (reply) replaceState(*reply);
    notify();
    return reply.has_value();
}

void SoundProcessingProvider::takeStatusRead(const QJsonObject& reply, quint64 toneGeneration,
                                             bool toneWritesWereInFlight) {
    // A tone write on its way brings its own, newer status.
    if (!toneWritesWereInFlight && toneGeneration == m_toneWriteGeneration) replaceState(reply);
}

QCoro::Task<bool> SoundProcessingProvider::refresh() {
    QPointer<SoundProcessingProvider> self(this);
    const quint64 toneGeneration = m_toneWriteGeneration;
    const bool writing = m_toneWritesInFlight > 0;
    notify();
    const ApiResult<QJsonObject> reply = co_await m_api.getSoundProcessingStatus();
    if (!self) co_return false;
    if (!reply.ok()) {
        qCDebug(lcDeviceApi).noquote() << "[SoundProcessing] status read failed: " + reply.error.message;
        notify();
        co_return false;
    }
    takeStatusRead(*reply, toneGeneration, writing);
    notify();
    co_return true;
}

QCoro::Task<SoundProcessingEntryAvailability> SoundProcessingProvider::checkEntryAvailability() {
    QPointer<SoundProcessingProvider> self(this);
    const quint64 toneGeneration = m_toneWriteGeneration;
    const bool writing = m_toneWritesInFlight > 0;
    notify();
    const ApiResult<QJsonObject> reply = co_await m_api.getSoundProcessingStatus(true);
    if (!self) co_return SoundProcessingEntryAvailability::queryFailed;
    if (!reply.ok()) {
        notify();
        co_return reply.error.kind == ApiError::Kind::Unsupported ? SoundProcessingEntryAvailability::unsupported
                                                                  : SoundProcessingEntryAvailability::queryFailed;
    }
    takeStatusRead(*reply, toneGeneration, writing);
    notify();
    co_return SoundProcessingEntryAvailability::available;
}

void SoundProcessingProvider::clear() {
    ++m_clearGeneration;
    m_state = SoundProcessingState{};
    m_roomProfiles.clear();
    m_roomCandidate.reset();
    notify();
}

QCoro::Task<bool> SoundProcessingProvider::setToneEq(QList<int> bands, bool enabled) {
    QPointer<SoundProcessingProvider> self(this);
    ++m_toneWriteGeneration;
    ++m_toneWritesInFlight;
    SerialTaskQueue::Turn turn = m_toneWrites.enter();
    co_await turn.wait(m_clock);
    if (!self) co_return false;
    const ApiResult<QJsonObject> reply = co_await m_api.updateToneEq(bands, enabled);
    if (!self) co_return false;
    --m_toneWritesInFlight;
    // The reply counts even after `clear`: the API already refuses another
    // player's answers.
    if (!reply.ok())
        qCWarning(lcDeviceApi).noquote() << "[SoundProcessing] tone EQ write failed: " + reply.error.message;
    co_return accept(reply.value);
}

void SoundProcessingProvider::followSession(CurrentDeviceSource& session) {
    auto follow = [this, s = &session] {
        const CurrentDevice device = s->currentDeviceValue();
        const bool online = device.isSet() && s->linkState() == DeviceLinkState::online;
        if (!device.isSet()) {
            if (!m_followedAddress.isEmpty()) {
                m_followedAddress.clear();
                m_followedGeneration = 0;
                clear();
            }
            return;
        }
        if (!online) return;
        if (device.address == m_followedAddress && device.generation == m_followedGeneration) return;
        if (!m_followedAddress.isEmpty()) clear();
        m_followedAddress = device.address;
        m_followedGeneration = device.generation;
        Async::startDetached([](QPointer<SoundProcessingProvider> p) -> QCoro::Task<> {
            if (p) co_await p->refresh();
        }(this), "sound-processing status read");
    };
    session.observeCurrentDevice(this, follow);
    follow();
}
