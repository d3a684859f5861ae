/*
 * Feeds one raw datagram to the DNS message parser, first whole and then through its name, record
 * and question readers at up to 64 start offsets.
 */
#include "data/services/discovery/dns_message_parser.h"
#include "fuzz_targets.h"

int fuzzDnsMessageParser(const std::uint8_t* data, std::size_t size) {
    const QByteArray datagram(reinterpret_cast<const char*>(data), qsizetype(size));
    DnsMessageParser::parse(datagram);
    // Names from any offset, as compression pointers may point anywhere.
    for (int offset = 0; offset < datagram.size() && offset < 64; ++offset) {
        int next = 0;
        if (const auto name = DnsMessageParser::readName(datagram, offset, &next)) {
            // A name that was read must have moved next past offset, yet no further than the
            // datagram's end.
            if (name->size() > DnsMessageParser::kMaxNameLength + 1 || next <= offset || next > datagram.size())
                std::abort();
        }
        DnsMessageParser::readRecord(datagram, offset);
        DnsMessageParser::skipQuestionName(datagram, offset);
    }
    return 0;
}
VSN_FUZZ_ENTRY(fuzzDnsMessageParser)
