/*
 * Builds display texts from the output's values and falls back on the track's where the output
 * gives none. The steps pass plain numbers and strings between them, with "--" standing for an
 * unknown part, which label then leaves out of the joined line.
 */
#include "domain/playback/home_audio_signal.h"
#include "domain/playback/local_track_path_utils.h"
#include <cmath>

double HomeAudioSignal::effectiveRate(double outputRateHz, const std::optional<MusicModel>& track) {
    if (outputRateHz >= 1) return outputRateHz;
    return track && track->sampleRate ? double(*track->sampleRate) : 0;
}

std::optional<QString> HomeAudioSignal::dsdRate(double rateHz) {
    // Exact comparison works because the products are whole numbers a double holds exactly: 44100
    // * 64 = 2822400 gives DSD64, 48000 * 128 = 6144000 gives DSD128.
    for (const double base : {44100.0, 48000.0})
        for (const int multiplier : {64, 128, 256, 512, 1024})
            if (rateHz == base * multiplier) return QStringLiteral("DSD%1").arg(multiplier);
    return std::nullopt;
}

QString HomeAudioSignal::sampleRate(double rateHz) {
    if (rateHz < 1) return QStringLiteral("--");
    // A value below 1000 is taken as already in kHz, so 44.1 and 44100 both give "44.1".
    const double khz = rateHz < 1000 ? rateHz : rateHz / 1000;
    return khz == std::floor(khz) ? QString::number(qint64(khz)) : QString::number(khz, 'f', 1);
}

QString HomeAudioSignal::format(bool isDsd, const std::optional<MusicModel>& track, const QString& outputFormat) {
    if (isDsd && track) {
        if (track->isIsoFile()) return QStringLiteral("ISO");
        QString own = track->format.value_or(QString()).trimmed().toUpper();
        if (own.startsWith(u'.')) own.remove(0, 1);
        if (own == u"DSF" || own == u"DFF") return own;
        // The track suffix has to go first, or "/m/a.dsf#track2" would not end in ".dsf".
        const QString path = LocalTrackPathUtils::stripTrackSuffix(track->path).toLower();
        if (path.endsWith(QLatin1String(".dsf"))) return QStringLiteral("DSF");
        if (path.endsWith(QLatin1String(".dff"))) return QStringLiteral("DFF");
    }
    // Also reached by a DSD track whose format and path named no container.
    if (const QString output = outputFormat.trimmed().toUpper(); !output.isEmpty()) return output;
    if (track) {
        if (const QString own = track->format.value_or(QString()).trimmed().toUpper(); !own.isEmpty()) return own;
    }
    return QStringLiteral("--");
}

QString HomeAudioSignal::label(bool hasTrack, const QString& format, const QString& rate, const QString& unit,
                               const QString& placeholder) {
    if (!hasTrack) return placeholder;
    const QString f = format.trimmed();
    const QString r = rate.trimmed();
    if (f == u"--" && r == u"--") return QStringLiteral("--");
    if (r == u"--") return f;
    const QString withUnit = r + unit.trimmed();
    return f == u"--" ? withUnit : f + QStringLiteral(" · ") + withUnit;
}
