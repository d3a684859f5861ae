/*
 * Builds the genre table once and finds rows in it by key. One helper turns two texts and a
 * picture word into a full row, so both picture paths follow the same naming pattern. The lookup
 * scans the very list that the accessor hands out.
 */
#include "domain/library/genre_category_definition.h"

namespace {
GenreCategoryDefinition genreRow(const char* name, const char* key, const char* picture) {
    const QString base = QStringLiteral("assets/images/icon_") + QLatin1String(picture);
    // The picture word "rb" yields "assets/images/icon_rb.png" for the list and
    // "assets/images/icon_rb_detail.png" for the detail picture. Names go through fromUtf8 because
    // several are Chinese.
    return {QString::fromUtf8(name), QString::fromUtf8(key), base + QStringLiteral(".png"),
            base + QStringLiteral("_detail.png")};
}
}  // namespace

const QList<GenreCategoryDefinition>& GenreCategoryDefinition::builtIn() {
    // Filled on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QList<GenreCategoryDefinition> all{
        genreRow("流行", "Pop", "popular"),           genreRow("摇滚", "Rock", "rock"),
        genreRow("Rap", "Hip-Hop/Rap", "rap"),        genreRow("R&B", "R&B/Soul", "rb"),
        genreRow("电子", "Dance/Electronic", "electron"), genreRow("古典", "Classical", "classical"),
        genreRow("爵士乐", "Jazz", "jazz"),           genreRow("蓝调", "Blues", "blues"),
        genreRow("乡村", "Country", "village"),       genreRow("民谣", "Folk", "ballad"),
        genreRow("拉丁", "Latin", "latin"),           genreRow("世界音乐", "World", "world"),
        genreRow("雷鬼音乐", "Reggae", "spirit"),     genreRow("未知流派", "Unknown", "unknown"),
    };
    return all;
}

std::optional<GenreCategoryDefinition> findGenreCategoryDefinition(const QString& jsonKey) {
    for (const auto& d : GenreCategoryDefinition::builtIn())
        if (d.jsonKey == jsonKey) return d;
    // A key outside the table gives no value, not the "Unknown" row.
    return std::nullopt;
}
