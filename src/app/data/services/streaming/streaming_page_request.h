#pragma once
#include "app_export.h"
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

// One of a service's pages, by its route name, and the item that asked for it
// (a sheet or page: the page opens in that item's navigator; none: the
// current tab's).
struct APP_EXPORT StreamingPageRequest {
    QString route;
    QVariantMap properties;
    QPointer<QObject> context;
};
