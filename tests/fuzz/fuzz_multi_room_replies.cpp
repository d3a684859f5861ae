#include "data/services/multiroom/multi_room_json.h"
#include "data/services/multiroom/multi_room_state.h"
#include "fuzz_targets.h"
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdlib>

// Any reply of the host's multi-room service: the state reads, and the
// message the UI would show stays one capped line.
int fuzzMultiRoomReplies(const std::uint8_t* data, std::size_t size) {
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    const QJsonObject root = doc.object();
    MultiRoomState::fromJson(root.value(QStringLiteral("data")).toObject());
    const QString message = MultiRoomJson::deviceMessage(root.value(QStringLiteral("message")));
    if (message.size() > MultiRoomJson::kMaxDeviceMessageChars) std::abort();
    for (const QChar c : message)
        if (c.category() == QChar::Other_Control || c == u'\n' || c == u'\r') std::abort();
    MultiRoomJson::volumePercent(root.value(QStringLiteral("volumePercent")));
    MultiRoomJson::integer(root.value(QStringLiteral("code")));
    return 0;
}
VSN_FUZZ_ENTRY(fuzzMultiRoomReplies)
