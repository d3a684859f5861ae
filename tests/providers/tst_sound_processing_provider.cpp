/*
 * Tests the SoundProcessingProvider, which holds the tone and room-correction state, one EQ editor
 * snapshot per mode and the progress of commits and measurements. A Stage connects it to a fake
 * player whose status, delays and failures each test sets before a call. Many tests start several
 * calls without awaiting them and then check which reply was allowed to change the state. Others
 * read the recorded requests to see what was sent, how often and in what order.
 */
#include "api_test_fixture.h"
#include "api_test_probes.h"
#include "core/async/detached_task.h"
#include "data/models/sound/sound_processing_state.h"
#include "data/models/sound/peq_codec.h"
#include "data/models/sound/tone_equalizer_preset.h"
#include "data/services/device_api/sound_processing_api.h"
#include "fake_current_device.h"
#include "fake_eq_editor_device.h"
#include "fake_sound_processing_device.h"
#include "providers/sound_processing_provider.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

// The sound-processing state and its one owner over a fake player: how a
// status reads, which reply wins, and what the entry check answers.
class TestSoundProcessingProvider : public QObject {
    Q_OBJECT

    struct Stage {
        // The provider is declared last, so it is destroyed first, while the clients and the clock
        // it was built on still exist.
        ApiTestFixture api;
        FakeSoundProcessingDevice device;
        FakeEqEditorDevice editor;
        std::unique_ptr<SoundProcessingProvider> provider;
        // Must succeed before the provider is used, which is null until then. The fake routes are
        // installed before the provider is created, so even its first request finds them.
        bool start() {
            if (!api.start()) return false;
            device.install(api.player);
            editor.install(api.player);
            provider = std::make_unique<SoundProcessingProvider>(*api.clients->soundProcessing, api.clock);
            return true;
        }
    };

private slots:
    void readsStatusLeniently_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QList<int>>("bands");
        QTest::addColumn<bool>("supported");
        // 15 and -20 are clamped to 12 and -12. The text "3" reads as 3, but "3.5" is no whole
        // number and gives 0, while the number 3.9 loses its fraction and gives 3. Bands that are
        // missing become 0, and "TRUE " counts as true despite its case and its trailing space.
        QTest::newRow("clamped, text, fraction, padded")
            << QByteArray(R"({"toneEqBands":[15,-20,"3","3.5",3.9],"supported":"TRUE "})")
            << QList<int>{12, -12, 3, 0, 3, 0, 0, 0, 0, 0} << true;
        // Bands past the tenth are dropped, and "yes" is not among the texts that mean true.
        QTest::newRow("first ten of twelve")
            << QByteArray(R"({"toneEqBands":[1,2,3,4,5,6,7,8,9,10,11,12],"supported":"yes"})")
            << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10} << false;
        QTest::newRow("absent bands, numeric flag") << QByteArray(R"({"supported":1})") << QList<int>(10, 0) << true;
        QTest::newRow("bands not a list, text one") << QByteArray(R"({"toneEqBands":"1,2","supported":" 1"})")
                                                    << QList<int>(10, 0) << true;
    }
    void readsStatusLeniently() {
        QFETCH(QByteArray, json);
        QFETCH(QList<int>, bands);
        QFETCH(bool, supported);
        const auto state = SoundProcessingState::fromJson(QJsonDocument::fromJson(json).object());
        QCOMPARE(state.toneEqBands, bands);
        QCOMPARE(state.supported, supported);
        // Fields absent from the JSON take their defaults instead of failing the read.
        QVERIFY(!state.toneEqEnabled);
        QCOMPARE(state.eqPresetName, QString());
    }

    void matchesBuiltInPresets() {
        QCOMPARE(ToneEqualizerPreset::matchBuiltIn(QList<int>(10, 0))->id, QString("none"));
        QCOMPARE(ToneEqualizerPreset::matchBuiltIn({0, 0, 0, 0, 0, 0, -3, -3, -3, -4})->id, QString("classical"));
        // A match needs ten bands with exactly a preset's values: nine zeros are not "none", and
        // one band off by 1 matches nothing.
        QVERIFY(!ToneEqualizerPreset::matchBuiltIn(QList<int>(9, 0)));
        QVERIFY(!ToneEqualizerPreset::matchBuiltIn({1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    }

    // The profile limit moves only for a positive whole part; the candidate
    // needs a real boolean.
    void replyReplacesProfilesLimitAndCandidate_data() {
        QTest::addColumn<QJsonValue>("maxProfiles");
        QTest::addColumn<int>("expected");
        // 7.9 is cut to 7. In the last row 0.5 is cut to 0, which is not positive, so the limit
        // stays at 5, the value a fresh provider has before any reply.
        QTest::newRow("7.9") << QJsonValue(7.9) << 7;
        QTest::newRow("0 keeps") << QJsonValue(0) << 5;
        QTest::newRow("negative keeps") << QJsonValue(-3) << 5;
        QTest::newRow("text keeps") << QJsonValue("9") << 5;
        QTest::newRow("0.5 keeps") << QJsonValue(0.5) << 5;
    }
    void replyReplacesProfilesLimitAndCandidate() {
        QFETCH(QJsonValue, maxProfiles);
        QFETCH(int, expected);
        Stage s;
        QVERIFY(s.start());
        s.device.status["maxProfiles"] = maxProfiles;
        s.device.status["roomCorrectionEnabled"] = true;
        s.device.status["roomCorrectionProfileId"] = "p2";
        // The bare 7 is no profile and is skipped without failing the list, so two profiles remain
        // of three entries. The name with spaces around it is stored trimmed.
        s.device.status["profiles"] = QJsonArray{QJsonObject{{"profileId", "p1"}, {"name", "Den"}}, 7,
                                                 QJsonObject{{"profileId", "p2"}, {"name", "  Study "}}};
        // The text "true" is not enough here, unlike for the supported flag, so the candidate sent
        // along is ignored.
        s.device.status["candidateAvailable"] = "true";
        s.device.status["candidate"] = QJsonObject{{"profileId", "c"}};
        QCOMPARE(ApiTestFixture::await(s.provider->refresh()), true);
        QCOMPARE(s.provider->maxProfiles(), expected);
        QCOMPARE(s.provider->roomProfiles().size(), 2);
        QCOMPARE(s.provider->activeRoomProfile()->name, QString("Study"));
        QVERIFY(!s.provider->roomCandidate());
        QVERIFY(s.provider->state().roomCorrectionEnabled);

        s.device.status["candidateAvailable"] = true;
        s.device.status.remove("profiles");
        QCOMPARE(ApiTestFixture::await(s.provider->refresh()), true);
        QCOMPARE(s.provider->roomCandidate()->profileId, QString("c"));
        QCOMPARE(s.provider->roomProfiles().size(), 2);  // kept without "profiles"
    }

    void entryAvailability_data() {
        QTest::addColumn<int>("failWith");
        QTest::addColumn<bool>("supported");
        QTest::addColumn<int>("expected");
        // Any proper answer makes the entry available, even one whose supported flag is false. A
        // 404 means the player has no such function, while a 500 leaves the question open.
        QTest::newRow("answers, unsupported flag") << 0 << false << int(SoundProcessingEntryAvailability::available);
        QTest::newRow("no route") << 404 << true << int(SoundProcessingEntryAvailability::unsupported);
        QTest::newRow("server error") << 500 << true << int(SoundProcessingEntryAvailability::queryFailed);
    }
    void entryAvailability() {
        QFETCH(int, failWith);
        QFETCH(bool, supported);
        QFETCH(int, expected);
        Stage s;
        QVERIFY(s.start());
        // Zero lets the fake player answer normally; another value is the HTTP status it fails
        // with.
        s.device.failWithStatus = failWith;
        s.device.status["supported"] = supported;
        // A fresh state has this off, so finding it on afterwards proves that the reply was taken.
        s.device.status["toneEqEnabled"] = true;
        QCOMPARE(int(ApiTestFixture::await(s.provider->checkEntryAvailability())), expected);
        // Only an answer changes the state.
        QCOMPARE(s.provider->state().toneEqEnabled, failWith == 0);
    }

    // A status read that starts while a tone write waits leaves the state to
    // the write's reply; writes reach the player in the order they were made.
    void toneWritesWinOverReadsAndKeepOrder() {
        Stage s;
        QVERIFY(s.start());
        s.device.toneWriteDelayMs = 50;
        // Neither write is awaited yet. The 50 ms delay keeps the first one open while the second
        // and then the read are started behind it.
        auto first = s.provider->setToneEq({1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, true);
        auto second = s.provider->setToneEq({2, 2, 2, 2, 2, 2, 2, 2, 2, 2}, false);
        // The player reports something else meanwhile: the read answers but is not taken.
        s.device.status["bypassReason"] = 3;
        auto read = s.provider->refresh();
        QCOMPARE(ApiTestFixture::await(std::move(first)), true);
        QCOMPARE(ApiTestFixture::await(std::move(second)), true);
        // True says only that the player answered, not that the reply was stored.
        QCOMPARE(ApiTestFixture::await(std::move(read)), true);
        const auto writes = FakeSoundProcessingDevice::toneWrites(s.api.player);
        QCOMPARE(writes.size(), 2);
        QCOMPARE(writes.at(0).value("bands").toArray().first().toInt(), 1);
        QCOMPARE(writes.at(1).value("bands").toArray().first().toInt(), 2);
        // The raw body is compared, since the order of the members would be lost once the JSON is
        // parsed.
        QCOMPARE(s.api.player.requests(FakeSoundProcessingDevice::path("/eq")).first().body,
                 QByteArray(R"({"enabled":true,"bands":[1,1,1,1,1,1,1,1,1,1]})"));
        QCOMPARE(s.provider->state().toneEqBands, QList<int>(10, 2));
        QCOMPARE(s.provider->state().bypassReason, 3);  // the second write's reply carried it
        // Once nothing is in flight a read is taken again.
        s.device.status["bypassReason"] = 4;
        QCOMPARE(ApiTestFixture::await(s.provider->refresh()), true);
        QCOMPARE(s.provider->state().bypassReason, 4);
    }

    // `clear` forgets the player, but a tone write of the same player that
    // answers afterwards still brings its state.
    void clearForgetsButSamePlayerWriteStillLands() {
        Stage s;
        QVERIFY(s.start());
        s.device.status["roomCorrectionProfileId"] = "p1";
        s.device.status["profiles"] = QJsonArray{QJsonObject{{"profileId", "p1"}, {"name", "Den"}}};
        QCOMPARE(ApiTestFixture::await(s.provider->refresh()), true);
        s.device.toneWriteDelayMs = 50;
        auto write = s.provider->setToneEq(QList<int>(10, 4), true);
        // The spy is attached after the write has started, so the one signal it counts comes from
        // clear.
        QSignalSpy changed(s.provider.get(), &SoundProcessingProvider::changed);
        s.provider->clear();
        QCOMPARE(changed.size(), 1);
        QVERIFY(s.provider->roomProfiles().isEmpty());
        QCOMPARE(s.provider->state(), SoundProcessingState{});
        QCOMPARE(ApiTestFixture::await(std::move(write)), true);
        // The write was sent before clear and answered after it; its reply fills the state that
        // clear had just emptied.
        QCOMPARE(s.provider->state().toneEqBands, QList<int>(10, 4));
    }

    // The state follows the player: read when its link comes up (again after
    // a new connection), forgotten when no player is current.
    void followsThePlayersConnection() {
        Stage s;
        QVERIFY(s.start());
        s.device.status["toneEqEnabled"] = true;
        FakeCurrentDevice session;
        session.device.address = s.api.player.host();
        // A link that is still connecting starts no read, which the request count of 0 below
        // confirms.
        session.link = DeviceLinkState::connecting;
        s.provider->followSession(session);
        const QString status = FakeSoundProcessingDevice::path("/status");
        QCOMPARE(s.api.player.requestCount(status), 0);
        // The second argument numbers the connection. The provider reads once per number, so
        // repeating 1 does nothing and 2 reads again.
        session.move(DeviceLinkState::online, 1);
        QTRY_VERIFY(s.provider->state().toneEqEnabled);
        QCOMPARE(s.api.player.requestCount(status), 1);
        session.move(DeviceLinkState::online, 1);  // the same connection: no second read
        session.move(DeviceLinkState::online, 2);
        QTRY_COMPARE(s.api.player.requestCount(status), 2);
        QTRY_VERIFY(s.provider->state().toneEqEnabled);
        // No address and no link together mean that no player is current. The state is checked at
        // once, without waiting, as forgetting it needs no reply.
        session.device.address.clear();
        session.move(DeviceLinkState::none, 0);
        QVERIFY(!s.provider->state().toneEqEnabled);
    }

    void failedReadKeepsState() {
        Stage s;
        QVERIFY(s.start());
        s.device.status["toneEqEnabled"] = true;
        QCOMPARE(ApiTestFixture::await(s.provider->refresh()), true);
        // The failure also applies to tone writes, which is why the write at the end answers
        // false.
        s.device.failWithStatus = 500;
        QSignalSpy changed(s.provider.get(), &SoundProcessingProvider::changed);
        QCOMPARE(ApiTestFixture::await(s.provider->refresh()), false);
        QVERIFY(s.provider->state().toneEqEnabled);
        QVERIFY(changed.size() >= 2);  // at the start and at the end, so indicators stop
        QCOMPARE(ApiTestFixture::await(s.provider->setToneEq(QList<int>(10, 0), false)), false);
    }

    // Builds a flat parametric preset in which only the first band is enabled and raised. The gain
    // serves as a tag that tells in the log and in the snapshot which write a preset came from.
    static PeqPreset gainPreset(double gain) {
        PeqPreset p = PeqCodec::flatPreset(EqEditorMode::Parametric);
        p.bands[0] = p.bands[0].copyWith({.enabled = true, .gainDb = gain});
        p.name = QStringLiteral("Mine");
        return p;
    }

    // Quick applies reach the player in order with the ordered preset text;
    // a read started meanwhile answers but does not roll the snapshot back.
    void eqWritesKeepOrderAndWinOverReads() {
        Stage s;
        QVERIFY(s.start());
        // Each mode has a snapshot of its own: reading the parametric one leaves the graphic one
        // empty.
        QCOMPARE(ApiTestFixture::await(s.provider->refreshEqEditor(EqEditorMode::Parametric)), true);
        QCOMPARE(s.provider->eqEditor(EqEditorMode::Parametric)->revision, QStringLiteral("1"));
        QVERIFY(!s.provider->eqEditor(EqEditorMode::Graphic));
        s.editor.writeDelayMs = 30;
        // The writes name revisions 1, 2 and 3 in advance. The player raises its revision by one
        // per accepted write, so these fit only if the writes land in this order, and the snapshot
        // ends at revision 4.
        auto first = s.provider->applyEqEditorPreset("1", EqEditorMode::Parametric, gainPreset(1));
        auto second = s.provider->applyEqEditorPreset("2", EqEditorMode::Parametric, gainPreset(2));
        auto third = s.provider->applyEqEditorPreset("3", EqEditorMode::Parametric, gainPreset(3));
        auto read = s.provider->refreshEqEditor(EqEditorMode::Parametric);
        QCOMPARE(ApiTestFixture::await(std::move(first)), true);
        // The snapshot follows each write as it is answered and does not wait for the queue to
        // empty.
        QCOMPARE(s.provider->eqEditor(EqEditorMode::Parametric)->revision, QStringLiteral("2"));
        QCOMPARE(ApiTestFixture::await(std::move(second)), true);
        QCOMPARE(ApiTestFixture::await(std::move(third)), true);
        QCOMPARE(ApiTestFixture::await(std::move(read)), true);
        const auto applies = FakeEqEditorDevice::writes(s.api.player, "/eq-editor/apply");
        QCOMPARE(applies.size(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(applies[i].value("preset").toObject().value("bands").toArray()[0].toObject().value("gainDb"),
                     QJsonValue(i + 1));
        // Checked as raw text because QJsonObject sorts its keys, which would hide a wrong member
        // order.
        QVERIFY(s.api.player.requests(FakeSoundProcessingDevice::path("/eq-editor/apply"))
                    .first()
                    .body.startsWith(R"({"mode":"parametric","preset":{"format":"vsn-peq","version":1,"name":"Mine",)"));
        const auto snapshot = s.provider->eqEditor(EqEditorMode::Parametric);
        QCOMPARE(snapshot->revision, QStringLiteral("4"));
        QCOMPARE(snapshot->preset.bands[0].gainDb, 3.0);
        // This test never calls refresh, so the active mode and the support flag can only have
        // come with the EQ editor's replies.
        QCOMPARE(s.provider->state().eqActiveMode, QStringLiteral("parametric"));
        QVERIFY(s.provider->state().peqSupported);
    }

    // A stale revision is refused: the write answers false and the provider
    // shows what the player holds.
    void refusedWriteRereads() {
        Stage s;
        QVERIFY(s.start());
        // The player is at revision 7 while the write below names 6, as if the preset had been
        // changed elsewhere in between.
        s.editor.graphic.revision = 7;
        QCOMPARE(ApiTestFixture::await(s.provider->applyEqEditorPreset("6", EqEditorMode::Graphic, gainPreset(4))),
                 false);
        const auto snapshot = s.provider->eqEditor(EqEditorMode::Graphic);
        QVERIFY(snapshot);
        QCOMPARE(snapshot->revision, QStringLiteral("7"));
        // The first band shows the player's 0 dB and not the refused 4 dB.
        QCOMPARE(snapshot->preset.bands[0].gainDb, 0.0);
        // The test asked for no read itself, so the one counted here is the provider's own after
        // the refusal.
        QCOMPARE(s.api.player.requestCount(FakeSoundProcessingDevice::path("/eq-editor/status")), 1);
    }

    // `clear` voids a queued write before it is sent; another device voids a
    // read on its way and keeps the snapshot.
    void clearAndDeviceChangeVoidReplies() {
        Stage s;
        QVERIFY(s.start());
        s.editor.writeDelayMs = 30;
        // The delay holds this write open, so the apply after it is still queued when clear comes.
        // Both answer false, but only the queued one is kept from the player.
        auto running = s.provider->setEqEditorEnabled(false, "1", EqEditorMode::Parametric);
        auto waiting = s.provider->applyEqEditorPreset("2", EqEditorMode::Parametric, gainPreset(1));
        s.provider->clear();
        QCOMPARE(ApiTestFixture::await(std::move(running)), false);
        QCOMPARE(ApiTestFixture::await(std::move(waiting)), false);
        QCOMPARE(FakeEqEditorDevice::writes(s.api.player, "/eq-editor/apply").size(), 0);
        QVERIFY(!s.provider->eqEditor(EqEditorMode::Parametric));

        QCOMPARE(ApiTestFixture::await(s.provider->refreshEqEditor(EqEditorMode::Parametric)), true);
        const auto before = s.provider->eqEditor(EqEditorMode::Parametric);
        // The delay lets the device change fall between the request and its reply. Revision 9
        // differs from the stored snapshot, so taking the late reply would show up in the
        // comparison.
        s.editor.readDelayMs = 30;
        s.editor.parametric.revision = 9;
        auto read = s.provider->refreshEqEditor(EqEditorMode::Parametric);
        // Host and port stay the same and only the name and the serial number differ, so it is the
        // identity that voids the read, not a new address.
        s.api.bindDevice({QStringLiteral("Other"), s.api.player.host(), s.api.player.httpPort(), QStringLiteral("sn-2")});
        QCOMPARE(ApiTestFixture::await(std::move(read)), false);
        QCOMPARE(s.provider->eqEditor(EqEditorMode::Parametric), before);
    }

    // A reply is stored under the mode the player names.
    void replyStoredUnderItsOwnMode() {
        Stage s;
        QVERIFY(s.start());
        // Answers each status read with the graphic snapshot, whatever mode was asked for.
        s.api.player.setRouteHandler("GET", FakeSoundProcessingDevice::path("/eq-editor/status"), [&](const RecordedRequest&) {
            return FakeReply::json(QJsonDocument(QJsonObject{{"code", 1}, {"data", s.editor.snapshot("graphic")}})
                                       .toJson(QJsonDocument::Compact));
        });
        QCOMPARE(ApiTestFixture::await(s.provider->refreshEqEditor(EqEditorMode::Parametric)), true);
        QVERIFY(!s.provider->eqEditor(EqEditorMode::Parametric));
        QVERIFY(s.provider->eqEditor(EqEditorMode::Graphic));
    }

    // Wraps data the way the player's successful answers carry it, with code 1 beside it.
    static QByteArray envelope(const QJsonObject& data) {
        return QJsonDocument(QJsonObject{{"code", 1}, {"data", data}}).toJson(QJsonDocument::Compact);
    }

    void oldestRoomProfile_data() {
        QTest::addColumn<QJsonArray>("profiles");
        QTest::addColumn<QString>("oldest");
        // A time of 0 leaves the member out altogether, which makes the profile untimed.
        auto p = [](const char* id, qint64 at) {
            QJsonObject o{{"profileId", id}, {"name", id}};
            if (at) o["createdAtEpochMs"] = at;
            return o;
        };
        // A profile without a creation time counts as older than one with a time, so "b" wins over
        // 900 and 1000.
        QTest::newRow("untimed wins") << QJsonArray{p("a", 1000), p("b", 0), p("c", 900)} << "b";
        QTest::newRow("earliest") << QJsonArray{p("a", 1000), p("c", 900)} << "c";
        QTest::newRow("tie keeps first") << QJsonArray{p("a", 900), p("c", 900)} << "a";
        QTest::newRow("none") << QJsonArray{} << "";
    }
    void oldestRoomProfile() {
        QFETCH(QJsonArray, profiles);
        QFETCH(QString, oldest);
        Stage s;
        QVERIFY(s.start());
        s.device.status["profiles"] = profiles;
        QVERIFY(ApiTestFixture::await(s.provider->refresh()));
        const auto got = s.provider->oldestRoomProfile();
        // An empty list yields no profile, which is compared as an empty id.
        QCOMPARE(got ? got->profileId : QString(), oldest);
        if (!profiles.isEmpty()) {
            // The lookup trims the name it is given. With "a" as the second argument that same
            // profile is passed over, so nothing is found.
            QCOMPARE(s.provider->roomProfileNamed("  a ")->profileId, QStringLiteral("a"));
            QVERIFY(!s.provider->roomProfileNamed("a", "a"));
        }
    }

    // A commit whose answer is lost is judged by one read-back of the profiles.
    void commitConfirmedByReadBack_data() {
        QTest::addColumn<QJsonObject>("readBack");
        QTest::addColumn<bool>("verified");
        QTest::addColumn<bool>("pendingKept");
        const QJsonArray saved{QJsonObject{{"profileId", "cand"}, {"name", "Den"}}};
        // Success needs both signs: the candidate's id among the saved profiles and an explicit
        // false for candidateAvailable.
        QTest::newRow("saved, no candidate") << QJsonObject{{"profiles", saved}, {"candidateAvailable", false}} << true
                                             << false;
        // The profile is listed, but nothing says that the candidate is gone. The outcome stays
        // open, so the answer is false and the commit is kept as pending.
        QTest::newRow("no candidateAvailable") << QJsonObject{{"profiles", saved}} << false << true;
        // A candidate still staged and not among the profiles settles it: the commit did not
        // happen, and nothing stays pending.
        QTest::newRow("candidate still staged")
            << QJsonObject{{"profiles", QJsonArray{}}, {"candidateAvailable", true},
                           {"candidate", QJsonObject{{"profileId", "cand"}, {"name", "Den"}}}}
            << false << false;
    }
    void commitConfirmedByReadBack() {
        QFETCH(QJsonObject, readBack);
        QFETCH(bool, verified);
        QFETCH(bool, pendingKept);
        Stage s;
        QVERIFY(s.start());
        s.device.status["candidateAvailable"] = true;
        s.device.status["candidate"] = QJsonObject{{"profileId", "cand"}, {"name", "Den"}};
        QVERIFY(ApiTestFixture::await(s.provider->refresh()));
        // The answer to the commit is dropped, so the provider cannot tell whether the player
        // acted on it. The number of attempts is left open below, where one or more is accepted.
        s.api.player.setRoute("POST", FakeSoundProcessingDevice::path("/profile/candidate/commit"), FakeReply::drop());
        s.api.player.setRoute("GET", FakeSoundProcessingDevice::path("/profiles"), FakeReply::json(envelope(readBack)));
        QCOMPARE(ApiTestFixture::await(s.provider->commitCandidate("new", " Den ")), verified);
        QCOMPARE(s.provider->hasPendingCommit(), pendingKept);
        QVERIFY(!s.provider->commitInProgress());
        const int commits = s.api.player.requestCount(FakeSoundProcessingDevice::path("/profile/candidate/commit"));
        QVERIFY(commits >= 1);
        // While a commit waits for confirmation, another commit only re-reads.
        if (pendingKept) {
            ApiTestFixture::await(s.provider->commitCandidate("new", "Den"));
            QCOMPARE(s.api.player.requestCount(FakeSoundProcessingDevice::path("/profile/candidate/commit")), commits);
        }
    }

    // A player busy for longer than the client waits: the commit is sent once, the read-back
    // still finds the candidate staged, and the next save sends a new commit.
    void aLongBusyRefusalEndsTheCommitAtOnce() {
        Stage s;
        QVERIFY(s.start());
        s.device.status["candidateAvailable"] = true;
        s.device.status["candidate"] = QJsonObject{{"profileId", "cand"}, {"name", "Den"}};
        QVERIFY(ApiTestFixture::await(s.provider->refresh()));
        const QString commit = FakeSoundProcessingDevice::path("/profile/candidate/commit");
        // A refusal that names its reason and asks for a wait of 10 s.
        FakeReply busy = FakeReply::json(R"({"code":0,"reason":"DEVICE_MUTATION_BUSY","requestId":"r-9"})", 503);
        busy.headers.append({QByteArrayLiteral("Retry-After"), QByteArrayLiteral("10")});
        s.api.player.setRoute("POST", commit, busy);
        s.api.player.setRoute("GET", FakeSoundProcessingDevice::path("/profiles"),
                              FakeReply::json(envelope(QJsonObject{{"profiles", QJsonArray{}},
                                                                   {"candidateAvailable", true},
                                                                   {"candidate", QJsonObject{{"profileId", "cand"}, {"name", "Den"}}}})));
        // Set up before the commit starts, so that its log lines are captured.
        LogCapture log;
        std::optional<bool> verified;
        // Started without awaiting it, so the wait below can set its own limit of 5 s of real
        // time. The pointers are parameters because the coroutine may outlive the lambda object.
        auto run = [](SoundProcessingProvider* p, std::optional<bool>* out) -> QCoro::Task<> {
            *out = co_await p->commitCandidate("new", "Den");
        }(s.provider.get(), &verified);
        // The clock stands still: nothing waits out the player's 10 s.
        QTRY_VERIFY_WITH_TIMEOUT(verified.has_value(), 5000);
        QCOMPARE(*verified, false);
        QCOMPARE(s.api.player.requestCount(commit), 1);
        QVERIFY(!s.provider->hasPendingCommit());
        QVERIFY(log.contains(QStringLiteral("[RoomCommit] submission failed profileId=cand")));
        QVERIFY(log.contains(QStringLiteral("retryAfterSeconds=10")));
    }

    void commitWithoutCandidateSendsNothing() {
        Stage s;
        QVERIFY(s.start());
        // Nothing was refreshed, so the provider knows of no candidate and answers false by
        // itself.
        QCOMPARE(ApiTestFixture::await(s.provider->commitCandidate("new", "Den")), false);
        QCOMPARE(s.api.player.requestCount(FakeSoundProcessingDevice::path("/profile/candidate/commit")), 0);
    }

    void measurementChannelAndCleanup() {
        Stage s;
        QVERIFY(s.start());
        s.api.player.setRoute("POST", FakeSoundProcessingDevice::path("/measurement/start"),
                              FakeReply::json(envelope({{"startDelayMs", 300}})));
        QVERIFY(ApiTestFixture::await(s.provider->startMeasurement("combined")).ok());
        const auto start = s.api.player.requests(FakeSoundProcessingDevice::path("/measurement/start"));
        // The provider's caller says "combined", but the player is sent "both".
        QCOMPARE(QJsonDocument::fromJson(start.first().body).object().value("channel").toString(), QStringLiteral("both"));

        // The player never confirms the pause.
        s.device.status["roomMeasurementActive"] = true;
        // The pause request succeeds, yet its reply still reports an active measurement, so the
        // provider cannot take the pause as done.
        s.api.player.setRoute("POST", FakeSoundProcessingDevice::path("/measurement/pause"),
                              FakeReply::json(envelope({{"roomMeasurementActive", true}})));
        std::optional<ApiResult<SoundProcessingStatus>> pausedResult;
        // The pause runs on its own because it waits on the fake clock; awaiting it here would
        // leave nobody to advance that clock.
        Async::startDetached([](SoundProcessingProvider* p, std::optional<ApiResult<SoundProcessingStatus>>* out) -> QCoro::Task<> {
            *out = co_await p->pauseMeasurement();
        }(s.provider.get(), &pausedResult), "pause");
        // While the pause is unfinished a new measurement is turned away with this message instead
        // of being started.
        const auto blocked = ApiTestFixture::await(s.provider->startMeasurement("left"));
        QCOMPARE(blocked.error.message, QStringLiteral("room_measurement_cleanup_in_progress"));
        // Each poll moves the clock by 50 ms, which lets the pause run through its waits until it
        // gives up. The 20 s limit is real time.
        QVERIFY(QTest::qWaitFor([&] {
            s.api.clock.advance(50);
            return pausedResult.has_value();
        }, 20000));
        const ApiResult<SoundProcessingStatus> paused = *pausedResult;
        QVERIFY(!paused.ok());
        // The message joins the general failure with the last reason seen, the measurement that is
        // still active.
        QVERIFY2(paused.error.message.startsWith("room_measurement_pause_not_confirmed: "), qPrintable(paused.error.message));
        QVERIFY(paused.error.message.contains("room_measurement_still_active"));
        s.api.player.setRoute("POST", FakeSoundProcessingDevice::path("/measurement/level-preview/start"),
                              FakeReply::json(envelope({})));
        // The block ends together with the pause, even an unconfirmed one, so a level preview can
        // start afterwards.
        QCOMPARE(ApiTestFixture::await(s.provider->startMeasurementLevelPreview()), true);
    }
};

QTEST_GUILESS_MAIN(TestSoundProcessingProvider)
#include "tst_sound_processing_provider.moc"
