/*
 * Reads the player's time zone from its settings reply and drops the China-only apps from a list
 * when that zone is not one of the known Greater China ones. The reader yields optional texts,
 * which the caller turns into the strings the other checks take. The filter does not ask whether
 * the zone is resolved: with two empty strings it hides the apps, so a caller that wants to wait
 * for the zone asks hasResolvedDeviceTimeZone first.
 */
#include "domain/streaming/streaming_app_region_policy.h"
#include <QJsonValue>
#include <QSet>

namespace {

const QSet<QString>& greaterChinaZoneIds() {
    static const QSet<QString> s{"Asia/Shanghai", "Asia/Hong_Kong", "Asia/Taipei", "Asia/Urumqi"};
    return s;
}

// Accepts text, numbers and booleans, so a zone sent as the number 8 becomes "8". Null, a missing
// key, an object, an array or blank text gives none.
std::optional<QString> regionZoneText(const QJsonValue& v) {
    QString t;
    if (v.isString()) t = v.toString();
    else if (v.isDouble()) t = QString::number(v.toDouble(), 'g', 17);
    else if (v.isBool()) t = v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    t = t.trimmed();
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

}  // namespace

StreamingAppRegionPolicy::DeviceTimeZone StreamingAppRegionPolicy::readDeviceTimeZoneFromSettingsResponse(
    const QJsonObject& reply) {
    const QJsonValue data = reply.value(QLatin1String("data"));
    if (!data.isObject()) return {};
    const QJsonValue common = data.toObject().value(QLatin1String("common"));
    if (!common.isObject()) return {};
    const QJsonObject c = common.toObject();
    return {regionZoneText(c.value(QLatin1String("time_zone"))), regionZoneText(c.value(QLatin1String("time_zone_id")))};
}

bool StreamingAppRegionPolicy::isGreaterChinaTimeZone(const QString& timeZone, const QString& timeZoneId) {
    if (greaterChinaZoneIds().contains(timeZoneId.trimmed())) return true;
    const QString z = timeZone.trimmed();
    if (z.isEmpty()) return false;
    static const QSet<QString> names{"上海", "香港", "台北", "乌鲁木齐", "中国标准时间", "Shanghai", "Hong Kong", "Taipei", "Urumqi"};
    // The zone field may hold either an id or a city name, so it is checked against both sets.
    return greaterChinaZoneIds().contains(z) || names.contains(z);
}

bool StreamingAppRegionPolicy::hasResolvedDeviceTimeZone(const QString& timeZone, const QString& timeZoneId) {
    const auto known = [](const QString& v) { return !v.trimmed().isEmpty() && v.trimmed() != u"未知"; };
    // One known field is enough; "未知" counts as unknown just like blank text.
    return known(timeZoneId) || known(timeZone);
}

QList<StreamingApp> StreamingAppRegionPolicy::filterForDeviceTimeZone(const QList<StreamingApp>& apps,
                                                                      const QString& timeZone,
                                                                      const QString& timeZoneId,
                                                                      const QStringList& serviceApps) {
    if (isGreaterChinaTimeZone(timeZone, timeZoneId)) return apps;
    static const QSet<QString> chinaOnly{"酷我音乐", "华为音乐", "喜马拉雅", "Viper HiFi", "VIPER HIFI", "汽水音乐",
                                         "小宇宙", "百度网盘", "阿里云盘", "夸克网盘", "115网盘", "芒果TV",
                                         "腾讯视频", "哔哩哔哩", "爱奇艺", "优酷"};
    QList<StreamingApp> out;
    for (const auto& app : apps) {
        // Only the comparison uses the trimmed name; a kept app is appended unchanged and the
        // order stays. Entries of `serviceApps` must come without outer spaces to match.
        const QString name = app.appName.trimmed();
        if (!chinaOnly.contains(name) && !serviceApps.contains(name)) out.append(app);
    }
    return out;
}
