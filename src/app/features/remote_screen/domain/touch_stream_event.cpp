/*
 * Gives touches and whole gestures their JSON form. A TouchStreamEvent is one step of a gesture
 * and names its action through touchStreamActionName(). A RemoteControlEvent holds a complete
 * gesture and is made by its factory functions, which leave unset what the gesture does not have;
 * toJson() then writes those fields as null, so the set of keys stays the same.
 */
#include "features/remote_screen/domain/touch_stream_event.h"

QString touchStreamActionName(TouchStreamAction action) {
    switch (action) {
    case TouchStreamAction::Down: return QStringLiteral("down");
    case TouchStreamAction::Move: return QStringLiteral("move");
    case TouchStreamAction::Up: return QStringLiteral("up");
    case TouchStreamAction::Cancel: return QStringLiteral("cancel");
    }
    // Reached only by a value outside the enum. Without a default label, the compiler can warn
    // when a new action is not handled above.
    return {};
}

OrderedJson TouchStreamEvent::toJson() const {
    return OrderedJson{{QStringLiteral("type"), QStringLiteral("touch_stream")},
                       {QStringLiteral("seq"), seq},
                       {QStringLiteral("action"), touchStreamActionName(action)},
                       {QStringLiteral("x"), x},
                       {QStringLiteral("y"), y},
                       {QStringLiteral("timestamp"), timestamp}};
}

RemoteControlEvent RemoteControlEvent::click(double x, double y, qint64 timestamp) {
    // Filled by position, so the values must stay in the order of the struct's members: the three
    // empty ones are endX, endY and duration.
    return {QStringLiteral("click"), x, y, std::nullopt, std::nullopt, std::nullopt, timestamp};
}

RemoteControlEvent RemoteControlEvent::longPress(double x, double y, qint64 durationMs, qint64 timestamp) {
    return {QStringLiteral("long_press"), x, y, std::nullopt, std::nullopt, durationMs, timestamp};
}

RemoteControlEvent RemoteControlEvent::swipe(double x, double y, double endX, double endY, qint64 durationMs,
                                             qint64 timestamp) {
    return {QStringLiteral("swipe"), x, y, endX, endY, durationMs, timestamp};
}

RemoteControlEvent RemoteControlEvent::keyPress(qint64 timestamp) {
    // A key has no place on the screen, so the position is sent as 0,0.
    return {QStringLiteral("back_key"), 0.0, 0.0, std::nullopt, std::nullopt, std::nullopt, timestamp};
}

OrderedJson RemoteControlEvent::toJson() const {
    auto optional = [](const auto& v) { return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null); };
    return OrderedJson{{QStringLiteral("type"), type},
                       {QStringLiteral("x"), x},
                       {QStringLiteral("y"), y},
                       {QStringLiteral("endX"), optional(endX)},
                       {QStringLiteral("endY"), optional(endY)},
                       {QStringLiteral("duration"), duration ? QJsonValue(*duration) : QJsonValue(QJsonValue::Null)},
                       {QStringLiteral("timestamp"), timestamp}};
}
