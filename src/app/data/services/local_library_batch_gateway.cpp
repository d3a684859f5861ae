#include "local_library_batch_gateway.h"
#include "json_reader.h"
#include <QJsonDocument>
#include <QRandomGenerator>

namespace LocalLibraryBatchActions {
namespace {
struct ActionName {
    LocalLibraryBatchAction action;
    const char* name;
    const char* request;
};
constexpr ActionName kActions[] = {
    {LocalLibraryBatchAction::favorite, "favorite", "favorite"},
    {LocalLibraryBatchAction::createPlaylist, "createPlaylist", "create_playlist"},
    {LocalLibraryBatchAction::assignPlaylist, "assignPlaylist", "assign_playlist"},
    {LocalLibraryBatchAction::removeFromLibrary, "removeFromLibrary", "remove"},
    {LocalLibraryBatchAction::deleteFiles, "deleteFiles", "delete_files"},
};
}  // namespace

QString requestValue(LocalLibraryBatchAction action) {
    for (const auto& a : kActions)
        if (a.action == action) return QString::fromLatin1(a.request);
    return {};
}

std::optional<LocalLibraryBatchAction> fromRequestValue(const QString& value) {
    for (const auto& a : kActions)
        if (value == QLatin1String(a.request)) return a.action;
    return std::nullopt;
}

QString name(LocalLibraryBatchAction action) {
    for (const auto& a : kActions)
        if (a.action == action) return QString::fromLatin1(a.name);
    return {};
}

QString newCommandId() {
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    QByteArray bytes(reinterpret_cast<const char*>(words), 16);
    bytes[6] = char((bytes[6] & 0x0f) | 0x40);
    bytes[8] = char((bytes[8] & 0x3f) | 0x80);
    const QByteArray hex = bytes.toHex();
    return QString::fromLatin1(hex.mid(0, 8) + '-' + hex.mid(8, 4) + '-' + hex.mid(12, 4) + '-' + hex.mid(16, 4) +
                               '-' + hex.mid(20, 12));
}

QJsonObject trackReference(const MusicModel& song) {
    const qint64 trackId = song.trackId.value_or(MusicModel::trackNumberFromPath(song.path).value_or(0));
    return {{"path", MusicModel::stripTrackSuffix(song.path)},
            {"trackId", trackId},
            {"startOffset", song.startOffset.value_or(0)},
            {"endOffset", song.endOffset.value_or(0)}};
}

QByteArray orderedJson(const QList<QPair<QString, QJsonValue>>& members) {
    QByteArray out = "{";
    for (qsizetype i = 0; i < members.size(); ++i) {
        if (i) out += ',';
        // A one-element array gives the value's own JSON without sorting concerns.
        QByteArray value = QJsonDocument(QJsonArray{members[i].second}).toJson(QJsonDocument::Compact);
        const QByteArray key = QJsonDocument(QJsonArray{members[i].first}).toJson(QJsonDocument::Compact);
        out += key.mid(1, key.size() - 2) + ':' + value.mid(1, value.size() - 2);
    }
    return out + '}';
}
}  // namespace LocalLibraryBatchActions

QByteArray LibraryBatchSubmission::toJsonText() const {
    QJsonArray refs;
    for (const auto& song : tracks) refs.append(LocalLibraryBatchActions::trackReference(song));
    QList<QPair<QString, QJsonValue>> members{{"action", action}, {"clientCommandId", clientCommandId}};
    if (!playlistName.isEmpty()) members.append({"playlistName", playlistName});
    if (playlistId) members.append({"playlistId", *playlistId});
    if (expectedRevision) members.append({"expectedRevision", *expectedRevision});
    if (!operationId.isEmpty()) members.append({"operationId", operationId});
    members.append({"tracks", refs});
    return LocalLibraryBatchActions::orderedJson(members);
}

LibraryBatchReceipt LibraryBatchReceipt::fromJson(const QJsonObject& json) {
    using namespace JsonReader;
    LibraryBatchReceipt r;
    r.code = int(integer(json, {"code"}).value_or(0));
    r.outcomeUnknown = json.value("outcomeUnknown") == QJsonValue(true);
    r.reason = text(json, {"reason"});
    r.playlistId = integer(json, {"playlistId"});
    r.revisionAfter = integer(json, {"revisionAfter"}).value_or(0);
    for (const auto& v : json.value("outcomes").toArray()) {
        const QJsonObject o = v.toObject();
        r.outcomes.append({int(integer(o, {"index"}).value_or(-1)), o.value("success").toBool(),
                           text(o, {"reason"}), o.value("outcomeUnknown") == QJsonValue(true)});
    }
    return r;
}

LibraryAllTaskStatus LibraryAllTaskStatus::fromJson(const QJsonObject& json) {
    using namespace JsonReader;
    LibraryAllTaskStatus s;
    s.accepted = integer(json, {"code"}).value_or(0) == 1;
    s.taskId = text(json, {"taskId"});
    s.state = text(json, {"state"});
    s.reason = text(json, {"reason"});
    s.outcomeUnknown = json.value("outcomeUnknown") == QJsonValue(true);
    s.succeeded = integer(json, {"succeeded"}).value_or(0);
    s.total = integer(json, {"total"}).value_or(0);
    s.playlistId = integer(json, {"playlistId"});
    return s;
}
