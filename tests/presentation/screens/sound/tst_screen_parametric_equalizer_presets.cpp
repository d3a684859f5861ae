#include "parametric_equalizer_stage.h"
#include <string>

// The shared EQ editor's presets and menu over a fake player: saving under a
// new name, the preset list, undo, A/B, reset and deletion, each as the player
// receives it.
class TestScreenParametricEqualizerPresets : public EqualizerCases {
    Q_OBJECT
private slots:
    void presetsAndMenuReachPlayer_data() { QmlScreenStage::addWindowSizes(); }
    void presetsAndMenuReachPlayer() {
        QFETCH(QSize, size);
        EqualizerStage& s = freshStage();
        QVERIFY(s.start(size));
        QJsonObject flat = s.editor.snapshot("parametric").value("preset").toObject();
        QJsonObject warm = flat;
        warm["name"] = "Warm";
        warm["builtIn"] = false;
        s.editor.parametric.presets = QJsonArray{flat, warm};
        s.editor.parametric.preset = warm;
        QQuickItem* page = s.openEditor("sound-parametric-card");
        QVERIFY(page);
        QTRY_COMPARE(textOf(page, "peq-preset-name"), QString("Warm"));

        // Save under a new name: the dialog starts with the working preset's name.
        s.press(page, "eq_save_preset");
        QQuickItem* field = nullptr;
        QVERIFY(EqualizerStage::popupOpened(page, "eq-text-entry"));
        QTRY_VERIFY((field = findVisible(s.content(), "eq-text-entry-field")));
        QCOMPARE(field->property("text").toString(), QString("Warm"));
        QTRY_VERIFY(field->hasActiveFocus());
        QTest::keyClick(s.window, Qt::Key_A, Qt::ControlModifier);
        for (char c : std::string("  Evening  ")) QTest::keyClick(s.window, c);
        QVERIFY(!s.shot("save_dialog").isEmpty());
        QTest::keyClick(s.window, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(s.writes("/eq-editor/preset/save").size(), 1, 5000);
        QCOMPARE(s.writes("/eq-editor/preset/save")[0].value("preset").toObject().value("name").toString(),
                 QString("Evening"));
        QTRY_COMPARE(textOf(page, "peq-preset-name"), QString("Evening"));

        // Pick "Flat" from the drop-down: the working preset becomes it and is applied.
        QQuickItem* presets = findVisible(page, "peq-preset-menu");
        auto* list = presets->property("popup").value<QObject*>();
        // Pressed once the dialog has faded out: a press on its overlay is lost.
        auto openList = [&] {
            if (!QuickItems::waitAtRest(s.window)) return false;
            s.click(presets);
            return QTest::qWaitFor([&] { return list->property("opened").toBool(); }, 10'000);
        };
        QVERIFY(openList());
        QVERIFY(!s.shot("preset_menu").isEmpty());
        QTest::keyClick(s.window, Qt::Key_Escape);
        QTRY_VERIFY(!list->property("visible").toBool());
        QVERIFY(findVisible(s.content(), "peq-editor"));  // Escape closed the list, not the page
        QVERIFY(openList());
        QQuickItem* flatEntry = nullptr;
        QMetaObject::invokeMethod(list->property("contentItem").value<QObject*>(), "itemAtIndex",
                                  Q_RETURN_ARG(QQuickItem*, flatEntry), Q_ARG(int, 0));
        QVERIFY(flatEntry);
        s.click(flatEntry);
        QTRY_COMPARE(textOf(page, "peq-preset-name"), QString("Flat"));
        QTRY_COMPARE_WITH_TIMEOUT(s.applies().size(), 1, 5000);
        QCOMPARE(s.applies()[0].value("preset").toObject().value("name").toString(), QString("Flat"));

        // Undo goes back to "Evening"; A/B then shows the preset as the page opened ("Warm").
        QVERIFY(s.pressMenu(page, "eq_menu_undo"));
        QTRY_COMPARE(textOf(page, "peq-preset-name"), QString("Evening"));
        QTRY_COMPARE_WITH_TIMEOUT(s.applies().size(), 2, 5000);
        QVERIFY(s.pressMenu(page, "eq_menu_ab"));
        QTRY_COMPARE(textOf(page, "peq-preset-name"), QString("Warm"));
        QTRY_COMPARE_WITH_TIMEOUT(s.applies().size(), 3, 5000);
        QCOMPARE(s.applies()[2].value("preset").toObject().value("name").toString(), QString("Warm"));
        QVERIFY(s.pressMenu(page, "eq_menu_ab"));
        QTRY_COMPARE(textOf(page, "peq-preset-name"), QString("Evening"));

        // Reset: "Flat", which the player lists.
        QVERIFY(s.pressMenu(page, "eq_menu_reset"));
        QTRY_COMPARE(textOf(page, "peq-preset-name"), QString("Flat"));
        QVERIFY(s.pressMenu(page, "eq_menu_undo"));
        QTRY_COMPARE(textOf(page, "peq-preset-name"), QString("Evening"));

        // Delete the user's preset after confirming.
        QVERIFY(s.openMenu(page));
        QVERIFY(!s.shot("menu").isEmpty());
        s.click(findVisible(s.content(), "eq_menu_delete"));
        QVERIFY(EqualizerStage::popupOpened(page, "eq-delete-preset-dialog"));
        s.click(findVisible(s.content(), "appConfirmationConfirm"));
        QTRY_COMPARE_WITH_TIMEOUT(s.writes("/eq-editor/preset/delete").size(), 1, 5000);
        QCOMPARE(s.writes("/eq-editor/preset/delete")[0].value("name").toString(), QString("Evening"));
        QTRY_COMPARE(textOf(page, "peq-preset-name"), QString("Current unsaved EQ"));
    }
};

QTEST_MAIN(TestScreenParametricEqualizerPresets)
#include "tst_screen_parametric_equalizer_presets.moc"
