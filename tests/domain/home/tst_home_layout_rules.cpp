/*
 * Checks how Home's sections and shortcuts are cleaned up after loading and how the two providers
 * change and save them. A stored list is a series of small JSON texts, one per entry, whose order
 * is the display order. Cleaning drops what it can't use, keeps the stored order and adds the
 * missing entries, so the result holds each known id once. The providers get their load and save
 * steps as functions, which lets the tests see what would be stored without touching real
 * settings.
 */
#include "domain/home/home_layout_rules.h"
#include "providers/home_sections_provider.h"
#include "providers/home_shortcuts_provider.h"
#include <QSignalSpy>
#include <QTest>

namespace {
QStringList idsOf(const QList<HomeLayoutEntry>& entries) {
    QStringList ids;
    for (const auto& e : entries) ids << e.id;
    return ids;
}
// Keeps the list's order, so a table row can check order and visibility separately.
QStringList visibleOf(const QList<HomeLayoutEntry>& entries) {
    QStringList ids;
    for (const auto& e : entries)
        if (e.visible) ids << e.id;
    return ids;
}
}  // namespace

class TestHomeLayoutRules : public QObject {
    Q_OBJECT
private slots:
    void storedTextIsExact() {
        // Key order and spacing matter here, because the text is compared as a whole.
        QCOMPARE(HomeLayoutRules::toStorageValue({"recent", false, false}), QString(R"({"id":"recent","visible":false})"));
        QCOMPARE(HomeLayoutRules::toStorageValue({"screenMirroring", true, false}),
                 QString(R"({"id":"screenMirroring","visible":true})"));
    }

    void sections_data() {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<QStringList>("visible");
        const QStringList all{"library", "shortcuts", "apps", "recent", "albums", "artists"};
        QTest::newRow("empty store gives the defaults") << QStringList{} << all << all;
        // The stored order is kept although two of the hidden flags are ignored; recent may be
        // hidden and stays so. The missing shortcuts, albums and artists follow in default order.
        QTest::newRow("hiding library, shortcuts or apps does not stick")
            << QStringList{R"({"id":"library","visible":false})", R"({"id":"apps","visible":false})",
                           R"({"id":"recent","visible":false})"}
            << QStringList{"library", "apps", "recent", "shortcuts", "albums", "artists"}
            << QStringList{"library", "apps", "shortcuts", "albums", "artists"};
        // Other missing sections go to the end, but library goes to the front.
        QTest::newRow("a list without library puts it first")
            << QStringList{R"({"id":"artists","visible":true})", R"({"id":"recent","visible":true})"}
            << QStringList{"library", "artists", "recent", "shortcuts", "apps", "albums"} << QStringList{"library", "artists", "recent", "shortcuts", "apps", "albums"};
        // In turn: no JSON, an array instead of an object, an id in the wrong case, and a visible
        // flag that is text. Were either of the last two accepted, recent would be hidden or
        // moved.
        QTest::newRow("unreadable entries are skipped")
            << QStringList{"not json", "[1]", R"({"id":"Recent","visible":false})", R"({"id":"recent","visible":"false"})"}
            << all << all;
        // The later entry can't show recent again. Since library is stored this time, it keeps its
        // second place and is not moved to the front.
        QTest::newRow("the first of a duplicate wins")
            << QStringList{R"({"id":"recent","visible":false})", R"({"id":"recent","visible":true})",
                           R"({"id":"library","visible":true})"}
            << QStringList{"recent", "library", "shortcuts", "apps", "albums", "artists"}
            << QStringList{"library", "shortcuts", "apps", "albums", "artists"};
    }
    void sections() {
        QFETCH(QStringList, stored);
        const auto entries = HomeLayoutRules::sanitizeSections(stored);
        // QTEST compares with the column of the given name in the current row.
        QTEST(idsOf(entries), "order");
        QTEST(visibleOf(entries), "visible");
    }

    void shortcuts_data() {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<QStringList>("visible");
        // roomCalibration and remote are in the list but start hidden.
        QTest::newRow("defaults") << QStringList{}
                                  << QStringList{"favorite", "playlist", "files", "screenMirroring", "roomCalibration", "remote"}
                                  << QStringList{"favorite", "playlist", "files", "screenMirroring"};
        // An id that is not known is dropped. The stored flag shows remote although it is hidden
        // by default, while roomCalibration is added with its hidden default.
        QTest::newRow("playbackDisplay disappears")
            << QStringList{R"({"id":"playbackDisplay","visible":true})", R"({"id":"remote","visible":true})"}
            << QStringList{"remote", "favorite", "playlist", "files", "screenMirroring", "roomCalibration"}
            << QStringList{"remote", "favorite", "playlist", "files", "screenMirroring"};
        QStringList hidden;
        for (const QString& id : {"files", "favorite", "playlist", "screenMirroring", "roomCalibration", "remote"})
            hidden << QStringLiteral(R"({"id":"%1","visible":false})").arg(id);
        // At least one shortcut must show, so the first in stored order, files, is turned back on
        // against its own flag.
        QTest::newRow("all hidden: the first shows")
            << hidden << QStringList{"files", "favorite", "playlist", "screenMirroring", "roomCalibration", "remote"}
            << QStringList{"files"};
    }
    void shortcuts() {
        QFETCH(QStringList, stored);
        const auto entries = HomeLayoutRules::sanitizeShortcuts(stored);
        QTEST(idsOf(entries), "order");
        QTEST(visibleOf(entries), "visible");
    }

    void sectionsProvider() {
        QStringList saved;
        // The first function loads and the second saves; returning true reports that saving
        // worked.
        HomeSectionsProvider sections({[] { return QStringList{}; }, [&](const QStringList& l) { saved = l; return true; }});
        sections.initialize();
        // Attached after initialize(), so that loading is not counted as a change.
        QSignalSpy changes(&sections, &HomeLayoutListProvider::changed);
        QVERIFY(!sections.setVisible("library", false));
        QVERIFY(sections.setVisible("recent", false));
        // The whole list is saved on a change, and recent is fourth in the default order.
        QCOMPARE(saved.at(3), QString(R"({"id":"recent","visible":false})"));
        // Moving to the same place, from a negative index or past the last index, 5, is ignored
        // without a signal. The count of 1 below comes from hiding recent.
        for (const auto& [from, to] : {std::pair{2, 2}, std::pair{-1, 0}, std::pair{0, 6}}) sections.reorder(from, to);
        QCOMPARE(changes.size(), 1);
        // The target is the final position: library is taken out and ends up at index 5, behind
        // the other five.
        sections.reorder(0, 5);
        QCOMPARE(idsOf(sections.items()), (QStringList{"shortcuts", "apps", "recent", "albums", "artists", "library"}));
        QCOMPARE(saved.last(), QString(R"({"id":"library","visible":true})"));
    }

    void shortcutsKeepOneVisible() {
        // The two shortcuts not stored, roomCalibration and remote, are added hidden, which leaves
        // files as the only visible one.
        HomeShortcutsProvider shortcuts(
            {[] { return QStringList{R"({"id":"files","visible":true})", R"({"id":"favorite","visible":false})",
                                     R"({"id":"playlist","visible":false})", R"({"id":"screenMirroring","visible":false})"}; },
             [](const QStringList&) { return true; }});
        shortcuts.initialize();
        QCOMPARE(shortcuts.visibleIds(), QStringList{"files"});
        // Hiding the last visible shortcut is refused, and the list stays as it was.
        QVERIFY(!shortcuts.setVisible("files", false));
        QCOMPARE(shortcuts.visibleIds(), QStringList{"files"});
        QVERIFY(shortcuts.setVisible("remote", true));
        // The same call succeeds now, because remote is visible and would remain.
        QVERIFY(shortcuts.setVisible("files", false));
        QCOMPARE(shortcuts.visibleIds(), QStringList{"remote"});
        QVERIFY(shortcuts.setVisible("nothing", false));  // unknown ids change nothing, but are no refusal
    }
};

QTEST_GUILESS_MAIN(TestHomeLayoutRules)
#include "tst_home_layout_rules.moc"
