#pragma once
#include "app_export.h"
#include "data/models/playback/music_audio_quality.h"
#include <QString>
#include <optional>

struct MusicModel;

// What the library, folder, search and now-playing pages show next to a track.
namespace MusicModelDisplay {
// The album, or "未知专辑" when absent or empty.
APP_EXPORT QString displayAlbum(const MusicModel& track);
// "--", "512B", "1.5KB", "5.0MB", "1.0GB".
APP_EXPORT QString formattedSize(const MusicModel& track);
// "--:--", else minutes (not wrapped at 60) and seconds, "62:03".
APP_EXPORT QString formattedDuration(const MusicModel& track);
APP_EXPORT MusicAudioQuality audioQualityType(const MusicModel& track);
// The bit rate in kbps; players that count in bit/s (above 9999) are divided down. None when unknown.
APP_EXPORT std::optional<qint64> bitRateKbps(const MusicModel& track);
}  // namespace MusicModelDisplay
