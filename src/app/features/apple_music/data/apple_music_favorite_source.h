#pragma once
#include "app_export.h"
#include "data/services/streaming/capabilities/streaming_favorites.h"
#include "features/apple_music/data/apple_music_favorite_library.h"

class Clock;

// The user's Apple Music library for the hub: the login the player's tokens
// resolve, and offset pages of library entries.
class APP_EXPORT AppleMusicFavoriteSource final : public StreamingFavorites {
public:
    static constexpr qint64 kLoginWaitMs = 10'000;
    AppleMusicFavoriteSource(AppleFavoriteLibrary& service, Clock& clock) : m_service(service), m_clock(clock) {}

    QCoro::Task<Outcome<FavoriteAvailability>> checkSignIn() override;
    QCoro::Task<FavoritePageResult> loadSection(FavoriteSectionDefinition definition, int limit,
                                                std::optional<FavoritePageCursor> cursor) override;

    static FavoriteResourceType resourceType(const QString& typeText, FavoriteResourceType fallback);
    // Unknown playability plays; known playability needs play parameters too.
    static bool isPlayable(const AppleFavoriteEntry& entry);
    // The recently added list is asked at most 25 at a time.
    static int limitFor(const QString& sectionId, int pageSize);
    static FavoriteItem entryItem(const FavoriteSectionDefinition& definition, const AppleFavoriteEntry& entry);

private:
    AppleFavoriteLibrary& m_service;
    Clock& m_clock;
};
