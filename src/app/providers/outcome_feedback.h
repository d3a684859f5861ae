#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include <QString>

class ToastUtils;

// The one road from an outcome to what the user reads: a failure's own
// message, else a text for its kind. A cancellation without a message is the
// app's own doing (the owner went away) and stays silent; success says nothing.
namespace OutcomeFeedback {
APP_EXPORT QString textOf(OutcomeKind kind, const QString& message);

template <class T>
QString textOf(const Outcome<T>& outcome) {
    return outcome.ok() ? QString() : textOf(outcome.kind(), outcome.message());
}

// What a player control shows for its outcome: the control's own text
// (`controlText`, the screen's wording) for a failure worth telling, nothing
// for a success or a silent cancellation; the failure's text when the control
// has none.
template <class T>
QString controlText(const Outcome<T>& outcome, const QString& controlText) {
    const QString own = textOf(outcome);
    if (own.isEmpty()) return {};
    return controlText.isEmpty() ? own : controlText;
}

// A failure's kind and message for the log.
APP_EXPORT QString reasonForLog(OutcomeKind kind, const QString& message);
template <class T>
QString reasonForLog(const Outcome<T>& outcome) {
    return reasonForLog(outcome.kind(), outcome.message());
}

// Shows the failure's text as a toast; false when there was nothing to say.
APP_EXPORT bool showFailure(ToastUtils& toasts, OutcomeKind kind, const QString& message);

template <class T>
bool show(ToastUtils& toasts, const Outcome<T>& outcome) {
    return !outcome.ok() && showFailure(toasts, outcome.kind(), outcome.message());
}
}  // namespace OutcomeFeedback
