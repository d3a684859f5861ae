#pragma once
#include "app_export.h"
#include "domain/library/genre_category_response_state.h"
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// One entry of the genre-category reply, its values as trimmed text (the
// player sends counts as numbers or text); which entries make a card is the
// genre tab's rule.
struct APP_EXPORT GenreCategoryEntry {
    QString jsonKey;
    QString displayName;
    QString songCount;
    bool operator==(const GenreCategoryEntry&) const = default;
};

// The genre-category reply: how the tab reads it, the player's message and
// its object entries in the player's order.
struct APP_EXPORT GenreCategoryList {
    std::optional<qint64> code;
    QString message;
    GenreCategoryResponseState state = GenreCategoryResponseState::error;
    QList<GenreCategoryEntry> categories;

    static GenreCategoryList fromJson(const QJsonObject& reply);
};
