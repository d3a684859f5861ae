/*
 * Runs the Kugou screens against a fake platform whose answers are fixed in advance, so a test can
 * open an album, singer or playlist and prove that the right one was loaded. The answers are
 * registered before the app side starts, and the handlers build names and ids from the request,
 * which lets a wrong id show up in the page or in the recorded bodies. A landing ties a page and
 * its back button to the request that page must send; the stage first waits for the page to settle
 * and then looks for that request. The remaining helpers poll with time limits to reach search
 * rows and hub cards that are not on screen yet.
 */
#pragma once
#include "kugou_shell_stage.h"
#include "features/kugou_music/presentation/kugou_song_sheet.h"
#include "presentation/navigation/app_navigator.h"
#include "qml_item_search.h"
#include "quick_items.h"
#include <QJsonDocument>
#include <QQuickItem>
#include <QTest>

namespace kugou_openers_screen {
// The first shown item under `from` whose name starts with `prefix`.
inline QQuickItem* kugouOpenerItemNamedFrom(QQuickItem* from, const QString& prefix) {
    if (!from) return nullptr;
    // The walk is depth first and a parent is tested before its children, so an outer item wins
    // over a nested one with the same prefix. A hidden match does not end the search; its children
    // and later siblings are still tried.
    if (from->objectName().startsWith(prefix) && from->isVisible()) return from;
    for (QQuickItem* child : from->childItems())
        if (QQuickItem* found = kugouOpenerItemNamedFrom(child, prefix)) return found;
    return nullptr;
}
// Whether a request to `path` carried `value` under any of `keys` (a platform form names its id several ways).
inline bool kugouOpenerAsked(const FakeKugouPlatform& platform, const QString& path, const QStringList& keys, const QString& value) {
    for (const QJsonObject& body : platform.bodies(path))
        for (const QString& key : keys) {
            const QJsonValue v = body.value(key);
            // Going through a variant lets a numeric id match its text, so 45 equals "45". Inside
            // an array only string elements match: ["s5"] holds "s5", but [5] does not hold "5".
            // An absent key reads as an empty string, so `value` must not be empty or any body
            // lacking a key would count.
            if (v.toVariant().toString() == value || (v.isArray() && v.toArray().contains(QJsonValue(value)))) return true;
        }
    return false;
}
// A page an opener lands on: the page, its back button and the request that shows which item it loads.
struct KugouOpenerLanding {
    // These three are bare pointers that the struct does not own, so they must point at text that
    // outlives it, such as string literals.
    const char* page;
    const char* back;
    const char* path;
    QStringList keys;
    QString id;
};
inline KugouOpenerLanding kugouAlbumLanding(const QString& id) {
    return {"kugou-album-detail-page", "kugou-collection-back", "/album/songs", {"album_id", "albumId"}, id};
}
// "singer_ids" may carry a list, which is why the request check also looks inside arrays.
inline KugouOpenerLanding kugouSingerLanding(const QString& id) {
    return {"kugou-singer-detail-page", "kugou-singer-back", "/singer/infos", {"singer_ids", "singer_id"}, id};
}
// The back button has the same name as on the album page, so only the page name tells the two
// landings apart.
inline KugouOpenerLanding kugouPlaylistLanding(const QString& id) {
    return {"kugou-playlist-detail-page", "kugou-collection-back", "/favorite/song", {"playlistid"}, id};
}

// The account's lists, albums, singers and the catalogue's searches over the
// common Kugou stage, drawn at 20 Hz: the pages mostly settle and no check looks at a single frame.
struct OpenersStage : KugouShellStage {
    OpenersStage() { screen.setDisplayRate(20); }
    bool start() {
        if (!platform.start()) return false;
        platform.answerData("/favorite/self/list",
                            ownPlaylists({QJsonObject{{"playlist_id", "p9"}, {"name", "Night Drive"}, {"playlist_extra_id", "e9"},
                                          {"song_count", 45}}}));
        platform.answerData("/favorite/other/list",
                            QJsonObject{{"list", QJsonArray{QJsonObject{{"playlist_id", "o1"}, {"name", "Kept List"}, {"song_count", 12}}}}});
        platform.answerData("/favorite/album/list",
                            QJsonObject{{"albums", QJsonArray{QJsonObject{{"album_id", "a20"}, {"album_name", "Kept Album"},
                                                                         {"singer_name", "Kugou Singer"}, {"song_count", 20}}}}});
        platform.answerData("/favorite/singer/list",
                            QJsonObject{{"singers", QJsonArray{QJsonObject{{"singer_id", "s5"}, {"singer_name", "Kept Singer"}}}}});
        // Liked songs, and the own playlist "p9" of 45 songs by pages of 40.
        platform.answerBy("/favorite/song", [](const QJsonObject& body) {
            const QString playlist = body.value("playlistid").toVariant().toString();
            const int page = body.value("page").toInt(1);
            QJsonArray songs;
            // For "p9", page 1 gives songs 1 to 40, page 2 gives 41 to 45, and page 3 would start
            // at 81 with its last still 45, so it comes back empty and ends the paging. Any other
            // id gets the same three songs whatever the page.
            const int first = playlist == u"p9" ? (page - 1) * 40 + 1 : 1;
            const int last = playlist == u"p9" ? std::min(45, page * 40) : 3;
            for (int i = first; i <= last; ++i) {
                QJsonObject s = FakeKugouPlatform::songRecord(QStringLiteral("ps%1").arg(i), QStringLiteral("List Song %1").arg(i), "List Singer");
                s.insert("song_extra_id", QStringLiteral("x%1").arg(i));
                songs.append(s);
            }
            return FakeKugouPlatform::success(QJsonObject{{"songs", songs}});
        });
        platform.answerBy("/album/songs", [](const QJsonObject& body) {
            // The second spelling is used only when the first is missing or not a string.
            const QString id = body.value("album_id").toString(body.value("albumId").toString());
            const int page = body.value("page").toInt();
            QJsonArray songs;
            // Only an explicit page 1 carries songs. A request without a page reads as 0 here and
            // gets none, unlike the playlist handler, which takes it as page 1. Song ids include
            // the album's, such as "a20-1", so two albums never share one.
            for (int i = 1; page == 1 && i <= 20; ++i)
                songs.append(FakeKugouPlatform::songRecord(QStringLiteral("%1-%2").arg(id).arg(i), QStringLiteral("Album Song %1").arg(i),
                                                           "Album Singer"));
            return FakeKugouPlatform::success(QJsonObject{{"album_name", "Album " + id}, {"songs", songs},
                                                          {"singers", QJsonArray{QJsonObject{{"singer_id", "as1"}, {"singer_name", "Album Singer"}}}}});
        });
        platform.answerBy("/singer/infos", [](const QJsonObject& body) {
            QString id = body.value("singer_id").toString();
            // A form that sends a list is answered for its first id alone, and the name then
            // echoes it: ["s5"] gives "Singer s5".
            if (id.isEmpty()) id = body.value("singer_ids").toArray().at(0).toString();
            return FakeKugouPlatform::success(QJsonObject{
                {"singer_infos", QJsonArray{QJsonObject{{"singer_name", "Singer " + id}, {"song_count", 3}}}}});
        });
        platform.answerData("/singer/songs", QJsonObject{{"songs", QJsonArray{}}, {"total", 0}});
        platform.answerData("/singer/albums", QJsonObject{{"albums", QJsonArray{}}});
        // The catalogue's searches: the recent play's singer and album by name, the Search tab's rows.
        platform.answerBy("/search/singer", [](const QJsonObject& body) {
            const QString keyword = body.value("keyword").toString();
            // Only the exact keyword "Recent Singer" finds "rs9"; every other keyword, even an
            // empty one, finds "Tune Singer" with "ts4".
            const QString id = keyword == u"Recent Singer" ? QStringLiteral("rs9") : QStringLiteral("ts4");
            return FakeKugouPlatform::success(QJsonObject{{"singers", QJsonArray{QJsonObject{{"singer_id", id}, {"singer_name", keyword == u"Recent Singer" ? keyword : QStringLiteral("Tune Singer")}}}}});
        });
        platform.answerBy("/search/album", [](const QJsonObject& body) {
            const QString keyword = body.value("keyword").toString();
            const QJsonObject album = keyword == u"Recent Album"
                                          ? FakeKugouPlatform::albumRecord("ra9", "Recent Album", "Recent Singer")
                                          : FakeKugouPlatform::albumRecord("ta3", "Tune Album", "Tune Singer");
            return FakeKugouPlatform::success(QJsonObject{{"albums", QJsonArray{album}}});
        });
        platform.answerData("/search/song", QJsonObject{{"list", QJsonArray{FakeKugouPlatform::songRecord("t1", "Tune One", "Tune Singer")}}});
        for (const char* path : {"/favorite/oper/album", "/favorite/oper/playlist", "/favorite/oper/singer"})
            platform.serve(QString::fromLatin1(path));
        return startKugou();
    }
    // The page stands still and asked for its own item.
    bool landsOn(const KugouOpenerLanding& l) {
        // The request is awaited separately because a page can stand still before its request has
        // gone out. A failure can take up to the sum of both limits, about 25 seconds.
        return settledPage(l.page)
               && QTest::qWaitFor([&] { return kugouOpenerAsked(platform, l.path, l.keys, l.id); }, 10'000);
    }
    bool leaves(const KugouOpenerLanding& l) { return leave(l.back, l.page); }
    bool settledPage(const QString& page) {
        return QTest::qWaitFor([&] { return settled(page); }, 15'000);
    }
    QString textOf(const QString& name) const {
        QQuickItem* it = item(name);
        // A missing item and an item with no text both give an empty string, so a caller that must
        // tell them apart has to look up the item itself.
        return it ? it->property("text").toString() : QString();
    }
    bool openSearchResults(const QString& keyword) {
        return searchResults(keyword) && settledPage("searchResultsPage");
    }
    // Presses the results page's tab until a row named `prefix`… shows.
    QQuickItem* searchRow(const QString& tab, const QString& prefix) {
        QQuickItem* row = nullptr;
        // Each call overwrites `row`, so it holds the latest lookup and goes back to null if the
        // row has vanished.
        const auto shown = [&] { return (row = kugouOpenerItemNamedFrom(item("searchResultsPage"), prefix)) != nullptr; };
        (void)QTest::qWaitFor([&] {
            if (shown()) return true;
            (void)waitClick(tab);
            // The press result is ignored because only the row's appearance counts. If no row
            // shows within 5 seconds the outer wait presses the tab again, until its 30 seconds
            // are used up.
            return QTest::qWaitFor(shown, 5'000);
        }, 30'000);
        // This is null when the time ran out, so the caller must check it before use.
        return row;
    }
    // Scrolls the hub's sections until the card `name` lies wholly in view.
    bool revealHubCard(const QString& name) {
        return QTest::qWaitFor([&] {
            QQuickItem* list = item("favorites-sections");
            if (!list) return false;
            if (QQuickItem* card = item(name)) {
                const QRectF box = card->mapRectToItem(list, card->boundingRect());
                // The box is in the list's own coordinates, so 0 to its height is the visible
                // span. A card taller than the list can never pass.
                if (box.top() >= 0 && box.bottom() <= list->height() && waitAtRest(name)) return true;
            }
            // A page down, from the top again once past the end.
            const qreal top = list->property("originY").toReal() - list->property("topMargin").toReal();
            // This is the largest resting contentY. With a height of 600, an origin of 0, margins
            // of 20 and content of 1500, top is -20 and end is 920. Both are read again on each
            // pass, since a list can change its origin and content height as it scrolls.
            const qreal end = list->property("contentHeight").toReal() + list->property("originY").toReal()
                              + list->property("bottomMargin").toReal() - list->height();
            const qreal y = list->property("contentY").toReal();
            // With those numbers the stops are -20, 280, 580, 880, 920 and then -20 again.
            // Stepping by half the height lets neighbouring stops overlap, so a card cut by one
            // edge can be whole at the next. The half pixel of slack keeps rounding from leaving
            // the list stuck just short of the end.
            list->setProperty("contentY", y >= end - 0.5 ? top : std::min(end, y + list->height() / 2));
            // The card is judged on the next poll, after events have run and the list has laid out
            // its new position.
            return false;
        }, 15'000);
    }
};

}  // namespace kugou_openers_screen
