#pragma once
#include "app_export.h"
#include <QLoggingCategory>
#include <QString>

// Lines about a peer's input that was dropped or refused (a frame, an
// announcement, a reply). The peer decides how often they happen, so each
// site writes at most one line per interval on the app's clock: the first of
// an interval in full; the rest are counted, and the count goes out with the
// first line of a later interval. No peer can roll the diagnostic log over
// what was logged before it.
class APP_EXPORT PeerInputLog {
public:
    using Category = const QLoggingCategory& (*)();
    static constexpr qint64 kIntervalMs = 10'000;

    // `site` names the place (a literal, e.g. "[MusicProvider] stale progress"): the lines of one site share
    // one bound. `nowMs` is the caller's clock. `line` starts with the component's tag.
    static void debug(Category category, const char* site, qint64 nowMs, const QString& line);
    static void info(Category category, const char* site, qint64 nowMs, const QString& line);
    static void warning(Category category, const char* site, qint64 nowMs, const QString& line);

    // Whether a line of `site` at `nowMs` is written; `held` gets the lines held back before it.
    static bool admit(const char* site, qint64 nowMs, qint64* held);
    // Starts every site afresh (tests on a fresh fake clock).
    static void reset();

private:
    static void write(QtMsgType type, Category category, const char* site, qint64 nowMs, const QString& line);
};
