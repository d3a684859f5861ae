/*
 * Condenses connection attempts into latency figures and grades the local network by its first
 * failing check.
 */
#include "domain/device/network_diagnostic_verdict.h"

NetworkDiagnosticVerdict::Latency NetworkDiagnosticVerdict::summarise(const QList<std::optional<qint64>>& samplesMs) {
    Latency out;
    out.totalCount = int(samplesMs.size());
    qint64 sum = 0;
    for (const auto& s : samplesMs) {
        if (!s) continue;
        ++out.successCount;
        sum += *s;
    }
    // Samples 10, none, 20 give an average of 15 and a loss of about 0.33. With no success the
    // average is 0, so read successCount with it.
    out.avgLatencyMs = out.successCount ? double(sum) / out.successCount : 0.0;
    out.packetLoss = out.totalCount ? 1.0 - double(out.successCount) / out.totalCount : 1.0;
    return out;
}

QString NetworkDiagnosticVerdict::localNetworkStep(bool hasWifiOrEthernet, const std::optional<QString>& localIp) {
    if (!hasWifiOrEthernet) return QStringLiteral("step1_wifi_check");
    if (!localIp || localIp->isEmpty()) return QStringLiteral("step1_ip_check");
    // 169.254.x.x is the link-local range a host assigns itself when it gets no address from DHCP.
    if (*localIp == u"0.0.0.0" || localIp->startsWith(QStringLiteral("169.254."))) return QStringLiteral("step1_ip_invalid");
    return QStringLiteral("step1_complete");
}
