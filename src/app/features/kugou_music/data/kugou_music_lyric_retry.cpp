#include "features/kugou_music/data/kugou_music_lyric_retry.h"
#include "core/net/strict_percent_decoding.h"
#include "features/kugou_music/data/kugou_music_package.h"
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

namespace {
QString kugouLyricDecodingError(StrictPercentDecoding::Failure failure) {
    return failure == StrictPercentDecoding::Failure::InvalidUtf8 ? QStringLiteral("Invalid UTF-8 in percent encoding")
                                                                  : QStringLiteral("Illegal percent encoding in URI");
}

const QRegularExpression& kugouBareSongIdPattern() {
    static const QRegularExpression p(QStringLiteral("^(?:kg)?\\d+$"), QRegularExpression::CaseInsensitiveOption);
    return p;
}
}  // namespace

LyricService::RetryRule KugouMusicLyricRetry::rule() {
    return [](const LyricService::Query& missed, QString* error) -> std::optional<LyricService::Query> {
        const auto fallback = buildFallbackQuery(missed.musicPath, missed.remoteSourceId, missed.songId,
                                                 missed.sourcePlatform, missed.trackId, error);
        if (!fallback) return std::nullopt;
        LyricService::Query retry = missed;
        retry.musicPath = fallback->musicPath;
        retry.remoteSourceId = fallback->remoteSourceId;
        retry.songId = fallback->songId;
        retry.sourcePlatform = KugouMusicPackage::kName;
        retry.trackId = std::nullopt;
        return retry;
    };
}

std::optional<QString> KugouMusicLyricRetry::extractSongId(const QString& text, QString* error) {
    const QString value = LyricService::stripTrackSuffix(text);
    if (value.isEmpty()) return std::nullopt;
    const QString& prefix = kExternalPrefix;
    if (value.toLower().startsWith(prefix)) {
        static const QRegularExpression invalid(QStringLiteral("[^0-9A-Za-z_-]"));
        QString id = value.mid(prefix.size()).trimmed();
        if (const auto cut = id.indexOf(invalid); cut >= 0) id.truncate(cut);
        if (id.isEmpty()) return std::nullopt;
        return id;
    }
    if (kugouBareSongIdPattern().match(value).hasMatch()) return value;
    static const QRegularExpression param(QStringLiteral("(?:songId|song_id|id)=([^&]+)"),
                                          QRegularExpression::CaseInsensitiveOption);
    if (const auto match = param.match(value); match.hasMatch()) {
        StrictPercentDecoding::Failure failure{};
        const auto decoded = StrictPercentDecoding::decode(match.captured(1), &failure);
        if (!decoded) {
            if (error) *error = kugouLyricDecodingError(failure);
            return std::nullopt;
        }
        const QString id = decoded->trimmed();
        if (!id.isEmpty()) return id;
    }
    const QUrl url(value, QUrl::StrictMode);
    if (url.isValid()) {
        const QUrlQuery query(url);
        for (const char* key : {"songId", "song_id", "id"}) {
            const QString id = query.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded).trimmed();
            if (!id.isEmpty()) return id;
        }
        const QStringList segments = url.path().split(u'/', Qt::SkipEmptyParts);
        if (!segments.isEmpty()) {
            const QString last = segments.last().trimmed();
            if (kugouBareSongIdPattern().match(last).hasMatch()) return last;
        }
    }
    return std::nullopt;
}

std::optional<KugouMusicLyricRetry::FallbackQuery> KugouMusicLyricRetry::buildFallbackQuery(
    const QString& musicPath, const QString& remoteSourceId, const QString& songId, const QString& sourcePlatform,
    std::optional<int> trackId, QString* error) {
    QString undecodable;
    const auto fromRemote = extractSongId(remoteSourceId, &undecodable);
    const auto fromPath = extractSongId(musicPath, &undecodable);
    std::optional<QString> id = extractSongId(songId, &undecodable);
    if (!undecodable.isEmpty()) {
        if (error) *error = undecodable;
        return std::nullopt;
    }
    if (!id) id = fromRemote;
    if (!id) id = fromPath;
    if (!id) return std::nullopt;
    const bool kugouRequest = sourcePlatform.trimmed().toLower() == KugouMusicPackage::kName;
    // A bare number in the song id alone says nothing about the source.
    if (!kugouRequest && !fromRemote && !fromPath) return std::nullopt;
    const QString externalPath = kExternalPrefix + *id;
    const bool samePath = LyricService::stripTrackSuffix(musicPath).compare(externalPath, Qt::CaseInsensitive) == 0;
    if (samePath && (!trackId || *trackId < 1) && kugouRequest) return std::nullopt;
    return FallbackQuery{externalPath, externalPath, *id};
}

