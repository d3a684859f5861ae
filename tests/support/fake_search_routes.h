#pragma once
#include "app_streaming_services.h"
#include "fake_player.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

// The sources the player keeps its queue for: its library and each of the app's services, by the
// platform name the player gives it (its source kind in snake case: "tidalMusic" is "tidal_music").
inline QStringList keepQueueSourcesOfTheApp() {
    QStringList sources{u"local"_qs};
    for (const StreamingServiceProfile& profile : appStreamingServices().registry.profiles()) {
        QString platform;
        for (const QChar c : profile.sourceKind) platform += c.isUpper() ? u'_' + QString(c.toLower()) : QString(c);
        sources << platform;
    }
    return sources;
}

// The player's search routes and its keep-queue play, as a fake player
// answers them. What each route answers is the test's to change between presses.
struct FakeSearchRoutes {
    int localSongs = 3;
    int spotifySongs = 1;
    int albums = 2;
    int artists = 2;
    int localStatus = 200;  // anything else fails the library's song lane
    int localDelayMs = 0;
    bool holdLocal = false;  // the library's song lane waits for FakePlayer::releaseHeld()
    QString playStatus = "accepted";  // the receipt of /music/search/play: accepted, playing or error
    QString playErrorCode;
    bool keepsQueue = true;  // false: the player knows no keep-queue play (404)
    // The sources the player keeps its queue for.
    QStringList keepQueueSources = keepQueueSourcesOfTheApp();
    // The library's hits name these covers in turn (none: no cover).
    QStringList localCovers;

    static QByteArray songsBody(const QString& prefix, int count, int offset = 0, const QStringList& covers = {}) {
        QJsonArray data;
        for (int i = offset; i < offset + count; ++i) {
            QJsonObject song{{"name", QStringLiteral("%1 %2").arg(prefix).arg(i)},
                             {"path", QStringLiteral("/music/%1/%2.flac").arg(prefix.toLower()).arg(i)},
                             {"album", QStringLiteral("%1 Album").arg(prefix)},
                             {"artist", "Miles Davis"},
                             {"format", "FLAC"},
                             {"isFavorite", i == 0 ? 1 : 0}};
            if (!covers.isEmpty()) song.insert("coverArt", covers.at(i % covers.size()));
            data.append(song);
        }
        return QJsonDocument(QJsonObject{{"code", 200}, {"data", data}}).toJson(QJsonDocument::Compact);
    }
    static QByteArray namesBody(const QString& prefix, int count) {
        QJsonArray data;
        for (int i = 0; i < count; ++i)
            data.append(QJsonObject{{"id", i + 1},
                                    {"name", QStringLiteral("%1 %2").arg(prefix).arg(i)},
                                    {"path", QStringLiteral("/music/%1").arg(i)},
                                    {"artist", i == 1 ? "" : "Miles Davis"},  // the second names nobody
                                    {"trackCount", 9},
                                    {"lastModified", 0},
                                    {"addalbum", 0},
                                    {"songCount", 12},
                                    {"albumCount", 2},
                                    {"isArtistFollowed", false}});
        return QJsonDocument(QJsonObject{{"code", 200}, {"data", data}}).toJson(QJsonDocument::Compact);
    }

    void install(FakePlayer& player) {
        player.setRouteHandler("GET", "/search/music/single", [this](const RecordedRequest& r) {
            if (r.queryValue("source") == QLatin1String("spotify"))
                return FakeReply::json(songsBody("Spotify", spotifySongs));
            if (localStatus != 200) return FakeReply::withStatus(localStatus, R"({"code":500,"msg":"boom"})");
            if (holdLocal) return FakeReply::hold();
            FakeReply reply = FakeReply::json(songsBody("Local", localSongs, r.queryValue("offset").toInt(), localCovers));
            reply.delayMs = localDelayMs;
            return reply;
        });
        player.setRouteHandler("GET", "/search/music/albums",
                               [this](const RecordedRequest&) { return FakeReply::json(namesBody("Album", albums)); });
        player.setRouteHandler("GET", "/search/music/artists",
                               [this](const RecordedRequest&) { return FakeReply::json(namesBody("Artist", artists)); });
        player.setRouteHandler("GET", "/music/search/capabilities", [this](const RecordedRequest&) {
            if (!keepsQueue) return FakeReply::withStatus(404, R"({"code":404,"msg":"UNKNOWN REQUEST PATH"})");
            const QJsonObject data{{"accepted", true}, {"version", 1}, {"sources", QJsonArray::fromStringList(keepQueueSources)}};
            return FakeReply::json(QJsonDocument(QJsonObject{{"code", 200}, {"data", data}}).toJson(QJsonDocument::Compact));
        });
        player.setRouteHandler("POST", "/music/search/play", [this](const RecordedRequest& r) {
            const QJsonObject body = QJsonDocument::fromJson(r.body).object();
            QJsonObject data{{"requestId", body.value("requestId")},
                             {"accepted", playStatus != QLatin1String("error")},
                             {"status", playStatus}};
            if (!playErrorCode.isEmpty()) data.insert("errorCode", playErrorCode);
            return FakeReply::json(QJsonDocument(QJsonObject{{"code", 200}, {"data", data}}).toJson(QJsonDocument::Compact));
        });
    }

    // The bodies of the keep-queue plays the player received.
    static QList<QJsonObject> plays(const FakePlayer& player) {
        QList<QJsonObject> out;
        for (const RecordedRequest& r : player.requests("/music/search/play"))
            out << QJsonDocument::fromJson(r.body).object();
        return out;
    }
    // The keywords of the library's song searches, in order.
    static QStringList localSearches(const FakePlayer& player) {
        QStringList out;
        for (const RecordedRequest& r : player.requests("/search/music/single"))
            if (r.queryValue("source") == QLatin1String("local")) out << r.queryValue("keyword");
        return out;
    }
};
