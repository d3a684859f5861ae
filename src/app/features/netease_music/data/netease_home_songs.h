#pragma once
#include "app_export.h"
#include "core/json/ordered_json.h"
#include "core/result/outcome.h"
#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QStringList>
#include <optional>

class NetEaseOpenApiClient;

// The listener's three personal song lists behind the home's quick cards:
// today's recommendation, private roaming (each request names the last
// batch's songs after its first, so the radio moves on) and heart mode
// (songs like the ones in the liked playlist, else the recommendation).
// Also the daily-mix blocks that say which quick cards exist.
class APP_EXPORT NetEaseHomeSongs {
public:
    using Cards = Outcome<QList<QJsonObject>>;
    static constexpr int kDailyLimit = 30;
    static constexpr int kRoamLimit = 3;
    static constexpr int kQuickHeartCount = 30;

    explicit NetEaseHomeSongs(NetEaseOpenApiClient& client) : m_client(client) {}

    QCoro::Task<Cards> dailyRecommendSongs();
    QCoro::Task<Cards> privateRoamSongs();
    QCoro::Task<Cards> quickHeartModeSongs();

    QCoro::Task<Cards> dailyMixBlocks();
    QCoro::Task<Cards> privateFmSongs(int limit, bool updateUnplayHistory = true);
    QCoro::Task<Cards> recommendSongs(int limit);
    QCoro::Task<Cards> heartSongs(QList<QJsonObject> blocks, int count);
    QStringList unplaySongIds() const { return m_unplaySongIds; }

    static QByteArray recommendSongsBizContent(int limit);
    static QList<QJsonObject> mapRecommendSongsResponse(const QJsonObject& reply, int limit);
    // A failing request logged and read as no answer.
    static QCoro::Task<std::optional<QJsonObject>> tryGet(NetEaseOpenApiClient& client, QString path, OrderedJson biz);

private:
    NetEaseOpenApiClient& m_client;
    QStringList m_unplaySongIds;
};
