/*
 * Cancels once for all copies of a token: the first call stores its reason before it signals, and
 * later calls change nothing.
 */
#include "core/async/cancel_token.h"

CancelToken::CancelToken() : d(std::make_shared<CancelTokenState>()) {}

void CancelToken::cancel(const QString& reason) {
    if (d->cancelled) return;
    d->cancelled = true;
    d->reason = reason;
    emit d->cancelledNow();
}

QString CancelToken::reason() const {
    return d->reason.isEmpty() ? QStringLiteral("请求被取消") : d->reason;
}
#include "moc_cancel_token.cpp"
