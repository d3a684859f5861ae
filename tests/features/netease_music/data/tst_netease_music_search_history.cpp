#include "features/netease_music/data/netease_music_search_history.h"
#include "platform/preferences_plugin.h"
#include <QTemporaryDir>
#include <QTest>

class TestNeteaseMusicSearchHistory : public QObject {
    Q_OBJECT
private slots:
    void emptyStoreGivesNoKeywords() {
        PreferencesPlugin store;
        QVERIFY(NeteaseMusicSearchHistory(store).get().isEmpty());
    }

    void keywordsSurviveARestartUntilCleared() {
        QTemporaryDir dir;
        const QString file = dir.filePath("preferences.json");
        {
            PreferencesPlugin store(file);
            QVERIFY(NeteaseMusicSearchHistory(store).save({"jazz", "piano"}));
        }
        {
            PreferencesPlugin store(file);
            NeteaseMusicSearchHistory history(store);
            QCOMPARE(history.get(), (QStringList{"jazz", "piano"}));
            QVERIFY(history.clear());
        }
        PreferencesPlugin store(file);
        QVERIFY(NeteaseMusicSearchHistory(store).get().isEmpty());
    }

    void keywordsAreCleaned() {
        PreferencesPlugin store;
        NeteaseMusicSearchHistory history(store);
        QVERIFY(history.save({"  jazz ", "", "jazz", "piano"}));
        QCOMPARE(store.value("netease_search_recent_keywords").toStringList(), (QStringList{"jazz", "piano"}));
        QStringList thirteen;
        for (int i = 0; i < 13; ++i) thirteen.append(QString::number(i));
        QVERIFY(history.save(thirteen));
        QCOMPARE(history.get(), thirteen.mid(0, 12));
    }
};

QTEST_GUILESS_MAIN(TestNeteaseMusicSearchHistory)
#include "tst_netease_music_search_history.moc"
