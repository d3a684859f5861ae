/*
 * Turns a set-up error into display text in two steps: messageOf picks the raw message and
 * localizeMessage swaps a recognised Chinese fragment for the catalogue's text.
 */
#include "presentation/screens/dac_setup/ble_setup_error_text.h"
#include "app_localizations.h"
#include <QRegularExpression>

QString BleSetupErrorText::messageOf(const BleSetupError& error) {
    if (error.kind == BleSetupError::Kind::Fsapi) return error.message;
    // The pattern is anchored, so only a leading prefix goes: "TimeoutException: no answer"
    // becomes "no answer", while the same word later in the text stays.
    static const QRegularExpression prefix(QStringLiteral("^[A-Za-z]*Exception:\\s*"));
    QString text = error.text();
    return text.remove(prefix);
}

QString BleSetupErrorText::localizeMessage(const QString& message, const S& s) {
    const std::pair<const char16_t*, QString> table[] = {
        {u"设备未确认配网", s.deviceSetupConfirmRequiredRetry()},
        {u"WiFi接口启用失败", s.wifiInterfaceEnableFailed()},
        {u"WiFi密码写入失败", s.wifiPasswordWriteFailed()},
        {u"WiFi名称写入失败", s.wifiNameWriteFailed()},
        {u"网络配置提交失败", s.networkConfigCommitFailed()},
        {u"WiFi密码错误", s.wifiPasswordIncorrect()},
        {u"WiFi连接失败", s.wifiConnectionFailed()},
        {u"触发WiFi扫描失败", s.wifiScanStartFailed()},
        {u"FSAPI客户端未初始化", s.fsapiClientNotReady()},
        {u"设备未连接", s.deviceNotConnected()},
    };
    // The fragment may stand anywhere in the message, and the first match in table order wins;
    // details around it are dropped.
    for (const auto& [fragment, text] : table)
        if (message.contains(QStringView(fragment))) return text;
    return message;
}

QString BleSetupErrorText::localize(const BleSetupError& error, const S& s) {
    return localizeMessage(messageOf(error), s);
}
