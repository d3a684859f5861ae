/*
 * Turns the bytes of a microphone calibration file into a response curve with serial, sensitivity
 * and orientation. fromFileBytes() checks size and encoding and hands the text to parse(), which
 * goes through it twice: the first 20 lines for the identity, then all lines for frequency and
 * response pairs. The curve is then extended at its ends where it falls short, and densified.
 * Lines that do not read as points are skipped, but an out-of-range or out-of-order point fails
 * the whole file.
 */
#include "features/room_correction/dsp/microphone_calibration.h"
#include <QRegularExpression>
#include <QStringDecoder>
#include <cmath>

namespace {
const QString kIdentityInvalid = QStringLiteral("Calibration identity is invalid");
const QString kPointInvalid = QStringLiteral("Calibration point is invalid");

// Blanks and the byte-order mark at both ends; double quotes anywhere.
QString cleanLine(QString line) {
    // Quotes go first, so blanks just inside them are trimmed too.
    line.remove(QLatin1Char('"'));
    auto isTrim = [](QChar c) { return c.isSpace() || c == QChar(0xFEFF); };
    qsizetype begin = 0;
    qsizetype end = line.size();
    while (begin < end && isTrim(line.at(begin))) ++begin;
    while (end > begin && isTrim(line.at(end - 1))) --end;
    return line.mid(begin, end - begin);
}

QString serialFromName(const QString& fileName) {
    QString base = fileName.mid(std::max(fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QLatin1Char('\\'))) + 1);
    const qsizetype dot = base.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0) base = base.left(dot);
    // The first run of four or more digits wins: "7001234_90deg.txt" gives "7001234". Without one
    // the name itself serves, so "my mic.txt" gives "my_mic".
    static const QRegularExpression digits(QStringLiteral("\\d{4,}"));
    const auto run = digits.match(base);
    if (run.hasMatch()) return run.captured(0);
    if (base.trimmed().isEmpty() || base == QLatin1String("bad")) return {};
    static const QRegularExpression other(QStringLiteral("[^A-Za-z0-9_-]"));
    return QString(base).replace(other, QStringLiteral("_"));
}

bool mentionsNinetyDegrees(const QString& fileName, const QString& text) {
    const QString name = fileName.toLower();
    const QString body = text.toLower();
    for (const char* mark : {"90deg", "90\u00b0", "90_deg", "90-deg"})
        if (name.contains(QString::fromUtf8(mark))) return true;
    for (const char* mark : {"90-degree", "90 degree", "90deg", "90\u00b0"})
        if (body.contains(QString::fromUtf8(mark))) return true;
    return false;
}

// Halves the gaps until the design's minimum of 100 points is met, never
// beyond 161.
void densify(QList<double>& freq, QList<double>& resp) {
    // Needs at least two points, or the loop would never end; parse() makes sure of that. Two
    // points grow to 3, 5, 9, 17, 33, 65 and 129.
    while (freq.size() < 100) {
        QList<double> f;
        QList<double> r;
        const qsizetype n = freq.size();
        for (qsizetype k = 0; k < n; ++k) {
            f.append(freq[k]);
            r.append(resp[k]);
            // Counts the originals still to come, so none is dropped at the cap: 99 points get
            // midpoints in the first 62 gaps only and end at 161.
            if (k < n - 1 && f.size() + (n - 1 - k) < 161) {
                // The middle in log frequency: between 100 and 400 Hz it is 200, not 250. The
                // response is averaged in dB.
                f.append(std::exp((std::log(freq[k]) + std::log(freq[k + 1])) / 2));
                r.append((resp[k] + resp[k + 1]) / 2);
            }
        }
        freq = f;
        resp = r;
    }
}
}  // namespace

Expected<MicrophoneCalibration, QString> MicrophoneCalibration::parse(const QString& text, const QString& fileName) {
    using Result = Expected<MicrophoneCalibration, QString>;
    QString normalized = text;
    // CRLF goes first; otherwise each would leave an empty line that uses up one of the 20
    // identity lines.
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = normalized.split(QLatin1Char('\n'));

    static const QRegularExpression sensitivityPattern(
        QStringLiteral("(?:Sens\\s*Factor|Sensitivity)\\s*[=:]\\s*([+-]?(?:\\d+(?:\\.\\d*)?|\\.\\d+))(?:\\s*dB)?"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression serialPattern(
        QStringLiteral("(?:SERNO|Serial(?:\\s*No|\\s*Number)?|S/N)\\s*[:=]\\s*([A-Za-z0-9_-]+)"),
        QRegularExpression::CaseInsensitiveOption);

    std::optional<double> sensitivity;
    QString serial;
    // Comment lines are searched here too, and the first hit for each value is kept. "Sens Factor
    // =-1.5dB, SERNO: 7001234" gives both from one line.
    for (qsizetype i = 0; i < std::min<qsizetype>(20, lines.size()); ++i) {
        const QString line = cleanLine(lines[i]);
        if (line.isEmpty()) continue;
        if (!sensitivity) {
            const auto m = sensitivityPattern.match(line);
            if (m.hasMatch()) sensitivity = m.captured(1).toDouble();
        }
        if (serial.isEmpty()) {
            const auto m = serialPattern.match(line);
            if (m.hasMatch()) serial = m.captured(1).trimmed();
        }
    }
    if (serial.isEmpty()) serial = serialFromName(fileName);
    if ((sensitivity && !std::isfinite(*sensitivity)) || serial.isEmpty()) return Result::failure(kIdentityInvalid);

    static const QRegularExpression separators(QStringLiteral("[\\s,\\t]+"));
    QList<double> freq;
    QList<double> resp;
    for (const QString& raw : lines) {
        const QString line = cleanLine(raw);
        if (line.isEmpty()) continue;
        if (line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char('*')) || line.startsWith(QLatin1Char(';'))
            || line.startsWith(QLatin1String("//")))
            continue;
        const QString lower = line.toLower();
        bool header = false;
        for (const char* word : {"sens factor", "sensitivity", "serno", "auto-generated", "deg", "frequency", "freq"})
            header = header || lower.contains(QLatin1String(word));
        if (header) continue;
        const QStringList fields = line.split(separators, Qt::SkipEmptyParts);
        if (fields.size() < 2) continue;
        bool okF = false;
        bool okR = false;
        const double f = fields[0].toDouble(&okF);
        const double r = fields[1].toDouble(&okR);
        if (!okF || !okR) continue;
        if (!std::isfinite(f) || f <= 0 || !std::isfinite(r) || std::abs(r) > 30) return Result::failure(kPointInvalid);
        if (!freq.isEmpty() && f <= freq.last())
            return Result::failure(QStringLiteral("Calibration frequencies must be strictly increasing"));
        freq.append(f);
        resp.append(r);
    }
    if (freq.size() < 2) return Result::failure(kPointInvalid);
    if (freq.first() > 30 || freq.last() < 18000)
        return Result::failure(QStringLiteral("Calibration must cover at least 20 Hz to 20 kHz"));
    // The limits above leave the first point at most at 30 and the last at least at 18000, so 10
    // in front and 20000 behind keep the order rising. The edge response is repeated: a curve
    // starting at 25 Hz with -1 dB gets 10 Hz with -1 dB.
    if (freq.first() > 20) {
        freq.prepend(10);
        resp.prepend(resp.first());
    }
    if (freq.last() < 20000) {
        freq.append(20000);
        resp.append(resp.last());
    }
    densify(freq, resp);

    MicrophoneCalibration calibration;
    calibration.serial = serial;
    // A file without a sensitivity gets 0, the same as one that states 0.
    calibration.sensitivityDb = sensitivity.value_or(0);
    calibration.orientation = mentionsNinetyDegrees(fileName, text) ? MicrophoneCalibrationOrientation::Degrees90
                                                                    : MicrophoneCalibrationOrientation::Degrees0;
    calibration.fileName = fileName;
    calibration.frequencyHz = freq;
    calibration.responseDb = resp;
    return Result::success(calibration);
}

Expected<MicrophoneCalibration, QString> MicrophoneCalibration::fromFileBytes(const QByteArray& bytes, const QString& fileName) {
    using Result = Expected<MicrophoneCalibration, QString>;
    // MicrophoneCalibrationFile::read() can hand over one byte more than allowed, and that extra
    // byte is what gets an overlong file refused here.
    if (bytes.isEmpty() || bytes.size() > kMaxFileBytes)
        return Result::failure(QStringLiteral("Calibration file size is invalid"));
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes);
    // Decoding happens in the conversion to QString above, so the error state is known only now.
    // Stateless makes a character cut off at the end count as an error.
    if (decoder.hasError()) return Result::failure(QStringLiteral("Calibration file is not valid UTF-8"));
    return parse(text, fileName);
}
