/*
 * Moves a place from one pending-play feedback to another, carrying its failure, destruction and
 * language links to a shared one, and returns the one now in use.
 */
#include "presentation/widgets/streaming/streaming_feedback_share.h"
#include "presentation/widgets/streaming/streaming_play_feedback.h"

StreamingPlayFeedback* StreamingFeedbackShare::share(StreamingPlayFeedback* current, StreamingPlayFeedback* service) const {
    StreamingPlayFeedback* next = service ? service : own;
    if (next == current) return current;
    // The place links its own feedback itself, once, so that link must survive here.
    if (current != own) QObject::disconnect(current, nullptr, place, nullptr);
    if (next == own) return next;
    QObject::connect(next, &StreamingPlayFeedback::failed, place, [page = place, say = say](const QString& text, QObject* from) {
        if (from == page) say(text);
    });
    QObject::connect(next, &QObject::destroyed, place, fallBack);
    if (!localeName.isEmpty()) next->setLocaleName(localeName);
    return next;
}
