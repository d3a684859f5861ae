#pragma once
#include "app_export.h"
#include <QList>
#include <QString>
#include <optional>

// The rules of the network diagnostic's steps, apart from the probing.
struct APP_EXPORT NetworkDiagnosticVerdict {
    struct Latency {
        double avgLatencyMs = 0;
        double packetLoss = 1;
        int successCount = 0;
        int totalCount = 0;
    };
    // Connection times of the attempts; none for a failed attempt.
    static Latency summarise(const QList<std::optional<qint64>>& samplesMs);
    // Step 1: a local network is Wi-Fi or Ethernet (a wired desktop counts).
    // Answers the step code: step1_wifi_check, step1_ip_check, step1_ip_invalid or step1_complete.
    static QString localNetworkStep(bool hasWifiOrEthernet, const std::optional<QString>& localIp);
};
