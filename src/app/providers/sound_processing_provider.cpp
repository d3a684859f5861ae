/*
 * Keeps the player's tone, EQ and room correction status for QML and sends changes to it through
 * SoundProcessingApi. Replies pass through accept, takeStatusRead or acceptEqEditor, which store
 * them and lead to one change signal. Because replies can arrive late, generation counters noted
 * before a request are compared afterwards, so that an old answer does not overwrite a newer one.
 * Tone writes and EQ writes each have their own queue. Saving a room candidate counts as done once
 * a read-back of the profiles confirms it.
 */
#include "providers/sound_processing_provider.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "data/services/device_api/sound_processing_api.h"
#include "data/models/sound/sound_processing_values.h"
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

// The version goes up before the signal, so a slot that reads it already gets the new number.
void SoundProcessingProvider::notify() {
    ++m_version;
    emit changed();
}

// Gives nothing when the active id matches no profile in the list, for example while the list has
// not been read.
std::optional<RoomCorrectionProfileSummary> SoundProcessingProvider::activeRoomProfile() const {
    for (const auto& profile : m_roomProfiles)
        if (profile.profileId == m_state.roomCorrectionProfileId) return profile;
    return std::nullopt;
}

// State and candidate are overwritten even when the reply has no candidate, which drops the old
// one. The profile list and the limit are kept when the reply leaves them out.
void SoundProcessingProvider::replaceState(const SoundProcessingStatus& reply) {
    m_state = reply.state;
    if (reply.profiles) m_roomProfiles = *reply.profiles;
    m_roomCandidate = reply.candidate;
    if (reply.maxProfiles) m_maxProfiles = *reply.maxProfiles;
}

// Listeners are told even without a status, so a control that was moved ahead of a failed write
// can fall back to the stored value. The result tells whether there was a status.
bool SoundProcessingProvider::accept(const std::optional<SoundProcessingStatus>& reply) {
    if (reply) replaceState(*reply);
    notify();
    return reply.has_value();
}

// Both checks are needed. A read begun at generation 4 is dropped if a write raises it to 5
// meanwhile. A write already under way when the read began leaves the number unchanged, so only
// the flag reveals it.
void SoundProcessingProvider::takeStatusRead(const SoundProcessingStatus& reply, quint64 toneGeneration,
                                             bool toneWritesWereInFlight) {
    // A tone write on its way brings its own, newer status.
    if (!toneWritesWereInFlight && toneGeneration == m_toneWriteGeneration) replaceState(reply);
}

QCoro::Task<bool> SoundProcessingProvider::refresh() {
    // The provider can be destroyed while the coroutine is suspended, so after each co_await this
    // pointer is tested before a member is touched. The other coroutines here follow the same
    // rule.
    QPointer<SoundProcessingProvider> self(this);
    const quint64 toneGeneration = m_toneWriteGeneration;
    const bool writing = m_toneWritesInFlight > 0;
    notify();
    const ApiResult<SoundProcessingStatus> reply = co_await m_api.getSoundProcessingStatus();
    if (!self) co_return false;
    if (!reply.ok()) {
        qCDebug(lcDeviceApi).noquote() << "[SoundProcessing] status read failed: " + reply.error.message;
        notify();
        co_return false;
    }
    takeStatusRead(*reply, toneGeneration, writing);
    notify();
    // True means the read succeeded, even if takeStatusRead left its content aside for a newer
    // write.
    co_return true;
}

// The same guarded read as refresh, but the failure is sorted for the caller: an Unsupported error
// means the player lacks the feature, and other errors mean only that the question went
// unanswered.
QCoro::Task<SoundProcessingEntryAvailability> SoundProcessingProvider::checkEntryAvailability() {
    QPointer<SoundProcessingProvider> self(this);
    const quint64 toneGeneration = m_toneWriteGeneration;
    const bool writing = m_toneWritesInFlight > 0;
    notify();
    const ApiResult<SoundProcessingStatus> reply = co_await m_api.getSoundProcessingStatus(true);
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

// Raising the generation makes EQ replies and room commits begun earlier count as stale. The
// in-flight counters are left alone, because the requests still running count themselves down.
void SoundProcessingProvider::clear() {
    ++m_clearGeneration;
    m_state = SoundProcessingState{};
    m_roomProfiles.clear();
    m_roomCandidate.reset();
    m_eqEditors.clear();
    m_roomReport.reset();
    m_pendingCommit.reset();
    notify();
}

QCoro::Task<bool> SoundProcessingProvider::setToneEq(QList<int> bands, bool enabled) {
    QPointer<SoundProcessingProvider> self(this);
    // Raised before waiting for the turn, so that a status read begun earlier is already outdated
    // while this write is still queued.
    ++m_toneWriteGeneration;
    ++m_toneWritesInFlight;
    SerialTaskQueue::Turn turn = m_toneWrites.enter();
    co_await turn.wait(m_clock);
    if (!self) co_return false;
    const ApiResult<SoundProcessingStatus> reply = co_await m_api.updateToneEq(bands, enabled);
    if (!self) co_return false;
    --m_toneWritesInFlight;
    // The reply counts even after `clear`: the API already refuses another
    // player's answers.
    if (!reply.ok())
        qCWarning(lcDeviceApi).noquote() << "[SoundProcessing] tone EQ write failed: " + reply.error.message;
    // A reply without a status changes nothing stored but still notifies, and the answer is then
    // false.
    co_return accept(reply.value);
}

// Keeps the status in step with the current player. The callback holds the session by raw pointer,
// so the session must outlive its use.
void SoundProcessingProvider::followSession(CurrentDeviceSource& session) {
    auto follow = [this, s = &session] {
        const CurrentDevice device = s->currentDeviceValue();
        const bool online = device.isSet() && s->linkState() == DeviceLinkState::online;
        if (!device.isSet()) {
            // The address is emptied along with the status, so repeated calls without a device
            // clear just once.
            if (!m_followedAddress.isEmpty()) {
                m_followedAddress.clear();
                m_followedGeneration = 0;
                clear();
            }
            return;
        }
        // An offline player keeps its last values on show. They are dropped when the device goes
        // away or another one comes online.
        if (!online) return;
        // Address and generation together identify what was read. Coming back online with
        // generation 3 after 3 does nothing, while 4 at the same address clears and reads again.
        if (device.address == m_followedAddress && device.generation == m_followedGeneration) return;
        if (!m_followedAddress.isEmpty()) clear();
        m_followedAddress = device.address;
        m_followedGeneration = device.generation;
        // The pointer is a parameter and not a capture, because parameters are copied into the
        // coroutine frame, while captures would die with this temporary lambda at the first
        // suspension.
        Async::startDetached([](QPointer<SoundProcessingProvider> p) -> QCoro::Task<> {
            if (p) co_await p->refresh();
        }(this), "sound-processing status read");
    };
    session.observeCurrentDevice(this, follow);
    // Run once by hand, so that a player already online at this point is read without waiting for
    // a change.
    follow();
}

// Empty until a snapshot of this mode has been accepted, and again after clear.
std::optional<EqEditorSnapshot> SoundProcessingProvider::eqEditor(EqEditorMode mode) const {
    const auto it = m_eqEditors.constFind(int(mode));
    if (it == m_eqEditors.constEnd()) return std::nullopt;
    return *it;
}

void SoundProcessingProvider::acceptEqEditor(const EqEditorSnapshot& snapshot) {
    m_eqEditors.insert(int(snapshot.mode), snapshot);
    // The snapshot also carries fields of the general state, so both are updated together and
    // cannot disagree. The values are given by position, so their order matters.
    m_state = m_state.copyWith({snapshot.toneEqEnabled, snapshot.toneEqActive, snapshot.roomCorrectionEnabled,
                                snapshot.roomCorrectionActive, snapshot.supported,
                                EqEditorModes::wire(snapshot.activeMode), snapshot.eqPresetName});
    notify();
}

// Reads one mode's editor. A reply is refused if clear ran or the endpoint changed during the
// wait, since it may then describe another player.
QCoro::Task<bool> SoundProcessingProvider::refreshEqEditor(EqEditorMode mode) {
    QPointer<SoundProcessingProvider> self(this);
    // These values are noted before the await, as comparing them afterwards is what reveals a
    // change. A mode never written reads as 0.
    const quint64 writeGeneration = m_eqWriteGeneration.value(int(mode));
    const bool writing = m_eqWritesInFlight.value(int(mode)) > 0;
    const quint64 clearGeneration = m_clearGeneration;
    const quint64 endpoint = m_api.endpointGeneration();
    const ApiResult<EqEditorSnapshot> reply = co_await m_api.getEqEditorStatus(EqEditorModes::wire(mode));
    if (!self) co_return false;
    if (clearGeneration != m_clearGeneration || endpoint != m_api.endpointGeneration() || !reply.ok()) {
        if (!reply.ok())
            qCDebug(lcDeviceApi).noquote() << "[SoundProcessing] EQ editor read failed: " + reply.error.message;
        notify();
        co_return false;
    }
    // A write of this mode brings its own, newer snapshot.
    if (!writing && writeGeneration == m_eqWriteGeneration.value(int(mode))) acceptEqEditor(*reply);
    // Also true when the snapshot was left aside for a write, because the read itself worked.
    co_return true;
}

quint64 SoundProcessingProvider::endpointGeneration() const { return m_api.endpointGeneration(); }

// Shared path of the EQ editor writes: wait for the turn, check that the target is unchanged,
// send, then store the returned snapshot. A caller can pass the endpoint generation its edit was
// made for. If that was 2 and the API is now at 3, the write is never sent.
QCoro::Task<bool> SoundProcessingProvider::queueEqEditorWrite(EqEditorMode mode, EqWrite write,
                                                              std::optional<quint64> endpointGeneration) {
    QPointer<SoundProcessingProvider> self(this);
    const quint64 endpoint = endpointGeneration.value_or(m_api.endpointGeneration());
    const quint64 clearGeneration = m_clearGeneration;
    ++m_eqWriteGeneration[int(mode)];
    ++m_eqWritesInFlight[int(mode)];
    // Lowers this mode's count without going below zero. A mode with no entry is treated as 1 and
    // ends at 0.
    auto finished = [this, mode] {
        const auto it = m_eqWritesInFlight.find(int(mode));
        const int before = it == m_eqWritesInFlight.end() ? 1 : *it;
        m_eqWritesInFlight[int(mode)] = std::max(0, before - 1);
    };
    // Asked twice: after the queue wait, to avoid writing to a different player, and after the
    // reply, to avoid storing an answer that no longer applies.
    auto stale = [&] { return clearGeneration != m_clearGeneration || endpoint != m_api.endpointGeneration(); };
    // One queue serves all modes, although the counters are kept per mode. A write for one mode
    // thus waits behind those queued for another.
    SerialTaskQueue::Turn turn = m_eqWrites.enter();
    co_await turn.wait(m_clock);
    if (!self) co_return false;
    if (stale()) {
        finished();
        notify();
        co_return false;
    }
    const ApiResult<EqEditorSnapshot> reply = co_await write();
    if (!self) co_return false;
    // Must come before the re-read after a failure. With this write still counted, refreshEqEditor
    // would take it for one in flight and drop the snapshot it fetched.
    finished();
    if (stale()) {
        notify();
        co_return false;
    }
    if (reply.ok()) {
        acceptEqEditor(*reply);
        co_return true;
    }
    qCWarning(lcDeviceApi).noquote() << "[SoundProcessing] EQ editor write failed: " + reply.error.message;
    notify();
    // Show what the player really holds now.
    co_await refreshEqEditor(mode);
    // The write failed, so the answer is false however the re-read went.
    co_return false;
}

QCoro::Task<bool> SoundProcessingProvider::applyEqEditorPreset(QString expectedRevision, EqEditorMode mode,
                                                               PeqPreset preset,
                                                               std::optional<quint64> endpointGeneration) {
    // The lambda runs later, when the turn comes, so it holds copies of the arguments. Its raw
    // this is used only after the queue code has checked that the provider still exists.
    co_return co_await queueEqEditorWrite(
        mode,
        [this, expectedRevision, mode, preset] {
            return m_api.applyEqEditorPreset(expectedRevision, EqEditorModes::wire(mode), preset.toJson());
        },
        endpointGeneration);
}

QCoro::Task<bool> SoundProcessingProvider::saveEqEditorPreset(QString expectedRevision, EqEditorMode mode,
                                                              PeqPreset preset) {
    co_return co_await queueEqEditorWrite(mode, [this, expectedRevision, mode, preset] {
        return m_api.saveEqEditorPreset(expectedRevision, EqEditorModes::wire(mode), preset.toJson());
    });
}

QCoro::Task<bool> SoundProcessingProvider::deleteEqEditorPreset(QString expectedRevision, EqEditorMode mode,
                                                                QString name) {
    co_return co_await queueEqEditorWrite(mode, [this, expectedRevision, mode, name] {
        return m_api.deleteEqEditorPreset(expectedRevision, EqEditorModes::wire(mode), name);
    });
}

QCoro::Task<bool> SoundProcessingProvider::setEqEditorEnabled(bool enabled, QString expectedRevision,
                                                              EqEditorMode mode) {
    co_return co_await queueEqEditorWrite(mode, [this, enabled, expectedRevision, mode] {
        return m_api.setEqEditorEnabled(enabled, expectedRevision, EqEditorModes::wire(mode));
    });
}

// With times 300, 100 and none, the choice moves from the first to the second and ends at the
// third, where it stays. Equal times keep the earlier entry, and an empty list gives nothing.
std::optional<RoomCorrectionProfileSummary> SoundProcessingProvider::oldestRoomProfile() const {
    if (m_roomProfiles.isEmpty()) return std::nullopt;
    RoomCorrectionProfileSummary choice = m_roomProfiles.first();
    for (qsizetype i = 1; i < m_roomProfiles.size(); ++i) {
        const auto& p = m_roomProfiles[i];
        // The first profile without a time wins, else the earliest.
        if (!choice.createdAtEpochMs) continue;
        if (!p.createdAtEpochMs || *p.createdAtEpochMs < *choice.createdAtEpochMs) choice = p;
    }
    return choice;
}

// The searched name is trimmed, then compared exactly and with case: " Den " finds "Den" but not
// "den". Excluding an id keeps a profile from clashing with its own name.
std::optional<RoomCorrectionProfileSummary> SoundProcessingProvider::roomProfileNamed(
    const QString& name, const QString& excludingProfileId) const {
    const QString wanted = name.trimmed();
    for (const auto& p : m_roomProfiles)
        if (p.profileId != excludingProfileId && p.name == wanted) return p;
    return std::nullopt;
}

namespace {
// At least two frequencies, and every curve as long as the frequency list.
bool curvesValid(const QJsonObject& report) {
    // Missing or wrongly typed values turn into an empty object or array here, so such a report
    // fails the size check below. Entries that are not arrays are ignored by the loop.
    const QJsonObject curves = report.value(u"curves").toObject();
    const QJsonArray frequencies = curves.value(u"frequencyHz").toArray();
    if (frequencies.size() < 2) return false;
    for (auto it = curves.begin(); it != curves.end(); ++it)
        if (it.value().isArray() && it.value().toArray().size() != frequencies.size()) return false;
    return true;
}

// A plain bool converts to the optional, so one helper prints both kinds, with "null" for a value
// the player did not report.
QString flagText(std::optional<bool> v) {
    if (!v) return QStringLiteral("null");
    return *v ? QStringLiteral("true") : QStringLiteral("false");
}

QString textOrNull(const QString& text) { return text.isEmpty() ? QStringLiteral("null") : text; }
}  // namespace

// A refused report leaves the stored one in place, so the caller must decide whether to drop it.
bool SoundProcessingProvider::acceptReport(const QJsonObject& report, const QString& profileId) {
    if (SoundProcessingValues::text(report.value(u"profileId")) != profileId || !curvesValid(report)) return false;
    m_roomReport = report;
    return true;
}

QCoro::Task<bool> SoundProcessingProvider::refreshRoomProfiles() {
    QPointer<SoundProcessingProvider> self(this);
    const ApiResult<SoundProcessingStatus> reply = co_await m_api.getRoomCorrectionProfiles();
    if (!self) co_return false;
    // A reply without a profile list counts as a failure here, and nothing of it is stored.
    if (!reply.ok() || !reply->profiles) {
        notify();
        co_return false;
    }
    co_return accept(reply.value);
}

QCoro::Task<bool> SoundProcessingProvider::refreshRoomCorrectionReport() {
    QPointer<SoundProcessingProvider> self(this);
    // With no active profile there is nothing to fetch, so an empty report is the correct result
    // and counts as success.
    if (m_state.roomCorrectionProfileId.isEmpty()) {
        m_roomReport.reset();
        notify();
        co_return true;
    }
    const ApiResult<RoomCorrectionReportReply> reply = co_await m_api.getRoomCorrectionReport();
    if (!self) co_return false;
    // The active id is read after the await, so a report for a profile that was switched away from
    // meanwhile is refused.
    if (reply.ok() && reply->report && acceptReport(*reply->report, m_state.roomCorrectionProfileId)) {
        notify();
        co_return true;
    }
    // The old report goes too, as its curves could belong to a different profile than the active
    // one.
    m_roomReport.reset();
    notify();
    co_return false;
}

QCoro::Task<bool> SoundProcessingProvider::selectRoomProfile(QString profileId) {
    QPointer<SoundProcessingProvider> self(this);
    const ApiResult<SoundProcessingStatus> reply = co_await m_api.selectRoomCorrectionProfile(profileId);
    // The order matters: self is tested first, so accept is not called on a destroyed provider.
    if (!self || !accept(reply.value)) co_return false;
    // The stored report belongs to the previous profile. If the new one cannot be read, the
    // selection still counts as successful.
    co_await refreshRoomCorrectionReport();
    co_return true;
}

QCoro::Task<bool> SoundProcessingProvider::renameRoomProfile(QString name, QString profileId,
                                                             std::optional<QString> replaceProfileId) {
    QPointer<SoundProcessingProvider> self(this);
    const ApiResult<SoundProcessingStatus> reply = co_await m_api.renameRoomCorrectionProfile(name, profileId, replaceProfileId);
    if (!self) co_return false;
    co_return accept(reply.value);
}

QCoro::Task<bool> SoundProcessingProvider::deleteRoomProfile(QString profileId) {
    QPointer<SoundProcessingProvider> self(this);
    const ApiResult<SoundProcessingStatus> reply = co_await m_api.deleteRoomCorrectionProfile(profileId);
    if (!self) co_return false;
    const bool ok = accept(reply.value);
    if (ok && m_state.roomCorrectionProfileId.isEmpty()) m_roomReport.reset();
    co_return ok;
}

QCoro::Task<bool> SoundProcessingProvider::setRoomCorrectionEnabled(bool enabled) {
    QPointer<SoundProcessingProvider> self(this);
    const ApiResult<SoundProcessingStatus> reply = co_await m_api.setRoomCorrectionEnabled(enabled);
    if (!self) co_return false;
    co_return accept(reply.value);
}

QCoro::Task<bool> SoundProcessingProvider::stageCandidate(SoundProcessingApi::Candidate candidate) {
    QPointer<SoundProcessingProvider> self(this);
    // Id and report are copied first, because the candidate is moved into the request and both are
    // needed after the reply.
    const QString profileId = candidate.profileId;
    const QJsonObject report = candidate.report;
    const ApiResult<SoundProcessingStatus> reply = co_await m_api.stageRoomCorrectionCandidate(std::move(candidate));
    if (!self) co_return false;
    if (!accept(reply.value)) co_return false;
    // Staging counts only if the player's reply names this very candidate as the staged one.
    if (!m_roomCandidate || m_roomCandidate->profileId != profileId) {
        notify();
        co_return false;
    }
    // A commit left over from before must be forgotten, or commitCandidate would check that one
    // instead of submitting the new candidate.
    m_pendingCommit.reset();
    const bool stored = acceptReport(report, profileId);
    notify();
    // False can also mean that the player holds the candidate but its report was refused by
    // acceptReport.
    co_return stored;
}

QCoro::Task<bool> SoundProcessingProvider::discardCandidate() {
    QPointer<SoundProcessingProvider> self(this);
    const ApiResult<SoundProcessingStatus> reply = co_await m_api.discardRoomCorrectionCandidate();
    if (!self || !accept(reply.value)) co_return false;
    m_pendingCommit.reset();
    co_await refreshRoomCorrectionReport();
    co_return true;
}

// A commit belongs to one endpoint and one span between clears. Once either number moves on, a
// read-back can prove nothing about it.
bool SoundProcessingProvider::isCurrent(const PendingRoomCommit& commit) const {
    return commit.endpointGeneration == m_api.endpointGeneration() && commit.clearGeneration == m_clearGeneration;
}

// Submits the staged candidate, then lets verifyRoomCommit decide whether it was saved. A second
// call during this is refused.
QCoro::Task<bool> SoundProcessingProvider::commitCandidate(QString mode, QString name,
                                                           std::optional<QString> replaceProfileId) {
    QPointer<SoundProcessingProvider> self(this);
    if (m_commitInProgress) co_return false;
    // An earlier commit with an unknown outcome is read back first and not sent again, and the
    // arguments of this call are then unused.
    if (m_pendingCommit) co_return co_await verifyPendingCandidateCommit();
    const QString candidateId = m_roomCandidate ? m_roomCandidate->profileId : QString();
    if (candidateId.isEmpty()) {
        notify();
        co_return false;
    }
    const PendingRoomCommit commit{candidateId, name.trimmed(), replaceProfileId, m_api.endpointGeneration(),
                                   m_clearGeneration};
    // Remembered before sending, so that a commit whose answer gets lost can still be checked by a
    // later call.
    m_pendingCommit = commit;
    m_commitInProgress = true;
    const ApiDone reply = co_await m_api.commitRoomCorrectionCandidate(mode, name, replaceProfileId);
    if (!self) co_return false;
    // A lost answer proves nothing either way: the read-back decides. A player too busy for
    // longer than the client waits says how long; the wizard's next save tries again.
    if (!reply.ok())
        qCWarning(lcDeviceApi).noquote() << "[RoomCommit] submission failed profileId=" + candidateId +
                                                " error=" + reply.error.message +
                                                (reply.error.retryAfterSeconds
                                                     ? " retryAfterSeconds=" + QString::number(*reply.error.retryAfterSeconds)
                                                     : QString());
    const bool verified = co_await verifyRoomCommit(commit);
    // Tested again because the read-back suspends too, and the provider may have gone in that
    // time.
    if (self) m_commitInProgress = false;
    co_return verified;
}

QCoro::Task<bool> SoundProcessingProvider::verifyPendingCandidateCommit() {
    QPointer<SoundProcessingProvider> self(this);
    if (!m_pendingCommit || m_commitInProgress) co_return false;
    m_commitInProgress = true;
    // The commit is passed by value, as the stored one may be reset by the read-back or by clear
    // while this waits.
    const bool verified = co_await verifyRoomCommit(*m_pendingCommit);
    if (self) m_commitInProgress = false;
    co_return verified;
}

// Confirms a commit from a fresh profile list. For candidate c1 named "Den" replacing p2, the list
// must hold c1 as "Den" and no p2, and the player must report that no candidate is staged.
QCoro::Task<bool> SoundProcessingProvider::verifyRoomCommit(PendingRoomCommit commit) {
    QPointer<SoundProcessingProvider> self(this);
    // Checked before the read, to avoid asking a different player, and again after it, in case the
    // player changed during the wait.
    if (!isCurrent(commit)) co_return false;
    const ApiResult<SoundProcessingStatus> reply = co_await m_api.getRoomCorrectionProfiles();
    if (!self || !isCurrent(commit)) co_return false;
    if (!reply.ok()) {
        qCWarning(lcDeviceApi).noquote() << "[RoomCommit] readback failed profileId=" + commit.candidateProfileId +
                                                " error=" + reply.error.message;
        notify();
        co_return false;
    }
    const std::optional<QList<RoomCorrectionProfileSummary>>& profiles = reply->profiles;
    bool saved = false;
    // With nothing to replace, or a profile replacing itself, there is no removal to wait for.
    bool replacementRemoved = !commit.replacedProfileId || *commit.replacedProfileId == commit.candidateProfileId;
    if (profiles) {
        bool replacedSeen = false;
        for (const RoomCorrectionProfileSummary& p : *profiles) {
            if (p.profileId == commit.candidateProfileId && p.name == commit.name) saved = true;
            if (commit.replacedProfileId && p.profileId == *commit.replacedProfileId) replacedSeen = true;
        }
        if (!replacementRemoved) replacementRemoved = !replacedSeen;
    }
    const std::optional<bool> candidateAvailable = reply->candidateAvailable;
    // Comparing the optional with false is deliberate: an unreported value is not equal to false,
    // so it does not count as confirmation.
    const bool verified = saved && replacementRemoved && candidateAvailable == false;
    qCInfo(lcDeviceApi).noquote() << "[RoomCommit] readback profileId=" + commit.candidateProfileId +
                                         " saved=" + flagText(saved) + " replacementRemoved=" +
                                         flagText(replacementRemoved) + " candidateAvailable=" +
                                         flagText(candidateAvailable) + " activeProfileId=" +
                                         textOrNull(reply->state.roomCorrectionProfileId) +
                                         " verified=" + flagText(verified);
    if (verified) {
        m_pendingCommit.reset();
        co_return accept(reply.value);
    }
    // Without a profile list the reply is not stored and the pending commit stays, so the next
    // attempt reads back again.
    if (profiles) {
        replaceState(*reply);
        // The same candidate still staged: the commit never landed, so a new one may go.
        if (m_roomCandidate && m_roomCandidate->profileId == commit.candidateProfileId) m_pendingCommit.reset();
    }
    notify();
    co_return false;
}

QCoro::Task<ApiResult<RoomMeasurementStart>> SoundProcessingProvider::startMeasurement(QString channel) {
    // A new measurement must not start while a pause, finish or cancel is unanswered, since that
    // step could end the new one.
    if (m_cleanupsInFlight > 0)
        co_return ApiResult<RoomMeasurementStart>::failure(
            ApiError::make(ApiError::Kind::Other, QStringLiteral("room_measurement_cleanup_in_progress")));
    co_return co_await m_api.startRoomMeasurement(channel == u"combined" ? QStringLiteral("both") : channel);
}

QCoro::Task<ApiResult<RoomMeasurementStatus>> SoundProcessingProvider::getMeasurementStatus() {
    co_return co_await m_api.getRoomMeasurementStatus();
}

// Waits for a step that stops a measurement and checks that it really stopped. A count and not a
// flag is used because steps can overlap: with pause and finish both waiting, the first answer
// lowers it from 2 to 1 and starting stays barred.
QCoro::Task<ApiResult<SoundProcessingStatus>> SoundProcessingProvider::cleanupStep(
    QString step, QCoro::Task<ApiResult<SoundProcessingStatus>> completion) {
    QPointer<SoundProcessingProvider> self(this);
    ++m_cleanupsInFlight;
    ApiResult<SoundProcessingStatus> reply = co_await std::move(completion);
    if (!self) co_return reply;
    --m_cleanupsInFlight;
    // A failed reply goes back to the caller as it is, without touching the stored state.
    if (!reply.ok()) co_return reply;
    accept(reply.value);
    // An accepted request is not proof. If the new state still shows an active measurement, a
    // pause comes back as "room_measurement_pause_not_confirmed: room_measurement_still_active".
    if (m_state.roomMeasurementActive)
        co_return ApiResult<SoundProcessingStatus>::failure(ApiError::make(
            ApiError::Kind::Other,
            QStringLiteral("room_measurement_%1_not_confirmed: room_measurement_still_active").arg(step)));
    co_return reply;
}

QCoro::Task<ApiResult<SoundProcessingStatus>> SoundProcessingProvider::pauseMeasurement() {
    co_return co_await cleanupStep(QStringLiteral("pause"), m_api.pauseRoomMeasurement());
}

QCoro::Task<ApiResult<SoundProcessingStatus>> SoundProcessingProvider::finishMeasurement(bool cancel) {
    // The flag picks both the request and the word used in the error text, so the two must agree.
    co_return co_await cleanupStep(cancel ? QStringLiteral("cancel") : QStringLiteral("finish"),
                                   m_api.finishRoomMeasurement(cancel));
}

QCoro::Task<ApiResult<SoundProcessingStatus>> SoundProcessingProvider::cancelMeasurementLevelPreview() {
    co_return co_await cleanupStep(QStringLiteral("level_preview_cancel"), m_api.cancelRoomMeasurementLevelPreview());
}

QCoro::Task<bool> SoundProcessingProvider::startMeasurementLevelPreview() {
    // Barred during a cleanup like startMeasurement, but here the caller gets the same false as
    // for a failed request.
    if (m_cleanupsInFlight > 0) co_return false;
    const ApiDone reply = co_await m_api.startRoomMeasurementLevelPreview();
    co_return reply.ok();
}

QCoro::Task<bool> SoundProcessingProvider::confirmMeasurementLevelPreview() {
    const ApiDone reply = co_await m_api.confirmRoomMeasurementLevelPreview();
    // No member is touched after the await, so no check of the provider is needed.
    co_return reply.ok();
}
#include "moc_sound_processing_provider.cpp"
