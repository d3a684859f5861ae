#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <memory>
#include <optional>

class Clock;
class NetEaseOpenApiClient;
class NetEaseHomeSongs;

// The seven sections of NetEase's home page in one immutable record.
struct APP_EXPORT NetEaseHomeSections {
    QList<QJsonObject> quickCards, recommendPlaylists, heartSongs, artists, toplists, albums, radarCards;
    // 0 to 6, in the order above.
    const QList<QJsonObject>& at(int which) const;
};

// One home page read from the OpenAPI in one pass, section after section,
// and served by seven getters that all await that one pass (until
// clearHomeCache). A section that fails or comes back empty is replaced by
// its placeholder cards, so the page always has something; a failure also
// sets hasHomeSectionFailure, which the provider turns into one notice.
// Placeholders are the first page only: nothing pages on past them.
class APP_EXPORT NetEaseMusicHomeBundle {
public:
    using Cards = Outcome<QList<QJsonObject>>;
    static constexpr int kSectionLimit = 12;

    NetEaseMusicHomeBundle(NetEaseOpenApiClient& client, Clock& clock);
    ~NetEaseMusicHomeBundle();

    QCoro::Task<Cards> getQuickCards();
    QCoro::Task<Cards> getRecommendPlaylists();
    QCoro::Task<Cards> getHeartSongs();
    QCoro::Task<Cards> getArtists();
    // All charts; at most `limit` when it is above 0.
    QCoro::Task<Cards> getToplists(int limit = 0);
    QCoro::Task<Cards> getAlbumCards();
    QCoro::Task<Cards> getRadarCards();
    // The next getter loads again; a load under way still answers its waiters.
    void clearHomeCache();
    bool hasHomeSectionFailure() const;

    NetEaseHomeSongs& songs() { return *m_songs; }

    static QList<QJsonObject> buildQuickCards(const QList<QJsonObject>& blocks, const QString& dailyImage,
                                              const QString& roamCover);

private:
    struct Load;
    QCoro::Task<Outcome<NetEaseHomeSections>> loadHomeBundle();
    QCoro::Task<Cards> section(int which, int limit);
    static QCoro::Task<> runLoad(std::shared_ptr<Load> load, NetEaseOpenApiClient& client,
                                 std::shared_ptr<NetEaseHomeSongs> songs);

    NetEaseOpenApiClient& m_client;
    Clock& m_clock;
    std::shared_ptr<NetEaseHomeSongs> m_songs;
    std::shared_ptr<Load> m_load;
};
