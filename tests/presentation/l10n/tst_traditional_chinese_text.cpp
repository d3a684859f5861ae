/*
 * Runs each row's source text through the converter for HK, TW and lower-case hk, and compares the
 * results with the row's two expected forms. Qt Test calls converts() once per row of
 * converts_data(), so the values of a row must keep the column order.
 */
#include "presentation/l10n/traditional_chinese_text.h"
#include <QTest>

class TestTraditionalChineseText : public QObject {
    Q_OBJECT
private slots:
    void converts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("hongKong");
        QTest::addColumn<QString>("taiwan");
        QTest::newRow("empty") << QString() << QString() << QString();
        QTest::newRow("Taiwan wording") << u"保存"_qs << u"保存"_qs << u"儲存"_qs;
        // The leading blank makes this a different text from 保存 above, so Taiwan gets plain
        // character conversion and not 儲存.
        QTest::newRow("not a key: characters only") << u" 保存"_qs << u" 保存"_qs << u" 保存"_qs;
        QTest::newRow("wording only for known literals") << u"设备列表"_qs << u"設備列表"_qs << u"設備列表"_qs;
        QTest::newRow("regional character") << u"里"_qs << u"裏"_qs << u"裡"_qs;
        QTest::newRow("Taiwan-only entry") << u"台"_qs << u"台"_qs << u"臺"_qs;
        QTest::newRow("Hong Kong-only entry") << u"臺"_qs << u"台"_qs << u"臺"_qs;
        QTest::newRow("幺") << u"幺"_qs << u"幺"_qs << u"么"_qs;
        // A converted character is not converted again: 苎 becomes 苧 and must stay so.
        QTest::newRow("single pass") << u"苎"_qs << u"苧"_qs << u"苧"_qs;
        // One UTF-16 unit becomes a surrogate pair, so the result is longer than the input: 1 unit
        // in, 2 out.
        QTest::newRow("outside the BMP") << u"\u34C6"_qs << u"\U000205E3"_qs << u"\U000205E3"_qs;
        QTest::newRow("kept characters") << u"面只系才注松"_qs << u"面只系才注松"_qs << u"面只系才注松"_qs;
        QTest::newRow("phrase") << u"发送启动指令失败，请检查网络连接"_qs << u"發送啓動指令失敗，請檢查網絡連接"_qs
                                << u"傳送啟動指令失敗，請檢查網路連線"_qs;
        QTest::newRow("both regions' word") << u"每周热门100首"_qs << u"每週熱門100首"_qs << u"每週熱門100首"_qs;
        QTest::newRow("longest word first") << u"用户名"_qs << u"用户名"_qs << u"使用者名稱"_qs;
        QTest::newRow("passes through") << u"a1,\n\U0001F600"_qs + QChar(0xDC00) << u"a1,\n\U0001F600"_qs + QChar(0xDC00)
                                        << u"a1,\n\U0001F600"_qs + QChar(0xDC00);
    }
    void converts() {
        QFETCH(QString, text);
        QFETCH(QString, hongKong);
        QFETCH(QString, taiwan);
        QCOMPARE(translateGeneratedTraditionalChineseText(text, u"HK"), hongKong);
        QCOMPARE(translateGeneratedTraditionalChineseText(text, u"TW"), taiwan);
        QCOMPARE(translateGeneratedTraditionalChineseText(text, u"hk"), taiwan);  // anything but "HK" is Taiwan
    }
};

QTEST_GUILESS_MAIN(TestTraditionalChineseText)
#include "tst_traditional_chinese_text.moc"
