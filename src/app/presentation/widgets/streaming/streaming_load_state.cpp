/*
 * Holds the single phase a list is in, together with the failure that explains it, and announces
 * both through one `changed` signal. A load runs from `begin` to `finish`, `fail` or `failOver`.
 * The first failure slot belongs to a phase with no list to show, the second to a reload that
 * failed over kept rows, and setting one clears the other.
 */
#include "presentation/widgets/streaming/streaming_load_state.h"
#include "presentation/widgets/streaming/streaming_failure_text.h"

StreamingLoadState::StreamingLoadState(QObject* parent) : QObject(parent) {}

QString StreamingLoadState::message() const {
    // The words are built on each read, so a new locale rewrites a failure already shown.
    if (m_phase != Phase::Failed && m_phase != Phase::SignedOut) return {};
    return StreamingFailureText::message(m_failure, m_localeName);
}

QString StreamingLoadState::reloadFailure() const {
    if (m_reloadFailure.kind == OutcomeKind::None) return {};
    return StreamingFailureText::message(m_reloadFailure, m_localeName);
}

void StreamingLoadState::setEmptyText(const QString& text) {
    if (m_emptyText == text) return;
    m_emptyText = text;
    emit changed();
}

void StreamingLoadState::setLocaleName(const QString& name) {
    if (m_localeName == name) return;
    m_localeName = name;
    emit changed();
}

void StreamingLoadState::setPhase(Phase phase) {
    // A second failure in the same phase may carry other words, so Failed and SignedOut are
    // announced again; other repeats are silent.
    if (m_phase == phase && phase != Phase::Failed && phase != Phase::SignedOut) return;
    m_phase = phase;
    emit changed();
}

void StreamingLoadState::begin() {
    m_failure = Failure{OutcomeKind::None, {}};
    m_reloadFailure = Failure{OutcomeKind::None, {}};
    setPhase(Phase::Loading);
}

void StreamingLoadState::finish(int rows) {
    m_failure = Failure{OutcomeKind::None, {}};
    m_reloadFailure = Failure{OutcomeKind::None, {}};
    setPhase(rows > 0 ? Phase::Loaded : Phase::Empty);
}

void StreamingLoadState::fail(const Failure& failure) {
    // A cancelled load changes nothing: the phase stays as it was, Loading included, until the
    // next call.
    if (failure.kind == OutcomeKind::Cancelled) return;
    m_failure = failure;
    m_reloadFailure = Failure{OutcomeKind::None, {}};
    // A failure without a kind would still need words, so it counts as a plain Failed.
    if (m_failure.kind == OutcomeKind::None) m_failure.kind = OutcomeKind::Failed;
    const bool signIn = m_failure.kind == OutcomeKind::NotSignedIn || m_failure.kind == OutcomeKind::LoginExpired;
    setPhase(signIn ? Phase::SignedOut : Phase::Failed);
}

void StreamingLoadState::failOver(const Failure& failure, int rows) {
    // Unlike in `fail`, a cancelled reload ends Loading, since the rows it ran over are still
    // there.
    if (failure.kind == OutcomeKind::Cancelled) return finish(rows);
    m_failure = Failure{OutcomeKind::None, {}};
    m_reloadFailure = failure;
    if (m_reloadFailure.kind == OutcomeKind::None) m_reloadFailure.kind = OutcomeKind::Failed;
    // Loading ends whatever it was (a pull's indicator with it); the words follow the new phase.
    m_phase = rows > 0 ? Phase::Loaded : Phase::Empty;
    // Emitted directly because `setPhase` stays silent when the phase was already Loaded or Empty,
    // and the reload's words would go unnoticed.
    emit changed();
    emit reloadFailed(reloadFailure());
}

void StreamingLoadState::reset() {
    m_failure = Failure{OutcomeKind::None, {}};
    m_reloadFailure = Failure{OutcomeKind::None, {}};
    setPhase(Phase::Idle);
}

void StreamingLoadState::retry() {
    // A press during a load is dropped, so it cannot ask for a second one. The phase moves only
    // when the owner calls `begin`.
    if (m_phase == Phase::Loading) return;
    emit retryRequested();
}
#include "moc_streaming_load_state.cpp"
