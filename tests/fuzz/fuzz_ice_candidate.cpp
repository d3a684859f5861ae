#include "features/remote_screen/domain/remote_signaling_messages.h"
#include "features/remote_screen/domain/remote_signaling_limits.h"
#include "fuzz_targets.h"
#include <cstdlib>

// Any frame a player sends: a candidate that is read is non-empty, trimmed
// and within the size cap; reading the same frame twice answers the same.
int fuzzIceCandidate(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView frame(reinterpret_cast<const char*>(data), qsizetype(size));
    const RemoteIceCandidate::Read read = RemoteIceCandidate::fromFrame(frame);
    if (const auto* c = std::get_if<RemoteIceCandidate>(&read)) {
        if (c->candidate.isEmpty() || c->candidate.size() > RemoteSignalingLimits::kMaxCandidateBytes) std::abort();
        if (c->candidate != c->candidate.trimmed()) std::abort();
        const RemoteIceCandidate::Read again = RemoteIceCandidate::fromFrame(frame);
        const auto* d = std::get_if<RemoteIceCandidate>(&again);
        if (!d || d->candidate != c->candidate || d->sdpMid != c->sdpMid || d->sdpMLineIndex != c->sdpMLineIndex)
            std::abort();
    }
    return 0;
}
VSN_FUZZ_ENTRY(fuzzIceCandidate)
