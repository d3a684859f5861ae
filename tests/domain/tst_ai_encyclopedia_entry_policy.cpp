/*
 * Checks how a track title is cleaned, which of two tracks supplies it, and how a device key is
 * put together. The normalize rows turn blank or placeholder text into no value, and the songTitle
 * rows show the same effect when an unusable app title gives way to the local one. Two helpers
 * build the library and app tracks for the title rows.
 */
#include "domain/playback/ai_encyclopedia_entry_policy.h"
#include "app_playback_hooks.h"
#include "test_metatypes.h"
#include <QTest>

using A = AiEncyclopediaEntryPolicy;
using Text = std::optional<QString>;

namespace {
MusicModel encyclopediaLibraryTrack(const QString& title) {
    MusicModel m;
    m.name = title + QStringLiteral(".flac");
    m.path = QStringLiteral("/m/") + m.name;
    m.title = title;
    return m;
}
ThirdPartyMusicInfo encyclopediaAppTrack(const QString& title, const QString& source) {
    ThirdPartyMusicInfo i;
    i.title = title;
    i.metadataKeySource = source;
    i.artist = QStringLiteral("App Artist");
    return i;
}
}  // namespace

class TestAiEncyclopediaEntryPolicy : public QObject {
    Q_OBJECT
private slots:
    void normalizesPlaceholders_data() {
        QTest::addColumn<Text>("text");
        QTest::addColumn<Text>("normalized");
        QTest::newRow("none") << Text() << Text();
        QTest::newRow("blank") << Text("  ") << Text();
        // Placeholders match after trimming and in any case, while a real title is trimmed but
        // keeps its case, as the last row shows.
        QTest::newRow("Unknown Song any case") << Text(" UNKNOWN song ") << Text();
        QTest::newRow("Chinese placeholder") << Text("暂无音乐播放") << Text();
        QTest::newRow("real title keeps case") << Text("  Blue In Green ") << Text("Blue In Green");
    }
    void normalizesPlaceholders() {
        QFETCH(Text, text);
        QFETCH(Text, normalized);
        QCOMPARE(A::normalize(text), normalized);
    }

    void picksTheNamingTrack_data() {
        QTest::addColumn<bool>("withLocal");
        QTest::addColumn<QString>("appTitle");
        QTest::addColumn<QString>("appSource");
        QTest::addColumn<Text>("title");
        // Both tracks have usable titles here and in the next row, so the app's source alone
        // decides which one wins.
        QTest::newRow("cloud music app beats a stale local track")
            << true << "App Song" << "com.vessany.vsncloudmusic" << Text("App Song");
        QTest::newRow("other app: local first") << true << "App Song" << "com.example.player" << Text("Local Song");
        QTest::newRow("placeholder app title falls back") << true << "unknown song" << "com.vessany.vsncloudmusic"
                                                          << Text("Local Song");
        QTest::newRow("nothing usable") << false << "Unknown Song" << "com.vessany.kugouhifi" << Text();
    }
    void picksTheNamingTrack() {
        QFETCH(bool, withLocal);
        QFETCH(QString, appTitle);
        QFETCH(QString, appSource);
        QFETCH(Text, title);
        // A missing local track is an empty optional, not a track with an empty title.
        const A::Track local = withLocal ? A::Track(encyclopediaLibraryTrack("Local Song")) : std::nullopt;
        const A::Info app = encyclopediaAppTrack(appTitle, appSource);
        const AppPlaybackHooks hooks;
        QCOMPARE(A::songTitle(hooks.set, local, app), title);
    }

    void deviceKeys() {
        // The first value is trimmed and lower-cased, and it beats both the second value and the
        // address.
        QCOMPARE(A::deviceKey(Text(" SN-AB "), Text("other"), Text("10.0.0.2"), 80), QString("sn:sn-ab"));
        QCOMPARE(A::deviceKey(Text(), Text("Dev1"), Text(), 0), QString("sn:dev1"));
        QCOMPARE(A::deviceKey(Text(), Text(), Text(" 127.0.0.5 "), 5000), QString("endpoint:127.0.0.5:5000"));
        // Without an address the port is dropped too: 5000 goes in and 0 comes out.
        QCOMPARE(A::deviceKey(Text(), Text(), Text(), 5000), QString("endpoint:unknown:0"));
        QCOMPARE(A::language(Text("  ")), QString("unknown"));
    }
};

QTEST_GUILESS_MAIN(TestAiEncyclopediaEntryPolicy)
#include "tst_ai_encyclopedia_entry_policy.moc"
