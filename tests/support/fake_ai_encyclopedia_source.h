/*
 * Plays scripted encyclopedia replies back after a delay on the test's clock and records what was
 * asked. Single replies pass through later() for the wait and recordOf() for the parsing, while a
 * stream hands its raw records to the caller's callback. Requests are noted before the wait
 * begins, so a test can check them without moving the clock. Cached content is read and written at
 * once, with no delay.
 */
#pragma once
#include "core/async/clock.h"
#include "data/services/library/ai_encyclopedia_memory_cache.h"
#include "presentation/screens/encyclopedia/ai_encyclopedia_source.h"
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QPointer>

// An encyclopedia source whose replies and stream records arrive on the
// test's clock, over a real article cache on the same clock. Replies are
// scripted as the player's JSON and read by the records' own parsers.
class FakeAiEncyclopediaSource : public AiEncyclopediaSource {
public:
    // The cache is built from the parameter, not from m_clock, because m_clock is declared after
    // it and is not yet bound at that point.
    explicit FakeAiEncyclopediaSource(Clock& clock) : m_clock(clock), cache(clock) {}

    // Read anew at each wait, so a change applies from the next wait on.
    qint64 replyMs = 100;
    AiEncyclopediaMemoryCache cache;

    // Stored articles by title; a title not listed answers `otherReply`.
    QHash<QString, std::optional<QJsonObject>> articles;
    std::optional<QJsonObject> otherReply = QJsonObject{{"code", 404}};
    struct Asked {
        QString title;
        QString artist;
    };
    QList<Asked> gets;

    // Each stream sends these records, one every `replyMs`, then ends with `streamEnd`.
    QList<QJsonObject> records;
    ApiDone streamEnd = ApiDone::success();
    struct Streamed {
        QString title;
        QString artist;
        bool forceWebSearch;
        CancelToken token;
    };
    QList<Streamed> streams;

    std::optional<QJsonObject> settingsReply = QJsonObject{{"code", 0}, {"autoParseEnabled", false}};
    std::optional<QJsonObject> updateReply = QJsonObject{{"code", 0}};
    int settingsReads = 0;
    QList<bool> updates;

    // The reply is chosen before the wait, so editing `articles` meanwhile does not alter this
    // call. A title listed with no value yields no article, whereas an unlisted one gets
    // `otherReply`.
    QCoro::Task<std::optional<EncyclopediaArticle>> getEncyclopedia(QString title, QString artist) override {
        gets << Asked{title, artist};
        co_return recordOf<EncyclopediaArticle>(co_await later(articles.contains(title) ? articles.value(title) : otherReply));
    }
    QCoro::Task<ApiDone> streamEncyclopediaByAi(QString title, QString artist, bool forceWebSearch, CancelToken token,
                                                std::function<bool(const QJsonObject&)> onRecord) override {
        streams << Streamed{title, artist, forceWebSearch, token};
        // The source may be destroyed during a wait; the guard is checked after each record's
        // wait, before the callback runs.
        QPointer<FakeAiEncyclopediaSource> self(this);
        // Copies of the script and its end let a test set up the next stream while this one is
        // still running.
        const QList<QJsonObject> script = records;
        const ApiDone end = streamEnd;
        for (const QJsonObject& record : script) {
            co_await m_clock.sleep(replyMs);
            if (!self || token.isCancelled()) co_return ApiDone::failure(ApiError::make(ApiError::Kind::Cancelled, {}));
            // A callback that returns false stops the stream early as a success, and `streamEnd`
            // is not used.
            if (!onRecord(record)) co_return ApiDone::success();
        }
        // The end takes a wait of its own: with three records at 100 ms, they arrive at 100, 200
        // and 300, and the end at 400.
        co_await m_clock.sleep(replyMs);
        co_return end;
    }
    QCoro::Task<std::optional<AiEncyclopediaSettings>> getAiEncyclopediaSettings() override {
        ++settingsReads;
        co_return recordOf<AiEncyclopediaSettings>(co_await later(settingsReply));
    }
    QCoro::Task<std::optional<AiEncyclopediaSettings>> updateAiEncyclopediaSettings(bool autoParseEnabled) override {
        updates << autoParseEnabled;
        co_return recordOf<AiEncyclopediaSettings>(co_await later(updateReply));
    }
    std::optional<QString> cachedContent(const CacheKey& key) override {
        return cache.readContent(key.artist, key.deviceKey, key.language, key.trackIdentity, key.title);
    }
    void cacheContent(const CacheKey& key, const QString& content) override {
        // The content goes second here, between artist and device key; the key parts must match
        // those in cachedContent() or a stored text is not found again.
        cache.writeContent(key.artist, content, key.deviceKey, key.language, key.trackIdentity, key.title);
    }

private:
    template <class Record>
    static std::optional<Record> recordOf(const std::optional<QJsonObject>& reply) {
        return reply ? std::optional<Record>(Record::fromJson(*reply)) : std::nullopt;
    }
    // Takes the reply by value, so the waiting coroutine holds its own copy.
    QCoro::Task<std::optional<QJsonObject>> later(std::optional<QJsonObject> reply) {
        co_await m_clock.sleep(replyMs);
        co_return reply;
    }
    Clock& m_clock;
};
