#pragma once
#include "app_export.h"
#include <QObject>

// The system's warnings that memory runs low, as NetEase's pages hear them.
// The desktop sends none; a port with such notices (or a test) raises one.
class APP_EXPORT NetEaseMemoryWarnings : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    void raise() { emit memoryLow(); }

signals:
    void memoryLow();
};
