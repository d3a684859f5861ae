#pragma once
#include "kugou_shell_stage.h"
#include "features/kugou_music/application/kugou_recent_song_actions.h"
#include "features/kugou_music/data/kugou_row_record.h"
#include "features/kugou_music/presentation/kugou_collection_page_controller.h"
#include "features/kugou_music/presentation/kugou_song_sheet.h"
#include "presentation/widgets/streaming/streaming_load_state.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include "providers/music_provider.h"
#include "qml_item_search.h"
#include "quick_items.h"
#include <QCoroSignal>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQuickItem>
#include <QTest>
#include <memory>

namespace kugou_collections_screen {
// `count` songs of a list, ids and entries numbered from `first`.
inline QJsonArray kugouListSongs(const QString& prefix, int first, int count) {
    QJsonArray out;
    for (int i = first; i < first + count; ++i) {
        QJsonObject s = FakeKugouPlatform::songRecord(prefix + QString::number(i), QStringLiteral("Track %1").arg(i), "List Singer");
        s.insert("song_extra_id", QStringLiteral("x%1").arg(i));
        s.insert("album_id", "la1");
        if (i == 3)  // a song of two singers
            s.insert("singers", QJsonArray{QJsonObject{{"singer_id", "s-List Singer"}, {"singer_name", "List Singer"}},
                                           QJsonObject{{"singer_name", "Guest Singer"}}});
        out.append(s);
    }
    return out;
}
inline QJsonObject kugouPlayerBody(const RecordedRequest& r) { return QJsonDocument::fromJson(r.body).object(); }
// A cover as the fake player serves it: the app asks its covers over TLS, the player answers plain HTTP.
inline QCoro::Task<std::optional<QByteArray>> kugouCoverFromPlayer(QNetworkAccessManager* network, QString url) {
    if (url.startsWith(u"https://")) url = u"http://"_qs + url.mid(8);
    QNetworkReply* reply = network->get(QNetworkRequest(QUrl(url)));
    if (!reply->isFinished()) co_await qCoro(reply, &QNetworkReply::finished);
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) co_return std::nullopt;
    co_return reply->readAll();
}

// The album, playlist and singer pages' answers over the common Kugou stage,
// drawn at 20 Hz: the pages mostly settle and no check looks at a single frame.
struct CollectionsStage : KugouShellStage {
    CollectionsStage() { screen.setDisplayRate(20); }
    bool start() {
        if (!platform.start()) return false;
        // Album "a20": 20 songs, then 5; "a19": 19.
        platform.answerBy("/album/songs", [this](const QJsonObject& body) {
            const QString id = body.value("album_id").toString(body.value("albumId").toString());
            const int page = body.value("page").toInt();
            const int count = id == u"a19" ? (page == 1 ? 19 : 0) : page == 1 ? 20 : page == 2 ? 5 : 0;
            QJsonArray songs;
            for (int i = 1; i <= count; ++i)
                songs.append(FakeKugouPlatform::songRecord(QStringLiteral("%1-%2-%3").arg(id).arg(page).arg(i),
                                                           QStringLiteral("Album Song %1").arg((page - 1) * 20 + (twinSongs && i == 2 ? 1 : i)),
                                                           "Album Singer"));
            return FakeKugouPlatform::success(QJsonObject{
                {"album_name", "Loaded Album"}, {"album_img", id == u"ared" ? redCover : "http://img/{size}/" + id + ".jpg"},
                // "anone": an album the platform names no singer for.
                {"singers", id == u"anone" ? QJsonArray{} : QJsonArray{QJsonObject{{"singer_id", "as1"}, {"singer_name", "Album Singer"}}}},
                {"publish_time", "2023-05-01"}, {"quality_label", "TAPE_192KHZ"}, {"songs", songs}});
        });
        // The own playlist "p9" of 45 songs: 40, then 5; a removed song is gone from later pages.
        platform.answerBy("/favorite/song", [removed = removedExtras, twins = twinSongs](const QJsonObject& body) {
            const int page = body.value("page").toInt();
            QJsonArray kept;
            for (const QJsonValue& song : kugouListSongs("p9s", 1, 45))
                if (!removed->contains(song.toObject().value("song_extra_id").toString())) kept.append(song);
            if (twins) {
                QJsonObject second = kept.at(1).toObject();
                second.insert("song_name", kept.at(0).toObject().value("song_name"));
                kept.replace(1, second);
            }
            QJsonArray songs;
            for (int i = (page - 1) * 40; page >= 1 && i < std::min<int>(kept.size(), page * 40); ++i) songs.append(kept.at(i));
            return FakeKugouPlatform::success(QJsonObject{{"songs", songs}});
        });
        platform.answerBy("/favorite/oper/song", [removed = removedExtras](const QJsonObject& body) {
            if (body.value("cmd").toInt() == 2) removed->append(body.value("song_extra_id").toString());
            return FakeKugouPlatform::success(QJsonObject{});
        });
        platform.answerData("/favorite/self/list",
                            ownPlaylists({QJsonObject{{"playlist_id", "p9"}, {"name", "Name"}, {"playlist_extra_id", "e9"},
                                          {"song_count", 45}}}));
        platform.answerData("/favorite/other/list", QJsonObject{{"list", QJsonArray{}}});
        platform.answerData("/favorite/album/list",
                            QJsonObject{{"albums", QJsonArray{QJsonObject{{"album_id", "a19"}, {"album_name", "Kept Album"},
                                                                          {"singer_name", "Album Singer"}, {"song_count", 19}}}}});
        platform.answerData("/favorite/singer/list", QJsonObject{{"singers", QJsonArray{}}});
        platform.answerData("/search/singer",
                            QJsonObject{{"singers", QJsonArray{QJsonObject{{"singer_id", "g7"}, {"singer_name", "Guest Singer"}}}}});
        // Singer "s57": a profile of 57 songs, five hot songs with no total, three albums; its
        // full lists answer by page and order.
        platform.answerData("/singer/infos", QJsonObject{{"singer_infos", QJsonArray{QJsonObject{
                                                 {"singer_name", "Fifty Seven"}, {"intro", "A singer of the test."},
                                                 {"song_count", 57}}}}});
        platform.answerBy("/singer/songs", [](const QJsonObject& body) {
            const int page = body.value("page").toInt();
            const int size = body.value("size").toInt();
            const int sort = body.value("sort").toInt();
            QJsonArray songs;
            const int count = size == 6 ? 5 : page <= 2 ? 20 : 5;
            for (int i = 1; i <= count; ++i) {
                QJsonObject song = FakeKugouPlatform::songRecord(QStringLiteral("ss%1-%2-%3").arg(sort).arg(page).arg(i),
                                                                 QStringLiteral("Singer Song %1").arg((page - 1) * 20 + i),
                                                                 "Fifty Seven");
                song.insert("album_id", "sa1");
                songs.append(song);
            }
            // Page 2 repeats page 1's first song.
            if (page == 2) songs.append(FakeKugouPlatform::songRecord(QStringLiteral("ss%1-1-1").arg(sort), "Again", "Fifty Seven"));
            return FakeKugouPlatform::success(QJsonObject{{"songs", songs}, {"total", size == 6 ? 0 : 45}});
        });
        platform.answerBy("/singer/albums", [](const QJsonObject& body) {
            const int size = body.value("size").toInt();
            QJsonArray albums;
            for (int i = 1; i <= (size == 12 ? 3 : 4); ++i)
                albums.append(QJsonObject{{"album_id", QStringLiteral("sa%1").arg(i)},
                                          {"album_name", QStringLiteral("Singer Album %1").arg(i)},
                                          {"singer_name", "Fifty Seven"}, {"publish_time", "2021-03-04"}});
            return FakeKugouPlatform::success(QJsonObject{{"albums", albums}});
        });
        for (const char* path : {"/favorite/oper/album", "/favorite/oper/playlist", "/favorite/oper/singer", "/favorite/modify/list",
                                 "/favorite/delete/list"})
            platform.serve(QString::fromLatin1(path));
        return startKugou();
    }
    KugouCollectionPageController* controllerOf(const QString& page) const {
        QQuickItem* it = item(page);
        return it ? it->property("controller").value<KugouCollectionPageController*>() : nullptr;
    }
    // Scrolls the list to its end, as a user's fling leaves it.
    void scrollToEnd(const QString& name = QStringLiteral("kugou-collection-list")) {
        if (QQuickItem* list = item(name)) QMetaObject::invokeMethod(list, "positionViewAtEnd");
    }
    // The page's back: the pinned bar's while it shows, else the header's,
    // chosen again on each try once the bar's fade is over, since the list
    // may still be settling at its end when the first try is made.
    bool leaveCollection(const QString& page) {
        for (int attempt = 0; attempt < 3 && item(page); ++attempt) {
            (void)QTest::qWaitFor([&] {
                QQuickItem* bar = item("kugou-collection-pinned-bar");
                return !bar || bar->opacity() == 0.0 || bar->opacity() == 1.0;
            }, 5000);
            QQuickItem* bar = item("kugou-collection-pinned-bar");
            const QString back = bar && bar->opacity() > 0 ? "kugou-collection-pinned-back" : "kugou-collection-back";
            if (!waitAtRest(back) || !click(back)) qWarning().noquote() << "[CollectionsStage] could not press" << back;
            (void)QTest::qWaitFor([&] { return item(page) == nullptr; }, 5000);
        }
        return item(page) == nullptr;
    }
    bool sheetRowShown(const QString& key) {
        return waitFor("kugou-song-sheet-row-" + key) && waitAtRest("kugou-song-sheet-row-" + key);
    }
    // Presses the page's "more" until the sheet shows `key`.
    bool openMoreFor(const QString& key) {
        if (!QTest::qWaitFor([&] { return !service->songSheet().open() && !item("kugou-song-sheet"); }, 10'000)) return false;
        for (int attempt = 0; attempt < 5 && !service->songSheet().open(); ++attempt)
            if (waitAtRest("kugou-collection-more") && click("kugou-collection-more"))
                (void)QTest::qWaitFor([&] { return service->songSheet().open(); }, 2000);
        return sheetRowShown(key);
    }
    // The account's followed singers opened and left: the player's login taken over, as a user's visit does.
    bool signIn() {
        return push("KugouMineFavoriteSingersPage") && waitFor("kugou-mine-list-status", 20'000)
               && leave("kugou-mine-back", "kugou-mine-favorite-singers-page");
    }
    // Album "ared"'s cover (set by its test), served red by the player.
    QString redCover;
    // The player's frames say it plays Kugou's `song`, named by its path as the player names it.
    using KugouShellStage::playerReports;
    void playerReports(const StreamingRow& song) {
        playerReports(song.id, song.title, KugouRecentSongActions::recordOf(song).singer);
    }
    int playerPlays() const { return player.requests("/kugou/music/single").size(); }
    // A row's mark ("idle", "preparing", "playing") as its list draws it.
    static QString markOf(const StreamingRowModel* rows, int row) {
        return rows->data(rows->index(row), StreamingRowModel::MarkRole).toString();
    }
    static QString extraIdOf(const StreamingRowModel* rows, int row) {
        const StreamingRow* r = rows->rowAt(row);
        return r ? KugouRowRecord::of(r->record).extraId : QString();
    }
    std::shared_ptr<QStringList> removedExtras = std::make_shared<QStringList>();
    // The second song of album "a20" and of playlist "p9" named as the first: a mark by title would light both.
    bool twinSongs = false;
};

}  // namespace kugou_collections_screen
