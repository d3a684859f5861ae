#pragma once
#include "app_export.h"
#include <QObject>
#include <QStringList>
#include <memory>
#include <qqmlregistration.h>

class Clock;
class QQmlEngine;
class QJSEngine;

// Renders a toast's text in the user's language. The UI text gate implements
// it one floor up; the root hands it over, so this floor never includes it.
class APP_EXPORT ToastTextGate {
public:
    virtual ~ToastTextGate() = default;
    virtual QString localize(const QString& text) const = 0;
};

// The one short-message toast. Toasts are not queued: each call shows its
// own box (the overlay stacks `messages`) and its own timer removes it.
class APP_EXPORT ToastUtils : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QStringList messages READ messages NOTIFY messagesChanged)

public:
    static constexpr qint64 kDefaultDurationMs = 2'000;

    explicit ToastUtils(Clock& clock, QObject* parent = nullptr);
    ~ToastUtils() override;
    static ToastUtils* create(QQmlEngine*, QJSEngine*);

    // Every text shown from now on passes the gate: device and service texts
    // arrive in Chinese whatever the user's language. Without one, as given.
    void setTextGate(std::unique_ptr<ToastTextGate> gate);

    // The messages on screen now, oldest first.
    QStringList messages() const;
    Q_INVOKABLE void show(const QString& message, qint64 durationMs = kDefaultDurationMs);

signals:
    void messagesChanged();

private:
    struct Toast {
        quint64 id;
        QString message;
    };
    Clock& m_clock;
    std::unique_ptr<ToastTextGate> m_gate;
    QList<Toast> m_toasts;
    quint64 m_nextId = 0;
};
