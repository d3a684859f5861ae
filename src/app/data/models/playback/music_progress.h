#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>

// The values of a progress map (the older progress reply, or the flat map a
// version-2 snapshot gives), each read from its alias keys in order: the
// first usable value wins.
struct APP_EXPORT MusicProgress {
    std::optional<bool> hasActivePlayback;
    qint64 position = 0;
    qint64 duration = 0;
    std::optional<bool> isPlaying;
    std::optional<QString> sourcePackage;
    std::optional<QString> mediaId;
    std::optional<QString> title;
    std::optional<QString> artist;
    std::optional<QString> album;
    std::optional<QString> mediaIdentity;
    qint64 outputSampleRate = 0;
    qint64 outputChannels = 0;
    qint64 outputBitDepth = 0;
    QString outputFormat;
    bool isNowPlayingV2 = false;

    static MusicProgress fromJson(const QJsonObject& map);

    // Text trimmed; empty and "null" in any case are unusable.
    static std::optional<QString> readString(const QJsonObject& map, const QStringList& keys);
    // Numbers truncated towards zero, texts parsed as decimal integers.
    static std::optional<qint64> readInt(const QJsonObject& map, const QStringList& keys);
    // Booleans, numbers (not 0), texts "true"/"1"/"false"/"0".
    static std::optional<bool> readBool(const QJsonObject& map, const QStringList& keys);
};
