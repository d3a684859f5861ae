#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QList>
#include <QString>
#include <utility>

// How QQ Music's song items of the search become rows, its queue and a play next.
struct APP_EXPORT QqMusicSearchHandOverRules {
    // An item's identity: its song identity, else its first id, else kind, title and artist.
    static QString identity(const QJsonObject& item);
    static bool playable(const QJsonObject& item);
    // A row's look from the service's state of its item and whether the row is being started.
    static QString rowState(const QString& serviceState, bool pending);
    // The artist record the service's artist page opens with, made of a song item.
    static QJsonObject artistOf(const QJsonObject& item);
    // The item's place among the hits (the same item, else the same identity), or -1.
    static int queueIndex(const QList<QJsonObject>& items, const QJsonObject& item);
    // A reply whose "code", as text, is "200".
    static bool replyOk(const QJsonObject& reply);
    // What play next sends: the keep-queue source and the player's item, the service's own record riding along.
    static std::pair<QString, QJsonObject> playNextRequest(const QJsonObject& item);
};
