/*
 * Accepts a processing block only if its numbers agree with its type, and otherwise gives none.
 * The source rate is checked first because both types need it; each type then has its own branch.
 */
#include "data/models/device/audio_processing_state.h"
#include "core/json/json_reader.h"
#include <QJsonObject>

namespace {
// Integers from the value's text form: 12 and "12" alike, 44100.5 not.
std::optional<qint64> integerText(const QJsonValue& v) {
    const auto text = JsonReader::textForm(v);
    return text ? JsonReader::wholeNumber(QJsonValue(*text)) : std::nullopt;
}
}  // namespace

std::optional<AudioProcessingState> AudioProcessingState::tryParse(const QJsonValue& value) {
    if (!value.isObject()) return std::nullopt;
    const QJsonObject o = value.toObject();
    AudioProcessingState s;
    s.type = JsonReader::textForm(o.value(QLatin1String("type"))).value_or(QString());
    const auto source = integerText(o.value(QLatin1String("sourceSampleRateHz")));
    // A missing, fractional, zero or negative source rate rejects the block whatever its type.
    if (!source || *source <= 0) return std::nullopt;
    s.sourceSampleRateHz = *source;
    if (s.type == u"pcm_upsampling") {
        const auto output = integerText(o.value(QLatin1String("outputSampleRateHz")));
        const auto factor = integerText(o.value(QLatin1String("factor")));
        if (!output || !factor) return std::nullopt;
        if (*factor != 2 && *factor != 4 && *factor != 8) return std::nullopt;
        // The output must be exactly source times factor and at most 384000: 48000 with factor 8
        // gives 384000 and passes, while 96000 with factor 8 is refused.
        if (*output > 384000 || *output != *source * *factor) return std::nullopt;
        s.outputSampleRateHz = output;
        s.factor = factor;
        return s;
    }
    if (s.type == u"pcm_to_dsd") {
        const auto rate = integerText(o.value(QLatin1String("dsdBitRateHz")));
        const QString transport = JsonReader::textForm(o.value(QLatin1String("dsdTransport"))).value_or(QString());
        // The bit rate and transport only decide whether the block is accepted; neither is stored
        // in the result.
        if (!rate || (*rate != 5644800 && *rate != 6144000)) return std::nullopt;
        if (transport != u"native" && transport != u"dop") return std::nullopt;
        return s;
    }
    return std::nullopt;
}
