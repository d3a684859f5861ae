#pragma once
#include "core/async/clock.h"
#include "presentation/widgets/lyrics/lyric_source.h"
#include <QList>
#include <QPointer>
#include <functional>

// A lyric source that answers each query after `replyMs` on the test's clock,
// with what `answer` says at that moment.
class FakeLyricSource : public LyricSource {
public:
    explicit FakeLyricSource(Clock& clock) : m_clock(clock) {}

    qint64 replyMs = 100;
    std::function<LyricLoadResult(const LyricService::Query&)> answer = [](const LyricService::Query&) {
        return LyricLoadResult{LyricLoadState::notFound, std::nullopt, std::nullopt};
    };
    QList<LyricService::Query> queries;
    QList<qint64> askedAtMs;  // on the clock, per query

    QCoro::Task<LyricLoadResult> loadLyricForSong(LyricService::Query query) override {
        queries << query;
        askedAtMs << m_clock.nowMs();
        QPointer<FakeLyricSource> self(this);
        co_await m_clock.sleep(replyMs);
        if (!self) co_return LyricLoadResult::failure();
        co_return answer(query);
    }

    static LyricLoadResult lines(const QList<qint64>& startsMs, const QString& fetchSource = QStringLiteral("local")) {
        LyricModel lyric;
        int i = 0;
        for (qint64 ms : startsMs) lyric.lines << LyricLine{ms, QStringLiteral("line %1").arg(i++)};
        return {LyricLoadState::ready, lyric, fetchSource};
    }

private:
    Clock& m_clock;
};
