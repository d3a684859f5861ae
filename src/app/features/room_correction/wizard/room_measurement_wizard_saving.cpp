// Saving a measured profile: the name, the same-name and profile-limit
// questions, and the commit on the player.
#include "features/room_correction/wizard/room_measurement_wizard_controller.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "features/room_correction/wizard/room_measurement_wizard_rules.h"
#include "presentation/screens/sound/sound_texts.h"

namespace Rules = RoomMeasurementWizardRules;
using Wizard = RoomMeasurementWizardController;

// A commit still pending on the player is only verified, without asking for a name again;
// otherwise the whole naming dialogue runs. `m_saving` is shared with `discard`, so neither can
// start while the other is waiting.
QCoro::Task<> Wizard::save() {
    QPointer<Wizard> self(this);
    if (m_saving || !m_sound) co_return;
    m_saving = true;
    notify();
    if (!m_sound->hasPendingCommit()) {
        co_await saveWithName();
    } else {
        const bool verified = co_await m_sound->verifyPendingCandidateCommit();
        if (!alive(self)) co_return;
        if (verified) {
            m_candidateStaged = false;
            emit closeRequested(true);
        } else {
            showSaveFailure();
        }
    }
    // The wizard may be gone after the wait or after a slot of `closeRequested` has run, so `self`
    // is checked before the flag is reset. On the success path the signal goes out while
    // `m_saving` is still true.
    if (!alive(self)) co_return;
    m_saving = false;
    notify();
}

// The loop comes round again only when the user declines to overwrite a profile of the same name;
// every other path returns. A null or blank name ends it without a commit or a message.
QCoro::Task<> Wizard::saveWithName() {
    QPointer<Wizard> self(this);
    QString proposal = m_defaultProfileName;
    while (alive(self)) {
        const QVariant entered = co_await ask({{"kind", "name"}, {"name", "profile-name"}, {"title", text("roomProfileName")},
                                               {"text", proposal}, {"cancel", text("cancel")}, {"confirm", text("confirm")}});
        if (!alive(self) || entered.isNull()) co_return;
        const QString name = entered.toString().trimmed();
        if (name.isEmpty()) co_return;
        // The list is read anew after the name is entered, so the same-name and limit checks below
        // do not run on an older one.
        const bool read = co_await m_sound->refreshRoomProfiles();
        if (!alive(self)) co_return;
        if (!read) {
            showSaveFailure();
            co_return;
        }
        std::optional<QString> replace;
        // The same name is checked before the limit because overwriting needs no free place: with
        // a full list, a taken name replaces its own profile and not the oldest.
        if (const auto existing = m_sound->roomProfileNamed(name)) {
            const QVariant agreed = co_await ask({{"kind", "confirm"}, {"destructive", true}, {"name", "overwrite"}, {"title", text("roomProfileOverwriteTitle")},
                                                  {"message", text("roomProfileOverwriteConfirm", {existing->name})},
                                                  {"cancel", text("cancel")}, {"confirm", text("roomProfileOverwriteAction")}});
            if (!alive(self)) co_return;
            if (!agreed.toBool()) {
                // The next question starts from the name just declined, ready to be altered.
                proposal = name;
                continue;
            }
            replace = existing->profileId;
        } else if (m_sound->roomProfiles().size() >= m_sound->maxProfiles()) {
            const auto oldest = m_sound->oldestRoomProfile();
            if (!oldest) {
                showSaveFailure();
                co_return;
            }
            const QVariant agreed = co_await ask(
                {{"kind", "confirm"}, {"destructive", true}, {"name", "replace-oldest"}, {"title", text("roomProfileOverwriteAction")},
                 {"message", text("roomProfileLimitReached", {m_sound->maxProfiles()}) + u'\n' +
                                 text("roomProfileOverwriteConfirm", {oldest->name})},
                 {"cancel", text("cancel")}, {"confirm", text("roomProfileOverwriteAction")}});
            // Unlike a declined overwrite, a declined limit question ends the save, since another
            // new name would meet the same limit.
            if (!alive(self) || !agreed.toBool()) co_return;
            replace = oldest->profileId;
        }
        const bool committed =
            co_await m_sound->commitCandidate(replace ? QStringLiteral("replace_target") : QStringLiteral("new"), name, replace);
        if (!alive(self)) co_return;
        if (committed) {
            // Cleared before the signal, so a directly connected slot already sees that no
            // candidate is staged.
            m_candidateStaged = false;
            emit closeRequested(true);
        } else {
            showSaveFailure();
        }
        co_return;
    }
}

// Here `m_saving` is reset before the outcome is announced. When the player fails to discard,
// `m_candidateStaged` keeps its value and the wizard stays open with the failure shown.
QCoro::Task<> Wizard::discard() {
    QPointer<Wizard> self(this);
    if (m_saving || !m_sound) co_return;
    m_saving = true;
    notify();
    const bool discarded = co_await m_sound->discardCandidate();
    if (!alive(self)) co_return;
    m_saving = false;
    notify();
    if (discarded) {
        m_candidateStaged = false;
        emit closeRequested(false);
    } else {
        showSaveFailure();
    }
}
