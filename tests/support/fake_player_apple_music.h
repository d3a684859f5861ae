#pragma once
#include "fake_player.h"
#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// Apple Music on a fake player and on a fake catalogue: the player's five
// "/apple/music/*" routes and its playback frames, and the catalogue's
// resource objects and search replies.
namespace FakeAppleMusic {
inline const QString kLogin = QStringLiteral("/apple/music/login");
inline const QString kPlaySingle = QStringLiteral("/apple/music/play/single");
inline const QString kPlaylist = QStringLiteral("/apple/music/playlist");
inline const QString kListAdd = QStringLiteral("/apple/music/list/add");
inline const QString kQueueSelect = QStringLiteral("/apple/music/queue/select");
inline const QString kSearchPath = QStringLiteral("/v1/catalog/cn/search");

// {"code":200,"data":{"developerToken":…,"musicUserToken":"user&&&version"}}
QByteArray loginReply(const QString& developerToken, const QString& userToken, const QString& version = {});
// The player logged in with these tokens; the hand-over routes accept.
void installRoutes(FakePlayer& player, const QString& developerToken = QStringLiteral("dev-token"),
                   const QString& userToken = QStringLiteral("user-token"),
                   const QString& version = QStringLiteral("1.0.3"));

// One catalogue song resource, playable.
QJsonObject song(const QString& id, const QString& name, const QString& artist = QStringLiteral("Artist"));
QJsonObject album(const QString& id, const QString& name, const QString& artist = QStringLiteral("Artist"));
// {"results":{type:{"data":[…]}, …}}
QByteArray searchReply(const QJsonArray& songs, const QJsonArray& albums = {}, const QJsonArray& artists = {});
// Any resource: {"id","type","attributes":{"name",…}}; `extra` joins the attributes.
QJsonObject resource(const QString& id, const QString& type, const QString& name, const QJsonObject& extra = {});
QJsonObject playlist(const QString& id, const QString& name, const QString& storefront = QStringLiteral("cn"));
// {"data":[…]}
QByteArray dataReply(const QJsonArray& data);
// An artist's public web page whose og:image meta tag holds `image` (as written in
// the page's HTML), its content attribute first or last.
FakeReply artistPage(const QByteArray& image, bool contentFirst = false);
// From now on the player's "/music/now_playing/v2" reports Apple Music playing (or paused on)
// this song; the app reads it with its poll once the handshake offers that route.
void reportPlaying(FakePlayer& player, const QString& songId, const QString& title, const QString& artist,
                   bool playing = true);
// {"results":{type:[{"data":[…]}]}}: one chart of one type.
QByteArray chartReply(const QString& type, const QJsonArray& data);
}  // namespace FakeAppleMusic
