#pragma once
#include "app_export.h"
#include "data/models/streaming/streaming_apps_response.h"
#include "data/services/streaming/capabilities/streaming_favorites.h"
#include "features/unified_favorites/domain/favorite_records.h"
#include <QCoroTask>
#include <QJsonObject>
#include <memory>
#include <optional>

class AsyncLatch;
class Clock;
class FavoriteDeviceLink;

// Whether a source can be used on the current player: connected, and for
// a streaming service whose tab needs its app on the player, that app installed. The app library is read
// once and shared by every check waiting for it; a known library answers at
// once and is refreshed in the background, unless the user asked again.
class APP_EXPORT DeviceFavoriteAvailabilityService {
public:
    static constexpr qint64 kLibraryWaitMs = 8'000;
    // `held`: a known library answers at once. `afresh`: the user asks again (Check Again, a
    // pull, back from the source's page) because the player changed, so the answer waits for a
    // library read after the ask; a read that fails leaves the one held to answer.
    enum class Read { held, afresh };
    DeviceFavoriteAvailabilityService(FavoriteDeviceLink& device, Clock& clock);
    ~DeviceFavoriteAvailabilityService();

    // `tab`: a streaming service's; none for the library and the recent plays.
    QCoro::Task<FavoriteAvailability> check(std::optional<StreamingFavoriteTab> tab = std::nullopt, Read read = Read::held);
    // The answer for a source without a player to ask; none when one is connected.
    std::optional<FavoriteAvailability> disconnected() const;

    // "当前版本暂不支持<name>": what a tab answers whose lists this build lacks.
    static QString notBuiltMessage(const QString& name) { return u"当前版本暂不支持"_qs + name; }
    static bool isInstalled(const StreamingAppsResponse& library, const StreamingFavoriteTab& tab);
    // The "vsn_music_app" group of an "/apps/search" reply as the player wrote it
    // (install values untouched); none when the reply has no such list.
    static std::optional<StreamingAppsResponse> libraryFromReply(const QJsonObject& reply);
    static FavoriteAvailability forLibrary(const StreamingAppsResponse& library, const StreamingFavoriteTab& tab);

private:
    struct Shared;
    // True when a library is held after the read (or its time-out).
    QCoro::Task<bool> refresh();
    // Waits, within the library wait, for a read that starts after this call.
    static QCoro::Task<> readAfterNow(std::shared_ptr<Shared> shared, FavoriteDeviceLink* device, Clock* clock);
    static QCoro::Task<> runRead(std::shared_ptr<Shared> shared, FavoriteDeviceLink* device);

    FavoriteDeviceLink& m_device;
    Clock& m_clock;
    std::shared_ptr<Shared> m_shared;
};
