#pragma once
#include "fake_player.h"
#include <QHash>
#include <QObject>
#include <QStringList>

// A DAC's NetRemote interface on 127.0.0.N, port 80: CREATE_SESSION,
// GET_MULTIPLE, SET and LIST_GET_NEXT in the DAC's XML reply forms, with the PIN checked,
// node values the test sets, a log of every SET and scripted replies per path
// (through http()).
class FakeNetRemoteDac : public QObject {
    Q_OBJECT
public:
    static constexpr quint16 kPort = 80;
    using NotifyReply = QPair<int, QList<QPair<QString, QString>>>;
    struct ListItem {
        qint64 key = 0;
        QList<QPair<QString, QString>> fields;  // name, value XML ("<c8_array>USB</c8_array>")
    };
    struct SetCall {
        QString node;
        QStringList values;  // every "value" parameter, decoded
    };

    explicit FakeNetRemoteDac(QObject* parent = nullptr);
    // The known SET nodes answer FS_OK unless told otherwise.
    bool start(int hostOctet = 0);
    void stop() { m_http.stop(); }
    QString host() const { return m_http.host(); }
    FakePlayer& http() { return m_http; }

    void setPin(const QString& pin) { m_pin = pin; }
    void setSessionId(const QString& id) { m_sessionId = id; }
    // A node's reply value as the DAC writes it inside <value>, e.g. "<u8>3</u8>".
    void setNodeValue(const QString& node, const QString& valueXml) { m_values.insert(node, valueXml); }
    // The status a SET of `node` answers (a list: one per call, the last repeats).
    void setSetStatuses(const QString& node, const QStringList& statuses) { m_setStatuses.insert(node, statuses); }
    void clearSets() { m_sets.clear(); }
    // The next GET_NOTIFIES replies: each a batch of (node, value XML); an
    // empty queue answers FS_TIMEOUT at once. A status other than 200 answers that.
    // A node reads back the value it was last notified with, as on a DAC.
    void queueNotifies(const QList<QPair<QString, QString>>& batch);
    void queueNotifyStatus(int httpStatus) { m_notifies.append(NotifyReply{httpStatus, {}}); }
    // A poll with nothing queued is held this long (real time) before FS_TIMEOUT.
    void setNotifyHoldMs(int ms) { m_notifyHoldMs = ms; }
    // What the DAC reports on its tunnel node after a query write of `command`
    // (0x64…0x67): the report's bytes, queued as the next notification batch.
    void setTunnelReport(int command, const QList<int>& bytes) { m_tunnelReports.insert(command, bytes); }
    void clearTunnelReports() { m_tunnelReports.clear(); }
    // The first byte of every tunnel write, in order ("64", "0201" → 0x02, …).
    QList<int> tunnelCommands() const;
    // A list node's entries, at most `pageSize` a page; "validModes" is an empty list until set.
    void setList(const QString& node, const QList<ListItem>& items, int pageSize = 32);
    int listRequestCount(const QString& node) const;
    // A SET changes what the node reads back ("netRemote.sys.mode" unless held).
    void holdMode(bool held) { m_modeHeld = held; }
    int notifyCount() const { return m_http.requestCount(QStringLiteral("/fsapi/GET_NOTIFIES")); }
    QList<SetCall> sets() const { return m_sets; }
    QList<SetCall> sets(const QString& node) const;
    int createSessionCount() const { return m_http.requestCount(QStringLiteral("/fsapi/CREATE_SESSION")); }

    static QString setPath(const QString& node) { return QStringLiteral("/fsapi/SET/") + node; }

private:
    void install();
    FakeReply createSession(const RecordedRequest& r);
    FakeReply getMultiple(const RecordedRequest& r);
    FakeReply set(const QString& node, const RecordedRequest& r);
    FakeReply getNotifies(const RecordedRequest& r);
    FakeReply listNext(const QString& node, qint64 from, const RecordedRequest& r);
    void installList(const QString& node);

    FakePlayer m_http;
    QString m_pin = QStringLiteral("8590");
    QString m_sessionId = QStringLiteral("1837462910");
    QHash<QString, QString> m_values;
    QHash<QString, QStringList> m_setStatuses;
    QList<SetCall> m_sets;
    QList<NotifyReply> m_notifies;
    QHash<QString, QPair<QList<ListItem>, int>> m_lists;
    bool m_modeHeld = false;
    QHash<int, QList<int>> m_tunnelReports;
    int m_notifyHoldMs = 0;
};
