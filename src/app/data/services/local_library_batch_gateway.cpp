#include "local_library_batch_gateway.h"
#include "api_call_helpers.h"
#include "json_reader.h"
#include "ordered_json.h"
#include <QJsonDocument>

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

QString newCommandId() { return ApiCallHelpers::randomUuidV4(); }

QJsonObject trackReference(const MusicModel& song) {
    const qint64 trackId = song.trackId.value_or(MusicModel::trackNumberFromPath(song.path).value_or(0));
    return {{"path", MusicModel::stripTrackSuffix(song.path)},
            {"trackId", trackId},
            {"startOffset", song.startOffset.value_or(0)},
            {"endOffset", song.endOffset.value_or(0)}};
}

}  // namespace LocalLibraryBatchActions

QByteArray LibraryBatchSubmission::toJsonText() const {
    QJsonArray refs;
    for (const auto& song : tracks) refs.append(LocalLibraryBatchActions::trackReference(song));
    OrderedJson members{{"action", action}, {"clientCommandId", clientCommandId}};
    if (!playlistName.isEmpty()) members.set("playlistName", playlistName);
    if (playlistId) members.set("playlistId", *playlistId);
    if (expectedRevision) members.set("expectedRevision", *expectedRevision);
    if (!operationId.isEmpty()) members.set("operationId", operationId);
    members.set("tracks", refs);
    return members.toJson();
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
