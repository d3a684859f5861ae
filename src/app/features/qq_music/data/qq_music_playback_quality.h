#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QStringList>
#include <optional>

// The player's QQ Music sound quality: the current key and the keys it offers,
// every key normalised ("MASTER-TAPE" is "master_tape").
struct APP_EXPORT QqMusicPlaybackQualityState {
    QString currentQualityKey;
    QStringList options;  // in the player's order, never an empty key

    // The current key is among the options.
    bool hasContent() const { return !currentQualityKey.isEmpty() && options.contains(currentQualityKey); }
    static QString normalizeKey(const QJsonValue& value);
    static QqMusicPlaybackQualityState fromJson(const QJsonObject& data);
};

// Why the player refused a quality switch, in the order the sheet knows them.
enum class QqMusicPlaybackQualityFailure {
    unsupportedForCurrentSong,
    deviceUnsupported,
    requiresVip,
    requiresSuperVip,
    permissionUnavailable,
    failed
};

struct APP_EXPORT QqMusicPlaybackQualityError {
    QqMusicPlaybackQualityFailure failure = QqMusicPlaybackQualityFailure::failed;
    QString message;  // the player's wording, else the fixed text
    std::optional<qint64> sdkErrorCode;

    // The kind of a refused switch to `key` from the reply's data, code and message.
    static QqMusicPlaybackQualityFailure failureOf(const QString& key, const QJsonObject& data,
                                                   std::optional<qint64> code, const QString& message);
};
