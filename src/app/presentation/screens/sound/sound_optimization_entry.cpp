/*
 * Asks the provider whether the sound page can be opened and turns the answer into one signal,
 * either to open it or to show a notice. The checking flag spans the whole query and blocks a
 * second one meanwhile.
 */
#include "presentation/screens/sound/sound_optimization_entry.h"
#include "core/async/detached_task.h"
#include "providers/sound_processing_provider.h"

SoundOptimizationEntry::SoundOptimizationEntry(QObject* parent) : QObject(parent) {}

void SoundOptimizationEntry::setSound(SoundProcessingProvider* sound) {
    if (m_sound == sound) return;
    m_sound = sound;
    emit soundChanged();
}

void SoundOptimizationEntry::openIfSupported() {
    // A second tap while the player is asked would open a second overview.
    if (!m_sound || m_checking) return;
    m_checking = true;
    emit checkingChanged();
    Async::startDetached([](QPointer<SoundOptimizationEntry> self, QPointer<SoundProcessingProvider> sound) -> QCoro::Task<> {
        // A provider destroyed before the query starts counts as a failed query, so the user still
        // gets a notice.
        const auto answer = sound ? co_await sound->checkEntryAvailability() : SoundProcessingEntryAvailability::queryFailed;
        if (!self) co_return;
        // Cleared before the answer is sent, so a handler of openRequested or noticeRequested
        // already sees checking as false.
        self->m_checking = false;
        emit self->checkingChanged();
        switch (answer) {
        case SoundProcessingEntryAvailability::available: emit self->openRequested(); break;
        case SoundProcessingEntryAvailability::unsupported:
            emit self->noticeRequested(QStringLiteral("soundProcessingUnavailableOnDevice"));
            break;
        case SoundProcessingEntryAvailability::queryFailed:
            emit self->noticeRequested(QStringLiteral("queryDeviceSupportFailed"));
            break;
        }
    }(this, m_sound), "sound entry check");
}
#include "moc_sound_optimization_entry.cpp"
