/*
 * Checks how KugouPageRequests turns a favourite into a page request, and what happens when such a
 * request is opened. Both tests are table-driven: the _data slot fills the rows and the slot of
 * the same name runs once for each. The first compares route and properties for hub entries of
 * each kind listed. The second opens requests with and without a road and uses a signal spy to see
 * whether a page was really asked for.
 */
#include "data/services/streaming/streaming_page_road.h"
#include "features/kugou_music/application/kugou_page_requests.h"
#include <QSignalSpy>
#include <QTest>

// QFETCH and addColumn carry values in a QVariant, which needs these types known to the meta-type
// system. The macro has to stand outside any namespace and before the first use.
Q_DECLARE_METATYPE(FavoriteItem)
Q_DECLARE_METATYPE(StreamingPageRequest)

namespace kugou_page_requests_test {
// Builds an entry as a hub card would carry it: the collection id is copied from sourceId, and the
// whole raw object goes along for the fields that have no place of their own. The artwork is a
// fixed card image, so a test can tell whether a cover came from the card or from raw.
FavoriteItem kugouHubEntry(FavoriteResourceType type, const QJsonObject& raw, const QString& title = QStringLiteral("Entry")) {
    FavoriteItem item;
    item.source = FavoriteSource(QStringLiteral("kugou"));
    item.resourceType = type;
    item.title = title;
    item.artworkUrl = QStringLiteral("https://img.example/card.jpg");
    item.resourceRef.kind = FavoriteResourceRef::Kind::streamingCollection;
    item.resourceRef.collectionId = raw.value("sourceId").toString();
    item.resourceRef.raw = raw;
    return item;
}
}  // namespace kugou_page_requests_test
using namespace kugou_page_requests_test;

// The pages a hub card and other screens' rows open, and the road they go by.
class TestKugouPageRequests : public QObject {
    Q_OBJECT
private slots:
    void hubEntriesOpenTheirPages_data() {
        QTest::addColumn<FavoriteItem>("item");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QVariantMap>("expected");
        // The raw imageUrl wins over the card's artwork here, and isSelfBuilt true becomes the
        // source "selfBuilt".
        QTest::newRow("own playlist") << kugouHubEntry(FavoriteResourceType::playlist,
                                                       {{"sourceId", "p9"}, {"extraId", "e9"}, {"intro", "Mine"},
                                                        {"songCount", 45}, {"isSelfBuilt", true}, {"imageUrl", "https://img/p9.jpg"}},
                                                       "Night Drive")
                                      << "KugouPlaylistDetailPage"
                                      << QVariantMap{{"playlistId", "p9"}, {"playlistExtraId", "e9"}, {"playlistTitle", "Night Drive"},
                                                     {"coverUrl", "https://img/p9.jpg"}, {"intro", "Mine"},
                                                     {"source", "selfBuilt"}, {"songCount", 45}};
        // With no imageUrl the card's artwork is used, and isSelfBuilt false gives "favorite". The
        // missing extraId and intro are expected as empty strings, not left out, since the key
        // lists must match.
        QTest::newRow("kept playlist, cover from the card")
            << kugouHubEntry(FavoriteResourceType::playlist, {{"sourceId", "o1"}, {"songCount", 12}, {"isSelfBuilt", false}}, "Kept")
            << "KugouPlaylistDetailPage"
            << QVariantMap{{"playlistId", "o1"}, {"playlistExtraId", ""}, {"playlistTitle", "Kept"},
                           {"coverUrl", "https://img.example/card.jpg"}, {"intro", ""}, {"source", "favorite"}, {"songCount", 12}};
        QTest::newRow("album") << kugouHubEntry(FavoriteResourceType::album,
                                                {{"sourceId", "a1"}, {"singerName", "Kugou Singer"}, {"qualityLabel", "Hi-Res"},
                                                 {"publishTime", "2023-05-01"}, {"intro", "Notes"}, {"extraId", "ax1"}},
                                                "Kept Album")
                               << "KugouAlbumDetailPage"
                               << QVariantMap{{"albumId", "a1"}, {"albumTitle", "Kept Album"},
                                              {"albumImagePath", "https://img.example/card.jpg"}, {"artistName", "Kugou Singer"},
                                              {"publishTime", "2023-05-01"}, {"qualityLabel", "Hi-Res"}, {"intro", "Notes"},
                                              {"albumExtraId", "ax1"}};
        // The entry's sourceId "row1" must lose to singerId "s7"; opening by the row's id would
        // ask for the wrong singer.
        QTest::newRow("singer by its own id")
            << kugouHubEntry(FavoriteResourceType::artist, {{"sourceId", "row1"}, {"singerId", "s7"}}, "Seven")
            << "KugouSingerDetailPage"
            << QVariantMap{{"singerId", "s7"}, {"singerName", "Seven"}, {"imageUrl", "https://img.example/card.jpg"}, {"intro", ""}};
        // With no singerId, sourceId "s8" is used. The title of two blanks counts as empty, so the
        // fixed fallback name takes its place.
        QTest::newRow("singer without one goes by the entry's")
            << kugouHubEntry(FavoriteResourceType::artist, {{"sourceId", "s8"}}, "  ")
            << "KugouSingerDetailPage"
            << QVariantMap{{"singerId", "s8"}, {"singerName", "歌手详情"}, {"imageUrl", "https://img.example/card.jpg"}, {"intro", ""}};
        QTest::newRow("a song opens none") << kugouHubEntry(FavoriteResourceType::song, {{"sourceId", "f1"}}) << QString()
                                           << QVariantMap{};
    }
    void hubEntriesOpenTheirPages() {
        QFETCH(FavoriteItem, item);
        QFETCH(QString, route);
        QFETCH(QVariantMap, expected);
        const std::optional<StreamingPageRequest> page = KugouPageRequests::ofFavorite(item);
        // An empty route in the table means that no request is expected, as for the song. That row
        // ends at the return below, and the others go on with a value that is present.
        QCOMPARE(page.has_value(), !route.isEmpty());
        if (!page) return;
        QCOMPARE(page->route, route);
        // QVariantMap keeps its keys sorted, so the order in which a row lists them does not
        // matter. Comparing the full lists also catches a property too many, which the loop below
        // would not notice.
        QCOMPARE(page->properties.keys(), expected.keys());
        // Values are compared as text, so a song count held as the int 45 and one read from JSON
        // as a double both match as "45". The type of a property is therefore not checked.
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QCOMPARE(page->properties.value(it.key()).toString(), it.value().toString());
    }

    // A request without its id says what is missing and opens nothing; before the road exists
    // the service is "not available"; otherwise the road hands the page to the shell.
    void openNeedsTheIdAndTheRoad_data() {
        QTest::addColumn<StreamingPageRequest>("request");
        QTest::addColumn<bool>("withRoad");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        const auto failed = int(OutcomeKind::Failed);
        // Fields not named in the braces keep their defaults, so this album has a title but no id.
        // The rows with a missing id are given a road, so the failure can only come from the id.
        QTest::newRow("album without id") << KugouPageRequests::album({.title = "Blue"}) << true << failed
                                          << KugouPageRequests::kAlbumMissing;
        // An id of blanks counts as missing, and the name "Amy" does not make up for it.
        QTest::newRow("singer of blanks") << KugouPageRequests::singer({.id = "  ", .name = "Amy"}) << true << failed
                                          << KugouPageRequests::kSingerMissing;
        QTest::newRow("playlist without id") << KugouPageRequests::playlist({.title = "Mine"}) << true << failed
                                             << KugouPageRequests::kPlaylistMissing;
        // The id is present this time, so the missing road alone leads to Unsupported.
        QTest::newRow("no road yet") << KugouPageRequests::album({.id = "a1"}) << false << int(OutcomeKind::Unsupported)
                                     << QStringLiteral("not available");
        // OutcomeKind::None stands for success here and comes with an empty message.
        QTest::newRow("opened") << KugouPageRequests::singer({.id = "s1", .name = "Amy"}) << true << int(OutcomeKind::None)
                                << QString();
    }
    void openNeedsTheIdAndTheRoad() {
        QFETCH(StreamingPageRequest, request);
        QFETCH(bool, withRoad);
        QFETCH(int, kind);
        QFETCH(QString, message);
        StreamingPageRoad road(nullptr);
        // The spy must be connected before open() is called, as it records only later signals. The
        // count is read straight after the call without running the event loop, so the signal has
        // to be emitted during open() itself.
        QSignalSpy pushed(&road, &StreamingPageRoad::pageRequested);
        const Outcome<> opened = KugouPageRequests::open(withRoad ? &road : nullptr, request);
        QCOMPARE(int(opened.kind()), kind);
        QCOMPARE(opened.message(), message);
        // A refused request must emit nothing, and an accepted one exactly one signal, so a page
        // is not pushed twice.
        QCOMPARE(pushed.size(), kind == int(OutcomeKind::None) ? 1 : 0);
        if (!pushed.isEmpty()) {
            // Arguments 1 and 2 of the signal are the route and the properties, and both must
            // arrive as they were in the request. Argument 0 is not checked.
            QCOMPARE(pushed.first().at(1).toString(), request.route);
            QCOMPARE(pushed.first().at(2).toMap(), request.properties);
        }
    }
};

QTEST_MAIN(TestKugouPageRequests)
#include "tst_kugou_page_requests.moc"
