#pragma once
#include "app_export.h"
#include <QObject>
#include <QStringList>
#include <qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The registered streaming services' window-wide QML (their sheets opened
// from any screen), which the window loads once.
class APP_EXPORT StreamingWindowOverlays : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QStringList sources READ sources CONSTANT)

public:
    explicit StreamingWindowOverlays(QStringList sources, QObject* parent = nullptr)
        : QObject(parent), m_sources(std::move(sources)) {}
    static StreamingWindowOverlays* create(QQmlEngine*, QJSEngine*);
    QStringList sources() const { return m_sources; }

private:
    QStringList m_sources;
};
