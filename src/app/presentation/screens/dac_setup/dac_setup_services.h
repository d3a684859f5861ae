#pragma once
#include "app_export.h"
#include <QObject>
#include <qqmlregistration.h>

class BleCentral;
class DacSetupHandOver;
class QJSEngine;
class QQmlEngine;

// What the DAC set-up pages use: the Bluetooth LE central and the LAN side
// of the hand-over. The root builds one over the real pieces (QML
// takes it from create()); screen tests build one over fakes.
class APP_EXPORT DacSetupServices : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    DacSetupServices(BleCentral& central, DacSetupHandOver& handOver, QObject* parent = nullptr);
    static DacSetupServices* create(QQmlEngine*, QJSEngine*);

    BleCentral& central() const { return m_central; }
    DacSetupHandOver& handOver() const { return m_handOver; }

private:
    BleCentral& m_central;
    DacSetupHandOver& m_handOver;
};
