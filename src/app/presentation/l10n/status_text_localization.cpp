/*
 * Maps a connection status, an audio quality or a support error to a message of the catalogue
 * passed in. The functions keep no state and do not call one another, so the language is settled
 * by the S the caller supplies.
 */
#include "presentation/l10n/status_text_localization.h"
#include "app_localizations.h"
#include "data/services/support/mobile_support_error.h"

namespace StatusTextLocalization {

QString webSocketStatusText(const S& s, WebSocketConnectionStatus status, std::optional<int> reconnectAttempts,
                            std::optional<int> maxReconnectAttempts) {
    switch (status) {
    case WebSocketConnectionStatus::disconnected: return s.deviceNotConnected();
    case WebSocketConnectionStatus::connecting: return s.deviceConnecting();
    case WebSocketConnectionStatus::connected: return s.connected();
    case WebSocketConnectionStatus::reconnecting:
        if (!reconnectAttempts) return s.deviceReconnecting();
        // With 2 attempts and a maximum of 5 the suffix is " (2/5)"; without a maximum it is "
        // (2/?)". A maximum without an attempt count is ignored, as the line above has already
        // returned.
        return s.deviceReconnecting() + QStringLiteral(" (") + QString::number(*reconnectAttempts) + u'/'
               + (maxReconnectAttempts ? QString::number(*maxReconnectAttempts) : QStringLiteral("?")) + u')';
    case WebSocketConnectionStatus::failed: return s.connectionFailed();
    }
    // Reached only by a value outside the enumerators above; the switch has no default, so a
    // compiler can warn when a new one is not handled.
    return {};
}

QString musicAudioQualityText(const S& s, MusicAudioQuality quality) {
    switch (quality) {
    case MusicAudioQuality::lossless: return s.uiLossless();
    case MusicAudioQuality::lossy: return s.uiLossy();
    case MusicAudioQuality::unknown: break;
    }
    return QStringLiteral("--");
}

QString mobileSupportErrorText(const S& s, const MobileSupportError& error) {
    // An error without a code becomes an empty string, which matches no case and ends in the
    // general failure text.
    const QString code = error.code().value_or(QString());
    if (code == u"missing_device_identity") return s.feedbackDeviceRequired();
    if (code == u"invalid_device_identity" || code == u"device_not_found") return s.feedbackDeviceInvalid();
    // The wait falls back to 60 when the error carries none.
    if (code == u"rate_limited") return s.feedbackRetryAfter(error.retryAfterSeconds().value_or(60));
    if (code == u"daily_quota_exceeded") return s.feedbackDailyQuota();
    if (code == u"storage_quota_exceeded") return s.feedbackStorageQuota();
    if (code == u"storage_capacity_reached") return s.feedbackStorageFull();
    if (code == u"ip_rate_limited") return s.feedbackNetworkRateLimit();
    return s.feedbackRequestFailed();
}

}  // namespace StatusTextLocalization
