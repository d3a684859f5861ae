/*
 * Turns the state of a failed connection into the text a user reads. stateOf() copies what the
 * client knows into a plain struct, so buildDescription() works without a live client. That text
 * is one line for the cause and one for the retry count, with error keys put into the catalogue's
 * language by translateErrorKey(). HTTP failures take a shorter path that needs just an address.
 */
#include "presentation/screens/devices/connection_diagnostic_utils.h"
#include "data/services/realtime/web_socket_service.h"
#include "app_localizations.h"

ConnectionDiagnosticUtils::ClientState ConnectionDiagnosticUtils::stateOf(const WebSocketService& client) {
    return {client.serverHost(), client.lastTcpProbeReachable(), client.tcpProbeMessage(), client.lastErrorKey(),
            client.reconnectAttempts()};
}

QString ConnectionDiagnosticUtils::buildDescription(const S& s, const ClientState& client,
                                                    const std::optional<QString>& fallbackReason) {
    // An absent host and an empty one count the same: both select the texts that name no address.
    const bool hostKnown = client.serverHost && !client.serverHost->isEmpty();
    const QString host = client.serverHost.value_or(QString());
    QString firstLine;
    // An optional without a value does not equal false, so a probe that has not run falls through
    // to the error-key branch. The probe text is only tested for presence and is not shown.
    if (client.lastTcpProbeReachable == false && client.tcpProbeMessage) {
        firstLine = hostKnown ? s.diagnosticCannotConnectIp(host) : s.diagnosticCannotConnectDevice();
    } else {
        // The client's own key wins, then the caller's reason, then the general failure key. The
        // chosen value may also be a finished message, which the translation passes through.
        const QString key = client.lastErrorKey.value_or(fallbackReason.value_or(QStringLiteral("wsErrorConnectionFailed")));
        const QString reason = translateErrorKey(s, key);
        firstLine = hostKnown ? s.diagnosticConnectionFailedWithReasonAndIp(reason, host)
                              : s.diagnosticConnectionFailedWithReason(reason);
    }
    // With two attempts made, the second line is built from retryCount(2, 3).
    return firstLine + u'\n' + s.retryCount(client.reconnectAttempts, kMaxRetryCount);
}

QString ConnectionDiagnosticUtils::buildHttpDescription(const S& s, const std::optional<QString>& address) {
    // Trimming comes first, so an address of blanks reads as no address.
    const QString trimmed = address.value_or(QString()).trimmed();
    return trimmed.isEmpty() ? s.diagnosticCannotConnectDevice() : s.diagnosticCannotConnectIp(trimmed);
}

QString ConnectionDiagnosticUtils::translateErrorKey(const S& s, const QString& key) {
    using Text = QString (S::*)() const;
    // Built once, on the first call. It stores member pointers rather than texts, so each lookup
    // reads from the catalogue passed in and follows its language.
    static const QList<std::pair<QString, Text>> table = {
        {QStringLiteral("wsErrorConnectionTimeout"), &S::wsErrorConnectionTimeout},
        {QStringLiteral("wsErrorDeviceServiceNotStarted"), &S::wsErrorDeviceServiceNotStarted},
        {QStringLiteral("wsErrorDeviceServiceAbnormal"), &S::wsErrorDeviceServiceAbnormal},
        {QStringLiteral("wsErrorDeviceUnreachable"), &S::wsErrorDeviceUnreachable},
        {QStringLiteral("wsErrorNetworkUnreachable"), &S::wsErrorNetworkUnreachable},
        {QStringLiteral("wsErrorConnectionInterrupted"), &S::wsErrorConnectionInterrupted},
        {QStringLiteral("wsErrorConnectionDisconnected"), &S::wsErrorConnectionDisconnected},
        {QStringLiteral("wsErrorNetworkResourceConflict"), &S::wsErrorNetworkResourceConflict},
        {QStringLiteral("wsErrorNetworkConfigAbnormal"), &S::wsErrorNetworkConfigAbnormal},
        {QStringLiteral("wsErrorNetworkError"), &S::wsErrorNetworkError},
        {QStringLiteral("wsErrorConnectionFailed"), &S::wsErrorConnectionFailed},
        {QStringLiteral("wsErrorStoppedRetrying"), &S::wsErrorStoppedRetrying},
        {QStringLiteral("wsErrorRetryLimitReached"), &S::wsErrorRetryLimitReached},
        {QStringLiteral("wsErrorDifferentSubnet"), &S::wsErrorDifferentSubnet},
        {QStringLiteral("wsErrorCannotConnectIp"), &S::wsErrorCannotConnectIp},
    };
    for (const auto& [name, text] : table)
        if (name == key) return (s.*text)();
    return key;
}
