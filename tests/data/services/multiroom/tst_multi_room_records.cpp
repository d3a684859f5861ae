/*
 * Checks how MultiRoomState and MultiRoomPeer are read from loosely typed JSON, which values they
 * derive from it and what they write back. Most tests are tables: a row supplies a JSON fragment
 * or one changed field, and the test body parses it and compares the result. The peer tests start
 * from one peer that passes the usability rules, so a changed verdict can be traced to the field
 * the row replaced.
 */
#include "data/services/multiroom/multi_room_state.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {
// Text that does not parse gives an empty object, so a typo in a row's JSON shows up as default
// values and not as a parse error.
QJsonObject multiRoomJson(const QByteArray& text) { return QJsonDocument::fromJson(text).object(); }

// A peer that passes every usability rule; rows change one field.
QJsonObject usablePeerJson() {
    // The round-trip test also compares against this object as a whole, so it must hold exactly
    // the keys a peer writes, with the types it writes them in.
    return {{"deviceId", "p1"}, {"name", "Kitchen"}, {"host", "192.168.1.20"}, {"port", 5000},
            {"protocolVersion", 6}, {"selected", true}, {"ready", true}, {"volumePercent", 40}, {"lastError", ""}};
}
}  // namespace

class TestMultiRoomRecords : public QObject {
    Q_OBJECT

private slots:
    void readsPeerVolumes_data() {
        QTest::addColumn<QByteArray>("value");  // the JSON value of "volumePercent"; empty: missing
        QTest::addColumn<int>("volume");
        QTest::newRow("number") << QByteArray("55") << 55;
        QTest::newRow("text") << QByteArray(R"("55")") << 55;
        QTest::newRow("text with blanks") << QByteArray(R"(" 7 ")") << 7;
        QTest::newRow("fraction truncated") << QByteArray("42.9") << 42;
        // Text is read as a whole number or not at all: "55" gives 55 but "55.5" gives -1, while
        // the JSON number 42.9 is cut to 42.
        QTest::newRow("fraction as text") << QByteArray(R"("55.5")") << -1;
        QTest::newRow("null") << QByteArray("null") << -1;
        QTest::newRow("missing") << QByteArray() << -1;
        // The two ends differ: a value below 0 counts as unknown (-1), a value above 100 is
        // clamped to 100.
        QTest::newRow("below range") << QByteArray("-20") << -1;
        QTest::newRow("above range") << QByteArray("101") << 100;
        QTest::newRow("boolean") << QByteArray("true") << -1;
        QTest::newRow("word") << QByteArray(R"("loud")") << -1;
    }
    void readsPeerVolumes() {
        QFETCH(QByteArray, value);
        QFETCH(int, volume);
        // An empty value cannot be pasted after the colon, so it stands for an object without the
        // key.
        const QByteArray text = value.isEmpty() ? QByteArray("{}") : R"({"volumePercent":)" + value + "}";
        QCOMPARE(MultiRoomPeer::fromJson(multiRoomJson(text)).volumePercent, volume);
    }

    void readsStateNumbersAndFlags_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("role");
        QTest::addColumn<int>("groupVolume");
        QTest::addColumn<bool>("available");
        QTest::newRow("empty object") << QByteArray("{}") << 0 << 0 << false;
        QTest::newRow("role as text") << QByteArray(R"({"role":"2"})") << 2 << 0 << false;
        QTest::newRow("role with a fraction") << QByteArray(R"({"role":1.9})") << 1 << 0 << false;
        // A boolean is not taken as a number: true gives the default role 0, not 1.
        QTest::newRow("role boolean") << QByteArray(R"({"role":true})") << 0 << 0 << false;
        QTest::newRow("group volume above range") << QByteArray(R"({"groupVolumePercent":150})") << 0 << 100 << false;
        // Unlike a peer's volume, the group volume is clamped at both ends: -3 becomes 0 here,
        // where a peer's -20 becomes -1.
        QTest::newRow("group volume below range") << QByteArray(R"({"groupVolumePercent":-3})") << 0 << 0 << false;
        QTest::newRow("group volume as text") << QByteArray(R"({"groupVolumePercent":"67"})") << 0 << 67 << false;
        // Flag text is trimmed and compared without regard to case. The number 1 and the text "1"
        // also mean true, but "yes" does not.
        QTest::newRow("flag TRUE with blank") << QByteArray(R"({"available":"TRUE "})") << 0 << 0 << true;
        QTest::newRow("flag number 1") << QByteArray(R"({"available":1})") << 0 << 0 << true;
        QTest::newRow("flag text 1") << QByteArray(R"({"available":"1"})") << 0 << 0 << true;
        QTest::newRow("flag yes") << QByteArray(R"({"available":"yes"})") << 0 << 0 << false;
        QTest::newRow("flag number 0") << QByteArray(R"({"available":0})") << 0 << 0 << false;
        QTest::newRow("flag null") << QByteArray(R"({"available":null})") << 0 << 0 << false;
    }
    void readsStateNumbersAndFlags() {
        QFETCH(QByteArray, json);
        QFETCH(int, role);
        QFETCH(int, groupVolume);
        QFETCH(bool, available);
        const MultiRoomState s = MultiRoomState::fromJson(multiRoomJson(json));
        QCOMPARE(s.role, role);
        QCOMPARE(s.groupVolumePercent, groupVolume);
        QCOMPARE(s.available, available);
    }

    void readsTextsAsGiven() {
        // Texts are kept untrimmed, and other JSON types are turned into text: 12 becomes "12" and
        // false becomes "false", while null becomes an empty string.
        const MultiRoomPeer p = MultiRoomPeer::fromJson(
            multiRoomJson(R"({"deviceId":12,"name":" Den ","host":null,"lastError":false,"selected":"TRUE "})"));
        QCOMPARE(p.deviceId, QStringLiteral("12"));
        QCOMPARE(p.name, QStringLiteral(" Den "));
        QCOMPARE(p.host, QString());
        QCOMPARE(p.lastError, QStringLiteral("false"));
        QVERIFY(p.selected);
    }

    void readsOnlyObjectPeers() {
        // Non-object elements are skipped one by one without rejecting the list. The two equal
        // peers both stay, so reading does not remove duplicates.
        QJsonObject json{{"peers", QJsonArray{"text", usablePeerJson(), 3, usablePeerJson()}}};
        QCOMPARE(MultiRoomState::fromJson(json).peers.size(), 2);
        // A single object in place of the array is not treated as a list of one.
        json["peers"] = usablePeerJson();
        QVERIFY(MultiRoomState::fromJson(json).peers.isEmpty());
    }

    void readsControlActionBits_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("dissolve");
        QTest::addColumn<bool>("volumes");
        QTest::newRow("none") << QByteArray("0") << false << false;
        QTest::newRow("bit 0") << QByteArray("1") << true << false;
        // 1099511627776 is 2^40, so the mask does not fit in 32 bits and must be read as a 64-bit
        // number.
        QTest::newRow("bit 40") << QByteArray("1099511627776") << false << true;
        // 2^40 + 1 sets bits 40 and 0 together; sent as text it must give the same mask as a
        // number would.
        QTest::newRow("both, as text") << QByteArray(R"("1099511627777")") << true << true;
        // 549755813888 is 2^39, the neighbouring bit, which must grant neither action.
        QTest::newRow("bit 39 only") << QByteArray("549755813888") << false << false;
    }
    void readsControlActionBits() {
        QFETCH(QByteArray, value);
        QFETCH(bool, dissolve);
        QFETCH(bool, volumes);
        const MultiRoomState s = MultiRoomState::fromJson(multiRoomJson(R"({"controlActions":)" + value + "}"));
        QCOMPARE(s.canDissolveWhileActive(), dissolve);
        QCOMPARE(s.canSetVolumes(), volumes);
    }

    void decidesWhetherAPeerIsUsable_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("selectable");
        QTest::addColumn<bool>("joinable");
        QTest::newRow("as is") << "name" << QJsonValue("Kitchen") << true << true;
        QTest::newRow("protocol 5") << "protocolVersion" << QJsonValue(5) << false << false;
        // Protocol 5 and protocol 7 both fail, so a newer version is refused just like an older
        // one.
        QTest::newRow("protocol 7") << "protocolVersion" << QJsonValue(7) << false << false;
        QTest::newRow("port 0") << "port" << QJsonValue(0) << false << false;
        QTest::newRow("an error") << "lastError" << QJsonValue(" timeout ") << false << false;
        // The error is judged after trimming: blanks alone count as no error, while " timeout "
        // does count.
        QTest::newRow("blank error") << "lastError" << QJsonValue("   ") << true << true;
        QTest::newRow("blank id") << "deviceId" << QJsonValue("  ") << false << false;
        QTest::newRow("no host") << "host" << QJsonValue(QJsonValue::Null) << false << false;
        // The one row where the verdicts part: a peer that is not ready can still be selected but
        // cannot be joined.
        QTest::newRow("not ready") << "ready" << QJsonValue(false) << true << false;
    }
    void decidesWhetherAPeerIsUsable() {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QFETCH(bool, selectable);
        QFETCH(bool, joinable);
        QJsonObject json = usablePeerJson();
        // Replaces the one field of the usable peer that the row names; the rest stays valid.
        json[key] = value;
        const MultiRoomPeer p = MultiRoomPeer::fromJson(json);
        QCOMPARE(p.isSelectable(), selectable);
        QCOMPARE(p.isJoinable(), joinable);
    }

    void derivesGroupAndSessionValues() {
        QJsonObject a = usablePeerJson();
        QJsonObject b = usablePeerJson();
        b["deviceId"] = "p2";
        b["selected"] = false;
        QJsonObject c = usablePeerJson();
        c["deviceId"] = "p3";
        QJsonObject firstP3 = c;
        // Shares the id "p3" with the peer before it and differs in name, so the lookup below
        // shows which of the two is found.
        firstP3["name"] = "second p3";
        MultiRoomState s = MultiRoomState::fromJson(
            {{"role", 1}, {"activeSessionId", "  "}, {"peers", QJsonArray{a, b, c, firstP3}}});
        // Three selected records (p1, p3, p3) but two ids: selectedPeers() keeps duplicates,
        // selectedPeerIds() drops them and keeps the order.
        QCOMPARE(s.selectedPeers().size(), 3);
        QCOMPARE(s.selectedPeerIds(), QStringList({"p1", "p3"}));
        // The session id is two blanks, which counts as no session; role 1 alone therefore does
        // not make an active leader.
        QVERIFY(!s.hasActiveSession());
        QVERIFY(!s.isActiveLeader());
        QCOMPARE(s.peerById("p3")->name, QStringLiteral("Kitchen"));  // the first with the id
        // Ids are compared exactly, with neither case folding nor trimming.
        QVERIFY(!s.peerById("P3"));
        QVERIFY(!s.peerById("p3 "));

        // The fields are changed in place, so the verdicts must be worked out from the current
        // values on each call and not stored by fromJson().
        s.activeSessionId = "s-1";
        QVERIFY(s.isActiveLeader());
        QVERIFY(!s.isActiveFollower());
        s.role = MultiRoomState::RoleFollower;
        QVERIFY(s.isActiveFollower());
        QVERIFY(!s.isActiveLeader());
    }

    void writesWhatItReads() {
        QJsonObject peer = usablePeerJson();
        peer["lastSeenElapsedMs"] = 10;  // not kept
        const MultiRoomState s = MultiRoomState::fromJson(
            {{"available", true}, {"featureEnabled", true}, {"role", 1}, {"activeSessionId", "s"},
             {"groupVolumePercent", 33}, {"controlActions", 1099511627777.0}, {"peers", QJsonArray{peer}},
             {"leaderName", "x"}});
        QCOMPARE(MultiRoomState::fromJson(s.toJson()), s);
        QVERIFY(!s.toJson().contains("leaderName"));
        // Equal to the peer without "lastSeenElapsedMs": a key the record does not know is
        // dropped, not passed on.
        QCOMPARE(s.toJson()["peers"].toArray().first().toObject(), usablePeerJson());
    }
};

QTEST_GUILESS_MAIN(TestMultiRoomRecords)
#include "tst_multi_room_records.moc"
