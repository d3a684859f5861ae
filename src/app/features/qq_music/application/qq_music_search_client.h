#pragma once
#include "app_export.h"
#include "features/qq_music/data/qq_music_client.h"
#include "features/qq_music/data/qq_music_search_service.h"

// The search lanes' client: the player's sign-in and its typed searches, each
// hit the player's own map with what the rows read of it ("isPlayable",
// "coverUrl") filled in.
class APP_EXPORT QqMusicSearchClient final : public QqMusicSearchService {
public:
    explicit QqMusicSearchClient(QqMusicClient& client) : m_client(client) {}
    QCoro::Task<Expected<LoginStatus, QString>> checkLogin() override;
    QCoro::Task<Expected<Page, QString>> search(Kind kind, QString keyword, int page, int pageSize) override;

    static QJsonObject hitOf(const QqMusicItem& item);

private:
    QqMusicClient& m_client;
};
