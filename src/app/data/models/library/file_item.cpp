#include "data/models/library/file_item.h"
#include "core/json/json_rules.h"

FileItem FileItem::fromJson(const QJsonObject& json) {
    return {JsonRules::firstText(json, {QStringLiteral("filesname"), QStringLiteral("name")}).value_or(QStringLiteral("未知文件")),
            JsonRules::optionalText(json, QStringLiteral("filesPath")).value_or(QString())};
}

QString FileItem::toString() const {
    return QStringLiteral("FileItem{name: %1, filesPath: %2}").arg(name, filesPath);
}
