/*
 * Turns raw setting values from the player into row texts, each marked either as plain text or as
 * a catalogue key still to be looked up. Listed codes become keys, and numbers, rates, dates and
 * times are reformatted as plain text. Input that does not fit is mostly shown as it came, or as
 * the "unknown" key where a bare code would tell the user nothing. The functions keep no state and
 * can be called in any order; the date and time ones share a check for values the player does not
 * know.
 */
#include "domain/settings/player_settings_texts.h"
#include <QDate>
#include <QTime>
#include "domain/device/volume_display_utils.h"
#include <algorithm>
#include <cmath>

using SettingText = PlayerSettingsTexts::Text;

SettingText PlayerSettingsTexts::maxVolume(const std::optional<QString>& limit, qint64 showMode) {
    const QString raw = limit.value_or(QString());
    bool ok = false;
    const double value = raw.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value)) return SettingText::plain(raw);
    // The sign is dropped and then forced negative, and the result is held to the device scale: 14
    // gives -14 and -80 gives -64.
    const double db = std::clamp(-std::abs(value), -64.0, 0.0);
    const bool numeric = showMode == 1;
    // Rounded after the conversion, because the cast to int below would otherwise cut the fraction
    // off. Only show mode 1 is shown without a unit.
    const double shown = std::round(VolumeDisplayUtils::displayValueFromDbValue(numeric, db));
    const QString number = QString::number(static_cast<int>(shown));
    return SettingText::plain(numeric ? number : number + QStringLiteral("dB"));
}

SettingText PlayerSettingsTexts::sampleRate(const std::optional<QString>& rate) {
    const QString text = rate.value_or(QString());
    if (!text.startsWith(u"PCM_")) return SettingText::plain(text);
    bool ok = false;
    // Skips the four characters of "PCM_"; if the rest is no whole number the full text is shown,
    // prefix included.
    const qint64 hz = text.mid(4).toLongLong(&ok);
    if (!ok) return SettingText::plain(text);
    // Whole kilohertz lose the decimal, so 48000 gives "48", while others keep one digit: 88200
    // gives "88.2".
    const QString khz = hz % 1000 == 0 ? QString::number(hz / 1000) : QString::number(hz / 1000.0, 'f', 1);
    return SettingText::plain(khz + QStringLiteral("kHz"));
}

SettingText PlayerSettingsTexts::standbyTime(std::optional<qint64> ms) {
    // A missing time becomes -1 and lands in the default. Only these exact durations have a text,
    // so 45000 shows as unknown.
    switch (ms.value_or(-1)) {
    case 15000: return SettingText::key(QStringLiteral("time15Seconds"));
    case 30000: return SettingText::key(QStringLiteral("time30Seconds"));
    case 60000: return SettingText::key(QStringLiteral("time1Minute"));
    case 120000: return SettingText::key(QStringLiteral("time2Minutes"));
    case 300000: return SettingText::key(QStringLiteral("time5Minutes"));
    case 600000: return SettingText::key(QStringLiteral("time10Minutes"));
    case 900000: return SettingText::key(QStringLiteral("time15Minutes"));
    case 1800000: return SettingText::key(QStringLiteral("time30Minutes"));
    case 3600000: return SettingText::key(QStringLiteral("time1Hour"));
    default: return SettingText::key(QStringLiteral("unknown"));
    }
}

SettingText PlayerSettingsTexts::screensaverStyle(std::optional<qint64> style) {
    // Indexed by the style number, so the order is fixed. A new style goes at the end, together
    // with a higher upper bound in the check below.
    static const char* const keys[] = {"screensaverStyleDigitalClock", "screensaverStyleSpectrumJump",
                                       "screensaverStyleVuMeter",      "screensaverStyleVinylRecord",
                                       "screensaverBlackScreen",       "screensaverFloatingLyric",
                                       "screensaverSpatialLyric",      "screensaverStyleWarmGlow"};
    if (!style || *style < 0 || *style > 7) return SettingText::key(QStringLiteral("unknown"));
    return SettingText::key(QString::fromLatin1(keys[*style]));
}

SettingText PlayerSettingsTexts::ambientLightSummary(const DeviceDisplaySettings& display) {
    // True only for a reported false; a missing status goes on to the mode.
    if (display.ambientLightStatus == false) return SettingText::key(QStringLiteral("ambientLightOff"));
    switch (display.ambientLightMode.value_or(-1)) {
    case 0: return SettingText::key(QStringLiteral("ambientLightModeDefault"));
    case 1: return SettingText::key(QStringLiteral("ambientLightModeRotate"));
    case 2: return SettingText::key(QStringLiteral("ambientLightModeBreath"));
    default: return SettingText::key(QStringLiteral("unknown"));
    }
}

bool PlayerSettingsTexts::ambientLightRowShown(const DeviceDisplaySettings& display) {
    // The player's own answer wins, even a false beside a valid mode. Without it, the row shows
    // for modes 0 to 2, the ones ambientLightSummary can name.
    if (display.ambientLightSupported) return *display.ambientLightSupported;
    const qint64 mode = display.ambientLightMode.value_or(-1);
    return mode >= 0 && mode <= 2;
}

SettingText PlayerSettingsTexts::otgMode(const QString& mode) {
    if (mode == u"USB") return SettingText::plain(QStringLiteral("Device"));
    // An empty mode still gets a label, so the row does not stand blank.
    if (mode.isEmpty()) return SettingText::plain(QStringLiteral("OTG"));
    return SettingText::plain(mode);
}

SettingText PlayerSettingsTexts::vuMeterAlgorithm(const std::optional<QString>& algorithm) {
    // Anything other than exactly "analog", a missing value included, counts as realtime.
    return SettingText::key(algorithm == QStringLiteral("analog") ? QStringLiteral("vuMeterAlgorithmAnalog")
                                                           : QStringLiteral("vuMeterAlgorithmRealtime"));
}

SettingText PlayerSettingsTexts::upsamplingValue(const std::optional<QString>& mode, qint64 factor) {
    if (mode == QStringLiteral("bypass")) return SettingText::key(QStringLiteral("pcmUpsamplingBypass"));
    if (mode == QStringLiteral("dsd128")) return SettingText::key(QStringLiteral("pcmUpsamplingValueDsd128"));
    // The factor matters only in this mode: 4 gives "4×". A missing or unlisted mode reaches the
    // empty text below.
    if (mode == QStringLiteral("pcm")) return SettingText::plain(QString::number(factor) + QStringLiteral("×"));
    return SettingText::plain({});
}

SettingText PlayerSettingsTexts::upsamplingDescription(const std::optional<QString>& mode) {
    // A missing mode shares the description of "pcm", although upsamplingValue shows nothing for
    // it.
    if (!mode || *mode == u"pcm") return SettingText::key(QStringLiteral("pcmUpsamplingSettingsDescription"));
    if (*mode == u"bypass") return SettingText::key(QStringLiteral("pcmUpsamplingBypassSummary"));
    if (*mode == u"dsd128") return SettingText::key(QStringLiteral("pcmUpsamplingDsdSummary"));
    return SettingText::plain({});
}

namespace {
// What the player says of a date or time it does not know.
std::optional<PlayerSettingsTexts::Text> unknownClockText(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty() || t == u"未知") return PlayerSettingsTexts::Text::key(QStringLiteral("unknown"));
    // None tells the caller to go on and parse the text itself.
    return std::nullopt;
}
}  // namespace

PlayerSettingsTexts::Text PlayerSettingsTexts::deviceDate(const QString& dataNow) {
    if (auto unknown = unknownClockText(dataNow)) return *unknown;
    const QStringList parts = dataNow.split(u'.');
    bool y = false, m = false, d = false;
    // Exactly three parts are needed; otherwise the flags stay false and the date invalid. The
    // parts are trimmed one by one, so "2026. 3. 7" reads as well.
    const QDate date = parts.size() == 3 ? QDate(parts[0].trimmed().toInt(&y), parts[1].trimmed().toInt(&m),
                                                 parts[2].trimmed().toInt(&d))
                                         : QDate();
    // An impossible date such as "2026.13.7" parses as numbers but is not valid, so the player's
    // own text is shown.
    return Text::plain(y && m && d && date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : dataNow.trimmed());
}

PlayerSettingsTexts::Text PlayerSettingsTexts::deviceTime(const QString& timeNow) {
    if (auto unknown = unknownClockText(timeNow)) return *unknown;
    const QStringList parts = timeNow.split(u':');
    bool h = false, m = false;
    // Two parts are enough, and anything after the minutes is ignored.
    const QTime time = parts.size() >= 2 ? QTime(parts[0].trimmed().toInt(&h), parts[1].trimmed().toInt(&m)) : QTime();
    // The flags are needed besides isValid: a failed toInt gives 0, which is a valid hour, so
    // "x:05" would otherwise show as "00:05". "25:10" parses but is no valid time and stays as
    // sent.
    return Text::plain(h && m && time.isValid() ? time.toString(QStringLiteral("HH:mm")) : timeNow.trimmed());
}
