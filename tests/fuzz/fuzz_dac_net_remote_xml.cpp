#include "data/services/dac/dac_net_remote_xml.h"
#include "fuzz_targets.h"
#include <cstdlib>

// Any reply: a read answers or fails, and never gives more values than nodes asked.
int fuzzDacNetRemoteXml(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const qsizetype asked = 1 + data[0] % 6;
    const QString body = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const auto values = DacNetRemoteXml::multipleValues(body, asked);
    if (values && values->size() > asked) std::abort();
    const auto status = DacNetRemoteXml::status(body);
    if (status && *status && (*status)->contains(u'<')) std::abort();
    DacNetRemoteXml::simpleElement(body, QStringLiteral("sessionId"));
    return 0;
}
VSN_FUZZ_ENTRY(fuzzDacNetRemoteXml)
