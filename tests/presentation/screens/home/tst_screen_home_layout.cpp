#include "screen_probe.h"
#include "home_screen_stage.h"
#include "core/common/app_constants.h"
#include "providers/music_provider.h"
#include "providers/toast_utils.h"
#include <QElapsedTimer>
#include <functional>
#include <QJsonArray>
#include <QJsonObject>
#include <QScopeGuard>
#include <QRegularExpression>

// The Home tab over the real root, connected to a loopback player with a
// generated library: the keys and the floating volume button over a page that
// scrolls, the header's buttons, an empty library and the page in Arabic.
using QuickItems::findVisible;

class TestScreenHomeLayout : public QObject {
    Q_OBJECT

    using Stage = HomeScreenStage;
    std::unique_ptr<Stage> m_stage;
    bool m_mirrored = false;

    // Favourite albums in Latin, Arabic and Han script: each title and artist line
    // starts at the layout's leading edge (the right in Arabic), whatever its script.
    // Empty when right, else what stands wrong.
    QString albumLinesOffTheLeadingEdge(bool rightToLeft) {
        Stage& s = *m_stage;
        s.favoriteAlbums = QJsonArray{
            QJsonObject{{"album", "Kind of Blue"}, {"artist", "Miles Davis"}, {"coverArt", ""}, {"songCount", "5"}},
            QJsonObject{{"album", QString::fromUtf8("أغاني الحب")}, {"artist", QString::fromUtf8("فيروز")},
                        {"coverArt", ""}, {"songCount", "9"}},
            QJsonObject{{"album", QString::fromUtf8("范特西")}, {"artist", "Jay Chou"}, {"coverArt", ""}, {"songCount", "10"}}};
        const auto clear = qScopeGuard([&] { s.favoriteAlbums = {}; });
        if (!s.reset(s.window->size(), 20'000, 5)) return "Home not read again";
        if (!QTest::qWaitFor([&] { return s.item("home-favorite-albums-2"); }, 10'000)) return "no albums shown";
        s.scrollIntoView("home-section-albums");
        if (!QuickItems::waitAtRest(s.window)) return "not at rest";
        for (int i = 0; i < 3; ++i) {
            QQuickItem* entry = s.item("home-favorite-albums-" + QString::number(i));
            const QRectF box = entry->mapRectToScene(entry->boundingRect());
            for (const QString& line : {QStringLiteral("home-favorite-album-title"), QStringLiteral("home-favorite-album-artist")}) {
                QQuickItem* text = findVisible(entry, line);
                if (!text) return line + " missing";
                const QRectF drawn = QuickItems::drawnTextBox(text);
                const double off = rightToLeft ? box.right() - drawn.right() : drawn.left() - box.left();
                if (qAbs(off) > 1.5)
                    return QString("%1 of %2 stands %3 px from the leading edge").arg(line).arg(i).arg(off);
            }
        }
        return {};
    }

    // Home at 683 x 344 wheeled to its end as a user does: empty when its last shelf shows whole
    // between the page's top and the chrome, clear of the volume button; else what is wrong.
    QString lastShelfCutAtTheEnd(bool albums, const QString& shot) {
        Stage& s = *m_stage;
        if (albums)
            s.favoriteAlbums = QJsonArray{QJsonObject{{"album", "Kind of Blue"}, {"artist", "Miles Davis"}, {"coverArt", ""}, {"songCount", "5"}}};
        const auto clear = qScopeGuard([&] { s.favoriteAlbums = {}; });
        if (!s.reset(QSize(683, 344), 20'000, 5)) return "Home not read again";
        if (!QTest::qWaitFor([&] { return s.recentRows() == 5; }, 10'000)) return "the recent plays not shown";
        if (albums && !s.waitFor("home-favorite-albums-0", 10'000)) return "the saved album not shown";
        QQuickItem* scroll = s.item("home-scroll");
        QQuickItem* chrome = s.item("bottom-chrome-combined-shell");
        if (!scroll || !chrome) return "no page or no chrome";
        const QRectF button = QuickItems::volumeButtonAtRest(s.window);
        if (button.isEmpty()) return "no volume button";
        const auto restore = qScopeGuard([&] { scroll->setProperty("contentY", 0); });
        for (int turn = 0, still = 0; still < 2; ++turn) {
            if (turn == 60) return "Home never reached its end";
            const double before = scroll->property("contentY").toDouble();
            ScreenProbe::wheel(s.window, scroll, -5);
            // The page moves on the frames after the wheel; at its end it stays.
            QTest::qWaitFor([&] { return scroll->property("moving").toBool() || scroll->property("contentY").toDouble() != before; }, 1000);
            if (!QTest::qWaitFor([&] { return !scroll->property("moving").toBool(); }, 5000) || !QuickItems::waitAtRest(s.window))
                return "not at rest";
            still = qFuzzyCompare(before + 1, scroll->property("contentY").toDouble() + 1) ? still + 1 : 0;
        }
        if (scroll->property("contentY").toDouble() <= 0) return "Home did not scroll";
        // What the lowest shelf shows under its title: its box, its row of tiles or its spinner.
        QRectF last;
        const std::function<void(QQuickItem*)> lowest = [&](QQuickItem* from) {
            for (QQuickItem* child : from->childItems()) {
                if (!child->isVisible() || child->height() <= 0) continue;
                const QString name = child->objectName();
                if (name == u"home-empty-music-shelf" || (name.startsWith(u"home-favorite-") && name.endsWith(u"-list")) ||
                    (name.startsWith(u"home-") && name.endsWith(u"-loading"))) {
                    const QRectF box = child->mapRectToScene(child->boundingRect());
                    if (last.isNull() || box.bottom() > last.bottom()) last = box;
                    continue;
                }
                lowest(child);
            }
        };
        lowest(scroll);
        if (last.isNull()) return "no shelf";
        if (s.shot(shot).isEmpty()) return "no screenshot";
        const double top = scroll->mapToScene(QPointF(0, 0)).y(), foot = chrome->mapToScene(QPointF(0, 0)).y();
        if (last.top() < top - 0.5 || last.bottom() > foot + 0.5)
            return QString("the last shelf's content [%1 .. %2] is cut: the page shows %3 .. %4").arg(last.top()).arg(last.bottom()).arg(top).arg(foot);
        if (last.intersects(button)) return "the volume button lies over the last shelf";
        return {};
    }

private slots:
    void initTestCase() {
        m_stage = std::make_unique<Stage>();
        QVERIFY2(m_stage->start(), qPrintable(m_stage->screen.errorString()));
    }
    void cleanupTestCase() { m_stage.reset(); }

    // End, Page Up and Home move the page as on any desktop list.
    void keysScrollThePage() {
        Stage& s = *m_stage;
        QVERIFY(s.reset(QSize(420, 860), 20'000, 5));
        QTRY_COMPARE(s.recentRows(), 5);
        QQuickItem* scroll = s.item("home-scroll");
        QVERIFY(scroll);
        const double height = scroll->height();
        const double end = scroll->property("contentHeight").toDouble() - height;
        QVERIFY(end > 0);
        QTest::keyClick(s.window, Qt::Key_End);
        QTRY_COMPARE(scroll->property("contentY").toDouble(), end);
        QTest::keyClick(s.window, Qt::Key_PageUp);
        QTRY_COMPARE(scroll->property("contentY").toDouble(), qMax(0.0, end - height * 0.9));
        QTest::keyClick(s.window, Qt::Key_Home);
        QTRY_COMPARE(scroll->property("contentY").toDouble(), 0.0);
        QTest::keyClick(s.window, Qt::Key_PageDown);
        QTRY_COMPARE(scroll->property("contentY").toDouble(), qMin(end, height * 0.9));
        QTest::keyClick(s.window, Qt::Key_Home);
        QTRY_COMPARE(scroll->property("contentY").toDouble(), 0.0);
    }

    // Scrolled so that the recent plays' header passes the floating volume
    // button, its "View All" stays clear of it and a press there opens the list.
    void viewAllStaysClearOfTheVolumeButton_data() {
        QTest::addColumn<QSize>("size");
        // Wide, the recent plays are the right column; low enough that the page scrolls.
        QTest::newRow("1180x560") << QSize(1180, 560);
        QTest::newRow("420x860") << QSize(420, 860);
    }
    void viewAllStaysClearOfTheVolumeButton() {
        QFETCH(QSize, size);
        Stage& s = *m_stage;
        QVERIFY(s.reset(size, 20'000, 5));
        QTRY_COMPARE(s.recentRows(), 5);
        // The pill closed to its round button (a case may leave it open).
        QObject* pill = s.item("home-volume-pill")->property("controller").value<QObject*>();
        if (pill->property("expanded").toBool()) QVERIFY(s.click("home-volume-toggle"));
        QTRY_COMPARE(s.item("home-volume-pill")->property("t").toDouble(), 0.0);
        const QRectF button = QuickItems::volumeButtonAtRest(s.window);
        QVERIFY(!button.isEmpty());
        QQuickItem* recent = s.item("home-section-recent");
        QVERIFY(recent);
        QQuickItem* viewAll = findVisible(recent, "home-section-view-all");
        QVERIFY(viewAll);
        QQuickItem* scroll = s.item("home-scroll");
        QVERIFY(scroll);
        const double end = scroll->property("contentHeight").toDouble() - scroll->height();
        const double shift = viewAll->mapRectToScene(viewAll->boundingRect()).center().y() - button.center().y();
        const double contentY = scroll->property("contentY").toDouble() + shift;
        QVERIFY2(contentY >= 0 && contentY <= end, "the header cannot pass the button");
        scroll->setProperty("contentY", contentY);
        QVERIFY(QuickItems::waitAtRest(s.window));
        const QRectF box = viewAll->mapRectToScene(viewAll->boundingRect());
        QVERIFY(box.top() < button.bottom() && box.bottom() > button.top());
        QVERIFY2(!box.intersects(button), "View All lies under the volume button");
        QVERIFY(!s.shot(QStringLiteral("home_view_all_clear_%1x%2").arg(size.width()).arg(size.height())).isEmpty());
        // A press there reaches the header, not the button.
        QTest::mouseClick(s.window, Qt::LeftButton, {}, box.center().toPoint());
        QVERIFY(s.waitFor("recent-played-page", 10'000));
        QVERIFY(s.leaveAtRest("recent-back", "recent-played-page"));
        scroll->setProperty("contentY", 0);
    }

    // A 1366 x 768 laptop screen at 200 %: Home wheeled to its end shows its last shelf whole
    // between the top of the page and the chrome, the volume button over none of it.
    void theEndShowsTheLastShelfWhole_data() {
        QTest::addColumn<bool>("albums");
        QTest::newRow("nothing saved") << false;
        QTest::newRow("a saved album") << true;
    }
    void theEndShowsTheLastShelfWhole() {
        QFETCH(bool, albums);
        const QString why = lastShelfCutAtTheEnd(albums, QStringLiteral("home_end_683x344_en%1").arg(albums ? "_albums" : ""));
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }

    // The header's icon buttons name themselves on hover.
    void headerButtonsShowTheirNames() {
        Stage& s = *m_stage;
        QVERIFY(s.reset(QSize(1180, 820), 20'000, 5));
        for (const auto& [name, label] : {std::pair{"commonAppBarEdit", "Edit"}, std::pair{"commonAppBarManual", "User Manual"}}) {
            QVERIFY(s.waitFor(name));
            QQuickItem* button = s.item(name);
            const QRegularExpression exactly(QStringLiteral("^%1$").arg(label));
            // The button holds its name as its text; the tip draws it a second time.
            QTest::mouseMove(s.window, QPoint(5, s.window->height() - 5));
            QTRY_COMPARE(QuickItems::visibleTexts(s.window->contentItem(), exactly).size(), 1);
            QTest::mouseMove(s.window, button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
            QTRY_COMPARE(QuickItems::visibleTexts(s.window->contentItem(), exactly).size(), 2);
            QTest::mouseMove(s.window, QPoint(5, s.window->height() - 5));
            QTRY_COMPARE(QuickItems::visibleTexts(s.window->contentItem(), exactly).size(), 1);
        }
    }

    // The manual button says so when no browser takes the link (the stage has no URL launcher).
    void theManualSaysWhenNothingOpensIt() {
        Stage& s = *m_stage;
        QVERIFY(s.reset(QSize(1180, 820), 20'000, 5));
        QVERIFY(s.waitFor("commonAppBarManual"));
        QVERIFY(s.click("commonAppBarManual"));
        QTRY_VERIFY(s.item("appConfirmationMessage"));
        QCOMPARE(s.item("appConfirmationMessage")->property("text").toString(), AppConstants::manualUrlForLanguageCode("en"));
        QVERIFY(s.click("appConfirmationCancel"));
        QTRY_VERIFY(!s.item("appConfirmationMessage"));
    }

    // Reports, without judging, how long Home takes from a fresh read to its
    // first complete frame over 20,000 songs, as a ratio to an empty library.
    void firstCompleteFrameRatio() {
        Stage& s = *m_stage;
        const auto measure = [&](int songs, int plays) -> qint64 {
            if (!s.reset(QSize(1180, 820), songs, plays)) return -1;
            s.screen.app().libraryPageServices().setCachedSongs(QStringLiteral("SN-H"), {});
            s.screen.app().musicRepository().libraryChanged();
            QObject* controller = s.item("home-screen")->property("controller").value<QObject*>();
            QElapsedTimer timer;
            timer.start();
            QMetaObject::invokeMethod(controller, "refresh", Q_ARG(bool, false));
            if (!QTest::qWaitFor([&] { return !controller->property("isRefreshing").toBool(); }, 10'000)) return -1;
            if (!QuickItems::waitForFrame(s.window)) return -1;
            return qMax<qint64>(1, timer.elapsed());
        };
        const qint64 empty = measure(0, 0);
        const qint64 full = measure(20'000, 6);
        QVERIFY(empty > 0 && full > 0);
        qInfo("Home first complete frame: %lld ms over 20,000 songs, %lld ms empty, ratio %.2f", full, empty,
              double(full) / double(empty));
    }

    void anEmptyLibrary_data() { QmlScreenStage::addWindowSizes(); }
    void anEmptyLibrary() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage& s = *m_stage;
        QVERIFY(s.reset(size, 0, 0));
        QTRY_VERIFY(s.item("home_music_library_add_button"));
        QVERIFY(s.item("home_music_library_empty_disc"));
        QTRY_VERIFY(s.item("home-empty-music-shelf"));
        QVERIFY(!s.shot("home_empty_library_" + suffix).isEmpty());
        // Adding music starts where folders are added; back from there is the library, then Home.
        QVERIFY(s.click("home_music_library_add_button"));
        QTRY_VERIFY(s.item("music-management-page"));
        QTRY_VERIFY(s.item("music-library-title")->property("text").toString().startsWith("Sources("));
        QVERIFY(s.readyForPress("music-library-back") && s.click("music-library-back"));
        QTRY_VERIFY(!s.item("music-library-title") || !s.item("music-library-title")->property("text").toString().startsWith("Sources("));
        QVERIFY(s.backHome());
    }

    void albumTitlesStandAtTheLeadingEdge_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1440x900") << QSize(1440, 900);
        QTest::newRow("720x900") << QSize(720, 900);
    }
    void albumTitlesStandAtTheLeadingEdge() {
        QFETCH(QSize, size);
        Stage& s = *m_stage;
        QVERIFY(s.reset(size, 20'000, 5));
        const QString wrong = albumLinesOffTheLeadingEdge(false);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        QVERIFY(!s.shot(QStringLiteral("home_favourite_albums_en_%1x%2").arg(size.width()).arg(size.height())).isEmpty());
        s.item("home-scroll")->setProperty("contentY", 0.0);
    }

    // In Arabic the whole page mirrors: the first column of a pair on the right,
    // the second beside it on the left, never over it; the library's back chevron
    // sits on the right and points right.
    void inArabic_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1180x820") << QSize(1180, 820);
        QTest::newRow("420x860") << QSize(420, 860);
        QTest::newRow("1440x900") << QSize(1440, 900);
        QTest::newRow("720x900") << QSize(720, 900);
    }
    void inArabic() {
        QFETCH(QSize, size);
        Stage& s = *m_stage;
        if (!m_mirrored) {
            // The same root and player in Arabic: the shell as the app's window shows it, built anew
            // once the language has changed. Last, as it takes the English window's place.
            s.shellQml = QmlScreenStage::mirroringShellWindow(0);
            s.screen.app().localeProvider().setLanguageTag("ar");
            QVERIFY2(s.show(), qPrintable(s.screen.errorString()));
            m_mirrored = true;
        }
        QVERIFY(s.reset(size, 20'000, 5));
        QTRY_COMPARE(s.recentRows(), 5);
        {
            // The signal strip's format ("FLAC · 44.1kHz") starts beside its quality badge, at the right.
            MusicModel track;
            track.title = QStringLiteral("Blue in Green");
            track.path = QStringLiteral("/music/kind_of_blue/03.flac");
            track.format = QStringLiteral("flac");
            track.sampleRate = 44'100;
            track.bitDepth = 16;
            s.screen.app().musicProvider().setCurrentPlayingMusic(track);
            QTRY_VERIFY(s.item("home-audio-quality-icon"));
            QQuickItem* badge = s.item("home-audio-quality-icon");
            QQuickItem* label = s.item("home-audio-signal-label");
            QVERIFY(label);
            QRectF letters, picture;
            const auto beside = [&] {
                letters = QuickItems::drawnTextBox(label);
                picture = badge->mapRectToScene(badge->boundingRect());
                return picture.left() - letters.right() >= 0 && picture.left() - letters.right() <= 12;
            };
            QTRY_VERIFY2(beside(),
                     qPrintable(QStringLiteral("%1 at %2..%3, its badge at %4..%5").arg(label->property("text").toString())
                                    .arg(letters.left()).arg(letters.right()).arg(picture.left()).arg(picture.right())));
            s.screen.app().musicProvider().setCurrentPlayingMusic(MusicModel{});
        }
        QQuickItem* library = s.item("home-section-library");
        QQuickItem* shortcuts = s.item("home-section-shortcuts");
        QQuickItem* recent = s.item("home-section-recent");
        QVERIFY(library && shortcuts && recent);
        const QRectF libraryBox = library->mapRectToScene(library->boundingRect());
        const QRectF shortcutsBox = shortcuts->mapRectToScene(shortcuts->boundingRect());
        const QRectF recentBox = recent->mapRectToScene(recent->boundingRect());
        if (size.width() > size.height()) {
            QCOMPARE(libraryBox.top(), shortcutsBox.top());
            QVERIFY2(shortcutsBox.right() < libraryBox.left(), "the second column lies over the first");
            QCOMPARE(recentBox.left(), shortcutsBox.left());
        } else {
            QCOMPARE(recentBox.left(), libraryBox.left());
            QVERIFY(recentBox.top() >= libraryBox.bottom());
        }
        // A recent play reads from the right: its cover leads, its title beside it.
        QQuickItem* cover = s.item("home-recent-cover");
        QVERIFY(cover);
        QQuickItem* row = cover->parentItem()->parentItem();
        QVERIFY(cover->mapToScene({0, 0}).x() > row->mapToScene({row->width() / 2, 0}).x());
        // Each title is drawn right beside its own cover, nearer to it than to any other.
        const QList<QQuickItem*> covers = QuickItems::findAllVisible(s.item("home-recent-music-shelf"), "home-recent-cover");
        const QList<QQuickItem*> titles = QuickItems::findAllVisible(s.item("home-recent-music-shelf"), "home-recent-title");
        QCOMPARE(titles.size(), 5);
        QCOMPARE(covers.size(), 5);
        for (int i = 0; i < 5; ++i) {
            const QRectF drawn = QuickItems::drawnTextBox(titles.at(i));
            const auto gapTo = [&](QQuickItem* c) {
                const QRectF box = c->mapRectToScene(c->boundingRect());
                if (drawn.bottom() < box.top() || drawn.top() > box.bottom()) return qInf();  // another row
                return qMax(box.left() - drawn.right(), drawn.left() - box.right());
            };
            const double own = gapTo(covers.at(i));
            QVERIFY2(own >= 0 && own <= 14, qPrintable(titles.at(i)->property("text").toString() + ": " + QString::number(own)));
            for (int j = 0; j < 5; ++j)
                if (j != i) QVERIFY2(gapTo(covers.at(j)) > own, qPrintable(titles.at(i)->property("text").toString()));
        }
        s.scrollIntoView("home-recent-music-shelf");
        QVERIFY(!s.shot("home_arabic_" + QStringLiteral("%1x%2").arg(size.width()).arg(size.height())).isEmpty());
        s.item("home-scroll")->setProperty("contentY", 0.0);
        if (size == QSize(1440, 900) || size == QSize(720, 900)) {
            const QString wrong = albumLinesOffTheLeadingEdge(true);
            QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
            QVERIFY(!s.shot(QStringLiteral("home_favourite_albums_ar_%1x%2").arg(size.width()).arg(size.height())).isEmpty());
            s.item("home-scroll")->setProperty("contentY", 0.0);
        }

        QVERIFY(s.openAtRest("home_music_library_card", "music-management-page"));
        QQuickItem* back = s.item("music-library-back");
        QVERIFY(back);
        QQuickItem* chevron = findVisible(back, "back-chevron");
        QVERIFY(chevron);
        QVERIFY(chevron->property("mirror").toBool());
        QVERIFY(back->mapToScene({0, 0}).x() > size.width() / 2);
        QVERIFY(s.backHome());
    }

    // The same end in Arabic (after inArabic, which builds the mirrored window).
    void theEndShowsTheLastShelfWholeInArabic() {
        QVERIFY(m_mirrored);
        const QString why = lastShelfCutAtTheEnd(false, QStringLiteral("home_end_683x344_ar"));
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }
};

QTEST_MAIN(TestScreenHomeLayout)
#include "tst_screen_home_layout.moc"
