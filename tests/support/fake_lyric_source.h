/*
 * Answers lyric, settings, search and karaoke calls from values a test sets, after a wait on the
 * test's own clock. Each call records its arguments at once and then sleeps for the reply time, so
 * requests can be checked before their answers arrive. Settings, cache and search calls fix their
 * reply when they start, while lyric loading and karaoke calls look theirs up when the wait ends.
 * If the source is destroyed during the wait, the call ends with a failure or no reply and does
 * not touch the object again.
 */
#pragma once
#include "core/async/clock.h"
#include "presentation/widgets/lyrics/lyric_source.h"
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <functional>

// A lyric source that answers each query after `replyMs` on the test's clock,
// with what `answer` says at that moment.
class FakeLyricSource : public LyricSource {
public:
    // Only a reference is kept, so the clock must outlive this source.
    explicit FakeLyricSource(Clock& clock) : m_clock(clock) {}

    // Read when a call starts, so a change affects later calls only. A call made at 0 with 300 and
    // another at 50 with 100 end at 300 and 150, which lets a test make answers arrive out of
    // order.
    qint64 replyMs = 100;
    // Runs after the wait, so replacing it while a query is pending changes that query's answer.
    // It must stay callable.
    std::function<LyricLoadResult(const LyricService::Query&)> answer = [](const LyricService::Query&) {
        return LyricLoadResult{LyricLoadState::notFound, std::nullopt, std::nullopt};
    };
    QList<LyricService::Query> queries;
    // Filled together with queries, so the same index in both lists belongs to one call.
    QList<qint64> askedAtMs;  // on the clock, per query

    QCoro::Task<LyricLoadResult> loadLyricForSong(LyricService::Query query) override {
        queries << query;
        askedAtMs << m_clock.nowMs();
        // The source may be deleted while the coroutine sleeps. The guarded pointer turns null
        // then, and without the check below the call would read a destroyed member.
        QPointer<FakeLyricSource> self(this);
        co_await m_clock.sleep(replyMs);
        if (!self) co_return LyricLoadResult::failure();
        co_return answer(query);
    }

    // The player's settings and cache replies, each after `replyMs`, as the
    // player's JSON; none means no reply.
    std::optional<QJsonObject> settingsReply;
    // Acknowledged by default; set it to nullopt to script a save that gets no reply.
    std::optional<QJsonObject> saveReply = QJsonObject{{"code", 0}};
    std::optional<QJsonObject> clearReply = QJsonObject{{"code", 0}};
    QList<Settings> saved;
    QStringList clears;  // "current:<title>" or "all"
    QList<LyricService::Query> clearQueries;
    int settingsReads = 0;

    QCoro::Task<std::optional<LyricSettingsReply>> lyricSettings() override {
        ++settingsReads;
        // After the wait only the static recordOf() is used, so the check inside later() is enough
        // for this call and the others built like it.
        co_return recordOf<LyricSettingsReply>(co_await later(settingsReply));
    }
    QCoro::Task<std::optional<LyricsAck>> saveLyricSettings(Settings settings) override {
        saved << settings;
        co_return recordOf<LyricsAck>(co_await later(saveReply));
    }
    // Logs the title as readable text and keeps the whole query beside it, for tests that check
    // more than the title.
    QCoro::Task<std::optional<LyricsAck>> clearCurrentLyricCache(LyricService::Query query) override {
        clears << QStringLiteral("current:") + query.title;
        clearQueries << query;
        co_return recordOf<LyricsAck>(co_await later(clearReply));
    }
    QCoro::Task<std::optional<LyricsAck>> clearAllLyricCache() override {
        clears << QStringLiteral("all");
        co_return recordOf<LyricsAck>(co_await later(clearReply));
    }

    // The manual search's replies, each after `replyMs`.
    std::optional<QJsonObject> seedReply;
    std::optional<QJsonObject> searchReply;
    std::optional<QJsonObject> applyReply = QJsonObject{{"applied", true}};
    QList<ManualSearch> seedQueries;
    QList<ManualSearch> searches;
    // Keeps the three arguments of one call together, so a test can check that the path and track
    // belong to the body sent.
    struct Applied {
        QJsonObject body;
        QString musicPath;
        int trackId;
    };
    QList<Applied> applied;

    QCoro::Task<std::optional<LyricSearchSeed>> manualSearchSeed(ManualSearch search) override {
        seedQueries << search;
        co_return recordOf<LyricSearchSeed>(co_await later(seedReply));
    }
    QCoro::Task<std::optional<LyricCandidateList>> searchManualCandidates(ManualSearch search) override {
        searches << search;
        co_return recordOf<LyricCandidateList>(co_await later(searchReply));
    }
    QCoro::Task<std::optional<LyricApplyReply>> applyManualCandidate(QJsonObject body, QString musicPath,
                                                                     int trackId) override {
        applied << Applied{body, musicPath, trackId};
        co_return recordOf<LyricApplyReply>(co_await later(applyReply));
    }

    // The player's AI searches, each after `replyMs`.
    std::optional<QJsonObject> aiSearchReply;
    std::optional<QJsonObject> deepSearchReply;
    QList<QJsonObject> aiSearches;  // the bodies sent
    QList<LyricService::Query> deepSearches;

    // The integer argument is neither used nor recorded; only the body is logged.
    QCoro::Task<std::optional<LyricAiAnswer>> searchManualLyricsByAi(QJsonObject body, int) override {
        aiSearches << body;
        co_return recordOf<LyricAiAnswer>(co_await later(aiSearchReply));
    }
    QCoro::Task<std::optional<LyricDeepSearchReply>> searchLyricsByAi(LyricService::Query query) override {
        deepSearches << query;
        co_return recordOf<LyricDeepSearchReply>(co_await later(deepSearchReply));
    }

    // Karaoke: each call is logged ("state pkg|id", "mode guide_vocal", "volume 0.8")
    // and answered after `replyMs` with what the matching reply holds then,
    // read as the player's JSON.
    std::optional<QJsonObject> karaokeStateReply;
    std::optional<QJsonObject> karaokeModeReply;
    std::optional<QJsonObject> karaokeVolumeReply;
    QStringList karaokeCalls;

    QCoro::Task<std::optional<KaraokeState>> karaokeState(QString songId, QString sourcePackage) override {
        // The log puts the source package first, the reverse of the parameter order.
        karaokeCalls << QStringLiteral("state ") + sourcePackage + u'|' + songId;
        // The lambda reads the member through this object, so laterRead() must run it only after
        // checking that the source still exists.
        co_return recordOf<KaraokeState>(co_await laterRead([this] { return karaokeStateReply; }));
    }
    // The song and package are ignored, so the log shows the mode alone and the reply is not tied
    // to a song.
    QCoro::Task<std::optional<KaraokeState>> setKaraokeMode(QString mode, QString, QString) override {
        karaokeCalls << QStringLiteral("mode ") + mode;
        co_return recordOf<KaraokeState>(co_await laterRead([this] { return karaokeModeReply; }));
    }
    QCoro::Task<std::optional<KaraokeState>> setKaraokeGuideVocalVolume(QString, QString, double level) override {
        // Written with at most six significant digits and no trailing zeros, so 0.8 is logged as
        // "0.8" and 1.0 as "1".
        karaokeCalls << QStringLiteral("volume ") + QString::number(level);
        co_return recordOf<KaraokeState>(co_await laterRead([this] { return karaokeVolumeReply; }));
    }

    static LyricLoadResult lines(const QList<qint64>& startsMs, const QString& fetchSource = QStringLiteral("local")) {
        LyricModel lyric;
        int i = 0;
        for (qint64 ms : startsMs) lyric.lines << LyricLine{ms, QStringLiteral("line %1").arg(i++)};
        return {LyricLoadState::ready, lyric, fetchSource};
    }

private:
    template <class Record>
    static std::optional<Record> recordOf(const std::optional<QJsonObject>& reply) {
        return reply ? std::optional<Record>(Record::fromJson(*reply)) : std::nullopt;
    }
    // Takes a function instead of a value so that the reply is read at the end of the wait. With
    // 100 ms to wait, a karaoke reply replaced after 50 ms is the one returned.
    QCoro::Task<std::optional<QJsonObject>> laterRead(std::function<std::optional<QJsonObject>()> read) {
        QPointer<FakeLyricSource> self(this);
        co_await m_clock.sleep(replyMs);
        co_return self ? read() : std::nullopt;
    }
    // The reply is copied when the call starts, so replacing the member during the wait affects
    // only the next call. A destroyed source gives nullopt, the same as no reply.
    QCoro::Task<std::optional<QJsonObject>> later(std::optional<QJsonObject> reply) {
        QPointer<FakeLyricSource> self(this);
        co_await m_clock.sleep(replyMs);
        co_return self ? reply : std::nullopt;
    }
    Clock& m_clock;
};
