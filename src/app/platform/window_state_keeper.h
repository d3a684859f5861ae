#pragma once
#include "app_export.h"
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QVariantMap>

class PreferencesPlugin;
class QWindow;

// The main window's restorable state: its normal (not maximised) geometry
// and whether it was maximised, kept in the preference store and given back
// to the next start before the window is shown.
class APP_EXPORT WindowStateKeeper : public QObject {
    Q_OBJECT
public:
    static constexpr auto kGeometryKey = "main_window_geometry";    // "x,y,width,height"
    static constexpr auto kMaximizedKey = "main_window_maximized";

    explicit WindowStateKeeper(PreferencesPlugin& store, QObject* parent = nullptr);

    // The root window's initial properties for the screens there are now
    // (x, y, width, height, and hidden until track() shows it, maximised
    // when it was); empty when nothing is stored.
    QVariantMap initialProperties();
    // Follows `window` and stores its state when it closes or the app quits.
    void track(QWindow* window);
    // Stores the tracked window's state now.
    void save();

    // Where a stored geometry goes: unchanged while its title strip is on
    // one of `screens` (available areas), else centred on `primary`, never
    // larger than it.
    static QRect place(const QRect& stored, const QList<QRect>& screens, const QRect& primary);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void noteGeometry();

    PreferencesPlugin& m_store;
    QPointer<QWindow> m_window;
    QRect m_normalGeometry;
    bool m_showWhenTracked = false;
    bool m_showMaximized = false;
};
