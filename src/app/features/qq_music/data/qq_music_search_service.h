#pragma once
#include "app_export.h"
#include "core/result/expected.h"
#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <optional>

// What QQ Music's search needs of its client, reached through the player.
// Its songs, albums and artists stay the service's own JSON items.
class APP_EXPORT QqMusicSearchService {
public:
    enum class Kind { Songs, Albums, Artists };
    enum class LoginStatus { Unavailable, LoggedIn, LoggedOut, ConsentRequired, Failed };
    struct Page {
        int page = 0;
        int pageSize = 20;
        int totalCount = 0;
        bool hasMore = false;
        std::optional<int> nextPage;
        QList<QJsonObject> items;
    };
    virtual ~QqMusicSearchService() = default;
    virtual QCoro::Task<Expected<LoginStatus, QString>> checkLogin() = 0;
    virtual QCoro::Task<Expected<Page, QString>> search(Kind kind, QString keyword, int page, int pageSize) = 0;
};
