#pragma once
#include "app_export.h"
#include "data/models/device/audio_port_capability.h"
#include "providers/device_audio_provider.h"
#include <QList>
#include <QObject>
#include <QString>
#include <QPointer>
#include <qqmlregistration.h>

// The audio route row of the now-playing page: the sound-processing entry,
// the current output port's icon and the AI encyclopedia entry. The icon
// follows the player's audio state: its current output and port list.
class APP_EXPORT PlayerAudioRouteController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DeviceAudioProvider* audio READ audio WRITE setAudio NOTIFY audioChanged REQUIRED)
    Q_PROPERTY(QString currentAudioOutput READ currentAudioOutput WRITE setCurrentAudioOutput NOTIFY outputChanged)
    Q_PROPERTY(OutputIcon outputIcon READ outputIcon NOTIFY outputChanged)
    Q_PROPERTY(QString outputIconUrl READ outputIconUrl NOTIFY outputChanged)
    Q_PROPERTY(double viewWidth MEMBER m_viewWidth WRITE setViewWidth NOTIFY geometryChanged)
    Q_PROPERTY(double viewHeight MEMBER m_viewHeight WRITE setViewHeight NOTIFY geometryChanged)
    Q_PROPERTY(double topInset MEMBER m_topInset WRITE setTopInset NOTIFY geometryChanged)
    Q_PROPERTY(double slotWidth READ slotWidth NOTIFY geometryChanged)
    Q_PROPERTY(double iconSize READ iconSize NOTIFY geometryChanged)

public:
    // What the centre shows: the port's own picture, the speaker glyph, or an empty box.
    enum class OutputIcon { Asset, SpeakerGlyph, Empty };
    Q_ENUM(OutputIcon)

    using QObject::QObject;

    DeviceAudioProvider* audio() const { return m_audio; }
    void setAudio(DeviceAudioProvider* audio);
    QString currentAudioOutput() const { return m_output; }
    void setCurrentAudioOutput(const QString& output);
    void setPorts(const QList<AudioPortCapability>& ports);

    OutputIcon outputIcon() const;
    QString outputIconUrl() const;
    // The picture could not be read: say so once and fall back to the glyph.
    Q_INVOKABLE void outputIconFailed();

    void setViewWidth(double width);
    void setViewHeight(double height);
    void setTopInset(double inset);
    double slotWidth() const;
    double iconSize() const;

signals:
    void audioChanged();
    void outputChanged();
    void geometryChanged();

private:
    void readAudio();

    QPointer<DeviceAudioProvider> m_audio;
    QString m_output;
    QList<AudioPortCapability> m_ports;
    bool m_assetFailed = false;
    double m_viewWidth = 402;
    double m_viewHeight = 874;
    double m_topInset = 0;
};
