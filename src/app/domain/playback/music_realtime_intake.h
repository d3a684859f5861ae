#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QString>

class PlaybackRules;

// The playback state's door for the device's WebSocket text frames: tells
// what a frame is and hands it to the rule that applies it. Frames other
// listeners care about pass without a word.
class APP_EXPORT MusicRealtimeIntake {
public:
    explicit MusicRealtimeIntake(PlaybackRules& rules) : m_rules(rules) {}

    void handle(const QString& text);
    // The device's own play/pause report ("isPlaying" must be a JSON boolean).
    void handlePlayPauseReport(const QJsonObject& frame);

private:
    void dispatch(const QString& text);

    PlaybackRules& m_rules;
};
