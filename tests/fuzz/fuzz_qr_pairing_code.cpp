#include "core/net/ipv4_literal.h"
#include "fuzz_targets.h"
#include "presentation/screens/devices/qr_pairing_code.h"
#include <cstdlib>

// Any scanned text: an accepted code carries a canonical IPv4 literal, the
// one every component reads the same way.
int fuzzQrPairingCode(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto reading = QrPairingCode::read(text);
    if (reading.kind == QrPairingCode::Kind::device && Ipv4Literal::canonical(reading.code.ip) != reading.code.ip)
        std::abort();
    if (const auto canonical = Ipv4Literal::canonical(text); canonical && Ipv4Literal::canonical(*canonical) != canonical)
        std::abort();
    return 0;
}
VSN_FUZZ_ENTRY(fuzzQrPairingCode)
