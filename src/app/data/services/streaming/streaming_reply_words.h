#pragma once
#include <QString>

// A player's reply message as words for the listener. Players answer an
// accepted request with a bare "success"; that says nothing the app's own
// confirmation does not, and is never shown raw.
namespace StreamingReplyWords {
inline bool isAcknowledgement(const QString& message) {
    const QString text = message.trimmed();
    return text.compare(QLatin1String("success"), Qt::CaseInsensitive) == 0;
}
// The trimmed message, or empty when it is only an acknowledgement.
inline QString shown(const QString& message) { return isAcknowledgement(message) ? QString() : message.trimmed(); }
}  // namespace StreamingReplyWords
