#pragma once
#include "fake_search_services.h"
#include "features/netease_music/domain/netease_search_rules.h"
#include "features/netease_music/netease_music_service.h"

// NetEase Cloud Music's search and device login as a test scripts them; every call is counted.
namespace FakeSearch {

class NetEase final : public NetEaseSearchService {
public:
    std::optional<QJsonObject> loginReply;
    QList<QJsonObject> cards;
    int logins = 0;
    int searches = 0;
    QCoro::Task<std::optional<QJsonObject>> deviceLogin() override {
        ++logins;
        // A copy: returning the member would hand it over, and the next login would find it empty.
        co_return std::optional<QJsonObject>(loginReply);
    }
    bool adoptDeviceLogin(const std::optional<QJsonObject>& reply) override {
        return NeteaseSearchRules::carriesAccessToken(reply);
    }
    // Albums and artists answer these when set, else `cards` as songs do.
    std::optional<QList<QJsonObject>> albumCards, artistCards;
    QCoro::Task<Outcome<QList<QJsonObject>>> search(Kind kind, QString, int, int) override {
        ++searches;
        if (kind == Kind::Albums && albumCards) co_return *albumCards;
        if (kind == Kind::Artists && artistCards) co_return *artistCards;
        co_return cards;
    }
};

}  // namespace FakeSearch
