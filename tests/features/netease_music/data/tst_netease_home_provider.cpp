#include "features/netease_music/application/netease_music_home_provider.h"
#include "features/netease_music/data/netease_device_control.h"
#include "features/netease_music/data/netease_home_bundle.h"
#include "features/netease_music/data/netease_home_placeholders.h"
#include "features/netease_music/netease_music_service.h"
#include "generated/l10n/message_catalogue.h"
#include "netease_catalogue_stage.h"
#include <QSignalSpy>
#include <QtTest>

namespace {
const QString kMix = u"/openapi/music/basic/recommend/daily/mix"_qs;

QString providerMyPlaylist() {
    return MessageCatalogue::lookup(QLocale::system()).message(u"myPlaylistTitle"_qs);
}
}  // namespace

// The home tabs' state: one bundle pass per load, a notice when part of it
// failed, the last load's lists kept for a failed section, the newest load wins.
class TestNetEaseHomeProvider : public QObject {
    Q_OBJECT
private slots:
    void aLoadPublishesTheSectionsAndTheListenersRadarTitle() {
        NetEaseCatalogueStage s;
        QVERIFY(s.start());
        NetEaseMusicHomeProvider provider(*s.client, s.fixture.clock);
        provider.useNicknameReader([]() -> QCoro::Task<Outcome<QString>> { co_return u"Mo"_qs; });
        QSignalSpy changed(&provider, &NetEaseMusicHomeProvider::changed);
        QCoro::waitFor(provider.loadHomeData());
        QCOMPARE(changed.count(), 2);
        QVERIFY(!provider.isLoading());
        QCOMPARE(provider.quickCards().size(), 3);
        QCOMPARE(provider.recommendPlaylists().size(), 12);
        QCOMPARE(provider.toplists().size(), 3);
        QCOMPARE(provider.radarTitle(), u"Mo "_qs + providerMyPlaylist());
        QCOMPARE(provider.noticeVersion(), 0);
        QVERIFY(provider.noticeMessage().isEmpty());
        QVERIFY(provider.errorMessage().isEmpty());
        QCOMPARE(s.openApi.requestCount(kMix), 1);
    }

    void theServicesProviderTitlesTheRadarWithTheSignedInNickname() {
        NetEaseCatalogueStage s;
        QVERIFY(s.start());
        s.openApi.serveData(u"/openapi/music/basic/user/profile/get/v2"_qs,
                            [](const QJsonObject&) { return QJsonObject{{u"nickname"_qs, u"Lin"_qs}}; });
        NeteaseMusicService service;
        service.useOpenApi(*s.fixture.api, s.settings, s.fixture.clock);
        service.openApiClient()->useLoopbackTls(FakeTlsPlatform::clientConfiguration());
        service.openApiClient()->updateDeviceLoginAccessTokenFromResponse({{u"access_token"_qs, u"T"_qs}});
        const auto provider = service.createHomeProvider(nullptr);
        QVERIFY(provider);
        QCoro::waitFor(provider->loadHomeData());
        QCOMPARE(provider->radarTitle(), u"Lin "_qs + providerMyPlaylist());
        QCOMPARE(s.openApi.requestCount(u"/openapi/music/basic/user/profile/get/v2"_qs), 1);
        QCOMPARE(provider->noticeVersion(), 0);
    }

    void aFailedPartRaisesOneNoticeAndKeepsTheLastLists_data() {
        QTest::addColumn<QString>("fail");
        QTest::newRow("a section") << u"section"_qs;
        QTest::newRow("the profile") << u"profile"_qs;
        QTest::newRow("the token") << u"token"_qs;
    }
    void aFailedPartRaisesOneNoticeAndKeepsTheLastLists() {
        QFETCH(QString, fail);
        NetEaseCatalogueStage s;
        QVERIFY(s.start());
        NetEaseMusicHomeProvider provider(*s.client, s.fixture.clock);
        bool profileFails = false;
        provider.useNicknameReader([&]() -> QCoro::Task<Outcome<QString>> {
            if (profileFails) co_return Failure{OutcomeKind::NotSignedIn};
            co_return u"NetEase Cloud Music User"_qs;
        });
        QCoro::waitFor(provider.loadHomeData());
        QCOMPARE(provider.radarTitle(), providerMyPlaylist());
        const QStringList before = NetEaseCatalogueStage::field(provider.radarCards(), u"title"_qs);

        s.catalogue.radar = {QJsonObject{{u"id"_qs, u"new"_qs}, {u"name"_qs, u"Fresh"_qs}}};
        if (fail == u"section") s.failOnce(u"/openapi/music/basic/toplist/get/v2"_qs);
        if (fail == u"profile") profileFails = true;
        if (fail == u"token") {
            // The login expires, and the anonymous login is refused too.
            s.openApi.overrideBody = R"({"code":401,"message":"ACCESS TOKEN EXPIRED"})";
            QVERIFY(!QCoro::waitFor(s.client->get(kMix, OrderedJson())).ok());
            QVERIFY(!s.client->hasDeviceLoginToken());
        }
        QSignalSpy changed(&provider, &NetEaseMusicHomeProvider::changed);
        QCoro::waitFor(provider.loadHomeData());
        QCOMPARE(changed.count(), 2);
        QCOMPARE(provider.noticeVersion(), 1);
        QCOMPARE(provider.noticeMessage(), NetEaseMusicHomeProvider::kNoticeKey);
        QVERIFY(provider.errorMessage().isEmpty());
        if (fail == u"token") {
            // Every section failed: each keeps what the last load showed.
            QCOMPARE(NetEaseCatalogueStage::field(provider.radarCards(), u"title"_qs), before);
        } else {
            QCOMPARE(NetEaseCatalogueStage::field(provider.radarCards(), u"title"_qs), QStringList{u"Fresh"_qs});
        }
        if (fail == u"section") {
            const QList<QJsonObject> charts = provider.toplists();
            QVERIFY(std::all_of(charts.begin(), charts.end(), &NetEaseHomePlaceholders::isPlaceholder));
        }
    }

    void theFirstNotificationKeepsTheLastLists() {
        NetEaseCatalogueStage s;
        QVERIFY(s.start());
        NetEaseMusicHomeProvider provider(*s.client, s.fixture.clock);
        QCoro::waitFor(provider.loadHomeData());
        QList<bool> loading;
        QList<int> radarSizes;
        connect(&provider, &NetEaseMusicHomeProvider::changed, this, [&] {
            loading << provider.isLoading();
            radarSizes << provider.radarCards().size();
        });
        QCoro::waitFor(provider.loadHomeData());
        QCOMPARE(loading, (QList<bool>{true, false}));
        QCOMPARE(radarSizes, (QList<int>{3, 3}));
    }

    void aNewerReloadWinsOverAnOlderOneThatFinishesLater() {
        NetEaseCatalogueStage s;
        QVERIFY(s.start());
        NetEaseMusicHomeProvider provider(*s.client, s.fixture.clock);
        // The first load waits on its daily mix until the second has finished.
        s.openApi.queueReply("GET", kMix, FakeReply::hang());
        auto first = provider.loadHomeData();
        QVERIFY(s.openApi.waitForRequest(kMix));
        QTRY_COMPARE(s.openApi.heldCount(), 1);
        auto second = provider.loadHomeData();
        QCoro::waitFor(std::move(second));
        QCOMPARE(NetEaseCatalogueStage::field(provider.radarCards(), u"title"_qs).first(), u"Radar 1"_qs);
        const int notices = provider.noticeVersion();

        s.catalogue.radar = {QJsonObject{{u"id"_qs, u"late"_qs}, {u"name"_qs, u"Stale"_qs}}};
        s.openApi.releaseHeld(FakeReply::json(R"({"code":500,"message":"late"})"));
        QCoro::waitFor(std::move(first));
        QCOMPARE(NetEaseCatalogueStage::field(provider.radarCards(), u"title"_qs).first(), u"Radar 1"_qs);
        QCOMPARE(provider.noticeVersion(), notices);
        QVERIFY(!provider.isLoading());
    }

    void aTapOnAPlaceholderSendsNothing() {
        NetEaseCatalogueStage s;
        QVERIFY(s.start());
        s.catalogue.heartSongs = {};
        s.catalogue.recommendSongs = {};
        NetEaseDeviceControl control(*s.player, s.fixture.clock);
        NetEaseMusicHomeProvider provider(*s.client, s.fixture.clock);
        provider.useHandOver(control);
        QCoro::waitFor(provider.loadHomeData());
        const QList<QJsonObject> songs = provider.heartSongs();
        QCOMPARE(songs.size(), 4);
        QVERIFY(NetEaseHomePlaceholders::isPlaceholder(songs.first()));
        QVERIFY(!QCoro::waitFor(provider.playCard(songs.first())).ok());
        QCOMPARE(s.fixture.player.requestCount(u"/netease/music/single"_qs), 0);
        // A real playlist opens its page: nothing goes to the player from here either.
        QVERIFY(!QCoro::waitFor(provider.playCard(provider.recommendPlaylists().first())).ok());
        QCOMPARE(s.fixture.player.requestCount(u"/netease/music/single"_qs), 0);

        // A real song of the next load goes to the player.
        s.catalogue.heartSongs = FakeNetEaseCatalogue::songs(u"h"_qs, 2);
        QCoro::waitFor(provider.loadHomeData());
        QVERIFY(!NetEaseHomePlaceholders::isPlaceholder(provider.heartSongs().first()));
        QVERIFY(QCoro::waitFor(provider.playCard(provider.heartSongs().first())).ok());
        QCOMPARE(s.fixture.player.requestCount(u"/netease/music/single"_qs), 1);
    }

    void radarTitle_data() {
        QTest::addColumn<QString>("nickname");
        QTest::addColumn<bool>("prefixed");
        QTest::newRow("a name") << u" Mo "_qs << true;
        QTest::newRow("blank") << u"  "_qs << false;
        QTest::newRow("the service's default name") << u"NetEase Cloud Music User"_qs << false;
    }
    void radarTitle() {
        QFETCH(QString, nickname);
        QFETCH(bool, prefixed);
        QCOMPARE(NetEaseMusicHomeProvider::radarTitleFor(nickname, u"My"_qs), prefixed ? u"Mo My"_qs : u"My"_qs);
    }
};

QTEST_GUILESS_MAIN(TestNetEaseHomeProvider)
#include "tst_netease_home_provider.moc"
