#include "parametric_equalizer_stage.h"

// The shared EQ editor left by each of the desktop's ways back while an edit
// is still unsent: it goes out first, and the page waits for the player.
class TestScreenParametricEqualizerBack : public EqualizerCases {
    Q_OBJECT
private slots:
    void desktopBackSendsTheLastEditFirst_data() {
        QTest::addColumn<int>("way");
        QTest::newRow("Escape") << 0;
        QTest::newRow("mouse back") << 1;
        QTest::newRow("navigator pop") << 2;
    }
    void desktopBackSendsTheLastEditFirst() {
        QFETCH(int, way);
        EqualizerStage& s = freshStage();
        QVERIFY(s.start(QSize(1180, 820)));
        QQuickItem* page = s.openEditor("sound-parametric-card");
        QVERIFY(page);
        QTRY_VERIFY(findVisible(page, "eq_step_gain_up"));
        s.editor.writeDelayMs = 300;  // the page must wait for the reply before it goes
        s.press(page, "eq_step_gain_up");
        if (way == 0)
            QTest::keyClick(s.window, Qt::Key_Escape);
        else if (way == 1)
            QTest::mouseClick(s.window, Qt::BackButton, {}, QPoint(s.window->width() / 2, s.window->height() / 2));
        else  // what the shell's back key does: the navigator pops its top route
            QVERIFY(s.app().appNavigator().maybePopNestedNavigator(AppNavigator::nearestNavigator(page)));
        QTRY_COMPARE_WITH_TIMEOUT(s.applies().size(), 1, 5000);
        QCOMPARE(EqualizerStage::band(s.applies()[0], 0).value("gainDb").toDouble(), 0.25);
        QVERIFY(findVisible(s.content(), "peq-editor"));  // still waiting for the player
        QTRY_VERIFY_WITH_TIMEOUT(!findVisible(s.content(), "peq-editor"), 5000);
        QTRY_VERIFY(findVisible(s.content(), "sound-overview"));
        QCOMPARE(s.applies().size(), 1);
    }
};

QTEST_MAIN(TestScreenParametricEqualizerBack)
#include "tst_screen_parametric_equalizer_back.moc"
