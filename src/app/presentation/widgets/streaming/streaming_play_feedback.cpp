#include "presentation/widgets/streaming/streaming_play_feedback.h"
#include "core/async/clock.h"
#include "core/log/log_categories.h"
#include "presentation/widgets/streaming/streaming_failure_text.h"
#include "providers/locale_provider.h"
#include "providers/toast_utils.h"
#include <algorithm>
#include <vector>

namespace {
// Every live feedback, and the count their begins and words are ordered by. GUI thread only.
std::vector<const StreamingPlayFeedback*>& liveFeedbacks() {
    static std::vector<const StreamingPlayFeedback*> live;
    return live;
}
quint64 nextMoment() {
    static quint64 moment = 0;
    return ++moment;
}
}  // namespace

StreamingPlayFeedback::StreamingPlayFeedback(Clock& clock, QObject* parent) : QObject(parent), m_clock(&clock) {
    liveFeedbacks().push_back(this);
}

StreamingPlayFeedback::~StreamingPlayFeedback() { std::erase(liveFeedbacks(), this); }

void StreamingPlayFeedback::sayIn(ToastUtils& toasts, LocaleProvider& locale) {
    setLocaleName(locale.localeName());
    connect(&locale, &LocaleProvider::localeChanged, this, [this, &locale] { setLocaleName(locale.localeName()); });
    connect(this, &StreamingPlayFeedback::failed, &toasts, [&toasts](const QString& text) { toasts.show(text); });
}

QString StreamingPlayFeedback::markFor(const QString& id) const {
    if (id.isEmpty()) return QStringLiteral("idle");
    if (id == m_pendingId) return QStringLiteral("preparing");
    if (id == m_playingId) return QStringLiteral("playing");
    return QStringLiteral("idle");
}

quint64 StreamingPlayFeedback::begin(const QString& id) {
    m_pendingId = id;
    m_beganAt = nextMoment();
    m_playingId.clear();
    // A timer of the clock in use now: a test's fake clock runs the window out when it advances.
    m_limit = m_clock->createTimer(this);
    m_limit->setSingleShot(true);
    const quint64 token = ++m_token;
    connect(m_limit.get(), &ClockTimer::timeout, this, [this, token] {
        if (token != m_token || m_pendingId.isEmpty()) return;
        qCInfo(lcStreaming).noquote() << QStringLiteral("[StreamingPlayFeedback] no word from the player on ") + m_pendingId;
        end(Failure{OutcomeKind::Timeout, {}});
    });
    m_limit->start(kPendingLimitMs);
    emit changed();
    return token;
}

void StreamingPlayFeedback::sent(quint64 token) {
    if (token == m_token && !m_pendingId.isEmpty() && m_limit) m_limit->start(kPendingLimitMs);
}

bool StreamingPlayFeedback::settle(quint64 token, const Failure* failure) {
    // Overtaken by a newer tap, or the window already ran out and said so.
    if (token != m_token || m_pendingId.isEmpty()) return false;
    if (failure && failure->kind != OutcomeKind::Cancelled) end(*failure);
    return true;
}

void StreamingPlayFeedback::drop(quint64 token) {
    if (token != m_token || m_pendingId.isEmpty()) return;
    if (m_limit) m_limit->stop();
    m_pendingId.clear();
    ++m_token;
    emit changed();
}

void StreamingPlayFeedback::followPlayer(const QString& playingSongId) {
    if (!m_pendingId.isEmpty() && playingSongId == m_pendingId) {
        if (m_limit) m_limit->stop();
        qCInfo(lcStreaming).noquote() << QStringLiteral("[StreamingPlayFeedback] the player plays ") + m_pendingId;
        m_playingId = std::exchange(m_pendingId, {});
        emit changed();
        return;
    }
    // Something else plays now: a mark of an earlier tap goes.
    if (!m_playingId.isEmpty() && playingSongId != m_playingId) {
        m_playingId.clear();
        emit changed();
    }
}

bool StreamingPlayFeedback::saidElsewhere() const {
    return std::ranges::any_of(liveFeedbacks(), [this](const StreamingPlayFeedback* other) {
        return other != this && other->m_saidId == m_pendingId && other->m_saidAt > m_beganAt;
    });
}

void StreamingPlayFeedback::end(const Failure& failure) {
    qCInfo(lcStreaming).noquote() << QStringLiteral("[StreamingPlayFeedback] play of %1 ended: %2")
                                         .arg(m_pendingId, StreamingFailureText::keyFor(failure.kind));
    if (m_limit) m_limit->stop();
    const bool said = saidElsewhere();
    if (!said) {
        m_saidId = m_pendingId;
        m_saidAt = nextMoment();
    }
    m_pendingId.clear();
    ++m_token;
    emit changed();
    if (said) return;
    emit failed(failure.kind == OutcomeKind::Timeout
                    ? StreamingFailureText::catalogueText(QStringLiteral("streamingPlayNotStarted"), m_localeName)
                    : StreamingFailureText::playMessage(failure, m_localeName, m_signInKey));
}
#include "moc_streaming_play_feedback.cpp"
