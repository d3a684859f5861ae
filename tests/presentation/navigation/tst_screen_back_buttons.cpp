#include "drawn_pixels.h"
#include "presentation/navigation/app_navigator.h"
#include "presentation/navigation/app_route_table.h"
#include "providers/locale_provider.h"
#include "qml_screen_stage.h"
#include "quick_items.h"
#include "screen_capture.h"
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// A page's back button is the app's one: its drawn chevron pointing the way back,
// at the page's leading edge (the right one in Arabic), the size of every other.
class TestScreenBackButtons : public QObject {
    Q_OBJECT

    // The route pushed over the Devices tab under the root navigator, mirrored in Arabic as the
    // app's window is; its back button once the page is at rest.
    static void openPage(QmlScreenStage& qml, const QString& route, const QString& backButton, const QString& language,
                         QSize size, QQuickWindow*& window, QQuickItem*& back) {
        qml.app().localeProvider().setLanguageTag(language);
        window = qml.show(QmlScreenStage::mirroringShellWindow(2), size);
        QVERIFY2(window, qPrintable(qml.errorString()));
        auto* shell = window->findChild<QQuickItem*>(QStringLiteral("shell"));
        QVERIFY(shell);
        QTRY_VERIFY(QuickItems::findVisible(window->contentItem(), QStringLiteral("addDeviceButton")));
        const QVariant page = route == u"ScreenPlaceholderPage" ? QVariant(AppRouteTable::placeholderUrl()) : QVariant(route);
        QVERIFY(qml.app().appNavigator().push(shell, page, {{"rootNavigator", true}}));
        QQuickItem* shown = nullptr;
        QTRY_VERIFY2((shown = QuickItems::findVisible(window->contentItem(), backButton)), "the page shows no back button");
        QVERIFY(QuickItems::waitAtRest(window));
        back = shown;
    }

private slots:
    void theBackButtonIsTheAppsChevron_data() {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("backButton");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QSize>("size");
        struct Page {
            const char* route;
            const char* backButton;
        };
        const Page pages[] = {
            // What a route without its screen shows.
            {"ScreenPlaceholderPage", "placeholderBackButton"},
            {"MusicAiEncyclopediaScreen", "ai-encyclopedia-back-button"},
            {"VeLinkBrowseScreen", "veLinkBack"},
            {"SpotifyAuthorizationScreen", "spotifyBack"},
            {"KugouLoginPage", "kugou-login-back"},
        };
        for (const Page& page : pages)
            for (const char* language : {"en", "ar"})
                for (const QSize size : {QSize(1440, 900), QSize(720, 900)})
                    QTest::addRow("%s %s %dx%d", page.route, language, size.width(), size.height())
                        << QString::fromLatin1(page.route) << QString::fromLatin1(page.backButton) << QString::fromLatin1(language)
                        << size;
    }
    void theBackButtonIsTheAppsChevron() {
        QFETCH(QString, route);
        QFETCH(QString, backButton);
        QFETCH(QString, language);
        QFETCH(QSize, size);
        const bool rtl = language == u"ar";
        QmlScreenStage qml;
        QQuickWindow* window = nullptr;
        QQuickItem* back = nullptr;
        openPage(qml, route, backButton, language, size, window, back);
        QVERIFY(back);

        const QString edge = QuickItems::notFromLeadingEdge(window, {back}, 16, rtl);
        QVERIFY2(edge.isEmpty(), qPrintable(edge));
        QCOMPARE(back->size(), QSizeF(44, 44));
        // The app's drawn chevron, not a typed glyph: its pixels point back, to the right in Arabic.
        QQuickItem* chevron = QuickItems::findVisible(back, QStringLiteral("back-chevron"));
        QVERIFY2(chevron, "the back button draws no back chevron");
        QCOMPARE(DrawnPixels::chevronPointing(window->grabWindow(), DrawnPixels::areaOf(window, chevron)), rtl ? 1 : -1);
        QVERIFY(!ScreenCapture::save(window, QStringLiteral("back_button_%1_%2_%3x%4")
                                                 .arg(route, language).arg(size.width()).arg(size.height()), 500)
                     .isEmpty());
    }

    // A service draws its own back arrow; it still stands at the page's leading edge.
    void aServicesBackButtonStandsAtTheLeadingEdge_data() {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("backButton");
        QTest::addColumn<QString>("language");
        for (const char* language : {"en", "ar"}) {
            QTest::addRow("NetEase saved albums %s", language) << u"NetEaseMineAlbumCollectionPage"_qs << u"netease-mine-back"_qs << language;
            QTest::addRow("NetEase search %s", language) << u"NetEaseSearchPage"_qs << u"netease-search-back"_qs << language;
        }
    }
    void aServicesBackButtonStandsAtTheLeadingEdge() {
        QFETCH(QString, route);
        QFETCH(QString, backButton);
        QFETCH(QString, language);
        QmlScreenStage qml;
        QQuickWindow* window = nullptr;
        QQuickItem* back = nullptr;
        openPage(qml, route, backButton, language, QSize(720, 900), window, back);
        QVERIFY(back);
        const QString edge = QuickItems::notFromLeadingEdge(window, {back}, 24, language == u"ar");
        QVERIFY2(edge.isEmpty(), qPrintable(edge));
    }
};

QTEST_MAIN(TestScreenBackButtons)
#include "tst_screen_back_buttons.moc"
