#pragma once
#include "app_export.h"
#include "window/window_restore.h"
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <optional>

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

    // Follows `window` and stores its state when it closes or the app quits;
    // a window the program has already placed keeps the stored normal
    // geometry as the one to come back to, maximised or not.
    void track(QWindow* window);
    // Stores the tracked window's state now.
    void save();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void noteGeometry();
    std::optional<WindowRestore::Saved> stored() const;

    PreferencesPlugin& m_store;
    QPointer<QWindow> m_window;
    QRect m_normalGeometry;
};
