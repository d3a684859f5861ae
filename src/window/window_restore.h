#pragma once
#include "window/window_export.h"
#include <QList>
#include <QRect>
#include <QString>
#include <QVariantMap>
#include <optional>

class QWindow;

// The main window's stored place: where it opens and whether maximised. The
// program reads it from the preferences file before the App library is
// loaded, so the first window opens where it was left; the App keeps it.
namespace WindowRestore {
inline constexpr auto kGeometryKey = "main_window_geometry";  // "x,y,width,height"
inline constexpr auto kMaximizedKey = "main_window_maximized";
// The largest preference file read at all, by this and by the App's store.
inline constexpr qint64 kMaxPreferencesBytes = 4 * 1024 * 1024;

struct Saved {
    QRect geometry;  // the normal (not maximised) one, placed on today's screens
    bool maximized = false;
};

// Where a stored geometry goes: unchanged while its title strip is on one of
// `screens` (available areas), else centred on `primary`, never larger than it.
WINDOW_EXPORT QRect place(const QRect& stored, const QList<QRect>& screens, const QRect& primary);
// The two keys of the app's preference file (JSON), placed on the
// application's screens (logged when moved); nothing when it has no usable
// "x,y,width,height", nor for a file past kMaxPreferencesBytes.
WINDOW_EXPORT std::optional<Saved> fromPreferencesFile(const QString& path);
// A window's initial properties for `saved`: hidden, so that it is shown
// once every one is in place (shown while they arrive one by one, it would
// open at its default size).
WINDOW_EXPORT QVariantMap initialProperties(const Saved& saved);
WINDOW_EXPORT void show(QWindow& window, const Saved& saved);
}  // namespace WindowRestore
