/*
 * Turns one folder row into a record, writes it back, and derives changed copies and progress
 * snapshots from it. tryFromJson accepts several key names per field, while toJson writes one name
 * for each, always one that tryFromJson reads, so a stored record can be loaded again. Number and
 * flag parsing is shared with ScanProgressSnapshot, so both types read the same raw value alike.
 */
#include "data/models/library/scan_folder_model.h"
#include "core/json/json_reader.h"
#include <algorithm>

using JsonReader::keys;

std::optional<ScanFolderModel> ScanFolderModel::tryFromJson(const QJsonObject& o, QString* error) {
    using JsonReader::first;
    using JsonReader::textForm;
    JsonReader::Strict strict(o, QStringLiteral("ScanFolderModel"));
    // The values are dropped here; the calls serve to record a wrong type. Without them toString()
    // below would turn a number into empty text unnoticed. Both names of a pair are checked, even
    // though one value is used.
    for (const char* key : {"folderName", "scanFile", "scanPath", "folderPath", "folderScanStatus"})
        strict.optionalText(QLatin1String(key));
    if (!strict.ok()) return strict.result(ScanFolderModel(), error);

    const auto readInt = &ScanProgressSnapshot::readModelInt;
    ScanFolderModel f;
    f.folderName = first(o, keys({"folderName", "scanFile"})).toString();
    f.folderPath = first(o, keys({"scanPath", "folderPath"})).toString();
    f.folderScanStatus = first(o, keys({"folderScanStatus"})).toString();
    f.songCount = readInt(first(o, keys({"songCount"}))).value_or(0);
    // The order of the names matters when a row holds several of them, and it is not the same as
    // in ScanProgressSnapshot::fromMap, which lists "itemId" before "folderId".
    f.folderId = readInt(first(o, keys({"folderId", "itemId"})));
    f.sourcePath = textForm(first(o, keys({"sourcePath"})));
    f.scanSessionId = textForm(first(o, keys({"scanSessionId", "sessionId"})));
    f.scanRequestId = textForm(first(o, keys({"scanRequestId", "requestId"})));
    f.syncEpoch = textForm(first(o, keys({"syncEpoch"})));
    f.scanGeneration = readInt(first(o, keys({"scanGeneration", "generation"}))).value_or(0);
    f.scanRevision = readInt(first(o, keys({"scanRevision", "eventVersion", "revision"}))).value_or(0);
    f.scanState = readInt(first(o, keys({"scanState", "state"})));
    // Keeps the percentage in range: 130 becomes 100, -5 becomes 0, and an unreadable value counts
    // as 0.
    f.scanProgress = std::clamp<qint64>(readInt(first(o, keys({"scanProgress", "progress"}))).value_or(0), 0, 100);
    f.scanTerminal = ScanProgressSnapshot::readModelBool(o.value(QLatin1String("terminal")));
    f.scanTerminalReason = textForm(first(o, keys({"scanTerminalReason", "scanMessage", "terminalReason"})));
    return f;
}

QJsonObject ScanFolderModel::toJson() const {
    QJsonObject o{{"folderName", folderName},         {"folderPath", folderPath},
                  {"folderScanStatus", folderScanStatus}, {"songCount", songCount},
                  {"scanGeneration", scanGeneration}, {"scanRevision", scanRevision},
                  {"scanProgress", scanProgress},     {"terminal", scanTerminal}};
    // Generic because the optional fields hold either numbers or texts.
    auto put = [&](const char* key, const auto& v) {
        if (v) o.insert(QLatin1String(key), *v);
    };
    put("folderId", folderId);
    put("sourcePath", sourcePath);
    put("scanSessionId", scanSessionId);
    put("scanRequestId", scanRequestId);
    put("syncEpoch", syncEpoch);
    put("scanState", scanState);
    put("scanTerminalReason", scanTerminalReason);
    return o;
}

// The tests look at presence, not value, so a songCount of 0 is applied. It follows that an
// optional field can be replaced but not emptied this way. The status is replaced on every call,
// even by empty text, and scanProgress is taken as given, without the clamp of tryFromJson.
ScanFolderModel ScanFolderModel::copyWith(const QString& newFolderScanStatus, const Changes& c) const {
    ScanFolderModel f = *this;
    f.folderScanStatus = newFolderScanStatus;
    if (c.folderId) f.folderId = c.folderId;
    if (c.scanGeneration) f.scanGeneration = *c.scanGeneration;
    if (c.scanProgress) f.scanProgress = *c.scanProgress;
    if (c.scanRequestId) f.scanRequestId = c.scanRequestId;
    if (c.scanRevision) f.scanRevision = *c.scanRevision;
    if (c.scanSessionId) f.scanSessionId = c.scanSessionId;
    if (c.scanState) f.scanState = c.scanState;
    if (c.scanTerminal) f.scanTerminal = *c.scanTerminal;
    if (c.scanTerminalReason) f.scanTerminalReason = c.scanTerminalReason;
    if (c.songCount) f.songCount = *c.songCount;
    if (c.syncEpoch) f.syncEpoch = c.syncEpoch;
    return f;
}

// Gives the folder the form that ScanProgressSnapshot::reduce compares. scanFile stays unset, as
// the folder has no such field, and the path is passed on as it is, because reduce normalizes both
// sides itself.
ScanProgressSnapshot ScanFolderModel::progressSnapshot() const {
    ScanProgressSnapshot s;
    s.folderId = folderId;
    s.path = folderPath;
    s.sessionId = scanSessionId;
    s.requestId = scanRequestId;
    s.syncEpoch = syncEpoch;
    s.generation = scanGeneration;
    s.revision = scanRevision;
    s.state = scanState;
    s.progress = scanProgress;
    s.songCount = songCount;
    s.terminal = scanTerminal;
    s.message = scanTerminalReason;
    return s;
}

QString ScanFolderModel::toString() const {
    return QStringLiteral("ScanFolderModel(folderName: ") + folderName + QStringLiteral(", folderPath: ") + folderPath +
           QStringLiteral(", scanStatus: ") + folderScanStatus + QStringLiteral(", songCount: ") +
           QString::number(songCount) + u')';
}
