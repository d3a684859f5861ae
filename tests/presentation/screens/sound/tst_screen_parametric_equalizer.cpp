/*
 * Presses the editor's controls and reads back both the page's texts and the writes the player
 * received. Before acting on an earlier edit's result, a case waits for the number of applies to
 * reach the next count, because edits do not go out at once. Player state is set before the page
 * that reads it opens. One case covers parametric mode up to leaving with an unsent edit, the
 * other graphic mode and a player without the editor.
 */
#include "parametric_equalizer_stage.h"

// The shared EQ editor of the real app over a fake player: opened from the
// sound overview, its band and preamp controls reach the player after the
// debounce, and each mode and state looks right. Its presets and menu, and the
// desktop's ways back, have programs of their own.
class TestScreenParametricEqualizer : public EqualizerCases {
    Q_OBJECT
private slots:
    void parametricControlsReachPlayer_data() { QmlScreenStage::addWindowSizes(); }
    void parametricControlsReachPlayer() {
        QFETCH(QSize, size);
        EqualizerStage& s = freshStage();
        QVERIFY(s.start(size));
        QQuickItem* page = s.openEditor("sound-parametric-card");
        QVERIFY(page);
        QTRY_VERIFY(findVisible(page, "eq_band_tile_2"));
        QCOMPARE(textOf(page, "peq-preset-name"), QString("Flat"));

        s.press(page, "eq_band_tile_2");
        QObject* controller = page->property("controller").value<QObject*>();
        QTRY_COMPARE(controller->property("selectedBand").toInt(), 2);
        s.press(page, "eq_step_gain_up");
        QTRY_COMPARE_WITH_TIMEOUT(s.applies().size(), 1, 5000);
        QCOMPARE(EqualizerStage::band(s.applies()[0], 2).value("gainDb").toDouble(), 0.25);
        QCOMPARE(s.applies()[0].value("expectedRevision").toString(), QString("1"));
        // Headroom is what remains after preamp and peak: with no preamp, a 0.25 dB boost
        // overshoots by 0.25, hence the minus sign.
        QTRY_COMPARE(textOf(page, "eq_headroom"), QString("Headroom: -0.25 dB"));

        s.press(page, "eq_auto_preamp");
        QTRY_COMPARE_WITH_TIMEOUT(s.applies().size(), 2, 5000);
        // Auto preamp cancels the 0.25 dB peak and keeps 0.5 dB to spare: -(0.25 + 0.5) = -0.75,
        // which gives the 0.50 dB headroom read below.
        QCOMPARE(s.applies()[1].value("preset").toObject().value("preampDb").toDouble(), -0.75);
        // The revision moves on with the first apply, so the second must name 2. A page that still
        // sent 1 would be writing against an outdated state.
        QCOMPARE(s.applies()[1].value("expectedRevision").toString(), QString("2"));
        QTRY_COMPARE(textOf(page, "eq_headroom"), QString("Headroom: 0.50 dB"));
        QVERIFY(s.captionInViewAtEnd(page));
        QVERIFY(!s.shot("parametric_selected").isEmpty());

        // A high-pass band: frequency only.
        QMetaObject::invokeMethod(controller, "setBandType", Q_ARG(QString, QStringLiteral("HP")));
        QTRY_VERIFY(!findVisible(page, "eq_step_gain_up"));
        QVERIFY(findVisible(page, "eq_step_frequency_up"));
        QVERIFY(!s.shot("parametric_high_pass").isEmpty());

        // Back with an unsent edit: it goes out first, then the page leaves.
        QTRY_COMPARE_WITH_TIMEOUT(s.applies().size(), 3, 5000);
        s.press(page, "eq_step_frequency_up");
        s.click(findVisible(page, "peq-back"));
        QTRY_COMPARE_WITH_TIMEOUT(s.applies().size(), 4, 5000);
        QCOMPARE(EqualizerStage::band(s.applies()[3], 2).value("frequencyHz").toDouble(), 135.0);
        QTRY_VERIFY(!findVisible(s.content(), "peq-editor"));
        QTRY_VERIFY(findVisible(s.content(), "sound-overview"));
    }

    void graphicAndUnsupported_data() { QmlScreenStage::addWindowSizes(); }
    void graphicAndUnsupported() {
        QFETCH(QSize, size);
        EqualizerStage& s = freshStage();
        QVERIFY(s.start(size));
        s.sound.status["eqActiveMode"] = "graphic";
        QJsonObject preset = s.editor.snapshot("graphic").value("preset").toObject();
        QJsonArray bands = preset.value("bands").toArray();
        const QList<double> gains{5, 3.5, 1, 0, -1, -2, 0, 2, 3, 4.5};
        for (int i = 0; i < 10; ++i) {
            // The JSON lookups return copies, so the changed band goes back into the array and the
            // array back into the preset. Without both steps the gains would be lost.
            QJsonObject b = bands[i].toObject();
            b["gainDb"] = gains[i];
            bands[i] = b;
        }
        preset["bands"] = bands;
        preset["name"] = "Evening";
        s.editor.graphic.preset = preset;
        s.editor.graphic.presets = QJsonArray{preset};
        QQuickItem* page = s.openEditor("sound-tone-card");
        QVERIFY(page);
        QTRY_COMPARE(textOf(page, "peq-preset-name"), QString("Evening"));
        // In graphic mode only the gain of a band can be changed, so the type and frequency
        // controls must be absent.
        QVERIFY(!findVisible(page, "eq_filter_type"));
        QVERIFY(!findVisible(page, "eq_step_frequency_up"));
        s.press(page, "eq_band_tile_0");
        s.press(page, "eq_step_gain_down");
        QTRY_COMPARE_WITH_TIMEOUT(s.applies().size(), 1, 5000);
        QCOMPARE(s.applies()[0].value("mode").toString(), QString("graphic"));
        // One 0.25 dB step down from the 5 dB set above gives 4.75.
        QCOMPARE(EqualizerStage::band(s.applies()[0], 0).value("gainDb").toDouble(), 4.75);
        QVERIFY(!s.shot("graphic").isEmpty());

        s.click(findVisible(page, "peq-back"));
        QTRY_VERIFY(!findVisible(s.content(), "peq-editor"));
        // Support is withdrawn while the editor is closed, so the next opening is the one that
        // meets it.
        s.editor.supported = false;
        QQuickItem* overview = findVisible(s.content(), "sound-overview");
        QTRY_VERIFY(s.pageSettled(overview));
        s.click(findVisible(overview, "sound-parametric-card"));
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(s.content(), "peq-unsupported"), 10'000);
        QCOMPARE(textOf(s.content(), "peq-unsupported"), QString("This device does not support the shared EQ editor."));
        // The editor page itself still opens and stays; only its body gives way to the message.
        QVERIFY(!findVisible(s.content(), "peq-body"));
        QTRY_VERIFY(s.pageSettled(findVisible(s.content(), "peq-editor")));
        QVERIFY(!s.shot("unsupported").isEmpty());
    }
};

QTEST_MAIN(TestScreenParametricEqualizer)
#include "moc_parametric_equalizer_stage.cpp"
#include "tst_screen_parametric_equalizer.moc"
