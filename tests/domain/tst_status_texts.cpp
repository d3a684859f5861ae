/*
 * Checks that status codes, error codes and quality values turn into the right user-visible text,
 * and that genre and manual lookups find the right entry. Expected texts mostly come from the same
 * lookupS() tables the code under test receives, so rewording a translation does not break these
 * tests. What they pin is which text is chosen, which arguments fill it and which fallback applies
 * when an argument or code is missing.
 */
#include "app_localizations.h"
#include "core/common/app_constants.h"
#include "domain/device/device_status_message_data.h"
#include "domain/library/genre_category_definition.h"
#include "presentation/l10n/status_text_localization.h"
#include "data/services/support/mobile_support_error.h"
#include <QTest>
#include <numeric>

namespace {
QList<int> statusRange(int from, int count) {
    QList<int> out(count);
    std::iota(out.begin(), out.end(), from);
    return out;
}
}  // namespace

class TestStatusTexts : public QObject {
    Q_OBJECT
private slots:
    void showsDeviceStatusMessages() {
        const S en = lookupS("en");
        using M = DeviceStatusMessage;
        // With no arguments given, the missing count is shown as 0.
        QCOMPARE(DeviceStatusMessageData{M::scanningDevicesWithCount}.toLocalizedString(en),
                 en.deviceScanningDevicesWithCount(0));
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE((DeviceStatusMessageData{M::targetDeviceNotFoundWithCount, QVariantMap{{"count", 3}}}.toLocalizedString(en)),
                 en.deviceTargetDeviceNotFoundWithCount(3));
        // The comparison above would also pass if the translation dropped its number, so the digit
        // is looked for separately.
        QVERIFY(en.deviceTargetDeviceNotFoundWithCount(3).contains(u'3'));
        const QString searching = en.deviceTargetDeviceSearching();
        QCOMPARE(DeviceStatusMessageData{M::targetDeviceSearching}.toLocalizedString(en), searching);
        const QString withTime =
            DeviceStatusMessageData{M::targetDeviceSearching, QVariantMap{{"remainingSeconds", 12}}}.toLocalizedString(en);
        // One status has two forms: with remainingSeconds present, the plain text becomes the
        // first argument of the longer one, followed by 12.
        QCOMPARE(withTime, en.deviceTargetDeviceSearchingWithTime(searching, 12));
        QVERIFY(withTime.startsWith(searching) && withTime.contains(QLatin1String("12")));
        QCOMPARE(DeviceStatusMessageData{M::deviceNetworkUnreachable}.toLocalizedString(en), en.deviceNetworkUnreachable());
    }

    void statusDataComparesByValue() {
        using M = DeviceStatusMessage;
        // The two maps are filled in different ways, so x and y are equal only if the map contents
        // are compared.
        QVariantMap a{{"count", 2}};
        QVariantMap b;
        b.insert("count", 2);
        const DeviceStatusMessageData x{M::scanningDevicesWithCount, a};
        const DeviceStatusMessageData y{M::scanningDevicesWithCount, b};
        QCOMPARE(x, y);
        QCOMPARE(qHash(x), qHash(y));
        QVERIFY(!(x == DeviceStatusMessageData{M::scanningDevicesWithCount}));
        // These two values are unequal and still must share a hash, so the arguments make no
        // difference to it here. That is legal, since only equal values are required to hash
        // alike.
        QCOMPARE(qHash(x), qHash(DeviceStatusMessageData{M::scanningDevicesWithCount}));
        QVERIFY(!(x == DeviceStatusMessageData{M::scanningDevicesWithCount, QVariantMap{{"count", 3}}}));
    }

    void showsConnectionQualityAndSupportTexts() {
        const S zh = lookupS("zh");
        using namespace StatusTextLocalization;
        QCOMPARE(webSocketStatusText(zh, WebSocketConnectionStatus::reconnecting), zh.deviceReconnecting());
        // The counter is appended only when attempt numbers are passed, here 2 of 5.
        QCOMPARE(webSocketStatusText(zh, WebSocketConnectionStatus::reconnecting, 2, 5), zh.deviceReconnecting() + " (2/5)");
        QCOMPARE(webSocketStatusText(zh, WebSocketConnectionStatus::disconnected), zh.deviceNotConnected());
        QCOMPARE(webSocketStatusText(zh, WebSocketConnectionStatus::failed), zh.connectionFailed());
        QCOMPARE(musicAudioQualityText(zh, MusicAudioQuality::lossless), zh.uiLossless());
        // An unknown quality shows a fixed "--" instead of a translated word.
        QCOMPARE(musicAudioQualityText(zh, MusicAudioQuality::unknown), "--");
        // Without a wait time in the error the text falls back to 60; the next check passes 5 and
        // expects 5.
        QCOMPARE(mobileSupportErrorText(zh, MobileSupportError("x", QString("rate_limited"))), zh.feedbackRetryAfter(60));
        QCOMPARE(mobileSupportErrorText(zh, MobileSupportError("x", QString("rate_limited"), 5)), zh.feedbackRetryAfter(5));
        QCOMPARE(mobileSupportErrorText(zh, MobileSupportError("x", QString("device_not_found"))), zh.feedbackDeviceInvalid());
        QCOMPARE(mobileSupportErrorText(zh, MobileSupportError("x", QString("ip_rate_limited"))), zh.feedbackNetworkRateLimit());
        // An error without a code gets the general failure text.
        QCOMPARE(mobileSupportErrorText(zh, MobileSupportError("x")), zh.feedbackRequestFailed());
    }

    void findsGenresAndManuals() {
        // An exact count, so adding or removing a built-in genre means changing this number too.
        QCOMPARE(GenreCategoryDefinition::builtIn().size(), 14);
        QVERIFY(!findGenreCategoryDefinition("pop"));
        const auto rb = findGenreCategoryDefinition("R&B/Soul");
        // A failed QVERIFY leaves the test function, so rb is never dereferenced empty below.
        QVERIFY(rb);
        QCOMPARE(rb->iconAsset, "assets/images/icon_rb.png");
        QCOMPARE(rb->detailAsset, "assets/images/icon_rb_detail.png");
        QCOMPARE(findGenreCategoryDefinition("Reggae")->displayName, "雷鬼音乐");
        // Region and letter case do not matter: "zh_TW" and "ZH" both lead to the Chinese manual,
        // while "ja" falls back to the English one.
        QCOMPARE(AppConstants::manualUrlForLanguageCode("zh_TW"), AppConstants::kChineseManualUrl);
        QCOMPARE(AppConstants::manualUrlForLanguageCode("ZH"), AppConstants::kChineseManualUrl);
        QCOMPARE(AppConstants::manualUrlForLanguageCode("ja"), AppConstants::kEnglishManualUrl);
    }
};

QTEST_GUILESS_MAIN(TestStatusTexts)
#include "tst_status_texts.moc"
