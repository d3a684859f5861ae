#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QList>

// Which transport controls the current playback source allows.
struct APP_EXPORT NowPlayingCapabilities {
    bool canPlay = false;
    bool canPause = false;
    bool canPrevious = false;
    bool canNext = false;
    bool canSeek = false;
    bool canChangePlayMode = false;
    bool canBrowseQueue = false;
    bool canFavorite = false;
    bool canUnfavorite = false;
    QList<int> supportedPlayModes;  // 0..3, no repeats, device order

    static NowPlayingCapabilities fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    // true/false, numbers (non-zero), or the words true/false/1/0 (trimmed, any case).
    static std::optional<bool> readBool(const QJsonValue& v);
    bool operator==(const NowPlayingCapabilities&) const = default;
};
