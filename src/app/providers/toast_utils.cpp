/*
 * Shows short messages side by side, each with its own id and its own timer that takes it off the
 * list again. The messages property is rebuilt from that list on every read.
 */
#include "providers/toast_utils.h"
#include "core/async/clock.h"
#include "my_app.h"
#include <QQmlEngine>

ToastUtils::ToastUtils(Clock& clock, QObject* parent) : QObject(parent), m_clock(clock) {}

ToastUtils::~ToastUtils() = default;

void ToastUtils::setTextGate(std::unique_ptr<ToastTextGate> gate) { m_gate = std::move(gate); }

ToastUtils* ToastUtils::create(QQmlEngine*, QJSEngine*) { return MyApp::forQml(&MyApp::toasts); }

QStringList ToastUtils::messages() const {
    QStringList out;
    for (const auto& t : m_toasts) out.append(t.message);
    return out;
}

void ToastUtils::show(const QString& message, qint64 durationMs) {
    const quint64 id = m_nextId++;
    // The text is localised once, here, so a gate set later does not alter toasts already shown.
    m_toasts.append({id, m_gate ? m_gate->localize(message) : message});
    emit messagesChanged();
    m_clock.singleShot(durationMs, this, [this, id] {
        // Found by id because positions shift and texts may repeat: if toast 1 expires before
        // toast 0, index 1 no longer exists.
        if (m_toasts.removeIf([id](const Toast& t) { return t.id == id; })) emit messagesChanged();
    });
}
#include "moc_toast_utils.cpp"
