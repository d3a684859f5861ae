/*
 * Reads one sub-folder row through a single strict reader, whose final result covers the row as a
 * whole, and renders it as text. Name and paths get fallback values, while the remaining fields
 * stay optional.
 */
#include "data/models/library/folder_item.h"
#include "core/json/json_reader.h"

std::optional<FolderItem> FolderItem::tryFromJson(const QJsonObject& json, QString* error) {
    JsonReader::Strict s(json);
    FolderItem f;
    f.name = s.firstText({QStringLiteral("foldersname"), QStringLiteral("name")}).value_or(QStringLiteral("未知文件夹"));
    f.path = s.optionalText(QStringLiteral("path")).value_or(QString());
    // Four spellings of the key are accepted for the scan path, in this order; without one the
    // path is empty.
    f.scanPath = s.firstText({QStringLiteral("scanPath"), QStringLiteral("scan_path"), QStringLiteral("mountPath"),
                              QStringLiteral("mountedPath")}).value_or(QString());
    // This field and the two below keep "not sent" apart from an empty text or false, which
    // toString shows as "null".
    f.availableString = s.optionalText(QStringLiteral("availableString"));
    f.totalString = s.optionalText(QStringLiteral("totalString"));
    f.isScan = s.optionalFlag(QStringLiteral("isScan"));
    return s.result(std::move(f), error);
}

QString FolderItem::toString() const {
    auto opt = [](const std::optional<QString>& v) { return v.value_or(QStringLiteral("null")); };
    // One arg call fills all the texts in a single pass, so a "%2" inside a folder name is not
    // taken for a placeholder.
    return QStringLiteral("FolderItem{name: %1, path: %2, scanPath: %3, availableString: %4, totalString: %5, isScan: %6}")
        .arg(name, path, scanPath, opt(availableString), opt(totalString),
             isScan ? (*isScan ? QStringLiteral("true") : QStringLiteral("false")) : QStringLiteral("null"));
}
