#include "platform/window_state_keeper.h"
#include "core/log/log_categories.h"
#include "platform/preferences_plugin.h"
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace {
// The strip a person drags the window by must stay reachable.
constexpr int kTitleStrip = 40;
constexpr int kReachableWidth = 120;

std::optional<QRect> readGeometry(const QVariant& value) {
    const QStringList parts = value.toString().split(u',');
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

WindowStateKeeper::WindowStateKeeper(PreferencesPlugin& store, QObject* parent) : QObject(parent), m_store(store) {
    connect(qApp, &QCoreApplication::aboutToQuit, this, &WindowStateKeeper::save);
}

QRect WindowStateKeeper::place(const QRect& stored, const QList<QRect>& screens, const QRect& primary) {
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

QVariantMap WindowStateKeeper::initialProperties() {
    const std::optional<QRect> stored = readGeometry(m_store.value(QLatin1String(kGeometryKey)));
    if (!stored) return {};
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) screens << screen->availableGeometry();
    const QScreen* primary = QGuiApplication::primaryScreen();
    const QRect placed = primary ? place(*stored, screens, primary->availableGeometry()) : *stored;
    if (placed != *stored)
        qCInfo(lcPlatform).noquote() << "[WindowStateKeeper] the stored position is off every screen; centred";
    m_normalGeometry = placed;
    // Shown by track() once every property is in place: a window shown while
    // its properties arrive one by one would open at its default size.
    m_showMaximized = m_store.value(QLatin1String(kMaximizedKey)).toBool();
    m_showWhenTracked = true;
    return {{QStringLiteral("x"), placed.x()},
            {QStringLiteral("y"), placed.y()},
            {QStringLiteral("width"), placed.width()},
            {QStringLiteral("height"), placed.height()},
            {QStringLiteral("visible"), false}};
}

void WindowStateKeeper::track(QWindow* window) {
    if (m_window) m_window->removeEventFilter(this);
    m_window = window;
    if (!window) return;
    window->installEventFilter(this);
    if (m_showWhenTracked) {
        m_showWhenTracked = false;
        window->setGeometry(m_normalGeometry);
        window->setVisibility(m_showMaximized ? QWindow::Maximized : QWindow::Windowed);
    } else {
        m_normalGeometry = window->geometry();
    }
    for (auto changed : {&QWindow::xChanged, &QWindow::yChanged, &QWindow::widthChanged, &QWindow::heightChanged})
        connect(window, changed, this, &WindowStateKeeper::noteGeometry);
    connect(window, &QWindow::windowStateChanged, this, &WindowStateKeeper::noteGeometry);
}

void WindowStateKeeper::noteGeometry() {
    // Only a normal window's geometry is the one to come back to.
    if (m_window && m_window->windowStates() == Qt::WindowNoState && m_window->isVisible())
        m_normalGeometry = m_window->geometry();
}

bool WindowStateKeeper::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window && event->type() == QEvent::Close) save();
    return QObject::eventFilter(watched, event);
}

void WindowStateKeeper::save() {
    if (!m_window || !m_normalGeometry.isValid()) return;
    noteGeometry();
    const QString geometry = QStringLiteral("%1,%2,%3,%4")
                                 .arg(m_normalGeometry.x())
                                 .arg(m_normalGeometry.y())
                                 .arg(m_normalGeometry.width())
                                 .arg(m_normalGeometry.height());
    const bool maximized = m_window->windowStates() & Qt::WindowMaximized;
    if (m_store.value(QLatin1String(kGeometryKey)).toString() != geometry)
        m_store.setValue(QLatin1String(kGeometryKey), geometry);
    if (m_store.value(QLatin1String(kMaximizedKey)) != QVariant(maximized))
        m_store.setValue(QLatin1String(kMaximizedKey), maximized);
}
#include "moc_window_state_keeper.cpp"
