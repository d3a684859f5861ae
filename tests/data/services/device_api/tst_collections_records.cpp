/*
 * Feeds small JSON replies to ExternalFavoriteReply and checks which favourite state it settles on
 * for the collect value of the request. Acceptance is judged first; an accepted reply without a
 * usable state then falls back to what was requested.
 */
#include "data/services/device_api/collections_records.h"
#include <QJsonDocument>
#include <QtTest>

class TstCollectionsRecords : public QObject {
    Q_OBJECT
private slots:
    // -1 stands for a refusal.
    void externalFavoriteState_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("collect");
        QTest::addColumn<int>("state");
        QTest::newRow("code 1, state reported") << QByteArray(R"({"code":1,"isFavorite":false})") << 1 << 0;
        // The blanks around the digit are ignored, and the missing state is taken from the
        // request.
        QTest::newRow("code 1 as text") << QByteArray(R"({"code":" 1 "})") << 1 << 1;
        QTest::newRow("200 does not count") << QByteArray(R"({"code":200,"isFavorite":true})") << 1 << -1;
        QTest::newRow("success flag, state as number") << QByteArray(R"({"success":true,"collect":0})") << 1 << 0;
        QTest::newRow("data flag, no state: the request's") << QByteArray(R"({"data":true})") << 0 << 0;
        // The reply's own collect beats the request's 0, so the result is 1.
        QTest::newRow("null state falls back to collect") << QByteArray(R"({"code":1,"isFavorite":null,"collect":true})") << 0 << 1;
        QTest::newRow("state as text is none") << QByteArray(R"({"code":1,"isFavorite":"true"})") << 0 << 0;
    }
    void externalFavoriteState() {
        QFETCH(QByteArray, reply);
        QFETCH(int, collect);
        QFETCH(int, state);
        const std::optional<bool> judged = ExternalFavoriteReply::fromReply(QJsonDocument::fromJson(reply).object()).stateFor(collect);
        // Folds the optional into one number: no value gives -1, false gives 0 and true gives 1.
        QCOMPARE(judged ? int(*judged) : -1, state);
    }
};

QTEST_MAIN(TstCollectionsRecords)
#include "tst_collections_records.moc"
