/*
 * Decides whether a connection failure is shown, and names the reason when it is not. The
 * asynchronous evaluation hides the dialog and runs the confirmation, taking a new state snapshot
 * after each await because the session can change meanwhile. The suppression rules are shared by
 * every stage, and the confirmation result is judged only at the last one.
 */
#include "domain/device/connection_failure_feedback_guard.h"

QString decisionName(ConnectionFailureFeedbackDecision decision) {
    using D = ConnectionFailureFeedbackDecision;
    switch (decision) {
    case D::show: return QStringLiteral("show");
    case D::background: return QStringLiteral("background");
    case D::manualSelection: return QStringLiteral("manualSelection");
    case D::noTarget: return QStringLiteral("noTarget");
    case D::primaryAvailable: return QStringLiteral("primaryAvailable");
    case D::recoveryPending: return QStringLiteral("recoveryPending");
    case D::staleRequest: return QStringLiteral("staleRequest");
    case D::unconfirmedFailure: return QStringLiteral("unconfirmedFailure");
    }
    return {};
}

std::optional<ConnectionFailureFeedbackDecision> ConnectionFailureFeedbackGuard::suppression(
    const QString& requestKey, const ConnectionFailureFeedbackState& state) {
    using D = ConnectionFailureFeedbackDecision;
    // The order sets which reason is reported when several apply: a stale request in the
    // background yields staleRequest, as the other flags then describe a different request.
    if (state.requestKey != requestKey) return D::staleRequest;
    if (!state.isForeground) return D::background;
    if (state.manualSelectionActive) return D::manualSelection;
    if (state.primaryAvailable) return D::primaryAvailable;
    if (!state.hasTarget) return D::noTarget;
    if (state.recoveryPending) return D::recoveryPending;
    return std::nullopt;
}

ConnectionFailureFeedbackDecision ConnectionFailureFeedbackGuard::currentDecision(
    const QString& requestKey, const ConnectionFailureFeedbackState& state) {
    if (const auto suppressed = suppression(requestKey, state)) return *suppressed;
    // A check still running counts as unconfirmed even if confirmedHttpFailure is already set.
    if (state.checkInProgress || !state.confirmedHttpFailure) return ConnectionFailureFeedbackDecision::unconfirmedFailure;
    return ConnectionFailureFeedbackDecision::show;
}

// The callbacks and key are taken by value so that the coroutine frame keeps them alive across the
// awaits.
QCoro::Task<ConnectionFailureFeedbackDecision> ConnectionFailureFeedbackGuard::evaluate(
    std::function<QCoro::Task<>()> confirm, QString requestKey, std::function<QCoro::Task<>()> hideDialog,
    std::function<ConnectionFailureFeedbackState()> capture) {
    if (const auto suppressed = suppression(requestKey, capture())) co_return *suppressed;
    co_await hideDialog();
    // Checked again so that a state which changed while the dialog was closing skips the
    // confirmation.
    if (const auto suppressed = suppression(requestKey, capture())) co_return *suppressed;
    co_await confirm();
    co_return currentDecision(requestKey, capture());
}
