/*
 * Builds a search history entry from a database row and prints it for reading.
 */
#include "data/models/library/search_history_model.h"

std::optional<SearchHistoryModel> SearchHistoryModel::fromMap(const QVariantMap& row) {
    SearchHistoryModel m;
    const QVariant id = row.value(QStringLiteral("id"));
    if (!id.isNull()) {
        bool ok = false;
        // A missing id stays unset, but one that is present must convert: "12" gives 12, "x"
        // rejects the row.
        m.id = id.toLongLong(&ok);
        if (!ok) return std::nullopt;
    }
    const QVariant keyword = row.value(QStringLiteral("keyword"));
    if (!keyword.isNull()) {
        // Checked by type because toString() would also turn a number into text.
        if (keyword.typeId() != QMetaType::QString) return std::nullopt;
        m.keyword = keyword.toString();
    }
    m.createdAt = QDateTime::fromString(row.value(QStringLiteral("created_at")).toString(), Qt::ISODateWithMs);
    if (!m.createdAt.isValid()) return std::nullopt;
    return m;
}

QString SearchHistoryModel::toString() const {
    // One arg() call fills all places at once, so a "%3" inside the keyword is left alone.
    return QStringLiteral("SearchHistoryModel{id: %1, keyword: %2, createdAt: %3}")
        .arg(id ? QString::number(*id) : QStringLiteral("null"), keyword,
             createdAt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
}
