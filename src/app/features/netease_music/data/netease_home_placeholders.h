#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QList>

// The built-in cards a home section shows when its fetch failed or came back
// empty, so the page always has something. Each is marked "placeholder": a
// tap on one hands nothing to the player, and a fallback serves them as the
// first page only (a later page of a placeholder section is empty).
struct APP_EXPORT NetEaseHomePlaceholders {
    static QList<QJsonObject> quickCards();
    static QList<QJsonObject> recommendPlaylists();
    static QList<QJsonObject> heartSongs();
    static QList<QJsonObject> artists();
    static QList<QJsonObject> toplists();
    static QList<QJsonObject> albums();
    static QList<QJsonObject> radarCards();
    static bool isPlaceholder(const QJsonObject& card);
    static inline const QString kNoImage = QStringLiteral("assets/images/icon_home_album.png");
};
