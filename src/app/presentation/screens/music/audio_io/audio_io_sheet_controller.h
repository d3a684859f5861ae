#pragma once
#include "app_export.h"
#include "domain/settings/audio_io_rules.h"
#include "providers/device_audio_provider.h"
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <qqmlregistration.h>

// The audio input and output sheet: the player's ports as tiles, the card of
// the current output (DSD mode, rate limits, digital filter, output gain). It keeps
// nothing of its own: everything is read from the player's audio and every
// change goes through it.
class APP_EXPORT AudioIoSheetController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DeviceAudioProvider* audio READ audio WRITE setAudio NOTIFY changed REQUIRED)
    Q_PROPERTY(QVariantList inputTiles READ inputTiles NOTIFY changed)
    Q_PROPERTY(QVariantList outputTiles READ outputTiles NOTIFY changed)
    Q_PROPERTY(bool switching READ switching NOTIFY changed)
    // "" (no card), "analog" or "digital".
    Q_PROPERTY(QString cardKind READ cardKind NOTIFY changed)
    Q_PROPERTY(QVariantMap cardTitle READ cardTitle NOTIFY changed)
    Q_PROPERTY(QVariantList dsdModes READ dsdModes NOTIFY changed)
    Q_PROPERTY(bool dsdLocked READ dsdLocked NOTIFY changed)
    Q_PROPERTY(QString pcmSpecKey READ pcmSpecKey NOTIFY changed)
    Q_PROPERTY(QString dsdSpecKey READ dsdSpecKey NOTIFY changed)
    Q_PROPERTY(bool showDsdHint READ showDsdHint NOTIFY changed)
    Q_PROPERTY(int filterNumber READ filterNumber NOTIFY changed)
    Q_PROPERTY(QStringList filterKeys READ filterKeys CONSTANT)
    Q_PROPERTY(bool gainShown READ gainShown NOTIFY changed)
    Q_PROPERTY(bool gainEnabled READ gainEnabled NOTIFY changed)
    Q_PROPERTY(int gainDb READ gainDb NOTIFY changed)
    Q_PROPERTY(int gainMinDb READ gainMinDb NOTIFY changed)
    Q_PROPERTY(int gainMaxDb READ gainMaxDb NOTIFY changed)
    // The player gave a range to choose from; without one the slider is shown but disabled.
    Q_PROPERTY(bool gainRangeKnown READ gainRangeKnown NOTIFY changed)

public:
    using QObject::QObject;

    DeviceAudioProvider* audio() const { return m_audio; }
    void setAudio(DeviceAudioProvider* audio);

    QVariantList inputTiles() const { return tiles(false); }
    QVariantList outputTiles() const { return tiles(true); }
    bool switching() const;
    QString cardKind() const;
    QVariantMap cardTitle() const;
    QVariantList dsdModes() const;
    bool dsdLocked() const { return AudioIoRules::dsdLocked(fixedDigitalVolume()); }
    QString pcmSpecKey() const;
    QString dsdSpecKey() const;
    bool showDsdHint() const { return cardKind() == u"digital" && fixedDigitalVolume() == false; }
    int filterNumber() const;
    QStringList filterKeys() const { return AudioIoRules::filterKeys(); }
    bool gainShown() const;
    // Off while a change runs, and for a player that reports no usable range.
    bool gainEnabled() const;
    int gainDb() const;
    int gainMinDb() const;
    int gainMaxDb() const;
    bool gainRangeKnown() const;

    // Reads the player's audio status unless a switch is under way.
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void tapTile(bool output, int index);
    Q_INVOKABLE void chooseDsdMode(int number);
    Q_INVOKABLE void chooseFilter(int number);
    Q_INVOKABLE int gainToSend(double value) const { return AudioIoRules::gainToSend(value, gainMinDb(), gainMaxDb()); }
    // Sends the gain a release at `value` means; answers through gainCommitted.
    Q_INVOKABLE void commitGain(double value);

signals:
    void changed();
    void feedback(QString key);
    void gainCommitted(int sentDb, bool confirmed);

private:
    std::optional<AudioIoRules::GainRange> gainRange() const;
    QVariantList tiles(bool output) const;
    QList<AudioIoRules::Name> names(bool output) const;
    std::optional<AudioIoRules::Name> currentName(bool output) const;
    std::optional<bool> fixedDigitalVolume() const;
    QCoro::Task<> switchPort(bool output, QString id);
    QCoro::Task<> sendGain(int db);

    QPointer<DeviceAudioProvider> m_audio;
};
