#include "data/services/device_api/lyrics_records.h"
#include <QJsonDocument>
#include <QtTest>

namespace {
QJsonObject objectOf(const QByteArray& json) { return QJsonDocument::fromJson(json).object(); }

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
    }
    void settings() {
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, values);
        const LyricSettingsReply s = LyricSettingsReply::fromJson(objectOf(reply));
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
    }
    void searchAiSwitch() {
        QFETCH(QByteArray, reply);
        QFETCH(QString, search);
        QFETCH(QString, settings);
        const LyricSettingsReply s = LyricSettingsReply::fromJson(objectOf(reply));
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
        const LyricsAck a = LyricsAck::fromJson(objectOf(reply));
        QCOMPARE(a.code.value_or(-1), code);
        QCOMPARE(said(a.cleared), cleared);
        QCOMPARE(a.message, message);
    }
};

QTEST_MAIN(TstLyricsRecords)
#include "tst_lyrics_records.moc"
