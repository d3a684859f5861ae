#pragma once
#include "app_export.h"
#include <QObject>
#include <QPointer>
#include <memory>
#include <qqmlregistration.h>

class Clock;

class ClockTimer;

// A row's pressed look that outlasts a quick tap: after the release it stays
// for the frame that release draws and 160 ms more, so a tap is seen. A new
// press keeps it (the older release no longer counts), a press that turns
// into a scroll or a hold ends it at once, and a row that takes no taps never
// looks pressed (one whose tap just made it stop keeps the hold it has).
// One hold serves a whole list: it names the row it holds, so a row built
// anew for the same entry (its state changed with the tap) shows it too.
class APP_EXPORT TapFeedbackHold : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(bool pressed READ pressed NOTIFY pressedChanged)
    // The entry pressed; empty while none is.
    Q_PROPERTY(QString pressedKey READ pressedKey NOTIFY pressedChanged)

public:
    static constexpr qint64 kHoldMs = 160;

    explicit TapFeedbackHold(QObject* parent = nullptr);
    explicit TapFeedbackHold(Clock& clock, QObject* parent = nullptr);
    ~TapFeedbackHold() override;

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool pressed() const { return m_pressed; }
    QString pressedKey() const { return m_pressed ? m_key : QString(); }

    Q_INVOKABLE void press(const QString& key = {});
    Q_INVOKABLE void release();
    Q_INVOKABLE void cancel();

signals:
    void enabledChanged();
    void pressedChanged();

private:
    void setPressed(bool pressed);
    void startHold(quint64 generation);

    Clock& m_clock;
    std::unique_ptr<ClockTimer> m_timer;
    bool m_enabled = true;
    bool m_pressed = false;
    QString m_key;
    quint64 m_generation = 0;
    quint64 m_timerGeneration = 0;
};
