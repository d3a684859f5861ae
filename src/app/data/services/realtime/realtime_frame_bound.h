#pragma once
#include "app_export.h"
#include <QString>
#include <QStringView>
#include <optional>

// The largest text frame of each kind, judged before the frame is parsed:
// the kind is read from the frame's own top-level "type" without building the
// document, so a frame too large for its kind costs one pass over its text,
// not a parse on the GUI thread by every receiver.
class APP_EXPORT RealtimeFrameBound {
public:
    // Every kind fits in this: smaller frames are not looked at.
    static constexpr qsizetype kUnjudgedChars = 64 * 1024;
    // A kind the app reads but does not name below, and text that is no JSON object.
    static constexpr qsizetype kOtherKindChars = 1024 * 1024;

    // The top-level "type" of a JSON object frame; nothing when there is none
    // (or it is no plain string), and an empty text for a frame that is no object.
    static std::optional<QString> topLevelType(QStringView frame);
    // The bound for a frame of `type` as topLevelType() gives it.
    static qsizetype maxCharsFor(const std::optional<QString>& type, qsizetype messageCapChars);
    static bool admits(QStringView frame, qsizetype messageCapChars);
};
