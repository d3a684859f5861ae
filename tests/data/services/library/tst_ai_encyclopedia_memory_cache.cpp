#include "data/services/library/ai_encyclopedia_memory_cache.h"
#include "fake_clock.h"
#include <QTest>

using Cache = AiEncyclopediaMemoryCache;

class TestAiEncyclopediaMemoryCache : public QObject {
    Q_OBJECT
    FakeClock m_clock;

    static void write(const QString& title, const QString& content, const QString& scope = "SN1") {
        Cache::writeContent("Artist", content, scope, "zh", "", title);
    }
    static std::optional<QString> read(const QString& title, const QString& scope = "SN1") {
        return Cache::readContent("Artist", scope, "zh", "", title);
    }

private slots:
    void init() {
        Cache::clear();
        Cache::setClock(&m_clock);
    }
    void cleanupTestCase() { Cache::setClock(nullptr); }

    void keyIgnoresCaseAndWhitespace() {
        Cache::writeContent(" The  Artist ", "  text  ", "SN1", "zh", "/m/a.flac", "Song\tName");
        QCOMPARE(Cache::readContent("the artist", "sn1", "ZH", " /M/A.FLAC", " song name"), QString("text"));
        QVERIFY(!Cache::readContent("the artist", "SN2", "zh", "/m/a.flac", "song name"));
        QVERIFY(!Cache::readContent("the artist", "SN1", "en", "/m/a.flac", "song name"));
        QVERIFY(!Cache::readContent("the artist", "SN1", "zh", "", "song name"));
    }

    void entryExpiresAfter24Hours() {
        write("a", "text");
        m_clock.advance(Cache::kMaxAgeMs - 1);
        QCOMPARE(read("a"), QString("text"));
        m_clock.advance(1);
        QVERIFY(!read("a"));
        QVERIFY(!read("a"));
        QCOMPARE(Cache::size(), 0);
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
        QCOMPARE(Cache::size(), Cache::kCapacity);
        QVERIFY(read("0"));
        QVERIFY(!read("1"));
        // Rewriting a key replaces its text and makes it most recently used.
        write("2", "again");
        for (int i = 0; i < Cache::kCapacity - 1; ++i) write("x" + QString::number(i), "text");
        QCOMPARE(read("2"), QString("again"));
    }
};

QTEST_GUILESS_MAIN(TestAiEncyclopediaMemoryCache)
#include "tst_ai_encyclopedia_memory_cache.moc"
