/*
 * Puts a fake open platform and a fake player behind the app, brings the app up, and gives a case
 * the steps to reach the search page and wait on it. The three builders make numbered songs,
 * albums and playlists, which start() hands to the platform as canned answers. After start() a
 * case normally calls openSearch(), which goes through push(), and then reads the page's
 * controller or waits on rows, sheets and toasts. Waits return false or null on timeout instead of
 * failing the test, so the caller has to check each result.
 */
#pragma once
#include "kugou_shell_stage.h"
#include "features/kugou_music/presentation/kugou_search_page_controller.h"
#include "features/kugou_music/presentation/kugou_search_page_rules.h"
#include "presentation/l10n/hardcoded_ui_text.h"
#include "presentation/l10n/ui_text_context.h"
#include "presentation/navigation/app_navigator.h"
#include "providers/toast_utils.h"
#include "qml_item_search.h"
#include <QJsonDocument>
#include <QQuickItem>
#include <QTest>

namespace kugou_search_page_screen {
using P = FakeKugouPlatform;
// Ids run from `first` to `first + count - 1`, so (21, 20) gives k21 to k40 and successive pages
// share no id. Title and id carry the same number.
inline QJsonArray searchPageSongs(int first, int count) {
    QJsonArray out;
    for (int i = first; i < first + count; ++i) {
        QJsonObject s = P::songRecord(QStringLiteral("k%1").arg(i), QStringLiteral("Blue Song %1").arg(i), "Blue Singer");
        // Replaces any label the record already had. Numbers divisible by three are "hires": k3
        // and k6 among the first seven.
        s.insert("quality_label", i % 3 == 0 ? "hires" : "flac");
        out.append(s);
    }
    return out;
}
inline QJsonArray searchPageAlbums(int count) {
    QJsonArray out;
    for (int i = 1; i <= count; ++i) {
        QJsonObject a = P::albumRecord(QStringLiteral("a%1").arg(i), QStringLiteral("Blue Album %1").arg(i), "Blue Singer");
        // The count differs per album, 11 for a1 and 12 for a2, so a row showing another album's
        // count can be told apart.
        a.insert("song_cnt", 10 + i);
        a.insert("quality_label", "TAPE_192KHZ");
        out.append(a);
    }
    return out;
}
inline QJsonArray searchPagePlaylists(int count) {
    QJsonArray out;
    for (int i = 1; i <= count; ++i) out.append(P::playlistRecord(QStringLiteral("p%1").arg(i), QStringLiteral("Blue List %1").arg(i)));
    return out;
}

// Kugou's own search page over the real root, the fake player and the fake open platform.
struct SearchPageStage : KugouShellStage {
    // The result lists scroll in every case; no check looks at a single frame.
    SearchPageStage() { screen.setDisplayRate(30); }
    // The answers are registered before startKugou(), so requests made while the app starts
    // already find them.
    bool start() {
        if (!platform.start()) return false;
        platform.answerData("/search/tips", QJsonObject{{"tips", QJsonArray{"blue sky", "Blue Train", "true blue"}}});
        // Songs k1 to k7 here are the same records as the start of the first /search/song page, so
        // an id means one song in both.
        platform.answerData("/search/composite", QJsonObject{{"songs", searchPageSongs(1, 7)},
                                                             {"albums", searchPageAlbums(2)},
                                                             {"playlists", searchPagePlaylists(5)}});
        platform.answerData("/search/singer",
                            QJsonObject{{"singers", QJsonArray{QJsonObject{{"singer_id", "g1"}, {"singer_name", "Blue Singer"},
                                                                           {"short_intro", "Band"}}}}});
        // 40 songs of 45: pages of 20, then 5.
        platform.answerBy("/search/song", [](const QJsonObject& body) {
            const int page = body.value("page").toInt();
            // Page 1 gives k1 to k20, page 2 k21 to k40 and page 3 k41 to k45, which adds up to
            // the total of 45.
            return P::success(QJsonObject{{"songs", searchPageSongs((page - 1) * 20 + 1, page < 3 ? 20 : 5)}, {"total", 45}});
        });
        platform.answerData("/search/album", QJsonObject{{"albums", searchPageAlbums(3)}, {"total", 3}});
        platform.answerData("/album/songs", QJsonObject{{"album_name", "Blue Album 1"}, {"songs", FakeKugouPlatform::songRecords(3)}});
        platform.answerData("/favorite/self/list", ownPlaylists({}));
        platform.answerData("/favorite/other/list", QJsonObject{{"list", QJsonArray{}}});
        platform.answerData("/favorite/album/list", QJsonObject{{"albums", QJsonArray{}}});
        platform.answerData("/favorite/singer/list", QJsonObject{{"singers", QJsonArray{}}});
        platform.serve("/favorite/oper/album");
        // Plays stay pending: the row shows its preparing mark.
        kugou.pollsBeforePlaying = 1000;
        // The result is kept, not returned at once, because the play mode and the capabilities
        // route below are to be set only after startup.
        const bool started = startKugou();
        kugou.playMode = FakePlayerKugou::PlayMode::PendingThenPlaying;
        // A player that cannot keep its queue: a song goes to the service's own list play.
        player.setRoute("GET", "/music/search/capabilities", FakeReply::withStatus(404));
        return started;
    }
    // Looks the anchor up again on each poll and retries until the navigator returns an item, so a
    // call made while a page is still appearing works. The first success ends the wait, and after
    // ten seconds without one the result is null.
    QQuickItem* push(const QString& route, const QVariantMap& properties = {}) {
        QQuickItem* pushed = nullptr;
        const bool done = QTest::qWaitFor([&] {
            // From the top page: the search page once it shows, else Home.
            QQuickItem* anchor = item("kugou-search-page");
            if (!anchor) anchor = item("home-feature-favorite");
            if (anchor)
                pushed = qobject_cast<QQuickItem*>(screen.app().appNavigator().push(anchor, route, {{"properties", properties}}));
            return pushed != nullptr;
        }, 10'000);
        return done ? pushed : nullptr;
    }
    bool openSearch() { return push("KugouSearchPage") && waitFor("kugou-search-field") && waitAtRest("kugou-search-field"); }
    // Looked up afresh on each call; null while the page is absent or when its property holds
    // another type.
    KugouSearchPageController* controller() const {
        QQuickItem* page = item("kugou-search-page");
        return page ? page->property("controller").value<KugouSearchPageController*>() : nullptr;
    }
    static QString en(const QString& text) { return localizeHardcodedUiText(UiTextContext::forLocale(QLocale("en_US")), text); }
    // Compares the text as given, so translated toasts need en() first. A matching message already
    // in the list satisfies it at once.
    bool waitToast(const QString& message) {
        if (QTest::qWaitFor([&] { return screen.app().toasts().messages().contains(message); }, 10'000)) return true;
        qWarning().noquote() << "toasts so far:" << screen.app().toasts().messages();
        return false;
    }
    bool rowsShown(const QString& first) { return waitFor(first, 20'000) && waitAtRest(first); }
    // The account's followed singers opened and left: the player's login taken over, as a user's visit does.
    bool signIn() {
        // The page is left only after its status line has shown; on a timeout it stays open and
        // the result is false.
        return push("KugouMineFavoriteSingersPage") && waitFor("kugou-mine-list-status", 20'000)
               && leave("kugou-mine-back", "kugou-mine-favorite-singers-page");
    }
    bool sheetRow(const QString& key) {
        return waitFor("kugou-song-sheet-row-" + key) && waitAtRest("kugou-song-sheet-row-" + key);
    }
    bool sheetGone() {
        // Both the service's state and the item on screen must be gone, so a sheet that is closed
        // in state but still shown keeps the wait going.
        return QTest::qWaitFor([&] { return !service->songSheet().open() && !item("kugou-song-sheet"); }, 10'000);
    }
};
}  // namespace kugou_search_page_screen
