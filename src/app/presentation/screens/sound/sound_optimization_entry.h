#pragma once
#include "app_export.h"
#include <QObject>
#include <QPointer>
#include <qqmlregistration.h>

#include "providers/sound_processing_provider.h"

// The one way into the sound overview: ask the player first. A player that
// lacks the routes, or a query that fails, gets a notice instead of the page.
class APP_EXPORT SoundOptimizationEntry : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SoundProcessingProvider* sound READ sound WRITE setSound NOTIFY soundChanged REQUIRED)
    Q_PROPERTY(bool checking READ checking NOTIFY checkingChanged)

public:
    explicit SoundOptimizationEntry(QObject* parent = nullptr);

    SoundProcessingProvider* sound() const { return m_sound; }
    void setSound(SoundProcessingProvider* sound);
    bool checking() const { return m_checking; }

    // Answers with `openRequested` or `noticeRequested` (a catalogue key),
    // unless this entry (the screen that asked) is gone by then; a call
    // while one is being answered does nothing.
    Q_INVOKABLE void openIfSupported();

signals:
    void soundChanged();
    void checkingChanged();
    void openRequested();
    void noticeRequested(const QString& key);

private:
    QPointer<SoundProcessingProvider> m_sound;
    bool m_checking = false;
};
