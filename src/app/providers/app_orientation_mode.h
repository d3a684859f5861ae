#pragma once
#include "app_export.h"
#include "providers/preference_write_feedback.h"
#include <QObject>
#include <QSizeF>
#include <functional>
#include <qqmlregistration.h>

class PreferencesPlugin;
class QJSEngine;
class QQmlEngine;

// Free rotation on tablet-sized screens ("auto_rotate_tablet"). A desktop
// window has no orientation to lock, so applying it changes nothing there;
// the setting is still kept for the settings page.
class APP_EXPORT AppOrientationMode : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool isAutoRotate READ isAutoRotate NOTIFY isAutoRotateChanged)
    // Read once per page: the first screen does not change size under a page.
    Q_PROPERTY(bool isTablet READ isTablet CONSTANT)
    // Whether the settings offer the switch: on a tablet whose platform lets
    // an app hold its orientation, never in a desktop window.
    Q_PROPERTY(bool offered READ offered CONSTANT)

public:
    static constexpr double kTabletShortestSide = 600.0;

    // `isTablet` answers for the current screen (the first window's by default).
    // `tell`: how the user hears that a choice was not stored.
    explicit AppOrientationMode(PreferencesPlugin& store, std::function<bool()> isTablet = {},
                                PreferenceWriteFeedback::Tell tell = {}, QObject* parent = nullptr);
    static AppOrientationMode* create(QQmlEngine*, QJSEngine*);

    bool isAutoRotate() const { return m_autoRotate; }
    bool isTablet() const { return m_isTablet(); }
    bool offered() const { return platformHoldsOrientation() && m_isTablet(); }
    // Mobile platforms let an app choose its orientations; a desktop window
    // manager decides the window's shape itself.
    static bool platformHoldsOrientation();
    // A screen is tablet-sized when its shortest side is 600 logical pixels or more.
    static bool isTabletSize(const QSizeF& logicalSize);
    static bool firstWindowIsTablet();
    // Allowed orientations: any (empty) for free rotation on a tablet, else portrait.
    static Qt::ScreenOrientations orientations(bool autoRotate, bool tablet);

    void initialize();
    void restore();
    Q_INVOKABLE void setAutoRotate(bool value);

signals:
    void isAutoRotateChanged();

private:
    PreferencesPlugin& m_store;
    PreferenceWriteFeedback::Tell m_tell;
    std::function<bool()> m_isTablet;
    bool m_autoRotate = false;
};
