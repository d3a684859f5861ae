#include "generated/l10n/message_catalogue.h"
#include "library_tabs_stage.h"
#include "presentation/screens/library/library_category_tab_controller.h"
#include "providers/toast_utils.h"
#include <QJsonDocument>
#include <QJsonObject>

// The albums and artists tabs' cards open their collection's actions, by a
// long press or by their ⋮, over the real root and a loopback player that
// answers the collection routes: each entry, pressed as a user presses it,
// reaches the player as one collection action, and the card shows what the
// player now reports. The English rows share one app; the Arabic ones another,
// mirrored from its first frame.
using QuickItems::findVisible;

class TestScreenLibraryCardActions : public QObject {
    Q_OBJECT

    std::unique_ptr<LibraryTabsStage> m_stage;
    QString m_language;

    LibraryTabsStage* stageFor(const QString& language) {
        if (m_stage && m_language == language) return m_stage.get();
        m_stage.reset();
        auto stage = std::make_unique<LibraryTabsStage>();
        stage->useLanguage(language);
        if (!stage->start()) {
            qWarning().noquote() << stage->screen.errorString();
            return nullptr;
        }
        m_stage = std::move(stage);
        m_language = language;
        return m_stage.get();
    }
    // The collection actions the player received since the last clearLog(), their bodies in order.
    static QList<QJsonObject> actions(const FakePlayer& player, bool artist) {
        QList<QJsonObject> out;
        const QString path = artist ? "/music/library/artist/collection/action" : "/music/library/collection/action";
        for (const RecordedRequest& r : player.requests(path)) out << QJsonDocument::fromJson(r.body).object();
        return out;
    }
    // Holds the mouse down on `name` until the sheet's entry `entry` shows, then lets go.
    static bool longPress(LibraryTabsStage& s, const QString& scope, const QString& entry) {
        QQuickItem* card = s.item(scope);
        if (!card || !s.readyForPress(scope)) return false;
        const QPoint at = card->mapToScene(QPointF(card->width() * 0.3, card->height() / 2)).toPoint();
        QTest::mousePress(s.window, Qt::LeftButton, {}, at);
        const bool shown = QTest::qWaitFor([&] { return s.item(entry) != nullptr; }, 5000);
        QTest::mouseRelease(s.window, Qt::LeftButton, {}, at);
        return shown;
    }

private slots:
    // A case that failed leaves its app for the next one to build again.
    void cleanup() {
        if (QTest::currentTestFailed()) m_stage.reset();
    }
    void cleanupTestCase() { m_stage.reset(); }

    void cardActionsReachThePlayer_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("scope");
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("shot");
        const QSize wide(1440, 900), narrow(720, 900);
        QTest::newRow("album, more, queue") << "en" << wide << "album" << "more" << "append" << "library_album_actions_en_1440x900";
        QTest::newRow("album, long press, playlist") << "en" << narrow << "album" << "long" << "assign"
                                                     << "library_album_actions_en_720x900";
        QTest::newRow("album, favourite") << "en" << wide << "album" << "more" << "favorite" << "";
        QTest::newRow("album, remove") << "en" << wide << "album" << "long" << "remove" << "";
        QTest::newRow("artist, long press, queue") << "en" << wide << "artist" << "long" << "append"
                                                   << "library_artist_actions_en_1440x900";
        QTest::newRow("artist, more, follow") << "en" << narrow << "artist" << "more" << "favorite"
                                              << "library_artist_actions_en_720x900";
        QTest::newRow("artist, playlist") << "en" << wide << "artist" << "more" << "assign" << "";
        QTest::newRow("artist, remove") << "en" << wide << "artist" << "more" << "remove" << "";
        QTest::newRow("arabic album") << "ar" << wide << "album" << "more" << "append" << "library_album_actions_ar_1440x900";
        QTest::newRow("arabic album, narrow") << "ar" << narrow << "album" << "long" << "favorite"
                                              << "library_album_actions_ar_720x900";
        QTest::newRow("arabic artist") << "ar" << wide << "artist" << "more" << "favorite" << "library_artist_actions_ar_1440x900";
        QTest::newRow("arabic artist, narrow") << "ar" << narrow << "artist" << "long" << "append"
                                               << "library_artist_actions_ar_720x900";
    }
    void cardActionsReachThePlayer() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, scope);
        QFETCH(QString, opener);
        QFETCH(QString, action);
        QFETCH(QString, shot);
        LibraryTabsStage* stage = stageFor(language);
        QVERIFY(stage);
        LibraryTabsStage& s = *stage;
        const bool artist = scope == "artist";
        const QString prefix = scope + "s";
        const QString row = prefix + "-row-0";
        QVERIFY(s.openLibraryTab(size, artist ? 3 : 2, row));
        auto* tab = qobject_cast<LibraryCategoryTabController*>(
            s.item("library-" + prefix + "-tab")->property("category").value<QObject*>());
        QVERIFY(tab);
        const QVariantMap record = tab->model()->rowAt(0);
        const QString name = record.value("name").toString();
        s.player.clearLog();

        const QString entry = scope + "-action-" + action;
        if (opener == "more") {
            // A press while the tab still settles (its photos arriving) may be lost: press again.
            QVERIFY(QTest::qWaitFor([&] {
                return s.readyForPress(row) && s.clickIn(row, scope + "-card-more") &&
                       QTest::qWaitFor([&] { return s.item(entry) != nullptr; }, 3000);
            }, 20'000));
        } else {
            QVERIFY(longPress(s, row, entry));
        }
        // The entries wait for the player's read of the collection.
        QTRY_VERIFY_WITH_TIMEOUT(s.item(entry) && s.item(entry)->isEnabled(), 10'000);
        const QString asked = artist ? "/music/library/artist/collection" : "/music/library/collection";
        QCOMPARE(s.player.requests(asked).size(), 1);
        QCOMPARE(s.player.requests(asked).first().queryValue("value"), name);
        QVERIFY(s.waitAtRest(entry));
        if (!shot.isEmpty()) QVERIFY(!s.shot(shot).isEmpty());
        QVERIFY(s.click(entry));
        if (action == "assign") {
            // The sheet reads the player's playlists first.
            QTRY_VERIFY_WITH_TIMEOUT(s.item("playlist-selection-11"), 20'000);
            QVERIFY(s.waitAtRest("playlist-selection-11"));
            QVERIFY(s.click("playlist-selection-11"));
        }
        QTRY_COMPARE_WITH_TIMEOUT(actions(s.player, artist).size(), 1, 10'000);
        const QJsonObject sent = actions(s.player, artist).first();
        QCOMPARE(sent.value("value").toString(), "group:" + name);
        const QString wire = action == "remove" ? "delete" : action;
        QCOMPARE(sent.value("action").toString(), wire);
        if (action == "assign") {
            QCOMPARE(sent.value("playlistId").toInt(), 11);
            QCOMPARE(sent.value("expectedRevision").toInt(), 7);
        } else if (action == "favorite") {
            QCOMPARE(sent.value("expected").toBool(true), false);
            QCOMPARE(sent.value("desired").toBool(), true);
        } else if (action == "remove") {
            QCOMPARE(sent.value("confirmed").toBool(), true);
            QCOMPARE(sent.value("sourceRevision").toInt(), 4);
        }
        // Done: the toast says so and the sheet closes.
        const MessageCatalogue texts = MessageCatalogue::lookup(language, {});
        const int n = int(FakeLibrarySongRoutes::songs().size());
        const QString expected = action == "append" ? texts.message("addedSongsToCurrentPlaylist", {n})
                                 : action == "assign" ? texts.message("libraryBatchAssignPlaylistSuccess", {"Late Night", n})
                                 : action == "remove" ? texts.message("albumMenuRemovedSongs", {n})
                                 : artist ? texts.message("artistFollowed") : texts.message("favoriteAdded");
        QTRY_VERIFY_WITH_TIMEOUT(s.screen.app().toasts().messages().contains(expected), 10'000);
        QTRY_VERIFY_WITH_TIMEOUT(!s.item(entry), 10'000);
        if (action == "favorite") {
            // The card shows what the player now reports.
            if (artist) QTRY_VERIFY(tab->model()->rowAt(0).value("followed").toBool());
            else QTRY_COMPARE(tab->model()->rowAt(0).value("addalbum").toInt(), 1);
        }
        QVERIFY(s.leaveLibrary());
    }
};

QTEST_MAIN(TestScreenLibraryCardActions)
#include "tst_screen_library_card_actions.moc"
