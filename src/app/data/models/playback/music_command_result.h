#pragma once
#include <QString>
#include <optional>

// Why a music command did not go through.
enum class MusicCommandFailure {
    notConnected,     // no device address
    invalidResponse,  // reply unreadable or an unexpected local failure
    rejected,         // the device said no
    timeout,          // no answer in time
    connection,       // no connection to the device
};

// Outcome of one command sent to the device; `message` is shown to the user.
struct MusicCommandResult {
    bool success = false;
    std::optional<MusicCommandFailure> failure;
    QString message;

    static MusicCommandResult ok() { return {true, std::nullopt, {}}; }
    static MusicCommandResult failed(MusicCommandFailure why, const QString& text) { return {false, why, text}; }
    bool operator==(const MusicCommandResult&) const = default;
};
