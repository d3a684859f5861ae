/*
 * Turns device settings and a locale into groups of time zones and the options of one active
 * group. A change of settings or locale rebuilds the groups and emits changed(); the getters then
 * work out the active group and its options afresh on each read.
 */
#include "presentation/widgets/time_zone_selector_controller.h"
#include "domain/settings/time_zone_settings_utils.h"
#include <QJsonObject>
#include <QLocale>

void TimeZoneSelectorController::setCommonSettings(const QVariantMap& settings) {
    m_settingsMap = settings;
    // An empty map means no settings are known, and it is not parsed.
    m_settings = settings.isEmpty() ? std::nullopt
                                    : DeviceCommonSettings::tryFromJson(QJsonObject::fromVariantMap(settings));
    rebuild();
}

void TimeZoneSelectorController::setLocaleName(const QString& name) {
    if (name == m_localeName) return;
    m_localeName = name;
    rebuild();
}

void TimeZoneSelectorController::open(const QVariantMap& settings) {
    // Cleared before the rebuild, so that listeners of changed() already see the initial group
    // rather than an earlier pick.
    m_pickedKey.clear();
    setCommonSettings(settings);
}

void TimeZoneSelectorController::pickGroup(const QString& key) {
    m_pickedKey = key;
    emit changed();
}

void TimeZoneSelectorController::rebuild() {
    // Without a name, QLocale's default locale is used.
    const QLocale locale = m_localeName.isEmpty() ? QLocale() : QLocale(m_localeName);
    m_groups = TimeZoneSettingsUtils::buildGroups(m_settings, locale);
    emit changed();
}

QVariantList TimeZoneSelectorController::groups() const {
    QVariantList out;
    for (const auto& group : m_groups) out.append(QVariantMap{{"key", group.key}, {"title", group.label}});
    return out;
}

QString TimeZoneSelectorController::activeKey() const {
    // A pick counts only while its group exists. If a rebuild drops that group the initial one
    // shows, and the pick applies again should the group return.
    for (const auto& group : m_groups)
        if (!m_pickedKey.isEmpty() && group.key == m_pickedKey) return m_pickedKey;
    return TimeZoneSettingsUtils::initialGroupKey(m_settings, m_groups);
}

QList<TimeZoneOption> TimeZoneSelectorController::shownOptions() const {
    const QString key = activeKey();
    for (const auto& group : m_groups)
        if (group.key == key) return group.options;
    return {};
}

QVariantList TimeZoneSelectorController::options() const {
    QVariantList out;
    for (const auto& option : shownOptions())
        out.append(QVariantMap{{"label", option.displayLabel},
                               {"value", option.rawValue},
                               {"zoneId", option.timeZoneId.value_or(QString())},
                               {"isCurrent", TimeZoneSettingsUtils::matchesCurrent(option, m_settings)}});
    return out;
}

// The index refers to the rows options() gives at this moment, as both walk shownOptions() in the
// same order.
void TimeZoneSelectorController::choose(int index) {
    // A copy of the list, so the option stays valid even if a listener of optionChosen() rebuilds
    // the groups.
    const auto rows = shownOptions();
    if (index < 0 || index >= rows.size()) return;
    const auto& option = rows.at(index);
    emit optionChosen(option.rawValue, option.displayLabel, option.timeZoneId.value_or(QString()));
}
#include "moc_time_zone_selector_controller.cpp"
