/*
 * Keeps the free rotation setting and tells whether the screen counts as a tablet. initialize()
 * reads the stored choice into memory, and setAutoRotate() writes the store first and changes
 * memory only once that worked, so the two stay in step. The tablet test is a replaceable function
 * and is asked anew on each call.
 */
#include "providers/app_orientation_mode.h"
#include "my_app.h"
#include "platform/preferences_plugin.h"
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include "core/log/log_categories.h"

namespace {
const QString kAutoRotateKey = QStringLiteral("auto_rotate_tablet");
}

AppOrientationMode::AppOrientationMode(PreferencesPlugin& store, std::function<bool()> isTablet,
                                       PreferenceWriteFeedback::Tell tell, QObject* parent)
    : QObject(parent), m_store(store), m_tell(std::move(tell)),
      m_isTablet(isTablet ? std::move(isTablet) : &firstWindowIsTablet) {}

bool AppOrientationMode::isTabletSize(const QSizeF& logicalSize) {
    // The shorter side is used so that turning the screen does not change the answer: 1280x800 and
    // 800x1280 both pass with 800, while 1280x580 does not.
    return std::min(logicalSize.width(), logicalSize.height()) >= kTabletShortestSide;
}

bool AppOrientationMode::firstWindowIsTablet() {
    const auto windows = QGuiApplication::topLevelWindows();
    // Before the first window exists, or while it has no screen, the answer is no.
    if (windows.isEmpty() || !windows.first()->screen()) return false;
    return isTabletSize(windows.first()->screen()->size());  // QScreen sizes are logical already
}

bool AppOrientationMode::platformHoldsOrientation() {
    const QString platform = QGuiApplication::platformName();
    return platform == u"android" || platform == u"ios";
}

Qt::ScreenOrientations AppOrientationMode::orientations(bool autoRotate, bool tablet) {
    if (autoRotate && tablet) return {};
    return Qt::PortraitOrientation | Qt::InvertedPortraitOrientation;
}

void AppOrientationMode::initialize() {
    // Off a tablet the store is not read, and the setting stays as it was.
    if (m_isTablet()) {
        const QVariant stored = m_store.value(kAutoRotateKey);
        // Only a stored bool is accepted: the text "true" counts as off and is logged, while a
        // missing value is off without a log line.
        const bool value = stored.typeId() == QMetaType::Bool && stored.toBool();
        if (stored.isValid() && stored.typeId() != QMetaType::Bool)
            qCDebug(lcUi).noquote() << "[AppOrientationMode] Could not load orientation preference: invalid stored value";
        if (value != m_autoRotate) {
            m_autoRotate = value;
            emit isAutoRotateChanged();
        }
    }
    restore();
}

void AppOrientationMode::restore() {
    // A desktop window manager decides the window's shape; nothing to apply.
    Q_UNUSED(orientations(m_autoRotate, m_isTablet()));
}

void AppOrientationMode::setAutoRotate(bool value) {
    // Off a tablet the call does nothing, so a choice stored earlier is not overwritten.
    if (!m_isTablet()) return;
    if (!PreferenceWriteFeedback::write(m_store, kAutoRotateKey, value, m_tell)) {
        emit isAutoRotateChanged();  // the switch goes back to the stored value
        return;
    }
    if (value != m_autoRotate) {
        m_autoRotate = value;
        emit isAutoRotateChanged();
    }
}

AppOrientationMode* AppOrientationMode::create(QQmlEngine*, QJSEngine*) { return MyApp::forQml(&MyApp::orientationMode); }
#include "moc_app_orientation_mode.cpp"
