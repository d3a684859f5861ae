#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <optional>

// What NetEase Cloud Music's search needs of its client: the player signs in
// and hands an access token over.
class APP_EXPORT NetEaseSearchService {
public:
    enum class Kind { Songs, Albums, Artists, Playlists };
    virtual ~NetEaseSearchService() = default;
    // The service is configured; an unconfigured one's lanes stay empty and send nothing.
    virtual bool canSearch() const { return true; }
    // The player's login reply, or none when it did not answer.
    virtual QCoro::Task<std::optional<QJsonObject>> deviceLogin() = 0;
    // Adopts the access token of a login reply; false when it carries none.
    virtual bool adoptDeviceLogin(const std::optional<QJsonObject>& reply) = 0;
    // Cards: id, title, subtitle, coverUrl, songId, artistLine.
    virtual QCoro::Task<Outcome<QList<QJsonObject>>> search(Kind kind, QString keyword, int limit,
                                                                      int offset) = 0;
};
