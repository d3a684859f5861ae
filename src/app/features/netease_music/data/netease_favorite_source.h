#pragma once
#include "app_export.h"
#include "data/services/streaming/capabilities/streaming_favorites.h"
#include "features/netease_music/data/netease_favorite_library.h"

class Clock;

// NetEase Cloud Music's favourites for the hub: the player's login decides
// whether they can be read; pages are offset pages of the service's cards.
class APP_EXPORT NetEaseFavoriteSource final : public StreamingFavorites {
public:
    static constexpr qint64 kLoginWaitMs = 8'000;
    NetEaseFavoriteSource(NetEaseFavoriteLibrary& service, Clock& clock) : m_service(service), m_clock(clock) {}

    QCoro::Task<Outcome<FavoriteAvailability>> checkSignIn() override;
    QCoro::Task<FavoritePageResult> loadSection(FavoriteSectionDefinition definition, int limit,
                                                std::optional<FavoritePageCursor> cursor) override;

    // The player's login reply says signed in (the code decides first).
    static bool isLoginSuccess(const QJsonObject& reply);
    static FavoriteItem cardItem(const FavoriteSectionDefinition& definition, const NetEaseFavoriteCard& card);

private:
    NetEaseFavoriteLibrary& m_service;
    Clock& m_clock;
};
