#pragma once
#include "fake_tls_platform.h"
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QSet>
#include <QStringList>
#include <functional>

// The Kugou open platform on 127.0.0.N over TLS: every call's signature
// (hex MD5 of body ‖ pkey) and the common fields' order are checked, and
// replies are scripted per path (one-shot ones first).
class FakeKugouPlatform {
public:
    explicit FakeKugouPlatform(QString pkey = QStringLiteral("k3y"));
    bool start() { return tls.start(); }
    // "host:port": what the app's host setting takes.
    QString host() const { return tls.hostAndPort(); }

    // The route's reply; a scripted success of `data` by default.
    void answer(const QString& path, const FakeReply& reply);
    void answerData(const QString& path, const QJsonValue& data);
    void queue(const QString& path, const FakeReply& reply);
    // Serves `path` (checked; an empty success unless scripted).
    void serve(const QString& path) { route(path); }
    static FakeReply success(const QJsonValue& data);
    // A refusal in the platform's envelope; `expired()` the invalid-login one.
    static FakeReply refusal(const QString& message, int code = 20001);
    static FakeReply expired() { return refusal(QString(), 300003); }
    // Answers `path` by the request's body (after the one-shot replies).
    void answerBy(const QString& path, std::function<FakeReply(const QJsonObject& body)> reply);
    // Answers `path` with these replies in turn, then with the route's own.
    void script(const QString& path, const QList<FakeReply>& replies);

    // Small catalogue records as the platform writes them.
    static QJsonObject songRecord(const QString& id, const QString& name, const QString& singer = QStringLiteral("Singer"));
    static QJsonObject albumRecord(const QString& id, const QString& name, const QString& singer = QStringLiteral("Singer"));
    static QJsonObject playlistRecord(const QString& id, const QString& name);
    // `count` songs "Song 1"…; the ones in `unnamed` (1-based) have no name.
    static QJsonArray songRecords(int count, const QList<int>& unnamed = {});

    QList<QJsonObject> bodies(const QString& path) const;
    int count(const QString& path) const { return tls.requestCount(path); }
    // Paths asked for that no route serves (each answered 404), in first-asked order: a missing
    // route otherwise shows only as a screen that never changes.
    QStringList unserved() const;
    // Signature or key-order faults seen, one line each.
    QStringList faults;

    FakeTlsPlatform tls;

private:
    void route(const QString& path);
    QString m_pkey;
    QSet<QString> m_routed;
    QHash<QString, FakeReply> m_answers;
    QHash<QString, QList<FakeReply>> m_queued;
    QHash<QString, std::function<FakeReply(const QJsonObject&)>> m_byBody;
};
