#include "app_streaming_services.h"
#include "data/services/streaming/streaming_quick_app_naming.h"
#include "domain/home/quick_app_rules.h"
#include "fake_streaming_service.h"
#include "providers/quick_apps_provider.h"
#include <QCoroSignal>
#include <QCoroTask>
#include <QCoreApplication>
#include <QTest>
#include <deque>

// The home row's picks: what a player offers, how stored picks follow a new
// app list, and which refresh may write the provider's state.
namespace {
StreamingApp app(const char* name, const char* install = "true") { return {QString::fromUtf8(name), install}; }
QStringList names(const QList<QuickAppOption>& options) {
    QStringList out;
    for (const auto& o : options) out << o.appName;
    return out;
}
QStringList ids(const QList<QuickAppOption>& options) {
    QStringList out;
    for (const auto& o : options) out << o.id();
    return out;
}
QString stored(const char* category, const char* name) {
    return QStringLiteral(R"({"category":"%1","appName":"%2"})").arg(category, QString::fromUtf8(name));
}
}  // namespace

// A service of the test's own whose entry names its quick app: the player
// spells it any way with "wave" in it, Home offers it although the player
// lists none, and the shared tables know it by its own row.
class WaveEntry final : public StreamingEntry {
public:
    bool isQuickApp(const QString& canonicalName) const override { return canonicalName == quickAppName(); }
    QString ownRowName() const override { return QStringLiteral("Wave Radio"); }
    QString rowIcon() const override { return QStringLiteral("assets/wave_tile.svg"); }
    QList<StreamingAppMapper::Row> appRows() const override {
        return {{QStringLiteral("Wave Radio"), QStringLiteral("assets/wave.svg"), QStringLiteral("波浪"), QStringLiteral("Wave")}};
    }
    QString quickAppName() const override { return QStringLiteral("wave"); }
    QString quickAppSpelling(const QString& key) const override { return key.contains(u"wave") ? quickAppName() : QString(); }
    QString quickAppTableName(const QString& canonicalName) const override {
        return isQuickApp(canonicalName) ? ownRowName() : QString();
    }
    bool darkTile() const override { return true; }
};
class WaveService final : public StreamingService {
public:
    QString packageName() const override { return QStringLiteral("com.example.wave"); }
    QString sourceKind() const override { return QStringLiteral("wave"); }
    StreamingEntry* entry() override { return &wave; }
    WaveEntry wave;
};

// The app's four streaming services, as the quick apps see them.
struct AppServices {
    AppStreamingServicesWithEntry<KugouMusicService, StreamingProfileEntry> services;
    std::shared_ptr<const QuickAppNaming> naming = std::make_shared<StreamingQuickAppNaming>(&services.registry);
};

// A player whose answers the test releases one at a time.
class ScriptedApps : public QObject {
    Q_OBJECT
public:
    AppServices appServices;
    int calls = 0;
    std::deque<QuickAppsProvider::FetchReply> replies;
    QStringList saved;
    int saves = 0;
    QStringList store;

    QuickAppsProvider::Services services() {
        return {[this] { return fetch(this); }, [this] { return store; },
                [this](const QStringList& list) {
                    saved = list;
                    ++saves;
                    return true;
                },
                appServices.naming};
    }
    // The waiting fetches answer, oldest first, and their refreshes finish.
    void release() {
        emit released();
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }

signals:
    void released();

private:
    static QCoro::Task<QuickAppsProvider::FetchReply> fetch(ScriptedApps* self) {
        ++self->calls;
        co_await qCoro(self, &ScriptedApps::released);
        QuickAppsProvider::FetchReply reply = self->replies.front();
        self->replies.pop_front();
        co_return reply;
    }
};

class TestQuickAppsProvider : public QObject {
    Q_OBJECT
    AppServices appServices;
    const QuickAppNaming& naming = *appServices.naming;

    static QuickAppsProvider::FetchReply reply(QList<StreamingApp> vsn, QList<StreamingApp> stream = {},
                                               QList<StreamingApp> netfile = {}) {
        return {StreamingAppsResponse{vsn, stream, netfile, {}}, {}};
    }

private slots:
    void namesAndStoredForm_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("canonical");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("chinese");
        QTest::newRow("apple") << "Apple Music" << "applemusic" << "Apple Music" << "Apple Music";
        QTest::newRow("qq") << "QQ音乐" << "qq音乐" << "QQ Music" << "QQ音乐";
        // The service by any of its listed names, under the one name its catalogue gives.
        QTest::newRow("kugou cn") << "酷狗HIFI" << "kugou_hifi" << "RODAZ OvAv" << "RODAZ OvAv";
        QTest::newRow("kugou spaced") << "Kugou Music  HiFi" << "kugou_hifi" << "RODAZ OvAv" << "RODAZ OvAv";
        QTest::newRow("kugou music") << "酷狗音乐" << "kugou_hifi" << "RODAZ OvAv" << "RODAZ OvAv";
        QTest::newRow("kugou brand") << "RODAZ OvAv" << "kugou_hifi" << "RODAZ OvAv" << "RODAZ OvAv";
        QTest::newRow("velink") << "Ve-Link" << "velink" << "Ve-Link" << "Ve-Link";
        QTest::newRow("ideographic space") << QStringLiteral("Ti\u3000dal") << "tidal" << "TIDAL" << "TIDAL";
        QTest::newRow("netease") << "网易云音乐" << "网易云音乐" << "NetEase Cloud Music" << "网易云音乐";
    }
    void namesAndStoredForm() {
        QFETCH(QString, name);
        QFETCH(QString, canonical);
        QFETCH(QString, english);
        QFETCH(QString, chinese);
        const QuickAppOption option = QuickAppOption::of(QuickAppCategory::streaming, name, naming);
        QCOMPARE(QuickAppOption::canonicalAppName(name, naming), canonical);
        QCOMPARE(option.id(), "streaming:" + canonical);
        QCOMPARE(option.displayName("en", naming), english);
        QCOMPARE(option.displayName("zh_CN", naming), chinese);
        QCOMPARE(QuickAppOption::fromStorageValue(option.toStorageValue(), naming), option);
    }

    void storedTextIsWrittenMemberByMemberAndReadStrictly() {
        QCOMPARE((QuickAppOption{QuickAppCategory::streaming, "Tidal"}).toStorageValue(),
                 QStringLiteral(R"({"category":"streaming","appName":"Tidal"})"));
        for (const char* bad : {R"({"category":"music","appName":"Tidal"})", R"({"category":"apps","appName":"  "})",
                                R"({"category":"apps"})", R"(["apps","Tidal"])", "{"})
            QVERIFY2(!QuickAppOption::fromStorageValue(QString::fromUtf8(bad), naming), bad);
        // Duplicates by id load once, the first spelling kept.
        const QList<QuickAppOption> loaded =
            QuickAppRules::fromStorage({stored("streaming", "qq音乐"), "junk", stored("streaming", "QQ音乐"), stored("apps", "QQ音乐")},
                                       naming);
        QCOMPARE(ids(loaded), (QStringList{"streaming:qq音乐", "apps:qq音乐"}));
        QCOMPARE(loaded.first().appName, "qq音乐");
    }

    void whatAPlayerOffers() {
        // No QQ Music among the player's services: one is offered, last.
        QuickAppRules::Installed offered = QuickAppRules::installed(
            *reply({app("酷狗HIFI"), app("RODAZ OvAv"), app("  "), app("Tidal", "false"), app("Apple Music")},
                   {app("TIDAL"), app("YouTube", "TRUE")}, {app("百度网盘", "false"), app("OneDrive", "false")})
                 .apps,
            naming);
        QCOMPARE(names(offered.streaming), (QStringList{"酷狗HIFI", "Apple Music", "QQ音乐"}));
        QCOMPARE(names(offered.apps), QStringList{"TIDAL"});
        QCOMPARE(names(offered.cloud), QStringList{"百度网盘"});
        // Listed under another spelling: no extra entry.
        offered = QuickAppRules::installed(*reply({app("QQ Music")}).apps, naming);
        QCOMPARE(names(offered.streaming), QStringList{"QQ Music"});
    }

    void picksFollowTheNewAppList() {
        const QuickAppRules::Installed offered =
            QuickAppRules::installed(*reply({app("Apple Music")}, {app("TIDAL"), app("Apple Music")}).apps, naming);
        const QList<QuickAppOption> picks = QuickAppRules::fromStorage(
            {stored("streaming", "Tidal"), stored("streaming", "Apple Music"), stored("apps", "Plex"), stored("streaming", "qq音乐")},
            naming);
        const QList<QuickAppOption> carried = QuickAppRules::carrySelection(picks, offered, naming);
        // The old Tidal pick is now the maker's app in the player's spelling; Apple Music stays
        // a service; Plex, which this player lacks, stays picked.
        QCOMPARE(ids(carried), (QStringList{"apps:tidal", "streaming:applemusic", "apps:plex", "streaming:qq音乐"}));
        QCOMPARE(carried.first().appName, "TIDAL");
        QCOMPARE(names(QuickAppRules::visibleSelected(carried, offered)), (QStringList{"TIDAL", "Apple Music", "QQ音乐"}));
    }

    void aRefreshStoresMovedPicksAndHidesMissingOnes() {
        ScriptedApps player;
        player.store = {stored("streaming", "Tidal"), stored("apps", "Plex")};
        QuickAppsProvider provider(player.services());
        player.replies.push_back(reply({}, {app("TIDAL")}));
        provider.setActiveDevice("sn:A");
        QVERIFY(provider.isLoading());
        player.release();
        QVERIFY(!provider.isLoading());
        QCOMPARE(player.saved, (QStringList{stored("apps", "TIDAL"), stored("apps", "Plex")}));
        QCOMPARE(names(provider.visibleSelectedApps()), QStringList{"TIDAL"});
        // Nothing moved the second time: nothing is written.
        player.replies.push_back(reply({}, {app("TIDAL")}));
        provider.refreshInstalledApps();
        player.release();
        QCOMPARE(player.saves, 1);
    }

    void onlyTheNewestRefreshForTheCurrentPlayerCounts() {
        ScriptedApps player;
        QuickAppsProvider provider(player.services());
        provider.setActiveDevice("sn:A");
        provider.setActiveDevice("  sn:A ");
        provider.refreshInstalledApps();  // joins the running one
        QCOMPARE(player.calls, 1);
        // Another player: its refresh starts at once; the first answer is dropped.
        provider.setActiveDevice("sn:B");
        QCOMPARE(player.calls, 2);
        player.replies.push_back(reply({app("Old App")}));
        player.replies.push_back(reply({app("Apple Music")}));
        player.release();  // both waiting fetches answer, oldest first
        QCOMPARE(names(provider.installed().streaming), (QStringList{"Apple Music", "QQ音乐"}));
        QVERIFY(!provider.isLoading());
        // Blank: no player; the lists empty, nothing asked.
        provider.setActiveDevice("   ");
        QVERIFY(provider.installed().streaming.isEmpty());
        QCOMPARE(player.calls, 2);
    }

    void aFailedRefreshKeepsTheListsAndSaysWhy() {
        ScriptedApps player;
        QuickAppsProvider provider(player.services());
        player.replies.push_back(reply({app("Apple Music")}));
        player.replies.push_back({std::nullopt, {}});
        provider.setActiveDevice("sn:A");
        player.release();
        provider.refreshInstalledApps();
        player.release();
        QCOMPARE(provider.errorMessage(), "Streaming apps response is empty");
        QCOMPARE(names(provider.installed().streaming), (QStringList{"Apple Music", "QQ音乐"}));
    }

    void aServicesEntryNamesItsQuickApp() {
        ScriptedApps player;
        player.store = {stored("streaming", "WAVE fm")};
        QVERIFY(player.appServices.services.registry.add(std::make_unique<WaveService>()));
        QuickAppsProvider provider(player.services());
        // The player lists the service only among the makers' apps: it is
        // offered on its own row instead, and the old pick is that row.
        player.replies.push_back(reply({app("Tidal")}, {app("wave-FM")}));
        provider.setActiveDevice("sn:A");
        player.release();
        QCOMPARE(ids(provider.installed().streaming), (QStringList{"streaming:tidal", "streaming:qq音乐", "streaming:wave"}));
        QCOMPARE(ids(provider.selection()), QStringList{"streaming:wave"});
        const QVariantMap offered = provider.streamingAppsForQml().value(2).toMap();
        QCOMPARE(offered.value("icon").toString(), "assets/wave_tile.svg");
        QList<bool> darkTiles;  // Tidal's by the shared rule, the service's by its entry
        for (const QVariant& row : provider.streamingAppsForQml()) darkTiles << row.toMap().value("darkTile").toBool();
        QCOMPARE(darkTiles, (QList<bool>{true, false, true}));
        // Offered once: the makers' apps do not list it a second time.
        QVERIFY(provider.appsForQml().isEmpty());
        QCOMPARE(provider.displayName("streaming:wave", "en"), "Wave");
        QCOMPARE(provider.displayName("streaming:wave", "zh_CN"), "波浪");

        // A pick of the service stays a streaming pick where a maker's app has its name.
        const QuickAppRules::Installed makersOnly{{}, {QuickAppOption::of(QuickAppCategory::apps, "wave-FM", provider.naming())}, {}};
        const QList<QuickAppOption> picks{QuickAppOption::of(QuickAppCategory::streaming, "WAVE fm", provider.naming())};
        QCOMPARE(ids(QuickAppRules::carrySelection(picks, makersOnly, provider.naming())), QStringList{"streaming:wave"});

        // Without the service nothing of it is known: its spelling is the
        // player's, nothing is offered, and the pick is a maker's app's.
        const QuickAppNaming none;
        const QuickAppOption plain = QuickAppOption::of(QuickAppCategory::streaming, "WAVE fm", none);
        QCOMPARE(plain.id(), "streaming:wavefm");
        QCOMPARE(names(QuickAppRules::installed(*reply({app("Tidal")}).apps, none).streaming), QStringList{"Tidal"});
        const QuickAppRules::Installed plainMakers{{}, {QuickAppOption::of(QuickAppCategory::apps, "wave-FM", none)}, {}};
        QCOMPARE(ids(QuickAppRules::carrySelection({plain}, plainMakers, none)), QStringList{"apps:wavefm"});
        QCOMPARE(plain.displayName("en", none), "WAVE fm");
    }

    void pickingAgainMovesToTheEnd() {
        ScriptedApps player;
        QuickAppsProvider provider(player.services());
        player.replies.push_back(reply({app("Apple Music"), app("网易云音乐")}));
        provider.setActiveDevice("sn:A");
        player.release();
        provider.setSelected("streaming:applemusic", true);
        provider.setSelected("streaming:网易云音乐", true);
        provider.setSelected("streaming:applemusic", false);
        provider.setSelected("streaming:applemusic", true);
        QCOMPARE(provider.selectedIds(), (QStringList{"streaming:网易云音乐", "streaming:applemusic"}));
        QCOMPARE(player.saved, (QStringList{stored("streaming", "网易云音乐"), stored("streaming", "Apple Music")}));
    }
};

QTEST_GUILESS_MAIN(TestQuickAppsProvider)
#include "tst_quick_apps_provider.moc"
