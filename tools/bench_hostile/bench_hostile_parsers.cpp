// Time and peak memory of the readers that hostile peers feed, on inputs at
// their caps. Built and run by tools/bench-hostile.sh (no sanitizers, -O2).
#include "core/log/log_redactor.h"
#include "data/services/dac/dac_net_remote_xml.h"
#include "data/services/multiroom/multi_room_json.h"
#include <QElapsedTimer>
#include <QJsonValue>
#include <cstdio>
#include <sys/resource.h>

namespace {
// Linux gives ru_maxrss in KiB. It is the highest level the process has ever reached and never
// falls.
long peakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Reports the fastest of 20 runs, which leaves out cold caches and scheduling noise. The memory
// figure is only the growth past every earlier peak: if one case reaches 50 MiB, a later one
// needing 30 MiB prints +0. The order of the cases therefore affects that column.
template <class F>
void measure(const char* what, qsizetype inputBytes, F&& run) {
    const long before = peakKiB();
    double best = 1e18;
    for (int i = 0; i < 20; ++i) {
        QElapsedTimer t;
        t.start();
        run();
        best = qMin(best, t.nsecsElapsed() / 1e6);
    }
    std::printf("%-44s %8lld bytes  %8.2f ms  peak +%ld KiB\n", what, static_cast<long long>(inputBytes), best,
                peakKiB() - before);
}

// Repeats the unit while head, units and tail together still fit in the given bytes, never cutting
// a unit. For the unclosed body, a 37-byte head and 17-byte units fit 3852 times into 65536,
// giving 65521 bytes.
QString fill(const char* unit, qsizetype bytes, const char* head = "", const char* tail = "") {
    QByteArray out = head;
    while (out.size() + qstrlen(unit) + qstrlen(tail) <= bytes) out += unit;
    return QString::fromUtf8(out + tail);
}
}  // namespace

int main() {
    const qsizetype cap = 64 * 1024;
    // Each turn wraps the body in one more level of 40 opening and 16 closing bytes, hence the 56
    // in the condition. The cap holds 1170 levels, 65520 bytes.
    QByteArray nested;
    while (nested.size() + 56 <= cap) nested.prepend("<fsapiResponse><value><u8>1</u8></value>"), nested.append("</fsapiResponse>");
    const QString nestedBody = QString::fromUtf8(nested);
    const QString unclosed = fill("<value><u8>1</u8>", cap, "<fsapiResponse><status>FS_OK</status>");
    const QString many = fill("<fsapiResponse><status>FS_OK</status><value><u8>1</u8></value></fsapiResponse>", cap,
                              "<fsapiGetMultipleResponse>", "</fsapiGetMultipleResponse>");
    const QString list = fill("<c8_array>Input &amp; name</c8_array>", cap, "<fsapiResponse><status>FS_OK</status><value>",
                              "</value></fsapiResponse>");
    measure("DAC reply, responses nested to the cap", nestedBody.size(), [&] { DacNetRemoteXml::multipleValues(nestedBody, 6); });
    measure("DAC reply, unclosed values to the cap", unclosed.size(), [&] { DacNetRemoteXml::multipleValues(unclosed, 6); });
    measure("DAC reply, 700 responses for 6 nodes", many.size(), [&] { DacNetRemoteXml::multipleValues(many, 6); });
    measure("DAC reply, well-formed list value to the cap", list.size(), [&] { DacNetRemoteXml::multipleValues(list, 6); });
    measure("DAC status, unclosed values to the cap", unclosed.size(), [&] { DacNetRemoteXml::status(unclosed); });

    const QString name = QStringLiteral("[Session] returnConnectInfo name=https://") + QStringLiteral("a:").repeated(120 * 1024);
    // Sizes are doubled here because a QString holds two bytes per UTF-16 unit; the replies above
    // are ASCII, where the character count equals the encoded bytes.
    measure("redactor, 240 KiB device name", name.size() * 2, [&] { LogRedactor::redactSensitiveLogText(name); });
    const QString atCap = name.left(LogRedactor::kMaxInputChars);
    measure("redactor, one entry at the cap", atCap.size() * 2, [&] { LogRedactor::redactSensitiveLogText(atCap); });
    const QJsonValue message(QString(4096, u'm'));
    measure("multi-room message, 4 KiB", 4096, [&] { MultiRoomJson::deviceMessage(message); });
    return 0;
}
