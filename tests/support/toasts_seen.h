#pragma once
#include "providers/toast_utils.h"
#include <QObject>
#include <QStringList>

// Every toast the app shows from now on, however short it stays on screen;
// those already showing are left out. Stops listening when it goes.
class ToastsSeen {
public:
    explicit ToastsSeen(ToastUtils& toasts) : m_toasts(toasts), m_before(toasts.messages()) {
        m_watch = QObject::connect(&toasts, &ToastUtils::messagesChanged, [this] {
            for (const QString& m : m_toasts.messages())
                if (!m_before.contains(m) && !m_seen.contains(m)) m_seen << m;
        });
    }
    ~ToastsSeen() { QObject::disconnect(m_watch); }
    ToastsSeen(const ToastsSeen&) = delete;
    ToastsSeen& operator=(const ToastsSeen&) = delete;

    const QStringList& seen() const { return m_seen; }

private:
    ToastUtils& m_toasts;
    QStringList m_before;
    QStringList m_seen;
    QMetaObject::Connection m_watch;
};
