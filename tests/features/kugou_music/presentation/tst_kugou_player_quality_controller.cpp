/*
 * Follows a quality list from the player's state to the rows and mark of the sheet, then through a
 * switch to its toast or close signal. The row, message and scale rules are static and tested on
 * values alone, while the load and switch tests run a controller against a staged player and wait
 * on its signals and state. Those two set the player's answers before acting, because the
 * controller learns of them through requests. The last tests cover which badge a track's words
 * give and how that badge is drawn for a locale.
 */
#include "features/kugou_music/domain/kugou_quality_badge_policy.h"
#include "features/kugou_music/presentation/kugou_account_links.h"
#include "features/kugou_music/presentation/kugou_player_quality_controller.h"
#include "features/kugou_music/presentation/kugou_quality_badge_look.h"
#include "kugou_stage.h"
#include <QSignalSpy>
#include <QTest>

// The now-playing Kugou quality sheet: its rows and mark from the player's
// state, the refusals' texts, and the badge's kind and look.
class TestKugouPlayerQualityController : public QObject {
    Q_OBJECT
    using C = KugouPlayerQualityController;
    // What the user reads when the player did not confirm a switch, as the sheet shows it.
    static inline const QString kUnconfirmedText = QStringLiteral("尚未确认音质切换结果，请稍后查看当前音质");

    // Builds a state without a player. An empty current leaves s.current unset, which is what lets
    // the flagged option or the default key decide the mark.
    static KugouMusicQualityState stateOf(const QStringList& keys, const QString& current, const QString& flagged,
                                          const QString& defaultKey) {
        KugouMusicQualityState s;
        // The key doubles as the option's second value, so a title that differs from it, such as
        // "Hi-Res" for hires2, comes from the sheet's own list.
        for (const QString& k : keys) s.options << KugouMusicQualityOption{k, k, k == flagged};
        if (!current.isEmpty()) s.current = KugouMusicQualityOption{current, current, false};
        s.defaultQualityKey = defaultKey;
        return s;
    }

private slots:
    void rowsInTheirOrderWithTheMark_data() {
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("flagged");
        QTest::addColumn<QString>("defaultKey");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QString>("marked");
        // flac is offered first but listed second: the order is the sheet's, not the player's.
        QTest::newRow("flac and 96 kHz master") << QStringList{"flac", "tape_96khz"} << "flac" << "" << ""
                                                << QStringList{"96khz母带", "无损（FLAC）"} << "flac";
        QTest::newRow("other keys are not listed") << QStringList{"high", "DSD", "dolby"} << "" << "" << ""
                                                   << QStringList{"DSD"} << "";
        // The flagged hires2 wins over the default flac. With the rows around it this fixes the
        // order of choice: current, flagged, default.
        QTest::newRow("flagged option when no current") << QStringList{"hires2", "flac"} << "" << "hires2" << "flac"
                                                        << QStringList{"Hi-Res", "无损（FLAC）"} << "hires2";
        // The default key is matched without its blanks and capitals, so " FLAC " marks flac.
        QTest::newRow("default key decides last") << QStringList{"tape_192khz", "flac"} << "" << "" << " FLAC "
                                                  << QStringList{"192khz超母带", "无损（FLAC）"} << "flac";
    }
    void rowsInTheirOrderWithTheMark() {
        QFETCH(QStringList, offered);
        QFETCH(QString, current);
        QFETCH(QString, flagged);
        QFETCH(QString, defaultKey);
        QFETCH(QStringList, titles);
        QFETCH(QString, marked);
        QStringList shown;
        QString mark;
        for (const C::Row& r : C::rowsOf(stateOf(offered, current, flagged, defaultKey))) {
            shown << r.title;
            if (r.selected) mark = r.key;
        }
        QCOMPARE(shown, titles);
        QCOMPARE(mark, marked);
    }

    // Each row fills either key or text, never both: a message is a translation key or ready
    // words.
    void refusalsAreToldByKind_data() {
        QTest::addColumn<int>("failure");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        using F = KugouCurrentTrackQualityFailure;
        QTest::newRow("unsupported") << int(F::unsupported) << "neteasePlaybackQualityUnsupportedForCurrentSong" << "";
        QTest::newRow("no song") << int(F::noCurrentSong) << "" << "当前没有可切换音质的酷狗歌曲";
        QTest::newRow("track changed") << int(F::trackChanged) << "neteasePlaybackQualityTrackChanged" << "";
        QTest::newRow("unconfirmed") << int(F::resultUnconfirmed) << "" << kUnconfirmedText;
        QTest::newRow("not ready") << int(F::serviceNotReady) << "" << "酷狗服务暂未就绪，请稍后重试";
        QTest::newRow("invalid") << int(F::invalidRequest) << "neteasePlaybackQualityInvalidRequest" << "";
        // An unknown failure reads like an unconfirmed one, as neither tells whether the quality
        // changed.
        QTest::newRow("unknown") << int(F::unknown) << "" << kUnconfirmedText;
    }
    void refusalsAreToldByKind() {
        QFETCH(int, failure);
        QFETCH(QString, key);
        QFETCH(QString, text);
        // The enum travels as an int column, which spares it a meta-type declaration, and is cast
        // back here.
        const C::Message m = C::failureMessage(KugouCurrentTrackQualityFailure(failure));
        QCOMPARE(m.key, key);
        QCOMPARE(m.text, text);
    }

    void sheetScalesWithTheWindow() {
        QCOMPARE(C::sizeFactor(402), 1.0);
        // Plain proportion to 402 would give about 0.75 here and 2.9 for 1180, so 0.8 and 1.2 are
        // the limits of the scale.
        QCOMPARE(C::sizeFactor(300), 0.8);
        QCOMPARE(C::sizeFactor(1180), 1.2);
    }

    // A player whose keys are none of the sheet's: the list stays the sheet's own, and the sheet says it is empty.
    void keysOutsideTheListLeaveTheSheetEmpty() {
        KugouStage stage;
        QVERIFY(stage.start());
        // Both offered keys are unknown to the sheet, so a successful load still yields no rows.
        stage.kugou.qualityState = QJsonObject{
            {"defaultQualityKey", "high"},
            {"current", QJsonObject{{"key", "high"}}},
            {"options", QJsonArray{QJsonObject{{"key", "high"}}, QJsonObject{{"key", "standard"}}}}};
        // The stage, the links and the controller are declared in this order so that they are
        // destroyed in reverse, each before what it was given a pointer to.
        KugouAccountLinks links(stage.service.get(), stage.preferences);
        C c;
        c.setLinks(&links);
        QVERIFY(!c.empty());  // not before it has loaded
        c.load();
        // This wait relies on load() raising loading before it returns. Otherwise it would end at
        // once, before any answer.
        QTRY_VERIFY_WITH_TIMEOUT(!c.loading(), 10'000);
        // Tells an empty list from a failed read, which could leave no rows as well.
        QVERIFY(!c.failed());
        QCOMPARE(c.rows()->rowCount(), 0);
        QVERIFY(c.empty());
    }

    // The marked row closes without a request; a switch the player refuses keeps the sheet with the kind's text;
    // a switch confirmed to another quality is unconfirmed.
    void switchesGoToThePlayer() {
        KugouStage stage;
        QVERIFY(stage.start());
        stage.kugou.qualityState = QJsonObject{
            {"defaultQualityKey", "flac"},
            {"current", QJsonObject{{"key", "flac"}}},
            {"options", QJsonArray{QJsonObject{{"key", "flac"}}, QJsonObject{{"key", "tape_96khz"}}, QJsonObject{{"key", "dsd"}}}}};
        // The staged player refuses dsd with this code, which has to come out as the unsupported
        // message below.
        stage.kugou.refusedQualityKeys.insert(QStringLiteral("dsd"), QStringLiteral("quality_not_supported"));
        KugouAccountLinks links(stage.service.get(), stage.preferences);
        C c;
        c.setLinks(&links);
        QSignalSpy closed(&c, &C::closeRequested);
        QSignalSpy keys(&c, &C::toastKey);
        QSignalSpy texts(&c, &C::toast);
        c.load();
        QTRY_COMPARE_WITH_TIMEOUT(c.rows()->rowCount(), 3, 10'000);
        // Counts the switch requests anew at each call, so the checks see what has reached the
        // player by then.
        const auto sets = [&] { return stage.player.requests("/kugou/music/quality/set").size(); };
        c.select(QStringLiteral("flac"));
        QCOMPARE(closed.count(), 1);
        QCOMPARE(sets(), 0);
        // No event loop runs between these two calls, so the dsd switch is still open when the
        // second arrives. The single request counted below shows that the second was dropped, not
        // queued.
        c.select(QStringLiteral("dsd"));
        c.select(QStringLiteral("tape_96khz"));  // a switch is running: ignored
        QCOMPARE(c.switchingKey(), QStringLiteral("dsd"));
        QTRY_COMPARE_WITH_TIMEOUT(keys.count(), 1, 10'000);
        QCOMPARE(keys.first().first().toString(), QStringLiteral("neteasePlaybackQualityUnsupportedForCurrentSong"));
        QCOMPARE(sets(), 1);
        // Still the one close from the marked row: a refusal leaves the sheet open for another
        // choice.
        QCOMPARE(closed.count(), 1);
        // The player will accept the next switch but report flac. The sheet asked for tape_96khz,
        // so it must not take that answer as success.
        stage.kugou.confirmedQualityKey = QStringLiteral("flac");
        c.select(QStringLiteral("tape_96khz"));
        QTRY_COMPARE_WITH_TIMEOUT(texts.count(), 1, 10'000);
        QCOMPARE(texts.first().first().toString(), kUnconfirmedText);
        QCOMPARE(closed.count(), 1);
        // With no forced key the same switch is confirmed as asked, and the sheet closes for the
        // second time.
        stage.kugou.confirmedQualityKey.clear();
        c.select(QStringLiteral("tape_96khz"));
        QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 2, 10'000);
    }

    void badgeKindFromTheTrackWords_data() {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("badge");
        QTest::newRow("capitals and hyphen") << QStringList{"TAPE-192KHZ"} << "superMaster";
        QTest::newRow("super master label") << QStringList{"超母带"} << "superMaster";
        QTest::newRow("super_master key") << QStringList{"super_master"} << "superMaster";
        // "super" gives dsd when it is the sole word, yet nothing once "x" joins it, so this rule
        // looks at the list as a whole.
        QTest::newRow("super alone") << QStringList{"super"} << "dsd";
        QTest::newRow("super and more") << QStringList{"super", "x"} << "";
        QTest::newRow("96 kHz master") << QStringList{"tape_96khz"} << "master";
        QTest::newRow("only blanks") << QStringList{"", " "} << "";
    }
    void badgeKindFromTheTrackWords() {
        QFETCH(QStringList, values);
        QFETCH(QString, badge);
        // resolve() gives no value when no badge fits, which the table writes as an empty name.
        const auto t = KugouQualityBadgePolicy::resolve(values);
        QCOMPARE(t ? KugouQualityBadgePolicy::name(*t) : QString(), badge);
    }

    void badgeIsAPictureInChineseAndAPillElsewhere_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("picture");
        QTest::addColumn<double>("width");
        QTest::addColumn<QString>("label");
        // The picture's width depends on the type, not the locale: lossless reports 52.5 here too,
        // although it is not drawn as a picture.
        QTest::newRow("lossless in English") << "lossless" << "en_US" << false << 52.5 << "Lossless";
        QTest::newRow("lossless in Chinese") << "lossless" << "zh_CN" << true << 52.5 << "无损";
        // The picture goes by language, so zh_TW gets it as zh_CN does.
        QTest::newRow("hi-res in Taiwan") << "hiRes" << "zh_TW" << true << 72.5 << "Hi-Res";
        QTest::newRow("dsd") << "dsd" << "zh_CN" << true << 62.5 << "DSD";
    }
    void badgeIsAPictureInChineseAndAPillElsewhere() {
        QFETCH(QString, type);
        QFETCH(QString, locale);
        QFETCH(bool, picture);
        QFETCH(double, width);
        QFETCH(QString, label);
        KugouQualityBadgeLook look;
        look.setType(type);
        look.setLocaleName(locale);
        QVERIFY(look.valid());
        QCOMPARE(look.picture(), picture);
        QCOMPARE(look.pictureWidth(), width);
        QCOMPARE(look.label(), label);
    }
};

// The application object that QTEST_MAIN creates gives the waits above an event loop, without
// which no answer from the staged player would arrive.
QTEST_MAIN(TestKugouPlayerQualityController)
#include "tst_kugou_player_quality_controller.moc"
