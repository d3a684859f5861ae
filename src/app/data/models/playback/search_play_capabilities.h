#pragma once
#include "app_export.h"
#include <QSet>
#include <QString>
#include <optional>

// What the device says about playing a search result while keeping its queue.
struct SearchPlayCapabilities {
    int version = 0;
    QSet<QString> sources;
    bool searchPlayMessengerConfirmationV1 = false;

    bool supports(const QString& source) const { return version == 1 && sources.contains(source); }
};

enum class SearchPlayCapabilitiesProbeStatus { available, unsupported, failed };

struct SearchPlayCapabilitiesProbeResult {
    SearchPlayCapabilitiesProbeStatus status = SearchPlayCapabilitiesProbeStatus::failed;
    std::optional<SearchPlayCapabilities> capabilities;  // only when available
    std::optional<QString> message;                      // none when available
};
