#pragma once
#include "fake_clock.h"
#include "fake_player.h"
#include <QCoreApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QStringList>
#include <QtMessageHandler>

// The query of a recorded request as "key=value" texts in the order sent,
// decoded the way the fake reads single values ("+" is a space).
QStringList queryPairs(const RecordedRequest& request);
// The same without the request ids a music command adds (they change per call).
QStringList musicCommandPairs(const RecordedRequest& request);

// Empty when `seen` holds exactly one request with this method, query (in
// order), body and content type; otherwise what differs, for QVERIFY2.
QString requestMismatch(const QList<RecordedRequest>& seen, const QByteArray& method, const QStringList& query,
                        const QByteArray& body, const QByteArray& contentType);

// Collects every Qt message while it lives, so a test can look for texts
// that must never reach the log (passwords) or for expected log lines.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const QStringList& lines() const { return m_lines; }
    bool contains(const QString& text) const;
    void clear() { m_lines.clear(); }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message);
    QtMessageHandler m_previous = nullptr;
    QStringList m_lines;
};

// Whether a started call that waits on the fake player is still running
// `ms` - 1 of fake time after the request reached `player`, and done 1 ms
// later: the call's time-out is exactly `ms`.
template <class T>
bool endsAfterFakeTime(FakePlayer& player, const QString& path, FakeClock& clock, QCoro::Task<T>& task, qint64 ms) {
    if (!player.waitForRequest(path)) return false;
    // The client learns a moment later that its request went out.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 50) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    clock.advance(ms - 1);
    if (task.isReady()) return false;
    clock.advance(1);
    for (int i = 0; i < 100 && !task.isReady(); ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return task.isReady();
}
