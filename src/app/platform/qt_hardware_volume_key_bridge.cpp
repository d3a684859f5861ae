/*
 * Watches the application's events for volume key presses. handle() stores the two flags sent over
 * the channel, and eventFilter() reads them at each press to choose between passing the key on and
 * reporting it through platformCall. Both flags start false, so keys pass until a call enables
 * handling.
 */
#include "platform/qt_hardware_volume_key_bridge.h"
#include <QGuiApplication>
#include <QKeyEvent>
#include <QVariantMap>

QtHardwareVolumeKeyBridge::QtHardwareVolumeKeyBridge(QObject* parent) : QObject(parent) {
    if (qGuiApp) qGuiApp->installEventFilter(this);
}

QtHardwareVolumeKeyBridge::~QtHardwareVolumeKeyBridge() {
    if (qGuiApp) qGuiApp->removeEventFilter(this);
}

MethodResult QtHardwareVolumeKeyBridge::handle(const QString& method, const QVariant& arguments) {
    if (method != u"setHardwareVolumeHandling") return MethodResult::notImplemented();
    const QVariantMap args = arguments.toMap();
    m_enabled = args.value(QStringLiteral("enabled")).toBool();
    // Ready implies enabled: enabled false with adjustmentReady true stores false. A missing
    // argument also reads as false.
    m_ready = m_enabled && args.value(QStringLiteral("adjustmentReady")).toBool();
    return MethodResult::success();
}

bool QtHardwareVolumeKeyBridge::eventFilter(QObject* watched, QEvent* event) {
    // Key releases pass even while handling is enabled; only presses are taken.
    if (event->type() != QEvent::KeyPress || !m_enabled) return QObject::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_VolumeUp && key != Qt::Key_VolumeDown) return QObject::eventFilter(watched, event);
    // Only the active window's keys; the application sees each key once, at its window.
    if (QGuiApplication::applicationState() != Qt::ApplicationActive || !watched->isWindowType()) return false;
    emit platformCall(QStringLiteral("onHardwareVolumeChanged"),
                      QVariantMap{{"direction", key == Qt::Key_VolumeUp ? "up" : "down"},
                                  {"adjustmentReadyAtDispatch", m_ready}});
    // Returning true ends delivery, so the window never receives the press.
    return true;
}
#include "moc_qt_hardware_volume_key_bridge.cpp"
