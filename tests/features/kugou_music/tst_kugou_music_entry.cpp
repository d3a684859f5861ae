#include "data/services/streaming/streaming_service_registry.h"
#include "features/kugou_music/domain/kugou_entry_app_policy.h"
#include "features/kugou_music/kugou_music_service.h"
#include <QTest>

// Kugou's entry: the names the player lists it under, its place first, and
// the way to its page (its app on the player, then a sign-in).
namespace {
QStringList kugouListNames(const QList<StreamingApp>& apps) {
    QStringList out;
    for (const auto& a : apps) out << a.appName;
    return out;
}
}  // namespace

class TestKugouMusicEntry : public QObject {
    Q_OBJECT
private slots:
    void knowsItsAppByItsNames() {
        QVERIFY(KugouEntryAppPolicy::isKugouHifi("RoDaz OvAv"));
        QVERIFY(KugouEntryAppPolicy::isKugouHifi(" 酷狗 音乐 "));
        QVERIFY(KugouEntryAppPolicy::isKugouHifi("KugouHiFi"));
        QVERIFY(!KugouEntryAppPolicy::isKugouHifi("酷狗概念版"));
        const QList<StreamingApp> apps{{"Tidal", ""}, {"酷狗HIFI", ""}, {"Qobuz", ""}, {"酷狗音乐", ""}};
        QCOMPARE(kugouListNames(KugouEntryAppPolicy::moveKugouHifiFirst(apps)),
                 (QStringList{"酷狗HIFI", "酷狗音乐", "Tidal", "Qobuz"}));
    }

    // Home knows the quick app by its canonical name, which every name the service is listed
    // under takes: "酷狗音乐" is the service on Home as in Discover, under the service's one name.
    void quickAppIsTheCanonicalHifiOnly() {
        KugouMusicEntry entry;
        QVERIFY(entry.isQuickApp("kugou_hifi"));
        QVERIFY(!entry.isQuickApp("酷狗音乐"));
        QVERIFY(entry.listsApp("酷狗音乐"));
        for (const char* listed : {"酷狗音乐", "酷狗hifi", "rodazovav", "kugouhifi"})
            QCOMPARE(entry.quickAppSpelling(QString::fromUtf8(listed)), QString("kugou_hifi"));
        QCOMPARE(entry.quickAppSpelling("酷狗概念版"), QString());
        for (const char* language : {"en", "zh_CN", "de"})
            QCOMPARE(entry.quickAppDisplayName("kugou_hifi", language), entry.rowName());
    }

    void itsPageWaitsForItsAppAndASignIn() {
        StreamingServiceRegistry registry;
        QVERIFY(registry.add(std::make_unique<KugouMusicService>()));
        StreamingEntry& entry = registry.entry("kugou");
        QCOMPARE(&entry, registry.byPackage("com.vessany.kugouhifi")->entry());
        QCOMPARE(entry.page().route, QString("KugouMusicPage"));
        QCOMPARE(entry.signInPage().route, QString("KugouLoginPage"));
        QCOMPARE(entry.playerPackage(), QString("com.vessany.kugouhifi"));
        QVERIFY(entry.leadsList());
        QCOMPARE(entry.rowName(), QString("RODAZ OvAv"));
        // Until the account service answers, the check and the badge are "not available".
        QCOMPARE(QCoro::waitFor(entry.isSignedIn()).kind(), OutcomeKind::Unsupported);
        QCOMPARE(QCoro::waitFor(entry.badgeText()).kind(), OutcomeKind::Unsupported);
    }
};

QTEST_GUILESS_MAIN(TestKugouMusicEntry)
#include "tst_kugou_music_entry.moc"
