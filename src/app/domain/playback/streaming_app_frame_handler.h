#pragma once
#include "app_export.h"
#include "data/models/streaming/third_party_music_info.h"
#include <QJsonObject>

class PlaybackRules;

// Applies a streaming-app metadata frame ("hirdPartyMusicType"), sent for
// whatever app or input plays on the device: repeats are dropped, sparse
// repeats merged, cover-only updates taken, a service's stale echoes refused.
class APP_EXPORT StreamingAppFrameHandler {
public:
    static constexpr qint64 kDuplicateWindowMs = 2'000;
    static constexpr qint64 kRecentAppFrameMs = 1'500;
    static constexpr qint64 kRecentDevicePlayerFrameMs = 1'200;
    static constexpr double kNearEndPercent = 95;

    explicit StreamingAppFrameHandler(PlaybackRules& rules) : m_rules(rules) {}

    void handle(const QJsonObject& frame);

    // `current` with only the cover (and the audio and preview details)
    // taken from `frame`; `previewOnly` keeps every detail but the preview.
    static ThirdPartyMusicInfo coverOnlyCopy(const ThirdPartyMusicInfo& current, const ThirdPartyMusicInfo& frame,
                                             bool previewOnly = false);

private:
    PlaybackRules& m_rules;
};
