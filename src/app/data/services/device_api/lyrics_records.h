#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QString>
#include <optional>

// The player's lyric settings as a read answers them; none where the reply
// does not say (readers differ on what that means).
struct APP_EXPORT LyricSettingsReply {
    std::optional<bool> localEnabled;
    std::optional<bool> networkEnabled;
    std::optional<bool> aiEnabled;
    std::optional<bool> aiDisableAutoScroll;
    // The manual search reads the AI switch its own way: the camel-case key
    // whenever present, where a null says nothing.
    std::optional<bool> searchAiEnabled;

    static LyricSettingsReply fromJson(const QJsonObject& o);
};

// What a lyric settings save or a lyric cache clear answers.
struct APP_EXPORT LyricsAck {
    std::optional<int> code;
    std::optional<bool> cleared;  // a clear's own say, when the reply has the key
    QString message;              // the player's "message", else its "msg"

    static LyricsAck fromJson(const QJsonObject& o);
};
