// The NetRemote writes: SET of a value, and of a byte array in its two
// forms, each over the client's exchange (dac_net_remote_client.cpp).
#include "data/services/dac/dac_net_remote_client.h"
#include "data/services/dac/dac_net_remote_client_failures.h"
#include "core/log/log_categories.h"
#include "core/net/strict_url_query.h"
#include "data/services/dac/dac_net_remote_xml.h"

namespace {
using Kind = DacNetRemoteError::Kind;

// The status of a SET reply: its text ("null" when absent), or why the reply is unreadable.
Expected<QString, DacNetRemoteError> dacSetStatusFrom(const QString& body) {
    using R = Expected<QString, DacNetRemoteError>;
    // Fails only when the reply cannot be read. A refusal by the DAC is a success here that
    // carries the status text, so callers must compare it with FS_OK themselves.
    const auto status = DacNetRemoteXml::status(body);
    if (!status) return R::failure(dacClientError(Kind::format, status.error()));
    return R::success(status->value_or(QStringLiteral("null")).left(64));
}
}  // namespace

// Success is always true; a refused write comes back as a failure and never as false. A timeout
// does not count as an answer, so the same SET then goes to the next endpoint and may be sent more
// than once.
QCoro::Task<DacNetRemoteClient::Result<bool>> DacNetRemoteClient::set(QString basePath, QString host, QString node,
                                                                      int port, std::optional<QString> scheme,
                                                                      qint64 value, qint64 timeoutMs) const {
    using R = Result<bool>;
    host = host.trimmed();
    if (auto bad = checkHost(host)) co_return R::failure(*bad);
    const QString path = operationPath(basePath, QStringLiteral("SET/") + StrictUrlQuery::encode(node));
    DacNetRemoteError last;
    DacEndpointFailure failures;
    for (const Endpoint& e : candidateEndpoints(port, scheme)) {
        const QUrl url =
            requestUrl({host, e}, path, {{QStringLiteral("pin"), m_pin}, {QStringLiteral("value"), QString::number(value)}});
        const std::shared_ptr<const bool> alive = m_alive;
        const auto body = co_await exchange(url, timeoutMs);
        if (!*alive) co_return R::failure(dacClientError(Kind::socket, kClientClosedMessage));
        // Three cases follow from this: a status was read, a body came but could not be read, or
        // no body came. The first two are answers and end the walk unless the status is FS_OK; the
        // third moves on when the transport failed and stops on an HTTP error.
        const auto status = body ? dacSetStatusFrom(*body) : Expected<QString, DacNetRemoteError>::failure(body.error());
        if (status) {
            qCDebug(lcDeviceApi).noquote() << QStringLiteral("[DacNetRemote] DAC SET response node=%1 value=%2 status=%3")
                                                  .arg(node).arg(value).arg(*status);
            if (*status == QStringLiteral("FS_OK")) co_return R::success(true);
            last = dacClientError(Kind::status, QStringLiteral("SET status ") + *status);
        } else if (body) {
            last = status.error();
        } else {
            last = body.error();
        }
        qCDebug(lcDeviceApi).noquote() << "[DacNetRemote] DAC SET failed " + dacEndpointText(e.scheme, host, e.port) + u' ' +
                                              node + u' ' + last.message;
        if (failures.add(last)) break;
    }
    co_return R::failure(failures.reported(QStringLiteral("DAC SET failed: ")));
}

// Writes the bytes in two forms, trying both on one endpoint before moving to the next. For 1 and
// 171 the first sends value=01ab and the second value=1&value=171.
QCoro::Task<DacNetRemoteClient::Result<bool>> DacNetRemoteClient::setByteArray(QString basePath, QString host,
                                                                               QString node, int port,
                                                                               std::optional<QString> scheme,
                                                                               QList<int> values, qint64 timeoutMs) const {
    using R = Result<bool>;
    host = host.trimmed();
    if (auto bad = checkHost(host)) co_return R::failure(*bad);
    QString hex;
    QStringList decimal;
    for (int v : values) {
        // The whole list is checked before any request goes out, so one value outside 0 to 255
        // means that nothing is written.
        if (v < 0 || v > 255)
            co_return R::failure(dacClientError(Kind::invalidArgument, QStringLiteral("Invalid DAC byte (values): %1").arg(v)));
        // Two digits with a leading zero keep the byte borders: 10 becomes "0a". Without the
        // padding, 1 and 2 would join to "12", which reads as the single byte 18.
        hex += QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0'));
        decimal << QString::number(v);
    }
    const QString pin = QStringLiteral("pin"), valueKey = QStringLiteral("value");
    QList<QPair<QString, QString>> repeated{{pin, m_pin}};
    for (const QString& d : decimal) repeated.append({valueKey, d});
    // The order is the order of attempts; the repeated form is sent only when the hex form did not
    // end in FS_OK.
    const QList<QPair<QString, QList<QPair<QString, QString>>>> forms{
        {QStringLiteral("compact-hex"), {{pin, m_pin}, {valueKey, hex}}}, {QStringLiteral("repeated-values"), repeated}};
    const QString path = operationPath(basePath, QStringLiteral("SET/") + StrictUrlQuery::encode(node));
    const QString joined = decimal.join(u',');
    DacNetRemoteError last;
    DacEndpointFailure failures;
    for (const Endpoint& e : candidateEndpoints(port, scheme)) {
        // Holds the failure of the latest form, so when both fail, the second one decides what is
        // reported and whether another endpoint is tried.
        DacNetRemoteError formError;
        for (const auto& [label, query] : forms) {
            const QUrl url = requestUrl({host, e}, path, query);
            const std::shared_ptr<const bool> alive = m_alive;
            const auto body = co_await exchange(url, timeoutMs);
            if (!*alive) co_return R::failure(dacClientError(Kind::socket, kClientClosedMessage));
            // A transport failure does not skip the second form either, so a silent endpoint costs
            // twice timeoutMs, 8 seconds at the default.
            if (!body) {
                formError = body.error();
                qCDebug(lcDeviceApi).noquote() << QStringLiteral("[DacNetRemote] DAC SET array format failed node=%1 format=%2 value=%3 %4")
                                                      .arg(node, label, joined, formError.message);
                continue;
            }
            const auto read = dacSetStatusFrom(*body);
            if (!read) {
                formError = read.error();
                continue;
            }
            const QString& status = *read;
            // Only for the log: at most 1024 characters are looked at, whitespace runs become
            // single spaces, and what is left is cut to 240 with "..." after it.
            QString compact = body->left(1024).simplified();
            if (compact.size() > 240) compact = compact.left(240) + QStringLiteral("...");
            // Passing the strings to one arg call fills the places in a single pass, so a "%1"
            // inside the reply body is not taken for a placeholder.
            qCDebug(lcDeviceApi).noquote() << QStringLiteral("[DacNetRemote] DAC SET array response node=%1 format=%2 value=%3 status=%4 body=%5")
                                                  .arg(node, label, joined, status, compact);
            if (status == QStringLiteral("FS_OK")) co_return R::success(true);
            formError = dacClientError(Kind::status, QStringLiteral("SET array %1 status %2").arg(label, status));
        }
        // The copy keeps the kind and the HTTP status, which failures.add needs for its decision;
        // only the message changes.
        last = formError;
        last.message = QStringLiteral("SET array failed ") + formError.message;
        qCDebug(lcDeviceApi).noquote() << "[DacNetRemote] DAC SET array failed " + dacEndpointText(e.scheme, host, e.port) +
                                              u' ' + node + u' ' + last.message;
        // An HTTP error, an unreadable reply or a refused status ends the walk here; a socket,
        // timeout or TLS failure goes on to the next endpoint.
        if (failures.add(last)) break;
    }
    // The prefixes add up: a refused second form reads "DAC SET array failed: SET array failed SET
    // array repeated-values status ..." followed by the DAC's own status text.
    co_return R::failure(failures.reported(QStringLiteral("DAC SET array failed: ")));
}
