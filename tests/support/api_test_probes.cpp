/*
 * Turns requests recorded by the fake player into texts a test can compare, and gathers Qt log
 * messages. Both request checks rest on one decoding of the raw target, so expected queries are
 * written decoded and in sending order. The log part hooks Qt's process-wide handler, which finds
 * the live capture through a global pointer and passes each message on to the handler that was
 * there before.
 */
#include "api_test_probes.h"
#include <QUrl>

QStringList queryPairs(const RecordedRequest& request) {
    QStringList pairs;
    const int q = request.rawTarget.indexOf('?');
    if (q < 0) return pairs;
    for (QByteArray pair : request.rawTarget.mid(q + 1).split('&')) {
        // Plus signs are replaced before percent-decoding, so an escaped plus survives:
        // "q=a+b%2Bc" becomes "q=a b+c".
        pair.replace('+', ' ');
        const int eq = pair.indexOf('=');
        const QString name = QUrl::fromPercentEncoding(eq < 0 ? pair : pair.left(eq));
        pairs << (eq < 0 ? name : name + u'=' + QUrl::fromPercentEncoding(pair.mid(eq + 1)));
    }
    return pairs;
}

QString requestMismatch(const QList<RecordedRequest>& seen, const QByteArray& method, const QStringList& query,
                        const QByteArray& body, const QByteArray& contentType) {
    // The count is checked first because the comparisons below read the first entry, which an
    // empty list lacks.
    if (seen.size() != 1) return QStringLiteral("%1 requests instead of one").arg(seen.size());
    const RecordedRequest& r = seen.first();
    QStringList differences;
    if (r.method != method) differences << QStringLiteral("method ") + QString::fromUtf8(r.method);
    if (queryPairs(r) != query) differences << QStringLiteral("query ") + queryPairs(r).join(u'&');
    if (r.body != body) differences << QStringLiteral("body ") + QString::fromUtf8(r.body);
    if (r.header("content-type") != contentType)
        differences << QStringLiteral("content type ") + QString::fromUtf8(r.header("content-type"));
    return differences.join(QStringLiteral("; "));
}

QStringList musicCommandPairs(const RecordedRequest& request) {
    QStringList pairs = queryPairs(request);
    pairs.removeIf([](const QString& p) {
        return p.startsWith(u"requestId=") || p.startsWith(u"request_id=") || p.startsWith(u"clientCommandId=");
    });
    return pairs;
}

namespace {
LogCapture* g_logCapture = nullptr;
}

LogCapture::LogCapture() {
    // Set before the handler goes in: `handle` is static and has no other way to reach the
    // capture.
    g_logCapture = this;
    m_previous = qInstallMessageHandler(&LogCapture::handle);
}

LogCapture::~LogCapture() {
    qInstallMessageHandler(m_previous);
    g_logCapture = nullptr;
}

bool LogCapture::contains(const QString& text) const {
    for (const QString& line : m_lines)
        if (line.contains(text)) return true;
    return false;
}

void LogCapture::handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (g_logCapture) {
        g_logCapture->m_lines.append(message);
        if (g_logCapture->m_previous) g_logCapture->m_previous(type, context, message);
    }
}
