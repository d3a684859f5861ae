/*
 * Parses scan progress reports, derives their phase and decides whether a new report replaces the
 * one held for a folder. The phase is worked out from state, terminal flag and progress on each
 * call, not stored. reduce first uses the strong ordering (epoch, generation, revision), then the
 * weaker one (session, revision), and accepts reports that carry neither only while the current
 * one lacks the strong form.
 */
#include "data/models/library/scan_progress_snapshot.h"
#include "core/json/json_reader.h"
#include "data/models/library/scan_task_phase.h"
#include <algorithm>

using JsonReader::keys;

// Fractions are rounded, so 2.6 reads as 3; an unreadable value gives none, and callers choose the
// fallback.
std::optional<qint64> ScanProgressSnapshot::readModelInt(const QJsonValue& v) {
    return JsonReader::wholeNumber(v, JsonReader::Fraction::Round);
}

bool ScanProgressSnapshot::readModelBool(const QJsonValue& v) {
    return JsonReader::wordFlag(v, {QStringLiteral("true")}, {}, false).value_or(false);
}

ScanProgressSnapshot ScanProgressSnapshot::fromMap(const QJsonObject& o) {
    using JsonReader::first;
    using JsonReader::textForm;
    ScanProgressSnapshot s;
    s.folderId = readModelInt(first(o, keys({"itemId", "folderId"})));
    s.path = textForm(first(o, keys({"scanPath", "path", "folderPath"}))).value_or(QString()).trimmed();
    s.scanFile = textForm(first(o, keys({"scanFile"})));
    s.sessionId = textForm(first(o, keys({"sessionId", "scanSessionId"})));
    s.requestId = textForm(first(o, keys({"requestId", "scanRequestId"})));
    s.syncEpoch = textForm(first(o, keys({"syncEpoch"})));
    // The fallback 0 also marks generation and revision as not given: the ordering checks below
    // demand values above 0.
    s.generation = readModelInt(first(o, keys({"generation", "scanGeneration"}))).value_or(0);
    s.revision = readModelInt(first(o, keys({"eventVersion", "scanRevision", "revision"}))).value_or(0);
    s.state = readModelInt(first(o, keys({"scanState", "state"})));
    s.progress = std::clamp<qint64>(
        readModelInt(first(o, keys({"scanProgress", "scan_progress", "progress"}))).value_or(0), 0, 100);
    // The cast makes the shift happen in 64 bits; 1 << 31 does not fit a 32-bit int. A count of
    // 3000000000 is cut to 2147483648.
    s.songCount = std::clamp<qint64>(
        readModelInt(first(o, keys({"scanNumber", "musicCount", "songCount"}))).value_or(0), 0, qint64(1) << 31);
    s.terminal = readModelBool(o.value(QLatin1String("terminal")));
    s.message = textForm(first(o, keys({"scanMessage", "terminalReason"})));
    return s;
}

ScanProgressSnapshot ScanProgressSnapshot::copyWith(const QString& newPath) const {
    ScanProgressSnapshot s = *this;
    s.path = newPath;
    return s;
}

ScanTaskPhase ScanProgressSnapshot::phase() const { return ScanTaskPhases::fromSnapshot(state, terminal, progress); }

// Judged by phase, not by the terminal field alone: state 1 is finished even with the flag unset,
// and state 0 is not finished even with it set.
bool ScanProgressSnapshot::isTerminal() const {
    switch (phase()) {
    case ScanTaskPhase::completed:
    case ScanTaskPhase::interrupted:
    case ScanTaskPhase::failed:
    case ScanTaskPhase::invalid:
    case ScanTaskPhase::deleted:
        return true;
    default:
        return false;
    }
}

bool ScanProgressSnapshot::isInProgress() const { return ScanTaskPhases::isInProgress(state, terminal, progress); }

bool ScanProgressSnapshot::hasV2Ordering() const {
    return state && revision > 0 && generation > 0 && syncEpoch && !syncEpoch->isEmpty();
}

bool ScanProgressSnapshot::hasReliableOrdering() const {
    return hasV2Ordering() || (state && revision > 0 && sessionId && !sessionId->isEmpty());
}

QString ScanProgressSnapshot::normalizePath(const QString& path) {
    // "/music// " becomes "/music" and "//" becomes "/", because the loop stops at one character.
    QString p = path.trimmed();
    while (p.size() > 1 && p.endsWith(u'/')) p.chop(1);
    return p;
}

std::optional<ScanProgressSnapshot> ScanProgressSnapshot::reduce(const std::optional<ScanProgressSnapshot>& current,
                                                                 const ScanProgressSnapshot& incoming) {
    // None tells the caller to keep what it has, so the first report for a folder is taken as it
    // is.
    if (!current) return incoming;
    const ScanProgressSnapshot& cur = *current;
    if (normalizePath(cur.path) != normalizePath(incoming.path)) return std::nullopt;
    if (cur.hasV2Ordering() && !incoming.hasV2Ordering()) return std::nullopt;
    if (incoming.hasV2Ordering()) {
        // Counters of different epochs are not compared: generation 1 of a new epoch replaces
        // generation 9 of the old one.
        if (!cur.hasV2Ordering() || cur.syncEpoch != incoming.syncEpoch) return incoming;
        // Generation outranks revision: generation 5, revision 2 beats generation 4, revision 90.
        // Within a generation an equal revision is a duplicate and is dropped.
        if (incoming.generation != cur.generation)
            return incoming.generation > cur.generation ? std::optional(incoming) : std::nullopt;
        return incoming.revision > cur.revision ? std::optional(incoming) : std::nullopt;
    }
    // From here on neither report has the strong ordering.
    if (!incoming.hasReliableOrdering()) return incoming;
    if (cur.hasReliableOrdering() && incoming.revision <= cur.revision) return std::nullopt;
    // The incoming session is known to be non-empty here, so a current report without a session
    // counts as a different one.
    const bool sameSession = cur.sessionId == incoming.sessionId;
    // A finished scan is not reopened by a late event of the same session.
    if (sameSession && cur.isTerminal() && cur.phase() != incoming.phase()) return std::nullopt;
    // Must come before the stopping check, which would otherwise hold back the scanning reports of
    // a new session.
    if (!sameSession) return incoming;
    // A stop in progress is not undone by a late progress event.
    if (cur.phase() == ScanTaskPhase::stopping && incoming.phase() == ScanTaskPhase::scanning) return std::nullopt;
    return incoming;
}
