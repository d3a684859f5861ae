/*
 * Turns a port's type and id into a display name, and lets that name serve as the handle for
 * ordering the ports, finding a port id again and choosing a picture. Separately, the raw output
 * id sorts outputs into analog, USB DAC and limited digital groups, and those groups decide which
 * DSD modes are offered. The remaining functions parse the player's texts for DSD mode and filter,
 * and check and round gain. Nothing here keeps state between calls apart from constant lookup
 * tables.
 */
#include "domain/settings/audio_io_rules.h"
#include "domain/device/this_device_icon_resolver.h"
#include <QHash>
#include <cmath>

namespace {
using Name = AudioIoRules::Name;
Name key(const char* k) { return {QString::fromLatin1(k), {}}; }
Name text(const QString& t) { return {{}, t}; }
const QString kOptCoa = QStringLiteral("OPT/COA");
const QString kHdmi = QStringLiteral("HDMI");
const QString kUsb = QStringLiteral("USB");
}  // namespace

AudioIoRules::Name AudioIoRules::displayName(const QString& uiType, const QString& id) {
    // Tested before the table, so a port with id "COAXIAL_FIBER" is named "OPT/COA" even when its
    // type is "coaxial", which the table would name differently.
    if (id == u"COAXIAL_FIBER" || uiType == u"coaxial_fiber") return text(kOptCoa);
    static const QHash<QString, Name> table{
        {"i2s", text("I2S")},
        {"internal_player", key("audioPortThisDeviceShort")},
        {"this_device", key("audioPortThisDeviceShort")},
        {"usb_c", key("audioPortUsbCShort")},
        {"usb_b", key("audioPortUsbBShort")},
        {"bluetooth", key("audioPortBluetoothShort")},
        {"coaxial", key("audioPortCoaxialShort")},
        {"speaker", key("audioPortSpeakerShort")},
        {"headphone_amp", key("audioPortHeadphoneAmpShort")},
        {"xlr_rca", text("XLR/RCA")},
        {"rca", text("RCA")},
        {"xlr", text("XLR")},
        {"usb_dac", key("audioPortUsbDacShort")},
        {"hdmi_audio", text(kHdmi)},
        {"hdmi", text(kHdmi)},
        {"optical", key("audioPortOptical")},
        {"arc", text("eARC/ARC")},
        {"aes", text("AES")},
    };
    // The type must match in its exact case; only the id is lower-cased for the second lookup.
    // Type "usb" with id "USB_DAC" misses here, then matches "usb_dac" below.
    if (const auto it = table.find(uiType); it != table.end()) return *it;
    // Players that give a port only a broad kind ("usb", "local") still name
    // it precisely by its id; failing that, the kind's proper name.
    if (const auto it = table.find(id.toLower()); it != table.end()) return *it;
    if (uiType == u"local" || uiType == u"local_music") return key("audioPortThisDeviceShort");
    if (uiType == u"usb") return text(kUsb);
    // An unlisted type is shown as the player sent it, so an empty type with an unlisted id gives
    // an empty name.
    return text(uiType);
}

QList<AudioIoRules::Name> AudioIoRules::names(const QList<AudioPortCapability>& ports, bool outputs) {
    QList<Name> out;
    for (const AudioPortCapability& p : ports) out << displayName(p.uiType, p.id);
    if (outputs) {
        const auto hdmi = std::find(out.begin(), out.end(), text(kHdmi));
        const auto optCoa = std::find(out.begin(), out.end(), text(kOptCoa));
        // A swap, not a move: HDMI, XLR/RCA, OPT/COA becomes OPT/COA, XLR/RCA, HDMI. After it a
        // name's position may differ from its port's, so go back to a port through portIdOf, not
        // by index.
        if (hdmi != out.end() && optCoa != out.end() && hdmi < optCoa) std::iter_swap(hdmi, optCoa);
    }
    return out;
}

QString AudioIoRules::portIdOf(const QList<AudioPortCapability>& ports, const Name& name) {
    // Names are worked out again with displayName, so the two stay in step. Types "hdmi" and
    // "hdmi_audio" share one name, and the earlier port wins.
    for (const AudioPortCapability& p : ports)
        if (displayName(p.uiType, p.id) == name) return p.id;
    return {};
}

bool AudioIoRules::isAnalogOutput(const QString& id) {
    const QString v = id.trimmed().toUpper();
    return v == u"XLR_RCA" || v == u"HEADPHONE_AMP" || v == u"RCA" || v == u"XLR";
}

bool AudioIoRules::isUsbDacFamilyOutput(const QString& id) {
    // Defined by exclusion: a non-empty id that no other group claims counts as USB DAC, and
    // through allowsNativeDsd is offered native DSD as well.
    return !id.isEmpty() && !isAnalogOutput(id) && id != u"COAXIAL_FIBER" && id != u"HDMI_AUDIO" && id != u"I2S";
}

bool AudioIoRules::isLimitedDigitalOutput(const QString& id) { return id == u"COAXIAL_FIBER" || id == u"HDMI_AUDIO"; }

// I2S is outside the USB DAC family yet takes native DSD, so it is added here.
bool AudioIoRules::allowsNativeDsd(const QString& id) { return isUsbDacFamilyOutput(id) || id == u"I2S"; }

QList<AudioIoRules::DsdMode> AudioIoRules::dsdModes(const QString& outputId) {
    QList<DsdMode> modes;
    if (allowsNativeDsd(outputId)) modes << DsdMode{QStringLiteral("Native"), 0};
    // The numbers are fixed, not list positions. For "RCA" the list starts with D2P, still number
    // 1, so select by number and not by index.
    modes << DsdMode{QStringLiteral("D2P"), 1} << DsdMode{QStringLiteral("DOP"), 2};
    return modes;
}

std::optional<int> AudioIoRules::selectedDsdMode(std::optional<bool> fixedDigitalVolume, const std::optional<QString>& mode) {
    // The lock overrides whatever mode the player reports; 1 is D2P's number in dsdModes. An
    // unknown fixed volume does not lock, because an empty optional is not equal to false.
    if (dsdLocked(fixedDigitalVolume)) return 1;
    bool ok = false;
    // With no mode text, ok stays false, so the placeholder 0 is not mistaken for Native.
    const int n = mode ? mode->trimmed().toInt(&ok) : 0;
    return ok ? std::optional<int>(n) : std::nullopt;
}

std::optional<int> AudioIoRules::filterNumber(const std::optional<QString>& numFilter) {
    bool ok = false;
    const int n = numFilter ? numFilter->trimmed().toInt(&ok) : -1;
    // The accepted range has as many numbers as filterKeys has entries, so a result can index that
    // list; "8" gives none.
    return ok && n >= 0 && n <= 7 ? std::optional<int>(n) : std::nullopt;
}

QStringList AudioIoRules::filterKeys() {
    // The order matters: position 0 is minimum phase and position 7 the slow low-dispersion
    // filter. Keep the length in step with the range in filterNumber.
    return {QStringLiteral("digitalFilterMinimumPhase"),     QStringLiteral("digitalFilterLinearFastSharp"),
            QStringLiteral("digitalFilterLinearFastRolloff"), QStringLiteral("digitalFilterLinearFastLowRipple"),
            QStringLiteral("digitalFilterLinearSlow"),        QStringLiteral("digitalFilterMinimumFast"),
            QStringLiteral("digitalFilterMinimumSlow"),       QStringLiteral("digitalFilterMinimumSlowLowDispersion")};
}

QString AudioIoRules::iconFor(const Name& name, bool output, const QString& model, const QString& serial) {
    const QString base = QStringLiteral("qrc:/Vessany/assets/images/svg/%1.svg");
    // Keyed by Name::id(): "@" and the catalogue key, or the fixed text. A name changed in
    // displayName must change here too, or its port falls back to the default picture.
    static const QHash<QString, QString> inputs{
        {"@audioPortUsbBShort", "audio_io_input_usb_b"},       {"@audioPortUsbCShort", "audio_io_input_usb_c"},
        {"@audioPortCoaxialShort", "audio_io_input_coaxial"},  {"@audioPortBluetoothShort", "audio_io_input_bluetooth"},
        {"@audioPortOptical", "audio_io_input_optical"},       {"eARC/ARC", "audio_io_input_arc"},
        {"USB", "audio_io_input_usb_b"},
    };
    static const QHash<QString, QString> outputs{
        {"XLR/RCA", "audio_io_output_xlr_rca"},     {"@audioPortSpeakerShort", "audio_io_output_speaker"},
        {"@audioPortHeadphoneAmpShort", "audio_io_output_headphone_amp"},
        {"@audioPortUsbDacShort", "audio_io_output_usb_dac"}, {"HDMI", "audio_io_output_hdmi"},
        {"OPT/COA", "audio_io_output_coaxial_fiber"}, {"I2S", "audio_io_output_hdmi"},
        {"RCA", "audio_io_output_rca"},              {"XLR", "audio_io_output_xlr"},
        {"USB", "audio_io_output_usb_dac"},
    };
    // Outputs return here, so model and serial affect input pictures only. An unlisted output gets
    // the HDMI picture.
    if (output) return base.arg(outputs.value(name.id(), QStringLiteral("audio_io_output_hdmi")));
    const QString id = name.id();
    if (id == QLatin1String("@audioPortThisDeviceShort") || id == QLatin1String("@audioPortInternalPlayerShort"))
    {
        // The player's own picture, by the family its serial or model names; else the generic device icon.
        if (const auto family = ThisDeviceIconResolver::resolve(model, serial)) return QStringLiteral("qrc:/Vessany/") + *family;
        return base.arg(QStringLiteral("audio_io_input_internal_player"));
    }
    return base.arg(inputs.value(id, QStringLiteral("audio_io_input_internal_player")));
}

std::optional<AudioIoRules::GainRange> AudioIoRules::gainRange(bool reported, qint64 minDb, qint64 maxDb) {
    // Anything wider is no range a player means.
    constexpr qint64 kLimit = 1000;
    // The limit also makes the narrowing to int below lossless. 0..13 passes, 5..5 gives none, and
    // -1000..1000 is the widest range accepted.
    if (!reported || minDb >= maxDb || minDb < -kLimit || maxDb > kLimit) return std::nullopt;
    return GainRange{int(minDb), int(maxDb)};
}

int AudioIoRules::gainToSend(double value, int minDb, int maxDb) {
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. With 0..13, 13.6 rounds to 14
    // and is held at 13. qBound needs minDb not above maxDb, which a range from gainRange
    // satisfies.
    return qBound(minDb, int(std::lround(value)), maxDb);
}
