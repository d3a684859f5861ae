#include "data/services/device_api/api_request_run.h"
#include "core/async/clock.h"
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

ApiError::Kind kindOf(QNetworkReply::NetworkError error) {
    switch (error) {
    case QNetworkReply::SslHandshakeFailedError:
        return ApiError::Kind::BadCertificate;
    case QNetworkReply::TimeoutError:
        return ApiError::Kind::ConnectTimeout;
    case QNetworkReply::ProtocolFailure:
    case QNetworkReply::ProtocolUnknownError:
    case QNetworkReply::UnknownContentError:
        return ApiError::Kind::Unknown;
    default:
        return ApiError::Kind::Connection;
    }
}

}  // namespace

ApiRequestRun::ApiRequestRun(QNetworkAccessManager& network, Clock& clock, const ApiRequest& request,
                             const QNetworkRequest& networkRequest, QObject* parent)
    : QObject(parent), m_clock(clock), m_request(request) {
    m_result.url = networkRequest.url();
    m_phaseTimer = m_clock.createTimer(this);
    m_phaseTimer->setSingleShot(true);
    connect(m_phaseTimer.get(), &ClockTimer::timeout, this, &ApiRequestRun::onPhaseTimeout);
    if (m_request.overallTimeoutMs > 0) {
        m_overallTimer = m_clock.createTimer(this);
        m_overallTimer->setSingleShot(true);
        connect(m_overallTimer.get(), &ClockTimer::timeout, this, &ApiRequestRun::onOverallTimeout);
        m_overallTimer->start(m_request.overallTimeoutMs);
    }
    connect(m_request.cancelToken.notifier(), &CancelTokenState::cancelledNow, this, &ApiRequestRun::onCancelled);

    const QByteArray method = m_request.method.toUpper();
    if (method == "GET") m_reply = network.get(networkRequest);
    else if (method == "POST") m_reply = network.post(networkRequest, m_request.body);
    else if (method == "PUT") m_reply = network.put(networkRequest, m_request.body);
    else if (method == "DELETE" && m_request.body.isEmpty()) m_reply = network.deleteResource(networkRequest);
    else m_reply = network.sendCustomRequest(networkRequest, method, m_request.body);

    connect(m_reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64) {
        if (m_phase == Phase::Connecting && sent > 0) armPhase(Phase::Sending);
    });
    connect(m_reply, &QNetworkReply::requestSent, this, [this] { armPhase(Phase::Receiving); });
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &ApiRequestRun::onMetaData);
    connect(m_reply, &QNetworkReply::readyRead, this, &ApiRequestRun::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &ApiRequestRun::onFinished);
    armPhase(Phase::Connecting);
}

ApiRequestRun::~ApiRequestRun() {
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

void ApiRequestRun::armPhase(Phase phase) {
    if (m_done) return;
    m_phase = phase;
    const int ms = phase == Phase::Connecting ? m_request.connectTimeoutMs
                   : phase == Phase::Sending  ? m_request.sendTimeoutMs
                                              : m_request.receiveTimeoutMs;
    if (ms > 0) m_phaseTimer->start(ms);
    else m_phaseTimer->stop();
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
}

void ApiRequestRun::onMetaData() {
    readHeaders();
    if (m_phase == Phase::Receiving) armPhase(Phase::Receiving);
}

void ApiRequestRun::onReadyRead() {
    if (m_done || !m_reply) return;
    readHeaders();
    const QByteArray chunk = m_reply->readAll();
    if (chunk.isEmpty()) return;
    m_result.body += chunk;
    armPhase(Phase::Receiving);
    if (m_request.onProgress) m_request.onProgress(m_result.body.size());
    if (m_request.maxBodyBytes > 0 && m_result.body.size() > m_request.maxBodyBytes) {
        finish(ApiError::make(ApiError::Kind::Format,
                              QStringLiteral("响应体过大: received=%1, limit=%2")
                                  .arg(m_result.body.size())
                                  .arg(m_request.maxBodyBytes)));
        return;
    }
    // The announced length ends the read even if the peer keeps the socket open.
    if (m_result.announcedLength > 0 && m_result.body.size() >= m_result.announcedLength) {
        m_result.body.truncate(m_result.announcedLength);
        finishWithStatus();
    }
}

void ApiRequestRun::finishWithStatus() {
    if (m_result.status >= m_request.acceptStatusBelow || m_result.status < 200) {
        ApiError e = ApiError::make(ApiError::Kind::BadResponse,
                                    QStringLiteral("HTTP %1").arg(m_result.status), m_result.status);
        e.body = m_result.body;
        finish(e);
        return;
    }
    finish({});
}

void ApiRequestRun::onFinished() {
    if (m_done || !m_reply) return;
    readHeaders();
    const QByteArray rest = m_reply->readAll();
    if (!rest.isEmpty()) m_result.body += rest;
    if (m_result.announcedLength > 0 && m_result.body.size() > m_result.announcedLength)
        m_result.body.truncate(m_result.announcedLength);

    if (!m_headersRead) {
        finish(ApiError::make(kindOf(m_reply->error()), m_reply->errorString()));
        return;
    }
    if (m_result.announcedLength > 0 && m_result.body.size() < m_result.announcedLength) {
        finish(ApiError::make(ApiError::Kind::Format, QStringLiteral("%1: received=%2, expected=%3")
                                                          .arg(m_request.incompleteBodyLabel)
                                                          .arg(m_result.body.size())
                                                          .arg(m_result.announcedLength)));
        return;
    }
    const int networkError = m_reply->error();
    if (networkError > 0 && networkError < 200) {  // the link broke after the headers
        finish(ApiError::make(kindOf(m_reply->error()), m_reply->errorString()));
        return;
    }
    finishWithStatus();
}

void ApiRequestRun::finish(const ApiError& error) {
    if (m_done) return;
    m_done = true;
    m_phaseTimer->stop();
    if (m_overallTimer) m_overallTimer->stop();
    m_result.error = error;
    if (m_result.error.isError() && m_result.error.status == 0 && m_headersRead &&
        m_result.error.kind == ApiError::Kind::BadResponse)
        m_result.error.status = m_result.status;
    if (m_reply) {
        m_reply->disconnect(this);
        if (!m_reply->isFinished()) m_reply->abort();
        m_reply->deleteLater();
        m_reply = nullptr;
    }
    emit done();
}
