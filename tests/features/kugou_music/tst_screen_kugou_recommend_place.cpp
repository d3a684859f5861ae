#include "kugou_section_stage.h"
#include "screen_probe.h"
#include <QTest>

using namespace kugou_section_screen;

namespace {
// The recommend list's sections in reading order: what a reader's eye keeps its place by.
const QStringList kRecommendSections{"kugou-banners",   "kugou-free-songs-block",  "kugou-hot-albums",
                                     "kugou-picks",     "kugou-recommend-curated", "kugou-highlights",
                                     "kugou-showcase-0", "kugou-showcase-1"};

// When the answers come, against the user's wheel.
enum class Arrival {
    Before,     // everything is in before the wheel
    FreeSongs,  // the free-songs card replaces its spinner above, after the wheel
    Account,    // the account, and with it the whole free-songs block, comes above after the wheel
    Failing,    // the free songs fail after the wheel: their spinner gives way to the failure line
    Late,       // the home itself answers after the wheel, the user having wheeled over its spinner
    LateSpinner,  // the same, the user having wheeled past the free songs onto the spinner alone
};
}  // namespace
Q_DECLARE_METATYPE(Arrival)

namespace {
struct Place {
    QString section;
    int top = 0;  // in the window
};

// The first section that reaches below the list's top edge, and where it stands in the window.
Place placeIn(KugouSectionStage& s, QQuickItem* list) {
    const qreal edge = list->mapToScene(QPointF(0, 0)).y();
    Place out;
    qreal best = qInf();
    for (const QString& name : kRecommendSections) {
        QQuickItem* it = s.item(name);
        if (!it || it->height() <= 0) continue;
        const QRectF box = it->mapRectToScene(QRectF(0, 0, it->width(), it->height()));
        if (box.bottom() > edge + 1 && box.top() < best) {
            best = box.top();
            out = {name, qRound(box.top())};
        }
    }
    return out;
}

// The middle of what the window shows of `list`: where a user's pointer wheels it.
QPointF wheelPoint(QQuickWindow* window, QQuickItem* list) {
    return list->mapRectToScene(QRectF(0, 0, list->width(), list->height()))
        .intersected(QRectF(0, 0, window->width(), window->height()))
        .center();
}

// `list` come to rest under the wheel and drawn there.
bool atRest(KugouSectionStage& s, QQuickItem* list) {
    return QTest::qWaitFor([&] { return !list->property("moving").toBool(); }, 20'000) && QuickItems::waitAtRest(s.window);
}

qreal endOf(QQuickItem* list) {
    return qMax(0.0, list->property("contentHeight").toReal() - list->height());
}
}  // namespace

// The Kugou section's recommend list under the user's wheel in a low window, with its
// sections coming in before, while and after the user wheels it, late or failing: it
// stands where the user left it, and wheeled on it reaches its end.
class TestScreenKugouRecommendPlace : public QObject {
    Q_OBJECT

    KugouSectionStages m_stages;

private slots:
    void init() { QVERIFY(m_stages.init()); }
    void cleanup() { QVERIFY(m_stages.cleanup()); }
    void cleanupTestCase() { m_stages.stage.reset(); }

    // The section at the list's top stays where the user left it when sections above it come,
    // grow, shrink or fail; wheeled on, the list stops at its end with its last showcase shown.
    void theListStandsWhereTheUserWheeledIt_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<Arrival>("arrival");
        const std::pair<const char*, Arrival> arrivals[] = {{"before", Arrival::Before},   {"free_songs", Arrival::FreeSongs},
                                                            {"account", Arrival::Account}, {"failing", Arrival::Failing},
                                                            {"late", Arrival::Late}};
        for (const char* language : {"en", "ar"})
            for (const QSize size : {QSize(910, 472), QSize(1092, 574)})
                for (const auto& [name, arrival] : arrivals)
                    QTest::newRow(qPrintable(QStringLiteral("%1_%2x%3_%4").arg(QLatin1String(language)).arg(size.width()).arg(size.height())
                                                 .arg(QLatin1String(name))))
                        << QString::fromLatin1(language) << size << arrival;
        // Only a window this low lets the loading list scroll past its free-songs block.
        for (const char* language : {"en", "ar"})
            QTest::newRow(qPrintable(QStringLiteral("%1_683x344_late_spinner").arg(QLatin1String(language))))
                << QString::fromLatin1(language) << QSize(683, 344) << Arrival::LateSpinner;
    }
    void theListStandsWhereTheUserWheeledIt() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(Arrival, arrival);
        if (language != u"en") QVERIFY2(m_stages.bootIn(language), qPrintable(m_stages.stage->screen.errorString()));
        KugouSectionStage& s = *m_stages.stage;
        s.reset();
        // One route held at a time: the answer the user wheels before.
        const char* held = arrival == Arrival::Account ? "/user/info"
                           : arrival == Arrival::Late || arrival == Arrival::LateSpinner ? "/recommend/home"
                           : arrival == Arrival::Before    ? nullptr
                                                           : "/recommend/freesongs";
        if (held) s.platform.queue(QString::fromLatin1(held), FakeReply::hang());
        QVERIFY(s.resizeTo(size));
        {
            // The banners turn only when a case moves their clock; a late home brings their strip later.
            const AppClock banners(s.bannerClock);
            QVERIFY(s.openSection());
        }
        QVERIFY(s.waitFor("kugou-recommend-list"));
        QQuickItem* list = s.item("kugou-recommend-list");
        if (held) QTRY_COMPARE_WITH_TIMEOUT(s.platform.tls.heldCount(), 1, 10'000);
        const bool late = arrival == Arrival::Late || arrival == Arrival::LateSpinner;
        if (late) {
            QVERIFY(s.waitFor("kugou-free-songs-card") && s.waitFor("kugou-recommend-state"));
        } else {
            QVERIFY(s.waitFor("kugou-showcase-1", 20'000) && s.holdBanners());
            if (!held) QVERIFY(s.waitFor("kugou-free-songs-card"));
        }
        QVERIFY(atRest(s, list));

        // Notch by notch past the free-songs block, or only into it while the home loads, or past
        // it onto the spinner alone: the place the user reads then lies below what comes.
        const auto farEnough = [&] {
            const QString section = placeIn(s, list).section;
            if (list->property("contentY").toReal() <= 0) return false;
            if (arrival == Arrival::Late) return true;
            if (arrival == Arrival::LateSpinner) return section.isEmpty();
            return kRecommendSections.indexOf(section) > kRecommendSections.indexOf(QStringLiteral("kugou-free-songs-block"));
        };
        for (int notch = 0; notch < 12 && !farEnough(); ++notch) {
            ScreenProbe::wheelAt(s.window, wheelPoint(s.window, list), -1);
            QVERIFY(atRest(s, list));
        }
        QVERIFY2(farEnough(), qPrintable(QStringLiteral("the wheel left the list at %1, on %2")
                                             .arg(list->property("contentY").toReal()).arg(placeIn(s, list).section)));
        const Place left = placeIn(s, list);

        switch (arrival) {
        case Arrival::FreeSongs:
        case Arrival::Account:
            s.platform.tls.releaseHeld(arrival == Arrival::Account
                                           ? FakeKugouPlatform::success(QJsonObject{{"nickname", "Ann Lee"}})
                                           : FakeKugouPlatform::success(QJsonObject{{"title", "Free zone"},
                                                                                    {"songs", FakeKugouPlatform::songRecords(2)}}));
            QVERIFY(s.waitFor("kugou-free-songs-card"));
            break;
        case Arrival::Failing:
            s.platform.tls.releaseHeld(FakeKugouPlatform::refusal(QStringLiteral("busy")));
            QVERIFY(s.waitFor("kugou-free-songs-retry"));
            break;
        case Arrival::Late:
        case Arrival::LateSpinner:
            s.platform.tls.releaseHeld(FakeKugouPlatform::success(sectionHome()));
            QVERIFY(s.waitFor("kugou-showcase-1", 20'000) && s.holdBanners());
            break;
        case Arrival::Before:
            break;
        }
        QVERIFY(atRest(s, list));
        const Place now = placeIn(s, list);
        QVERIFY(!s.shot(QStringLiteral("kugou_recommend_place_%1_%2").arg(QTest::currentDataTag(), "left")).isEmpty());
        if (arrival == Arrival::LateSpinner) {
            // The spinner the user read gave way to the home: its first section under the free
            // songs, the hot albums, stands at the list's top with its header.
            const int edge = qRound(list->mapToScene(QPointF(0, 0)).y());
            QCOMPARE(now.section, QStringLiteral("kugou-hot-albums"));
            QVERIFY2(now.top >= edge && now.top <= edge + 60, qPrintable(QStringLiteral("the hot albums stand at %1, the list's top at %2")
                                                                              .arg(now.top).arg(edge)));
        } else {
            QCOMPARE(now.section, left.section);
        }
        QVERIFY2(arrival == Arrival::LateSpinner || qAbs(now.top - left.top) <= 1, qPrintable(QStringLiteral("%1 stood at %2, now at %3 (list scrolled %4 of %5)")
                                                               .arg(left.section).arg(left.top).arg(now.top)
                                                               .arg(list->property("contentY").toReal())
                                                               .arg(list->property("contentHeight").toReal())));

        // Wheeled on, turn after turn until it moves no more: it stands at its end.
        for (int turn = 0, still = 0; turn < 40 && still < 2; ++turn) {
            const qreal before = list->property("contentY").toReal();
            ScreenProbe::wheelAt(s.window, wheelPoint(s.window, list), -5);
            QVERIFY(atRest(s, list));
            still = qAbs(list->property("contentY").toReal() - before) < 0.5 ? still + 1 : 0;
        }
        QVERIFY2(qAbs(list->property("contentY").toReal() - endOf(list)) <= 1,
                 qPrintable(QStringLiteral("the wheel left the list at %1, its end at %2")
                                .arg(list->property("contentY").toReal()).arg(endOf(list))));
        QQuickItem* last = s.item("kugou-showcase-1");
        QVERIFY(last);
        QVERIFY(last->mapRectToScene(QRectF(0, 0, last->width(), last->height())).bottom() <=
                list->mapRectToScene(QRectF(0, 0, list->width(), list->height())).bottom() + 1);
        QVERIFY(!s.shot(QStringLiteral("kugou_recommend_place_%1_%2").arg(QTest::currentDataTag(), "end")).isEmpty());
    }
};

QTEST_MAIN(TestScreenKugouRecommendPlace)
#include "tst_screen_kugou_recommend_place.moc"
