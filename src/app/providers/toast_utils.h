#pragma once
#include "app_export.h"
#include <QObject>
#include <QStringList>
#include <qqmlregistration.h>

class Clock;
class QQmlEngine;
class QJSEngine;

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
    static ToastUtils* create(QQmlEngine*, QJSEngine*);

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
    QList<Toast> m_toasts;
    quint64 m_nextId = 0;
};
