/*
 * Talks to a DAC through HTTP GET requests: it works out which endpoints to try, opens a control
 * session and long-polls for changed nodes. A session or notify call checks its host, builds a
 * path and query, and hands the URL to exchange, where the request is sent, capped, timed and
 * turned into text or a typed error; the XML helpers then read the status from that text. These
 * calls are coroutines that may still be suspended when the client goes, so they copy m_alive
 * before waiting and test it before they touch a member again. The pinned certificates are state
 * that requests share.
 */
#include "data/services/dac/dac_net_remote_client.h"
#include "data/services/dac/dac_net_remote_client_failures.h"
#include "core/async/async_latch.h"
#include "core/async/clock.h"
#include "core/log/log_categories.h"
#include "core/net/strict_url_query.h"
#include "data/services/dac/dac_net_remote_xml.h"
#include <QCryptographicHash>
#include <QHostAddress>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTcpSocket>
#include <memory>

namespace {
using Kind = DacNetRemoteError::Kind;

// Transport failures in our own words: Qt's texts quote the whole URL, query and PIN included.
DacNetRemoteError dacTransportError(QNetworkReply::NetworkError error) {
    // The kind chosen here steers the callers: DacEndpointFailure does not count socket, timeout
    // or tls as an answer, so a walk over several endpoints goes on to the next one. An error
    // without a case of its own keeps only Qt's number: OperationCanceledError gives "Network
    // error 5".
    switch (error) {
    case QNetworkReply::ConnectionRefusedError: return dacClientError(Kind::socket, QStringLiteral("Connection refused"));
    case QNetworkReply::HostNotFoundError: return dacClientError(Kind::socket, QStringLiteral("Host not found"));
    case QNetworkReply::TimeoutError: return dacClientError(Kind::timeout, QStringLiteral("Request timed out"));
    case QNetworkReply::RemoteHostClosedError: return dacClientError(Kind::socket, QStringLiteral("Connection closed by the DAC"));
    case QNetworkReply::SslHandshakeFailedError: return dacClientError(Kind::tls, QStringLiteral("TLS handshake failed"));
    default: return dacClientError(Kind::socket, QStringLiteral("Network error %1").arg(int(error)));
    }
}
// The session id of a CREATE_SESSION reply, or why there is none.
Expected<QString, DacNetRemoteError> dacSessionIdFrom(const QString& body) {
    using R = Expected<QString, DacNetRemoteError>;
    // Failures from here are of kind format or status, which DacEndpointFailure counts as an
    // answer, so a DAC that refuses the session ends the walk over endpoints. The status is tested
    // before the id, so a refusal is reported by its own status and not as a missing id.
    const auto status = DacNetRemoteXml::status(body);
    if (!status) return R::failure(dacClientError(Kind::format, status.error()));
    // An absent status is an empty optional, distinct from an unreadable reply: it fails the
    // comparison too and is shown as "null". The cut to 64 characters keeps a long reply out of
    // error messages and logs.
    if (status->value_or(QString()) != QLatin1String("FS_OK"))
        return R::failure(dacClientError(Kind::status, QStringLiteral("CREATE_SESSION status ") + status->value_or(QStringLiteral("null")).left(64)));
    const auto id = DacNetRemoteXml::simpleElement(body, QStringLiteral("sessionId"));
    if (!id) return R::failure(dacClientError(Kind::format, id.error()));
    if (!*id || (*id)->isEmpty()) return R::failure(dacClientError(Kind::status, QStringLiteral("Missing CREATE_SESSION sessionId")));
    return R::success(**id);
}

}  // namespace

DacNetRemoteClient::DacNetRemoteClient(QNetworkAccessManager& network, Clock& clock, QString pin)
    : m_network(network), m_clock(clock), m_pin(std::move(pin)) {}

// Suspended requests hold their own reference to this flag, so they can still read it once the
// client is destroyed.
DacNetRemoteClient::~DacNetRemoteClient() { *m_alive = false; }

QList<DacNetRemoteClient::Endpoint> DacNetRemoteClient::candidateEndpoints(int port,
                                                                           const std::optional<QString>& preferredScheme) {
    // The order is the order of attempts, and add drops repeats and ports below 1. Port 8080 with
    // "http" preferred gives http:8080, https:8080, https:443, http:80; port 80 with no preference
    // gives http:80, https:443.
    QList<Endpoint> out;
    auto add = [&out](const QString& scheme, int p) {
        const Endpoint e{scheme, p};
        if (p > 0 && !out.contains(e)) out << e;
    };
    if (preferredScheme && !preferredScheme->trimmed().isEmpty()) add(preferredScheme->trimmed(), port);
    const QString https = QStringLiteral("https"), http = QStringLiteral("http");
    if (port == 443) {
        add(https, 443);
        add(http, 80);
    } else if (port == 80) {
        add(http, 80);
        add(https, 443);
    } else {
        add(https, port);
        add(http, port);
        add(https, 443);
        add(http, 80);
    }
    return out;
}

QString DacNetRemoteClient::operationPath(const QString& basePath, const QString& operation) {
    QString base = basePath.trimmed();
    // One slash goes from each end and no more. A base of "/" is already empty after this step, so
    // it gives "/<operation>" without a doubled slash.
    if (base.startsWith(u'/')) base.remove(0, 1);
    if (base.endsWith(u'/')) base.chop(1);
    return base.isEmpty() ? u'/' + operation : u'/' + base + u'/' + operation;
}

bool DacNetRemoteClient::isAcceptableHost(const QString& host) {
    QHostAddress literal;
    // IP literals are settled here, which is what lets IPv6 through: its colons fit no label of
    // the name pattern below.
    if (literal.setAddress(host)) return literal.protocol() != QAbstractSocket::UnknownNetworkLayerProtocol;
    // A label has 1 to 63 characters, with a letter or digit at both ends and hyphens only between
    // them. The lookahead limits the whole name, a final dot included, to 253. So "my-dac.local"
    // passes, while "-dac" and "my_dac" fail.
    static const QRegularExpression name(
        QStringLiteral("^(?=.{1,253}$)[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?)*\\.?$"));
    return name.match(host).hasMatch();
}

// Expects a host that its caller has trimmed, since a space at either end makes a name fail. An
// empty optional means the host can be used.
std::optional<DacNetRemoteError> DacNetRemoteClient::checkHost(const QString& host) {
    if (host.isEmpty()) return dacClientError(Kind::invalidArgument, QStringLiteral("Missing DAC NetRemote host"));
    if (!isAcceptableHost(host)) return dacClientError(Kind::invalidArgument, QStringLiteral("Invalid DAC NetRemote host"));
    return std::nullopt;
}

QUrl DacNetRemoteClient::requestUrl(const Target& target, const QString& path,
                                    const QList<QPair<QString, QString>>& query) const {
    QUrl url;
    url.setScheme(target.endpoint.scheme);
    url.setHost(target.host);
    url.setPort(target.endpoint.port);
    // setPath's default DecodedMode would encode the percent signs again, turning %2F into %252F.
    url.setPath(path, QUrl::TolerantMode);  // node names arrive already encoded
    StrictUrlQuery q;
    // The pairs are a list and not a map because callers repeat keys, such as one "node" for each
    // name of a batch.
    for (const auto& [k, v] : query) q.add(k, v);
    return q.applyTo(url);
}

// A short TCP connect that spares createSessionEndpoint a full request to a dead port: four dead
// candidates cost at most 4 x 800 ms, against 4 x 4000 ms at the default request timeout.
QCoro::Task<bool> DacNetRemoteClient::isReachable(QString host, int port) const {
    auto socket = std::make_shared<QTcpSocket>();
    auto latch = AsyncLatch::create();
    QObject::connect(socket.get(), &QTcpSocket::connected, latch.get(), [l = latch.get()] { l->openWith(1); });
    QObject::connect(socket.get(), &QTcpSocket::errorOccurred, latch.get(), [l = latch.get()] { l->openWith(0); });
    socket->connectToHost(host, quint16(port));
    // Outcome 1 is a connection and 0 a socket error; if neither comes within the limit, settled
    // is false. No member of the client is used after this wait, because the client may be gone by
    // then.
    const bool settled = co_await AsyncLatch::wait(latch, m_clock, kProbeTimeoutMs);
    const bool reachable = settled && latch->outcome() == 1;
    socket->abort();
    co_return reachable;
}

// Runs one GET and gives its body as text, or an error whose kind tells callers whether the DAC
// answered. The parameters are taken by value so that they live in the coroutine frame while it is
// suspended.
QCoro::Task<DacNetRemoteClient::Result<QString>> DacNetRemoteClient::exchange(
    QUrl url, qint64 timeoutMs, qint64 maxBytes, std::shared_ptr<DacNetRemoteNotificationRequest> notification) const {
    QNetworkRequest request(url);
    request.setRawHeader("Connection", "close");  // one connection per request
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // A redirect is not followed: a 302 ends below as the failure "HTTP 302", and the query with
    // the PIN is not sent on to the new location.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QPointer<QNetworkReply> reply = m_network.get(request);
    // The body is taken as it arrives and the request ends at the cap: Qt
    // buffers no more than this ahead of us.
    reply->setReadBufferSize(kReadBufferBytes);
    auto received = std::make_shared<QByteArray>();
    auto overCap = std::make_shared<bool>(false);
    QObject::connect(reply.data(), &QNetworkReply::readyRead, reply.data(), [r = reply.data(), received, overCap, maxBytes] {
        if (*overCap) return;
        // The size is tested before reading, so an oversized chunk is never copied. With a cap of
        // 65536 and 60000 bytes held, 8000 more end the request, while a body of exactly 65536
        // passes. The flag is set before abort because abort emits finished, which wakes the
        // waiting coroutine.
        if (received->size() + r->bytesAvailable() > maxBytes) {
            *overCap = true;
            r->abort();
            return;
        }
        *received += r->readAll();
    });
    // The DAC serves https with its own self-signed certificate: the first one an endpoint shows is
    // pinned, and a different one there later fails the request.
    const QString endpoint = url.host() + u':' + QString::number(url.port());
    QObject::connect(reply.data(), &QNetworkReply::sslErrors, reply.data(), [r = reply.data(), pins = m_pins, endpoint] {
        const QByteArray digest = r->sslConfiguration().peerCertificate().digest(QCryptographicHash::Sha256);
        // ignoreSslErrors has to be called while sslErrors is being delivered, so the pin is
        // decided here without waiting. When it is not called, the handshake fails and the
        // exchange ends with kind tls.
        if (pins->accept(endpoint, digest)) r->ignoreSslErrors();
        else qCWarning(lcDeviceApi).noquote() << "[DacNetRemote] DAC certificate changed, refused " + endpoint;
    });
    auto latch = AsyncLatch::create();
    QObject::connect(reply.data(), &QNetworkReply::finished, latch.get(), [l = latch.get()] { l->open(); });
    if (notification) {
        // A cancel ends the wait at once; aborting also drops the DAC's held connection.
        QObject::connect(notification->cancelled().get(), &AsyncLatch::wake, latch.get(), [l = latch.get()] { l->openWith(2); });
        // Tested after connecting, so that a cancel made before this call, whose signal has
        // already gone, still ends the wait.
        if (notification->isCancelled()) latch->openWith(2);
    }
    // From here on only locals and shared objects are used, not members of the client, which may
    // have been destroyed during the wait.
    const bool finished = co_await AsyncLatch::wait(latch, m_clock, timeoutMs);
    // Replies are children of the network manager and go with it, which clears the QPointer.
    if (!reply) co_return Result<QString>::failure(dacClientError(Kind::socket, QStringLiteral("Request dropped")));
    // Frees the reply on each return below. deleteLater is used because this coroutine may have
    // been resumed from inside one of the reply's own signals.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> owner(reply.data(), [](QNetworkReply* r) { r->deleteLater(); });
    // Cancel is tested first: it opens the same latch as a finished reply, so the result of the
    // wait alone cannot tell the two apart.
    if (latch->outcome() == 2) {
        reply->abort();
        co_return Result<QString>::failure(dacClientError(Kind::socket, kNotifyCancelledMessage));
    }
    if (!finished) {
        reply->abort();
        co_return Result<QString>::failure(dacClientError(Kind::timeout, QStringLiteral("Request timed out")));
    }
    // Must come before the status test: a reply aborted at the cap can already carry status 200,
    // and its cut body would otherwise go on to the parser.
    if (*overCap)
        co_return Result<QString>::failure(
            dacClientError(Kind::format, QStringLiteral("Reply body above %1 bytes").arg(maxBytes)));
    const QVariant statusAttr = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // No HTTP status means that no response arrived, so the cause is in the transport and the
    // caller may try another endpoint.
    if (!statusAttr.isValid()) co_return Result<QString>::failure(dacTransportError(reply->error()));
    // Bytes may still be waiting in the reply that the readyRead handler has not taken; they count
    // towards the cap before they are read.
    if (received->size() + reply->bytesAvailable() > maxBytes)
        co_return Result<QString>::failure(
            dacClientError(Kind::format, QStringLiteral("Reply body above %1 bytes").arg(maxBytes)));
    const QByteArray bytes = *received + reply->readAll();
    const int status = statusAttr.toInt();
    // Only 200 will do; even a 204 fails. Kind http counts as an answer and stops a walk over
    // endpoints.
    if (status != 200)
        co_return Result<QString>::failure(dacClientError(Kind::http, QStringLiteral("HTTP %1").arg(status), status));
    // Stateless makes a character cut off at the end of the body an error; otherwise the decoder
    // would hold it back for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    // The call returns a lazy proxy, and the conversion to QString does the decoding. With auto
    // here, hasError would be asked before anything was decoded.
    QString body = decoder(bytes);
    if (decoder.hasError())
        co_return Result<QString>::failure(dacClientError(Kind::format, QStringLiteral("Malformed UTF-8 in reply body")));
    co_return Result<QString>::success(body);
}

// Takes the candidates in turn, a probe and then the request, until one gives a session id or an
// answer that settles the matter.
QCoro::Task<DacNetRemoteClient::Result<DacNetRemoteSession>> DacNetRemoteClient::createSessionEndpoint(
    QString basePath, QString host, int port, qint64 timeoutMs) const {
    using R = Result<DacNetRemoteSession>;
    host = host.trimmed();
    if (auto bad = checkHost(host)) co_return R::failure(*bad);
    const QString path = operationPath(basePath, QStringLiteral("CREATE_SESSION"));
    DacNetRemoteError last;
    DacEndpointFailure failures;
    for (const Endpoint& e : candidateEndpoints(port, std::nullopt)) {
        const QString where = dacEndpointText(e.scheme, host, e.port);
        // One copy covers both waits of this round. It has to be taken before the first of them,
        // while the client is known to exist.
        const std::shared_ptr<const bool> alive = m_alive;
        const bool reachable = co_await isReachable(host, e.port);
        if (!*alive) co_return R::failure(dacClientError(Kind::socket, kClientClosedMessage));
        if (!reachable) {
            QHostAddress literal;
            last = dacClientError(Kind::socket, QStringLiteral("DAC endpoint unreachable (address: %1, port: %2)")
                                                    .arg(literal.setAddress(host) ? host : QStringLiteral("-"))
                                                    .arg(e.port));
            qCDebug(lcDeviceApi).noquote() << "[DacNetRemote] DAC CREATE_SESSION failed " + where + u' ' + last.message;
            // The result can be ignored, since a socket failure never counts as an answer.
            failures.add(last);
            continue;
        }
        // Only the path is logged; the PIN travels in the query.
        qCDebug(lcDeviceApi).noquote() << "[DacNetRemote] DAC NetRemote connect " + where + path;
        const QUrl url = requestUrl({host, e}, path, {{QStringLiteral("pin"), m_pin}});
        const auto body = co_await exchange(url, timeoutMs);
        if (!*alive) co_return R::failure(dacClientError(Kind::socket, kClientClosedMessage));
        const auto id = body ? dacSessionIdFrom(*body) : Result<QString>::failure(body.error());
        if (id) {
            qCDebug(lcDeviceApi).noquote() << "[DacNetRemote] DAC CREATE_SESSION success " + where;
            // Records the endpoint that answered. Passing its scheme and port to later calls makes
            // candidateEndpoints put it first.
            co_return R::success(DacNetRemoteSession{*id, e.scheme, host, e.port, basePath});
        }
        last = id.error();
        qCDebug(lcDeviceApi).noquote() << "[DacNetRemote] DAC CREATE_SESSION failed " + where + u' ' + last.message;
        if (failures.add(last)) break;
    }
    // If http:80 is unreachable and https:443 then replies 404, the 404 is reported; if both are
    // unreachable, the failure of http:80 is.
    co_return R::failure(failures.reported(QStringLiteral("DAC CREATE_SESSION failed: ")));
}

// Errors are returned without the prefix that the walking calls add, so a caller can compare the
// message with kNotifyCancelledMessage.
QCoro::Task<DacNetRemoteClient::Result<QList<DacNetRemoteNotify>>> DacNetRemoteClient::getNotifies(
    QString basePath, QString host, int port, std::shared_ptr<DacNetRemoteNotificationRequest> request,
    std::optional<QString> scheme, QString sessionId) const {
    using R = Result<QList<DacNetRemoteNotify>>;
    host = host.trimmed();
    sessionId = sessionId.trimmed();
    if (host.isEmpty()) co_return R::failure(dacClientError(Kind::invalidArgument, QStringLiteral("Missing DAC NetRemote host")));
    if (sessionId.isEmpty())
        co_return R::failure(dacClientError(Kind::invalidArgument, QStringLiteral("Missing DAC NetRemote sessionId")));
    if (auto bad = checkHost(host)) co_return R::failure(*bad);
    const auto endpoints = candidateEndpoints(port, scheme);
    if (endpoints.isEmpty()) co_return R::failure(dacClientError(Kind::invalidArgument, QStringLiteral("Invalid DAC NetRemote port")));
    const QUrl url = requestUrl({host, endpoints.first()}, operationPath(basePath, QStringLiteral("GET_NOTIFIES")),
                                {{QStringLiteral("pin"), m_pin}, {QStringLiteral("sid"), sessionId}});
    const std::shared_ptr<const bool> alive = m_alive;
    // The long-poll limits replace the defaults: 35 seconds because the DAC holds the request open
    // until something changes, and 1 MiB for a large batch of changes.
    const auto body = co_await exchange(url, kNotifyTimeoutMs, kMaxNotifyBytes, request);
    if (!*alive) co_return R::failure(dacClientError(Kind::socket, kClientClosedMessage));
    if (!body) co_return R::failure(body.error());
    const auto status = DacNetRemoteXml::status(*body);
    if (!status) co_return R::failure(dacClientError(Kind::format, status.error()));
    const QString text = status->value_or(QStringLiteral("未知状态")).left(64);
    // The DAC's own timeout is the normal end of a quiet poll and gives an empty list. A reply
    // that does not come at all within 35 seconds is a failure of kind timeout instead.
    if (text == u"FS_TIMEOUT") co_return R::success({});
    if (text != u"FS_OK") co_return R::failure(dacClientError(Kind::status, QStringLiteral("GET_NOTIFIES status ") + text));
    auto entries = DacNetRemoteXml::notifies(*body);
    if (!entries) co_return R::failure(dacClientError(Kind::format, entries.error()));
    co_return R::success(*entries);
}
