#pragma once
#include <QMetaType>
#include <QString>

// A route the device's firmware lacks (it answered 404 or 405).
struct HttpApiCompatibilityEvent {
    QString method;  // upper case
    QString path;    // "/" when the request had none
    int statusCode = 0;
};
Q_DECLARE_METATYPE(HttpApiCompatibilityEvent)
