#pragma once
#include "data/services/device_api/api_family_results.h"
#include "data/models/playback/player_display_command_result.h"
#include "data/models/playback/player_display_result.h"
#include "data/models/playback/vu_display_styles_result.h"
#include "core/async/cancel_token.h"
#include "app_export.h"
#include <QCoroTask>
#include <optional>

class ApiService;

// The player's own screen: which page it shows, the VU meter styles it
// offers, and remote-control keys. The outcomes carry their own failure
// states (with the device's error codes), so the display calls answer them
// directly.
class APP_EXPORT PlayerDisplayApi {
public:
    static constexpr int kDisplayDeadlineMs = 8'000;
    static constexpr int kDisplaySendTimeoutMs = 2'000;
    static constexpr int kDisplayReceiveTimeoutMs = 7'000;
    static constexpr int kVuDeadlineMs = 5'000;
    static constexpr int kVuReceiveTimeoutMs = 4'000;

    explicit PlayerDisplayApi(ApiService& api);

    QCoro::Task<PlayerDisplayResult> requestPlayerDisplay(QString deviceIp, QString target);
    // Tagged with a fresh request id that an "applied" reply must echo. The
    // whole call is bounded by an 8 s deadline that also cancels `cancelToken`.
    QCoro::Task<PlayerDisplayCommandResult> requestPlayerDisplayCommand(std::optional<QString> deviceIp, QString target,
                                                                        CancelToken cancelToken = {},
                                                                        std::optional<QString> styleId = std::nullopt);
    // Always asks `deviceIp` itself, never the bound endpoint; 5 s at most.
    QCoro::Task<VuDisplayStylesResult> fetchVuDisplayStyles(CancelToken cancelToken, QString deviceIp);
    // A direction wins over a system key; done when the device accepted it.
    QCoro::Task<ApiDone> sendRemoteKeyCommand(QString deviceIp = {}, QString direction = {}, QString systemKey = {});

    // "display_" + microseconds since the epoch + "_" + a secure random 32-bit number.
    QString newDisplayRequestId() const;

private:
    ApiService& m_api;
};
