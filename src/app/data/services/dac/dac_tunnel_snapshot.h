#pragma once
#include "app_export.h"
#include "data/services/dac/dac_audio_format_info.h"
#include "data/services/dac/dac_device_identity.h"
#include "data/services/dac/dac_output_port.h"
#include "data/services/dac/dac_tunnel_message.h"
#include <optional>

// What one or more tunnel reads answered; every field may be missing.
struct APP_EXPORT DacTunnelSnapshot {
    std::optional<DacAudioFormatInfo> audioInfo;
    std::optional<DacOutputPort> outputPort;
    std::optional<DacDeviceIdentity> identity;
    std::optional<int> volumeRaw;
    std::optional<int> sourceId;
    std::optional<QString> sourceLabel;
    bool operator==(const DacTunnelSnapshot&) const = default;

    // None for a report that does not decode.
    static std::optional<DacTunnelSnapshot> fromMessage(const DacTunnelMessage& message);
    // The second's fields where present, else the first's.
    static std::optional<DacTunnelSnapshot> merge(const std::optional<DacTunnelSnapshot>& first,
                                                  const std::optional<DacTunnelSnapshot>& second);
};
