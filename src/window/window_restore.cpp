#include "window/window_restore.h"
#include "window/start_file_read.h"
#include "window/start_log.h"
#include <QEvent>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>
#include <QWindow>
#include <algorithm>

namespace {
// The strip a person drags the window by must stay reachable.
constexpr int kTitleStrip = 40;
constexpr int kReachableWidth = 120;
// A window manager's frame before the window is shown, when the platform
// cannot tell it yet (X11 knows it once mapped): room for a title bar.
constexpr QMargins kFrameAllowance(0, kTitleStrip, 0, 0);
// Wayland tells a client nothing of the desktop's panels: a first window
// fitted to the whole output opens with its bottom under one (weston's and
// GNOME's top bar are 32 px, Plasma's panel 44).
constexpr int kPanelAllowance = 48;

// "x,y,width,height" with a positive size; nothing for anything else.
std::optional<QRect> parseGeometry(const QString& text) {
    const QStringList parts = text.split(u',');
    if (parts.size() != 4) return std::nullopt;
    int numbers[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        numbers[i] = parts[i].trimmed().toInt(&ok);
        if (!ok) return std::nullopt;
    }
    if (numbers[2] <= 0 || numbers[3] <= 0) return std::nullopt;
    return QRect(numbers[0], numbers[1], numbers[2], numbers[3]);
}

// `place` cut to the size of `screen` and, where that cut it (or always
// with `move`), moved onto it.
QRect within(const QRect& place, const QRect& screen, bool move = false) {
    const QSize size = place.size().boundedTo(screen.size());
    if (size == place.size() && !move) return place;
    QRect out(place.topLeft(), size);
    out.moveLeft(std::clamp(out.left(), screen.left(), screen.left() + screen.width() - size.width()));
    out.moveTop(std::clamp(out.top(), screen.top(), screen.top() + screen.height() - size.height()));
    return out;
}

QList<QRect> availableAreas() {
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens()) areas << screen->availableGeometry();
    return areas;
}

// A window's minimum is no larger than the area it opens in (520 logical px
// of height do not fit a 768 px screen at 150 %): the app's pages scroll.
void boundMinimum(QWindow& window, const QRect& area) {
    const QSize bounded = window.minimumSize().boundedTo(area.size());
    if (bounded != window.minimumSize()) window.setMinimumSize(bounded);
}

// What the window manager adds around `window`, as far as it is known
// before the window is shown.
QMargins frameOf(QWindow& window) {
    window.create();
    return window.frameMargins().isNull() ? kFrameAllowance : window.frameMargins();
}

// Once the window is first on the screen its real frame is known (X11 tells
// it only then): a window whose frame is still not on its screen (a minimum
// taller than the screen less the guessed title bar) is moved and cut again
// with it.
class FrameFit final : public QObject {
public:
    explicit FrameFit(QWindow& window) : QObject(&window), m_window(window) { window.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Expose || !m_window.isExposed()) return false;
        const QMargins frame = m_window.frameMargins();
        if (const QScreen* screen = m_window.screen(); screen && !frame.isNull() && m_window.visibility() == QWindow::Windowed) {
            const QRect area = screen->availableGeometry();
            if (!area.contains(m_window.frameGeometry())) {
                boundMinimum(m_window, area.marginsRemoved(frame));
                m_window.setGeometry(within(m_window.geometry(), area.marginsRemoved(frame), true));
            }
        }
        deleteLater();
        return false;
    }

private:
    QWindow& m_window;
};
}  // namespace

QRect WindowRestore::place(const QRect& stored, const QList<QRect>& screens, const QRect& primary,
                           const QMargins& frame) {
    const QRect strip(stored.x(), stored.y(), stored.width(), std::min(stored.height(), kTitleStrip));
    for (const QRect& screen : screens) {
        const QRect seen = screen.intersected(strip);
        if (seen.width() >= std::min(stored.width(), kReachableWidth) && seen.height() >= std::min(strip.height(), 20))
            return within(stored, screen.marginsRemoved(frame));
    }
    const QRect area = primary.marginsRemoved(frame);
    QRect centred(QPoint(), stored.size().boundedTo(area.size()));
    centred.moveCenter(primary.center());
    return within(centred, area, true);
}

std::optional<WindowRestore::Saved> WindowRestore::fromPreferencesFile(const QString& path) {
    // Anything but a readable regular file within the bound opens the window at its own size; the
    // App's store sets such a file aside and says so.
    const StartFileRead file = StartFileRead::regularFile(path, kMaxPreferencesBytes);
    if (file.status != StartFileRead::Status::read) return std::nullopt;
    const QJsonObject values = QJsonDocument::fromJson(file.bytes).object();
    const std::optional<QRect> stored = parseGeometry(values.value(QLatin1String(kGeometryKey)).toString());
    if (!stored) return std::nullopt;
    const QScreen* primary = QGuiApplication::primaryScreen();
    const QRect placed = primary ? place(*stored, availableAreas(), primary->availableGeometry()) : *stored;
    if (placed != *stored)
        qCInfo(lcStart).noquote() << "[WindowStateKeeper] the stored place does not fit today's screens; opened at"
                                  << placed.x() << placed.y() << placed.width() << "x" << placed.height();
    return Saved{placed, values.value(QLatin1String(kMaximizedKey)).toBool()};
}

QVariantMap WindowRestore::initialProperties(const Saved& saved) {
    return {{QStringLiteral("x"), saved.geometry.x()},
            {QStringLiteral("y"), saved.geometry.y()},
            {QStringLiteral("width"), saved.geometry.width()},
            {QStringLiteral("height"), saved.geometry.height()},
            {QStringLiteral("visible"), false}};
}

QSize WindowRestore::fitted(const QSize& size, const QSize& minimum, const QSize& available) {
    return size.boundedTo(available).expandedTo(minimum.boundedTo(available));
}

QRect WindowRestore::firstArea(const QRect& available, const QRect& whole, QStringView platform) {
    if (platform != u"wayland" || available != whole) return available;
    return available.marginsRemoved(QMargins(0, kPanelAllowance, 0, 0));
}

void WindowRestore::showFirst(QWindow& window) {
    if (const QScreen* screen = window.screen()) {
        const QRect area = firstArea(screen->availableGeometry(), screen->geometry(), QGuiApplication::platformName())
                               .marginsRemoved(frameOf(window));
        boundMinimum(window, area);
        QRect placed(QPoint(), fitted(window.size(), window.minimumSize(), area.size()));
        placed.moveCenter(area.center());
        // A minimum larger than the area: its title bar still on the screen.
        placed.moveTopLeft(QPoint(std::max(placed.left(), area.left()), std::max(placed.top(), area.top())));
        window.setGeometry(placed);
        new FrameFit(window);
    }
    window.setVisibility(QWindow::Windowed);
}

void WindowRestore::show(QWindow& window, const Saved& saved) {
    // Placed again with the window's frame: its title bar on the screen too.
    const QScreen* primary = QGuiApplication::primaryScreen();
    const QMargins frame = frameOf(window);
    const QRect placed = primary ? place(saved.geometry, availableAreas(), primary->availableGeometry(), frame) : saved.geometry;
    if (const QScreen* screen = QGuiApplication::screenAt(placed.center()))
        boundMinimum(window, screen->availableGeometry().marginsRemoved(frame));
    window.setGeometry(placed);
    window.setVisibility(saved.maximized ? QWindow::Maximized : QWindow::Windowed);
}
