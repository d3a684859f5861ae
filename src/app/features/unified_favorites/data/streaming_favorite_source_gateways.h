#pragma once
#include "app_export.h"
#include "features/unified_favorites/data/favorite_source_gateway.h"
#include "features/unified_favorites/data/streaming_favorite_libraries.h"

class Clock;
class DeviceFavoriteAvailabilityService;

// The user's own lists in the streaming services, whose login and playback
// live on the player. Each asks the player first (connected, app installed),
// then the service's login; pages map the service's records to hub items.
// No caching or retries: the hub owns those.

class APP_EXPORT NetEaseFavoriteSourceGateway final : public FavoriteSourceGateway {
public:
    static constexpr qint64 kLoginWaitMs = 8'000;
    NetEaseFavoriteSourceGateway(NetEaseFavoriteLibrary& service, DeviceFavoriteAvailabilityService& availability,
                                 Clock& clock)
        : m_service(service), m_availability(availability), m_clock(clock) {}
    FavoriteSource source() const override { return FavoriteSource::netease; }
    QCoro::Task<FavoriteAvailability> checkAvailability() override;
    QCoro::Task<FavoritePageResult> loadSection(FavoriteSectionDefinition definition, int limit,
                                                std::optional<FavoritePageCursor> cursor) override;

    // The player's login reply says signed in (the code decides first).
    static bool isLoginSuccess(const QJsonObject& reply);
    static FavoriteItem cardItem(const FavoriteSectionDefinition& definition, const NetEaseFavoriteCard& card);

private:
    NetEaseFavoriteLibrary& m_service;
    DeviceFavoriteAvailabilityService& m_availability;
    Clock& m_clock;
};

class APP_EXPORT AppleFavoriteSourceGateway final : public FavoriteSourceGateway {
public:
    static constexpr qint64 kLoginWaitMs = 10'000;
    AppleFavoriteSourceGateway(AppleFavoriteLibrary& service, DeviceFavoriteAvailabilityService& availability,
                               Clock& clock)
        : m_service(service), m_availability(availability), m_clock(clock) {}
    FavoriteSource source() const override { return FavoriteSource::appleMusic; }
    QCoro::Task<FavoriteAvailability> checkAvailability() override;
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
    DeviceFavoriteAvailabilityService& m_availability;
    Clock& m_clock;
};

class APP_EXPORT KugouFavoriteSourceGateway final : public FavoriteSourceGateway {
public:
    KugouFavoriteSourceGateway(KugouFavoriteLibrary& service, DeviceFavoriteAvailabilityService& availability)
        : m_service(service), m_availability(availability) {}
    FavoriteSource source() const override { return FavoriteSource::kugou; }
    QCoro::Task<FavoriteAvailability> checkAvailability() override;
    QCoro::Task<FavoritePageResult> loadSection(FavoriteSectionDefinition definition, int limit,
                                                std::optional<FavoritePageCursor> cursor) override;

    // Numbered pages from 1: more follow when this one was full and the
    // total (below 1: unknown) is not reached. `pageItemCount` counts what the
    // service sent before hidden own playlists were dropped.
    static std::pair<std::optional<FavoritePageCursor>, std::optional<qint64>>
    nextPage(int itemCount, int pageSize, int page, qint64 total, std::optional<int> pageItemCount);
    static FavoriteItem songItem(const FavoriteSectionDefinition& definition, const KugouFavoriteSong& song);
    static FavoriteItem collectionItem(const FavoriteSectionDefinition& definition,
                                       const KugouFavoriteCollection& collection);

private:
    KugouFavoriteLibrary& m_service;
    DeviceFavoriteAvailabilityService& m_availability;
};

class APP_EXPORT QqMusicFavoriteSourceGateway final : public FavoriteSourceGateway {
public:
    static constexpr qint64 kLoginWaitMs = 10'000;
    QqMusicFavoriteSourceGateway(QqMusicFavoriteLibrary& service, DeviceFavoriteAvailabilityService& availability,
                                 Clock& clock)
        : m_service(service), m_availability(availability), m_clock(clock) {}
    FavoriteSource source() const override { return FavoriteSource::qqMusic; }
    QCoro::Task<FavoriteAvailability> checkAvailability() override;
    QCoro::Task<FavoritePageResult> loadSection(FavoriteSectionDefinition definition, int limit,
                                                std::optional<FavoritePageCursor> cursor) override;

    static FavoriteAvailability forLogin(QqMusicFavoriteLibrary::LoginStatus status);
    static FavoriteItem itemOf(const FavoriteSectionDefinition& definition, const QqMusicFavoriteItem& item);
    static FavoriteItem artistItem(const FavoriteSectionDefinition& definition, const QqMusicFavoriteArtist& artist);

private:
    QqMusicFavoriteLibrary& m_service;
    DeviceFavoriteAvailabilityService& m_availability;
    Clock& m_clock;
};

// How a failed login check shows on the hub.
APP_EXPORT FavoriteAvailability favoriteAvailabilityOf(const FavoriteGatewayFailure& failure);
