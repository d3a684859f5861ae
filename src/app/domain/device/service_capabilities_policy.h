#pragma once
#include "app_export.h"
#include "data/models/device/service_capabilities.h"
#include <QCoroTask>
#include <optional>

// Yes/no answers the command API and the library pages take from a
// capabilities probe. Pure: no state, nothing but the arguments.
struct APP_EXPORT ServiceCapabilitiesPolicy {
    // A track inside a cue sheet or disc image is played by the older direct
    // form on firmware without the capabilities route, or without now-playing v2.
    static bool shouldUseLegacySplitTrackDirectPlay(const std::optional<ServiceCapabilities>& capabilities,
                                                    ServiceCapabilitiesProbeStatus status);
    // As above; a probe still in flight for the same device (address and
    // connection generation) replaces `result` once it completes.
    static QCoro::Task<bool> resolveLegacySplitTrackDirectPlay(
        ServiceCapabilitiesProbeResult result,
        std::optional<QCoro::Task<ServiceCapabilitiesProbeResult>> pendingProbe = std::nullopt);
    static bool supportsDeviceSideTransientArtLyrics(const ServiceCapabilitiesProbeResult& result);
    // Deleting the files, not only removing the songs from the library.
    static bool shouldOfferPhysicalLocalLibraryDelete(const ServiceCapabilitiesProbeResult& result);
    // A running batch of deletions stops as soon as the device changes (exact
    // serial comparison) or its primary control is not available.
    static bool canContinueLocalLibraryDeleteBatch(const std::optional<QString>& currentDeviceSn,
                                                   const QString& batchDeviceSn, bool deviceAvailable);
};
