/*
 * Reads one file row through the strict reader and renders it as text.
 */
#include "data/models/library/file_item.h"
#include "core/json/json_reader.h"

std::optional<FileItem> FileItem::tryFromJson(const QJsonObject& json, QString* error) {
    JsonReader::Strict s(json);
    FileItem f;
    // Only a missing name ends up as the placeholder; a name of the wrong type makes the whole
    // result none.
    f.name = s.firstText({QStringLiteral("filesname"), QStringLiteral("name")}).value_or(QStringLiteral("未知文件"));
    f.filesPath = s.optionalText(QStringLiteral("filesPath")).value_or(QString());
    return s.result(std::move(f), error);
}

QString FileItem::toString() const {
    return QStringLiteral("FileItem{name: %1, filesPath: %2}").arg(name, filesPath);
}
