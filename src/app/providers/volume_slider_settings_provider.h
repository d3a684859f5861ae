#pragma once
#include "app_export.h"
#include "providers/preference_write_feedback.h"
#include <QObject>
#include <qqmlregistration.h>

class PreferencesPlugin;
class QJSEngine;
class QQmlEngine;

// Whether the volume sliders move the device volume gradually.
class APP_EXPORT VolumeSliderSettingsProvider : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool enableGradualVolumeSliding READ enableGradualVolumeSliding WRITE setEnableGradualVolumeSliding
                   NOTIFY enableGradualVolumeSlidingChanged)

public:
    // `tell`: how the user hears that a choice was not stored.
    explicit VolumeSliderSettingsProvider(PreferencesPlugin& store, PreferenceWriteFeedback::Tell tell = {},
                                          QObject* parent = nullptr);
    static VolumeSliderSettingsProvider* create(QQmlEngine*, QJSEngine*);

    bool enableGradualVolumeSliding() const { return m_gradual; }
    // Memory changes first; a failed write is logged and memory kept.
    void setEnableGradualVolumeSliding(bool value);
    // Reads the stored value (absent: on); listeners hear about it always.
    Q_INVOKABLE void loadSettings();

signals:
    void enableGradualVolumeSlidingChanged();

private:
    PreferencesPlugin& m_store;
    PreferenceWriteFeedback::Tell m_tell;
    bool m_gradual = true;
};
