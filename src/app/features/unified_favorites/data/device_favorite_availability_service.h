#pragma once
#include "app_export.h"
#include "data/models/streaming/streaming_apps_response.h"
#include "features/unified_favorites/domain/favorite_records.h"
#include <QCoroTask>
#include <QJsonObject>
#include <memory>
#include <optional>

class AsyncLatch;
class Clock;
class FavoriteDeviceLink;

// Whether a source can be used on the current player: connected, and for
// the streaming services whose app the player must have, that app installed. The app library is read
// once and shared by every check waiting for it; a known library answers at
// once and is refreshed in the background.
class APP_EXPORT DeviceFavoriteAvailabilityService {
public:
    static constexpr qint64 kLibraryWaitMs = 8'000;
    DeviceFavoriteAvailabilityService(FavoriteDeviceLink& device, Clock& clock);
    ~DeviceFavoriteAvailabilityService();

    QCoro::Task<FavoriteAvailability> check(FavoriteSource source);
    // The answer for a source without a player to ask; none when one is connected.
    std::optional<FavoriteAvailability> disconnected() const;

    static QString displayName(FavoriteSource source);
    // "当前版本暂不支持<name>": what a source answers whose service this build lacks.
    static QString notBuiltMessage(FavoriteSource source) { return u"当前版本暂不支持"_qs + displayName(source); }
    static bool isInstalled(const StreamingAppsResponse& library, FavoriteSource source);
    // The "vsn_music_app" group of an "/apps/search" reply as the player wrote it
    // (install values untouched); none when the reply has no such list.
    static std::optional<StreamingAppsResponse> libraryFromReply(const QJsonObject& reply);
    static FavoriteAvailability forLibrary(const StreamingAppsResponse& library, FavoriteSource source);

private:
    struct Shared;
    // True when a library is held after the read (or its time-out).
    QCoro::Task<bool> refresh();
    static QCoro::Task<> runRead(std::shared_ptr<Shared> shared, FavoriteDeviceLink* device);

    FavoriteDeviceLink& m_device;
    Clock& m_clock;
    std::shared_ptr<Shared> m_shared;
};
