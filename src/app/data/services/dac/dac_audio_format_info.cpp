/*
 * Turns a DAC's raw format report into a format name, a rate and a display label. parse() reduces
 * the raw value to a list of integers and fromBytes() checks and decodes it, so both entry points
 * share the same rules.
 */
#include "data/services/dac/dac_audio_format_info.h"
#include "data/services/dac/dac_tunnel_bytes.h"
#include <QRegularExpression>
#include <cmath>

namespace {
bool isDacFormatName(const QString& name) {
    return name == u"PCM" || name == u"DSD" || name == u"DOP" || name == u"MQA";
}
}  // namespace

QString DacAudioFormatInfo::pcmRateLabel(qint64 sampleRate) {
    if (sampleRate % 1000 == 0) return QString::number(sampleRate / 1000);
    QString label = QString::number(sampleRate / 1000.0, 'f', 1);
    if (label.endsWith(QLatin1String(".0"))) label.chop(2);
    return label;
}

std::optional<DacAudioFormatInfo> DacAudioFormatInfo::fromBytes(const QList<int>& b) {
    if (b.size() != 8 || b[0] != 100) return std::nullopt;
    const QString name = QString(QChar(b[1])) + QChar(b[2]) + QChar(b[3]);
    const QString upper = name.toUpper();
    if (!isDacFormatName(upper)) return std::nullopt;
    // The rate is big-endian: bytes 0, 0, 172, 68 give 172 * 256 + 68 = 44100.
    const qint64 rate = (qint64(b[4]) << 24) | (qint64(b[5]) << 16) | (qint64(b[6]) << 8) | qint64(b[7]);
    if (rate <= 0) return std::nullopt;
    if (upper == u"DSD") {
        // Both base rates share the multiple's name: 2822400 (44100 * 64) and 3072000 (48000 * 64)
        // are DSD64. Other DSD rates fall through to a kHz label.
        for (qint64 base : {44100, 48000})
            for (int multiple : {64, 128, 256, 512, 1024})
                if (rate == base * multiple)
                    return DacAudioFormatInfo{upper, rate, QStringLiteral("DSD") + QString::number(multiple), QString(), false};
    }
    return DacAudioFormatInfo{upper, rate, pcmRateLabel(rate), QStringLiteral("kHz"), false};
}

std::optional<DacAudioFormatInfo> DacAudioFormatInfo::parse(const QVariant& raw) {
    // The hex form comes before plain digits, otherwise "0x64" would match as a lone 0.
    static const QRegularExpression tokens(
        QStringLiteral("0[xX][0-9A-Fa-f]+|\\d+|'[A-Za-z]'|\"[A-Za-z]\"|[A-Za-z]{3}"));
    const auto bytes = DacTunnelBytes::fromRaw(
        raw, [](const QString& text) { return DacTunnelBytes::fromTokens(text, tokens, true); });
    if (!bytes) return std::nullopt;
    return fromBytes(*bytes);
}

QString DacAudioFormatInfo::compactLabel() const {
    return unit.trimmed().isEmpty() ? rateLabel : rateLabel + u' ' + unit;
}

// The copy is marked stale, so it compares unequal to the fresh original.
DacAudioFormatInfo DacAudioFormatInfo::copyWith() const {
    DacAudioFormatInfo copy = *this;
    copy.stale = true;
    return copy;
}
