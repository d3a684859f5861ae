/*
 * Holds the one reduced-motion flag that C++ and QML share, and signals only real changes to it.
 */
#include "presentation/widgets/motion_preference.h"
#include "core/log/log_categories.h"
#include <QDebug>
#include <QJSEngine>

MotionPreference& MotionPreference::instance() {
    static MotionPreference preference(nullptr);
    return preference;
}

MotionPreference* MotionPreference::create(QQmlEngine*, QJSEngine*) {
    MotionPreference* preference = &instance();
    // Without this the QML engine could take ownership and try to delete a function-local static.
    QJSEngine::setObjectOwnership(preference, QJSEngine::CppOwnership);
    return preference;
}

void MotionPreference::setReducedMotion(bool reduced) {
    if (m_reduced == reduced) return;
    m_reduced = reduced;
    qCDebug(lcUi).noquote() << "[MotionPreference] reduced motion" << (reduced ? "on" : "off");
    emit reducedMotionChanged();
}
#include "moc_motion_preference.cpp"
