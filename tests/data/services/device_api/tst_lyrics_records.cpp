#include "data/services/device_api/lyrics_records.h"
#include "json_fixture.h"
#include <QJsonDocument>
#include <QtTest>

namespace {
QString said(const std::optional<bool>& v) { return v ? (*v ? QStringLiteral("on") : QStringLiteral("off")) : QStringLiteral("-"); }
}  // namespace

class TstLyricsRecords : public QObject {
    Q_OBJECT
private slots:
    // Local, network, AI, AI static: "on", "off", or "-" when the reply does not say.
    void settings_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("camel case") << QByteArray(R"({"localEnabled":true,"networkEnabled":false,"aiEnabled":true,"aiDisableAutoScroll":false})")
                                    << QStringList{"on", "off", "on", "off"};
        QTest::newRow("snake case as text and numbers")
            << QByteArray(R"({"local_enabled":"TRUE","network_enabled":1,"ai_enabled":"0","ai_disable_auto_scroll":"yes"})")
            << QStringList{"on", "on", "off", "off"};
        QTest::newRow("camel case wins, null falls back")
            << QByteArray(R"({"localEnabled":false,"local_enabled":true,"aiEnabled":null,"ai_enabled":true})")
            << QStringList{"off", "-", "on", "-"};
        QTest::newRow("nothing said") << QByteArray(R"({"code":0})") << QStringList{"-", "-", "-", "-"};
        QTest::newRow("under data") << QByteArray(R"({"code":0,"data":{"local_enabled":true,"networkEnabled":1}})")
                                    << QStringList{"on", "on", "-", "-"};
        QTest::newRow("top level wins over data")
            << QByteArray(R"({"localEnabled":false,"data":{"localEnabled":true,"ai_enabled":true}})")
            << QStringList{"off", "-", "on", "-"};
    }
    void settings() {
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, values);
        const LyricSettingsReply s = LyricSettingsReply::fromJson(jsonObject(reply));
        QCOMPARE((QStringList{said(s.localEnabled), said(s.networkEnabled), said(s.aiEnabled), said(s.aiDisableAutoScroll)}),
                 values);
    }

    // The manual search's reading of the AI switch.
    void searchAiSwitch_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("settings");  // the settings sheet's reading, for contrast
        QTest::newRow("snake case") << QByteArray(R"({"ai_enabled":false})") << "off" << "off";
        QTest::newRow("camel case wins") << QByteArray(R"({"aiEnabled":"1","ai_enabled":false})") << "on" << "on";
        QTest::newRow("a null camel case says nothing")
            << QByteArray(R"({"aiEnabled":null,"ai_enabled":false})") << "-" << "off";
        QTest::newRow("not said") << QByteArray(R"({"local_enabled":true})") << "-" << "-";
        QTest::newRow("under data") << QByteArray(R"({"data":{"aiEnabled":"1"}})") << "on" << "on";
    }
    void searchAiSwitch() {
        QFETCH(QByteArray, reply);
        QFETCH(QString, search);
        QFETCH(QString, settings);
        const LyricSettingsReply s = LyricSettingsReply::fromJson(jsonObject(reply));
        QCOMPARE(said(s.searchAiEnabled), search);
        QCOMPARE(said(s.aiEnabled), settings);
    }

    // code -1: none given.
    void ack_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("cleared");
        QTest::addColumn<QString>("message");
        QTest::newRow("plain") << QByteArray(R"({"code":0})") << 0 << "-" << "";
        QTest::newRow("code as text") << QByteArray(R"({"code":" 200 "})") << 200 << "-" << "";
        QTest::newRow("code not a number") << QByteArray(R"({"code":"ok"})") << -1 << "-" << "";
        QTest::newRow("cleared as text") << QByteArray(R"({"code":0,"cleared":"false"})") << 0 << "off" << "";
        QTest::newRow("cleared null counts as not cleared") << QByteArray(R"({"code":0,"cleared":null})") << 0 << "off" << "";
        QTest::newRow("message before msg") << QByteArray(R"({"code":1,"message":"busy","msg":"other"})") << 1 << "-" << "busy";
        QTest::newRow("msg") << QByteArray(R"({"code":1,"msg":" busy "})") << 1 << "-" << " busy ";
        QTest::newRow("a number is no message") << QByteArray(R"({"code":1,"message":5,"msg":"busy"})") << 1 << "-" << "busy";
    }
    void ack() {
        QFETCH(QByteArray, reply);
        QFETCH(int, code);
        QFETCH(QString, cleared);
        QFETCH(QString, message);
        const LyricsAck a = LyricsAck::fromJson(jsonObject(reply));
        QCOMPARE(a.code.value_or(-1), code);
        QCOMPARE(said(a.cleared), cleared);
        QCOMPARE(a.message, message);
    }
    // The manual search seed: title "-" when the player gave none.
    void seed_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("artist");
        QTest::addColumn<bool>("sync");
        QTest::newRow("all given") << QByteArray(R"({"title":"So What","artist":"Miles","supportsSyncSongInfo":true})")
                                   << "So What" << "Miles" << true;
        QTest::newRow("no title") << QByteArray(R"({"artist":"Miles"})") << "-" << "Miles" << false;
        QTest::newRow("null title, empty one kept") << QByteArray(R"({"title":null,"artist":null})") << "-" << "" << false;
        QTest::newRow("empty title") << QByteArray(R"({"title":""})") << "" << "" << false;
        QTest::newRow("numbers as text, sync only as a JSON true")
            << QByteArray(R"({"title":1999,"artist":7,"supportsSyncSongInfo":"true"})") << "1999" << "7" << false;
    }
    void seed() {
        QFETCH(QByteArray, reply);
        QFETCH(QString, title);
        QFETCH(QString, artist);
        QFETCH(bool, sync);
        const LyricSearchSeed s = LyricSearchSeed::fromJson(jsonObject(reply));
        QCOMPARE(s.title.value_or("-"), title);
        QCOMPARE(s.artist, artist);
        QCOMPARE(s.supportsSyncSongInfo, sync);
    }

    void apply_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("applied");
        QTest::addColumn<QString>("message");
        QTest::newRow("applied") << QByteArray(R"({"applied":true})") << true << "";
        QTest::newRow("applied as text") << QByteArray(R"({"applied":"1"})") << true << "";
        QTest::newRow("not said") << QByteArray(R"({"code":0})") << false << "";
        QTest::newRow("message trimmed") << QByteArray(R"({"applied":false,"message":" busy ","msg":"other"})") << false
                                         << "busy";
        QTest::newRow("null message, msg") << QByteArray(R"({"applied":0,"message":null,"msg":"gone"})") << false << "gone";
        QTest::newRow("a number is a message") << QByteArray(R"({"applied":false,"message":5})") << false << "5";
    }
    void apply() {
        QFETCH(QByteArray, reply);
        QFETCH(bool, applied);
        QFETCH(QString, message);
        const LyricApplyReply r = LyricApplyReply::fromJson(jsonObject(reply));
        QCOMPARE(r.applied, applied);
        QCOMPARE(r.message, message);
    }

    // What the AI answer shows for "Typed" by "Miles": title/artist per candidate.
    void aiAnswer_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("list: a missing artist is the typed one, an empty one stays")
            << QByteArray(R"({"code":0,"candidates":[{"title":"A"},{"title":"B","artist":""},{"title":"C","artist":"Bill"}],"lyrics":"x"})")
            << QStringList{"A/Miles", "B/", "C/Bill"};
        QTest::newRow("single: typed song stands in") << QByteArray(R"({"lyrics":"[00:01.00]one"})")
                                                      << QStringList{"Typed/Miles"};
        QTest::newRow("single: its own names") << QByteArray(R"({"title":"So What","artist":"Davis","lrcText":"x"})")
                                               << QStringList{"So What/Davis"};
        QTest::newRow("code 1: the list is ignored, the lyrics still count")
            << QByteArray(R"({"code":1,"candidates":[{"title":"A"}],"lyrics":"x"})") << QStringList{"Typed/Miles"};
        QTest::newRow("nothing") << QByteArray(R"({"code":0,"candidates":[]})") << QStringList{};
    }
    void aiAnswer() {
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, shown);
        QStringList read;
        for (const LyricCandidate& c : LyricAiAnswer::fromJson(jsonObject(reply)).candidatesFor("Typed", "Miles"))
            read << c.title + u'/' + c.artist;
        QCOMPARE(read, shown);
    }

    void deepSearch_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("fetchSource");
        QTest::newRow("found") << QByteArray(R"({"code":"0","lyrics":" [00:01.00]one ","fetchSource":"AI_live"})") << 0
                               << "" << "[00:01.00]one" << "AI_live";
        QTest::newRow("lines in lrc_text") << QByteArray(R"({"code":0,"lrc_text":["a","","b"]})") << 0 << "" << "a\nb"
                                           << "";
        QTest::newRow("failed with msg") << QByteArray(R"({"code":3,"message":null,"msg":" none "})") << 3 << "none" << ""
                                         << "";
        QTest::newRow("no code") << QByteArray(R"({"lyrics":"x"})") << -1 << "" << "x" << "";
    }
    void deepSearch() {
        QFETCH(QByteArray, reply);
        QFETCH(int, code);
        QFETCH(QString, message);
        QFETCH(QString, text);
        QFETCH(QString, fetchSource);
        const LyricDeepSearchReply r = LyricDeepSearchReply::fromJson(jsonObject(reply));
        QCOMPARE(r.code.value_or(-1), code);
        QCOMPARE(r.message, message);
        QCOMPARE(r.lyricsText, text);
        QCOMPARE(r.fetchSource, fetchSource);
    }
};

QTEST_MAIN(TstLyricsRecords)
#include "tst_lyrics_records.moc"
