/*
 * Shows the app's window in several languages, checks that positions and text alignment follow the
 * writing direction, and saves pictures of the states it reaches. Each test makes its own stage,
 * sets the language before the window is built, fills the shared QML template with a first page
 * and then drives it through controllers and providers. Positions are compared as scene
 * coordinates, against each other or against the middle of the window. Steps that depend on a
 * transition or on layout are waited for, so their order matters.
 */
#include "my_app.h"
#include "data/models/library/music_model.h"
#include "presentation/navigation/player_navigator.h"
#include "presentation/shell/main_tab_controller.h"
#include "providers/locale_provider.h"
#include "providers/music_provider.h"
#include "qml_screen_stage.h"
#include "screen_capture.h"
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {
// The window mirrors by the language as the app's window does.
const char kLocaleShellWindow[] = R"(
    import QtQuick
    import QtQuick.Controls
    import QtQuick.Controls.Material
    import Vessany
    ApplicationWindow {
        visible: true
        locale: Qt.locale(LocaleProvider.localeName)
        LayoutMirroring.enabled: LocaleProvider.rightToLeft
        LayoutMirroring.childrenInherit: true
        Material.theme: Material.Dark
        color: ThemeProvider.pageBackgroundColor
        AppStackView {
            objectName: "rootNavigator"
            isRoot: true
            anchors.fill: parent
            initialItem: %1
        }
        property QtObject confirm: AppConfirmationDialog {
            title: S.confirmDelete
            message: S.confirmDeleteMessage
            confirmLabel: S.delete
            confirmationKind: AppConfirmationDialog.Destructive
        }
        property QtObject connecting: ConnectingDialog {}
    }
)";

// Searches depth first and returns the first match, or null. A hidden item is skipped with
// everything below it, which findChild would not do, and the starting item itself is not tested.
QQuickItem* localeVisibleItem(QQuickItem* from, const QString& name) {
    for (auto* child : from->childItems()) {
        if (!child->isVisible()) continue;
        if (child->objectName() == name) return child;
        if (auto* found = localeVisibleItem(child, name)) return found;
    }
    return nullptr;
}

// Only x is used, so y can be 0. Taking the centre keeps the comparison free of the item's width.
qreal localeSceneCentreX(QQuickItem* item) {
    return item->mapToScene(QPointF(item->width() / 2, 0)).x();
}

// The title and artist are Latin text on purpose: in Arabic their alignment then shows the
// direction of the window, not that of the words.
MusicModel localeTestTrack() {
    MusicModel track;
    track.name = QStringLiteral("Blue in Green.flac");
    track.path = QStringLiteral("/mnt/usb/jazz/Blue in Green.flac");
    track.title = QStringLiteral("Blue in Green");
    track.artist = QStringLiteral("Bill Evans Trio");
    track.format = QStringLiteral("flac");
    track.sampleRate = 44100;
    track.bitDepth = 16;
    track.channels = 2;
    return track;
}
}  // namespace

// The tab shell, a dialog and the now-playing page in languages with long
// words (de), CJK glyphs (ja) and right-to-left text (ar).
class TestScreenLocales : public QObject {
    Q_OBJECT

    static void addLanguagesAndSizes() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("suffix");
        // Three languages in two sizes give six rows. The suffix goes into the picture names, so
        // the sizes do not overwrite each other.
        for (const char* language : {"de", "ja", "ar"}) {
            QTest::addRow("%s default", language) << language << QSize(1180, 820) << "1180x820";
            QTest::addRow("%s narrow", language) << language << QSize(420, 860) << "420x860";
        }
    }

private slots:
    void shellAndDialogs_data() { addLanguagesAndSizes(); }
    void shellAndDialogs() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        QmlScreenStage stage;
        // The language is set before the window exists, so the first layout already has the right
        // direction.
        stage.app().localeProvider().setLanguageTag(language);
        // The template has a single %1, the first page of the stack. The shell gets an object name
        // so that it can be found below.
        const QByteArray qml = QString::fromLatin1(kLocaleShellWindow)
                                   .arg(QStringLiteral(R"(MainTabView { objectName: "shell"; initialIndex: 0 })"))
                                   .toUtf8();
        auto* window = stage.show(qml, size);
        QVERIFY2(window, qPrintable(stage.errorString()));
        QObject* root = stage.window();
        auto* shell = root->findChild<QQuickItem*>("shell");
        QVERIFY(shell);
        // The tab controller belongs to the QML shell and is reached through its property; a wrong
        // type would give null and fail the next check.
        auto* controller = qvariant_cast<MainTabController*>(shell->property("controller"));
        QVERIFY(controller);
        // The device state and the track are set before the mini player is looked up, because the
        // search finds visible items only.
        controller->deviceStateChanged(true, false, false, DeviceEndpointIdentity("mdns", "127.0.0.7", 8080, "SN1"));
        stage.app().musicProvider().setCurrentPlayingMusic(localeTestTrack());

        // The mini player's title sits beside its cover, and its transport keys
        // keep play/pause before next in every language.
        const bool rtl = language == u"ar";
        auto* mini = localeVisibleItem(window->contentItem(), "shellMiniPlayer");
        QVERIFY(mini);
        auto* cover = localeVisibleItem(mini, "miniPlayerCover");
        auto* title = localeVisibleItem(mini, "miniPlayerTitle");
        auto* playPause = localeVisibleItem(mini, "miniPlayerPlayPause");
        auto* next = localeVisibleItem(mini, "miniPlayerNext");
        QVERIFY(cover && title && playPause && next);
        // Comparing with rtl covers both directions at once: the cover must lie in the right half
        // for Arabic and must not for the others.
        QCOMPARE(localeSceneCentreX(cover) > window->width() / 2.0, rtl);
        QTRY_VERIFY(localeSceneCentreX(playPause) < localeSceneCentreX(next));  // once the row is laid out
        // The effective alignment includes mirroring, while horizontalAlignment would still report
        // the value set in QML.
        const int titleAlignment = title->property("effectiveHorizontalAlignment").toInt();
        QCOMPARE(titleAlignment, int(rtl ? Qt::AlignRight : Qt::AlignLeft));

        const QString prefix = "locale_" + language + "_";
        // The list is indexed by tab number, so it needs all five names although only tabs 0, 2
        // and 4 are visited.
        const QStringList names{"home", "discover", "device", "search", "settings"};
        for (int page : {0, 2, 4}) {
            controller->tabTap(page);
            if (page == 2) {  // the Devices tab's title and its add button take opposite ends
                QQuickItem* header = nullptr;
                // The assignment sits inside the retried condition, so each try searches again and
                // header ends up as the item that was found.
                QTRY_VERIFY((header = localeVisibleItem(window->contentItem(), "deviceScreenHeader")));
                auto* add = localeVisibleItem(header, "addDeviceButton");
                // The heading is taken by position, as the header's first child. value(0) gives
                // null for an empty list, and the next check also makes sure it is not the button.
                auto* heading = header->childItems().value(0);
                QVERIFY(add && heading && heading != add);
                QCOMPARE(localeSceneCentreX(add) < localeSceneCentreX(heading), rtl);
                // Order alone would not notice long words running under the button, which is most
                // likely at a width of 420, so the full rectangles are compared as well.
                QVERIFY(!heading->mapRectToScene(heading->boundingRect())
                             .intersects(add->mapRectToScene(add->boundingRect())));
            }
            // An empty result means that no picture was saved. A name reads, for example,
            // "locale_de_shell_home_420x860".
            QVERIFY(!ScreenCapture::save(window, prefix + "shell_" + names[page] + "_" + suffix).isEmpty());
        }
        // Going back to the first tab gives the dialog pictures the same background in every row.
        controller->tabTap(0);

        // The dialogs live on the overlay: they mirror with the window.
        auto* confirm = root->property("confirm").value<QObject*>();
        // The dialog is a QML type, so open is called by name. "opened" turns true only after the
        // opening transition, when the button has reached its place.
        QMetaObject::invokeMethod(confirm, "open");
        QTRY_VERIFY(confirm->property("opened").toBool());
        auto* confirmButton = localeVisibleItem(window->contentItem(), "appConfirmationConfirm");
        QVERIFY(confirmButton);
        const bool confirmOnLeft = localeSceneCentreX(confirmButton) < window->width() / 2.0;
        QCOMPARE(confirmOnLeft, rtl);
        QVERIFY(!ScreenCapture::save(window, prefix + "dialog_confirm_" + suffix).isEmpty());
        QMetaObject::invokeMethod(confirm, "close");
        // The first dialog must be gone before the next one opens, or both would be in the
        // picture.
        QTRY_VERIFY(!confirm->property("visible").toBool());

        auto* connecting = root->property("connecting").value<QObject*>();
        QMetaObject::invokeMethod(connecting, "open");
        QTRY_VERIFY(connecting->property("opened").toBool());
        QVERIFY(!ScreenCapture::save(window, prefix + "dialog_connecting_" + suffix).isEmpty());
    }

    // The stage supplies the rows; they have to fill the size and suffix columns fetched below.
    void nowPlayingArabic_data() { QmlScreenStage::addWindowSizes(); }
    void nowPlayingArabic() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        QmlScreenStage stage;
        stage.app().localeProvider().setLanguageTag(QStringLiteral("ar"));
        // A bare item serves as the first page, so the stack starts at depth 1 and nothing else on
        // it can be taken for part of the player.
        const QByteArray qml =
            QString::fromLatin1(kLocaleShellWindow).arg(QStringLiteral(R"(Item { objectName: "underPlayer" })")).toUtf8();
        auto* window = stage.show(qml, size);
        QVERIFY2(window, qPrintable(stage.errorString()));
        auto* navigator = stage.window()->findChild<QQuickItem*>("rootNavigator");
        auto* under = stage.window()->findChild<QQuickItem*>("underPlayer");
        QVERIFY(navigator && under);
        stage.app().musicProvider().setCurrentPlayingMusic(localeTestTrack());
        stage.app().musicProvider().setPlayingState(true);
        stage.app().playerNavigator().openNowPlaying(under);
        // Depth 2 means the bare item with the player page on top. The page is then looked up by
        // name, again until it is visible.
        QTRY_COMPARE(navigator->property("depth").toInt(), 2);
        QQuickItem* page = nullptr;
        QTRY_VERIFY((page = localeVisibleItem(window->contentItem(), "music-screen")));
        QTRY_COMPARE(localeVisibleItem(page, "player-song-title")->property("text").toString(), QString("Blue in Green"));
        // The source at the leading (right) end of the top bar, the page's buttons at the other.
        auto* source = localeVisibleItem(page, "player-source-icon");
        auto* lyrics = localeVisibleItem(page, "player-lyrics-button");
        QVERIFY(source && lyrics);
        // Each item is checked against the middle of the window, so both being mirrored is shown
        // separately, not just their order.
        QVERIFY(localeSceneCentreX(source) > window->width() / 2.0);
        QVERIFY(localeSceneCentreX(lyrics) < window->width() / 2.0);
        // A Latin title and artist still start at the leading edge.
        auto* artist = localeVisibleItem(page, "player-song-artist");
        QVERIFY(artist);
        QCOMPARE(artist->property("effectiveHorizontalAlignment").toInt(), int(Qt::AlignRight));
        QVERIFY(!ScreenCapture::save(window, "locale_ar_now_playing_" + suffix, 1000).isEmpty());  // after the page slides in
    }
};

QTEST_MAIN(TestScreenLocales)
#include "tst_screen_locales.moc"
