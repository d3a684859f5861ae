#pragma once
#include "app_export.h"
#include "window/window_restore.h"
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>

class PreferencesPlugin;
class QWindow;

// The main window's restorable state: its normal (not maximised) geometry
// and whether it was maximised, kept in the preference store. The program
// opens the next window there (WindowRestore) before the App is loaded.
class APP_EXPORT WindowStateKeeper : public QObject {
    Q_OBJECT
public:
    static constexpr auto kGeometryKey = WindowRestore::kGeometryKey;
    static constexpr auto kMaximizedKey = WindowRestore::kMaximizedKey;

    explicit WindowStateKeeper(PreferencesPlugin& store, QObject* parent = nullptr);

    // Follows `window` and stores its state when it closes or the app quits.
    // `restored`: the stored normal geometry the program opened it with (the
    // one to come back to, maximised or not); invalid when none was stored.
    void track(QWindow* window, const QRect& restored = {});
    // Stores the tracked window's state now.
    void save();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void noteGeometry();

    PreferencesPlugin& m_store;
    QPointer<QWindow> m_window;
    QRect m_normalGeometry;
};
