#include "data/services/realtime/realtime_frame_bound.h"
#include <QHash>

namespace {
// Progress reports, acknowledgements and link notices: a few hundred bytes each.
constexpr qsizetype kSmallKindChars = 64 * 1024;

bool isSpace(QChar c) { return c == u' ' || c == u'\n' || c == u'\r' || c == u'\t'; }

// Past the string that opens at `i` (its quote); `raw` gets its text when it
// holds no escape. Returns the index after the closing quote, or -1.
qsizetype skipString(QStringView s, qsizetype i, QStringView* raw, bool* escaped) {
    const qsizetype start = i + 1;
    *escaped = false;
    for (++i; i < s.size(); ++i) {
        if (s[i] == u'\\') {
            *escaped = true;
            ++i;
        } else if (s[i] == u'"') {
            if (raw) *raw = s.mid(start, i - start);
            return i + 1;
        }
    }
    return -1;
}
}  // namespace

std::optional<QString> RealtimeFrameBound::topLevelType(QStringView s) {
    qsizetype i = 0;
    while (i < s.size() && isSpace(s[i])) ++i;
    if (i >= s.size() || s[i] != u'{') return QString();
    int depth = 0;
    bool expectKey = false;
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'{' || c == u'[') {
            ++depth;
            expectKey = c == u'{' && depth == 1;
        } else if (c == u'}' || c == u']') {
            if (--depth <= 0) return std::nullopt;
        } else if (c == u',') {
            expectKey = depth == 1;
        } else if (c == u'"') {
            QStringView text;
            bool escaped = false;
            const qsizetype after = skipString(s, i, &text, &escaped);
            if (after < 0) return std::nullopt;
            i = after - 1;
            if (!expectKey) continue;
            expectKey = false;
            if (escaped || text != u"type") continue;
            // The key "type": its value, when it is a plain string.
            qsizetype j = after;
            while (j < s.size() && isSpace(s[j])) ++j;
            if (j >= s.size() || s[j] != u':') return std::nullopt;
            ++j;
            while (j < s.size() && isSpace(s[j])) ++j;
            if (j >= s.size() || s[j] != u'"') return std::nullopt;
            QStringView value;
            if (skipString(s, j, &value, &escaped) < 0 || escaped) return std::nullopt;
            return value.toString();
        }
    }
    return std::nullopt;
}

qsizetype RealtimeFrameBound::maxCharsFor(const std::optional<QString>& type, qsizetype messageCapChars) {
    static const QHash<QString, qsizetype> kinds{
        {QStringLiteral("play_progress"), kSmallKindChars},
        {QStringLiteral("pong"), kSmallKindChars},
        {QStringLiteral("typeSeekFastRewind"), kSmallKindChars},
        {QStringLiteral("search_play_state"), kSmallKindChars},
        {QStringLiteral("songAdd"), kSmallKindChars},
        {QStringLiteral("collectSong"), kSmallKindChars},
        {QStringLiteral("collectArtist"), kSmallKindChars},
        {QStringLiteral("addalbum"), kSmallKindChars},
        {QStringLiteral("scan_progress"), kSmallKindChars},
        {QStringLiteral("scan_sync_v2_event"), kSmallKindChars},
        {QStringLiteral("returnOpticalDriveStatus"), kSmallKindChars},
        {QStringLiteral("returnSwitchToOpticalDrive"), kSmallKindChars},
        {QStringLiteral("returnConnectInfo"), kSmallKindChars},
        {QStringLiteral("reconnect_failed"), kSmallKindChars},
        {QStringLiteral("touch_transport_ready"), kSmallKindChars},
        {QStringLiteral("touch_transport_closed"), kSmallKindChars},
        {QStringLiteral("device_product_info"), kSmallKindChars},
        // Track metadata may carry a picture of its own.
        {QStringLiteral("hirdPartyMusicType"), messageCapChars},
        {QStringLiteral("hirdPartyMusicTypeVSN"), messageCapChars},
    };
    // An object without a type is told by its shape (the streaming apps' list, scan reports).
    if (!type) return messageCapChars;
    return kinds.value(*type, kOtherKindChars);
}

bool RealtimeFrameBound::admits(QStringView frame, qsizetype messageCapChars) {
    if (frame.size() <= kUnjudgedChars) return true;
    return frame.size() <= maxCharsFor(topLevelType(frame), messageCapChars);
}
