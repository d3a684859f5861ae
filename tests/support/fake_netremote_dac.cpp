/*
 * Answers NetRemote requests from values, lists and queued notifications held in memory. start()
 * registers the routes and then opens the server; each handler checks the PIN before it touches
 * any state. A SET is logged, given a scripted status and, if accepted, usually stored where
 * GET_MULTIPLE reads it. Tunnel queries take a longer path: the SET only queues a report, which a
 * later GET_NOTIFIES delivers. Notified values are stored too, so polls and reads agree.
 */
#include "fake_netremote_dac.h"

namespace {
FakeReply fakeDacXml(const QString& body, int status = 200) {
    FakeReply r = FakeReply::json(body.toUtf8(), status);
    r.contentType = "text/xml";
    return r;
}

// Each of these nodes gets a SET route in install(); a node absent from the list has none unless a
// test adds it through http().
const QStringList kFakeDacSetNodes{QStringLiteral("netRemote.platform.tunnel.app"), QStringLiteral("netRemote.sys.audio.mute"),
                                   QStringLiteral("netRemote.sys.audio.volume"), QStringLiteral("netRemote.sys.power"),
                                   QStringLiteral("netRemote.sys.isu.control"), QStringLiteral("netRemote.sys.mode"),
                                   QStringLiteral("netRemote.play.control"), QStringLiteral("netRemote.play.position")};

const QString kFakeDacValidModes = QStringLiteral("netRemote.sys.caps.validModes");
// A client sends this key to ask for the first page. No list item may use it as its own key,
// because listNext() would start over instead of continuing after that item.
constexpr qint64 kFakeDacListStart = 4294967295LL;

QString fakeDacListPath(const QString& node, qint64 key) {
    return QStringLiteral("/fsapi/LIST_GET_NEXT/%1/%2").arg(node).arg(key);
}
}  // namespace

FakeNetRemoteDac::FakeNetRemoteDac(QObject* parent) : QObject(parent) {
    m_http.setHttpPort(kPort);
    // With this empty entry the node is routed from the start and answers FS_LIST_END. Other list
    // nodes have no route until setList() names them.
    m_lists.insert(kFakeDacValidModes, {{}, 32});
}

// Routes are added at once, so this works before or after start(). Routes for the keys of a
// replaced list remain, but listNext() reads the current list and answers FS_LIST_END for a key no
// longer in it.
void FakeNetRemoteDac::setList(const QString& node, const QList<ListItem>& items, int pageSize) {
    m_lists.insert(node, {items, pageSize});
    installList(node);
}

// The slash after the node keeps a longer node name with the same beginning out of the count.
int FakeNetRemoteDac::listRequestCount(const QString& node) const {
    int n = 0;
    for (const RecordedRequest& r : m_http.requests())
        if (r.path.startsWith(QStringLiteral("/fsapi/LIST_GET_NEXT/") + node + u'/')) ++n;
    return n;
}

// Each page starts after a key the DAC handed out, so a route per key serves them all.
void FakeNetRemoteDac::installList(const QString& node) {
    // A list with keys 10, 20 and 30 gets four routes: the start key and one for each item, since
    // a page may end at any of them.
    QList<qint64> starts{kFakeDacListStart};
    for (const ListItem& item : m_lists.value(node).first) starts << item.key;
    for (qint64 from : starts)
        m_http.setRouteHandler("GET", fakeDacListPath(node, from), [this, node, from](const RecordedRequest& r) { return listNext(node, from, r); });
}

FakeReply FakeNetRemoteDac::listNext(const QString& node, qint64 from, const RecordedRequest& r) {
    if (r.queryValue(QStringLiteral("pin")) != m_pin) return fakeDacXml(QStringLiteral("Forbidden"), 403);
    const auto& [items, pageSize] = m_lists.value(node);
    qsizetype start = 0;
    // The page begins after the item with the given key. For keys 10, 20 and 30, key 20 is found
    // at index 1 and start becomes 2, the item with key 30. An unknown key runs to the end and is
    // stepped past it, which the next check turns into FS_LIST_END.
    if (from != kFakeDacListStart) {
        while (start < items.size() && items[start].key != from) ++start;
        ++start;
    }
    if (start >= items.size()) return fakeDacXml(QStringLiteral("<fsapiResponse><status>FS_LIST_END</status></fsapiResponse>"));
    // The page is the smallest of the DAC's own page size, the client's maxItems and what is left.
    // A maxItems that isn't a number reads as 0 and gives an FS_OK page without items.
    const qsizetype take = std::min<qsizetype>({qsizetype(pageSize), r.queryValue(QStringLiteral("maxItems")).toLongLong(), items.size() - start});
    QString body = QStringLiteral("<fsapiResponse><status>FS_OK</status>");
    for (qsizetype i = start; i < start + take; ++i) {
        body += QStringLiteral("<item key=\"%1\">").arg(items[i].key);
        // The value is XML and goes in unescaped. Passing both arguments to one arg() call keeps a
        // "%1" inside a name or value from being replaced in turn.
        for (const auto& [name, value] : items[i].fields) body += QStringLiteral("<field name=\"%1\">%2</field>").arg(name, value);
        body += QStringLiteral("</item>");
    }
    // The last page carries the end mark itself, so a client can stop without asking for another
    // page.
    if (start + take >= items.size()) body += QStringLiteral("<listend/>");
    return fakeDacXml(body + QStringLiteral("</fsapiResponse>"));
}

bool FakeNetRemoteDac::start(int hostOctet) {
    // Routes come first, so that no request can reach the server before its handlers exist.
    install();
    if (hostOctet > 0) return m_http.start(hostOctet);
    // Each DAC a process starts takes the address after the last one's: a
    // request of the last test can still be unwinding in Qt's HTTP thread, and
    // a new request to the same host and port shares its connection and its error.
    static int taken = 0;
    // A result of 0 leaves the running count unchanged and makes start() return false.
    const int passed = m_http.startOnFreeAddress(taken);
    taken += passed;
    return passed > 0;
}

void FakeNetRemoteDac::queueNotifies(const QList<QPair<QString, QString>>& batch) { m_notifies.append(NotifyReply{200, batch}); }

QList<int> FakeNetRemoteDac::tunnelCommands() const {
    QList<int> out;
    // Two hex digits make the first byte, so "64" gives 100. A tunnel SET without a value still
    // takes a place in the list, as 0.
    for (const SetCall& c : sets(QStringLiteral("netRemote.platform.tunnel.app"))) out << c.values.value(0).left(2).toInt(nullptr, 16);
    return out;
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
    for (auto it = m_lists.cbegin(); it != m_lists.cend(); ++it) installList(it.key());
}

// Opening a session makes no new id: each call returns the current one. After setSessionId(),
// polls with the earlier id get a 404.
FakeReply FakeNetRemoteDac::createSession(const RecordedRequest& r) {
    if (r.queryValue(QStringLiteral("pin")) != m_pin) return fakeDacXml(QStringLiteral("Forbidden"), 403);
    return fakeDacXml(QStringLiteral("<fsapiResponse>\n  <status>FS_OK</status>\n  <sessionId>%1</sessionId>\n</fsapiResponse>")
                          .arg(m_sessionId));
}

FakeReply FakeNetRemoteDac::getMultiple(const RecordedRequest& r) {
    if (r.queryValue(QStringLiteral("pin")) != m_pin) return fakeDacXml(QStringLiteral("Forbidden"), 403);
    QString body = QStringLiteral("<fsapiGetMultipleResponse>");
    // Nodes are answered in the order asked, and an unknown one gets its own status inside the
    // reply without failing the others.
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
    // The write is logged before its status is chosen, so sets() includes writes the DAC then
    // refuses, but not those with a wrong PIN.
    m_sets.append({node, r.query.allQueryItemValues(QStringLiteral("value"), QUrl::FullyDecoded)});
    // A reference is needed here, because takeFirst() below must use up the stored list. With two
    // statuses the first call takes the first, and every later call gets the second.
    QStringList& statuses = m_setStatuses[node];
    const QString status = statuses.isEmpty() ? QStringLiteral("FS_OK") : statuses.size() == 1 ? statuses.first() : statuses.takeFirst();
    // Tunnel writes are commands and never become the node's value. The mode node keeps its old
    // value while held, though the SET still answers FS_OK.
    const bool readsBack = node != u"netRemote.platform.tunnel.app" && (node != u"netRemote.sys.mode" || !m_modeHeld);
    // The first value is stored as a u32 whatever type the node had before, so "<u8>3</u8>"
    // followed by a SET of 5 reads back as "<u32>5</u32>".
    if (status == u"FS_OK" && readsBack && !m_sets.last().values.isEmpty())
        m_values.insert(node, QStringLiteral("<u32>%1</u32>").arg(m_sets.last().values.first()));
    const QString written = m_sets.last().values.value(0);
    // Play and pause show in the play status the DAC reads back.
    if (status == u"FS_OK" && node == u"netRemote.play.control" && (written == u"1" || written == u"2"))
        m_values.insert(QStringLiteral("netRemote.play.status"), written == u"1" ? QStringLiteral("<u8>2</u8>") : QStringLiteral("<u8>3</u8>"));
    // A one-byte write is a query: the DAC answers it later, on its notification poll.
    if (status == u"FS_OK" && node == u"netRemote.platform.tunnel.app" && written.size() == 2) {
        // The text is read as hex to match the keys of setTunnelReport(): "64" finds the report
        // stored under 0x64.
        const int command = written.toInt(nullptr, 16);
        if (m_tunnelReports.contains(command)) {
            QString value;
            for (int b : m_tunnelReports.value(command)) value += QStringLiteral("<u8>%1</u8>").arg(b);
            // The report joins the end of the queue, behind batches already waiting. Bytes 100 and
            // 1 are sent as "<u8>100</u8><u8>1</u8>".
            queueNotifies({{node, value}});
        }
    }
    return fakeDacXml(QStringLiteral("<fsapiResponse><status>%1</status></fsapiResponse>").arg(status));
}

FakeReply FakeNetRemoteDac::getNotifies(const RecordedRequest& r) {
    if (r.queryValue(QStringLiteral("pin")) != m_pin) return fakeDacXml(QStringLiteral("Forbidden"), 403);
    if (r.queryValue(QStringLiteral("sid")) != m_sessionId) return fakeDacXml(QStringLiteral("Not found"), 404);
    // The hold is set as a delay on the reply, so the handler itself returns at once.
    if (m_notifies.isEmpty()) {
        FakeReply idle = fakeDacXml(QStringLiteral("<fsapiResponse><status>FS_TIMEOUT</status></fsapiResponse>"));
        idle.delayMs = m_notifyHoldMs;
        return idle;
    }
    // Each poll takes one queued entry. An entry with a status other than 200 is used up by its
    // error reply and changes no values.
    const auto [status, batch] = m_notifies.takeFirst();
    if (status != 200) return fakeDacXml(QStringLiteral("Error"), status);
    // Values are stored before the reply goes out, so a client that reads a node after being
    // notified gets the new value. Tunnel reports are left out, as they answer a query and are not
    // a readable state.
    for (const auto& [node, value] : batch)
        if (node != u"netRemote.platform.tunnel.app") m_values.insert(node, value);
    QString body = QStringLiteral("<fsapiResponse><status>FS_OK</status>");
    for (const auto& [node, value] : batch) body += QStringLiteral("<notify node=\"%1\"><value>%2</value></notify>").arg(node, value);
    return fakeDacXml(body + QStringLiteral("</fsapiResponse>"));
}
#include "moc_fake_netremote_dac.cpp"
