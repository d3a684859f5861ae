/*
 * Works out whether a report concerns Kugou HiFi and passes that answer on to the shared hand-over
 * rules, which own the time windows and limits. The second half reads loosely typed JSON frames to
 * recognise a player that is still buffering. Time and state come in as arguments, so the caller
 * must supply the current values on each call.
 */
#include "features/kugou_music/domain/kugou_hand_over_guards.h"
#include "features/kugou_music/domain/kugou_track_identity.h"
#include "data/models/streaming/third_party_music_info.h"

KugouHandOverGuards::Window KugouHandOverGuards::trackTransitionState(std::optional<qint64> untilMs,
                                                                      const std::optional<QString>& identifier,
                                                                      qint64 nowMs, bool currentIsKugou,
                                                                      const QString& currentIdentifier) {
    return HandOverGuards::trackTransitionState(untilMs, identifier, nowMs, currentIsKugou, currentIdentifier);
}

bool KugouHandOverGuards::isAwaitingConfirmation(bool pending, std::optional<qint64> pendingAtMs, qint64 nowMs,
                                                 bool currentIsKugou) {
    return HandOverGuards::isAwaitingConfirmation(pending, pendingAtMs, nowMs, currentIsKugou);
}

bool KugouHandOverGuards::isTransientPause(bool transitionActive, bool recentUserPause,
                                           const std::optional<QString>& source, bool currentIsKugou,
                                           const std::optional<QString>& activePackage,
                                           std::optional<qint64> currentMs) {
    // One match among source, current song and active package is enough, so a pause report with no
    // source still counts while a Kugou song is shown.
    const bool concernsKugou = (source && source->trimmed().toLower() == kPackage) || currentIsKugou ||
                               (activePackage && activePackage->toLower() == kPackage);
    return HandOverGuards::isTransientPause(transitionActive, recentUserPause, concernsKugou, currentMs);
}

bool KugouHandOverGuards::shouldBlockPauseCommand(const QString& packageName, bool currentIsKugou, bool isPlaying,
                                                  bool awaitingConfirmation) {
    const bool kugou = currentIsKugou || packageName.trimmed().toLower() == kPackage;
    return HandOverGuards::shouldBlockPauseCommand(kugou, isPlaying, awaitingConfirmation);
}

// Numbers other than 0 and the words true, 1, yes and y count in any letter case. A missing key,
// null, an array or an object is false.
bool KugouHandOverGuards::isTruthyJsonFlag(const QJsonObject& frame, const QString& key) {
    const QJsonValue v = frame.value(key);
    if (v.isBool()) return v.toBool();
    if (v.isDouble()) return v.toDouble() != 0;
    if (v.isString()) {
        const QString t = v.toString().trimmed().toLower();
        return t == QLatin1String("true") || t == QLatin1String("1") || t == QLatin1String("yes") ||
               t == QLatin1String("y");
    }
    return false;
}

// Numbers and booleans are turned into text, while blank text and other types give none, so
// callers need not test for an empty string.
std::optional<QString> KugouHandOverGuards::jsonString(const QJsonObject& frame, const QString& key) {
    const QJsonValue v = frame.value(key);
    QString text;
    if (v.isString()) text = v.toString();
    else if (v.isDouble() || v.isBool()) text = v.toVariant().toString();
    text = text.trimmed();
    if (text.isEmpty()) return std::nullopt;
    return text;
}

bool KugouHandOverGuards::isPendingFrame(const QJsonObject& frame, const ThirdPartyMusicInfo& description) {
    if (!KugouTrackIdentity::ownsTrack(description)) return false;
    for (const char* key : {"metadataPending", "isPending", "pending"})
        if (isTruthyJsonFlag(frame, QLatin1String(key))) return true;
    // Only these two states settle the answer; a state such as "playing" falls through to the
    // description texts.
    if (const auto state = jsonString(frame, QStringLiteral("playbackState"))) {
        const QString s = state->toLower();
        if (s == QLatin1String("buffering") || s == QLatin1String("pending")) return true;
    }
    // The first key with non-blank text decides alone. If it lacks both markers the result is
    // false, even if a later key would contain one.
    for (const char* key : {"metadataKeyDisplayDescription", "metadata_key_display_description", "displayDescription"}) {
        const auto text = jsonString(frame, QLatin1String(key));
        if (!text) continue;
        const QString lower = text->toLower();
        return lower.contains(QLatin1String("kugoupending=1")) || lower.contains(QLatin1String("metadatapending=1"));
    }
    return false;
}
