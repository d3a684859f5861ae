/*
 * Reads one directory entry through a strict reader whose result() returns either the filled entry
 * or none.
 */
#include "data/models/storage/ve_link_file.h"
#include "core/json/json_reader.h"

std::optional<VeLinkFile> VeLinkFile::tryFromJson(const QJsonObject& json, QString* error) {
    using JsonReader::isTrue;
    JsonReader::Strict s(json);
    s.optionalNumber(QStringLiteral("size"));  // not kept, but must be a number
    const bool directory = isTrue(json.value(QStringLiteral("isDirectory")));
    VeLinkFile f;
    f.name = s.requiredText(QStringLiteral("name"));
    f.path = s.requiredText(QStringLiteral("path"));
    f.isDirectory = directory;
    // An entry with both flags true becomes a directory with playable false.
    f.playable = !directory && isTrue(json.value(QStringLiteral("playable")));
    return s.result(std::move(f), error);
}
