#include "data/models/library/folder_item.h"
#include "core/json/json_rules.h"

FolderItem FolderItem::fromJson(const QJsonObject& json) {
    using namespace JsonRules;
    FolderItem f;
    f.name = firstText(json, {QStringLiteral("foldersname"), QStringLiteral("name")}).value_or(QStringLiteral("未知文件夹"));
    f.path = optionalText(json, QStringLiteral("path")).value_or(QString());
    f.scanPath = firstText(json, {QStringLiteral("scanPath"), QStringLiteral("scan_path"), QStringLiteral("mountPath"),
                                  QStringLiteral("mountedPath")}).value_or(QString());
    f.availableString = optionalText(json, QStringLiteral("availableString"));
    f.totalString = optionalText(json, QStringLiteral("totalString"));
    f.isScan = optionalBool(json, QStringLiteral("isScan"));
    return f;
}

QString FolderItem::toString() const {
    auto opt = [](const std::optional<QString>& v) { return v.value_or(QStringLiteral("null")); };
    return QStringLiteral("FolderItem{name: %1, path: %2, scanPath: %3, availableString: %4, totalString: %5, isScan: %6}")
        .arg(name, path, scanPath, opt(availableString), opt(totalString),
             isScan ? (*isScan ? QStringLiteral("true") : QStringLiteral("false")) : QStringLiteral("null"));
}
