#pragma once
#include <QHostAddress>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QHash>
#include <QMutex>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>

// Plain web pages on a loopback port for web view tests: each path answers
// its page, every other path 404 (a failing resource). The paths asked for
// are kept, without their queries.
class LoopbackWebPages {
public:
    // On `port` when given (one a refusingUrl() named, say), else on any free one.
    bool start(quint16 port = 0) {
        m_server.route("/<arg>", [this](const QString& name, const QHttpServerRequest& request) {
            QMutexLocker lock(&m_mutex);
            m_asked << request.url().path();
            const auto page = m_pages.constFind(name);
            if (page == m_pages.constEnd()) return QHttpServerResponse(QHttpServerResponder::StatusCode::NotFound);
            return QHttpServerResponse("text/html; charset=utf-8", page.value());
        });
        m_port = m_server.listen(QHostAddress::LocalHost, port);
        return m_port != 0;
    }
    void setPage(const QString& name, const QByteArray& html) {
        QMutexLocker lock(&m_mutex);
        m_pages.insert(name, html);
    }
    QUrl url(const QString& name) const { return QUrl(QStringLiteral("http://127.0.0.1:%1/%2").arg(m_port).arg(name)); }
    QStringList asked() const {
        QMutexLocker lock(&m_mutex);
        return m_asked;
    }
    // An address on loopback where nothing listens: its load fails at once.
    static QUrl refusingUrl() {
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost, 0)) return {};
        const quint16 port = probe.serverPort();
        probe.close();
        return QUrl(QStringLiteral("http://127.0.0.1:%1/gone.html").arg(port));
    }

private:
    QHttpServer m_server;
    quint16 m_port = 0;
    mutable QMutex m_mutex;
    QHash<QString, QByteArray> m_pages;
    QStringList m_asked;
};
