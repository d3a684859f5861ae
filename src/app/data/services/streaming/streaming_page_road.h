#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include "data/services/streaming/streaming_page_request.h"
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// How a service's own code opens one of its pages: it names the route and the
// tab shell pushes it, so the page goes through the route table like any other.
class APP_EXPORT StreamingPageRoad : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // Not default-constructible, so QML takes the registry's road from create() rather than making its own.
    explicit StreamingPageRoad(QObject* parent) : QObject(parent) {}
    static StreamingPageRoad* create(QQmlEngine*, QJSEngine*);

    // A blank route opens nothing and says so.
    Outcome<> open(const StreamingPageRequest& request);

signals:
    void pageRequested(QObject* context, const QString& route, const QVariantMap& properties);
};
