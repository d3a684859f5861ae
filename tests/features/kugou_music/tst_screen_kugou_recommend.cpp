#include "kugou_shell_stage.h"
#include "loopback_web_pages.h"
#include "platform/plugin_registry.h"
#include "platform/web_view_plugin.h"
#include "presentation/l10n/hardcoded_ui_text.h"
#include "presentation/l10n/ui_text_context.h"
#include "presentation/widgets/motion_preference.h"
#include "providers/toast_utils.h"
#include "quick_items.h"
#include "web_engine_test_main.h"
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace kugou_recommend_screen {
// Three pages a banner leads to: links as tall blocks a finger can hit, a
// page without a title and a picture that is not there.
constexpr char kPageOne[] = R"html(<!DOCTYPE html><html><head><meta charset="utf-8"><title>Page One</title><style>
body{margin:0;background:#1b1b1b;color:#eee;font:18px sans-serif}
a{display:block;box-sizing:border-box;height:110px;margin:0 0 12px;padding:0 16px;background:#2e2a26;color:#f3c58f;line-height:110px;text-decoration:none}
</style></head><body>
<a id="next" href="/two.html">Next: page two</a>
<a id="data" href="data:text/html,<title>Data page</title>moved">A data: link</a>
<a id="app" href="kugou:start">A link into another app</a>
<script>
/* An app link as apps write it (built here: moc reads two slashes as a comment). */
document.getElementById('app').href = ['kugou:', '', 'start?id=1'].join('/');
let kgClicks = 0;
for (const id of ['data', 'app'])
  document.getElementById(id).addEventListener('click', () => { document.title = 'Page One ' + (++kgClicks); });
</script></body></html>)html";
constexpr char kPageTwo[] = R"html(<!DOCTYPE html><html><head><meta charset="utf-8"><title>Page Two</title><style>
body{margin:0;background:#1b1b1b;color:#eee;font:18px sans-serif}
a{display:block;box-sizing:border-box;height:110px;padding:0 16px;background:#2e2a26;color:#f3c58f;line-height:110px;text-decoration:none}
</style></head><body><a id="next" href="/three.html">Next: a page without a title</a></body></html>)html";
constexpr char kPageThree[] = R"html(<!DOCTYPE html><html><head><meta charset="utf-8"><style>
body{margin:0;padding:16px;background:#1b1b1b;color:#eee;font:18px sans-serif}</style></head>
<body><p>This page has no title.</p><img src="/missing.png" alt="" width="120" height="80"></body></html>)html";
constexpr char kLatePage[] = "<!DOCTYPE html><html><head><title>Late page</title></head><body>Here now.</body></html>";

// A home of one web banner to `url` and, with `playlists` above three, showcases from the fourth on.
QJsonObject kgRecommendHome(const QUrl& url, int playlists = 0) {
    QJsonArray lists;
    for (int i = 1; i <= playlists; ++i)
        lists.append(QJsonObject{{"playlist_id", QStringLiteral("p%1").arg(i)}, {"playlist_name", QStringLiteral("List %1").arg(i)}});
    return {{"banners", QJsonArray{QJsonObject{{"name", "Spring sale"}, {"jump_type", 1}, {"jump_url", url.toString()},
                                               {"pic", "assets/images/svg/bg_kugou_mine_collection.svg"}}}},
            {"playlists", lists}};
}

// Previewed songs with their singers: a showcase names the playing one by title and artist.
QJsonArray kgRecommendSongs() {
    return {FakeKugouPlatform::songRecord("k1", "Night Drive", "Ann"), FakeKugouPlatform::songRecord("k2", "Blue Hour", "Bo"),
            FakeKugouPlatform::songRecord("k3", "Blue Hour", "Cy")};
}
}  // namespace kugou_recommend_screen
using namespace kugou_recommend_screen;

// The recommend tab over the real root: a banner's web jump opens the activity
// page on loopback pages (back walks the page's history before it closes, links
// that leave the web do nothing, a page that fails shows it and reloads), and
// the showcases mark the song the player reports playing. One app, window and
// web engine serve every case: each opens the section over the home it serves
// and leaves it again.
class TestScreenKugouRecommend : public QObject {
    Q_OBJECT

    struct KugouRecommendStage : KugouShellStage {
        // Only the web view from the platform: the page asks the current registry.
        PluginRegistry web;
        LoopbackWebPages pages;
        QPointer<QQuickItem> section;
        KugouRecommendStage() {
            web.registrarFor(QStringLiteral("WebViewPlugin"))->addPlugin(std::make_unique<WebViewPlugin>());
            PluginRegistry::setCurrent(&web);
        }
        ~KugouRecommendStage() { PluginRegistry::setCurrent(nullptr); }

        // The app on Home, its player polled for what plays (the showcases' marks follow it).
        bool boot() {
            handshakeFeatures = R"({"httpNowPlayingV2":true})";
            if (!pages.start() || !platform.start()) return false;
            pages.setPage("one.html", kPageOne);
            pages.setPage("two.html", kPageTwo);
            pages.setPage("three.html", kPageThree);
            platform.answerData("/playlist/songs", QJsonObject{{"songs", kgRecommendSongs()}});
            platform.answerData("/category/list", QJsonObject{{"list", QJsonArray{}}});
            platform.answerData("/perfection_album/search", QJsonObject{{"list", QJsonArray{}}, {"total", 0}});
            platform.answerData("/perfection_album/tags", QJsonObject{{"list", QJsonArray{}}});
            platform.answerData("/recommend/freesongs", QJsonObject{{"title", "Free zone"}, {"songs", QJsonArray{}}});
            answerEmptyAccount();
            return startKugou(QStringLiteral("SN-KW"), QStringLiteral("酷狗HIFI"));
        }
        // The section over `home` at `size`; the section reads its home each time it opens.
        bool start(const QJsonObject& home, QSize size) {
            platform.answerData("/recommend/home", home);
            if (!resizeTo(size)) return false;
            // Into the section from Discover's row, as a user goes.
            if (!waitAndClick("bottom-chrome-tab-1") || !waitAndClick("discoverTab0")) return false;
            const QString row = QStringLiteral("discoverApp-酷狗HIFI");
            if (!waitFor(row) || !waitAtRest(row) || !click(row) || !waitFor("kugou-music-page")) return false;
            section = item("kugou-music-page");
            return true;
        }
        // The banner's press in QML opens the page.
        bool openBanner() {
            if (!waitFor("kugou-banner-0") || !waitAtRest("kugou-banner-0")) return false;
            return open("kugou-banner-0", "kugou-activity-web-page") && section &&
                   section->property("lastRoute").toString() == u"KugouActivityWebPage";
        }
        // Back to Discover for the next case: the activity page (its history walked) and the section left.
        bool leaveSection() {
            if (item("kugou-activity-web-page") && !leave("kugou-activity-web-back", "kugou-activity-web-page")) return false;
            if (item("kugou-music-page") && !leave("kugou-page-back", "kugou-music-page")) return false;
            // The shell takes presses again once the section has gone.
            return QTest::qWaitFor([&] {
                QQuickItem* tab = item("bottom-chrome-tab-1");
                return tab && tab->isEnabled();
            }, 10'000);
        }
        QQuickItem* page() const { return item("kugou-activity-web-page"); }
        QObject* controller() const { return page() ? page()->property("controller").value<QObject*>() : nullptr; }
        QQuickItem* view() const { return page() ? page()->property("webView").value<QQuickItem*>() : nullptr; }
        QString viewPath() const { return view() ? view()->property("url").toUrl().path() : QString(); }
        QString shownTitle() const {
            QQuickItem* title = item("kugou-activity-web-title");
            return title ? title->property("text").toString() : QString();
        }
        // Loaded: the bar's title read and the progress line gone.
        bool loaded(const QString& path, const QString& title) {
            return QTest::qWaitFor([&] {
                return viewPath() == path && controller() && !controller()->property("loading").toBool() && shownTitle() == title;
            }, 60'000);
        }
        // A press inside the web page, `y` points below its top, as a user taps a link.
        bool tapPage(int y) {
            QQuickItem* v = view();
            if (!v) return false;
            const QPoint at = v->mapToScene(QPointF(60, y)).toPoint();
            QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at);
            return true;
        }
        bool pressBack() { return waitAtRest("kugou-activity-web-back") && click("kugou-activity-web-back"); }
        // "showcase:line" of every showcase line drawn with the playing mark.
        QStringList markedLines() const {
            QStringList out;
            for (int card = 0; QQuickItem* showcase = item(QStringLiteral("kugou-showcase-%1").arg(card)); ++card)
                for (int line = 0; QQuickItem* row = QuickItems::findVisible(showcase, QStringLiteral("kugou-showcase-line-%1").arg(line)); ++line)
                    if (QuickItems::findVisible(row, QStringLiteral("kugou-showcase-line-playing")))
                        out << QStringLiteral("%1:%2").arg(card).arg(line);
            return out;
        }
        // Whether `name` stands whole inside `list`'s viewport.
        bool inView(const QString& list, const QString& name) const {
            QQuickItem* view = item(list);
            QQuickItem* target = item(name);
            return view && target &&
                   view->mapRectToScene(QRectF(0, 0, view->width(), view->height()))
                       .contains(target->mapRectToScene(QRectF(0, 0, target->width(), target->height())));
        }
        static QString en(const QString& text) { return localizeHardcodedUiText(UiTextContext::forLocale(QLocale("en_US")), text); }
        bool toasted(const QString& text) { return screen.app().toasts().messages().contains(en(text)); }
    };

    std::unique_ptr<KugouRecommendStage> m_stage;

private slots:
    void initTestCase() {
        // No case looks at motion: the loading line's runner stands still instead of drawing every frame.
        MotionPreference::instance().setReducedMotion(true);
        m_stage = std::make_unique<KugouRecommendStage>();
        QVERIFY2(m_stage->boot(), qPrintable(m_stage->screen.errorString()));
    }
    void cleanupTestCase() {
        m_stage.reset();
        MotionPreference::instance().setReducedMotion(false);
    }
    void cleanup() { QVERIFY(m_stage->leaveSection()); }

    // Reload asks the page again. Two links followed: back (the arrow or Escape) walks twice
    // inside the page, the third closes it; a title-less
    // page keeps the banner's title; a missing picture is no failure; data: and another app's
    // link stay on the page and leave nothing in its history.
    void linksBackAndLinksThatLeaveTheWeb_data() { QmlScreenStage::addWindowSizes(); }
    void linksBackAndLinksThatLeaveTheWeb() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        if (!WebViewPlugin().isAvailable()) QSKIP("the QtWebEngine QML module is not installed");
        KugouRecommendStage& s = *m_stage;
        QVERIFY(s.start(kgRecommendHome(s.pages.url("one.html")), size));
        QVERIFY(s.openBanner());
        QCOMPARE(s.section->property("lastRouteProperties").toMap().value("url").toString(), s.pages.url("one.html").toString());
        QVERIFY(s.loaded("/one.html", "Page One"));
        QVERIFY(s.view()->property("profile").value<QObject*>()->property("offTheRecord").toBool());
        QVERIFY(!s.shot("kugou_web_page_" + suffix).isEmpty());
        // The bar's reload asks the page again.
        const int asked = int(s.pages.asked().count("/one.html"));
        QVERIFY(s.waitAtRest("kugou-activity-web-reload") && s.click("kugou-activity-web-reload"));
        QTRY_COMPARE_WITH_TIMEOUT(int(s.pages.asked().count("/one.html")), asked + 1, 30'000);
        QVERIFY(s.loaded("/one.html", "Page One"));

        // The script on the page counts each tap; the page stays where it is.
        QVERIFY(s.tapPage(177));
        QTRY_COMPARE_WITH_TIMEOUT(s.view()->property("title").toString(), QStringLiteral("Page One 1"), 30'000);
        QVERIFY(s.tapPage(299));
        QTRY_COMPARE_WITH_TIMEOUT(s.view()->property("title").toString(), QStringLiteral("Page One 2"), 30'000);
        QCOMPARE(s.viewPath(), QStringLiteral("/one.html"));

        QVERIFY(s.tapPage(55));
        // While the next page loads, the line's runner stands still with motion
        // reduced: across the whole line, dimmed, its animator stopped. Its shape
        // is checked once it was shown, as the load may end before any frame.
        QQuickItem* runner = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((runner = s.item("kugou-activity-web-runner")) != nullptr, 10'000);
        QCOMPARE(runner->width(), runner->parentItem()->width());
        QCOMPARE(runner->opacity(), 0.5);
        int animators = 0;
        for (QObject* child : runner->children())
            if (child->inherits("QQuickXAnimator")) {
                ++animators;
                QVERIFY(!child->property("running").toBool());
            }
        QCOMPARE(animators, 1);
        QVERIFY(s.loaded("/two.html", "Page Two"));
        const qsizetype missing = s.pages.asked().count("/missing.png");
        QVERIFY(s.tapPage(55));
        QVERIFY(s.loaded("/three.html", "Spring sale"));
        QTRY_VERIFY2_WITH_TIMEOUT(s.pages.asked().count("/missing.png") > missing, qPrintable(s.pages.asked().join(u' ')), 10'000);
        QVERIFY(!s.controller()->property("failed").toBool());
        QVERIFY(!s.shot("kugou_web_untitled_" + suffix).isEmpty());

        QVERIFY(s.pressBack());
        QVERIFY(s.loaded("/two.html", "Page Two"));
        QTRY_VERIFY(!s.controller()->property("backBusy").toBool());
        // The desktop's back (Escape) takes the same road as the bar's arrow.
        QTest::keyClick(s.window, Qt::Key_Escape);
        QVERIFY(s.loaded("/one.html", "Page One"));
        QTRY_VERIFY(!s.controller()->property("backBusy").toBool());
        QVERIFY(s.pressBack());
        QTRY_VERIFY_WITH_TIMEOUT(!s.page(), 10'000);
        QVERIFY(s.item("kugou-music-page"));
        QVERIFY(!s.toasted(QStringLiteral("页面加载失败，请稍后重试")));
    }

    // A page that cannot be reached shows the failure and its tip; once it can, the retry loads it.
    void failedPageReloads_data() { QmlScreenStage::addWindowSizes(); }
    void failedPageReloads() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        if (!WebViewPlugin().isAvailable()) QSKIP("the QtWebEngine QML module is not installed");
        KugouRecommendStage& s = *m_stage;
        const QUrl late = LoopbackWebPages::refusingUrl();
        QVERIFY(late.isValid());
        QVERIFY(s.start(kgRecommendHome(late), size));
        QVERIFY(s.openBanner());
        QTRY_VERIFY_WITH_TIMEOUT(s.controller()->property("failed").toBool(), 60'000);
        QVERIFY(s.waitFor("kugou-activity-web-failure"));
        QTRY_VERIFY(s.toasted(QStringLiteral("页面加载失败，请稍后重试")));
        QCOMPARE(s.shownTitle(), QStringLiteral("Spring sale"));
        QVERIFY(!s.shot("kugou_web_failed_" + suffix).isEmpty());

        LoopbackWebPages lateServer;
        QVERIFY(lateServer.start(quint16(late.port())));
        lateServer.setPage("gone.html", kLatePage);
        QVERIFY(s.waitAtRest("kugou-activity-web-retry") && s.click("kugou-activity-web-retry"));
        QVERIFY(s.loaded("/gone.html", "Late page"));
        QVERIFY(!s.controller()->property("failed").toBool());
        QVERIFY(!s.item("kugou-activity-web-failure"));
    }

    // The song the player reports playing is marked on each showcase line naming it by title
    // and artist, and on no other; a report of another song moves the mark.
    void showcaseMarksThePlayingSong_data() { QmlScreenStage::addWindowSizes(); }
    void showcaseMarksThePlayingSong() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        KugouRecommendStage& s = *m_stage;
        // A song on no showcase plays (also after the case before): no line is marked.
        s.kugou.reportPlaying("k9", "Far Away", "Dee");
        QVERIFY(s.start(kgRecommendHome(QUrl("https://act.example.com/a"), 5), size));
        QVERIFY(s.waitFor("kugou-showcase-1"));
        QVERIFY(!s.item("kugou-showcase-2"));
        QTRY_COMPARE_WITH_TIMEOUT(s.markedLines(), QStringList(), 10'000);

        s.kugou.reportPlaying("k2", "Blue Hour", "Bo");
        QTRY_COMPARE_WITH_TIMEOUT(s.markedLines(), (QStringList{"0:1", "1:1"}), 20'000);
        // The list may still grow above it (the free-songs block comes with the account).
        QTRY_VERIFY_WITH_TIMEOUT(s.reveal("kugou-recommend-list", "kugou-showcase-0") && s.inView("kugou-recommend-list", "kugou-showcase-0"),
                                 10'000);
        QVERIFY(!s.shot("kugou_showcase_playing_" + suffix).isEmpty());
        // The same title by another singer is another song.
        s.kugou.reportPlaying("k3", "Blue Hour", "Cy");
        QTRY_COMPARE_WITH_TIMEOUT(s.markedLines(), (QStringList{"0:2", "1:2"}), 20'000);
    }
};

WEB_ENGINE_TEST_MAIN(TestScreenKugouRecommend)
#include "tst_screen_kugou_recommend.moc"
