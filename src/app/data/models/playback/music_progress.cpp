/*
 * Reads a loosely typed progress object into plain fields. Three converters turn one JSON value
 * into text, an integer or a flag, or into nothing when it is unusable. A shared template tries a
 * converter on the alias keys in order, the public readers each bind one converter to it, and
 * fromJson supplies the key lists and the defaults.
 */
#include "data/models/playback/music_progress.h"
#include <QJsonDocument>
#include <cmath>

namespace {
std::optional<QString> progressTextOf(const QJsonValue& value) {
    QString text;
    switch (value.type()) {
    case QJsonValue::String: text = value.toString(); break;
    case QJsonValue::Bool: text = value.toBool() ? QStringLiteral("true") : QStringLiteral("false"); break;
    case QJsonValue::Double: {
        const double d = value.toDouble();
        // Whole numbers below 9e15 are printed as integers so that numeric ids keep their digits:
        // 1234567 stays "1234567", where printing the double would give "1.23457e+06". The bound
        // also keeps the cast in range.
        text = (std::trunc(d) == d && std::abs(d) < 9.0e15) ? QString::number(qint64(d)) : QString::number(d);
        break;
    }
    case QJsonValue::Object:
        text = QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
        break;
    case QJsonValue::Array:
        text = QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
        break;
    default: return std::nullopt;
    }
    text = text.trimmed();
    // The word "null" counts as no value, so the search goes on to the next alias key.
    if (text.isEmpty() || text.compare(QStringLiteral("null"), Qt::CaseInsensitive) == 0) return std::nullopt;
    return text;
}

std::optional<qint64> progressIntOf(const QJsonValue& value) {
    if (value.isDouble()) {
        // Truncation comes first, so 0.9 gives 0 and -1.7 gives -1. The bounds lie just inside the
        // 64-bit range, because casting a larger double would be undefined.
        const double d = std::trunc(value.toDouble());
        // Out of range is not a usable position, duration or rate.
        if (!std::isfinite(d) || d >= 9.2e18 || d <= -9.2e18) return std::nullopt;
        return qint64(d);
    }
    if (value.isString()) {
        bool ok = false;
        // Text must be an integer as a whole: " 42 " gives 42, but "12.5" is unusable although the
        // number 12.5 gives 12.
        const qint64 parsed = value.toString().trimmed().toLongLong(&ok, 10);
        if (ok) return parsed;
    }
    return std::nullopt;
}

std::optional<bool> progressFlagOf(const QJsonValue& value) {
    if (value.isBool()) return value.toBool();
    // Any non-zero number is true, but of the texts just "1" and "true" are: the number 2 gives
    // true, the text "2" nothing.
    if (value.isDouble()) return value.toDouble() != 0.0;
    if (value.isString()) {
        const QString text = value.toString().trimmed().toLower();
        if (text == u"true" || text == u"1") return true;
        if (text == u"false" || text == u"0") return false;
    }
    return std::nullopt;
}

template <class Reader>
auto firstUsableProgressValue(const QJsonObject& map, const QStringList& keys, Reader reader) -> decltype(reader(QJsonValue())) {
    for (const QString& key : keys) {
        // The test is whether the optional holds something, not what it holds: a 0 or false under
        // an earlier key ends the search. A missing key yields an undefined value, which the
        // converters refuse.
        if (auto value = reader(map.value(key))) return value;
    }
    return std::nullopt;
}
}  // namespace

std::optional<QString> MusicProgress::readString(const QJsonObject& map, const QStringList& keys) {
    return firstUsableProgressValue(map, keys, progressTextOf);
}

std::optional<qint64> MusicProgress::readInt(const QJsonObject& map, const QStringList& keys) {
    return firstUsableProgressValue(map, keys, progressIntOf);
}

std::optional<bool> MusicProgress::readBool(const QJsonObject& map, const QStringList& keys) {
    return firstUsableProgressValue(map, keys, progressFlagOf);
}

MusicProgress MusicProgress::fromJson(const QJsonObject& map) {
    MusicProgress v;
    // Stays unset when no alias is usable, so callers can tell "not reported" from "false";
    // isPlaying works the same way.
    v.hasActivePlayback = readBool(map, {QStringLiteral("hasActivePlayback"), QStringLiteral("has_active_playback")});
    // A missing position becomes 0 and can't be told from a real 0 afterwards; the same holds for
    // duration and the output numbers.
    v.position = readInt(map, {QStringLiteral("current"), QStringLiteral("currentMs"), QStringLiteral("current_ms"),
                               QStringLiteral("playPosition"), QStringLiteral("play_position")})
                     .value_or(0);
    v.duration =
        readInt(map, {QStringLiteral("duration"), QStringLiteral("durationMs"), QStringLiteral("duration_ms")}).value_or(0);
    v.isPlaying = readBool(map, {QStringLiteral("isPlaying"), QStringLiteral("is_playing"), QStringLiteral("playing")});
    v.sourcePackage = readString(map, {QStringLiteral("packageName"), QStringLiteral("package_name"),
                                       QStringLiteral("metadataKeySource"), QStringLiteral("metadata_key_source")});
    v.mediaId = readString(map, {QStringLiteral("mediaId"), QStringLiteral("media_id"), QStringLiteral("metadata_key_media_id")});
    v.title = readString(map, {QStringLiteral("metadata_key_title"), QStringLiteral("title")});
    v.artist = readString(map, {QStringLiteral("metadata_key_artist"), QStringLiteral("artist")});
    v.album = readString(map, {QStringLiteral("metadata_key_album"), QStringLiteral("album")});
    v.mediaIdentity = readString(map, {QStringLiteral("mediaIdentity"), QStringLiteral("media_identity")});
    // The display rate is asked for before the plain output rate, so it wins when both are usable.
    v.outputSampleRate = readInt(map, {QStringLiteral("outputDisplaySampleRate"), QStringLiteral("output_display_sample_rate"),
                                       QStringLiteral("outputSampleRate"), QStringLiteral("output_sample_rate")})
                             .value_or(0);
    v.outputChannels = readInt(map, {QStringLiteral("outputChannels"), QStringLiteral("output_channels")}).value_or(0);
    v.outputBitDepth = readInt(map, {QStringLiteral("outputBitDepth"), QStringLiteral("output_bit_depth")}).value_or(0);
    v.outputFormat = readString(map, {QStringLiteral("outputFormat"), QStringLiteral("output_format")}).value_or(QString());
    v.isNowPlayingV2 = readBool(map, {QStringLiteral("isNowPlayingV2")}).value_or(false);
    return v;
}
