#include "app_streaming_services.h"
#include "data/models/streaming/third_party_music_info.h"
#include "fake_clock.h"
#include "features/apple_music/data/apple_music_row_record.h"
#include "features/apple_music/presentation/apple_music_screens.h"
#include "features/kugou_music/presentation/kugou_list_rows.h"
#include "features/qq_music/application/qq_music_now_playing.h"
#include "features/qq_music/application/qq_music_player_hand_over.h"
#include "features/qq_music/data/qq_music_item.h"
#include "features/qq_music/presentation/qq_music_row_marks.h"
#include "features/unified_favorites/presentation/app_favorite_hub_services.h"
#include "presentation/widgets/streaming/streaming_row_marks.h"
#include "providers/music_provider.h"
#include <QJsonObject>
#include <QTest>

namespace {
// An Apple Music library row's typed record: the song whole, as the hub and the section hand it.
QVariant appleRecord(const AppleMusicQueueTrack& track) {
    AppleMusicRowRecord record;
    record.queued = track;
    return QVariant::fromValue(record);
}
const QString kSameTitle = QStringLiteral("Same Song");

// Two songs of one title and artist as a service's page lists them: their ids and records.
struct SameTitlePair {
    QStringList ids;
    QVariantList records;
};
}  // namespace
Q_DECLARE_METATYPE(SameTitlePair)

// Every place that marks a service's playing song knows it by what the
// player reports of it (a song id, a path), never by its title: of two rows
// of one title only the played one is marked, and another service's song of
// that title marks nothing.
class TestPlayingMarksBySong : public QObject {
    Q_OBJECT
private slots:
    void onlyThePlayedRowOfItsTitleIsMarked_data() {
        QTest::addColumn<QString>("kind");    // the rows' service
        QTest::addColumn<QString>("page");    // where the rows are drawn
        QTest::addColumn<QJsonObject>("report");  // the player's track
        QTest::addColumn<SameTitlePair>("rows");
        QTest::addColumn<int>("marked");      // -1: none

        const auto report = [](const char* package, QJsonObject song) {
            song.insert("metadata_key_source", package);
            song.insert("title", kSameTitle);
            song.insert("artist", "Band");
            return song;
        };
        const QJsonObject netease = report("com.vessany.vsncloudmusic", {{"song_id", "502"}});
        const QJsonObject kugou = report("com.vessany.kugouhifi", {{"song_id", "kg2"}});
        const QJsonObject apple = report("com.vessany.vsnapplemusic", {{"song_id", "1002"}});
        // As the player reports a QQ Music song: its source, and the path "qq://song/<id>" alone.
        const QJsonObject qq{{"source", "com.vessany.qqmusic"}, {"song_path", "qq://song/2000002"},
                             {"title", kSameTitle}, {"artist", "Band"}};

        const SameTitlePair neteaseRows{{"501", "502"}, {QVariantMap{}, QVariantMap{}}};
        const SameTitlePair kugouRows{{"kg1", "kg2"}, {QVariantMap{}, QVariantMap{}}};
        const SameTitlePair qqRows{{"qqmusic:song:mid:001aaa", "qqmusic:song:mid:002bbb"},
                          {QVariantMap{{"songId", "2000001"}, {"songMid", "001aaa"}},
                           QVariantMap{{"songId", "2000002"}, {"songMid", "002bbb"}}}};
        // Library songs: the row's id is the library's, the record names the catalogue song the player plays.
        const SameTitlePair appleRows{{"l.1", "l.2"},
                             {appleRecord(AppleMusicQueueTrack{.id = "l.1", .title = kSameTitle, .playableSongId = "1001"}),
                              appleRecord(AppleMusicQueueTrack{.id = "l.2", .title = kSameTitle, .playableSongId = "1002"})}};

        for (const char* page : {"list", "hub"}) {
            QTest::addRow("netease %s", page) << "netease" << page << netease << neteaseRows << 1;
            QTest::addRow("qq %s", page) << "qqMusic" << page << qq << qqRows << 1;
            QTest::addRow("kugou %s", page) << "kugou" << page << kugou << kugouRows << 1;
            QTest::addRow("apple %s", page) << "appleMusic" << page << apple << appleRows << 1;
            QTest::addRow("netease %s while kugou plays its title", page) << "netease" << page << kugou << neteaseRows << -1;
            QTest::addRow("kugou %s while qq plays its title", page) << "kugou" << page << qq << kugouRows << -1;
        }
        QTest::newRow("qq list pages' typed rows") << "qqMusic" << "qq typed" << qq << qqRows << 1;
        QTest::newRow("qq typed rows while kugou plays its title") << "qqMusic" << "qq typed" << kugou << qqRows << -1;
        QTest::newRow("qq singer page") << "qqMusic" << "qq tiles" << qq << qqRows << 1;
        QTest::newRow("qq singer page while netease plays its title") << "qqMusic" << "qq tiles" << netease << qqRows << -1;
        QTest::newRow("apple detail and search pages") << "appleMusic" << "apple pages" << apple << appleRows << 1;
        QTest::newRow("apple pages while kugou plays its title") << "appleMusic" << "apple pages" << kugou << appleRows << -1;
        QTest::newRow("kugou account lists") << "kugou" << "kugou account" << kugou << kugouRows << 1;
        QTest::newRow("kugou account lists while netease plays its title")
            << "kugou" << "kugou account" << netease << kugouRows << -1;
    }
    void onlyThePlayedRowOfItsTitleIsMarked() {
        QFETCH(QString, kind);
        QFETCH(QString, page);
        QFETCH(QJsonObject, report);
        QFETCH(SameTitlePair, rows);
        QFETCH(int, marked);
        FakeClock clock;
        AppStreamingServices services(clock);
        MusicProvider music{clock};
        music.setPlaybackHooks(services.hooks());
        music.apply([&](PlaybackRules& r) {
            r.state().app.thirdPartyMusicInfo = ThirdPartyMusicInfo::fromJson(report);
            r.state().track.isPlaying = true;
        });
        const StreamingPlaybackHooks& hooks = services.registry.playbackHooks(kind);
        RegistryRowMarks marks(music, hooks);
        AppleMusicScreens apple(nullptr, nullptr, nullptr);
        apple.usePlayback(&music, nullptr);
        const QqMusicProviderNowPlaying nowPlaying(music);

        QList<bool> shown;
        for (int i = 0; i < rows.ids.size(); ++i) {
            const QVariant value = rows.records.at(i);
            const std::optional<AppleMusicRowRecord> typedApple =
                value.metaType() == QMetaType::fromType<AppleMusicRowRecord>() ? std::optional(value.value<AppleMusicRowRecord>())
                                                                              : std::nullopt;
            // A favourite's own record comes as a map: an Apple Music one names its song's ids.
            const QVariantMap record = typedApple && typedApple->queued
                                           ? QVariantMap{{"id", typedApple->queued->id},
                                                         {"playableSongId", typedApple->queued->playableSongId}}
                                           : value.toMap();
            StreamingRow row;
            row.id = rows.ids.at(i);
            row.title = kSameTitle;
            row.subtitle = QStringLiteral("Band");
            row.record = typedApple ? value : QVariant(record);
            // QQ Music's home lanes give the tile its identity from the song, its ids in the typed record.
            if (kind == u"qqMusic") row = QqMusicRows::cardRow(QqMusicItem::fromJson(QJsonObject::fromVariantMap(record)), {});
            if (page == u"qq typed") {
                // The list pages' rows carry the song in their typed record.
                const StreamingRow typed =
                    QqMusicRows::songRow(QqMusicItem::fromJson(QJsonObject::fromVariantMap(record)), true, std::nullopt);
                shown << (marks.markFor(typed) == StreamingRowMarks::Mark::Playing);
            } else if (page == u"list") {
                shown << (marks.markFor(row) == StreamingRowMarks::Mark::Playing);
            } else if (page == u"hub") {
                FavoriteItem item;
                item.source = FavoriteSource(kind);
                item.title = kSameTitle;
                item.subtitle = QStringLiteral("Band");
                item.resourceRef.kind = FavoriteResourceRef::Kind::streamingSong;
                item.resourceRef.collectionId = rows.ids.at(i);
                item.resourceRef.raw = QJsonObject::fromVariantMap(record);
                shown << AppFavoriteHubServices::isStreamingSelection(item, music, services.registry);
            } else if (page == u"qq tiles") {
                const QqMusicItem song = QqMusicItem::fromJson(QJsonObject::fromVariantMap(record));
                shown << (QqMusicPlayerHandOver::visualState(song, QStringList(), &nowPlaying) == u"playing");
            } else if (page == u"apple pages") {
                shown << apple.isSongPlaying(row.id, row.record);
            } else {
                // The account's lists mark as Kugou's list page does.
                const std::unique_ptr<RegistryRowMarks> account(KugouListMarks::create(music, nullptr, nullptr));
                shown << (account->markFor(row) == StreamingRowMarks::Mark::Playing);
            }
        }
        QList<bool> expected(rows.ids.size(), false);
        if (marked >= 0) expected[marked] = true;
        QCOMPARE(shown, expected);
    }
};

QTEST_GUILESS_MAIN(TestPlayingMarksBySong)
#include "tst_playing_marks_by_song.moc"
