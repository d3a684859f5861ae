#pragma once
#include "app_export.h"
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <memory>
#include <qqmlregistration.h>

class Clock;

class ClockTimer;

// How a bottom sheet hands its value back: only a chosen value is delivered,
// never a dismissal; a value that waits for the closing animation (so the
// caller can open the next sheet) is dropped when the caller leaves first.
class APP_EXPORT SheetResolution : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool pending READ pending NOTIFY pendingChanged)

public:
    explicit SheetResolution(QObject* parent = nullptr);
    explicit SheetResolution(Clock& clock, QObject* parent = nullptr);
    ~SheetResolution() override;

    bool pending() const { return m_timer != nullptr; }

    // The sheet opened: whatever an earlier opening chose is forgotten.
    Q_INVOKABLE void opened();
    // An entry was chosen; it is delivered once the sheet has closed.
    Q_INVOKABLE void choose(const QVariant& value, int delayMs = 0);
    // The sheet closed, by a choice or a dismissal.
    Q_INVOKABLE void closed();
    // The calling screen left: nothing is delivered any more.
    Q_INVOKABLE void abandon();

signals:
    void resolved(const QVariant& value);
    void pendingChanged();

private:
    void deliver(quint64 generation);
    void dropTimer();

    Clock& m_clock;
    quint64 m_generation = 0;
    bool m_chosen = false;
    QVariant m_value;
    int m_delayMs = 0;
    std::unique_ptr<ClockTimer> m_timer;
};
