#pragma once
#include "app_export.h"
#include "data/models/library/music_model.h"
#include "data/models/playback/search_play_result.h"
#include <QJsonObject>
#include <optional>
#include <utility>

// What the search results ask of the player for a streaming hit beside its
// service's own flows: the play next request, its feedback, and a reply as the log keeps it.
struct APP_EXPORT SearchHandOverPolicy {
    // Longest stretch of a player's reply that goes into the log.
    static constexpr int kLoggedReplyChars = 512;

    // A reply for the log: secrets masked, cut to kLoggedReplyChars.
    static QString replyForLog(const QJsonObject& reply);

    // What play next asks the player for: the keep-queue source and the hit's item.
    struct PlayNextRequest {
        QString source;
        QJsonObject item;
    };
    // A streaming hit's request under its service's source and song id; none when the service
    // has no play next (no source) or the hit no song id.
    static std::optional<PlayNextRequest> playNextRequest(const QString& source, const QString& songId,
                                                          const MusicModel& hit);
    // The toast for the player's answer: a catalogue key, else the player's text.
    static std::pair<QString, QString> playNextFeedback(const SearchPlayResult& result);
};
