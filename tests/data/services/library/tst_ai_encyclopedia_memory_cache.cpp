/*
 * Exercises the in-memory text cache with a fake clock, so expiry and eviction run without
 * waiting. The write() and read() helpers vary just the title and scope, and keep the other key
 * parts fixed. init() builds a new cache for each test, but m_clock runs on from test to test, so
 * times are relative.
 */
#include "data/services/library/ai_encyclopedia_memory_cache.h"
#include "fake_clock.h"
#include <QTest>

using Cache = AiEncyclopediaMemoryCache;

class TestAiEncyclopediaMemoryCache : public QObject {
    Q_OBJECT
    FakeClock m_clock;
    std::unique_ptr<Cache> m_cache;

    void write(const QString& title, const QString& content, const QString& scope = "SN1") {
        m_cache->writeContent("Artist", content, scope, "zh", "", title);
    }
    std::optional<QString> read(const QString& title, const QString& scope = "SN1") {
        return m_cache->readContent("Artist", scope, "zh", "", title);
    }

private slots:
    void init() { m_cache = std::make_unique<Cache>(m_clock); }
    void cleanup() { m_cache.reset(); }

    void keyIgnoresCaseAndWhitespace() {
        // Key parts are matched after trimming, folding case and collapsing inner whitespace, tabs
        // included. The stored text is trimmed too.
        m_cache->writeContent(" The  Artist ", "  text  ", "SN1", "zh", "/m/a.flac", "Song\tName");
        QCOMPARE(m_cache->readContent("the artist", "sn1", "ZH", " /M/A.FLAC", " song name"), QString("text"));
        QVERIFY(!m_cache->readContent("the artist", "SN2", "zh", "/m/a.flac", "song name"));
        QVERIFY(!m_cache->readContent("the artist", "SN1", "en", "/m/a.flac", "song name"));
        QVERIFY(!m_cache->readContent("the artist", "SN1", "zh", "", "song name"));
    }

    void entryExpiresAfter24Hours() {
        write("a", "text");
        m_clock.advance(Cache::kMaxAgeMs - 1);
        QCOMPARE(read("a"), QString("text"));
        m_clock.advance(1);
        QVERIFY(!read("a"));
        // The repeated miss and the size of 0 show that an expired entry is removed, not just
        // hidden.
        QVERIFY(!read("a"));
        QCOMPARE(m_cache->size(), 0);
    }

    void blankWriteChangesNothing() {
        write("a", "first");
        write("a", "   ");
        QCOMPARE(read("a"), QString("first"));
    }

    void evictsLeastRecentlyUsed() {
        for (int i = 0; i < Cache::kCapacity; ++i) write(QString::number(i), "text");
        QVERIFY(read("0"));  // now most recently used
        write("new", "text");
        QCOMPARE(m_cache->size(), Cache::kCapacity);
        QVERIFY(read("0"));
        QVERIFY(!read("1"));
        // Rewriting a key replaces its text and makes it most recently used.
        write("2", "again");
        // With "2" newest, kCapacity - 1 new keys push out all other entries; one more would evict
        // "2" as well.
        for (int i = 0; i < Cache::kCapacity - 1; ++i) write("x" + QString::number(i), "text");
        QCOMPARE(read("2"), QString("again"));
    }
};

QTEST_GUILESS_MAIN(TestAiEncyclopediaMemoryCache)
#include "tst_ai_encyclopedia_memory_cache.moc"
