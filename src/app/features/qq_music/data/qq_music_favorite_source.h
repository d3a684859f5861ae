/*
 * Declares the source that checks the QQ Music login and loads favourites section by section. The
 * library and the clock are held by reference, so both must outlive the source and the coroutines
 * it has started. The static mappers use no instance state and can be called without a source.
 */
#pragma once
#include "app_export.h"
#include "data/services/streaming/capabilities/streaming_favorites.h"
#include "features/qq_music/data/qq_music_favorite_library.h"

class Clock;

// The user's QQ Music lists for the hub: liked songs page by the service's
// token, the other sections by number.
class APP_EXPORT QqMusicFavoriteSource final : public StreamingFavorites {
public:
    // In milliseconds, for the login check only; loadSection sets no limit of its own.
    static constexpr qint64 kLoginWaitMs = 10'000;
    QqMusicFavoriteSource(QqMusicFavoriteLibrary& service, Clock& clock) : m_service(service), m_clock(clock) {}

    QCoro::Task<Outcome<FavoriteAvailability>> checkSignIn() override;
    QCoro::Task<FavoritePageResult> loadSection(FavoriteSectionDefinition definition, int limit,
                                                std::optional<FavoritePageCursor> cursor) override;

    static FavoriteAvailability forLogin(QqMusicFavoriteLibrary::LoginStatus status);
    static FavoriteItem itemOf(const FavoriteSectionDefinition& definition, const QqMusicFavoriteItem& item);
    static FavoriteItem artistItem(const FavoriteSectionDefinition& definition, const QqMusicFavoriteArtist& artist);

private:
    QqMusicFavoriteLibrary& m_service;
    Clock& m_clock;
};
