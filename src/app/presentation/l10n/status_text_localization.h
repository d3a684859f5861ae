#pragma once
#include "app_export.h"
#include "data/models/playback/music_audio_quality.h"
#include "data/services/realtime/web_socket_connection_status.h"
#include <QString>
#include <optional>

class S;
class MobileSupportError;

// Catalogue texts of the shell's small enumerations and errors.
namespace StatusTextLocalization {
APP_EXPORT QString webSocketStatusText(const S& s, WebSocketConnectionStatus status,
                                       std::optional<int> reconnectAttempts = std::nullopt,
                                       std::optional<int> maxReconnectAttempts = std::nullopt);
// "--" for an unknown quality.
APP_EXPORT QString musicAudioQualityText(const S& s, MusicAudioQuality quality);
APP_EXPORT QString mobileSupportErrorText(const S& s, const MobileSupportError& error);
}  // namespace StatusTextLocalization
