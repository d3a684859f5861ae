/*
 * Limits how often each call site may log. The three level functions go through write, which
 * checks the category, asks admit whether the site's interval is over, and adds the held count to
 * the line. One table behind one mutex serves every thread and category, and admit releases the
 * lock before the line is logged.
 */
#include "core/log/peer_input_log.h"
#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace {
// When the site last wrote a line, and how many it has held back since then.
struct SiteState {
    qint64 writtenAtMs = 0;
    qint64 held = 0;
};
// Keyed by the site's text: one entry per call site, a fixed handful.
QMutex& sitesMutex() {
    // Built on first use, so code that logs during static initialisation already finds it.
    static QMutex mutex;
    return mutex;
}
QHash<QByteArray, SiteState>& sites() {
    static QHash<QByteArray, SiteState> table;
    return table;
}
}  // namespace

bool PeerInputLog::admit(const char* site, qint64 nowMs, qint64* held) {
    QMutexLocker lock(&sitesMutex());
    auto& table = sites();
    const QByteArray key(site);
    auto it = table.find(key);
    if (it == table.end()) {
        table.insert(key, SiteState{nowMs, 0});
        if (held) *held = 0;
        return true;
    }
    // A clock that went back (a fresh fake one) starts the interval afresh.
    if (nowMs - it->writtenAtMs < kIntervalMs && nowMs >= it->writtenAtMs) {
        // With a line written at 5000, one at 14999 is counted here and one at 15000 goes out.
        ++it->held;
        return false;
    }
    if (held) *held = it->held;
    it->writtenAtMs = nowMs;
    it->held = 0;
    return true;
}

void PeerInputLog::reset() {
    QMutexLocker lock(&sitesMutex());
    sites().clear();
}

void PeerInputLog::write(QtMsgType type, Category category, const char* site, qint64 nowMs, const QString& line) {
    const QLoggingCategory& c = category();
    // Tested before admit, so a line of a disabled level neither starts an interval nor adds to
    // the count.
    if (!c.isEnabled(type)) return;
    qint64 held = 0;
    if (!admit(site, nowMs, &held)) return;
    const QString text = held > 0 ? line + QStringLiteral(" (%1 more like it held back)").arg(held) : line;
    switch (type) {
    case QtDebugMsg: qCDebug(category).noquote() << text; break;
    case QtInfoMsg: qCInfo(category).noquote() << text; break;
    default: qCWarning(category).noquote() << text; break;
    }
}

void PeerInputLog::debug(Category category, const char* site, qint64 nowMs, const QString& line) {
    write(QtDebugMsg, category, site, nowMs, line);
}
void PeerInputLog::info(Category category, const char* site, qint64 nowMs, const QString& line) {
    write(QtInfoMsg, category, site, nowMs, line);
}
void PeerInputLog::warning(Category category, const char* site, qint64 nowMs, const QString& line) {
    write(QtWarningMsg, category, site, nowMs, line);
}
