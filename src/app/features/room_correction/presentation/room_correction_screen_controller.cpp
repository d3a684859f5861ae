/*
 * Feeds the room correction page from the sound provider and sends the user's actions back to it.
 * A change of provider, provider state or locale runs the rebuild, which refills the profile list
 * and announces that the derived values have changed; the getters then read the provider afresh
 * instead of caching. Actions check their preconditions at once, then run as detached coroutines
 * that await the provider and report trouble through signals. Either object may be destroyed
 * during such a wait, which is why both travel as guarded pointers.
 */
#include "features/room_correction/presentation/room_correction_screen_controller.h"
#include "core/async/detached_task.h"
#include "data/models/sound/room_correction_report.h"
#include "generated/l10n/message_catalogue.h"
#include "presentation/screens/sound/sound_texts.h"

namespace {
const QString kSaveFailed = QStringLiteral("soundProcessingSaveFailed");
}

RoomCorrectionScreenController::RoomCorrectionScreenController(QObject* parent)
    : QObject(parent), m_profiles(this) {}

void RoomCorrectionScreenController::setSound(SoundProcessingProvider* sound) {
    if (m_sound == sound) return;
    // Without this the former provider would go on triggering rebuilds.
    if (m_sound) disconnect(m_sound, nullptr, this, nullptr);
    m_sound = sound;
    if (m_sound) connect(m_sound, &SoundProcessingProvider::changed, this, &RoomCorrectionScreenController::rebuild);
    emit soundChanged();
    // The new provider's present state has to be shown now, as its signal only tells of later
    // changes. A null provider empties the list.
    rebuild();
}

void RoomCorrectionScreenController::setLocaleName(const QString& name) {
    if (m_localeName == name) return;
    m_localeName = name;
    emit localeNameChanged();
    rebuild();
}

// The list rows hold translated text, so a new locale needs this as much as new profiles do. The
// list is updated before the signal, so whoever reacts to it finds the rows already current.
void RoomCorrectionScreenController::rebuild() {
    const QList<RoomCorrectionProfileSummary> none;
    m_profiles.setProfiles(m_sound ? m_sound->roomProfiles() : none, SoundTexts::catalogueFor(m_localeName));
    emit viewChanged();
}

bool RoomCorrectionScreenController::filterLoaded() const { return m_sound && m_sound->state().roomCorrectionTapCount > 0; }

// A loaded filter counts even when the profile list is empty.
bool RoomCorrectionScreenController::hasRoomData() const {
    return m_sound && (!m_sound->roomProfiles().isEmpty() || filterLoaded());
}

// The enabled flag alone is not enough: with no taps loaded the switch shows off.
bool RoomCorrectionScreenController::switchValue() const {
    return m_sound && m_sound->state().roomCorrectionEnabled && filterLoaded();
}

QString RoomCorrectionScreenController::profileName() const {
    const auto active = m_sound ? m_sound->activeRoomProfile() : std::optional<RoomCorrectionProfileSummary>();
    // No active profile and a name of blanks both end up empty here and get the generic title.
    const QString name = active ? active->name.trimmed() : QString();
    return name.isEmpty() ? SoundTexts::catalogueFor(m_localeName).message(QStringLiteral("lowFrequencyRoomOptimization")) : name;
}

QString RoomCorrectionScreenController::rangeText(const SoundProcessingState& state, const std::optional<QJsonObject>& report,
                                                  const MessageCatalogue& s) {
    const QString id = state.roomCorrectionProfileId;
    // Just these two id prefixes get a frequency range; other ids, and a state without taps, get
    // the legacy label even when a report exists.
    const bool currentGeneration = id.startsWith(QLatin1String("LF3")) || id.startsWith(QLatin1String("LF4"));
    if (state.roomCorrectionTapCount <= 0 || !currentGeneration) return s.message(QStringLiteral("legacyRoomProfile"));
    // Without a report the text falls back to the limits of the uncalibrated correction band.
    if (!report) return QStringLiteral("40–300 Hz");
    const RoomCorrectionReport r = RoomCorrectionReport::fromJson(*report);
    return QStringLiteral("%1–%2 Hz").arg(r.correctionStartHz).arg(r.correctionEndHz);
}

QStringList RoomCorrectionScreenController::facts(int pointCount, int sampleRateHz, const QString& range,
                                                  const MessageCatalogue& s) {
    QStringList out;
    // A count of zero adds no chip, nor does a sample rate of zero. The range is added in every
    // case, so the list has one to three entries.
    if (pointCount == 1) out << s.message(QStringLiteral("roomCalibrationSinglePoint"));
    else if (pointCount >= 2) out << s.message(QStringLiteral("roomCalibrationMultiplePoints"), {pointCount});
    if (sampleRateHz > 0) out << QStringLiteral("%1 kHz").arg(sampleRateHz / 1000);
    out << range;
    return out;
}

QStringList RoomCorrectionScreenController::facts() const {
    if (!m_sound) return {};
    const MessageCatalogue s = SoundTexts::catalogueFor(m_localeName);
    const auto active = m_sound->activeRoomProfile();
    // With no active profile the count passed is 0, which drops the points chip.
    return facts(active ? active->measurementPointCount : 0, m_sound->state().roomCorrectionSampleRate,
                 rangeText(m_sound->state(), m_sound->roomReport(), s), s);
}

QString RoomCorrectionScreenController::profileCount() const {
    if (!m_sound) return {};
    return QStringLiteral("%1/%2").arg(m_sound->roomProfiles().size()).arg(m_sound->maxProfiles());
}

bool RoomCorrectionScreenController::hasReport() const { return m_sound && m_sound->roomReport().has_value(); }

QVariantMap RoomCorrectionScreenController::report() const {
    // The check covers both a missing provider and a missing report, so the dereferences that
    // follow it have something to read.
    return hasReport() ? m_sound->roomReport()->toVariantMap() : QVariantMap();
}

QString RoomCorrectionScreenController::infoSummary(const std::optional<QJsonObject>& report, const MessageCatalogue& s) {
    if (!report) return s.message(QStringLiteral("roomAcousticsInfoNoReport"));
    const RoomCorrectionReport r = RoomCorrectionReport::fromJson(*report);
    // Translated on its own first, then set into the summary sentence as its second argument.
    const QString input = s.message(r.inputCalibrated ? QStringLiteral("roomAcousticsInfoCalibratedInput")
                                                      : QStringLiteral("measurementSystemInputUncalibrated"));
    // A real as reals print: 48000 gives 48.0, 44100 gives 44.1.
    QString khz = QString::number(r.sampleRate / 1000.0, 'g', 12);
    if (!khz.contains(QLatin1Char('.')) && !khz.contains(QLatin1Char('e'))) khz += QStringLiteral(".0");
    return s.message(QStringLiteral("roomAcousticsInfoSummary"),
                     {r.measurementPointCount, input, r.tapCount, r.correctionStartHz, r.correctionEndHz, khz});
}

QString RoomCorrectionScreenController::infoSummary() const {
    return infoSummary(m_sound ? m_sound->roomReport() : std::optional<QJsonObject>(), SoundTexts::catalogueFor(m_localeName));
}

// Searches the rows as of the last rebuild, not the provider, and returns a copy that stays valid
// when the list is replaced. An unknown id gives no value.
std::optional<RoomCorrectionProfileSummary> RoomCorrectionScreenController::profile(const QString& profileId) const {
    for (const auto& p : m_profiles.profiles())
        if (p.profileId == profileId) return p;
    return std::nullopt;
}

QString RoomCorrectionScreenController::nameOf(const QString& profileId) const {
    const auto p = profile(profileId);
    return p ? p->name : QString();
}

void RoomCorrectionScreenController::refresh() {
    if (!m_sound) return;
    // The lambda captures nothing and takes its values as parameters, because a coroutine keeps
    // its parameters in its own frame, while captures would be gone with the lambda object after
    // the first suspension. The other actions follow the same pattern.
    Async::startDetached([](QPointer<RoomCorrectionScreenController> self, QPointer<SoundProcessingProvider> sound) -> QCoro::Task<> {
        co_await sound->refreshRoomProfiles();
        // The provider may have gone during the first wait, hence the new check. The finished
        // signal below is sent even then, so a page waiting for it is released.
        if (sound) co_await sound->refreshRoomCorrectionReport();
        if (self) emit self->refreshFinished();
    }(this, m_sound), "room screen refresh");
}

void RoomCorrectionScreenController::select(const QString& profileId) {
    const auto p = profile(profileId);
    // Nothing is sent for an id not in the list, nor for a profile already in use, be it by its
    // own flag or by the id in the provider's state.
    if (!m_sound || !p || p->active || p->profileId == m_sound->state().roomCorrectionProfileId) return;
    Async::startDetached([](QPointer<RoomCorrectionScreenController> self, QPointer<SoundProcessingProvider> sound,
                            QString id) -> QCoro::Task<> {
        const bool ok = co_await sound->selectRoomProfile(id);
        // Success is silent here; only a refusal raises a message.
        if (self && !ok) emit self->messageRequested(kSaveFailed);
    }(this, m_sound, profileId), "room profile select");
}

void RoomCorrectionScreenController::setCorrectionEnabled(bool enabled) {
    // With no filter loaded there is nothing to switch, so the request is dropped without a
    // message.
    if (!m_sound || !filterLoaded()) return;
    // Read before the call: the reply pauses the tone EQ.
    const bool pausesToneEq = enabled && m_sound->state().toneEqEnabled;
    Async::startDetached([](QPointer<RoomCorrectionScreenController> self, QPointer<SoundProcessingProvider> sound,
                            bool enabled, bool pausesToneEq) -> QCoro::Task<> {
        const bool ok = co_await sound->setRoomCorrectionEnabled(enabled);
        if (!self) co_return;
        // The switch follows the provider; a refused write leaves it where it was.
        emit self->viewChanged();
        // At most one message appears: the failure, or the note that the tone EQ was paused. The
        // note needs a successful switch to on while the tone EQ was running; switching off stays
        // quiet.
        if (!ok) emit self->messageRequested(kSaveFailed);
        else if (pausesToneEq) emit self->messageRequested(QStringLiteral("roomCorrectionModeSwitched"));
    }(this, m_sound, enabled, pausesToneEq), "room correction switch");
}

void RoomCorrectionScreenController::deleteProfile(const QString& profileId) {
    if (!m_sound) return;
    Async::startDetached([](QPointer<RoomCorrectionScreenController> self, QPointer<SoundProcessingProvider> sound,
                            QString id) -> QCoro::Task<> {
        // The id goes to the provider without a look at the local list.
        const bool ok = co_await sound->deleteRoomProfile(id);
        if (self && !ok) emit self->messageRequested(kSaveFailed);
    }(this, m_sound, profileId), "room profile delete");
}

bool RoomCorrectionScreenController::rename(const QString& profileId, const QString& typedName) {
    const QString name = typedName.trimmed();
    if (name.isEmpty()) return false;
    const auto p = profile(profileId);
    // True means only that the sheet may close. An unchanged name, such as "Den " typed over
    // "Den", sends nothing and still returns true; for a real rename the outcome comes later
    // through signals.
    if (!m_sound || !p || name == p->name) return true;
    Async::startDetached([](QPointer<RoomCorrectionScreenController> self, QPointer<SoundProcessingProvider> sound,
                            QString id, QString name) -> QCoro::Task<> {
        // The names are checked against the player's newest list.
        const bool listed = co_await sound->refreshRoomProfiles();
        // Both are needed after the wait: the provider for the name check and the rename, this
        // object for the signals.
        if (!self || !sound) co_return;
        if (!listed) {
            emit self->messageRequested(kSaveFailed);
            co_return;
        }
        if (const auto other = sound->roomProfileNamed(name, id)) {
            // The rename stops here with nothing changed. If the user agrees to the replacement,
            // the page continues with renameReplacing, using the ids and name from this signal.
            emit self->replaceAsked(id, name, other->profileId, other->name);
            co_return;
        }
        const bool ok = co_await sound->renameRoomProfile(name, id);
        if (self && !ok) emit self->messageRequested(kSaveFailed);
    }(this, m_sound, profileId, name), "room profile rename");
    return true;
}

void RoomCorrectionScreenController::renameReplacing(const QString& profileId, const QString& name, const QString& replaceProfileId) {
    if (!m_sound) return;
    Async::startDetached([](QPointer<RoomCorrectionScreenController> self, QPointer<SoundProcessingProvider> sound,
                            QString id, QString name, QString replaced) -> QCoro::Task<> {
        // Unlike a plain rename, this neither refreshes the list nor looks for a clash, since the
        // profile to replace is already named by the third argument.
        const bool ok = co_await sound->renameRoomProfile(name, id, replaced);
        if (self && !ok) emit self->messageRequested(kSaveFailed);
    }(this, m_sound, profileId, name, replaceProfileId), "room profile rename");
}
#include "moc_room_correction_screen_controller.cpp"
