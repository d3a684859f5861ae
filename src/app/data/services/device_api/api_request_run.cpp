#include "data/services/device_api/api_request_run.h"
#include "core/json/json_entry_count.h"
#include "core/common/bounded_read.h"
#include "core/async/clock.h"
#include <QFutureWatcher>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QtConcurrent>

namespace {

// Errors Qt raises only to echo an HTTP error status; the status itself decides those replies.
bool isStatusEchoError(QNetworkReply::NetworkError error) {
    switch (error) {
    case QNetworkReply::ContentAccessDenied:
    case QNetworkReply::ContentOperationNotPermittedError:
    case QNetworkReply::ContentNotFoundError:
    case QNetworkReply::AuthenticationRequiredError:
    case QNetworkReply::ContentConflictError:
    case QNetworkReply::ContentGoneError:
    case QNetworkReply::UnknownContentError:
    case QNetworkReply::ProtocolInvalidOperationError:
    case QNetworkReply::InternalServerError:
    case QNetworkReply::OperationNotImplementedError:
    case QNetworkReply::ServiceUnavailableError:
    case QNetworkReply::UnknownServerError:
        return true;
    default:
        return false;
    }
}

}  // namespace

ApiError::Kind ApiRequestRun::errorKindFor(QNetworkReply::NetworkError error, bool requestSent) {
    switch (error) {
    case QNetworkReply::NoError:
        return ApiError::Kind::None;
    case QNetworkReply::OperationCanceledError:
        return ApiError::Kind::Cancelled;
    case QNetworkReply::TimeoutError:
        return requestSent ? ApiError::Kind::ReceiveTimeout : ApiError::Kind::ConnectTimeout;
    case QNetworkReply::SslHandshakeFailedError:
        return ApiError::Kind::BadCertificate;
    default:
        break;
    }
    // Below 200 the link itself failed (refused, reset, host or proxy errors);
    // content, protocol and server errors are of no such kind.
    return error < 200 ? ApiError::Kind::Connection : ApiError::Kind::Unknown;
}

ApiRequestRun::ApiRequestRun(Clock& clock, const ApiRequest& request, const QNetworkRequest& networkRequest,
                             QObject* parent)
    : QObject(parent), m_clock(clock), m_request(request), m_networkRequest(networkRequest) {
    m_result.url = networkRequest.url();
    m_phaseTimer = m_clock.createTimer(this);
    m_phaseTimer->setSingleShot(true);
    connect(m_phaseTimer.get(), &ClockTimer::timeout, this, &ApiRequestRun::onPhaseTimeout);
    m_deadlineTimer = m_clock.createTimer(this);
    m_deadlineTimer->setSingleShot(true);
    connect(m_deadlineTimer.get(), &ClockTimer::timeout, this, &ApiRequestRun::onDeadline);
    if (m_request.overallTimeoutMs > 0) {
        m_overallTimer = m_clock.createTimer(this);
        m_overallTimer->setSingleShot(true);
        connect(m_overallTimer.get(), &ClockTimer::timeout, this, &ApiRequestRun::onOverallTimeout);
        m_overallTimer->start(m_request.overallTimeoutMs);
    }
    connect(m_request.cancelToken.notifier(), &CancelTokenState::cancelledNow, this, &ApiRequestRun::onCancelled);
    if (m_request.cancelToken.isCancelled()) onCancelled();
}

ApiRequestRun::~ApiRequestRun() {
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

void ApiRequestRun::start(QNetworkAccessManager& network) {
    if (m_done || m_started) return;
    m_started = true;
    const QByteArray method = m_request.method.toUpper();
    if (method == "GET") m_reply = network.get(m_networkRequest);
    else if (method == "POST") m_reply = network.post(m_networkRequest, m_request.body);
    else if (method == "PUT") m_reply = network.put(m_networkRequest, m_request.body);
    else if (method == "DELETE" && m_request.body.isEmpty()) m_reply = network.deleteResource(m_networkRequest);
    else m_reply = network.sendCustomRequest(m_networkRequest, method, m_request.body);
    // Qt reads no further ahead than this, so a body that never ends cannot fill memory.
    m_reply->setReadBufferSize(kReadBufferBytes);

    connect(m_reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64) {
        if (m_phase == Phase::Connecting && sent > 0) armPhase(Phase::Sending);
    });
    connect(m_reply, &QNetworkReply::requestSent, this, [this] { armPhase(Phase::Receiving); });
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &ApiRequestRun::onMetaData);
    connect(m_reply, &QNetworkReply::readyRead, this, &ApiRequestRun::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &ApiRequestRun::onFinished);
    armPhase(Phase::Connecting);
}

void ApiRequestRun::abandon(const QString& reason) {
    finish(ApiError::make(ApiError::Kind::Cancelled, reason));
}

void ApiRequestRun::armPhase(Phase phase) {
    if (m_done) return;
    if (phase != Phase::Connecting && m_phase == Phase::Connecting) armDeadline();
    m_phase = phase;
    const int ms = phase == Phase::Connecting ? m_request.connectTimeoutMs
                   : phase == Phase::Sending  ? m_request.sendTimeoutMs
                                              : m_request.receiveTimeoutMs;
    if (ms > 0) m_phaseTimer->start(ms);
    else m_phaseTimer->stop();
}

void ApiRequestRun::armDeadline() {
    // Once connected, sending and receiving together get their two budgets and
    // no more: the per-chunk receive time-out alone restarts on every byte.
    // A chunk stream (onChunk) is long-lived by design: it ends on its own
    // terminal event, its receive time-out still bounds each silent gap.
    if (m_request.overallTimeoutMs > 0 || m_request.onChunk) return;
    const qint64 ms = qint64(qMax(0, m_request.sendTimeoutMs)) + qMax(0, m_request.receiveTimeoutMs);
    if (ms > 0) m_deadlineTimer->start(ms);
}

void ApiRequestRun::onPhaseTimeout() {
    switch (m_phase) {
    case Phase::Connecting:
        finish(ApiError::make(ApiError::Kind::ConnectTimeout,
                              QStringLiteral("connection timeout after %1 ms").arg(m_request.connectTimeoutMs)));
        break;
    case Phase::Sending:
        finish(ApiError::make(ApiError::Kind::SendTimeout,
                              QStringLiteral("send timeout after %1 ms").arg(m_request.sendTimeoutMs)));
        break;
    case Phase::Receiving:
        finish(ApiError::make(ApiError::Kind::ReceiveTimeout,
                              QStringLiteral("receive timeout after %1 ms").arg(m_request.receiveTimeoutMs)));
        break;
    }
}

void ApiRequestRun::onDeadline() {
    if (m_done) return;
    finish(ApiError::make(ApiError::Kind::ReceiveTimeout,
                          QStringLiteral("receive deadline passed after %1 ms")
                              .arg(qint64(m_request.sendTimeoutMs) + m_request.receiveTimeoutMs)));
}

void ApiRequestRun::onOverallTimeout() {
    if (m_done) return;
    const QString message = !m_headersRead && !m_request.headerTimeoutMessage.isEmpty()
                                ? m_request.headerTimeoutMessage
                                : m_request.overallTimeoutMessage;
    if (!m_request.overallTimeoutCancelReason.isEmpty() && !m_request.cancelToken.isCancelled()) {
        // Cancelling the token would report a cancellation; the time-out wins.
        m_done = true;
        m_request.cancelToken.cancel(m_request.overallTimeoutCancelReason);
        m_done = false;
    }
    finish(ApiError::make(ApiError::Kind::Timeout,
                          message.isEmpty() ? QStringLiteral("timeout after %1 ms").arg(m_request.overallTimeoutMs)
                                            : message));
}

void ApiRequestRun::onCancelled() {
    finish(ApiError::make(ApiError::Kind::Cancelled, m_request.cancelToken.reason()));
}

void ApiRequestRun::readHeaders() {
    if (m_headersRead || !m_reply) return;
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) return;
    m_headersRead = true;
    m_result.status = status.toInt();
    for (const auto& pair : m_reply->rawHeaderPairs()) m_result.headers.append(pair);
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    m_result.announcedLength = length.isValid() ? length.toLongLong() : -1;
    if (m_result.announcedLength < 1) m_result.announcedLength = -1;
    if (m_request.onHeaders) m_request.onHeaders(m_result);
}

bool ApiRequestRun::statusAccepted() const {
    return m_result.status >= 200 && m_result.status < m_request.acceptStatusBelow;
}

void ApiRequestRun::onMetaData() {
    readHeaders();
    if (m_phase == Phase::Receiving) armPhase(Phase::Receiving);
}

// Hands one piece of the body on; false when the request has ended.
bool ApiRequestRun::takeChunk(const QByteArray& chunk) {
    if (chunk.isEmpty()) return true;
    if (m_result.announcedLength > 0 && m_bodyBytes + chunk.size() > m_result.announcedLength)
        return takeChunk(chunk.left(m_result.announcedLength - m_bodyBytes));
    m_bodyBytes += chunk.size();
    if (m_request.onChunk && statusAccepted()) {
        if (!m_request.onChunk(chunk)) {
            finish(ApiError::make(ApiError::Kind::Cancelled, QStringLiteral("stopped by the reader")));
            return false;
        }
        return !m_done;
    }
    if (m_request.maxBodyBytes > 0 && m_result.body.size() + chunk.size() > m_request.maxBodyBytes) {
        finish(ApiError::make(ApiError::Kind::Format, QStringLiteral("响应体过大: received=%1, limit=%2")
                                                          .arg(m_result.body.size() + chunk.size())
                                                          .arg(m_request.maxBodyBytes)));
        return false;
    }
    m_result.body += chunk;
    return true;
}

void ApiRequestRun::onReadyRead() {
    if (m_done || !m_reply) return;
    readHeaders();
    // New bytes of a stream wait for the slice already queued.
    if (m_request.onChunk && m_drainQueued) return;
    QPointer<ApiRequestRun> self(this);
    while (m_reply && !m_done && m_reply->bytesAvailable() > 0) {
        const QByteArray chunk = BoundedRead::atMost(*m_reply, m_request.onChunk ? kStreamSliceBytes : kReadBufferBytes);
        if (chunk.isEmpty()) break;
        armPhase(Phase::Receiving);
        if (!takeChunk(chunk)) return;
        if (m_request.onProgress) m_request.onProgress(m_bodyBytes);
        if (!self || m_done) return;
        // A stream's reader gets one slice per turn of the event loop: a
        // backlog never holds the GUI thread longer than one slice.
        if (m_request.onChunk && m_reply->bytesAvailable() > 0) {
            if (!m_drainQueued) {
                m_drainQueued = true;
                // A zero timer, not a posted call: posted calls chain within
                // one pass of the loop, a timer lets input and painting in.
                QTimer::singleShot(0, this, [this] {
                    m_drainQueued = false;
                    onReadyRead();
                });
            }
            return;
        }
    }
    // The announced length ends the read even if the peer keeps the socket open.
    if (m_result.announcedLength > 0 && m_bodyBytes >= m_result.announcedLength) finishWithStatus();
}

void ApiRequestRun::finishWithStatus() {
    if (!statusAccepted()) {
        ApiError e = ApiError::make(ApiError::Kind::BadResponse,
                                    QStringLiteral("HTTP %1").arg(m_result.status), m_result.status);
        e.body = m_result.body;
        finish(e);
        return;
    }
    if (!m_request.onChunk && m_result.body.size() >= kBackgroundDecodeBytes) {
        decodeThenFinish();
        return;
    }
    if (!m_request.onChunk && m_request.maxEntries > 0 && JsonEntryCount::exceeds(m_result.body, m_request.maxEntries)) {
        refuseEntries();
        return;
    }
    finish({});
}

void ApiRequestRun::refuseEntries() {
    m_result.body.clear();
    m_result.decodedJson.reset();
    finish(ApiError::make(ApiError::Kind::Format,
                          QStringLiteral("响应条目过多: limit=%1").arg(m_request.maxEntries)));
}

void ApiRequestRun::decodeThenFinish() {
    // The phase timers no longer apply; the reply is complete.
    m_phaseTimer->stop();
    m_deadlineTimer->stop();
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->deleteLater();
        m_reply = nullptr;
    }
    const quint64 generation = ++m_decodeGeneration;
    m_transformTimer = m_clock.createTimer(this);
    m_transformTimer->setSingleShot(true);
    connect(m_transformTimer.get(), &ClockTimer::timeout, this, [this] {
        finish(ApiError::make(ApiError::Kind::Timeout,
                              QStringLiteral("transform timeout after %1 ms").arg(kTransformTimeoutMs)));
    });
    m_transformTimer->start(kTransformTimeoutMs);
    // Counted before it is parsed, off the GUI thread: nothing when it holds too many entries.
    auto* watcher = new QFutureWatcher<std::optional<QJsonValue>>(this);
    connect(watcher, &QFutureWatcher<std::optional<QJsonValue>>::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        if (m_done || generation != m_decodeGeneration) return;
        std::optional<QJsonValue> decoded = watcher->result();
        if (!decoded) {
            refuseEntries();
            return;
        }
        m_result.decodedJson = std::move(*decoded);
        finish({});
    });
    watcher->setFuture(QtConcurrent::run([body = m_result.body, maxEntries = m_request.maxEntries]() -> std::optional<QJsonValue> {
        if (maxEntries > 0 && JsonEntryCount::exceeds(body, maxEntries)) return std::nullopt;
        return ApiReply::decodeJson(body);
    }));
}

void ApiRequestRun::onFinished() {
    if (m_done || !m_reply) return;
    readHeaders();
    if (m_reply->bytesAvailable() > 0) {
        QPointer<ApiRequestRun> self(this);
        onReadyRead();
        if (!self || m_done || !m_reply) return;
        // A stream drains its rest slice by slice before the end is taken.
        if (m_reply->bytesAvailable() > 0) {
            QTimer::singleShot(0, this, &ApiRequestRun::onFinished);
            return;
        }
    }
    const QNetworkReply::NetworkError networkError = m_reply->error();
    if (!m_headersRead) {
        finish(ApiError::make(errorKindFor(networkError, requestSent()), m_reply->errorString()));
        return;
    }
    if (m_result.announcedLength > 0 && m_bodyBytes < m_result.announcedLength) {
        finish(ApiError::make(ApiError::Kind::Format, QStringLiteral("%1: received=%2, expected=%3")
                                                          .arg(m_request.incompleteBodyLabel)
                                                          .arg(m_bodyBytes)
                                                          .arg(m_result.announcedLength)));
        return;
    }
    // Any error after the headers (a broken link, a failed decompression) fails
    // the request; only Qt's echo of an error status is left to the status check.
    if (networkError != QNetworkReply::NoError && !(m_result.status >= 400 && isStatusEchoError(networkError))) {
        finish(ApiError::make(errorKindFor(networkError, true), m_reply->errorString()));
        return;
    }
    finishWithStatus();
}

void ApiRequestRun::finish(const ApiError& error) {
    if (m_done) return;
    m_done = true;
    m_phaseTimer->stop();
    m_deadlineTimer->stop();
    if (m_overallTimer) m_overallTimer->stop();
    if (m_transformTimer) m_transformTimer->stop();
    m_result.error = error;
    if (m_result.error.isError()) m_result.error.requestWritten = requestSent();
    if (m_result.error.isError() && m_result.error.status == 0 && m_headersRead &&
        m_result.error.kind == ApiError::Kind::BadResponse)
        m_result.error.status = m_result.status;
    if (m_reply) {
        m_reply->disconnect(this);
        // A reply whose body is all in, or that Qt already failed, ends by
        // itself: its error and finished are already queued, and aborting it
        // now would make Qt set a second error when they arrive.
        const bool bodyComplete = m_result.announcedLength > 0 && m_bodyBytes >= m_result.announcedLength;
        if (!m_reply->isFinished() && !bodyComplete && m_reply->error() == QNetworkReply::NoError) m_reply->abort();
        m_reply->deleteLater();
        m_reply = nullptr;
    }
    emit done();
}
#include "moc_api_request_run.cpp"
