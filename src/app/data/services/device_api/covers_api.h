#pragma once
#include "data/services/device_api/api_result.h"
#include "data/models/library/cover_response.h"
#include "data/models/library/singer_photo_response.h"
#include "app_export.h"
#include <QCoroTask>
#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <functional>
#include <optional>

class ApiService;

// Covers and singer photos.
class APP_EXPORT CoversApi {
public:
    explicit CoversApi(ApiService& api);

    static QByteArray bracketFormBody(const QString& boundary, const QString& listName, const QString& firstField,
                                      const QString& secondField, const QList<QPair<QString, QString>>& entries);
    // Covers and singer photos. Entries are (title, path) and (artistName, artistPath).
    // Replies: {"code", "message", "data": [{"songName"|"artistName", "coverContent"}]};
    // returned covers also carry the path of the entry they were matched to by title.
    // Transport failures and unreadable replies fail; a device's own failure
    // code stays in the reply.
    QCoro::Task<ApiResult<CoverResponse>> getMusicCoversAlternative(QList<QPair<QString, QString>> songs);
    static ApiResult<CoverResponse> parseCoverData(const QJsonValue& body);
    // Writes each cover inside the covers folder; returns the distinct files saved.
    // Items carry "songName", "coverContent" and, when known, the song's cover "path".
    int saveCoverImages(const QJsonArray& items);
    // A photo list arrives strict or loose (items read leniently, "code" 200 as 1).
    QCoro::Task<ApiResult<SingerPhotoResponse>> getSingerPhotos(QList<QPair<QString, QString>> singers,
                                                                CancelToken token = {});
    static ApiResult<SingerPhotoResponse> parseSingerPhotoData(const QJsonValue& body);

private:
    ApiService& m_api;
};
