#pragma once
#include "app_export.h"
#include <QString>

enum class NetEasePlaybackVisualState { idle, preparing, playing };

// Which mark one NetEase song shows: the ring while its play request waits
// for the player, the bars while the player plays it. While another song is
// pending no song shows bars. Pure.
struct APP_EXPORT NetEasePlaybackVisualRule {
    struct Row {
        QString songId;
        QString title;
        QString artist;
    };
    struct Player {
        bool isPlaying = false;
        QString songId;  // the NetEase song id of the playing track; empty when none
        QString title;
        QString artist;
        bool sourceIsNetEase = false;  // the track or the playing package is NetEase's
        bool packageKnown = false;     // the player named the package that plays
    };
    struct Pending {
        bool exists = false;
        bool matchesRow = false;
    };
    static bool isCurrent(const Row& row, const Player& player);
    static NetEasePlaybackVisualState resolve(const Row& row, const Player& player, const Pending& pending);
    // The pending play is confirmed by this row's mark: the feedback clears it after the frame.
    static bool confirmsPending(const Row& row, const Player& player, const Pending& pending);
    static QString name(NetEasePlaybackVisualState state);
};
