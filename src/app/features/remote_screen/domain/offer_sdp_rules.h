#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QString>
#include <optional>

// What the player's offer and signalling say about the video codec, and the
// repair of H.264 format parameters the player's encoder sometimes leaves out.
// Pure text rules: the session keeps the active and the forced codec.
namespace OfferSdpRules {

inline constexpr auto kDefaultProfileLevelId = "42c028";
// A constrained-baseline level-4.0 SPS and a PPS, used when the offer has none.
inline constexpr auto kDefaultSpropParameterSets = "Z0LAKI2NUDgBEk1AQEBQAAADABAAAAMDyPCIRqAA,aM48gAA=";

// "H264" or "H265" from any casing with blanks around; anything else is none.
APP_EXPORT std::optional<QString> normalizeVideoCodec(const QString& text);
APP_EXPORT std::optional<QString> normalizeVideoCodec(const std::optional<QString>& text);

// The first codec of the first video line that the rtpmap lines name, else
// `forced`, else "H264". "HEVC" counts as H.265.
APP_EXPORT QString preferredCodecFromOffer(const QString& sdp, const std::optional<QString>& forced = std::nullopt);

// The codec a player message announces (its own hint, the effective config's,
// or its SDP); `current` when it says nothing usable.
APP_EXPORT QString codecFromSignaling(const QJsonObject& message, const QString& current,
                                      const std::optional<QString>& forced = std::nullopt);

// The SDP with every H.264 fmtp line of the video section given a
// profile-level-id and sprop-parameter-sets when missing; unchanged, byte for
// byte, when the SDP names no H.264 payload type. Logs once, not per line.
APP_EXPORT QString ensureSpropParameterSets(const QString& sdp);

// One fmtp parameter list with the two defaults added where missing or empty;
// `spropAdded`, when given, tells whether the parameter sets were missing.
APP_EXPORT QString normalizeH264Fmtp(const QString& parameters, bool* spropAdded = nullptr);

}  // namespace OfferSdpRules
