#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QStringList>
#include <optional>

class NetEaseOpenApiClient;

// The playlist square: the tag names to offer (the main kinds promoted to the
// front), a page of 20 playlists of a tag, and the playlists the service
// recommends to the listener.
class APP_EXPORT NetEasePlaylistSquare {
public:
    using Cards = Outcome<QList<QJsonObject>>;
    static constexpr int kCategoryLimit = 8;
    static constexpr int kPageSize = 20;
    static constexpr int kRecommendGridLimit = 200;

    explicit NetEasePlaylistSquare(NetEaseOpenApiClient& client) : m_client(client) {}

    QCoro::Task<Outcome<QStringList>> categories();
    QCoro::Task<Cards> playlistsByTag(int offset, QString tag);
    QCoro::Task<Cards> recommendPlaylistGridCards();

    static QStringList orderCategoriesForDisplay(const QStringList& names);
    // A public playlist record ("describe" or the creator as subtitle).
    static std::optional<QJsonObject> playlistRecordCard(const QJsonObject& record);

private:
    NetEaseOpenApiClient& m_client;
};
