/*
 * Reads a JSON object of string lists into a map once and keeps it for the life of the service.
 * Any failure to read becomes an empty table, so callers see a loaded service either way and only
 * the log tells of the problem.
 */
#include "data/services/library/genre_classification_service.h"
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include "core/log/log_categories.h"

namespace {

std::optional<GenreClassificationService::Table> readTable(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
    const QJsonObject object = doc.object();
    GenreClassificationService::Table table;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QJsonValue value = it.value();
        // A value that is not an array skips just that key, whereas a non-string inside an array
        // rejects the whole table.
        if (!value.isArray()) continue;
        QStringList texts;
        for (const QJsonValue& element : value.toArray()) {
            if (!element.isString()) return std::nullopt;
            texts.append(element.toString());
        }
        table.insert(it.key(), texts);
    }
    return table;
}

}  // namespace

GenreClassificationService::GenreClassificationService(QString assetPath) : m_assetPath(std::move(assetPath)) {}

QCoro::Task<> GenreClassificationService::initialize() {
    if (m_table) co_return;
    m_table = readTable(m_assetPath).value_or(Table{});
    // Also reached by a well-formed object without any array, such as {"a": 1}, since that gives
    // an empty table too.
    if (m_table->isEmpty())
        qCWarning(lcLibrary).noquote() << "[GenreClassificationService] genre table unavailable:" << m_assetPath;
    co_return;
}
