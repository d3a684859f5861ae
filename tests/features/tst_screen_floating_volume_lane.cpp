#include "kugou_music/kugou_section_stage.h"
#include "qq_music/qq_music_list_page_driver.h"
#include "quick_items.h"
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <memory>

// The streaming services' rows and cards scrolled under the shell's floating volume button:
// the control at a row's or card's trailing end (a song's more button, a card's play button)
// stays clear of the button and takes its own press, in both reading directions and at both
// desktop sizes.
namespace {
struct LanePage {
    const char* service;
    const char* page;
    const char* list;     // the view the user scrolls
    const char* item;     // a row's or card's name, before its number
    const char* control;  // the control inside it; "%1" stands for its number
};

const LanePage kPages[] = {
    {"qq", "detail", "qq-detail-list", "qq-detail-row-", "qq-row-more"},
    {"qq", "search all", "qq-search-all", "qq-search-hit-1-", "qq-search-hit-more"},
    {"qq", "search songs", "qq-search-list", "qq-search-row-", "qq-search-hit-more"},
    {"qq", "singer", "qq-artist-list", "qq-artist-song-", "qq-row-more"},
    {"qq", "new songs", "qq-new-content-list", "qq-new-song-", "qq-row-more"},
    {"kugou", "picks", "kugou-recommend-list", "kugou-pick-", "kugou-pick-play-%1"},
    {"kugou", "playlists", "kugou-recommend-list", "kugou-highlight-", "kugou-highlight-play-%1"},
    {"kugou", "curated", "kugou-recommend-list", "kugou-recommend-curated-", "kugou-recommend-curated-play-%1"},
};

QString controlOf(const LanePage& page, int n) {
    const QString control = QString::fromLatin1(page.control);
    return control.contains(u"%1") ? control.arg(n) : control;
}

const LanePage* lanePage(const QString& service, const QString& page) {
    for (const LanePage& p : kPages)
        if (service == QLatin1String(p.service) && page == QLatin1String(p.page)) return &p;
    return nullptr;
}

// Kugou's home with more editors' picks and playlists than a screen shows.
QJsonObject crowdedKugouHome() {
    QJsonObject home = kugou_section_screen::sectionHome();
    QJsonArray picks, playlists, curated;
    for (int i = 0; i < 8; ++i) {
        curated.append(QJsonObject{{"album_id", QStringLiteral("a%1").arg(i)}, {"album_name", QStringLiteral("Curated %1").arg(i)},
                                   {"singer_name", "Bo"}});
        picks.append(QJsonObject{{"name", QStringLiteral("Pick %1").arg(i)}, {"resource_type", 3},
                                 {"resource_id", QStringLiteral("pe%1").arg(i)}});
        playlists.append(kugou_section_screen::sectionPlaylist(i + 1));
    }
    home.insert("editors_picks", picks);
    home.insert("playlists", playlists);
    home.insert("perfection_albums", curated);
    return home;
}

// Whether `control`'s middle is drawn: inside every view that clips it (a sideways lane's cards
// past its edge are made but not shown).
bool drawnMiddle(QQuickItem* control) {
    const QPointF middle = QuickItems::sceneCentre(control);
    for (QQuickItem* p = control->parentItem(); p; p = p->parentItem())
        if (p->clip() && !p->mapRectToScene(p->boundingRect()).contains(middle)) return false;
    return true;
}

// The drawn controls of `page`'s shown items whose middle lies within the button's height.
QList<QQuickItem*> controlsAcross(QQuickItem* list, const LanePage& page, const QRectF& button) {
    QList<QQuickItem*> found;
    for (int n = 0; n < 40; ++n) {
        QQuickItem* item = QuickItems::findVisible(list, QString::fromLatin1(page.item) + QString::number(n));
        if (!item) continue;
        QQuickItem* control = QuickItems::findVisible(item, controlOf(page, n));
        if (!control || !drawnMiddle(control)) continue;
        const qreal middle = control->mapRectToScene(control->boundingRect()).center().y();
        if (middle >= button.top() && middle <= button.bottom()) found << control;
    }
    return found;
}

// Scrolls `page`'s list, as a swipe would, until an item's control stands at the button's height;
// those controls at rest, none when the list cannot bring one there.
QList<QQuickItem*> scrollUnder(ConnectedShellStage& s, const LanePage& page, const QRectF& button) {
    QQuickItem* list = s.item(QString::fromLatin1(page.list));
    if (!list) return {};
    for (int step = 0; step < 30; ++step) {
        if (!controlsAcross(list, page, button).isEmpty())
            return QuickItems::waitAtRest(s.window) ? controlsAcross(list, page, button) : QList<QQuickItem*>{};
        const qreal y = list->property("contentY").toReal();
        const qreal top = list->property("originY").toReal();
        const qreal end = top + list->property("contentHeight").toReal() - list->height();
        // The shown control that the least scroll within the list's bounds brings to the button's middle;
        // else on by half a screen, while the list has more below.
        qreal next = y + list->height() / 2;
        qreal least = -1;
        for (int n = 0; n < 40; ++n) {
            QQuickItem* item = QuickItems::findVisible(list, QString::fromLatin1(page.item) + QString::number(n));
            QQuickItem* control = item ? QuickItems::findVisible(item, controlOf(page, n)) : nullptr;
            if (!control || !drawnMiddle(control)) continue;
            const qreal to = y + control->mapRectToScene(control->boundingRect()).center().y() - button.center().y();
            if (to >= top && to <= end && (least < 0 || qAbs(to - y) < least)) {
                least = qAbs(to - y);
                next = to;
            }
        }
        if (least < 0 && y >= end) return {};
        list->setProperty("contentY", qMin(next, qMax(end, top)));
        if (!QuickItems::waitForFrame(s.window)) return {};
    }
    return {};
}
}  // namespace

// One app a service and language serves that service's rows in that language; a row that fails
// leaves the next to a new one.
class TestScreenFloatingVolumeLane : public QObject {
    Q_OBJECT
    std::unique_ptr<qq_clock_stage::Stage> m_qq;
    std::unique_ptr<kugou_section_screen::KugouSectionStage> m_kugou;
    QString m_language;
    // The QQ page a row opened, closed before the next opens its own.
    QPointer<QQuickItem> m_qqPage;

    // One app at a time: the last one goes before the next is made.
    void dropApps() {
        m_qq.reset();
        m_kugou.reset();
    }
    bool startQq(const QString& language) {
        if (m_qq && m_language == language) return true;
        dropApps();
        m_qq = std::make_unique<qq_clock_stage::Stage>();
        m_language = language;
        m_qq->shell.shellQml = QmlScreenStage::mirroringShellWindow(1);
        m_qq->shell.screen.app().localeProvider().setLanguageTag(language);
        // More rows than a screen holds on every list.
        m_qq->qq.detailPageSongs = 20;
        m_qq->qq.artistSongCount = 20;
        m_qq->qq.newSongsPerFilter = 20;
        return m_qq->start();
    }
    bool startKugou(const QString& language) {
        if (m_kugou && m_language == language) return true;
        dropApps();
        m_kugou = std::make_unique<kugou_section_screen::KugouSectionStage>();
        m_language = language;
        kugou_section_screen::KugouSectionStage& s = *m_kugou;
        s.shellQml = QmlScreenStage::mirroringShellWindow(0);
        s.useLanguage(language);
        if (!s.boot()) return false;
        s.reset(crowdedKugouHome());
        // The free songs come on their own and push the grids down: in before a row is scrolled.
        return s.openSection() && s.holdBanners() && s.waitFor("kugou-free-songs-card", 15'000);
    }

    // The app in `language` at `size` with `page` open and its rows in.
    ConnectedShellStage* open(const LanePage& page, const QString& language, QSize size) {
        const QString first = QString::fromLatin1(page.item) + u'0';
        if (QLatin1String(page.service) == QLatin1String("kugou")) {
            if (!startKugou(language)) return nullptr;
            kugou_section_screen::KugouSectionStage& s = *m_kugou;
            if (!s.resizeTo(size) || !s.waitFor(first)) return nullptr;
            s.item(QString::fromLatin1(page.list))->setProperty("contentY", 0);
            return &s;
        }
        if (!startQq(language)) return nullptr;
        ConnectedShellStage& shell = m_qq->shell;
        if (!shell.resizeTo(size) || !m_qq->showDiscover()) return nullptr;
        const QString name = QString::fromLatin1(page.page);
        const qq_list_pages_test::ListPageKind kind =
            qq_list_pages_test::listPageKind(name.startsWith(u"search") ? u"search"_qs : name == u"detail" ? u"playlist"_qs : name);
        if (!shell.screen.app().appNavigator().push(shell.item("discoverScreen"), kind.route, {{"properties", kind.properties}}) ||
            !shell.waitFor(kind.page, 15'000))
            return nullptr;
        m_qqPage = shell.item(kind.page);
        if (!kind.query.isEmpty()) {
            if (!shell.typeText("qq-search-field", kind.query) || !shell.pressAtRest("qq-search-submit") ||
                !shell.waitFor("qq-search-hit-1-0", 15'000))
                return nullptr;
            if (name == u"search songs" && !shell.pressAtRest("qq-search-tab-1")) return nullptr;
        }
        return shell.waitFor(first, 15'000) ? &shell : nullptr;
    }

private slots:
    void cleanup() {
        // Back from the page the row opened, as its back does; a failed row's app goes.
        const bool closed = !m_qqPage || (QMetaObject::invokeMethod(m_qqPage, "handleBack") &&
                                          QTest::qWaitFor([&] { return !m_qqPage; }, 10'000));
        if (QTest::currentTestFailed() || !closed) dropApps();
    }
    void cleanupTestCase() { dropApps(); }

    void trailingControlsStayClearOfTheVolumeButton_data() {
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("language");
        // Grouped by service and language, the rows an app serves.
        for (const char* service : {"qq", "kugou"})
            for (const char* language : {"en", "ar"})
                for (const LanePage& p : kPages)
                    for (const QSize size : {QSize(1440, 900), QSize(720, 900)})
                        if (QLatin1String(p.service) == QLatin1String(service))
                            QTest::addRow("%s %s %dx%d %s", p.service, p.page, size.width(), size.height(), language)
                                << QString::fromLatin1(p.service) << QString::fromLatin1(p.page) << size
                                << QString::fromLatin1(language);
    }
    void trailingControlsStayClearOfTheVolumeButton() {
        QFETCH(QString, service);
        QFETCH(QString, page);
        QFETCH(QSize, size);
        QFETCH(QString, language);
        const LanePage* lane = lanePage(service, page);
        QVERIFY(lane);
        ConnectedShellStage* s = open(*lane, language, size);
        QVERIFY2(s, "the page did not open with its rows");
        const QRectF button = QuickItems::volumeButtonAtRest(s->window);
        QVERIFY(!button.isEmpty());
        const QList<QQuickItem*> controls = scrollUnder(*s, *lane, button);
        QVERIFY2(!controls.isEmpty(), "no row is ever scrolled under the volume button");
        QVERIFY(!s->shot(QStringLiteral("floating_lane_%1_%2_%3_%4x%5")
                             .arg(service, QString(page).replace(u' ', u'_'), language)
                             .arg(size.width())
                             .arg(size.height()))
                     .isEmpty());
        // Already at rest: a control's own press may still be taking its place.
        for (QQuickItem* control : controls)
            QTRY_VERIFY2_WITH_TIMEOUT(QuickItems::clearOfAndPressable(s->window, control, button),
                                      qPrintable(QuickItems::notClearOf(s->window, control, button)), 5000);
        // Judged where they stood: nothing came in above them meanwhile.
        QCOMPARE(controlsAcross(s->item(QString::fromLatin1(lane->list)), *lane, button), controls);
    }
};

QTEST_MAIN(TestScreenFloatingVolumeLane)
#include "tst_screen_floating_volume_lane.moc"
