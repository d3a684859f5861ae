#pragma once
#include "fake_clock.h"
#include "features/kugou_music/presentation/kugou_banner_carousel.h"
#include "presentation/widgets/app_clock.h"
#include "kugou_shell_stage.h"
#include "presentation/l10n/hardcoded_ui_text.h"
#include "presentation/l10n/ui_text_context.h"
#include "providers/toast_utils.h"
#include "quick_items.h"
#include <QJsonDocument>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QGuiApplication>
#include <QTest>
#include <memory>
#include <utility>

namespace kugou_section_screen {
inline QJsonObject sectionPlaylist(int i) {
    return {{"playlist_id", QStringLiteral("p%1").arg(i)}, {"playlist_name", QStringLiteral("List %1").arg(i)},
            {"intro", QStringLiteral("Playlist %1 intro").arg(i)}};
}

// The recommend home: two banners (a script link, an unknown jump), a hot album, two picks
// (an album without ids, a playlist), one curated album and five playlists.
inline QJsonObject sectionHome() {
    QJsonArray playlists;
    for (int i = 1; i <= 5; ++i) playlists.append(sectionPlaylist(i));
    return {{"banners", QJsonArray{QJsonObject{{"name", "Spring sale"}, {"jump_type", 1}, {"jump_url", "javascript:x"},
                                               {"pic", "assets/images/svg/bg_kugou_mine_collection.svg"}},
                                   QJsonObject{{"name", "Elsewhere"}, {"jump_type", 7}}}},
            {"hot_albums", QJsonArray{QJsonObject{{"album_id", "h1"}, {"album_name", "Hot One"}, {"singer_name", "Ann"},
                                                  {"publish_time", "2023-05-01 12:00:00"}}}},
            {"editors_picks", QJsonArray{QJsonObject{{"name", "Pick Album"}, {"resource_type", 4}},
                                         QJsonObject{{"name", "Pick List"}, {"resource_type", 3}, {"resource_id", "pe"}}}},
            // A master recording: its card's quality mark.
            {"perfection_albums", QJsonArray{QJsonObject{{"album_id", "a1"}, {"album_name", "Curated One"}, {"singer_name", "Bo"},
                                                         {"quality_label", "tape_96khz"}}}},
            {"playlists", playlists}};
}

inline QJsonObject sectionTags() {
    QJsonArray seven;
    for (int i = 1; i <= 7; ++i) seven.append(QJsonObject{{"id", QStringLiteral("t%1").arg(i)}, {"name", QStringLiteral("Style %1").arg(i)}});
    return {{"list", QJsonArray{QJsonObject{{"type_id", "1"}, {"tag_type", "Genre"}, {"children", seven}},
                                QJsonObject{{"type_id", "2"}, {"tag_type", "Era"},
                                            {"children", QJsonArray{QJsonObject{{"id", "e1"}, {"name", "90s"}}}}}}}};
}

// Every JSON object inside `v`, depth first.
inline void sectionObjects(const QJsonValue& v, QList<QJsonObject>& out) {
    if (v.isObject()) {
        out << v.toObject();
        for (const QJsonValue& c : v.toObject()) sectionObjects(c, out);
    } else if (v.isArray()) {
        for (const QJsonValue& c : v.toArray()) sectionObjects(c, out);
    }
}

// The app on Home over the fake platform; a case opens the section over the answers
// it serves and leaves it again.
struct KugouSectionStage : KugouShellStage {
    // Each frame is drawn in software; no check looks at a single one.
    KugouSectionStage() { screen.setDisplayRate(20); }
    // The app on Home over the platform's default answers.
    bool boot() {
        if (!platform.start()) return false;
        serve();
        answerEmptyAccount();
        return startKugou(QStringLiteral("SN-KS"), QStringLiteral("酷狗HIFI"));
    }
    // What the platform answers a section opened next: `home` (a refusal when not an object) and the rest.
    void serve(const QJsonValue& home = sectionHome()) {
        if (home.isObject()) platform.answerData("/recommend/home", home);
        else platform.answer("/recommend/home", FakeKugouPlatform::refusal(QStringLiteral("busy")));
        platform.answerData("/playlist/songs", QJsonObject{{"songs", FakeKugouPlatform::songRecords(3)}});
        platform.answerData("/category/list", QJsonObject{{"list", QJsonArray{QJsonObject{{"id", "c1"}, {"name", "Pop"}},
                                                                               QJsonObject{{"id", "c2"}, {"name", "Jazz"}},
                                                                               QJsonObject{{"id", "c3"}, {"name", "Classical"}}}}});
        QJsonArray curated;
        for (int i = 1; i <= 4; ++i)
            curated.append(QJsonObject{{"album_id", QStringLiteral("g%1").arg(i)}, {"album_name", QStringLiteral("Grid %1").arg(i)},
                                       {"singer_name", "Cy"}, {"quality_label", i == 1 ? "tape_96khz" : ""}});
        platform.answerData("/perfection_album/search", QJsonObject{{"list", curated}, {"total", 4}});
        platform.answerData("/perfection_album/tags", sectionTags());
        platform.answerData("/recommend/freesongs", QJsonObject{{"title", "Free zone"}, {"songs", FakeKugouPlatform::songRecords(2)}});
    }
    // A case's start: the default answers, nothing recorded yet, no refusal left from the case before.
    void reset(const QJsonValue& home = sectionHome()) {
        serve(home);
        kugou.playRefusal.reset();
        kugou.playMode = FakePlayerKugou::PlayMode::Immediate;
        player.clearLog();
        platform.faults.clear();
    }
    bool startAndOpen(QSize size) {
        reset();
        return resizeTo(size) && openSectionHoldingBanners();
    }
    // Back to Discover for the next case: every page the case opened, then the section, left by its back.
    bool leaveSection() {
        static const QStringList backs{"kugou-search-back", "kugou-collection-back", "kugou-collection-pinned-back",
                                       "kugou-category-back", "kugou-category-pinned-back", "kugou-page-back"};
        for (int step = 0; step < 8; ++step) {
            QString back;
            for (const QString& name : backs)
                if (item(name)) {
                    back = name;
                    break;
                }
            if (back.isEmpty()) break;
            if (!waitClick(back)) return false;
            (void)QTest::qWaitFor([&] { return item(back) == nullptr; }, 5000);
        }
        if (item("kugou-music-page")) return false;
        // The shell takes presses again once the section has gone.
        return QTest::qWaitFor([&] {
            QQuickItem* tab = item("bottom-chrome-tab-1");
            return tab && tab->isEnabled();
        }, 10'000);
    }
    // The section opened with its banner strip on `bannerClock`: it moves on only when a case
    // advances it.
    FakeClock bannerClock;
    bool openSectionHoldingBanners() {
        const AppClock banners(bannerClock);
        return openSection() && holdBanners();
    }
    bool holdBanners() {
        if (!waitFor("kugou-banner-pager")) return false;
        QQuickItem* strip = item("kugou-banner-pager")->parentItem();
        return strip && qobject_cast<KugouBannerCarousel*>(strip->property("carousel").value<QObject*>());
    }
    // Opens the section from Discover's row, as a user does.
    bool openSection() {
        if (!waitAndClick("bottom-chrome-tab-1") || !waitAndClick("discoverTab0")) return false;
        const QString row = QStringLiteral("discoverApp-酷狗HIFI");
        if (!waitFor(row) || !waitAtRest(row) || !click(row)) return false;
        if (!waitFor("kugou-music-page")) return false;
        section = item("kugou-music-page");
        return true;
    }
    // The section page, also while a page it opened covers it.
    QPointer<QQuickItem> section;
    QQuickItem* page() const { return section; }
    QString lastRoute() const { return page() ? page()->property("lastRoute").toString() : QString(); }
    QVariantMap lastProperties() const { return page() ? page()->property("lastRouteProperties").toMap() : QVariantMap(); }

    // The usage events sent through the player: "Page_Exposure:RecomTab", "Page_Click:RecomTab>UserCenter".
    QStringList events() const {
        QStringList out;
        for (const RecordedRequest& r : player.requests(QStringLiteral("/kugou/music/bi"))) {
            QList<QJsonObject> objects;
            sectionObjects(QJsonDocument::fromJson(r.body).object(), objects);
            for (const QJsonObject& o : objects) {
                const QString event = o.value("eventId").toString();
                if (event.isEmpty()) continue;
                const QString page = o.value("pageId").toString();
                out << (event == u"Page_Click" ? event + u':' + page + u'>' + o.value("elemId").toString() : event + u':' + page);
                break;
            }
        }
        return out;
    }
    QList<QJsonObject> plays() const {
        QList<QJsonObject> out;
        for (const RecordedRequest& r : player.requests(QStringLiteral("/kugou/music/single")))
            out << QJsonDocument::fromJson(r.body).object();
        return out;
    }
    static QString en(const QString& text) { return localizeHardcodedUiText(UiTextContext::forLocale(QLocale("en_US")), text); }
    bool waitToast(const QString& message) {
        if (QTest::qWaitFor([&] { return screen.app().toasts().messages().contains(message); }, 10'000)) return true;
        qWarning().noquote() << "toasts so far:" << screen.app().toasts().messages() << "unserved:" << platform.unserved();
        return false;
    }
    // Brings `shown` into view in the recommend list and presses `name` (itself or inside it) once
    // the list stands still and a press at its centre reaches it; says what took it otherwise.
    bool pressCard(const QString& shown, const QString& name) {
        if (!reveal(QStringLiteral("kugou-recommend-list"), shown)) return false;
        QString why;
        const bool ready = QTest::qWaitFor([&] {
            QQuickItem* list = item(QStringLiteral("kugou-recommend-list"));
            QQuickItem* target = item(name);
            if (!list || !target) return why = QStringLiteral("gone"), false;
            if (list->property("moving").toBool())
                return why = QStringLiteral("list moving at %1").arg(list->property("contentY").toReal()), false;
            if (!settled(name)) return why = QStringLiteral("page not settled"), false;
            QQuickItem* hit = QuickItems::pressTargetAt(window, QuickItems::sceneCentre(target));
            if (hit != target && !(hit && target->isAncestorOf(hit)))
                return why = QStringLiteral("press reaches %1 %2").arg(hit ? QString::fromLatin1(hit->metaObject()->className()) : "nothing",
                                                                       hit ? hit->objectName() : QString()), false;
            return true;
        }, 10'000);
        if (!why.isEmpty()) qWarning().noquote() << "[kugou section] before pressing" << name << "waited:" << why;
        return ready && waitAtRest(name) && click(name);
    }
};

// One app and window for a program's cases, built on first use and again after a case failed
// or could not leave the section.
struct KugouSectionStages {
    std::unique_ptr<KugouSectionStage> stage;
    bool init() {
        if (stage) return true;
        stage = std::make_unique<KugouSectionStage>();
        if (stage->boot()) return true;
        qWarning().noquote() << "[KugouSectionStage] not started:" << stage->screen.errorString();
        stage.reset();
        return false;
    }
    // The app in `language` for one case, as the language is set before the window shows;
    // the next case starts the shared one again.
    bool bootIn(const QString& language) {
        stage.reset();
        stage = std::make_unique<KugouSectionStage>();
        stage->useLanguage(language);
        m_dropAfterCase = true;
        return stage->boot();
    }
    // False when a case that passed left a page the next one cannot start from.
    bool cleanup() {
        if (std::exchange(m_dropAfterCase, false)) {
            stage.reset();
            return true;
        }
        const bool failed = QTest::currentTestFailed();
        const bool left = !failed && stage && stage->leaveSection();
        if (!left) stage.reset();
        return left || failed;
    }

private:
    bool m_dropAfterCase = false;
};
}  // namespace kugou_section_screen
