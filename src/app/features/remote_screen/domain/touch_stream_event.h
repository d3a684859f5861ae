#pragma once
#include "app_export.h"
#include "core/json/ordered_json.h"
#include <QPointF>
#include <QString>
#include <optional>

enum class TouchStreamAction { Down, Move, Up, Cancel };

APP_EXPORT QString touchStreamActionName(TouchStreamAction action);

// One numbered touch of the data-channel stream, in the player's pixels.
struct APP_EXPORT TouchStreamEvent {
    qint64 seq = 0;
    TouchStreamAction action = TouchStreamAction::Down;
    double x = 0;
    double y = 0;
    qint64 timestamp = 0;  // ms since the epoch

    // "touch_stream" with all six keys in the player's order.
    OrderedJson toJson() const;
};

// A whole gesture in one message: the older form, used over the WebSocket
// when the data channel cannot carry touches, and the back key.
struct APP_EXPORT RemoteControlEvent {
    QString type;
    double x = 0;
    double y = 0;
    std::optional<double> endX;
    std::optional<double> endY;
    std::optional<qint64> duration;
    qint64 timestamp = 0;

    static RemoteControlEvent click(double x, double y, qint64 timestamp);
    static RemoteControlEvent longPress(double x, double y, qint64 durationMs, qint64 timestamp);
    static RemoteControlEvent swipe(double x, double y, double endX, double endY, qint64 durationMs, qint64 timestamp);
    static RemoteControlEvent keyPress(qint64 timestamp);

    // All seven keys, absent values as null.
    OrderedJson toJson() const;
};
