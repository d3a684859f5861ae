#pragma once
#include "app_export.h"
#include <QList>
#include <QString>

// Icons and display names of the apps the player reports, by the exact name it
// reports. The streaming services' own apps are not in the shared table: the
// caller hands in the rows the services give (StreamingEntry::appRows).
class APP_EXPORT StreamingAppMapper {
public:
    // One app of the table.
    struct Row {
        QString name;  // exactly as the player reports it
        QString icon;  // an asset path
        QString displayName;
        QString englishName;  // empty: displayName everywhere
        bool operator==(const Row&) const = default;
    };

    static const QString kDefaultIcon;

    static QString getStreamAppIcon(const QString& name, const QList<Row>& serviceRows);
    static QString getNetfileAppIcon(const QString& name);
    // `languageCode` of the shown locale: "zh…" shows the Chinese names.
    static QString getStreamAppDisplayName(const QString& name, const QString& languageCode, const QList<Row>& serviceRows);
    static QString getNetfileAppDisplayName(const QString& name, const QString& languageCode);
    static bool isKnownVideoApp(const QString& name);
};
