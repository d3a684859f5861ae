/*
 * Reads sign-in replies and song cards into the app's own types. The sign-in side rests on two
 * questions, whether a reply carries an access token and whether it says the login holds;
 * loginSucceeded needs both, and playerSignIn starts from that answer before it looks for a clear
 * refusal. Card reading is separate and takes its format text from the quality badge policy.
 */
#include "features/netease_music/domain/netease_search_rules.h"
#include "core/json/json_reader.h"
#include "domain/search/search_rules.h"
#include "features/netease_music/domain/netease_quality_badge_policy.h"

namespace {
// "is_login"/"isLogin": a boolean answers; a number is true unless 0; a text
// is true for "1" or "true" and otherwise undecided here.
std::optional<bool> loginFlag(const QJsonObject& o, bool textFalseDecides) {
    QJsonValue v = o.value(QStringLiteral("is_login"));
    // The second spelling is read only when the first is missing or null; an "is_login" of any
    // other kind wins even if it decides nothing.
    if (v.isUndefined() || v.isNull()) v = o.value(QStringLiteral("isLogin"));
    if (v.isBool()) return v.toBool();
    if (v.isDouble()) return v.toDouble() != 0;
    if (v.isString()) {
        const QString s = v.toString().trimmed().toLower();
        if (s == u"1" || s == u"true") return true;
        // At the top of a reply any other text, even an empty one, means not signed in; inside
        // "data" it leaves the decision to the token.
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

bool NeteaseSearchRules::carriesAccessToken(const std::optional<QJsonObject>& reply) {
    if (!reply) return false;
    if (!tokenIn(*reply).isEmpty()) return true;
    const QJsonValue data = reply->value(QStringLiteral("data"));
    return data.isObject() && !tokenIn(data.toObject()).isEmpty();
}

bool NeteaseSearchRules::loginSucceeded(const std::optional<QJsonObject>& reply) {
    // The token test comes first because it is false for an absent reply, which keeps the
    // dereference on the right from running on an empty optional.
    return carriesAccessToken(reply) && loginReplySaysSignedIn(*reply);
}

PlayerSignIn NeteaseSearchRules::playerSignIn(const std::optional<QJsonObject>& reply) {
    if (!reply) return PlayerSignIn::Unread;
    // Success is tested before any refusal. A reply with "code" 200 but no token, no flag and no
    // telling message passes every test below and ends as Unread, not SignedOut.
    if (loginSucceeded(reply)) return PlayerSignIn::SignedIn;
    const QJsonValue code = reply->value(QStringLiteral("code"));
    if ((code.isDouble() && code.toDouble() == 0) || (code.isString() && code.toString().trimmed() == u"0"))
        return PlayerSignIn::SignedOut;
    const QJsonValue data = reply->value(QStringLiteral("data"));
    // When "data" is not an object, toObject() gives an empty one, so the second pass finds no
    // flag and changes nothing.
    for (const QJsonObject& holder : {*reply, data.toObject()}) {
        QJsonValue flag = holder.value(QStringLiteral("is_login"));
        if (flag.isUndefined() || flag.isNull()) flag = holder.value(QStringLiteral("isLogin"));
        if ((flag.isBool() && !flag.toBool()) || (flag.isDouble() && flag.toDouble() == 0)) return PlayerSignIn::SignedOut;
        if (flag.isString() && (flag.toString().trimmed() == u"0" || flag.toString().trimmed().toLower() == u"false"))
            return PlayerSignIn::SignedOut;
    }
    if (PlayerSignInRule::wordsSaySignedOut(reply->value(QStringLiteral("message")).toString())) return PlayerSignIn::SignedOut;
    return PlayerSignIn::Unread;
}

bool NeteaseSearchRules::loginReplySaysSignedIn(const QJsonObject& reply) {
    if (reply.isEmpty()) return false;
    const QJsonValue code = reply.value(QStringLiteral("code"));
    if (code.isDouble()) {
        // Only 1, 200 and 0 decide. Any other code, such as 500, falls through to the flags and
        // then to the token in "data".
        const qint64 c = qint64(code.toDouble());
        if (c == 1 || c == 200) return true;
        if (c == 0) return false;
    } else if (code.isString()) {
        const QString c = code.toString().trimmed();
        if (c == u"1" || c == u"200") return true;
        if (c == u"0") return false;
    }
    if (const auto top = loginFlag(reply, true)) return *top;
    const QJsonValue data = reply.value(QStringLiteral("data"));
    if (data.isObject()) {
        const QJsonObject d = data.toObject();
        if (const auto inner = loginFlag(d, false)) return *inner;
        return !tokenIn(d).trimmed().isEmpty();
    }
    return false;
}

MusicModel NeteaseSearchRules::song(const QJsonObject& card) {
    using namespace JsonReader;
    const QString id = text(card, {"id"}).trimmed();
    const QString songId = text(card, {"songId", "song_id"}).trimmed();
    // The song id is preferred and the card's id stands in when it is blank. musicId and trackId
    // use this resolved value, while path keeps the card's own id even when the two differ.
    const QString resolved = songId.isEmpty() ? id : songId;
    const QString title = text(card, {"title"});
    const QString subtitle = text(card, {"subtitle"}).trimmed();
    QString artist = text(card, {"artistLine", "artistName", "artist"}).trimmed();
    // The subtitle serves twice: it fills in for a missing artist line and is also stored as the
    // album.
    if (artist.isEmpty()) artist = subtitle;
    MusicModel m;
    m.musicId = SearchRules::nonEmpty(resolved);
    m.name = SearchRules::songNameOr(title);
    m.title = SearchRules::nonEmpty(title);
    m.artist = SearchRules::nonEmpty(artist);
    m.album = SearchRules::nonEmpty(subtitle);
    m.coverArt = SearchRules::nonEmpty(text(card, {"coverUrl", "cover"}));
    m.path = id;
    m.trackId = SearchRules::numericId(resolved);
    if (const auto badge = NeteaseQualityBadgePolicy::ofCard(card)) m.format = NeteaseQualityBadgePolicy::label(*badge);
    return m;
}
