#include "data/services/device_api/ndjson_line_reader.h"
#include "fuzz_targets.h"
#include <cstdlib>

// First byte: the line cap; second: the piece size the rest arrives in.
// However the bytes are split, the lines and the verdict must be the same.
int fuzzNdjsonLineReader(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const qint64 cap = 1 + data[0] % 64;
    const qsizetype piece = 1 + data[1] % 17;
    const QByteArray body(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));

    NdjsonLineReader whole(cap);
    const QList<QByteArray> expected = whole.feed(body);
    NdjsonLineReader split(cap);
    QList<QByteArray> lines;
    for (qsizetype i = 0; i < body.size() && !split.hasError(); i += piece) lines += split.feed(body.mid(i, piece));
    if (whole.hasError() != split.hasError()) std::abort();
    if (!whole.hasError() && lines != expected) std::abort();
    for (const QByteArray& line : lines)
        if (line.size() > cap || line.contains('\n')) std::abort();
    return 0;
}
VSN_FUZZ_ENTRY(fuzzNdjsonLineReader)
