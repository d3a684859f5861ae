/*
 * Follows one pending play at a time, from the tap to the player's report, a failure or the end of
 * its time window. `begin` gives out a token, and the later steps `sent`, `settle` and `drop` act
 * only while that token is current, so late answers fall away. While a page is sending the play, a
 * drop is only remembered and the page's answer decides the end.
 */
#include "presentation/widgets/streaming/streaming_play_feedback.h"
#include "core/async/clock.h"
#include "core/log/log_categories.h"
#include "presentation/widgets/streaming/streaming_failure_text.h"
#include "providers/locale_provider.h"
#include "providers/toast_utils.h"

StreamingPlayFeedback::StreamingPlayFeedback(Clock& clock, QObject* parent) : QObject(parent), m_clock(clock) {}

StreamingPlayFeedback::~StreamingPlayFeedback() = default;

// Meant to be called once per feedback: each call adds its own connections, and a second would
// show every toast twice. The toast is skipped when a page is named, since that page says the
// failure.
void StreamingPlayFeedback::sayIn(ToastUtils& toasts, LocaleProvider& locale) {
    setLocaleName(locale.localeName());
    connect(&locale, &LocaleProvider::localeChanged, this, [this, &locale] { setLocaleName(locale.localeName()); });
    connect(this, &StreamingPlayFeedback::failed, &toasts, [&toasts](const QString& text, QObject* page) {
        if (!page) toasts.show(text);
    });
}

QString StreamingPlayFeedback::markFor(const QString& id) const {
    if (id.isEmpty()) return QStringLiteral("idle");
    if (id == m_pendingId) return QStringLiteral("preparing");
    if (id == m_playingId) return QStringLiteral("playing");
    return QStringLiteral("idle");
}

quint64 StreamingPlayFeedback::begin(const QString& id, QObject* page) {
    m_pendingId = id;
    m_playingId.clear();
    m_page = page;
    m_sending = m_droppedWhileSending = false;
    // Replacing the pointer destroys the previous play's timer, so each play has a window of its
    // own.
    m_limit = m_clock.createTimer(this);
    m_limit->setSingleShot(true);
    // Incremented before use, so the first token is 1; `pends` treats 0 as no play.
    const quint64 token = ++m_token;
    connect(m_limit.get(), &ClockTimer::timeout, this, [this, token] {
        if (token != m_token || m_pendingId.isEmpty()) return;
        qCInfo(lcStreaming).noquote() << QStringLiteral("[StreamingPlayFeedback] no word from the player on ") + m_pendingId;
        end(Failure{OutcomeKind::Timeout, {}});
    });
    disconnect(m_pageGone);
    // A page that goes while it sends leaves no answer to wait for: a drop meanwhile ends the play now.
    if (page)
        m_pageGone = connect(page, &QObject::destroyed, this, [this, token] {
            if (token != m_token || !m_sending) return;
            // Without a drop the play stays pending, and the player's report or the window ends
            // it.
            const bool dropped = m_droppedWhileSending;
            m_sending = m_droppedWhileSending = false;
            if (dropped) endSilently();
        });
    m_limit->start(kPendingLimitMs);
    emit changed();
    return token;
}

void StreamingPlayFeedback::sent(quint64 token) {
    if (!pends(token)) return;
    // The window starts over: a play sent 8 seconds after its tap times out 38 seconds after the
    // tap, not 30.
    if (m_limit) m_limit->start(kPendingLimitMs);
    // With no page, or one already destroyed, there is no answer to wait for, so a later drop ends
    // the play at once.
    m_sending = !m_page.isNull();
}

quint64 StreamingPlayFeedback::pend(const QString& id) {
    // Only a play being sent is joined, and `id` is then not compared: the pending id stays the
    // one the page's tap began with.
    if (!m_sending || m_pendingId.isEmpty()) return begin(id);
    // The page's tap is this play: one pending play, one window, its page's words. Places that read
    // the play path's own keys of it look again.
    m_droppedWhileSending = false;
    emit changed();
    return m_token;
}

bool StreamingPlayFeedback::settle(quint64 token, const Failure* failure) {
    // Overtaken by a newer tap, or the window already ran out and said so.
    if (!pends(token)) return false;
    // Read and cleared before `end` or `endSilently` resets the flags. An accepted play that was
    // not dropped keeps its preparing mark until the player reports it, and so does a cancelled
    // one.
    const bool dropped = std::exchange(m_droppedWhileSending, false);
    m_sending = false;
    if (failure && failure->kind != OutcomeKind::Cancelled) end(*failure);
    else if (dropped) endSilently();
    return true;
}

void StreamingPlayFeedback::drop(quint64 token) {
    if (!pends(token)) return;
    if (m_sending) {
        m_droppedWhileSending = true;
        return;
    }
    endSilently();
}

void StreamingPlayFeedback::endSilently() {
    if (m_limit) m_limit->stop();
    m_pendingId.clear();
    m_sending = m_droppedWhileSending = false;
    // Makes the old token stale: after token 4 ends the counter is 5, so a late `settle(4)`
    // returns false.
    ++m_token;
    emit changed();
}

void StreamingPlayFeedback::followPlayer(const QString& playingSongId) {
    // Only the exact pending id counts. If A is pending and the player reports B, A goes on
    // waiting.
    if (!m_pendingId.isEmpty() && playingSongId == m_pendingId) {
        if (m_limit) m_limit->stop();
        qCInfo(lcStreaming).noquote() << QStringLiteral("[StreamingPlayFeedback] the player plays ") + m_pendingId;
        // Moving the id leaves the pending one empty, which makes `pends` false for the token
        // without raising the counter.
        m_playingId = std::exchange(m_pendingId, {});
        m_sending = m_droppedWhileSending = false;
        emit changed();
        return;
    }
    // Something else plays now: a mark of an earlier tap goes.
    if (!m_playingId.isEmpty() && playingSongId != m_playingId) {
        m_playingId.clear();
        emit changed();
    }
}

void StreamingPlayFeedback::end(const Failure& failure) {
    qCInfo(lcStreaming).noquote() << QStringLiteral("[StreamingPlayFeedback] play of %1 ended: %2")
                                         .arg(m_pendingId, StreamingFailureText::keyFor(failure.kind));
    // Read before `endSilently`, whose `changed` may lead a listener to begin another play and
    // replace `m_page`. The log line above likewise needs the pending id before it is cleared.
    QObject* page = m_page.data();
    endSilently();
    const QString unanswered = StreamingFailureText::unansweredPlayKey(failure);
    const QString text = !unanswered.isEmpty() ? StreamingFailureText::catalogueText(unanswered, m_localeName)
                                               : StreamingFailureText::playMessage(failure, m_localeName, m_signInKey);
    emit failed(text, page);
}
#include "moc_streaming_play_feedback.cpp"
