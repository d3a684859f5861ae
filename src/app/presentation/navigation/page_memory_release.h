#pragma once
#include "app_export.h"
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <qqmlregistration.h>

class QQmlEngine;

// Held by a pushed page's route: counts the page open while it lives and,
// when it goes, asks for the freed-memory hand-back with its engine's trim.
class APP_EXPORT PageMemoryRelease : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

public:
    using QObject::QObject;
    ~PageMemoryRelease() override;

    void classBegin() override {}
    void componentComplete() override;

private:
    QPointer<QQmlEngine> m_engine;
    bool m_counted = false;
};
