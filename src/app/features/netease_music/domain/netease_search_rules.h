#pragma once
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
    // An access token in "data" or at the top ("access_token" or "accessToken").
    static bool carriesAccessToken(const std::optional<QJsonObject>& reply);
    // A song card: id, title, subtitle, cover, song id, artist line, and as its
    // format the quality badge's own words (a UI literal).
    static MusicModel song(const QJsonObject& card);
};
