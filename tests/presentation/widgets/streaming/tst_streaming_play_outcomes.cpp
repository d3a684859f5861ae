#include "app_streaming_services.h"
#include "data/models/streaming/third_party_music_info.h"
#include "fake_clock.h"
#include "features/apple_music/presentation/apple_music_list_road.h"
#include "features/apple_music/presentation/apple_music_screens.h"
#include "features/kugou_music/data/kugou_device_control_service.h"
#include "features/kugou_music/presentation/kugou_list_rows.h"
#include "features/netease_music/presentation/netease_detail_rows.h"
#include "features/netease_music/presentation/netease_music_screens.h"
#include "features/qq_music/data/qq_music_item.h"
#include "features/qq_music/presentation/qq_music_page_services.h"
#include "features/qq_music/presentation/qq_music_row_marks.h"
#include "presentation/widgets/mini_player_rules.h"
#include "presentation/widgets/streaming/streaming_list_page.h"
#include "presentation/widgets/streaming/streaming_play_feedback.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include "providers/music_provider.h"
#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

namespace {
// Each service's two songs as its list pages keep them (row ids and records), and as the player reports them.
struct ServiceSongs {
    QString kind;
    QList<StreamingRow> rows;        // 0: the song the player plays, 1: the tapped one
    QList<QJsonObject> reports;      // the player's track of each
};

QJsonObject reported(const char* package, const QString& title, QJsonObject ids) {
    ids.insert("metadata_key_source", package);
    ids.insert("title", title);
    ids.insert("artist", "Band");
    return ids;
}

StreamingRow plainRow(const QString& id, const QString& title) { return {id, title, u"Band"_qs, {}, {}, false, QVariantMap{}}; }

StreamingRow qqRow(const QString& id, const QString& mid, const QString& title) {
    return QqMusicRows::songRow(QqMusicItem::fromJson(QJsonObject{{"songId", id}, {"songMid", mid}, {"title", title}}), true,
                                std::nullopt);
}

ServiceSongs songsOf(const QString& kind) {
    if (kind == u"kugou")
        return {kind, {plainRow("kg1", "Old Song"), plainRow("kg2", "New Song")},
                {reported("com.vessany.kugouhifi", "Old Song", {{"song_id", "kg1"}}),
                 reported("com.vessany.kugouhifi", "New Song", {{"song_id", "kg2"}})}};
    if (kind == u"appleMusic")
        return {kind, {plainRow("1001", "Old Song"), plainRow("1002", "New Song")},
                {reported("com.vessany.vsnapplemusic", "Old Song", {{"song_id", "1001"}}),
                 reported("com.vessany.vsnapplemusic", "New Song", {{"song_id", "1002"}})}};
    if (kind == u"netease")
        return {kind, {plainRow("501", "Old Song"), plainRow("502", "New Song")},
                {reported("com.vessany.vsncloudmusic", "Old Song", {{"song_id", "501"}}),
                 reported("com.vessany.vsncloudmusic", "New Song", {{"song_id", "502"}})}};
    // As the player reports a QQ Music song: its source and the path "qq://song/<id>".
    const auto qq = [](const char* id, const char* title) {
        return QJsonObject{{"source", "com.vessany.qqmusic"}, {"song_path", QStringLiteral("qq://song/%1").arg(id)},
                           {"title", title}, {"artist", "Band"}};
    };
    return {kind, {qqRow("2000001", "001aaa", "Old Song"), qqRow("2000002", "002bbb", "New Song")},
            {qq("2000001", "Old Song"), qq("2000002", "New Song")}};
}

class TwoSongs final : public StreamingPageSource {
public:
    explicit TwoSongs(QList<StreamingRow> rows) : m_rows(std::move(rows)) {}
    int pageSize() const override { return 20; }
    QCoro::Task<Outcome<StreamingPage>> fetchPage(int, QString) override {
        StreamingPage page;
        page.rows = m_rows;
        co_return Outcome<StreamingPage>::success(std::move(page));
    }

private:
    QList<StreamingRow> m_rows;
};

// The player's answer to the hand-over, read as the service's pages read it.
class AnsweringRoad final : public StreamingListRoad {
public:
    QCoro::Task<Outcome<>> playRow(StreamingRow, int) override {
        ++plays;
        if (kind == u"kugou") co_return KugouMusicDeviceControlService::playAnswer(reply, QStringLiteral("歌曲播放失败"));
        if (kind == u"appleMusic") co_return AppleMusicListRoad::playAnswer(reply, QStringLiteral("播放失败"));
        // NetEase's and QQ Music's pages keep the player's words of a refusal.
        const int code = reply.value("code").toInt();
        if (code == 200 || code == 1) co_return Outcome<>();
        co_return Failure{OutcomeKind::Refused, reply.value("message").toString()};
    }
    QCoro::Task<Outcome<>> playList() override { co_return Outcome<>(); }
    QString kind;
    QJsonObject reply;
    int plays = 0;
};
}  // namespace

// A row's play on every service, for each way the player may answer it: the
// row prepares until the player reports its song and plays only then, the row
// of the song the player really plays keeps its mark meanwhile, the mini
// player shows what the player reports, and a refusal is said by its cause.
class TestStreamingPlayOutcomes : public QObject {
    Q_OBJECT
private slots:
    void eachAnswerOnEveryService_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<bool>("starts");    // the player reports the tapped song afterwards
        QTest::addColumn<QString>("message");  // what the page says once; empty: nothing
        const QJsonObject accepted{{"code", 200}, {"message", "success"}};
        const QJsonObject signedOut{{"code", 401}, {"message", "未登录"}};
        const QJsonObject busy{{"code", 500}, {"message", "Player busy 42"}};
        const QString notStarted = u"The player didn't start the song. Try again."_qs;
        const QHash<QString, QString> signInWords{
            {"kugou", "Please sign in to Kugou first"},
            {"appleMusic", "Apple Music is not signed in. Please sign in on the device"},
            {"netease", "Please sign in to NetEase Cloud Music on the device first"},
            // QQ Music has no words of its own for it: the kit's.
            {"qqMusic", "Sign in to this service on the player first."}};
        for (const char* kind : {"kugou", "appleMusic", "netease", "qqMusic"}) {
            QTest::addRow("%s accepted and started", kind) << kind << accepted << true << "";
            QTest::addRow("%s accepted and silent", kind) << kind << accepted << false << notStarted;
            QTest::addRow("%s refused signed out", kind) << kind << signedOut << false << signInWords.value(kind);
            // Other refusals: the kit's words (the player's own, untranslated, would not read in the user's language).
            QTest::addRow("%s refused busy", kind) << kind << busy << false << "The service refused the request. Try again.";
        }
    }
    void eachAnswerOnEveryService() {
        QFETCH(QString, kind);
        QFETCH(QJsonObject, reply);
        QFETCH(bool, starts);
        QFETCH(QString, message);
        FakeClock clock;
        AppStreamingServices services(clock);
        MusicProvider music{clock};
        music.setPlaybackHooks(services.hooks());
        const ServiceSongs songs = songsOf(kind);
        const auto playerPlays = [&](const QJsonObject& track) {
            music.apply([&](PlaybackRules& r) {
                r.state().app.thirdPartyMusicInfo = ThirdPartyMusicInfo::fromJson(track);
                r.state().track.isPlaying = true;
            });
        };
        playerPlays(songs.reports.at(0));

        AnsweringRoad road;
        road.kind = kind;
        road.reply = reply;
        StreamingListPage page(clock, road, std::make_unique<TwoSongs>(songs.rows));
        page.setLocaleName(u"en"_qs);
        QObject owner;
        AppleMusicScreens apple(nullptr, nullptr, nullptr);
        apple.usePlayback(&music, nullptr);
        NetEaseMusicScreens netease(nullptr, &music);
        auto* qqService = static_cast<QqMusicService*>(services.registry.byPackage("com.vessany.qqmusic"));
        QqMusicPageServices qq(qqService, &music);
        // Each service's pages wire the kit's marks as they do in the app.
        if (kind == u"kugou") KugouListMarks::follow(page, &music, &owner);
        if (kind == u"appleMusic") AppleMusicListRoad::useMarks(page, &apple, &owner);
        if (kind == u"netease") NetEaseDetailList::followPlayer(page, &netease);
        if (kind == u"qqMusic") {
            auto* marks = new RegistryRowMarks(&owner);
            QqMusicRows::followPlayer(*marks, &qq, false);
            QqMusicRows::sharePendingPlay(page, &qq);
            page.useMarks(marks);
        }
        page.reload();
        QTRY_COMPARE(page.rows()->rowCount(), 2);
        QSignalSpy said(&page, &StreamingListPage::said);
        const auto markOf = [&](int row) { return page.rows()->data(page.rows()->index(row), StreamingRowModel::MarkRole).toString(); };
        const auto miniPlayerTitle = [&] {
            return MiniPlayerRules::songInfo(false, music.state().track.currentMusic, music.state().app.thirdPartyMusicInfo, {}, {},
                                             {u"Not playing"_qs, u"Unknown song"_qs, u"Unknown artist"_qs})
                .title;
        };
        QCOMPARE(markOf(0), u"playing"_qs);

        page.play(1);
        QTRY_COMPARE(road.plays, 1);
        QCoreApplication::processEvents();
        const bool refused = reply.value("code").toInt() != 200;
        if (!refused) {
            // Taken: the tapped row prepares while the song the player plays keeps its mark, in the mini player too.
            QCOMPARE(markOf(1), u"preparing"_qs);
            QCOMPARE(markOf(0), u"playing"_qs);
            QCOMPARE(miniPlayerTitle(), u"Old Song"_qs);
            QCOMPARE(said.size(), 0);
            if (starts) {
                playerPlays(songs.reports.at(1));
            } else {
                clock.advance(StreamingPlayFeedback::kPendingLimitMs - 1);
                QCOMPARE(markOf(1), u"preparing"_qs);
                QCOMPARE(said.size(), 0);
                clock.advance(1);
            }
        }
        QTRY_COMPARE(markOf(1), starts ? u"playing"_qs : u"idle"_qs);
        QCOMPARE(markOf(0), starts ? u"idle"_qs : u"playing"_qs);
        QCOMPARE(miniPlayerTitle(), starts ? u"New Song"_qs : u"Old Song"_qs);
        QCOMPARE(page.feedback()->pendingId(), QString());
        // QQ Music's page pends on the service's one pending play, which its other places mark.
        if (kind == u"qqMusic") QCOMPARE(page.feedback(), qqService->playFeedback());
        QStringList texts;
        for (const QList<QVariant>& args : said) texts << args.at(0).toString();
        QCOMPARE(texts, message.isEmpty() ? QStringList() : QStringList{message});
    }
};

QTEST_MAIN(TestStreamingPlayOutcomes)
#include "tst_streaming_play_outcomes.moc"
