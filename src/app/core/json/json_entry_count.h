#pragma once
#include "app_export.h"
#include <QByteArray>
#include <QByteArrayView>

// Counts a JSON text's array entries (at every depth) without building the
// document: a reply that becomes rows is judged by how many it would make
// before it costs the memory of parsing them. Malformed text is counted as
// far as it goes (the parser judges it afterwards); a body that does not open
// as an object or an array (a picture, plain text) holds none. What the parser
// skips before the document (a byte-order mark, blanks) is skipped here too.
struct APP_EXPORT JsonEntryCount {
    // The most entries a reply that becomes rows may hold, from a player or a
    // streaming platform: no page the app asks holds more than 500 rows and a
    // player keeps at most 5,000 in its queue; parsed, each entry costs tens
    // of times its bytes.
    static constexpr qint64 kMaxReplyEntries = 100'000;
    // True when `json` holds more than `maxEntries` array entries; stops counting there.
    static bool exceeds(QByteArrayView json, qint64 maxEntries);
};
