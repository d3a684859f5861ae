#pragma once
#include "window/window_export.h"
#include <QList>
#include <QMargins>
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

// Where a stored geometry goes: on the first of `screens` (available areas)
// that shows its title strip, where it was, unless it is larger than that
// screen: then cut to the screen's size and moved onto it, so that its title
// bar and its controls are on the screen (a place kept at 100 % on a screen
// now scaled to 200 %). Shown by none, centred on `primary`, never larger
// than it. `frame` is what the window manager adds around the window (its
// title bar): kept on the screen too.
WINDOW_EXPORT QRect place(const QRect& stored, const QList<QRect>& screens, const QRect& primary,
                          const QMargins& frame = {});
// A window's own size on a screen's available area with nothing stored: cut
// to the area, never below the window's minimum unless that is larger than
// the area (the window is then given the area as its minimum).
WINDOW_EXPORT QSize fitted(const QSize& size, const QSize& minimum, const QSize& available);
// The area a first window is fitted to on a screen whose available area is
// `available` (of `whole`) under `platform`: where the platform cannot tell
// the desktop's panels (Wayland gives the whole output), room for one.
WINDOW_EXPORT QRect firstArea(const QRect& available, const QRect& whole, QStringView platform);
// The two keys of the app's preference file (JSON), placed on the
// application's screens (logged when moved); nothing when it has no usable
// "x,y,width,height", nor for a file past kMaxPreferencesBytes or one that
// is not a regular file (never opened so that it could block).
WINDOW_EXPORT std::optional<Saved> fromPreferencesFile(const QString& path);
// A window's initial properties for `saved`: hidden, so that it is shown
// once every one is in place (shown while they arrive one by one, it would
// open at its default size).
WINDOW_EXPORT QVariantMap initialProperties(const Saved& saved);
WINDOW_EXPORT void show(QWindow& window, const Saved& saved);
// With nothing stored: the window (built hidden) at its own size fitted to
// its screen's first area (firstArea), its frame included, centred there.
WINDOW_EXPORT void showFirst(QWindow& window);
}  // namespace WindowRestore
