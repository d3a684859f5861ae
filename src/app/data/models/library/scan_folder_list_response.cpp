/*
 * Reads a folder listing in two shapes, a bare list or a map with status fields, into one
 * response. Both shapes pass their rows through the same folder reader, and the first row it
 * refuses ends the read with none.
 */
#include "data/models/library/scan_folder_list_response.h"
#include "core/json/json_reader.h"
#include <QJsonArray>

std::optional<ScanFolderListResponse> ScanFolderListResponse::tryFromJson(const QJsonValue& value, QString* error) {
    auto readFolders = [&](const QList<QJsonObject>& items, QList<ScanFolderModel>& out) {
        for (const auto& item : items) {
            auto folder = ScanFolderModel::tryFromJson(item, error);
            if (!folder) return false;
            out.append(*folder);
        }
        return true;
    };

    if (value.isArray()) {
        QList<QJsonObject> items;
        for (const auto& e : value.toArray()) {
            // A non-map element here, like a value that is neither list nor map, gives the default
            // response with success false rather than none, and leaves error untouched.
            if (!e.isObject()) return defaultValue();
            items.append(e.toObject());
        }
        ScanFolderListResponse r;
        if (!readFolders(items, r.data)) return std::nullopt;
        r.success = true;
        // A bare list carries no status fields, so they are filled in as for a complete,
        // successful reply.
        r.code = 200;
        r.complete = true;
        return r;
    }
    if (!value.isObject()) return defaultValue();

    const QJsonObject o = value.toObject();
    JsonReader::Strict strict(o, QStringLiteral("ScanFolderListResponse"));
    ScanFolderListResponse r;
    r.message = strict.optionalText(QStringLiteral("message")).value_or(QString());
    QList<QJsonObject> items = strict.objectList(QStringLiteral("data"));
    if (!strict.ok()) return strict.result(std::move(r), error);

    r.syncEpoch = JsonReader::textForm(o.value(QLatin1String("syncEpoch")));
    // Rows without an epoch of their own inherit the list's before they are parsed, since
    // ScanProgressSnapshot::hasV2Ordering needs one per folder. A row that has the key keeps its
    // value.
    if (r.syncEpoch && !r.syncEpoch->isEmpty())
        for (auto& item : items)
            if (!item.contains(QLatin1String("syncEpoch"))) item.insert(QLatin1String("syncEpoch"), *r.syncEpoch);
    if (!readFolders(items, r.data)) return std::nullopt;

    const QJsonValue code = o.value(QLatin1String("code"));
    r.code = ScanProgressSnapshot::readModelInt(code);
    // The raw value is tested too, because readModelInt rounds: 199.6 would become 200 and pass
    // for success.
    r.success = JsonReader::isWholeNumber(code) && (r.code == 1 || r.code == 200 || r.code == 202);
    r.errorCode = JsonReader::textForm(o.value(QLatin1String("errorCode"))).value_or(QString());
    r.complete = ScanProgressSnapshot::readModelBool(o.value(QLatin1String("complete")));
    r.listRevision = ScanProgressSnapshot::readModelInt(o.value(QLatin1String("listRevision"))).value_or(0);
    return r;
}
