#pragma once
#include "app_export.h"
#include "features/netease_music/data/netease_search_service.h"
#include <QStringList>

class NetEaseOpenApiClient;
class NeteaseMusicApi;

// NetEase Cloud Music's search over the OpenAPI: the player's login hands its
// token over, then each kind is one signed request of the catalogue.
class APP_EXPORT NetEaseOpenApiSearch final : public NetEaseSearchService {
public:
    NetEaseOpenApiSearch(NetEaseOpenApiClient& client, NeteaseMusicApi& player) : m_client(client), m_player(player) {}

    static QString pathOf(Kind kind);
    bool canSearch() const override;
    QCoro::Task<std::optional<QJsonObject>> deviceLogin() override;
    bool adoptDeviceLogin(const std::optional<QJsonObject>& reply) override;
    QCoro::Task<Outcome<QList<QJsonObject>>> search(Kind kind, QString keyword, int limit,
                                                              int offset) override;

    static constexpr int kHotKeywordLimit = 10;
    // The service's chart of hot search words, at most ten, repeats dropped; empty when it fails.
    QCoro::Task<QStringList> hotKeywords();
    static QStringList hotKeywordsOf(const QJsonObject& reply);

private:
    NetEaseOpenApiClient& m_client;
    NeteaseMusicApi& m_player;
};
