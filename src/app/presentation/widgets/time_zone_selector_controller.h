#pragma once
#include "app_export.h"
#include "domain/settings/time_zone_option_group.h"
#include "data/models/device/device_common_settings.h"
#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <optional>
#include <qqmlregistration.h>

// The time-zone sheet's state: the player's zones grouped into chips, the
// group on show and the rows of that group. It only reports the choice; the
// sheet's caller decides what is sent to the player.
class APP_EXPORT TimeZoneSelectorController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The common settings record as JSON; an empty map means none were read.
    Q_PROPERTY(QVariantMap commonSettings READ commonSettings WRITE setCommonSettings NOTIFY changed)
    // Empty: the app's default locale.
    Q_PROPERTY(QString localeName READ localeName WRITE setLocaleName NOTIFY changed)
    Q_PROPERTY(QVariantList groups READ groups NOTIFY changed)    // {key, title}
    Q_PROPERTY(QString activeKey READ activeKey NOTIFY changed)
    Q_PROPERTY(QVariantList options READ options NOTIFY changed)  // {label, value, zoneId, isCurrent}
    Q_PROPERTY(bool showsChips READ showsChips NOTIFY changed)

public:
    using QObject::QObject;

    QVariantMap commonSettings() const { return m_settingsMap; }
    void setCommonSettings(const QVariantMap& settings);
    QString localeName() const { return m_localeName; }
    void setLocaleName(const QString& name);

    QVariantList groups() const;
    QString activeKey() const;
    QVariantList options() const;
    bool showsChips() const { return m_groups.size() > 1; }

    // A fresh opening: forgets the picked chip so the sheet starts on the current zone's group.
    Q_INVOKABLE void open(const QVariantMap& settings);
    Q_INVOKABLE void pickGroup(const QString& key);
    // Regroups from the kept record (a locale or theme change); the picked chip stays while its group exists.
    Q_INVOKABLE void rebuild();
    Q_INVOKABLE void choose(int index);

signals:
    void changed();
    void optionChosen(const QString& value, const QString& label, const QString& zoneId);

private:
    QList<TimeZoneOption> shownOptions() const;

    QVariantMap m_settingsMap;
    std::optional<DeviceCommonSettings> m_settings;
    QString m_localeName;
    QString m_pickedKey;
    QList<TimeZoneOptionGroup> m_groups;
};
