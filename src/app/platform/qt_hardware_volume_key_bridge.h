#pragma once
#include "app_export.h"
#include "platform/method_channel.h"
#include <QObject>

// The hardware volume keys as Qt delivers them to the active window. While
// the app has asked to handle them ("setHardwareVolumeHandling" enabled), each
// Key_VolumeUp/Key_VolumeDown press is taken from the window and reported as
// "onHardwareVolumeChanged" with the readiness last received; otherwise the
// keys pass. A desktop that grabs them for its own mixer never delivers them.
class APP_EXPORT QtHardwareVolumeKeyBridge : public QObject {
    Q_OBJECT
public:
    explicit QtHardwareVolumeKeyBridge(QObject* parent = nullptr);
    ~QtHardwareVolumeKeyBridge() override;

    // The channel's native side.
    MethodResult handle(const QString& method, const QVariant& arguments);
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void platformCall(const QString& method, const QVariant& arguments);

private:
    bool m_enabled = false;
    bool m_ready = false;
};
