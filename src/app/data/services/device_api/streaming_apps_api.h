#pragma once
#include "data/services/device_api/api_family_results.h"
#include "app_export.h"
#include "data/models/streaming/streaming_apps_response.h"
#include <QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

class ApiService;

// The player's app library as read. A reply without a `data` object is read
// as it stands: it holds no groups, and may be the player's refusal.
struct APP_EXPORT StreamingAppsReply {
    std::optional<StreamingAppsResponse> apps;
    QString readError;     // why `apps` is none
    bool refused = false;  // code 0
    QString message;       // the player's "message"

    static StreamingAppsReply fromJson(const QJsonObject& reply);
};

// The apps installed on the player and its cloud drive. (Starting an app is
// a music command: PlaybackApi::launchStreamingApp.)
class APP_EXPORT StreamingAppsApi {
public:
    explicit StreamingAppsApi(ApiService& api);

    // The four app groups, each normalised to a list of {"app_name", "install"}
    // entries before they are read.
    QCoro::Task<ApiResult<StreamingAppsReply>> getStreamingApps();
    // One group as a list of {"app_name", "install"}; a group arrives as a
    // list of entries or as an object mapping names to entries.
    static QJsonArray normalizeStreamingAppsPayload(const QJsonValue& group);
    // "true"/"false" for booleans, lower-cased text, else "false".
    static QString convertInstallValue(const QJsonValue& value);

    // Whether the player's cloud drive is logged in. A drive that is not
    // logged in answers false; a state that could not be read fails (Format,
    // Timeout, BadResponse, or the endpoint fence's kinds).
    QCoro::Task<ApiResult<bool>> checkCloudLogin();
    // Done when the player started playing.
    QCoro::Task<ApiDone> playCloudMusic(QString cloudId, QStringList fileIds, QString songName);

private:
    ApiService& m_api;
};
