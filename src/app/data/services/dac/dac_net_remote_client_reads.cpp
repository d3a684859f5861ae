// The NetRemote reads: GET_MULTIPLE in batches and LIST_GET_NEXT pages, each
// over the client's exchange (dac_net_remote_client.cpp).
#include "data/services/dac/dac_net_remote_client.h"
#include "data/services/dac/dac_net_remote_client_failures.h"
#include "core/log/log_categories.h"
#include "core/net/strict_url_query.h"
#include "data/services/dac/dac_net_remote_xml.h"
#include <QSet>

namespace {
using Kind = DacNetRemoteError::Kind;
}  // namespace

// Reads one batch in a single request, all or nothing. It relies on getMultiple for a trimmed and
// checked host. Endpoints are not probed first, so a silent one costs the full timeoutMs before
// the next is tried.
QCoro::Task<DacNetRemoteClient::Result<QList<QVariant>>> DacNetRemoteClient::getBatch(
    QString basePath, QString host, QStringList nodes, int port, std::optional<QString> scheme, qint64 timeoutMs) const {
    using R = Result<QList<QVariant>>;
    QList<QPair<QString, QString>> query{{QStringLiteral("pin"), m_pin}};
    // The key is repeated once for each node, and the order matters because the values are
    // returned by position.
    for (const QString& n : nodes) query.append({QStringLiteral("node"), n});
    const QString path = operationPath(basePath, QStringLiteral("GET_MULTIPLE"));
    DacNetRemoteError last;
    DacEndpointFailure failures;
    for (const Endpoint& e : candidateEndpoints(port, scheme)) {
        const QUrl url = requestUrl({host, e}, path, query);
        // Copied anew before each wait; the next round reads m_alive again only after the test
        // below has shown that the client is still there.
        const std::shared_ptr<const bool> alive = m_alive;
        const auto body = co_await exchange(url, timeoutMs);
        if (!*alive) co_return R::failure(dacClientError(Kind::socket, kClientClosedMessage));
        if (body) {
            auto values = DacNetRemoteXml::multipleValues(*body, nodes.size());
            if (values) co_return R::success(*values);
            // A reply that cannot be parsed is still an answer from the DAC, so the add below ends
            // the walk.
            last = dacClientError(Kind::format, values.error());
        } else {
            last = body.error();
        }
        qCDebug(lcDeviceApi).noquote() << "[DacNetRemote] DAC GET_MULTIPLE failed " + dacEndpointText(e.scheme, host, e.port) +
                                              u' ' + last.message;
        if (failures.add(last)) break;
    }
    co_return R::failure(failures.reported(QStringLiteral("DAC GET_MULTIPLE failed: ")));
}

// Splits the nodes into batches of kBatchSize and joins the values in order: 14 nodes make
// requests of 6, 6 and 2. An empty list succeeds with no values and sends nothing. Each batch
// walks the endpoints from the start again.
QCoro::Task<DacNetRemoteClient::Result<QList<QVariant>>> DacNetRemoteClient::getMultiple(
    QString basePath, QString host, QStringList nodes, int port, std::optional<QString> scheme, qint64 timeoutMs) const {
    using R = Result<QList<QVariant>>;
    host = host.trimmed();
    if (auto bad = checkHost(host)) co_return R::failure(*bad);
    QList<QVariant> values;
    for (qsizetype i = 0; i < nodes.size(); i += kBatchSize) {
        const QStringList part = nodes.mid(i, kBatchSize);
        const std::shared_ptr<const bool> alive = m_alive;
        auto batch = co_await getBatch(basePath, host, part, port, scheme, timeoutMs);
        if (!*alive) co_return R::failure(dacClientError(Kind::socket, kClientClosedMessage));
        // One failed batch fails the whole call and drops the values already read, so a caller
        // never gets a list that stops partway.
        if (!batch) co_return batch;
        values += *batch;
    }
    co_return R::success(values);
}

// A batch of one, so its errors carry the GET_MULTIPLE prefix. A node that the DAC did not answer
// is a success holding an invalid QVariant, which callers must tell apart from a failure. No
// member is used after the wait, so m_alive needs no test here.
QCoro::Task<DacNetRemoteClient::Result<QVariant>> DacNetRemoteClient::get(QString basePath, QString host, QString node,
                                                                          int port, std::optional<QString> scheme,
                                                                          qint64 timeoutMs) const {
    const QStringList one{node};
    auto values = co_await getMultiple(basePath, host, one, port, scheme, timeoutMs);
    if (!values) co_return Result<QVariant>::failure(values.error());
    co_return Result<QVariant>::success(values->isEmpty() ? QVariant() : values->first());
}

QCoro::Task<DacNetRemoteClient::Result<QList<DacNetRemoteListItem>>> DacNetRemoteClient::getList(
    QString basePath, QString host, QString node, int port, std::optional<QString> scheme, qint64 timeoutMs) const {
    using R = Result<QList<DacNetRemoteListItem>>;
    host = host.trimmed();
    if (auto bad = checkHost(host)) co_return R::failure(*bad);
    node = node.trimmed();
    if (node.isEmpty()) co_return R::failure(dacClientError(Kind::invalidArgument, QStringLiteral("Missing DAC NetRemote list node")));
    // The name becomes part of the path, which requestUrl takes as already encoded.
    const QString encodedNode = StrictUrlQuery::encode(node);
    DacEndpointFailure failures;
    for (const Endpoint& e : candidateEndpoints(port, scheme)) {
        // Entries, seen keys and start key are fresh for each endpoint. If page two times out on
        // the first endpoint, its page one is dropped and the next endpoint is read from the
        // beginning, so one list never mixes two endpoints.
        QList<DacNetRemoteListItem> items;
        QSet<qint64> seen;
        qint64 key = kListStartKey;
        std::optional<DacNetRemoteError> failed;
        while (items.size() < kListCap) {
            const QString path = operationPath(basePath, QStringLiteral("LIST_GET_NEXT/%1/%2").arg(encodedNode).arg(key));
            // maxItems shrinks to what is still wanted: 32 at first, then 12 once 20 entries are
            // held.
            const QUrl url = requestUrl({host, e}, path,
                                        {{QStringLiteral("pin"), m_pin}, {QStringLiteral("maxItems"), QString::number(kListCap - items.size())}});
            const std::shared_ptr<const bool> alive = m_alive;
            const auto body = co_await exchange(url, timeoutMs);
            if (!*alive) co_return R::failure(dacClientError(Kind::socket, kClientClosedMessage));
            if (!body) {
                failed = body.error();
                break;
            }
            const auto page = DacNetRemoteXml::listPage(*body);
            if (!page) {
                failed = dacClientError(Kind::format, page.error());
                break;
            }
            // FS_LIST_END is the normal end of a list and not an error. Any other status stops the
            // paging and, being an answer, the walk over endpoints as well.
            if (page->status != u"FS_OK" && page->status != u"FS_LIST_END") {
                failed = dacClientError(Kind::status, QStringLiteral("LIST_GET_NEXT status ") + page->status);
                break;
            }
            // Appended before the end test, because the last page can carry entries too.
            items += page->items;
            qCDebug(lcDeviceApi).noquote() << QStringLiteral("[DacNetRemote] DAC validModes page status=%1 items=%2 total=%3")
                                                  .arg(page->status).arg(page->items.size()).arg(items.size());
            if (page->isEnd || page->items.isEmpty()) break;
            // The last entry's key is where the next page starts: after key 7 the path ends in
            // "/7". A key that comes back would make the DAC serve the same pages again, so the
            // loop stops there and the list read so far counts as a success.
            key = page->items.last().key;
            if (seen.contains(key)) {
                qCDebug(lcDeviceApi).noquote() << "[DacNetRemote] DAC validModes repeated key " + QString::number(key);
                break;
            }
            seen.insert(key);
        }
        // An empty list is a success too; only a failed page leads to the next endpoint.
        if (!failed) co_return R::success(items);
        qCDebug(lcDeviceApi).noquote() << "[DacNetRemote] DAC LIST_GET_NEXT failed " + dacEndpointText(e.scheme, host, e.port) +
                                              u' ' + node + u' ' + failed->message;
        if (failures.add(*failed)) break;
    }
    co_return R::failure(failures.reported(QStringLiteral("DAC LIST_GET_NEXT failed: ")));
}
