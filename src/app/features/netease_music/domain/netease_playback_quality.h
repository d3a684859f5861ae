#pragma once
#include "app_export.h"
#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>

class S;

// The qualities the player reports and sets for NetEase Cloud Music songs.
enum class NetEasePlaybackQualityPreference { standard, exhigh, lossless, hires, jyeffect, sky, dolby, vivid, jymaster };

// Why the player refused a quality change.
enum class NetEasePlaybackQualityFailure {
    unsupportedForCurrentSong,
    requiresVip,
    requiresSuperVip,
    devicePermissionUnavailable,
    notLoggedIn,
    noCurrentSong,
    trackChanged,
    playbackUrlRequestFailed,
    replayFailed,
    switchNotConfirmed,
    timeout,
    invalidRequest,
    failed,
};

// Readers over the player's loosely shaped quality replies; none throws. Pure.
struct APP_EXPORT NetEasePlaybackQuality {
    using Preference = NetEasePlaybackQualityPreference;
    using Failure = NetEasePlaybackQualityFailure;

    static QString wireValue(Preference p);
    static std::optional<Preference> fromWireValue(const QString& text);
    // The quality a reply reports for the current song.
    static std::optional<Preference> fromResponse(const QJsonValue& reply);
    // In the reply's order, each once.
    static QList<Preference> supportedFromResponse(const QJsonValue& reply);
    static std::optional<Preference> defaultFromResponse(const QJsonValue& reply);
    // Never none: `failed` when nothing more specific applies.
    static Failure failureFromResponse(const QJsonValue& reply);
    // A set reply is a success only for a "code" of "1" or "200".
    static bool isSuccessResponse(const QJsonValue& reply);
    // The message a refused change shows.
    static QString failureMessage(Failure failure, const S& s);
};
