#include "domain/search/search_rules.h"
#include "core/json/json_reader.h"

namespace {
std::optional<QString> nonEmpty(const QString& text) {
    const QString t = text.trimmed();
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

std::optional<qint64> numeric(const QString& text) {
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

QString nameOr(const QString& title) {
    const QString t = title.trimmed();
    return t.isEmpty() ? QStringLiteral("Unknown Song") : t;
}

// "is_login"/"isLogin": a boolean answers; a number is true unless 0; a text
// is true for "1" or "true" and otherwise undecided here.
std::optional<bool> loginFlag(const QJsonObject& o, bool textFalseDecides) {
    QJsonValue v = o.value(QStringLiteral("is_login"));
    if (v.isUndefined() || v.isNull()) v = o.value(QStringLiteral("isLogin"));
    if (v.isBool()) return v.toBool();
    if (v.isDouble()) return v.toDouble() != 0;
    if (v.isString()) {
        const QString s = v.toString().trimmed().toLower();
        if (s == u"1" || s == u"true") return true;
        if (textFalseDecides) return false;
    }
    return std::nullopt;
}

QString tokenIn(const QJsonObject& o) {
    QString token = o.value(QStringLiteral("access_token")).toString();
    if (token.isEmpty()) token = o.value(QStringLiteral("accessToken")).toString();
    return token;
}
}  // namespace

QString SearchRules::scopeName(SearchScope scope) {
    switch (scope) {
    case SearchScope::All: return QStringLiteral("all");
    case SearchScope::Singles: return QStringLiteral("singles");
    case SearchScope::Albums: return QStringLiteral("albums");
    case SearchScope::Artists: return QStringLiteral("artists");
    }
    return {};
}

bool SearchRules::isDuplicateInFlight(SearchScope scope, const SearchFlags& f) {
    switch (scope) {
    case SearchScope::All: return f.any();
    case SearchScope::Singles: return f.searching || f.singles || f.loadingSingles;
    case SearchScope::Albums: return f.albums;
    case SearchScope::Artists: return f.artists;
    }
    return false;
}

bool SearchRules::isCachedSkip(SearchScope scope, const QString& keyword, const std::optional<QString>& singles,
                               const std::optional<QString>& albums, const std::optional<QString>& artists) {
    switch (scope) {
    case SearchScope::All: return false;
    case SearchScope::Singles: return singles == keyword;
    case SearchScope::Albums: return albums == keyword;
    case SearchScope::Artists: return artists == keyword;
    }
    return false;
}

bool SearchRules::carriesNeteaseAccessToken(const std::optional<QJsonObject>& reply) {
    if (!reply) return false;
    if (!tokenIn(*reply).isEmpty()) return true;
    const QJsonValue data = reply->value(QStringLiteral("data"));
    return data.isObject() && !tokenIn(data.toObject()).isEmpty();
}

bool SearchRules::neteaseLoginSucceeded(const std::optional<QJsonObject>& reply) {
    if (!carriesNeteaseAccessToken(reply)) return false;
    const QJsonValue code = reply->value(QStringLiteral("code"));
    if (code.isDouble()) {
        const qint64 c = qint64(code.toDouble());
        if (c == 1 || c == 200) return true;
        if (c == 0) return false;
    } else if (code.isString()) {
        const QString c = code.toString().trimmed();
        if (c == u"1" || c == u"200") return true;
        if (c == u"0") return false;
    }
    if (const auto top = loginFlag(*reply, true)) return *top;
    const QJsonValue data = reply->value(QStringLiteral("data"));
    if (data.isObject()) {
        const QJsonObject d = data.toObject();
        if (const auto inner = loginFlag(d, false)) return *inner;
        return !tokenIn(d).isEmpty();
    }
    return false;
}

QString SearchRules::resolvedAppleSongId(const StreamingSearchTrack& t) {
    const QString playable = t.playableId.trimmed();
    return playable.isEmpty() ? t.id.trimmed() : playable;
}

bool SearchRules::isPlayableAppleTrack(const StreamingSearchTrack& t) {
    if (resolvedAppleSongId(t).isEmpty()) return false;
    return !t.playabilityKnown || (t.playable && t.hasPlayParameters);
}

std::optional<int> SearchRules::qqNextPage(bool hasMore, std::optional<int> nextPage, int page) {
    if (!hasMore) return std::nullopt;
    return nextPage ? nextPage : std::optional<int>(page + 1);
}

MusicModel SearchRules::appleSong(const StreamingSearchTrack& t) {
    const QString id = resolvedAppleSongId(t);
    MusicModel m;
    m.musicId = nonEmpty(id);
    m.name = nameOr(t.title);
    m.title = nonEmpty(t.title);
    m.artist = nonEmpty(t.artist);
    m.album = nonEmpty(t.album);
    m.coverArt = nonEmpty(t.coverUrl);
    if (t.durationMs >= 1) m.duration = t.durationMs;
    m.path = id.isEmpty() ? QString() : QStringLiteral("applemusic:song:") + id;
    m.trackId = numeric(id);
    m.sourcePlatform = QStringLiteral("com.vessany.vsnapplemusic");
    m.sourceId = id;
    m.sourceCategory = QStringLiteral("song");
    m.sourceTitle = t.title.trimmed();
    m.sourceSubtitle = t.artist.trimmed();
    m.sourceCoverUrl = t.coverUrl.trimmed();
    m.platformUrl = t.catalogueUrl.trimmed();
    return m;
}

MusicModel SearchRules::neteaseSong(const QJsonObject& card) {
    using namespace JsonReader;
    const QString id = text(card, {"id"}).trimmed();
    const QString songId = text(card, {"songId", "song_id"}).trimmed();
    const QString resolved = songId.isEmpty() ? id : songId;
    const QString title = text(card, {"title"});
    const QString subtitle = text(card, {"subtitle"}).trimmed();
    QString artist = text(card, {"artistLine", "artistName", "artist"}).trimmed();
    if (artist.isEmpty()) artist = subtitle;
    MusicModel m;
    m.musicId = nonEmpty(resolved);
    m.name = nameOr(title);
    m.title = nonEmpty(title);
    m.artist = nonEmpty(artist);
    m.album = nonEmpty(subtitle);
    m.coverArt = nonEmpty(text(card, {"coverUrl", "cover"}));
    m.path = id;
    m.trackId = numeric(resolved);
    return m;
}

MusicModel SearchRules::kugouSong(const StreamingSearchTrack& s) {
    const QString id = s.id.trimmed();
    MusicModel m;
    m.musicId = nonEmpty(id);
    m.name = nameOr(s.title);
    m.title = nonEmpty(s.title);
    m.artist = nonEmpty(s.artist);
    m.album = nonEmpty(s.album);
    m.coverArt = nonEmpty(s.coverUrl);
    if (s.durationMs >= 1) m.duration = s.durationMs;
    m.format = nonEmpty(s.qualityLabel);
    m.path = id.isEmpty() ? QString() : QStringLiteral("external_com.vessany.kugouhifi:") + id;
    m.trackId = numeric(id);
    return m;
}
