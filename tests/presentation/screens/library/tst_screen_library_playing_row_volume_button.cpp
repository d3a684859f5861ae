#include "library_playing_row_stage.h"

// Mid-list, the library's song rows keep their buttons clear of the floating
// volume button, left to right and right to left, in both windows.
using QuickItems::findVisible;

class TestScreenLibraryPlayingRowVolumeButton : public QObject {
    Q_OBJECT
    // The English rows go first, then the Arabic ones: two apps in all.
    PlayingRowStages m_stages;

private slots:
    void cleanupTestCase() { m_stages.stage.reset(); }
    void cleanup() { m_stages.cleanup(); }

    // Mid-list, a row that lies where the volume button floats keeps its heart
    // and more button clear of it: a press on its more button opens its menu.
    void aRowUnderTheVolumeButtonKeepsItsButtons_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("press");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("rowName");
        QTest::addColumn<QString>("language");
        // Right to left the button floats at the left, where the rows' buttons are then.
        for (const QString& language : {QString(), QStringLiteral("ar")})
            for (const QSize size : {QSize(1180, 820), QSize(420, 860)}) {
                const QString suffix = QStringLiteral(" %1x%2 %3").arg(size.width()).arg(size.height()).arg(language);
                QTest::newRow(qPrintable("songs tab" + suffix)) << size << 1 << "song-row-0" << "" << "song-row-" << language;
                QTest::newRow(qPrintable("album page" + suffix))
                    << size << 2 << "albums-row-0" << "album-songs-page" << "album-song-" << language;
            }
    }
    void aRowUnderTheVolumeButtonKeepsItsButtons() {
        QFETCH(QSize, size);
        QFETCH(int, tab);
        QFETCH(QString, press);
        QFETCH(QString, page);
        QFETCH(QString, rowName);
        QFETCH(QString, language);
        QVERIFY(m_stages.in(language));
        PlayingRowStage& s = *m_stages.stage;
        QVERIFY(s.openList(size, tab, press, page));
        QVERIFY(s.waitFor(rowName + "2", 15'000));
        const QRectF button = QuickItems::volumeButtonAtRest(s.window);
        QVERIFY(!button.isEmpty());

        // The row drawn across the button's height, with rows after it.
        QQuickItem* row = QuickItems::rowAcross(s.window, button, rowName);
        QVERIFY2(row, "no row lies under the volume button");
        for (const char* name : {"song-row-more", "song-row-favorite"}) {
            QQuickItem* control = findVisible(row, name);
            if (!control) continue;  // the album page's rows have no heart
            // The row lays its buttons out again once it learns of the button.
            QTRY_VERIFY2(QuickItems::clearOfAndPressable(s.window, control, button), name);
        }
        QTest::mouseClick(s.window, Qt::LeftButton, {},
                          QuickItems::sceneCentre(findVisible(row, "song-row-more")).toPoint());
        QVERIFY(s.waitFor("song-option-show_details"));
    }
};

QTEST_MAIN(TestScreenLibraryPlayingRowVolumeButton)
#include "tst_screen_library_playing_row_volume_button.moc"
