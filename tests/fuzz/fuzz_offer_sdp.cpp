#include "features/remote_screen/domain/offer_sdp_rules.h"
#include "fuzz_targets.h"
#include <cstdlib>

// Any offer a player sends: the codec is one of the two the receiver takes,
// and an offer that names no H.264 payload passes the repair untouched.
int fuzzOfferSdp(const std::uint8_t* data, std::size_t size) {
    const QString sdp = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString codec = OfferSdpRules::preferredCodecFromOffer(sdp);
    if (codec != u"H264" && codec != u"H265") std::abort();
    const QString repaired = OfferSdpRules::ensureSpropParameterSets(sdp);
    if (!sdp.contains(QStringLiteral("H264/"), Qt::CaseInsensitive) && repaired != sdp) std::abort();
    OfferSdpRules::normalizeH264Fmtp(sdp);
    return 0;
}
VSN_FUZZ_ENTRY(fuzzOfferSdp)
