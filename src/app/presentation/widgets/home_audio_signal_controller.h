#pragma once
#include "app_export.h"
#include "providers/music_provider.h"
#include <QObject>
#include <QPointer>
#include <qqmlregistration.h>

// The home strip's line about the signal the player makes now, from the
// playback state: "FLAC · 44.1kHz", "DSF · DSD64", or the placeholder.
class APP_EXPORT HomeAudioSignalController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MusicProvider* music READ music WRITE setMusic NOTIFY changed REQUIRED)
    // Shown when nothing is current.
    Q_PROPERTY(QString placeholder READ placeholder WRITE setPlaceholder NOTIFY changed)
    Q_PROPERTY(bool hasTrack READ hasTrack NOTIFY changed)
    Q_PROPERTY(QString label READ label NOTIFY changed)
    Q_PROPERTY(QString qualityIcon READ qualityIcon NOTIFY changed)

public:
    using QObject::QObject;
    MusicProvider* music() const { return m_music; }
    void setMusic(MusicProvider* music);
    QString placeholder() const { return m_placeholder; }
    void setPlaceholder(const QString& text);
    bool hasTrack() const;
    QString label() const;
    QString qualityIcon() const;

signals:
    void changed();

private:
    QPointer<MusicProvider> m_music;
    QString m_placeholder;
};
