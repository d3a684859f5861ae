#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include "domain/search/search_rules.h"
#include "features/kugou_music/domain/kugou_song_records.h"
#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <optional>

// What Kugou's (Rodaz OvAv's) search needs of its client: the player reports
// whether the app is installed and signed in. Albums and singers stay the
// service's own JSON.
class APP_EXPORT KugouSearchService {
public:
    enum class Kind { Songs, Albums, Singers };
    struct LoginState {
        bool installed = false;
        bool loggedIn = false;
    };
    struct Page {
        QList<StreamingSearchTrack> songs;  // Songs
        QList<KugouPlaylistSongDto> songRecords;  // Songs, as the service sent them (singers, album and singer ids)
        QList<QJsonObject> items;           // Albums, Singers
        int total = 0;
        int rawCount = 0;  // items in the reply before the service's own filtering
    };
    virtual ~KugouSearchService() = default;
    virtual QString createSearchRequestId() = 0;
    // None when the player gave no state at all.
    virtual QCoro::Task<std::optional<LoginState>> checkLogin(bool forceRefresh) = 0;
    virtual QCoro::Task<Outcome<Page>> fetchSearch(Kind kind, QString keyword, int pageSize, int page,
                                                             QString requestId) = 0;
};
