#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QString>
#include <optional>

// An encyclopedia article as the player answers it: a stored one, or one
// record of the AI search's stream.
struct APP_EXPORT EncyclopediaArticle {
    bool hasData = false;
    QString content;  // trimmed
    std::optional<int> code;
    QString message;    // the player's "message", else its "msg"
    bool done = false;  // the stream's last record

    bool notFound() const { return code == 404; }
    // The player has the article and it says something.
    bool hasContent() const { return hasData && !content.isEmpty(); }

    static EncyclopediaArticle fromJson(const QJsonObject& o);
};

// The AI encyclopedia's settings as a read or a save answers them.
struct APP_EXPORT AiEncyclopediaSettings {
    bool accepted = true;                  // no code, or code 0
    std::optional<bool> autoParseEnabled;  // none when the reply does not say

    static AiEncyclopediaSettings fromJson(const QJsonObject& o);
};
