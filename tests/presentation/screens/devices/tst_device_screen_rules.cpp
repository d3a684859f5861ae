/*
 * Checks the device screen's rules as plain functions: devices, saved JSON, volumes, song texts
 * and model names go in as values, and the result is compared without a screen being built. Most
 * tests come in pairs, where a slot ending in _data fills a table and Qt Test runs its partner
 * once per row, so a column's name and type must match the QFETCH that reads it. Devices come from
 * entry() and saved objects from json(). No test leaves a result behind for the next; what they
 * share is the artwork rules held by the test object.
 */
#include "app_streaming_services.h"
#include "presentation/widgets/library/local_default_artwork.h"
#include "domain/device/device_model_image_resolver.h"
#include "data/models/library/music_model.h"
#include "data/models/streaming/third_party_music_info.h"
#include "presentation/screens/devices/dac/dac_card_rules.h"
#include "presentation/screens/devices/device_screen_rules.h"
#include "presentation/screens/devices/multiroom/multi_room_device_mapping.h"
#include <QJsonDocument>
#include <QTest>

using Rules = DeviceScreenRules;
using Option = DeviceScreenRules::Option;
using Text = std::optional<QString>;

namespace {
// Builds a device from the fields the rules look at; whatever a test leaves out is absent, offline
// or port 5000. The serial comes before the model here, but the model goes before the serial into
// ServiceInfo, so a swapped pair compiles and shows only as a wrong match. Text() means absent and
// Text("") means present but empty, a difference the now-playing rules depend on.
ServiceInfo entry(const QString& name, const QString& address, Text sn = {}, Text model = {}, bool online = false,
                  qint64 port = 5000) {
    return ServiceInfo({}, name, Rules::kServiceType, address, address, port, model, sn, {}, online);
}
// Text that does not parse gives an empty object, not an error. A typo in a row's JSON therefore
// looks like a saved entry without fields, and a row that expects a refusal would still pass.
QJsonObject json(const QByteArray& text) { return QJsonDocument::fromJson(text).object(); }
}  // namespace

// Qt Test calls all slots on one instance, so a member such as m_artworkRules exists before the
// first row and until after the last. A local object in one test would not cover the others.
class TestDeviceScreenRules : public QObject {
    Q_OBJECT
    InstalledAppArtworkRules m_artworkRules;  // the CDN cover rules ask the services

private slots:
    // The rows go from strong to weak evidence. Two serials decide alone, trimmed but with their
    // case kept; if one is missing, the address decides; only DACs may then still match by name at
    // different addresses.
    void sameDevice_data() {
        QTest::addColumn<ServiceInfo>("a");
        QTest::addColumn<ServiceInfo>("b");
        QTest::addColumn<bool>("same");
        QTest::newRow("equal serials, other addresses") << entry("A", "10.0.0.1", "SN1") << entry("B", "10.0.0.2", " SN1 ") << true;
        // Name and address agree here and the answer is still false, because two present serials
        // outrank both. The topology signature does upper-case serials, so the two rules cannot
        // share one way of normalizing them.
        QTest::newRow("serials differ only in case") << entry("A", "10.0.0.1", "abc") << entry("A", "10.0.0.1", "ABC") << false;
        QTest::newRow("one serial missing: address decides") << entry("A", "10.0.0.1", "SN1") << entry("B", "10.0.0.1") << true;
        QTest::newRow("blank serial counts as missing") << entry("A", "10.0.0.1", "  ") << entry("B", "10.0.0.2", "SN") << false;
        // Both names normalize to "desk" and the models agree, so the different addresses do not
        // matter. The last row has equal names and models too, but for players, and must stay
        // false.
        QTest::newRow("DAC names with and without Control")
            << entry("Control Desk", "10.0.0.1", {}, "DAC-ZOD1") << entry("desk", "10.0.0.9", {}, "DAC-ZOD1") << true;
        QTest::newRow("DAC named by its name only") << entry("DAC-Z Den", "10.0.0.1") << entry("dac-z den", "10.0.0.2") << true;
        QTest::newRow("players with equal names are not one device")
            << entry("Desk", "10.0.0.1", {}, "VSN-DMP") << entry("Desk", "10.0.0.2", {}, "VSN-DMP") << false;
    }
    void sameDevice() {
        QFETCH(ServiceInfo, a);
        QFETCH(ServiceInfo, b);
        QFETCH(bool, same);
        QCOMPARE(Rules::isSameDevice(a, b), same);
        // Asked both ways round, because a rule that looks at one side first, for instance for a
        // missing serial, could answer differently after a swap.
        QCOMPARE(Rules::isSameDevice(b, a), same);
        QVERIFY(!Rules::isSameDevice(a, std::nullopt));
    }

    // The prefix is dropped only if something is left after it: " Control  Desk " loses its blanks
    // and prefix and becomes "desk", but "Control" alone stays "control". No blank is needed
    // behind the prefix, so "ControlDesk" gives "desk" as well. A blank name gives no value, not
    // an empty text, so two unnamed DACs have no name to match on.
    void dacIdentityName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Text>("normalized");
        QTest::newRow("control prefix") << " Control  Desk " << Text("desk");
        QTest::newRow("only the word") << "Control" << Text("control");
        QTest::newRow("blank") << "   " << Text();
        QTest::newRow("glued") << "ControlDesk" << Text("desk");
    }
    void dacIdentityName() {
        QFETCH(QString, name);
        QFETCH(Text, normalized);
        QCOMPARE(Rules::normalizeDacIdentityName(name), normalized);
    }

    // Each entry becomes key@address:port, where the key is sn: with the upper-cased serial or,
    // without a serial, ip: with the trimmed address. The parts are sorted and joined by |, which
    // is why B's ip: part leads although A is listed first. The exact text is compared too, so a
    // changed format fails even when both orders still agree with each other.
    void topologySignatureIgnoresOrderAndUpperCasesSerials() {
        const QList<ServiceInfo> a{entry("A", "10.0.0.1", "sn1"), entry("B", " 10.0.0.2 ", {}, {}, false, 5001)};
        const QList<ServiceInfo> b{a[1], a[0]};
        QCOMPARE(Rules::topologySignature(a), Rules::topologySignature(b));
        QCOMPARE(Rules::topologySignature(a), QString("ip:10.0.0.2@10.0.0.2:5001|sn:SN1@10.0.0.1:5000"));
    }

    // Model and serial may be missing, and the time may come with or without milliseconds. A
    // missing address, a time that is not ISO or a port that is not a whole JSON number makes the
    // entire entry unreadable; no default steps in. So 50.5 must not be rounded to 50, nor the
    // text "5000" converted to a number.
    void savedEntry_data() {
        QTest::addColumn<QString>("saved");
        QTest::addColumn<bool>("readable");
        QTest::newRow("complete") << R"({"name":"Den","address":"10.0.0.5","port":5000,"lastConnectedTime":"2026-03-01T10:00:00.000","model":"VSN-DMP","sn":"S1"})" << true;
        QTest::newRow("no model or serial") << R"({"name":"Den","address":"10.0.0.5","port":5000,"lastConnectedTime":"2026-03-01T10:00:00"})" << true;
        QTest::newRow("time not ISO") << R"({"name":"Den","address":"10.0.0.5","port":5000,"lastConnectedTime":"yesterday"})" << false;
        QTest::newRow("port as text") << R"({"name":"Den","address":"10.0.0.5","port":"5000","lastConnectedTime":"2026-03-01T10:00:00"})" << false;
        QTest::newRow("fractional port") << R"({"name":"Den","address":"10.0.0.5","port":50.5,"lastConnectedTime":"2026-03-01T10:00:00"})" << false;
        QTest::newRow("no address") << R"({"name":"Den","port":5000,"lastConnectedTime":"2026-03-01T10:00:00"})" << false;
    }
    void savedEntry() {
        QFETCH(QString, saved);
        QFETCH(bool, readable);
        const auto e = Rules::savedEntry(json(saved.toUtf8()));
        QCOMPARE(e.has_value(), readable);
        // An unreadable row ends here, already judged by the comparison above; the checks below
        // would dereference an empty optional.
        if (!e) return;
        // The JSON has no host name, so the address fills that field too. The entry also starts
        // offline, since a saved time tells only about the past.
        QCOMPARE(e->hostName, QString("10.0.0.5"));
        QCOMPARE(e->type, QString("_vsnctrl._tcp"));
        QVERIFY(!e->isOnline);
        QVERIFY(e->lastSeen.isValid());
    }

    void configuredDacTakesTheSavedPlayersPlace() {
        const QDateTime seen = QDateTime::fromString(u"2026-03-01T10:00:00"_qs, Qt::ISODate);
        auto dac = Rules::configuredDacEntry(json(R"({"alias":"Control Desk","ip":"10.0.0.7","model":"DAC-ZOD1"})"), seen);
        // A failed QVERIFY leaves the function, so the dereferences below run only when there is a
        // value.
        QVERIFY(dac);
        QCOMPARE(dac->lastSeen, seen);
        QVERIFY(Rules::isConfiguredDac(*dac));
        const QList<ServiceInfo> saved{entry("A", "10.0.0.1"), entry("Desk", "10.0.0.3", {}, "DAC-ZOD1"), entry("B", "10.0.0.2")};
        const auto merged = Rules::mergeConfiguredDacs(saved, {*dac});
        QCOMPARE(merged.size(), 3);
        QCOMPARE(merged[1].address, QString("10.0.0.7"));
        const auto appended = Rules::mergeConfiguredDacs({entry("A", "10.0.0.1")}, {*dac});
        QCOMPARE(appended.last().name, QString("Control Desk"));
    }

    // includeCurrent puts the current player in front of the three entries, which makes four.
    // Called again on its own result it finds the player already listed and the size stays at
    // four.
    void sortAndCurrentPlayer() {
        const ServiceInfo current = entry("Live", "10.0.0.9", "L", {}, true);
        const QList<ServiceInfo> list{entry("Off", "10.0.0.1"), entry("On", "10.0.0.2", {}, {}, true),
                                      entry("Dac", "10.0.0.3", {}, "DAC-ZOD1", true)};
        const auto withCurrent = Rules::includeCurrent(list, current);
        QCOMPARE(withCurrent.first().name, QString("Live"));
        QCOMPARE(Rules::includeCurrent(withCurrent, current).size(), 4);  // not twice
        auto names = [](const QList<ServiceInfo>& l) {
            QStringList n;
            for (const auto& e : l) n << e.name;
            return n;
        };
        // Dac and On both carry the online flag, so the flag cannot tell which DAC the app is
        // connected to; the sort learns that from this predicate.
        const auto dacConnected = [](const ServiceInfo& e) { return e.name == u"Dac"; };
        // A connected DAC leads only while no player is online.
        QCOMPARE(names(Rules::sortManaged(list, std::nullopt, dacConnected)), (QStringList{"Dac", "On", "Off"}));
        // With Live passed as the current player, Dac drops from first place to behind On, but
        // stays ahead of the offline entry. In the call above no current player is passed, and Dac
        // precedes On although On is flagged online.
        QCOMPARE(names(Rules::sortManaged(withCurrent + QList<ServiceInfo>{}, current, dacConnected)),
                 (QStringList{"Live", "On", "Dac", "Off"}));
    }

    // Runs one status round: withCurrentDevice takes the scan's finds together with the current
    // device, and mergeDiscovered lays its result over the managed list. The update then holds the
    // new list, whether an entry changed, and which entries are still to be asked.
    void mergeDiscovered() {
        const ServiceInfo current = entry("Live", "10.0.0.9", "L");
        const QList<ServiceInfo> managed{entry("Saved", "10.0.0.1", "S1", "VSN-DMP"), entry("Kept", "10.0.0.2"),
                                         entry("Live", "10.0.0.9", "L")};
        // Shares only its serial with Saved; the name is blank and the model, address, port and
        // online flag all differ. Each field of the merged entry thus shows which side it was
        // taken from.
        ServiceInfo moved = entry("  ", "10.0.0.50", "S1", "OTHER", true, 5001);
        const auto discovered = Rules::withCurrentDevice({moved}, current, true);
        const auto update = Rules::mergeDiscovered(managed, discovered, current, true, true);
        QVERIFY(update.entryChanged);
        const ServiceInfo& m = update.list[0];
        // New address and port, stored name, model and serial, own offline flag.
        QCOMPARE(m.address, QString("10.0.0.50"));
        QCOMPARE(m.port, 5001);
        QCOMPARE(m.name, QString("Saved"));
        QCOMPARE(m.model, Text("VSN-DMP"));
        // Being found by the scan does not turn an entry online: the find says true, the entry
        // keeps false and lands in toProbe, so the probe has to settle it.
        QVERIFY(!m.isOnline);
        QVERIFY(update.list[2].isOnline);  // the current device takes the session's word
        QStringList probed;
        for (const auto& e : update.toProbe) probed << e.name;
        // Live is missing here because the session has already answered for it. With the last
        // argument false, as in the next check, nobody is probed.
        QCOMPARE(probed, (QStringList{"Saved", "Kept"}));
        QVERIFY(Rules::mergeDiscovered(managed, discovered, current, true, false).toProbe.isEmpty());
    }

    // A player held offline after its standby shows offline and is not asked;
    // the others keep their word and their probe.
    void holdOffline_data() {
        QTest::addColumn<bool>("online");
        QTest::addColumn<bool>("held");
        QTest::addColumn<bool>("shownOnline");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<bool>("probed");
        QTest::newRow("online, held") << true << true << false << true << false;
        // The changed flag means that an online flag really flipped. This player was offline
        // already, so holding it only takes it out of toProbe and reports nothing.
        QTest::newRow("offline, held") << false << true << false << false << false;
        QTest::newRow("online, not held") << true << false << true << false << true;
        QTest::newRow("offline, not held") << false << false << false << false << true;
    }
    void holdOffline() {
        QFETCH(bool, online);
        QFETCH(bool, held);
        QFETCH(bool, shownOnline);
        QFETCH(bool, changed);
        QFETCH(bool, probed);
        const ServiceInfo hall = entry("Hall", "10.0.0.3", "H", {}, online);
        // Both players start in toProbe, so the rule has to act on two lists at once: set Hall
        // offline in one and remove it from the other. Den never matches the predicate and shows
        // that other entries are left as they were.
        Rules::StatusUpdate update;
        update.list = {hall, entry("Den", "10.0.0.4", "D", {}, true)};
        update.toProbe = update.list;
        const auto out = Rules::holdOffline(update, [&](const ServiceInfo& e) { return held && e.sn == hall.sn; });
        QCOMPARE(out.list[0].isOnline, shownOnline);
        QCOMPARE(out.entryChanged, changed);
        QVERIFY(out.list[1].isOnline);
        QStringList asked;
        for (const auto& e : out.toProbe) asked << e.name;
        QCOMPARE(asked, probed ? (QStringList{"Hall", "Den"}) : (QStringList{"Den"}));
    }

    // Without a serial on the device, address and port must both agree, and a serial in the save
    // is ignored: the first row matches despite "X". With a serial, an equal one matches at any
    // address, and a different one refuses even the same endpoint. If only the save lacks a
    // serial, the same endpoint is enough, or else the same name together with the same model.
    void savedMatching_data() {
        QTest::addColumn<ServiceInfo>("device");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<bool>("matches");
        const ServiceInfo noSerial = entry("Den", "10.0.0.5", {}, "VSN-DMP");
        const ServiceInfo serial = entry("Den", "10.0.0.5", "S1", "VSN-DMP");
        QTest::newRow("no serial: endpoint") << noSerial << R"({"address":"10.0.0.5","port":5000,"sn":"X"})" << true;
        QTest::newRow("no serial: other port") << noSerial << R"({"address":"10.0.0.5","port":5001})" << false;
        QTest::newRow("serial equal") << serial << R"({"address":"1.1.1.1","port":1,"sn":"S1"})" << true;
        QTest::newRow("saved serial differs despite endpoint") << serial << R"({"address":"10.0.0.5","port":5000,"sn":"S2"})" << false;
        QTest::newRow("saved without serial, same endpoint") << serial << R"({"address":"10.0.0.5","port":5000})" << true;
        QTest::newRow("saved without serial, same name and model") << serial << R"({"address":"1.1.1.1","port":1,"name":"Den","model":"VSN-DMP"})" << true;
        QTest::newRow("saved without serial, other name") << serial << R"({"address":"1.1.1.1","port":1,"name":"Hall","model":"VSN-DMP"})" << false;
    }
    void savedMatching() {
        QFETCH(ServiceInfo, device);
        QFETCH(QString, saved);
        QFETCH(bool, matches);
        QCOMPARE(Rules::matchesSaved(device, json(saved.toUtf8())), matches);
    }

    // Outer blanks go first, then one pair of quotes, and nothing after that: blanks inside the
    // quotes belong to the network's name. An empty pair gives no value. A lone quote is not a
    // pair and stays, so the rule must not take the same character for both the opening and the
    // closing quote.
    void wifiSsid_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<Text>("ssid");
        QTest::newRow("quoted") << QVariant(" \"Home Net\" ") << Text("Home Net");
        QTest::newRow("inside kept") << QVariant("\" Home \"") << Text(" Home ");
        QTest::newRow("only quotes") << QVariant("\"\"") << Text();
        QTest::newRow("one quote") << QVariant("\"") << Text("\"");
        // QVariant would turn 42 into the text "42" on request, so the rule has to look at the
        // stored type before it converts.
        QTest::newRow("not text") << QVariant(42) << Text();
    }
    void wifiSsid() {
        QFETCH(QVariant, value);
        QFETCH(Text, ssid);
        QCOMPARE(Rules::normalizeWifiSsid(value), ssid);
    }

    // The lists are compared in order, so each row also fixes the order of the options. An offline
    // configured DAC can still be connected, an offline player cannot. A connect in progress takes
    // away connect but leaves networkDetection. Once connected, both kinds get disconnect and
    // rename, while restart, shutdown and screenMirroring go to the player only.
    void options_data() {
        QTest::addColumn<QList<bool>>("facts");  // dac, configured, connected, connecting, online
        QTest::addColumn<QList<Option>>("options");
        QTest::newRow("offline player") << QList<bool>{false, false, false, false, false} << QList<Option>{Option::deleteDevice};
        QTest::newRow("offline configured DAC") << QList<bool>{true, true, false, false, false}
                                                << QList<Option>{Option::connect, Option::reconfigureNetwork, Option::deleteDevice};
        QTest::newRow("online player while connecting") << QList<bool>{false, false, false, true, true}
                                                        << QList<Option>{Option::networkDetection, Option::deleteDevice};
        QTest::newRow("online player") << QList<bool>{false, false, false, false, true}
                                       << QList<Option>{Option::connect, Option::networkDetection, Option::deleteDevice};
        QTest::newRow("connected player") << QList<bool>{false, false, true, false, true}
                                          << QList<Option>{Option::restart, Option::shutdown, Option::screenMirroring,
                                                           Option::disconnect, Option::rename, Option::networkDetection,
                                                           Option::deleteDevice};
        QTest::newRow("connected DAC") << QList<bool>{true, true, true, false, false}
                                       << QList<Option>{Option::disconnect, Option::rename, Option::reconfigureNetwork,
                                                        Option::deleteDevice};
    }
    void options() {
        QFETCH(QList<bool>, facts);
        QFETCH(QList<Option>, options);
        // Five bools go in by position, so a swapped pair compiles; the order named at the column
        // must stay that of the parameters.
        QCOMPARE(Rules::optionsFor(facts[0], facts[1], facts[2], facts[3], facts[4]), options);
    }

    void volumeLabels_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("expected");
        // A player's raw value minus 64 gives its decibels: 40 - 64 = -24. The limit is a ceiling:
        // 60 - 64 = -4 lies above -10, so -10 is shown. In numeric mode the raw value appears
        // without a unit. Text that is no number counts as 0 and gives -64, while an empty one
        // gives a dash.
        QTest::newRow("dB raw 40") << Rules::playerVolumeLabel(false, "40", "0") << "-24 db";
        QTest::newRow("dB capped by the limit") << Rules::playerVolumeLabel(false, "60", "-10") << "-10 db";
        QTest::newRow("numeric raw 40") << Rules::playerVolumeLabel(true, "40", "") << "40";
        QTest::newRow("unparsable volume reads 0") << Rules::playerVolumeLabel(false, "x", "0") << "-64 db";
        QTest::newRow("absent volume") << Rules::playerVolumeLabel(false, "", "0") << "-";
        // The DAC spreads 0 to 100 over 60 dB: 50 * 60 / 100 - 60 = -30. Without the cut at 100, a
        // value of 140 would read 24 dB.
        QTest::newRow("DAC 0") << DacCardRules::volumeDbLabel(0) << "-60 dB";
        QTest::newRow("DAC 50") << DacCardRules::volumeDbLabel(50) << "-30 dB";
        QTest::newRow("DAC 100") << DacCardRules::volumeDbLabel(100) << "0 dB";
        QTest::newRow("DAC above 100") << DacCardRules::volumeDbLabel(140) << "0 dB";
        // The host spreads 0 to 64 over 60 dB: 32 * 60 / 64 - 60 = -30. The player label would
        // make -32 of the same raw value, so the two conversions are not interchangeable. An empty
        // volume gives -20, not the bottom of the scale.
        QTest::newRow("host 64") << QString::number(MultiRoomDeviceMapping::hostVolumeDb("64")) << "0";
        QTest::newRow("host 32") << QString::number(MultiRoomDeviceMapping::hostVolumeDb("32")) << "-30";
        QTest::newRow("host 0") << QString::number(MultiRoomDeviceMapping::hostVolumeDb("0")) << "-60";
        QTest::newRow("host unknown") << QString::number(MultiRoomDeviceMapping::hostVolumeDb("")) << "-20";
    }
    void volumeLabels() {
        QFETCH(QString, label);
        QFETCH(QString, expected);
        QCOMPARE(label, expected);
    }

    // An empty text means different things by source: an empty local artist becomes the fallback,
    // but empty remote texts are shown as they are. The album artist steps in only when the remote
    // artist is absent, so in the last row "" wins over "Band". The remote side must therefore be
    // tested for presence, not for isEmpty().
    void nowPlayingTexts_data() {
        QTest::addColumn<bool>("hasLocal");
        QTest::addColumn<Text>("localArtist");
        QTest::addColumn<bool>("hasRemote");
        QTest::addColumn<Text>("remoteTitle");
        QTest::addColumn<Text>("remoteArtist");
        QTest::addColumn<Text>("albumArtist");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("artist");
        QTest::newRow("nothing") << false << Text() << false << Text() << Text() << Text() << "Unknown Song" << "Unknown Artist";
        QTest::newRow("local with empty artist") << true << Text("") << false << Text() << Text() << Text() << "Blue" << "Unknown Artist";
        QTest::newRow("remote without title or artists") << false << Text() << true << Text() << Text() << Text() << "Unknown Song" << "Unknown Artist";
        QTest::newRow("remote album artist") << false << Text() << true << Text("Song") << Text() << Text("Band") << "Song" << "Band";
        QTest::newRow("remote empty texts stay empty") << false << Text() << true << Text("") << Text("") << Text("Band") << "" << "";
    }
    void nowPlayingTexts() {
        QFETCH(bool, hasLocal);
        QFETCH(Text, localArtist);
        QFETCH(bool, hasRemote);
        QFETCH(Text, remoteTitle);
        QFETCH(Text, remoteArtist);
        QFETCH(Text, albumArtist);
        std::optional<MusicModel> local;
        if (hasLocal) {
            local = MusicModel();
            // The title is fixed, so a row with a local song has to expect "Blue".
            local->title = "Blue";
            local->artist = localArtist;
        }
        std::optional<ThirdPartyMusicInfo> remote;
        if (hasRemote) {
            remote = ThirdPartyMusicInfo();
            remote->title = remoteTitle;
            remote->artist = remoteArtist;
            remote->albumArtist = albumArtist;
        }
        // QTEST compares with the current row's column of that name, so title and artist need no
        // QFETCH.
        QTEST(Rules::nowPlayingTitle(local, remote, "Unknown Song"), "title");
        QTEST(Rules::nowPlayingArtist(local, remote, "Unknown Artist"), "artist");
    }

    // Blank texts count as absent and the result is trimmed, so a thumbnail of " " cannot push out
    // the cover. With both present, the copy on the device wins over the CDN address.
    void streamingArtwork_data() {
        QTest::addColumn<Text>("art");
        QTest::addColumn<Text>("thumb");
        QTest::addColumn<Text>("preferred");
        const QString cdn = "https://p1.music.126.net/a/cover.jpg";
        const QString deviceCopy = "http://10.0.0.5:5000/media/metadata/art_cover/x.jpg";
        QTest::newRow("CDN with device copy") << Text(cdn) << Text(deviceCopy) << Text(deviceCopy);
        QTest::newRow("CDN with empty thumbnail") << Text(cdn) << Text(" ") << Text(cdn);
        QTest::newRow("only thumbnail") << Text() << Text(" data:image/png;base64,AAA ") << Text("data:image/png;base64,AAA");
        QTest::newRow("neither") << Text("  ") << Text() << Text();
    }
    void streamingArtwork() {
        QFETCH(Text, art);
        QFETCH(Text, thumb);
        QFETCH(Text, preferred);
        ThirdPartyMusicInfo info;
        info.artworkUrl = art;
        info.artworkThumbnailUrl = thumb;
        QCOMPARE(Rules::preferredThirdPartyArtwork(info), preferred);
    }

    void defaultCoverIsStablePerTitle() {
        QCOMPARE(Rules::defaultCover(std::nullopt), Rules::kFallbackCover);
        QCOMPARE(Rules::defaultCover(QString()), Rules::kFallbackCover);
        QSet<QString> seen;
        // Asking twice shows that a title keeps its cover within a run, and the lookup that the
        // cover really comes from the placeholder list.
        for (const char* t : {"Blue", "Red", "Green", "Autumn Leaves", "So What", "Naima", "Giant Steps", "Footprints"}) {
            const QString cover = Rules::defaultCover(QString(t));
            QCOMPARE(Rules::defaultCover(QString(t)), cover);
            QVERIFY(Rules::placeholderCovers().contains(cover));
            seen << cover;
        }
        // Titles may share a cover, so more than one among eight is all that is asked; that is
        // enough to catch a rule that gives every title the same one.
        QVERIFY(seen.size() > 1);
        // The one fixed hash of the default pictures, shared with the mini player.
        QCOMPARE(Rules::defaultCover(QString("Blue")), LocalDefaultArtwork::songPath("Blue"));
        // The suffix serves as a zero-based index into the list, so the list's order is part of
        // the rule: reordering it would give titles other covers than the mini player shows.
        QCOMPARE(Rules::defaultCover(QString("Blue")), Rules::placeholderCovers().at(LocalDefaultArtwork::suffixFor("Blue")));
    }

    // Case and outer blanks do not count. A model may go on after a blank or a hyphen, as
    // DAC-ZOD1-B does, but DAC-ZOD1X is a different model. The all-in-one series is looser and
    // matches as a plain prefix, so VSN-AIO2 needs no separator. Anything else gets the generic
    // player.
    void modelImages_data() {
        QTest::addColumn<Text>("model");
        QTest::addColumn<QString>("picture");
        QTest::newRow("none") << Text() << DeviceModelImageResolver::kGenericPlayer;
        QTest::newRow("blank") << Text("  ") << DeviceModelImageResolver::kGenericPlayer;
        QTest::newRow("lower case with blanks") << Text(" vsn-dmp pro ") << DeviceModelImageResolver::kPlayer;
        QTest::newRow("hyphen suffix") << Text("DAC-ZOD1-B") << DeviceModelImageResolver::kDac;
        QTest::newRow("glued suffix is another model") << Text("DAC-ZOD1X") << DeviceModelImageResolver::kGenericPlayer;
        QTest::newRow("series prefix") << Text("VSN-AIO2") << DeviceModelImageResolver::kAllInOne;
        QTest::newRow("second family") << Text("TRM-DMP") << DeviceModelImageResolver::kPlayerWide;
        QTest::newRow("streamer") << Text("VSN-STREAMER PRO") << DeviceModelImageResolver::kStreamer;
        // This model also begins with the series prefix, so the compact one has to be tried first;
        // in the other order the row would get kAllInOne.
        QTest::newRow("compact all-in-one before the series") << Text("vsn-aio mini") << DeviceModelImageResolver::kAllInOneCompact;
        QTest::newRow("unknown") << Text("XYZ") << DeviceModelImageResolver::kGenericPlayer;
    }
    void modelImages() {
        QFETCH(Text, model);
        QFETCH(QString, picture);
        QCOMPARE(DeviceModelImageResolver::resolve(model), picture);
    }
};

// The Q_OBJECT class is declared in a .cpp, so its generated code has to be included after it, or
// the link fails.
QTEST_MAIN(TestDeviceScreenRules)
#include "tst_device_screen_rules.moc"
