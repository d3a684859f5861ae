/*
 * Builds a playback snapshot from a device reply and derives from it what other code needs: a
 * timeline key, the source to show, the allowed controls, a flat progress map and a track model.
 * Reading goes through small helpers that try (object, key) candidates in order, mostly the nested
 * place first and the flat key second. The derived methods are const and work on the stored fields
 * alone, except that the track model may borrow facts from a queue entry. Both toMusicModel
 * overloads end in musicModelWith, which decides the song's key and path.
 */
#include "data/models/playback/now_playing_snapshot.h"
#include "data/models/playback/current_playlist_item.h"
#include "core/json/json_reader.h"
#include "data/models/library/music_model.h"
#include "domain/streaming/streaming_playback_hooks.h"
#include <QUrl>
#include <cmath>

namespace {

// Both names must stay lower case: resolvedSourceKind compares them with a lower-cased package
// name.
const QString kAudioEngine = QStringLiteral("com.vessany.audioengine");
const QString kOwnPlayer = QStringLiteral("com.vessany.vsnplayer");

QString readString(const QJsonValue& v) { return JsonReader::cleanText(v).value_or(QString()); }

std::optional<qint64> snapshotInt(const QJsonValue& v) { return JsonReader::wholeNumber(v); }

// Candidates are (object, key) pairs, tried in order.
using Candidates = std::initializer_list<std::pair<const QJsonObject*, const char*>>;

// Empty text counts as absent, so a blank nested field still lets the flat key answer. The
// candidates hold plain pointers, so the objects must outlive the call.
QString firstString(Candidates c) {
    for (const auto& [o, key] : c) {
        const QString s = readString(o->value(QLatin1String(key)));
        if (!s.isEmpty()) return s;
    }
    return {};
}

// The first readable number wins even when it is 0; later candidates are tried just when a value
// can't be read.
std::optional<qint64> firstInt(Candidates c) {
    for (const auto& [o, key] : c)
        if (auto n = snapshotInt(o->value(QLatin1String(key)))) return n;
    return std::nullopt;
}

// A readable false ends the search: a nested isPlaying of false beats a flat true. Without any
// readable candidate the answer is false.
bool firstBool(Candidates c) {
    for (const auto& [o, key] : c)
        if (auto b = NowPlayingCapabilities::readBool(o->value(QLatin1String(key)))) return *b;
    return false;
}

// Anything but an object becomes an empty one, so lookups in it find nothing and the fields fall
// to their flat keys or defaults.
QJsonObject readMap(const QJsonValue& v) { return v.isObject() ? v.toObject() : QJsonObject(); }

std::optional<qint64> normalizeSampleRateHz(const QJsonValue& v) {
    double rate = 0;
    if (v.isDouble()) {
        rate = v.toDouble();
    } else {
        const auto parsed = JsonReader::number(QJsonValue(JsonReader::textForm(v).value_or(QString())));
        if (!parsed) return std::nullopt;
        rate = *parsed;
    }
    // The upper limit keeps the rounding below within 64 bits; zero, negative and non-finite rates
    // mean unknown.
    if (!std::isfinite(rate) || rate <= 0 || rate > 1e12) return std::nullopt;
    if (rate < 1000) rate *= 1000;
    const qint64 hz = std::llround(rate);
    // A tiny rate can still round to zero: 0.0001 becomes 0.1 and then 0, which is reported as no
    // rate.
    return hz > 0 ? std::optional<qint64>(hz) : std::nullopt;
}

// Full http and https addresses pass unchanged, and paths with a leading slash are put behind the
// device's host and port. Other text, such as a file scheme or a path without the slash, gives an
// empty result.
QString resolveArtworkUrl(const QString& raw, const QString& host, int port) {
    if (raw.isEmpty()) return {};
    const QUrl url(raw);
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && (scheme == u"http" || scheme == u"https")) return raw;
    if (raw.startsWith(u'/')) {
        // An IPv6 host contains colons itself, so it needs brackets to keep them apart from the
        // colon before the port. A host that already has them is left alone.
        const QString h = host.contains(u':') && !host.startsWith(u'[') ? u'[' + host + u']' : host;
        return QStringLiteral("http://") + h + u':' + QString::number(port) + raw;
    }
    return {};
}

bool sameText(const QString& a, const QString& b) { return a.trimmed().toLower() == b.trimmed().toLower(); }

}  // namespace

NowPlayingSnapshot NowPlayingSnapshot::fromJson(const QJsonObject& top, qint64 requestStartedAtElapsedMs,
                                                qint64 responseReceivedAtElapsedMs, const QString& deviceHost,
                                                int devicePort) {
    const QJsonObject source = readMap(top.value(QLatin1String("source")));
    const QJsonObject track = readMap(top.value(QLatin1String("track")));
    const QJsonObject playback = readMap(top.value(QLatin1String("playback")));
    const QJsonObject output = readMap(top.value(QLatin1String("outputAudio")));
    const QJsonObject sourceAudio = readMap(top.value(QLatin1String("sourceAudio")));
    const QJsonObject artwork = readMap(track.value(QLatin1String("artwork")));
    // Short names for the candidate lists below. They point to locals of this function, including
    // the empty objects that stand for absent sections.
    const auto* t = &top;
    const auto* s = &source;
    const auto* tr = &track;
    const auto* p = &playback;
    const auto* out = &output;
    const auto* a = &artwork;

    NowPlayingSnapshot n;
    n.serviceInstanceId = readString(top.value(QLatin1String("serviceInstanceId")));
    n.controlContextId = readString(top.value(QLatin1String("controlContextId")));
    n.snapshotRevision = snapshotInt(top.value(QLatin1String("snapshotRevision"))).value_or(0);
    n.speed = JsonReader::number(playback.value(QLatin1String("speed"))).value_or(0.0);
    n.clientRequestStartedAtElapsedMs = requestStartedAtElapsedMs;
    n.clientResponseReceivedAtElapsedMs = responseReceivedAtElapsedMs;
    n.hasActivePlayback = firstBool({{t, "active"}, {t, "hasActivePlayback"}});
    n.controlTargetPackage = firstString({{s, "controlTargetPackage"}, {t, "controlTargetPackage"}});
    n.packageName = firstString({{s, "packageName"}, {t, "packageName"}});
    n.sourceKind = readString(source.value(QLatin1String("kind")));
    n.mediaId = firstString({{tr, "mediaId"}, {t, "mediaId"}});
    n.mediaIdentity = firstString({{tr, "identity"}, {t, "mediaIdentity"}});
    n.songPath = firstString({{tr, "songPath"}, {tr, "song_path"}, {tr, "mediaUri"}, {tr, "media_uri"},
                              {t, "songPath"}, {t, "song_path"}, {t, "mediaUri"}, {t, "media_uri"}});
    n.trackId = firstInt({{tr, "trackId"}, {tr, "track_id"}, {tr, "cueTrackId"}, {tr, "cue_track_id"},
                          {t, "trackId"}, {t, "track_id"}, {t, "cueTrackId"}, {t, "cue_track_id"}});
    n.startOffset = firstInt({{tr, "startOffset"}, {tr, "start_offset"}, {t, "startOffset"}, {t, "start_offset"}});
    n.endOffset = firstInt({{tr, "endOffset"}, {tr, "end_offset"}, {t, "endOffset"}, {t, "end_offset"}});
    n.title = firstString({{tr, "title"}, {t, "metadata_key_title"}});
    n.artist = firstString({{tr, "artist"}, {t, "metadata_key_artist"}});
    n.album = firstString({{tr, "album"}, {t, "metadata_key_album"}});
    n.genre = firstString({{tr, "genre"}, {tr, "musicStyle"}, {tr, "music_style"}, {t, "genre"}, {t, "musicStyle"},
                           {t, "music_style"}, {t, "metadata_key_genre"}});
    // Proxy paths inside the track come before direct addresses. The choice falls on the first
    // non-empty text, and just that one is resolved; if it resolves to nothing, the artwork stays
    // empty.
    n.artworkUrl = resolveArtworkUrl(
        firstString({{tr, "artworkProxyPath"}, {a, "proxyPath"}, {tr, "artworkUrl"}, {a, "url"},
                     {t, "artworkProxyPath"}, {t, "artworkUrl"}, {t, "metadata_key_art"}, {tr, "coverUrl"},
                     {tr, "coverArt"}}),
        deviceHost, devicePort);
    n.positionMs = firstInt({{p, "positionMs"}, {t, "current"}}).value_or(0);
    n.durationMs = firstInt({{p, "durationMs"}, {t, "duration"}}).value_or(0);
    n.isPlaying = firstBool({{p, "isPlaying"}, {t, "isPlaying"}});
    n.isBuffering = firstBool({{p, "isBuffering"}, {t, "isBuffering"}});
    // A mode outside 0 to 3 leaves the field unset, so it can't be mistaken for mode 0.
    if (const auto mode = snapshotInt(top.value(QLatin1String("playMode"))); mode && *mode >= 0 && *mode <= 3)
        n.playMode = int(*mode);
    n.favorite = NowPlayingCapabilities::readBool(track.value(QLatin1String("favorite")));
    n.outputSampleRate = firstInt({{out, "sampleRateHz"}, {t, "outputSampleRate"}}).value_or(0);
    n.outputDisplaySampleRate = firstInt({{out, "displaySampleRateHz"}, {t, "outputDisplaySampleRate"}}).value_or(0);
    n.outputChannels = firstInt({{out, "channels"}, {t, "outputChannels"}}).value_or(0);
    n.outputBitDepth = firstInt({{out, "bitDepth"}, {t, "outputBitDepth"}}).value_or(0);
    n.outputFormat = firstString({{out, "format"}, {t, "outputFormat"}});
    n.sourceAudioFormat = readString(sourceAudio.value(QLatin1String("format")));
    n.sourceAudioQualityLabel = readString(sourceAudio.value(QLatin1String("qualityLabel")));
    n.technicalInfoVersion = snapshotInt(sourceAudio.value(QLatin1String("technicalInfoVersion")));
    n.sourceAudioSampleRateHz = snapshotInt(sourceAudio.value(QLatin1String("sampleRateHz")));
    // The field whose unit is Hz by name goes first; the looser one, which may be in kHz, is
    // consulted just when the first is unreadable.
    if (!n.sourceAudioSampleRateHz)
        n.sourceAudioSampleRateHz = normalizeSampleRateHz(sourceAudio.value(QLatin1String("sampleRate")));
    n.sourceAudioChannels = snapshotInt(sourceAudio.value(QLatin1String("channels")));
    n.sourceAudioBitDepth = snapshotInt(sourceAudio.value(QLatin1String("bitDepth")));
    n.sourceAudioBitRate = snapshotInt(sourceAudio.value(QLatin1String("bitRate")));
    n.audioProcessing = AudioProcessingState::tryParse(top.value(QLatin1String("audioProcessing")));

    const QString sourcePackage = readString(source.value(QLatin1String("packageName")));
    // This test reads the nested fields directly, without the flat fallbacks, so a reply in the
    // flat layout never yields an MQA status. The track id passed on must equal the one in the
    // block, or the block is refused.
    const bool activeLocal = NowPlayingCapabilities::readBool(top.value(QLatin1String("active"))).value_or(false) &&
                             n.sourceKind == u"local" && (sourcePackage == kAudioEngine || sourcePackage == kOwnPlayer);
    if (activeLocal)
        n.mqa = MqaPlaybackStatus::tryParse(top.value(QLatin1String("mqa")),
                                            readString(track.value(QLatin1String("mediaId"))));

    QJsonObject caps = readMap(top.value(QLatin1String("capabilities")));
    const QJsonValue topModes = top.value(QLatin1String("supportedPlayModes"));
    const QJsonValue capModes = caps.value(QLatin1String("supportedPlayModes"));
    // Modes at the top level are copied in when the nested entry is absent or null. A nested empty
    // list is an answer of its own and is kept. The copy goes into the local object, and the reply
    // stays unchanged.
    if (!topModes.isNull() && !topModes.isUndefined() && (capModes.isNull() || capModes.isUndefined()))
        caps.insert(QLatin1String("supportedPlayModes"), topModes);
    n.capabilities = NowPlayingCapabilities::fromJson(caps);
    return n;
}

// Snapshots with equal keys belong to the same track on the same service, context and package. The
// identity is preferred over the media id, and title with artist is the last resort. Position and
// revision are left out, so the key holds while the song plays on.
QString NowPlayingSnapshot::timelineId() const {
    const QString trackKey = !mediaIdentity.isEmpty() ? mediaIdentity
                             : !mediaId.isEmpty()     ? mediaId
                                                      : title + u'|' + artist;
    return serviceInstanceId + u'|' + controlContextId + u'|' + packageName + u'|' + trackKey;
}

// Estimates when the device took the sample as the middle of the round trip, assuming both
// directions take equally long: sent at 1000 and answered at 1080 gives 1040. If the answer time
// is before the start, the start itself is returned.
qint64 NowPlayingSnapshot::clientObservationElapsedMs() const {
    const qint64 roundTrip = std::max<qint64>(0, clientResponseReceivedAtElapsedMs - clientRequestStartedAtElapsedMs);
    return clientRequestStartedAtElapsedMs + roundTrip / 2;
}

QString NowPlayingSnapshot::resolvedSourceKind() const {
    const QString kind = sourceKind.trimmed().toLower();
    if (kind == u"airplay" || kind == u"dlna" || kind == u"qplay" || kind == u"cd") return kind;
    const QString package = packageName.trimmed().toLower();
    // Other packages are taken at their word. For the two known players the reported kind may hide
    // an AirPlay stream, which the ids below reveal.
    if (package != kAudioEngine && package != kOwnPlayer) return kind;
    QString identity = mediaIdentity.trimmed().toLower();
    const QString prefix = package + QStringLiteral("|id:");
    // The identity may carry the package name and "|id:" in front. Without removing that, an
    // identity ending in "airplay:1" would not match the prefix test below.
    if (identity.startsWith(prefix)) identity = identity.mid(prefix.size());
    for (const QString& candidate : {mediaId.trimmed().toLower(), songPath.trimmed().toLower(), identity})
        if (candidate.startsWith(u"airplay:") || candidate.startsWith(u"airplay_")) return QStringLiteral("airplay");
    return kind;
}

// Gives a source kind for the four special inputs and a package name for everything else, so
// callers must expect either sort of text.
QString NowPlayingSnapshot::displaySource() const {
    const QString kind = resolvedSourceKind();
    if (kind == u"airplay" || kind == u"dlna" || kind == u"qplay" || kind == u"cd") return kind;
    return packageName;
}

// For AirPlay just the five transport flags are carried over. Play mode, queue and favorite
// controls stay off and the mode list stays empty, whatever the device reported.
NowPlayingCapabilities NowPlayingSnapshot::effectiveCapabilities() const {
    if (resolvedSourceKind() != u"airplay") return capabilities;
    NowPlayingCapabilities c;
    c.canPlay = capabilities.canPlay;
    c.canPause = capabilities.canPause;
    c.canPrevious = capabilities.canPrevious;
    c.canNext = capabilities.canNext;
    c.canSeek = capabilities.canSeek;
    return c;
}

// The keys are ones MusicProgress::fromJson looks for, apart from extras such as isBuffering and
// genre, so this map can be read by the same code as an older reply. The marker isNowPlayingV2
// tells the two apart.
QJsonObject NowPlayingSnapshot::toProgressMap() const {
    return {{"hasActivePlayback", hasActivePlayback},
            {"current", positionMs},
            {"duration", durationMs},
            {"isPlaying", isPlaying},
            {"isBuffering", isBuffering},
            {"packageName", packageName},
            {"controlTargetPackage", controlTargetPackage},
            {"mediaId", mediaId},
            {"mediaIdentity", mediaIdentity},
            {"metadata_key_title", title},
            {"metadata_key_artist", artist},
            {"metadata_key_album", album},
            {"genre", genre},
            {"music_style", genre},
            {"metadata_key_art", artworkUrl},
            {"outputSampleRate", outputSampleRate},
            {"outputDisplaySampleRate", outputDisplaySampleRate},
            {"outputChannels", outputChannels},
            {"outputBitDepth", outputBitDepth},
            {"outputFormat", outputFormat},
            {"isNowPlayingV2", true}};
}

// An empty text on either side is no disagreement, so two nameless items agree. Callers need
// further evidence before treating agreement as identity.
bool NowPlayingSnapshot::agreesWithEntry(const CurrentPlaylistItem& item, bool byArtist) const {
    const QString itemTitle = item.displayTitle();
    if (!title.isEmpty() && !itemTitle.isEmpty() && !sameText(title, itemTitle)) return false;
    return !byArtist || artist.isEmpty() || item.artist.isEmpty() || sameText(artist, item.artist);
}

std::optional<MusicModel> NowPlayingSnapshot::toMusicModel() const { return musicModelWith(nullptr, nullptr); }

std::optional<MusicModel> NowPlayingSnapshot::toMusicModel(const StreamingPlaybackHookSet& hooks,
                                                           const CurrentPlaylistItem* currentPlayingItem) const {
    const StreamingPlaybackHooks* service = hooks.forValue(packageName);
    // The service is asked just when there is an entry, a service for the package and active
    // playback. The order matters, because the call dereferences both pointers.
    const bool entry = currentPlayingItem && service && hasActivePlayback &&
                       service->isSampleEntry(*this, *currentPlayingItem);
    // The two loans are independent: a service may lend its entry's offsets, its audio facts, both
    // or neither. A null pointer means nothing is lent.
    return musicModelWith(entry && service->previewWindowFromOffsets() ? currentPlayingItem : nullptr,
                          entry && service->entryLendsAudio() ? currentPlayingItem : nullptr);
}

std::optional<MusicModel> NowPlayingSnapshot::musicModelWith(const CurrentPlaylistItem* offsetsFrom,
                                                             const CurrentPlaylistItem* audioFrom) const {
    // Needs active playback and a title, media id or identity; a song path alone is not enough to
    // produce a track.
    if (!hasActivePlayback || (title.isEmpty() && mediaId.isEmpty() && mediaIdentity.isEmpty())) return std::nullopt;
    // An app that names its song by a path alone keeps that name: a title names no song.
    const QString mediaKey = !mediaId.isEmpty()         ? mediaId
                             : !mediaIdentity.isEmpty() ? mediaIdentity
                             : !songPath.isEmpty()      ? songPath
                                                        : title + u'|' + artist;
    // A local track uses its file path, or the key if it has none. Others get a made-up path that
    // is unique by package and key: package "app" with key "a b/1" gives "external_app:a%20b%2F1".
    // The listed characters stay unescaped, which matches JavaScript's encodeURIComponent.
    const QString path =
        sourceKind == u"local"
            ? (!songPath.isEmpty() ? songPath : mediaKey)
            : QStringLiteral("external_") + packageName + u':' +
                  QString::fromUtf8(QUrl::toPercentEncoding(mediaKey, QByteArrayLiteral("!~*'()")));

    std::optional<qint64> start = startOffset;
    std::optional<qint64> end = endOffset;
    // Offsets are replaced as a pair, so start and end describe the same window. With a start of
    // 30000 and no end in the sample, an entry with 0 and 60000 gives 0 and 60000, not a mix.
    if (offsetsFrom && (!startOffset || !endOffset)) {
        start = offsetsFrom->startOffset;
        end = offsetsFrom->endOffset;
    }
    // The sample's own value wins if it is at least 1, then a positive one from the entry; zero
    // and negative numbers mean unknown. The member pointer picks which entry field stands in.
    auto audio = [&](const std::optional<qint64>& own, qint64 CurrentPlaylistItem::*field) -> std::optional<qint64> {
        if (own && *own >= 1) return own;
        if (audioFrom && audioFrom->*field > 0) return audioFrom->*field;
        return std::nullopt;
    };
    // Turns empty text into an unset field, so the model distinguishes a missing name from a given
    // one.
    auto nonEmpty = [](const QString& s) { return s.isEmpty() ? std::nullopt : std::optional<QString>(s); };

    // Designated initializers must follow the order in which MusicModel declares its fields, so a
    // new one has to be inserted at its declared place. The key used for the path is also stored
    // as the source id.
    return MusicModel{
        .album = nonEmpty(album),
        .artist = nonEmpty(artist),
        .bitDepth = audio(sourceAudioBitDepth, &CurrentPlaylistItem::bitDepth),
        .bitRate = audio(sourceAudioBitRate, &CurrentPlaylistItem::bitRate),
        .channels = audio(sourceAudioChannels, &CurrentPlaylistItem::channels),
        .coverArt = nonEmpty(artworkUrl),
        .duration = durationMs,
        .format = !sourceAudioFormat.isEmpty() ? std::optional<QString>(sourceAudioFormat)
                  : audioFrom && !audioFrom->format.isEmpty() ? std::optional<QString>(audioFrom->format)
                                                : std::nullopt,
        .genre = nonEmpty(genre),
        .isFavorite = favorite ? std::optional<qint64>(*favorite ? 1 : 0) : std::nullopt,
        .name = title,
        .path = path,
        .sampleRate = audio(sourceAudioSampleRateHz, &CurrentPlaylistItem::sampleRate),
        .title = nonEmpty(title),
        .trackId = trackId,
        .startOffset = start,
        .endOffset = end,
        .playPosition = positionMs,
        .sourcePlatform = packageName,
        .sourceId = mediaKey,
    };
}
