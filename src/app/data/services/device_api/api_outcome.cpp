/*
 * Maps request errors and music command failures onto the smaller set of outcome kinds, keeping
 * the message text. The test for unanswered calls builds on that mapping, so moving a kind to
 * another group also changes which errors count as unanswered.
 */
#include "data/services/device_api/api_outcome.h"

OutcomeKind ApiOutcome::kindOf(ApiError::Kind kind) {
    switch (kind) {
    case ApiError::Kind::None: return OutcomeKind::None;
    case ApiError::Kind::ConnectTimeout:
    case ApiError::Kind::SendTimeout:
    case ApiError::Kind::ReceiveTimeout:
    case ApiError::Kind::Timeout: return OutcomeKind::Timeout;
    case ApiError::Kind::Connection:
    case ApiError::Kind::BadCertificate:
    case ApiError::Kind::Unknown: return OutcomeKind::Connection;
    case ApiError::Kind::Cancelled:
    // A device change during the request counts as a cancellation, so unanswered() gives none for
    // it.
    case ApiError::Kind::StaleEndpoint: return OutcomeKind::Cancelled;
    case ApiError::Kind::BadResponse:
    case ApiError::Kind::Format: return OutcomeKind::BadReply;
    case ApiError::Kind::EndpointUnavailable: return OutcomeKind::NotConnected;
    case ApiError::Kind::Unsupported: return OutcomeKind::Unsupported;
    case ApiError::Kind::Other: return OutcomeKind::Failed;
    }
    // Reached only by a value outside the enum; without a default label, compilers can warn when a
    // new kind is not handled above.
    return OutcomeKind::Failed;
}

Failure ApiOutcome::failureOf(const ApiError& error) { return {kindOf(error.kind), error.message}; }

std::optional<Failure> ApiOutcome::unanswered(const ApiError& error) {
    const Failure failure = failureOf(error);
    // Tests the mapped kind, so BadCertificate and Unknown count as unanswered too, through
    // Connection.
    if (failure.kind == OutcomeKind::Timeout || failure.kind == OutcomeKind::Connection) return failure;
    return std::nullopt;
}

Failure ApiOutcome::failureOf(const MusicCommandResult& result) {
    OutcomeKind kind = OutcomeKind::Refused;
    // A result that names no failure reads as Refused, even a successful one, so callers check
    // `success` first.
    switch (result.failure.value_or(MusicCommandFailure::rejected)) {
    case MusicCommandFailure::notConnected: kind = OutcomeKind::NotConnected; break;
    case MusicCommandFailure::invalidResponse: kind = OutcomeKind::BadReply; break;
    case MusicCommandFailure::rejected: kind = OutcomeKind::Refused; break;
    case MusicCommandFailure::timeout: kind = OutcomeKind::Timeout; break;
    case MusicCommandFailure::connection: kind = OutcomeKind::Connection; break;
    }
    return {kind, result.message};
}
