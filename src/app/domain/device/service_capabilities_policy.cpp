/*
 * Answers feature questions from the outcome of a capabilities probe. The probe status is weighed
 * before the capabilities, because these count only when the status is available. A failed probe
 * enables nothing, while an unsupported one selects the legacy playback form.
 */
#include "domain/device/service_capabilities_policy.h"

bool ServiceCapabilitiesPolicy::shouldUseLegacySplitTrackDirectPlay(
    const std::optional<ServiceCapabilities>& capabilities, ServiceCapabilitiesProbeStatus status) {
    switch (status) {
    // An available status without capabilities answers false.
    case ServiceCapabilitiesProbeStatus::available: return capabilities && !capabilities->supportsHttpNowPlayingV2();
    case ServiceCapabilitiesProbeStatus::unsupported: return true;  // older firmware
    case ServiceCapabilitiesProbeStatus::failed: return false;
    }
    return false;
}

// Parameters are taken by value so that the coroutine owns them while it is suspended.
QCoro::Task<bool> ServiceCapabilitiesPolicy::resolveLegacySplitTrackDirectPlay(
    ServiceCapabilitiesProbeResult result, std::optional<QCoro::Task<ServiceCapabilitiesProbeResult>> pendingProbe) {
    if (pendingProbe) result = co_await std::move(*pendingProbe);
    co_return shouldUseLegacySplitTrackDirectPlay(result.capabilities, result.status);
}

namespace {
// The member pointer is called last, after the status and the optional have been checked.
bool capabilitiesPolicyAvailableWith(const ServiceCapabilitiesProbeResult& result, bool (ServiceCapabilities::*feature)() const) {
    return result.status == ServiceCapabilitiesProbeStatus::available && result.capabilities &&
           ((*result.capabilities).*feature)();
}
}  // namespace

bool ServiceCapabilitiesPolicy::supportsDeviceSideTransientArtLyrics(const ServiceCapabilitiesProbeResult& result) {
    return capabilitiesPolicyAvailableWith(result, &ServiceCapabilities::supportsHttpPlayerDisplayTransientArtLyricsV1);
}

bool ServiceCapabilitiesPolicy::shouldOfferPhysicalLocalLibraryDelete(const ServiceCapabilitiesProbeResult& result) {
    return capabilitiesPolicyAvailableWith(result, &ServiceCapabilities::supportsHttpLocalLibraryDeleteFileV1);
}

bool ServiceCapabilitiesPolicy::canContinueLocalLibraryDeleteBatch(const std::optional<QString>& currentDeviceSn,
                                                                   const QString& batchDeviceSn, bool deviceAvailable) {
    // An empty batch serial is refused first, otherwise it would equal an empty current serial. An
    // absent current serial never equals the batch's.
    return !batchDeviceSn.isEmpty() && deviceAvailable && currentDeviceSn == batchDeviceSn;
}
