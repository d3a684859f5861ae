#include "favorite_streaming_stage.h"
#include "features/apple_music/data/apple_music_favorite_source.h"
#include <QTest>

// The user's Apple Music library as the hub reads it, over a scripted service.
namespace {
template <class T>
QCoro::Task<StreamingFavoriteRead<T>> appleAnswer(StreamingFavoriteRead<T> value) {
    co_return value;
}

struct ScriptedApple final : AppleFavoriteLibrary {
    QList<AppleFavoriteEntry> entries;
    QList<std::pair<int, int>> asked;
    QCoro::Task<Entries> getLibraryRecentlyAddedStrict(int limit, int offset) override {
        asked.append({limit, offset});
        return appleAnswer(Entries::success(entries));
    }
    QCoro::Task<Entries> getLibrarySongsStrict(int limit, int offset) override {
        asked.append({limit, offset});
        return appleAnswer(Entries::success(entries));
    }
};

AppleFavoriteEntry appleEntry(int i, const QString& type = u"library-albums"_qs) {
    AppleFavoriteEntry e;
    e.id = u"l.%1"_qs.arg(i);
    e.type = type;
    e.title = u"Entry %1"_qs.arg(i);
    return e;
}
}  // namespace

class TestAppleMusicFavoriteSource : public QObject {
    Q_OBJECT
private slots:
    // Recently added is asked 25 at most; types come from the entries.
    void pages() {
        FavoriteStreamingStage::Stage s;
        ScriptedApple apple;
        AppleMusicFavoriteSource source(apple, s.clock);
        s.registerFavorites(FavoriteSource(u"appleMusic"_qs), source);
        const auto gateway = s.gateway(FavoriteSource(u"appleMusic"_qs));
        for (int i = 0; i < 25; ++i) apple.entries << appleEntry(i);
        apple.entries[1].type = u"library-playlists"_qs;
        FavoritePageResult r =
            QCoro::waitFor(gateway->loadSection(FavoriteStreamingStage::appSection(u"appleMusic"_qs, u"apple_recently_added"_qs), 100, std::nullopt));
        QCOMPARE(apple.asked.last(), std::pair(25, 0));
        QCOMPARE(r.page->nextCursor, FavoritePageCursor::offset(25));
        QCOMPARE(r.page->items[0].resourceType, FavoriteResourceType::album);
        QCOMPARE(r.page->items[1].resourceType, FavoriteResourceType::playlist);
        QCOMPARE(r.page->items[1].resourceRef.kind, FavoriteResourceRef::Kind::streamingCollection);
        QVERIFY(!r.page->items[0].isPlayable);

        apple.entries = {appleEntry(0, u"library-songs"_qs), appleEntry(1, u"library-songs"_qs)};
        apple.entries[0].artistName = u"Artist"_qs;
        apple.entries[1].subtitle = u"Fallback"_qs;
        apple.entries[1].playabilityKnown = true;
        apple.entries[1].isPlayable = true;  // but no play parameters
        r = QCoro::waitFor(gateway->loadSection(FavoriteStreamingStage::appSection(u"appleMusic"_qs, u"apple_songs"_qs), 9, std::nullopt));
        QVERIFY(!r.page->nextCursor);
        QCOMPARE(r.page->items[0].subtitle, u"Artist"_qs);
        QCOMPARE(r.page->items[1].subtitle, u"Fallback"_qs);
        QVERIFY(r.page->items[0].isPlayable);
        QVERIFY(!r.page->items[1].isPlayable);
        QCOMPARE(r.page->items[0].resourceRef.kind, FavoriteResourceRef::Kind::streamingSong);
        QCOMPARE(r.page->items[0].resourceRef.serviceType, u"track"_qs);
    }
};

QTEST_GUILESS_MAIN(TestAppleMusicFavoriteSource)
#include "tst_apple_music_favorite_source.moc"
