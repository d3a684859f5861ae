/*
 * Picks one line of text by testing the inputs in a fixed order, where the first match wins.
 */
#include "presentation/widgets/device_connecting_dialog_message.h"
#include "app_localizations.h"
#include "presentation/l10n/status_text_localization.h"

QString DeviceConnectingDialogMessage::choose(const Inputs& in, const S& s) {
    if (in.restoring)
        return in.statusMessage ? in.statusMessage->toLocalizedString(s) : s.deviceRestoringConnection();
    // Tested before sessionConnecting: with both set, the text built from the attempt counts wins
    // over the plain connecting line.
    if (in.webSocketStatus == WebSocketConnectionStatus::reconnecting)
        return StatusTextLocalization::webSocketStatusText(s, in.webSocketStatus, in.reconnectAttempts,
                                                           in.maxReconnectAttempts);
    if (in.sessionConnecting) return s.deviceConnecting();
    if (in.scanning) return s.scanningDevices();
    if (in.webSocketStatus == WebSocketConnectionStatus::connecting)
        return StatusTextLocalization::webSocketStatusText(s, in.webSocketStatus);
    return s.deviceConnecting();
}
