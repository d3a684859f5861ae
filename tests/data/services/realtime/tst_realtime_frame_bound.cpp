/*
 * Tests the two checks made on a raw frame: topLevelType() finds the frame's own type in the text,
 * and admits() uses the frame's kind and length to decide whether it may go further. The first
 * table pins down which text counts as a type, and the second builds frames around a long filler
 * to probe the limits of each kind.
 */
#include "data/services/realtime/realtime_frame_bound.h"
#include <QTest>

// A frame is judged by its own top-level "type" before anything parses it.
class TestRealtimeFrameBound : public QObject {
    Q_OBJECT
    static constexpr qsizetype kCap = 16 * 1024 * 1024;

private slots:
    void readsTheTopLevelTypeOnly_data() {
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QString>("type");  // "<none>": no type; "" for no object
        QTest::newRow("first") << "{\"type\":\"play_progress\",\"current\":1}" << "play_progress";
        // Both nested types must be skipped, one in an object and one inside an array, and the
        // blanks around the colon tolerated.
        QTest::newRow("after nested objects") << "{\"a\":{\"type\":\"x\"},\"b\":[{\"type\":\"y\"}], \"type\" : \"pong\"}" << "pong";
        QTest::newRow("a value that says type") << "{\"k\":\"type\",\"type\":\"songAdd\"}" << "songAdd";
        QTest::newRow("only nested") << "{\"data\":{\"type\":\"play_progress\"}}" << "<none>";
        // Decoded, this would read play_progress, but a value with an escape is reported as no
        // type.
        QTest::newRow("escaped value") << "{\"type\":\"pla\\u0079_progress\"}" << "<none>";
        QTest::newRow("not text") << "{\"type\":7}" << "<none>";
        QTest::newRow("plain text") << "songAdd success" << "";
        QTest::newRow("an array") << "[{\"type\":\"pong\"}]" << "";
    }
    void readsTheTopLevelTypeOnly() {
        QFETCH(QString, frame);
        QFETCH(QString, type);
        const std::optional<QString> read = RealtimeFrameBound::topLevelType(frame);
        QCOMPARE(read.value_or(QStringLiteral("<none>")), type);
    }

    void aFrameTooLargeForItsKindIsRefused_data() {
        QTest::addColumn<QString>("head");  // the frame before its long field
        QTest::addColumn<int>("chars");     // the long field's length
        QTest::addColumn<bool>("admitted");
        // The same kind is refused at 200,000 characters two rows below, so a short frame passes
        // whatever its type.
        QTest::newRow("small frames are not looked at") << "{\"type\":\"play_progress\",\"t\":\"" << 60'000 << true;
        QTest::newRow("progress of 15 MB") << "{\"type\":\"play_progress\",\"t\":\"" << 15'000'000 << false;
        // The filler goes in at %1, so the type is found only by reading past the long field.
        QTest::newRow("type after the long field") << "{\"t\":\"%1\",\"type\":\"play_progress\",\"u\":\"" << 200'000 << false;
        QTest::newRow("track metadata with a picture") << "{\"type\":\"hirdPartyMusicType\",\"cover\":\"" << 15'000'000 << true;
        QTest::newRow("an unknown kind of 2 MB") << "{\"type\":\"something_new\",\"t\":\"" << 2'000'000 << false;
        // With the row above, this puts the limit for unknown kinds somewhere between 500,000 and
        // 2,000,000 characters.
        QTest::newRow("an unknown kind of 500 KB") << "{\"type\":\"something_new\",\"t\":\"" << 500'000 << true;
        // There is no type here, so the "vsn_music_app" member has to earn the frame its larger
        // limit.
        QTest::newRow("no type: told by its shape") << "{\"vsn_music_app\":[],\"t\":\"" << 15'000'000 << true;
        QTest::newRow("plain text of 2 MB") << "streamingMedia " << 2'000'000 << false;
    }
    void aFrameTooLargeForItsKindIsRefused() {
        QFETCH(QString, head);
        QFETCH(int, chars);
        QFETCH(bool, admitted);
        const QString filler(chars, u'a');
        // With %1 in the head, the filler goes there and the last field is just "x"; otherwise the
        // filler is the last field. The plain text row gets the closing characters too, but still
        // does not start as an object.
        QString frame = head.contains(u"%1") ? head.arg(filler) + "x\"}" : head + filler + "\"}";
        // Even the longest frame, at a little over 15,000,000 characters, stays below kCap at
        // 16,777,216, so each refusal is due to the frame's kind and not to the overall cap.
        QCOMPARE(RealtimeFrameBound::admits(frame, kCap), admitted);
    }
};

QTEST_GUILESS_MAIN(TestRealtimeFrameBound)
#include "tst_realtime_frame_bound.moc"
