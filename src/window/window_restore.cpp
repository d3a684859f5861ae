#include "window/window_restore.h"
#include "window/start_log.h"
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>
#include <QWindow>

namespace {
// The strip a person drags the window by must stay reachable.
constexpr int kTitleStrip = 40;
constexpr int kReachableWidth = 120;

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
}  // namespace

QRect WindowRestore::place(const QRect& stored, const QList<QRect>& screens, const QRect& primary) {
    const QRect strip(stored.x(), stored.y(), stored.width(), std::min(stored.height(), kTitleStrip));
    for (const QRect& screen : screens) {
        const QRect seen = screen.intersected(strip);
        if (seen.width() >= std::min(stored.width(), kReachableWidth) && seen.height() >= std::min(strip.height(), 20))
            return stored;
    }
    QRect centred(QPoint(), stored.size().boundedTo(primary.size()));
    centred.moveCenter(primary.center());
    return centred;
}

std::optional<WindowRestore::Saved> WindowRestore::fromPreferencesFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxPreferencesBytes) return std::nullopt;
    const QJsonObject values = QJsonDocument::fromJson(file.read(kMaxPreferencesBytes)).object();
    const std::optional<QRect> stored = parseGeometry(values.value(QLatin1String(kGeometryKey)).toString());
    if (!stored) return std::nullopt;
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) screens << screen->availableGeometry();
    const QScreen* primary = QGuiApplication::primaryScreen();
    const QRect placed = primary ? place(*stored, screens, primary->availableGeometry()) : *stored;
    if (placed != *stored)
        qCInfo(lcStart).noquote() << "[WindowStateKeeper] the stored position is off every screen; centred";
    return Saved{placed, values.value(QLatin1String(kMaximizedKey)).toBool()};
}

QVariantMap WindowRestore::initialProperties(const Saved& saved) {
    return {{QStringLiteral("x"), saved.geometry.x()},
            {QStringLiteral("y"), saved.geometry.y()},
            {QStringLiteral("width"), saved.geometry.width()},
            {QStringLiteral("height"), saved.geometry.height()},
            {QStringLiteral("visible"), false}};
}

void WindowRestore::show(QWindow& window, const Saved& saved) {
    window.setGeometry(saved.geometry);
    window.setVisibility(saved.maximized ? QWindow::Maximized : QWindow::Windowed);
}
