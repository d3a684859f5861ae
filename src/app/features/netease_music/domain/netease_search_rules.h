#pragma once
#include "domain/streaming/player_sign_in_rule.h"
#include "app_export.h"
#include "data/models/library/music_model.h"
#include <QJsonObject>
#include <optional>

// NetEase Cloud Music's sign-in replies and song cards as the search reads them, pure.
struct APP_EXPORT NeteaseSearchRules {
    // Whether the player's login reply says it is signed in (once the reply
    // carried an access token at all).
    static bool loginSucceeded(const std::optional<QJsonObject>& reply);
    // The reply's own word on the login ("code", then "is_login", then a token in
    // "data"), whether or not it carried a token.
    static bool loginReplySaysSignedIn(const QJsonObject& reply);
    // What the player's login reply says before a play: signed in with a token it hands over;
    // signed out only by its own word ("code" 0, an "is_login" flag that is false, its words);
    // no reply or any other shape (an error body) unread.
    static PlayerSignIn playerSignIn(const std::optional<QJsonObject>& reply);
    // An access token in "data" or at the top ("access_token" or "accessToken").
    static bool carriesAccessToken(const std::optional<QJsonObject>& reply);
    // A song card: id, title, subtitle, cover, song id, artist line, and as its
    // format the quality badge's own words (a UI literal).
    static MusicModel song(const QJsonObject& card);
};
