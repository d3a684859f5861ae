/*
 * Runs arbitrary JSON through the static readers of JsonReader and then its Strict reader, key by
 * key. No result is compared, so only a crash or a sanitizer report counts as a failure.
 */
#include "core/json/json_reader.h"
#include "fuzz_targets.h"
#include <QJsonDocument>

int fuzzJsonReader(const std::uint8_t* data, std::size_t size) {
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    QList<QJsonObject> objects;
    if (doc.isObject()) objects.append(doc.object());
    // array() is empty unless the document is an array, and toObject() turns an item of another
    // type into an empty object, which adds no keys to try.
    for (const QJsonValue& item : doc.array()) objects.append(item.toObject());
    for (const QJsonObject& o : objects) {
        for (const QString& key : o.keys()) {
            const QJsonValue v = o.value(key);
            JsonReader::integer(v);
            JsonReader::number(v);
            JsonReader::text(v);
            JsonReader::optionalFlag(v);
            JsonReader::wholeNumber(v);
            JsonReader::textForm(v);
            JsonReader::objects(o, {key});
            JsonReader::texts(o, {key});
            JsonReader::Strict strict(o, QStringLiteral("fuzz"));
            strict.optionalText(key);
            strict.optionalNumber(key);
            strict.requiredWholeNumber(key);
            strict.optionalFlag(key);
            strict.optionalTextList(key);
            strict.optionalObject(key);
            strict.objectList(key);
        }
    }
    return 0;
}
VSN_FUZZ_ENTRY(fuzzJsonReader)
