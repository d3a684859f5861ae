#include "fake_netremote_dac.h"

namespace {
FakeReply fakeDacXml(const QString& body, int status = 200) {
    FakeReply r = FakeReply::json(body.toUtf8(), status);
    r.contentType = "text/xml";
    return r;
}

const QStringList kFakeDacSetNodes{QStringLiteral("netRemote.platform.tunnel.app"), QStringLiteral("netRemote.sys.audio.mute"),
                                   QStringLiteral("netRemote.sys.audio.volume"), QStringLiteral("netRemote.sys.power"),
                                   QStringLiteral("netRemote.sys.isu.control"),
                                   QStringLiteral("netRemote.play.control"), QStringLiteral("netRemote.play.position")};
}  // namespace

FakeNetRemoteDac::FakeNetRemoteDac(QObject* parent) : QObject(parent) { m_http.setHttpPort(kPort); }

bool FakeNetRemoteDac::start(int hostOctet) {
    install();
    return m_http.start(hostOctet);
}

QList<FakeNetRemoteDac::SetCall> FakeNetRemoteDac::sets(const QString& node) const {
    QList<SetCall> out;
    for (const SetCall& c : m_sets)
        if (c.node == node) out << c;
    return out;
}

void FakeNetRemoteDac::install() {
    m_http.setRouteHandler("GET", QStringLiteral("/fsapi/CREATE_SESSION"), [this](const RecordedRequest& r) { return createSession(r); });
    m_http.setRouteHandler("GET", QStringLiteral("/fsapi/GET_MULTIPLE"), [this](const RecordedRequest& r) { return getMultiple(r); });
    m_http.setRouteHandler("GET", QStringLiteral("/fsapi/GET_NOTIFIES"), [this](const RecordedRequest& r) { return getNotifies(r); });
    for (const QString& node : kFakeDacSetNodes)
        m_http.setRouteHandler("GET", setPath(node), [this, node](const RecordedRequest& r) { return set(node, r); });
}

FakeReply FakeNetRemoteDac::createSession(const RecordedRequest& r) {
    if (r.queryValue(QStringLiteral("pin")) != m_pin) return fakeDacXml(QStringLiteral("Forbidden"), 403);
    return fakeDacXml(QStringLiteral("<fsapiResponse>\n  <status>FS_OK</status>\n  <sessionId>%1</sessionId>\n</fsapiResponse>")
                          .arg(m_sessionId));
}

FakeReply FakeNetRemoteDac::getMultiple(const RecordedRequest& r) {
    if (r.queryValue(QStringLiteral("pin")) != m_pin) return fakeDacXml(QStringLiteral("Forbidden"), 403);
    QString body = QStringLiteral("<fsapiGetMultipleResponse>");
    for (const QString& node : r.query.allQueryItemValues(QStringLiteral("node"), QUrl::FullyDecoded)) {
        if (m_values.contains(node))
            body += QStringLiteral("<fsapiResponse><node>%1</node><status>FS_OK</status><value>%2</value></fsapiResponse>")
                        .arg(node, m_values.value(node));
        else
            body += QStringLiteral("<fsapiResponse><node>%1</node><status>FS_NODE_DOES_NOT_EXIST</status></fsapiResponse>").arg(node);
    }
    return fakeDacXml(body + QStringLiteral("</fsapiGetMultipleResponse>"));
}

FakeReply FakeNetRemoteDac::set(const QString& node, const RecordedRequest& r) {
    if (r.queryValue(QStringLiteral("pin")) != m_pin) return fakeDacXml(QStringLiteral("Forbidden"), 403);
    m_sets.append({node, r.query.allQueryItemValues(QStringLiteral("value"), QUrl::FullyDecoded)});
    QStringList& statuses = m_setStatuses[node];
    const QString status = statuses.isEmpty() ? QStringLiteral("FS_OK") : statuses.size() == 1 ? statuses.first() : statuses.takeFirst();
    return fakeDacXml(QStringLiteral("<fsapiResponse><status>%1</status></fsapiResponse>").arg(status));
}

FakeReply FakeNetRemoteDac::getNotifies(const RecordedRequest& r) {
    if (r.queryValue(QStringLiteral("pin")) != m_pin) return fakeDacXml(QStringLiteral("Forbidden"), 403);
    if (r.queryValue(QStringLiteral("sid")) != m_sessionId) return fakeDacXml(QStringLiteral("Not found"), 404);
    if (m_notifies.isEmpty())
        return fakeDacXml(QStringLiteral("<fsapiResponse><status>FS_TIMEOUT</status></fsapiResponse>"));
    const auto [status, batch] = m_notifies.takeFirst();
    if (status != 200) return fakeDacXml(QStringLiteral("Error"), status);
    QString body = QStringLiteral("<fsapiResponse><status>FS_OK</status>");
    for (const auto& [node, value] : batch) body += QStringLiteral("<notify node=\"%1\"><value>%2</value></notify>").arg(node, value);
    return fakeDacXml(body + QStringLiteral("</fsapiResponse>"));
}
