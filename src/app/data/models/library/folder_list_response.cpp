/*
 * Reads a folder listing and records whether success was reported or assumed. tryFromJson takes
 * the rows and the message through the strict reader, reads the success flag by its own looser
 * rules and checks the reader last. fromJson wraps it for callers that need a record in any case:
 * a malformed reply is logged and becomes the failure value.
 */
#include "data/models/library/folder_list_response.h"
#include "core/json/json_reader.h"
#include "core/log/log_categories.h"

namespace {
// "isSuccess" decides which key is looked at whenever it is present at all.
std::optional<bool> readExplicitSuccess(const QJsonObject& json) {
    // An "isSuccess" of null with a "success" of true gives none, because the second key is not
    // consulted.
    const QJsonValue v = json.contains(QStringLiteral("isSuccess")) ? json.value(QStringLiteral("isSuccess"))
                                                                     : json.value(QStringLiteral("success"));
    if (v.isBool()) return v.toBool();
    // Any number but 0 is true, 2 and -1 included.
    if (v.isDouble()) return v.toDouble() != 0;
    if (v.isString()) {
        const QString t = v.toString().trimmed().toLower();
        // " TRUE " is true after trimming and lower-casing, while "yes" or the text "2" falls
        // through to none.
        if (t == u"true" || t == u"1") return true;
        if (t == u"false" || t == u"0") return false;
    }
    return std::nullopt;
}
}  // namespace

FolderListResponse FolderListResponse::fromJson(const QJsonObject& json) {
    QString error;
    if (std::optional<FolderListResponse> read = tryFromJson(json, &error)) return *read;
    qCWarning(lcModels).noquote() << QStringLiteral("[FolderListResponse] 解析文件夹列表响应失败: ") + error;
    return defaultValue();
}

std::optional<FolderListResponse> FolderListResponse::tryFromJson(const QJsonObject& json, QString* error) {
    JsonReader::Strict s(json);
    FolderListResponse r;
    r.folders = s.rows<FolderItem>(QStringLiteral("folders"));
    r.files = s.rows<FileItem>(QStringLiteral("files"));
    const auto success = readExplicitSuccess(json);
    // A flag that is missing or unreadable counts as success; hasExplicitSuccess below then stays
    // false to show it was assumed.
    r.isSuccess = success.value_or(true);
    r.hasExplicitSuccess = success.has_value();
    r.message = s.optionalText(QStringLiteral("message")).value_or(QStringLiteral("获取成功"));
    r.errorCode = JsonReader::text(json.value(QStringLiteral("errorCode")));
    // A reported failure in a well-formed reply still returns a record; none is for what the
    // reader rejected.
    if (!s.ok()) {
        if (error) *error = s.error();
        return std::nullopt;
    }
    return r;
}

FolderListResponse FolderListResponse::defaultValue() {
    // A fresh record means success by default, so both the flag and the message have to be
    // overwritten.
    FolderListResponse r;
    r.isSuccess = false;
    r.message = QStringLiteral("获取文件夹列表失败");
    return r;
}

QString FolderListResponse::toString() const {
    auto b = [](bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); };
    // The two counts go in first, then the four texts in one pass, so a "%6" inside the message
    // stays as it is.
    return QStringLiteral("FolderListResponse{folders: %1, files: %2, isSuccess: %3, hasExplicitSuccess: %4, message: %5, errorCode: %6}")
        .arg(folders.size()).arg(files.size()).arg(b(isSuccess), b(hasExplicitSuccess), message, errorCode);
}
