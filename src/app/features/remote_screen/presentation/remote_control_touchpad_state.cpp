/*
 * Turns one pointer's pixel events on the pad into direction and confirm signals, and reports how
 * far the touched arrow should shift. One arrow table feeds drawing, hit testing and direction
 * vectors, so they agree. The first contact claims the gesture; its moves lock a direction, shift
 * the arrow and may press once, and its end decides whether it was a tap. Ending or cancelling
 * clears the gesture state, which lets the next contact in.
 */
#include "features/remote_screen/presentation/remote_control_touchpad_state.h"
#include "providers/remote_control_feedback.h"
#include <QLineF>
#include <QSizeF>
#include <algorithm>
#include <cmath>

namespace {
struct Arrow {
    const char* word;
    QRectF rect;
    QPointF vector;
    // The picture points left.
    double rotation;
    bool mirrored;
};
// The order matters: arrows() takes the picture's size from the first entry, so that must stay the
// left one, neither rotated nor mirrored.
const Arrow kArrows[] = {
    {"left", QRectF(QPointF(30, 164.4118), QPointF(128.6078, 197.5883)), QPointF(-1, 0), 0, false},
    {"right", QRectF(QPointF(233.3922, 164.4118), QPointF(332, 197.5883)), QPointF(1, 0), 0, true},
    {"up", QRectF(QPointF(164.4118, 30), QPointF(197.5883, 128.6078)), QPointF(0, -1), 90, false},
    {"down", QRectF(QPointF(164.4118, 233.3922), QPointF(197.5883, 332)), QPointF(0, 1), -90, false},
};
}  // namespace

RemoteControlTouchpadState::RemoteControlTouchpadState(QObject* parent) : QObject(parent) {}

QRectF RemoteControlTouchpadState::arrowRect(const QString& direction) {
    for (const Arrow& a : kArrows)
        if (direction == QLatin1String(a.word)) return a.rect;
    return {};
}

QVariantList RemoteControlTouchpadState::arrows() {
    const QSizeF image = kArrows[0].rect.size();
    QVariantList out;
    for (const Arrow& a : kArrows)
        out.append(QVariantMap{{QStringLiteral("word"), QLatin1String(a.word)},
                               {QStringLiteral("x"), a.rect.x()},
                               {QStringLiteral("y"), a.rect.y()},
                               {QStringLiteral("width"), a.rect.width()},
                               {QStringLiteral("height"), a.rect.height()},
                               {QStringLiteral("rotation"), a.rotation},
                               {QStringLiteral("mirrored"), a.mirrored},
                               {QStringLiteral("imageWidth"), image.width()},
                               {QStringLiteral("imageHeight"), image.height()}});
    return out;
}

QPointF RemoteControlTouchpadState::arrowPosition(const QString& direction, double shift) {
    return arrowRect(direction).topLeft() + directionVector(direction) * shift;
}

double RemoteControlTouchpadState::scaleFor(double width, double height) {
    // The shorter side decides, so the whole square fits: a 181 × 400 pad gives 0.5. A negative
    // side counts as 0.
    return std::max(0.0, std::min(width, height)) / kDesign;
}

QPointF RemoteControlTouchpadState::directionVector(const QString& direction) {
    for (const Arrow& a : kArrows)
        if (direction == QLatin1String(a.word)) return a.vector;
    return {};
}

QPointF RemoteControlTouchpadState::designPosition(QPointF local, QSizeF pad) {
    // Guards the divisions. The (0, 0) returned here hits no arrow, as the grown rectangles begin
    // at 22. The mapping has no offset, so moveContact can pass a difference of positions too.
    if (pad.width() <= 0 || pad.height() <= 0) return {};
    return QPointF(local.x() * kDesign / pad.width(), local.y() * kDesign / pad.height());
}

QString RemoteControlTouchpadState::hitDirection(QPointF design) {
    for (const Arrow& a : kArrows) {
        const QRectF r = a.rect;
        if (design.x() >= r.left() - kHitMargin && design.x() < r.right() + kHitMargin &&
            design.y() >= r.top() - kHitMargin && design.y() < r.bottom() + kHitMargin)
            return QLatin1String(a.word);
    }
    return {};
}

QString RemoteControlTouchpadState::directionFromDelta(QPointF delta) {
    if (std::abs(delta.x()) > std::abs(delta.y()))
        return delta.x() > 0 ? QStringLiteral("right") : QStringLiteral("left");
    return delta.y() > 0 ? QStringLiteral("down") : QStringLiteral("up");
}

void RemoteControlTouchpadState::startContact(int pointer, double x, double y, double width, double height) {
    // A second finger is ignored until the first one ends or is cancelled.
    if (m_activePointer) return;
    m_activePointer = pointer;
    m_contactStart = QPointF(x, y);
    const QString hit = hitDirection(designPosition(QPointF(x, y), QSizeF(width, height)));
    m_activeDirection = hit.isEmpty() ? std::nullopt : std::optional<QString>(hit);
    m_indicatorTravel = 0;
    m_swipeSent = false;
    m_furthest = 0;
    emit changed();
}

void RemoteControlTouchpadState::moveContact(int pointer, double x, double y, double width, double height) {
    if (m_activePointer != pointer || !m_contactStart) return;
    const QPointF local(x, y);
    const QPointF delta = designPosition(local - *m_contactStart, QSizeF(width, height));
    // Kept in pixels and never lowered during a contact, so a finger that wanders off and returns
    // is still no tap.
    m_furthest = std::max(m_furthest, QLineF(*m_contactStart, local).length());
    // 30 design units forwards, less what 10 pixels are in design units.
    const double limit = width > 0 ? std::max(0.0, 30 - 3620 / width) : 0;
    if (!m_activeDirection && std::hypot(delta.x(), delta.y()) >= kDirectionLockDistance)
        m_activeDirection = directionFromDelta(delta);
    if (m_activeDirection) {
        const QPointF v = directionVector(*m_activeDirection);
        // Only the part along the arrow's axis counts: (10, 6) on the right arrow gives 10.
        m_indicatorTravel = std::clamp(delta.x() * v.x() + delta.y() * v.y(), -60.0, limit);
    }
    emit changed();
    updateSwipe(local);
}

void RemoteControlTouchpadState::updateSwipe(QPointF local) {
    if (m_swipeSent || !m_contactStart) return;
    const QPointF d = local - *m_contactStart;
    // Each axis is tested alone: (31, 31) sends nothing, though it is about 44 pixels long.
    if (std::abs(d.x()) < kSwipeDistance && std::abs(d.y()) < kSwipeDistance) return;
    // Set before the signal goes out, so a handler that feeds in another move cannot press twice.
    m_swipeSent = true;
    // The fallback serves a contact with no locked direction: on a pad wider than 2896 pixels, 32
    // pixels straight across are under 4 design units.
    press(m_activeDirection.value_or(directionFromDelta(d)));
}

void RemoteControlTouchpadState::endContact(int pointer, double x, double y, double width, double height) {
    if (m_activePointer != pointer) return;
    // Read before resetGesture clears both values. A contact that went between 18 and 32 pixels
    // along one axis is neither tap nor swipe.
    const bool wasTap = !m_swipeSent && m_furthest < kTapSlop;
    resetGesture();
    // The release point picks the arrow here, not the point where the contact began.
    if (wasTap) tap(QPointF(x, y), QSizeF(width, height));
}

void RemoteControlTouchpadState::cancelContact(int pointer) {
    if (m_activePointer == pointer) resetGesture();
}

void RemoteControlTouchpadState::tap(QPointF local, QSizeF pad) {
    const QString hit = hitDirection(designPosition(local, pad));
    if (hit.isEmpty()) confirmPress();
    else press(hit);
}

void RemoteControlTouchpadState::press(const QString& word) {
    RemoteControlFeedback::direction();
    emit direction(word);
}

void RemoteControlTouchpadState::confirmPress() {
    RemoteControlFeedback::confirm();
    emit confirm();
}

void RemoteControlTouchpadState::resetGesture() {
    m_activePointer.reset();
    m_contactStart.reset();
    m_activeDirection.reset();
    m_indicatorTravel = 0;
    m_swipeSent = false;
    m_furthest = 0;
    emit changed();
}
#include "moc_remote_control_touchpad_state.cpp"
