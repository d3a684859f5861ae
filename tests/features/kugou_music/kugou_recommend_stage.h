#pragma once
#include "features/kugou_music/presentation/kugou_section_rules.h"
#include "kugou_shell_stage.h"
#include "loopback_web_pages.h"
#include "platform/plugin_registry.h"
#include "platform/web_view_plugin.h"
#include "presentation/l10n/hardcoded_ui_text.h"
#include "presentation/l10n/ui_text_context.h"
#include "presentation/widgets/motion_preference.h"
#include "providers/toast_utils.h"
#include "quick_items.h"
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <memory>

namespace kugou_recommend_screen {
// Three pages a banner leads to: links as tall blocks a finger can hit, a
// page without a title and a picture that is not there.
constexpr char kPageOne[] = R"html(<!DOCTYPE html><html><head><meta charset="utf-8"><title></title><style>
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
/* Titled once its first frames are drawn: a wait on the title ends on a document on screen, and no tap counted before it is overwritten. */
requestAnimationFrame(() => requestAnimationFrame(() => { document.title = 'Page One'; }));
</script></body></html>)html";
constexpr char kPageTwo[] = R"html(<!DOCTYPE html><html><head><meta charset="utf-8"><title></title><style>
body{margin:0;background:#1b1b1b;color:#eee;font:18px sans-serif}
a{display:block;box-sizing:border-box;height:110px;padding:0 16px;background:#2e2a26;color:#f3c58f;line-height:110px;text-decoration:none}
</style></head><body><a id="next" href="/three.html">Next: a page without a title</a>
<script>
/* Titled once drawn, as page one: a tap right after the wait lands on a document on screen. */
requestAnimationFrame(() => requestAnimationFrame(() => { document.title = 'Page Two'; }));
</script></body></html>)html";
constexpr char kPageThree[] = R"html(<!DOCTYPE html><html><head><meta charset="utf-8"><style>
body{margin:0;padding:16px;background:#1b1b1b;color:#eee;font:18px sans-serif}</style></head>
<body><p>This page has no title.</p><img src="/missing.png" alt="" width="120" height="80"></body></html>)html";
constexpr char kLatePage[] = "<!DOCTYPE html><html><head><title>Late page</title></head><body>Here now.</body></html>";

// A home of one web banner to `url` and, with `playlists` above three, showcases from the fourth on.
inline QJsonObject kgRecommendHome(const QUrl& url, int playlists = 0) {
    QJsonArray lists;
    for (int i = 1; i <= playlists; ++i)
        lists.append(QJsonObject{{"playlist_id", QStringLiteral("p%1").arg(i)}, {"playlist_name", QStringLiteral("List %1").arg(i)}});
    return {{"banners", QJsonArray{QJsonObject{{"name", "Spring sale"}, {"jump_type", 1}, {"jump_url", url.toString()},
                                               {"pic", "assets/images/svg/bg_kugou_mine_collection.svg"}}}},
            {"playlists", lists}};
}

// Previewed songs with their singers: a showcase names the playing one by title and artist.
inline QJsonArray kgRecommendSongs() {
    return {FakeKugouPlatform::songRecord("k1", "Night Drive", "Ann"), FakeKugouPlatform::songRecord("k2", "Blue Hour", "Bo"),
            FakeKugouPlatform::songRecord("k3", "Blue Hour", "Cy")};
}

// The app on Home over the loopback pages above and the fake platform, its
// player polled for what plays; a case opens the section over a home of its
// own and leaves it again.
struct KugouRecommendStage : KugouShellStage {
    // Only the web view from the platform: the page asks the current registry.
    PluginRegistry web;
    LoopbackWebPages pages;
    QPointer<QQuickItem> section;
    // Every frame of this window is drawn in software; no check looks at a single frame. The web
    // engine's own frames follow the window's, so a page loads faster at a higher rate.
    explicit KugouRecommendStage(int displayHz = 15) {
        // The activity pages here are the test's own, on loopback.
        KugouSectionRules::trustLoopbackPages(true);
        screen.setDisplayRate(displayHz);
        web.registrarFor(QStringLiteral("WebViewPlugin"))->addPlugin(std::make_unique<WebViewPlugin>());
        PluginRegistry::setCurrent(&web);
    }
    ~KugouRecommendStage() {
        PluginRegistry::setCurrent(nullptr);
        KugouSectionRules::trustLoopbackPages(false);
    }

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

// The stage a program's cases share, booted with motion reduced: no case looks
// at motion, so the loading line's runner stands still instead of drawing every frame.
inline bool bootRecommendStage(std::unique_ptr<KugouRecommendStage>& stage, int displayHz = 15) {
    MotionPreference::instance().setReducedMotion(true);
    stage = std::make_unique<KugouRecommendStage>(displayHz);
    return stage->boot();
}
inline void dropRecommendStage(std::unique_ptr<KugouRecommendStage>& stage) {
    stage.reset();
    MotionPreference::instance().setReducedMotion(false);
}
}  // namespace kugou_recommend_screen
