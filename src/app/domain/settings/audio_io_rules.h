#pragma once
#include "app_export.h"
#include "data/models/device/audio_port_capability.h"
#include <QList>
#include <QString>
#include <optional>

// How the audio input and output sheet names, orders and groups the
// player's ports, and which DSD modes and rate limits an output offers.
class APP_EXPORT AudioIoRules {
public:
    // A port's name: a catalogue key, or a fixed text when `key` is empty.
    struct Name {
        QString key;
        QString text;
        bool operator==(const Name&) const = default;
        // One string per name, for lookups ("@key" or the text).
        QString id() const { return key.isEmpty() ? text : QLatin1Char('@') + key; }
    };
    struct DsdMode {
        QString label;
        int number = 0;
    };

    static Name displayName(const QString& uiType, const QString& id);
    // The ports' names in the player's order; among outputs "OPT/COA" goes before "HDMI".
    static QList<Name> names(const QList<AudioPortCapability>& ports, bool outputs);
    // The first port with that name, "" when none.
    static QString portIdOf(const QList<AudioPortCapability>& ports, const Name& name);

    static bool isAnalogOutput(const QString& id);
    static bool isUsbDacFamilyOutput(const QString& id);
    static bool isLimitedDigitalOutput(const QString& id);
    static bool allowsNativeDsd(const QString& id);

    static QList<DsdMode> dsdModes(const QString& outputId);
    // With fixed digital volume off the player sends DSD as D2P only.
    static bool dsdLocked(std::optional<bool> fixedDigitalVolume) { return fixedDigitalVolume == false; }
    // The selected mode number; none when the player's text is no number.
    static std::optional<int> selectedDsdMode(std::optional<bool> fixedDigitalVolume, const std::optional<QString>& mode);
    // 0..7, none when missing or out of range.
    static std::optional<int> filterNumber(const std::optional<QString>& numFilter);
    static QStringList filterKeys();
    // A port tile's picture; the player's own input shows the player of that
    // model and serial.
    static QString iconFor(const Name& name, bool output, const QString& model = {}, const QString& serial = {});

    struct GainRange {
        int minDb = 0;
        int maxDb = 0;
        bool operator==(const GainRange&) const = default;
    };
    // The range a gain slider may offer: none when the player left either end
    // out or gave one with nothing to choose (min not below max).
    static std::optional<GainRange> gainRange(bool reported, qint64 minDb, qint64 maxDb);
    // The gain a release at `value` sends: rounded, then kept inside the range.
    static int gainToSend(double value, int minDb, int maxDb);
};
