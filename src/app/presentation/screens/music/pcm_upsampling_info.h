#pragma once
#include "app_export.h"
#include "data/models/device/audio_processing_state.h"
#include <QObject>
#include <QPointer>
#include <qqmlregistration.h>

#include "providers/music_provider.h"

// What the upsampling information sheet shows of the device's processing of
// the current track: the source rate, the conversion and the output.
class APP_EXPORT PcmUpsamplingInfo : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MusicProvider* music READ music WRITE setMusic NOTIFY changed REQUIRED)
    Q_PROPERTY(bool available READ available NOTIFY changed)
    Q_PROPERTY(bool dsd READ dsd NOTIFY changed)
    Q_PROPERTY(QString sourceLabel READ sourceLabel NOTIFY changed)
    Q_PROPERTY(QString conversionLabel READ conversionLabel NOTIFY changed)
    Q_PROPERTY(QString outputLabel READ outputLabel NOTIFY changed)

public:
    using QObject::QObject;

    MusicProvider* music() const { return m_music; }
    void setMusic(MusicProvider* music);
    // For a state the sheet did not read from the playback state.
    void setProcessing(std::optional<AudioProcessingState> processing);

    bool available() const { return m_processing.has_value(); }
    bool dsd() const { return m_processing && m_processing->type == u"pcm_to_dsd"; }
    QString sourceLabel() const { return m_processing ? formatRate(m_processing->sourceSampleRateHz) : QString(); }
    QString conversionLabel() const;
    QString outputLabel() const;

    // 44100 → "44.1 kHz", 96000 → "96 kHz".
    static QString formatRate(qint64 hz);

signals:
    void changed();

private:
    QPointer<MusicProvider> m_music;
    std::optional<AudioProcessingState> m_processing;
};
