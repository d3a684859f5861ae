#include "kugou_account_lists_stage.h"
#include "providers/toast_utils.h"
#include "features/kugou_music/presentation/kugou_collection_page_controller.h"
#include "features/kugou_music/presentation/kugou_search_page_controller.h"
#include "presentation/widgets/library/paged_list_model.h"
#include "presentation/widgets/streaming/streaming_row_model.h"

using namespace kugou_account_lists_screen;

// The Kugou song sheet, its pickers and the playlist dialogs over the real
// root, the fake player and the fake open platform: every control pressed in
// QML, every request found in a log.
class TestScreenKugouAccountListsSheet : public QObject {
    Q_OBJECT

private slots:
    // From a search hit, a recent play and a hub favourite: the rows in
    // their order, the singers' picker, the queue, the favourite behind one
    // login check, the own-playlist picker without the favourites' lists,
    // and the name dialog that refuses blanks and a 31st character.
    void songSheetAndDialogs() {
        AccountListsStage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo({1180, 820}));
        QJsonObject hit = FakeKugouPlatform::songRecord("k1", "Three Voices", "Amy / Bo、Cy");
        s.platform.answerData("/search/song", QJsonObject{{"list", QJsonArray{hit}}});
        QVERIFY(openSearchResults(s, "voices"));
        const StreamingSearchTrack track{.id = "k1", .title = "Three Voices", .artist = "Amy / Bo、Cy", .album = "Album"};
        const QString rowName = "searchSongRow_" + SearchHitRules::itemKey(QStringLiteral("kugou"), KugouSearchRules::song(track));
        QVERIFY(s.waitFor(rowName, 20'000));
        QVERIFY(s.waitAtRest(rowName));
        QVERIFY(s.openSheet("song-row-more", rowName));
        // Default rows in their order; a search hit has no favourite row.
        const QStringList keys{"queue", "playlist", "singer", "album"};
        for (int i = 1; i < keys.size(); ++i)
            QVERIFY(s.yOf("kugou-song-sheet-row-" + keys.at(i - 1)) < s.yOf("kugou-song-sheet-row-" + keys.at(i)));
        QVERIFY(!s.item("kugou-song-sheet-row-favorite"));
        QVERIFY(!s.shot("kugou_song_sheet_1180x820").isEmpty());

        // Three singers split off "Amy / Bo、Cy": the singer row opens the picker, 312 high.
        QVERIFY(s.click("kugou-song-sheet-row-singer"));
        QVERIFY(s.waitFor("kugou-singer-picker-row-2"));
        QVERIFY(s.waitAtRest("kugou-singer-picker-row-2"));
        QCOMPARE(s.item("kugou-singer-picker")->height(), 312.0);
        QCOMPARE(s.item("kugou-singer-picker")->width(), 440.0);
        QVERIFY(!s.shot("kugou_song_singer_picker_1180x820").isEmpty());
        QVERIFY(s.resizeTo({420, 860}));
        QTRY_COMPARE(s.item("kugou-singer-picker")->width(), 388.0);
        QVERIFY(!s.shot("kugou_song_singer_picker_420x860").isEmpty());
        QVERIFY(s.click("kugou-singer-picker-close"));
        QTRY_VERIFY(!s.sheet().open());

        // The queue: the player's list route with the song; its "success" shows our own words.
        QVERIFY(s.openSheet("song-row-more", rowName));
        QVERIFY(!s.shot("kugou_song_sheet_420x860").isEmpty());
        QSignalSpy toasts(&s.sheet(), &KugouSongSheet::toast);
        QVERIFY(s.click("kugou-song-sheet-row-queue"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requests("/kugou/music/list/add").size(), 1, 10'000);
        const QJsonObject queued = bodyOf(s.player.requests("/kugou/music/list/add").first());
        QCOMPARE(queued.value("action").toString(), QStringLiteral("add_song_to_current_playlist"));
        QCOMPARE(queued.value("tracks").toArray().first().toObject().value("id").toString(), QStringLiteral("k1"));
        QTRY_VERIFY_WITH_TIMEOUT(!toasts.isEmpty(), 10'000);
        QCOMPARE(toasts.takeFirst().first().toString(), QStringLiteral("已添加到当前播放"));
        // On screen in the window's language.
        QTRY_VERIFY_WITH_TIMEOUT(s.screen.app().toasts().messages().contains(QStringLiteral("Added to play queue")), 10'000);
        QVERIFY(!s.screen.app().toasts().messages().contains(QStringLiteral("已添加到当前播放")));

        // Own playlists: the favourites' containers never listed; "+" names a new one.
        QVERIFY(s.openSheet("song-row-more", rowName));
        const int checksBefore = s.authChecks();
        QVERIFY(s.click("kugou-song-sheet-row-playlist"));
        QVERIFY2(s.waitFor("kugou-playlist-picker-row-0"),
                 qPrintable(toasts.isEmpty() ? QStringLiteral("no message") : toasts.last().first().toString()));
        QVERIFY(s.authChecks() > checksBefore);  // the login checked once, with the player
        QVERIFY(!s.item("kugou-playlist-picker-row-1"));
        QVERIFY(s.waitAtRest("kugou-playlist-picker-row-0"));
        QVERIFY(!s.shot("kugou_song_playlist_picker_420x860").isEmpty());
        QVERIFY(s.resizeTo({1180, 820}));
        QTRY_COMPARE(s.item("kugou-playlist-picker")->width(), 440.0);
        QVERIFY(!s.shot("kugou_song_playlist_picker_1180x820").isEmpty());
        QVERIFY(s.click("kugou-playlist-picker-add"));
        QVERIFY(s.waitFor("name-input-field"));
        QVERIFY(s.waitAtRest("name-input-confirm"));
        QVERIFY(s.typeText("name-input-field", "   "));
        QVERIFY(s.click("name-input-confirm"));
        QVERIFY(s.item("name-input-field"));  // a blank name is refused, the dialog stays
        QQuickItem* field = s.item("name-input-field");
        field->setProperty("text", QString());
        const QString typed = QString(31, QChar('n'));
        s.typeText("name-input-field", typed);
        QCOMPARE(field->property("text").toString().size(), 30);  // no 31st character
        QVERIFY(!s.shot("kugou_playlist_name_dialog_1180x820").isEmpty());
        QVERIFY(s.resizeTo({420, 860}));
        QVERIFY(s.waitAtRest("name-input-confirm"));
        QVERIFY(!s.shot("kugou_playlist_name_dialog_420x860").isEmpty());
        field->setProperty("text", QString());
        QVERIFY(s.typeText("name-input-field", "  Road Trip  "));
        QVERIFY(s.click("name-input-confirm"));
        QTRY_COMPARE_WITH_TIMEOUT(s.platform.count("/favorite/add/list"), 1, 10'000);
        QCOMPARE(s.platform.bodies("/favorite/add/list").first().value("name").toString(), QStringLiteral("Road Trip"));
        QTRY_VERIFY_WITH_TIMEOUT(!s.sheet().creating(), 10'000);
        QVERIFY(s.waitAtRest("kugou-playlist-picker-row-0"));
        const int operations = s.platform.count("/favorite/oper/song");
        // Pressed again while the closing dialog or the refreshed list still takes the press.
        QVERIFY(QTest::qWaitFor([&] {
            if (s.platform.count("/favorite/oper/song") > operations) return true;
            if (s.waitAtRest("kugou-playlist-picker-row-0")) s.click("kugou-playlist-picker-row-0");
            return QTest::qWaitFor([&] { return s.platform.count("/favorite/oper/song") > operations; }, 2000);
        }, 15'000));
        QCOMPARE(s.platform.count("/favorite/oper/song"), operations + 1);
        QCOMPARE(s.platform.bodies("/favorite/oper/song").last().value("playlist_id").toVariant().toString(), QStringLiteral("p9"));
        QCOMPARE(s.platform.faults, QStringList());

        // A recent play of the app's list: the service's sheet with the list's Remove.
        MusicModel record;
        record.title = QStringLiteral("Recent Kugou");
        record.artist = QStringLiteral("Kugou Singer");
        record.album = QStringLiteral("Kugou Album");
        QPointer<QObject> page(s.item("searchResultsPage"));
        auto step = std::make_shared<std::optional<Outcome<StreamingSongActionStep>>>();
        Async::startDetached([](StreamingSongActions* actions, QPointer<QObject> p, MusicModel m,
                                std::shared_ptr<std::optional<Outcome<StreamingSongActionStep>>> out) -> QCoro::Task<> {
            *out = co_await actions->openRecentSong(p, {m, QStringLiteral("k5"), true, true});
        }(s.service->songActions(), page, record, step), "recent sheet test");
        QVERIFY(s.sheetShown());
        QVERIFY(s.item("kugou-song-sheet-row-remove"));
        QVERIFY(s.yOf("kugou-song-sheet-row-album") < s.yOf("kugou-song-sheet-row-remove"));
        // The favourite row favourites by itself; the login was checked within 300 s, not again.
        toasts.clear();
        const int checks = s.authChecks();
        QVERIFY(s.click("kugou-song-sheet-row-favorite"));
        QTRY_VERIFY_WITH_TIMEOUT(step->has_value(), 10'000);
        QTRY_VERIFY_WITH_TIMEOUT(!toasts.isEmpty(), 10'000);
        QCOMPARE(s.authChecks(), checks);
        QVERIFY(s.platform.count("/favorite/oper/song") > operations + 1);

        // A caller's own rows in place of the song's: only the header and those rows; the chosen key comes back.
        QTRY_VERIFY_WITH_TIMEOUT(!s.sheet().open() && !s.item("kugou-song-sheet"), 10'000);
        auto chosen = std::make_shared<std::optional<Outcome<QString>>>();
        Async::startDetached([](KugouSongSheet* sheet, std::shared_ptr<std::optional<Outcome<QString>>> out) -> QCoro::Task<> {
            *out = co_await sheet->showSongActionSheet(
                {.title = QStringLiteral("Kugou Album"), .artist = QStringLiteral("Kugou Singer"), .options = QList<StreamingSongSheetOption>{},
                 .additionalOptions = {{QStringLiteral("pin"), QStringLiteral("置顶"), QStringLiteral("assets/images/svg/icon_kugou_album.svg")}}});
        }(&s.sheet(), chosen), "caller rows sheet test");
        QVERIFY(s.waitFor("kugou-song-sheet-row-pin"));
        QVERIFY(s.waitAtRest("kugou-song-sheet-row-pin"));
        QCOMPARE(s.sheet().rows()->rowCount(), 1);
        QVERIFY(!s.item("kugou-song-sheet-row-queue"));
        QVERIFY(s.click("kugou-song-sheet-row-pin"));
        QTRY_VERIFY_WITH_TIMEOUT(chosen->has_value(), 10'000);
        QVERIFY(chosen->value().ok());
        QCOMPARE(chosen->value().value(), QStringLiteral("pin"));

        // A hub favourite: "取消收藏"; the second favourite change within 300 s checks no login again.
        QVERIFY(s.resizeTo({1180, 820}));
        qvariant_cast<MainTabController*>(s.item("shell")->property("controller"))->tabTap(0);
        QVERIFY(s.waitFor("home-feature-favorite"));
        QVERIFY(s.open("home-feature-favorite", "favorites-tab-kugou"));
        QVERIFY(s.waitAtRest("favorites-tab-kugou"));
        QVERIFY(s.click("favorites-tab-kugou"));
        QVERIFY(s.waitFor("favorites-song-kugou_songs-1"));
        QVERIFY(s.waitAtRest("favorites-song-kugou_songs-1"));
        QVERIFY(s.openSheet("favorites-song-more", "favorites-song-kugou_songs-1"));
        QVERIFY(!s.item("kugou-song-sheet-row-remove"));
        QVERIFY(s.item("kugou-song-sheet-row-favorite"));
        toasts.clear();
        const int checked = s.authChecks();
        QVERIFY(s.click("kugou-song-sheet-row-favorite"));
        QTRY_VERIFY_WITH_TIMEOUT(!toasts.isEmpty(), 10'000);
        QCOMPARE(s.authChecks(), checked);
        QVERIFY(toasts.first().first().toString().contains(QStringLiteral("取消收藏")));

        // The delete dialog: a blank name reads as "My Playlist"; delete answers true, cancel false.
        QQmlComponent component(qmlEngine(s.window->contentItem()),
                                QUrl(QStringLiteral("qrc:/Vessany/features/kugou_music/presentation/KugouPlaylistDeleteDialog.qml")));
        std::unique_ptr<QObject> dialog(component.createWithInitialProperties(
            {{"playlistName", "  "}, {"parent", QVariant::fromValue<QObject*>(s.window->contentItem())}}));
        QVERIFY2(dialog, qPrintable(component.errorString()));
        dialog->setParent(s.window->contentItem());
        QSignalSpy answered(dialog.get(), SIGNAL(answered(bool)));
        for (const bool remove : {false, true}) {
            QMetaObject::invokeMethod(dialog.get(), "open");
            QVERIFY(s.waitAtRest("kugou-playlist-delete-confirm"));
            QCOMPARE(s.item("appConfirmationMessage")->property("text").toString(),
                     QStringLiteral("Delete playlist \"My Playlist\"?"));
            if (remove) QVERIFY(!s.shot("kugou_playlist_delete_dialog_420x860").isEmpty());
            QVERIFY(s.click(remove ? "kugou-playlist-delete-confirm" : "kugou-playlist-delete-cancel"));
            QTRY_COMPARE(answered.size(), remove ? 2 : 1);
            QCOMPARE(answered.last().first().toBool(), remove);
            QTRY_VERIFY(!s.item("kugou-playlist-delete-confirm"));
        }
        QVERIFY(s.resizeTo({1180, 820}));
        QMetaObject::invokeMethod(dialog.get(), "open");
        QVERIFY(s.waitAtRest("kugou-playlist-delete-confirm"));
        QVERIFY(!s.shot("kugou_playlist_delete_dialog_1180x820").isEmpty());
    }

    // A row's sheet from the liked songs, an album page and Kugou's search
    // page: a liked song shows the filled heart; a favourite the platform takes
    // fills it on the row for the next opening, a refused one leaves the heart
    // as it was; the playlist picker's row adds the song to that playlist.
    void rowSheetsShowTheFavourite() {
        AccountListsStage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo({1440, 900}));
        s.platform.answerData("/album/songs", QJsonObject{{"album_name", "Blue Album"}, {"songs", FakeKugouPlatform::songRecords(3)}});
        s.platform.answerData("/search/composite",
                              QJsonObject{{"songs", QJsonArray{FakeKugouPlatform::songRecord("k7", "Blue Song", "Blue Singer")}}});
        const auto heartFilled = [&] {
            QQuickItem* icon = s.item("kugou-song-sheet-icon-favorite");
            return icon && icon->property("source").toUrl().toString().endsWith(u"icon_kugou_collection_yes.svg");
        };
        // A press on the veil above the sheet.
        const auto closeSheet = [&] {
            QTest::mouseClick(s.window, Qt::LeftButton, {}, QPoint(s.window->width() / 2, 20));
            return QTest::qWaitFor([&] { return !s.sheet().open() && !s.item("kugou-song-sheet"); }, 10'000);
        };
        QSignalSpy toasts(&s.sheet(), &KugouSongSheet::toast);

        // A liked song: the filled heart at once.
        QVERIFY(s.push("KugouMineFavoriteSongsPage"));
        QVERIFY(s.waitFor("kugou-mine-row-0", 20'000));
        QVERIFY(s.waitAtRest("kugou-mine-row-0"));
        QVERIFY(s.openSheet("kugou-mine-row-more", "kugou-mine-row-0"));
        QVERIFY(heartFilled());
        QCOMPARE(s.sheet().title(), QStringLiteral("Liked Song 1"));
        QVERIFY(!s.shot("kugou_song_sheet_liked_1440x900").isEmpty());
        QVERIFY(closeSheet());
        QVERIFY(s.waitAtRest("kugou-mine-back"));
        QVERIFY(s.leave("kugou-mine-back", "kugou-mine-favorite-songs-page"));

        // An album's song: not a favourite; the press the platform takes fills the heart.
        QVERIFY(s.push("KugouAlbumDetailPage", {{"albumId", "a20"}, {"albumTitle", "Blue Album"}, {"artistName", "Blue Singer"}}));
        QVERIFY(s.waitFor("kugou-collection-row-1", 20'000));
        QVERIFY(s.waitAtRest("kugou-collection-row-1"));
        auto* album = s.item("kugou-album-detail-page")->property("controller").value<KugouCollectionPageController*>();
        QVERIFY(album);
        QVERIFY(s.openSheet("kugou-collection-row-more", "kugou-collection-row-0"));
        QVERIFY(!heartFilled());
        const int operations = s.platform.count("/favorite/oper/song");
        QVERIFY(s.click("kugou-song-sheet-row-favorite"));
        QTRY_COMPARE_WITH_TIMEOUT(s.platform.count("/favorite/oper/song"), operations + 1, 10'000);
        QCOMPARE(s.platform.bodies("/favorite/oper/song").last().value("song_id").toString(), QStringLiteral("1"));
        QTRY_VERIFY_WITH_TIMEOUT(album->model()->rowAt(0)->favourite, 10'000);
        QVERIFY(s.openSheet("kugou-collection-row-more", "kugou-collection-row-0"));
        QVERIFY(heartFilled());
        QVERIFY(!s.shot("kugou_song_sheet_favourite_1440x900").isEmpty());
        QVERIFY(closeSheet());

        // A refused favourite: the platform's words, and the heart stays as it was.
        s.platform.queue("/favorite/oper/song", FakeKugouPlatform::refusal("busy"));
        QVERIFY(s.openSheet("kugou-collection-row-more", "kugou-collection-row-1"));
        QVERIFY(!heartFilled());
        toasts.clear();
        QVERIFY(s.click("kugou-song-sheet-row-favorite"));
        QTRY_COMPARE_WITH_TIMEOUT(s.platform.count("/favorite/oper/song"), operations + 2, 10'000);
        QTRY_VERIFY_WITH_TIMEOUT(!toasts.isEmpty(), 10'000);
        QCOMPARE(toasts.last().first().toString(), QStringLiteral("收藏失败：busy"));
        QVERIFY(s.openSheet("kugou-collection-row-more", "kugou-collection-row-1"));
        QVERIFY(!heartFilled());
        QVERIFY(!album->model()->rowAt(1)->favourite);
        QVERIFY(album->model()->rowAt(0)->favourite);
        QVERIFY(closeSheet());
        QVERIFY(s.waitAtRest("kugou-collection-back"));
        QVERIFY(s.leave("kugou-collection-back", "kugou-album-detail-page"));

        // Kugou's search page: the hit's favourite, then the playlist picker's row.
        QVERIFY(s.push("KugouSearchPage"));
        QVERIFY(s.waitFor("kugou-search-field") && s.waitAtRest("kugou-search-field"));
        QVERIFY(s.click("kugou-search-field"));
        QVERIFY(s.typeText("kugou-search-field", "blue"));
        QVERIFY(s.waitAtRest("kugou-search-submit") && s.click("kugou-search-submit"));
        QVERIFY(s.waitFor("kugou-search-row-more-0", 20'000) && s.waitAtRest("kugou-search-row-more-0"));
        auto* search = s.item("kugou-search-page")->property("controller").value<KugouSearchPageController*>();
        QVERIFY(search);
        QVERIFY(s.openSheet("kugou-search-row-more-0", "kugou-search-page"));
        QCOMPARE(s.sheet().title(), QStringLiteral("Blue Song"));
        QVERIFY(!heartFilled());
        QVERIFY(s.click("kugou-song-sheet-row-favorite"));
        QTRY_COMPARE_WITH_TIMEOUT(s.platform.count("/favorite/oper/song"), operations + 3, 10'000);
        QCOMPARE(s.platform.bodies("/favorite/oper/song").last().value("song_id").toString(), QStringLiteral("k7"));
        QTRY_VERIFY_WITH_TIMEOUT(search->model()->rowAt(0)->favourite, 10'000);
        QVERIFY(s.openSheet("kugou-search-row-more-0", "kugou-search-page"));
        QVERIFY(heartFilled());
        QVERIFY(s.click("kugou-song-sheet-row-playlist"));
        QVERIFY(s.waitFor("kugou-playlist-picker-row-0"));
        QVERIFY(s.waitAtRest("kugou-playlist-picker-row-0"));
        QCOMPARE(s.item("kugou-playlist-picker")->width(), 440.0);
        QVERIFY(!s.shot("kugou_song_playlist_picker_1440x900").isEmpty());
        QVERIFY(s.resizeTo({720, 900}));
        QTRY_COMPARE(s.item("kugou-playlist-picker")->width(), 440.0);
        QVERIFY(s.waitAtRest("kugou-playlist-picker-row-0"));
        QVERIFY(!s.shot("kugou_song_playlist_picker_720x900").isEmpty());
        QVERIFY(s.click("kugou-playlist-picker-row-0"));
        QTRY_COMPARE_WITH_TIMEOUT(s.platform.count("/favorite/oper/song"), operations + 4, 10'000);
        const QJsonObject added = s.platform.bodies("/favorite/oper/song").last();
        QCOMPARE(added.value("playlist_id").toVariant().toString(), QStringLiteral("p9"));
        QCOMPARE(added.value("song_id").toString(), QStringLiteral("k7"));
        QTRY_VERIFY_WITH_TIMEOUT(!s.item("kugou-playlist-picker"), 10'000);
        QVERIFY(s.openSheet("kugou-search-row-more-0", "kugou-search-page"));
        QVERIFY(heartFilled());
        QVERIFY(!s.shot("kugou_song_sheet_favourite_720x900").isEmpty());
    }
};

QTEST_MAIN(TestScreenKugouAccountListsSheet)
#include "tst_screen_kugou_account_lists_sheet.moc"
