#pragma once
#include "app_export.h"
#include <QObject>
#include <qqmlregistration.h>

class PreferencesPlugin;

// The first-run add page: remembers that it was passed once, so the Devices
// tab's add action goes straight to the model selection afterwards.
class APP_EXPORT DeviceAddInitialController : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    static inline const QString kSeenKey = QStringLiteral("has_seen_device_add_initial");

    explicit DeviceAddInitialController(QObject* parent = nullptr);
    void setStore(PreferencesPlugin* store) { m_store = store; }

    Q_INVOKABLE void markSeen();
    Q_INVOKABLE bool hasSeen() const;

private:
    PreferencesPlugin* m_store = nullptr;
};
