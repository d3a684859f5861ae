#pragma once
#include "app_export.h"
#include "core/async/cancel_token.h"
#include "data/services/device_api/api_family_results.h"
#include "data/services/device_api/encyclopedia_records.h"
#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <functional>
#include <optional>
#include <qqmlregistration.h>

// Where the encyclopedia page gets its article: the player's stored and
// generated articles and its settings, and the session's memory of articles
// already shown. The player in the app; a script in tests.
class APP_EXPORT AiEncyclopediaSource : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("An interface: pages pass DeviceAiEncyclopediaSource.")
public:
    using QObject::QObject;

    // Replies are none when the player did not answer.
    virtual QCoro::Task<std::optional<EncyclopediaArticle>> getEncyclopedia(QString title, QString artist) = 0;
    // Hands each record to `onRecord` as it arrives (false stops the stream);
    // EncyclopediaArticle reads it.
    virtual QCoro::Task<ApiDone> streamEncyclopediaByAi(QString title, QString artist, bool forceWebSearch,
                                                        CancelToken token,
                                                        std::function<bool(const QJsonObject&)> onRecord) = 0;
    virtual QCoro::Task<std::optional<AiEncyclopediaSettings>> getAiEncyclopediaSettings() = 0;
    virtual QCoro::Task<std::optional<AiEncyclopediaSettings>> updateAiEncyclopediaSettings(bool autoParseEnabled) = 0;

    // Which player, language and song an article belongs to.
    struct CacheKey {
        QString deviceKey;
        QString language;
        QString trackIdentity;
        QString title;
        QString artist;
    };
    virtual std::optional<QString> cachedContent(const CacheKey& key) = 0;
    virtual void cacheContent(const CacheKey& key, const QString& content) = 0;
};
