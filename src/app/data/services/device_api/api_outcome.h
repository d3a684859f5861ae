#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include "data/models/playback/music_command_result.h"
#include "data/services/device_api/api_result.h"
#include <optional>

// Where the device API's answers become outcomes: the one mapping of its
// failure kinds onto the kinds callers above the edge act on.
namespace ApiOutcome {
APP_EXPORT OutcomeKind kindOf(ApiError::Kind kind);
APP_EXPORT Failure failureOf(const ApiError& error);
APP_EXPORT Failure failureOf(const MusicCommandResult& result);
// A call that never got its answer (timed out, connection lost) as that failure; none for any
// other error, which the caller reads as the player's answer (or the lack of a usable one).
APP_EXPORT std::optional<Failure> unanswered(const ApiError& error);

inline Outcome<> of(const ApiResult<void>& result) { return result.ok() ? Outcome<>() : Outcome<>(failureOf(result.error)); }
inline Outcome<> of(const MusicCommandResult& result) {
    return result.success ? Outcome<>() : Outcome<>(failureOf(result));
}
template <class T>
Outcome<T> of(const ApiResult<T>& result) {
    return result.ok() ? Outcome<T>(*result) : Outcome<T>(failureOf(result.error));
}
// Whether the call went through, when its value is of no further use.
template <class T>
Outcome<> done(const ApiResult<T>& result) {
    return result.ok() ? Outcome<>() : Outcome<>(failureOf(result.error));
}
}  // namespace ApiOutcome
