/*
 * Wires the page's song calls to the app's command families. forRoot fills each std::function with
 * a lambda that looks its service up at call time, so nothing is cached between calls. Most
 * forward directly; the edit probe and the QQ Music quality query need several steps and run as
 * coroutines further down.
 */
#include "presentation/screens/music/player_song_gateway.h"
#include "core/json/ordered_json.h"
#include "data/services/commands/device_command_transport.h"
#include "data/services/commands/favorite_commands.h"
#include "data/services/commands/library_edit_commands.h"
#include "data/services/commands/now_playing_commands.h"
#include "data/services/commands/queue_commands.h"
#include "data/services/device_api/api_call_helpers.h"
#include "data/services/device_api/api_service.h"
#include "my_app.h"
#include "data/services/session/device_session.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
// Brings differently written keys to one form: " Hi-Res " becomes "hi_res" and the number 7
// becomes "7". Any other JSON type gives an empty string, which callers treat as no key.
QString qqQualityKeyNormalized(const QJsonValue& v) {
    const QString text = v.isString() ? v.toString() : (v.isDouble() ? QString::number(v.toDouble()) : QString());
    return text.trimmed().toLower().replace(u'-', u'_');
}
// Declared ahead because forRoot's lambdas call them before their bodies appear.
QCoro::Task<std::optional<bool>> songGatewayProbeEdit(MyApp* app);
QCoro::Task<std::optional<QString>> songGatewayQqQuality(MyApp* app, QString* error);
}  // namespace

PlayerSongGateway PlayerSongGateway::forRoot(MyApp& root) {
    // The lambdas copy this bare pointer, so the root must outlive the gateway and every copy of
    // it.
    MyApp* app = &root;
    PlayerSongGateway g;
    g.deviceConnected = [app] { return app->commandTransport().isPrimaryControlAvailable(); };
    g.webSocketConnected = [app] { return app->commandTransport().isWebSocketConnected(); };
    g.latestSnapshot = [app] { return app->commandTransport().nowPlayingV2Snapshot(); };
    // The lambdas hand back the command's own task: no coroutine frame of theirs
    // outlives the page that holds them.
    g.externalFavorite = [app](ExternalFavorite f) {
        return app->favoriteCommands().externalFavoriteViaHttp(f.album, f.artist, f.coverUrl, f.collect ? 1 : 0, f.songId,
                                                               f.title, f.songPath, f.package);
    };
    g.collectSong = [app](bool collect, QString title, QString path, std::optional<qint64> startOffset,
                          std::optional<qint64> trackId) {
        return app->favoriteCommands().collectSongViaWebSocket(collect ? 1 : 0, title, path, startOffset, trackId);
    };
    g.addToQueue = [app](QString title, QString path, int trackId) {
        return app->queueCommands().addMusicToPlaylistViaWebSocket(title, path, trackId);
    };
    g.addToCustomPlaylist = [app](int playlistId, QString path, int trackId) {
        return app->libraryEditCommands().addMusicToCustomPlaylist(playlistId, path, trackId);
    };
    g.supportsEditSongInformation = [app] { return app->libraryEditCommands().supportsEditSongInformation(); };
    g.probeEditSongInformation = [app] { return songGatewayProbeEdit(app); };
    g.editSongInformation = [app](SongEdit e, QString path, int trackId) {
        // The command takes title after path, unlike SongEdit's field order. These arguments are
        // all strings, so a swap would still compile.
        return app->libraryEditCommands().editSongInformation(e.album, e.artist, e.genre, path, e.title, trackId);
    };
    g.currentPlayingMusic = [app] { return app->nowPlayingCommands().getCurrentPlayingMusic(); };
    g.qqCurrentSongQualityKey = [app](QString* error) { return songGatewayQqQuality(app, error); };
    return g;
}

namespace {
QCoro::Task<std::optional<bool>> songGatewayProbeEdit(MyApp* app) {
    const auto probe = co_await app->deviceSession().resolveServiceCapabilities(true);
    // No capabilities means unknown, which is kept apart from a device that answers false.
    if (!probe.capabilities) co_return std::nullopt;
    co_return probe.capabilities->supportsHttpEditSongInformationV1();
}

// `error` is written after the await, so the caller must keep the string alive until the task
// ends; null is accepted.
QCoro::Task<std::optional<QString>> songGatewayQqQuality(MyApp* app, QString* error) {
    {
        const OrderedJson body{{QStringLiteral("requestId"), QStringLiteral("quality_") + ApiCallHelpers::randomUuidV4()},
                               {QStringLiteral("scope"), QStringLiteral("current_song")}};
        ApiRequest request;
        request.method = "POST";
        request.path = QStringLiteral("/qq/music/quality");
        request.body = body.toJson();
        request.receiveTimeoutMs = 35'000;
        const ApiReply reply = co_await app->api().send(request);
        const QJsonObject object = reply.json().toObject();
        const QJsonObject data = object.value(QLatin1String("data")).toObject();
        QString current = qqQualityKeyNormalized(data.value(QLatin1String("currentQualityKey")));
        // The second key is read only when the first is absent. A first key that is present but
        // null stays empty and ends in a refusal.
        if (!data.contains(QLatin1String("currentQualityKey")))
            current = qqQualityKeyNormalized(data.value(QLatin1String("qualityKey")));
        // The current key counts only if the device's own options include it. Both sides are
        // normalized, so "hi-res" matches "HI_RES", and an empty key matches nothing.
        bool listed = false;
        for (const QJsonValue& option : data.value(QLatin1String("options")).toArray())
            listed = listed || (!current.isEmpty() && qqQualityKeyNormalized(option.toObject().value(QLatin1String("qualityKey"))) == current);
        if (reply.error.isError() || !DeviceCommandTransport::isMusicCommandAccepted(object) || !listed) {
            // A transport error keeps its own text; a rejected command and an unlisted key share
            // the general message.
            if (error) *error = reply.error.isError() ? reply.error.toString() : QStringLiteral("设备未返回有效的QQ音乐音质列表");
            co_return std::nullopt;
        }
        co_return current;
    }
}
}  // namespace
