/*
 * Decides whether a track belongs to this service and pulls the song id out of its path, link or
 * bare id. Ownership is checked before an id is read from a track, while extractSongId itself
 * works on any reference. Static initialisers at the end hand these functions and the service's
 * frame key names to the shared registries.
 */
#include "features/kugou_music/domain/kugou_track_identity.h"
#include "core/json/json_reader.h"
#include "domain/streaming/streaming_song_reference.h"
#include "domain/streaming/streaming_frame_keys.h"
#include "domain/streaming/streaming_track_identities.h"
#include <QRegularExpression>

namespace KugouTrackIdentity {
using namespace StreamingSongReference;

namespace {
// Digits with an optional kg in either case: "123" and "KG123" match, "kg" alone does not.
const QRegularExpression& kugouIdPattern() {
    static const QRegularExpression re(QStringLiteral("^(?:kg)?\\d+$"), QRegularExpression::CaseInsensitiveOption);
    return re;
}
}  // namespace

bool isOwnValue(const Text& v) { return valueIn(v, {"com.vessany.kugouhifi"}); }

bool hasProviderPath(const Text& p) { return pathStartsWith(p, {"external_com.vessany.kugouhifi:", "kugouhifi://"}); }

// Tries the most certain form first: own prefix, bare id, id parameter, query values, last path
// segment. None of them fitting gives nullopt.
Text extractSongId(const Text& reference) {
    if (!reference) return std::nullopt;
    const QString text = reference->trimmed();
    if (text.isEmpty()) return std::nullopt;
    // The own prefix settles the matter: if no id follows it, the result is nullopt and the looser
    // forms are not tried.
    if (const auto rest = afterPrefix(text, kPathPrefix)) {
        const QString id = cutToIdChars(rest->trimmed());
        return id.isEmpty() ? std::nullopt : Text(id);
    }
    if (kugouIdPattern().match(text).hasMatch()) return text;
    const auto captured = capturedParameter(text, QStringLiteral("(?:songId|song_id|id)=([^&]+)"));
    if (captured && !captured->isEmpty()) return captured;
    for (const auto& value : queryValues(text, JsonReader::keys({"songId", "song_id", "id"})))
        if (!value.trimmed().isEmpty()) return value.trimmed();
    // This segment counts only as a bare id, so a path ending in "song.flac" yields nothing.
    const QString last = lastPathSegment(text);
    return kugouIdPattern().match(last).hasMatch() ? Text(last) : std::nullopt;
}

bool ownsTrack(const ThirdPartyMusicInfo& t) {
    return isOwnValue(t.actualSource()) || isOwnValue(t.metadataKeySource) || isOwnValue(t.source) ||
           hasProviderPath(t.songPath);
}

// The ownership check must come first, because extractSongId accepts plain digits, which could be
// another service's id.
Text songId(const ThirdPartyMusicInfo& t) { return ownsTrack(t) ? extractSongId(t.songPath) : std::nullopt; }

// Stricter than ownsTrack: the actual source itself must be the package name, and a matching path
// or metadata source does not count.
bool isAudition(const ThirdPartyMusicInfo& t) {
    const Text actual = t.actualSource();
    return actual && actual->toLower() == QLatin1String(kPackage) && t.isAudition == true;
}

}  // namespace KugouTrackIdentity

namespace {
// How the track record names this service's songs.
[[maybe_unused]] const bool kKugouSongPathRule = StreamingTrackIdentities::add(
    {StreamingTrackIdentities::Rule::Reads::keySource, 0, &KugouTrackIdentity::isOwnValue,
     KugouTrackIdentity::kPackage, &KugouTrackIdentity::extractSongId});

// The names its app gives a track's favourite and audition fields in the player's frames.
bool addKugouFrameKeys() {
    using F = StreamingFrameKeys::Field;
    const auto add = [](F field, QStringList before, const QString& metadata, QStringList described) {
        const QString own = QStringLiteral("com.vessany.kugouhifi.metadata.") + metadata;
        return StreamingFrameKeys::add({field, std::move(before), {own}, std::move(described)});
    };
    const QString audition = QStringLiteral("isKugouAudition");
    const QString auditionFinal = QStringLiteral("kugouAuditionFinal");
    // The chain stops at the first add that returns false, and the keys after it are then not
    // registered.
    return add(F::collect, {}, QStringLiteral("COLLECT"), {}) &&
           add(F::isAudition, {audition}, QStringLiteral("IS_AUDITION"), {QStringLiteral("kugouAudition"), audition}) &&
           add(F::auditionFinal, {auditionFinal}, QStringLiteral("AUDITION_FINAL"), {auditionFinal}) &&
           add(F::trialBeginMs, {}, QStringLiteral("TRIAL_BEGIN_MS"), {}) &&
           add(F::trialEndMs, {}, QStringLiteral("TRIAL_END_MS"), {});
}
// Initialising this constant is what runs the registration; its value is not read here, hence
// maybe_unused.
[[maybe_unused]] const bool kKugouFrameKeys = addKugouFrameKeys();
}  // namespace
