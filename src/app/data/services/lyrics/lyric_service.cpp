/*
 * Turns a loosely filled song query into parsed, time-sorted lyrics. A load cleans the title, asks
 * the player through the injected fetcher and classifies the reply; only a not-found reply goes on
 * to the retry rules, which may give one other query. The final reply is classified again, and any
 * lyrics text in it goes through the LRC parser. The cleaning, classifying and parsing steps use
 * no member state, so they can be called alone.
 */
#include "data/services/lyrics/lyric_service.h"
#include "core/common/text_limits.h"
#include "domain/playback/local_track_path_utils.h"
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>
#include <algorithm>
#include <cctype>
#include "core/log/log_categories.h"

namespace {

// Tests for null, not for empty: an empty text is logged as empty, which keeps it apart from one
// not given.
QString orNull(const QString& text) { return text.isNull() ? QStringLiteral("null") : text; }
QString orNull(std::optional<int> value) { return value ? QString::number(*value) : QStringLiteral("null"); }

std::optional<QString> tagValue(const QString& line, const QString& tag) {
    const QRegularExpression pattern(QStringLiteral("\\[") + tag + QStringLiteral(":(.*?)\\]"));
    const auto match = pattern.match(line);
    if (!match.hasMatch()) return std::nullopt;
    return TextLimits::elided(match.captured(1).trimmed());
}

std::optional<LyricLine> parseTimedLine(const QString& line) {
    static const QRegularExpression pattern(QStringLiteral("\\[(\\d{1,2}):(\\d{2})(?:\\.(\\d{1,3}))?\\](.*)"));
    const auto match = pattern.match(line);
    if (!match.hasMatch()) return std::nullopt;
    const QString fraction = match.captured(3);
    qint64 fractionMs = 0;
    // The digit count sets the scale, since ".5" means 500 ms but ".05" means 50: "[01:02.5]"
    // gives 60000 + 2000 + 500 = 62500.
    if (fraction.size() == 1) fractionMs = fraction.toInt() * 100;
    else if (fraction.size() == 2) fractionMs = fraction.toInt() * 10;
    else if (fraction.size() == 3) fractionMs = fraction.toInt();
    return LyricLine{match.captured(1).toInt() * 60000LL + match.captured(2).toInt() * 1000LL + fractionMs,
                     TextLimits::elided(match.captured(4).trimmed(), LyricModel::kMaxLineUnits)};
}

}  // namespace

QString LyricService::cleanSongName(const QString& name) {
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    static const QRegularExpression extension(
        QStringLiteral("\\.(mp3|flac|wav|cue|ape|wv|m4a|aac|ogg|opus|dsf|dff|iso|dts|ac3|lrc|txt)$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression trackNumber(QStringLiteral("^\\s*\\d{1,3}\\s*[-._、]+\\s*"));
    // The split keeps empty parts, so last() exists even for an empty name. The extension has to
    // go before the number: "99.mp3" becomes "99" and stays, while the other order would take
    // "99." as a track number and leave "mp3". "CD1/03 - Song.flac" ends as "Song".
    QString cleaned = name.split(separators).last();
    cleaned.remove(extension);
    cleaned.remove(trackNumber);
    return cleaned.trimmed();
}

QString LyricService::stripTrackSuffix(const QString& text) {
    const QRegularExpression& suffix = LocalTrackPathUtils::comparableTrackSuffixPattern();
    QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return trimmed;
    const auto match = suffix.match(trimmed);
    if (match.hasMatch()) trimmed.remove(match.capturedStart(), match.capturedLength());
    return trimmed;
}

// Content outranks status, and status outranks code: a reply with lyrics is ready even if its
// status says error. An unrecognised or empty status falls through to the code, so 404 without a
// status still counts as not found.
LyricLoadState LyricService::resolveLoadState(const std::optional<LyricsReply>& reply) {
    if (!reply) return LyricLoadState::error;
    if (reply->hasData || !reply->lyrics.isEmpty()) return LyricLoadState::ready;
    const QString& status = reply->status;
    if (status == u"loading" || status == u"pending") return LyricLoadState::loading;
    if (status == u"not_found" || status == u"notfound") return LyricLoadState::notFound;
    if (status == u"error") return LyricLoadState::error;
    const std::optional<qint64> code = reply->code;
    if (code == 202) return LyricLoadState::loading;
    if (code == 404) return LyricLoadState::notFound;
    return LyricLoadState::error;
}

QCoro::Task<LyricLoadResult> LyricService::loadLyricForSong(Query song) {
    song.title = cleanSongName(song.title);
    // Checked after the cleaning, because a title such as "03 - .flac" cleans to nothing. Album,
    // artist, duration or track id alone cannot start a lookup.
    if (song.musicPath.isEmpty() && song.title.isEmpty() && song.songId.isEmpty() && song.remoteSourceId.isEmpty()) {
        qCDebug(lcLyrics).noquote() << "[LyricService] 缺少歌词查询参数";
        co_return LyricLoadResult::failure();
    }
    co_return co_await fetchLyricFromNetwork(std::move(song));
}

QCoro::Task<LyricLoadResult> LyricService::fetchLyricFromNetwork(Query query) {
    const auto failed = [](const QString& why) {
        qCWarning(lcLyrics).noquote() << "[LyricService] 请求歌词失败: " + why;
        return LyricLoadResult::failure();
    };
    qCDebug(lcLyrics).noquote() << "[LyricService] 开始请求歌词: songName=" + query.title + ", artist=" + orNull(query.artist) +
                              ", musicPath=" + orNull(query.musicPath) + ", trackId=" + orNull(query.trackId) +
                              ", sourcePlatform=" + orNull(query.sourcePlatform) + ", songId=" +
                              orNull(query.songId) + ", remoteSourceId=" + orNull(query.remoteSourceId);
    const Fetcher ask = m_fetcher;  // a copy: called again after the first co_await
    if (!ask) co_return failed(QStringLiteral("no device client"));
    std::optional<LyricsReply> reply = co_await ask(query);
    // A missing reply resolves to error, so a failed call is not repeated here.
    if (resolveLoadState(reply) == LyricLoadState::notFound) {
        for (const RetryRule& rule : m_retryRules) {
            QString undecodable;
            const std::optional<Query> retry = rule(query, &undecodable);
            if (!undecodable.isEmpty()) co_return failed(undecodable);
            if (!retry) continue;
            qCDebug(lcLyrics).noquote() << "[LyricService] 歌词首查未命中，使用外部路径重试: musicPath=" + retry->musicPath;
            reply = co_await ask(*retry);
            // Ends the loop after the first answering rule, which limits a load to two requests.
            break;
        }
    }
    const QString content = reply ? reply->lyrics : QString();
    const bool hasData = (reply && reply->hasData) || !content.isEmpty();
    const LyricLoadState state = resolveLoadState(reply);
    if (state == LyricLoadState::ready && hasData && !content.isEmpty()) {
        LyricModel model = parseLrcContent(content);
        // Text without a single timed line counts as an error, not as missing lyrics.
        if (model.lines.isEmpty()) co_return LyricLoadResult::failure();
        co_return LyricLoadResult{LyricLoadState::ready, std::move(model), reply->fetchSource};
    }
    qCDebug(lcLyrics).noquote() << "[LyricService] 歌词请求状态: " + lyricLoadStateText(state);
    // Ready can arrive here too, when the reply has hasData set but empty lyrics, so callers must
    // check the optional lyric before using it.
    co_return LyricLoadResult{state, std::nullopt, std::nullopt};
}

LyricModel LyricService::parseLrcContent(const QString& text) {
    LyricModel model;
    for (const QString& raw : text.split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty()) continue;
        if (line.startsWith(u"[ti:") || line.startsWith(u"[ar:") || line.startsWith(u"[al:")) continue;
        if (line.startsWith(u"[au:")) {
            model.lyricist = tagValue(line, QStringLiteral("au"));
            continue;
        }
        if (line.startsWith(u"[ly:")) {
            model.lyricist = tagValue(line, QStringLiteral("ly"));
            continue;
        }
        if (line.startsWith(u"[by:")) {
            const auto value = tagValue(line, QStringLiteral("by"));
            // This tag only fills an empty lyricist, while a later au or ly line still replaces
            // what it set.
            if (!model.lyricist && value && !value->startsWith(u"VSN_AI_INFO::")) model.lyricist = value;
            continue;
        }
        if (line.startsWith(u"[co:")) {
            model.composer = tagValue(line, QStringLiteral("co"));
            continue;
        }
        if (!line.startsWith(u'[') || !line.contains(u']')) continue;
        if (const auto timed = parseTimedLine(line)) model.lines.append(*timed);
        else qCDebug(lcLyrics).noquote() << "[LyricService] 无法解析的行: " + TextLimits::elided(line, 80);
    }
    // Stable, so lines sharing a time, such as a text and its translation, keep their file order.
    std::stable_sort(model.lines.begin(), model.lines.end(),
                     [](const LyricLine& a, const LyricLine& b) { return a.time < b.time; });
    // Cut after sorting, so that the latest lines are the ones lost, wherever they stood in the
    // text.
    if (model.lines.size() > LyricModel::kMaxLines) model.lines.resize(LyricModel::kMaxLines);
    return model;
}
