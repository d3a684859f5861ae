/*
 * Declares the encyclopedia source that QML obtains as a singleton through create(), which asks
 * the application root for the instance. Its overrides pass requests to the API and article
 * lookups to the cache, and it keeps no state beyond those two references.
 */
#pragma once
#include "app_export.h"
#include "presentation/screens/encyclopedia/ai_encyclopedia_source.h"

class AiEncyclopediaMemoryCache;
class EncyclopediaApi;
class QJSEngine;
class QQmlEngine;

// The app's encyclopedia source: the root builds one over the player's
// encyclopedia API and the session's article cache.
class APP_EXPORT DeviceAiEncyclopediaSource : public AiEncyclopediaSource {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    // Both arguments are held by reference and not owned, so they must outlive this object,
    // including any request still awaiting a reply.
    DeviceAiEncyclopediaSource(EncyclopediaApi& api, AiEncyclopediaMemoryCache& cache, QObject* parent = nullptr)
        : AiEncyclopediaSource(parent), m_api(api), m_cache(cache) {}
    static DeviceAiEncyclopediaSource* create(QQmlEngine*, QJSEngine*);

    QCoro::Task<std::optional<EncyclopediaArticle>> getEncyclopedia(QString title, QString artist) override;
    QCoro::Task<ApiDone> streamEncyclopediaByAi(QString title, QString artist, bool forceWebSearch, CancelToken token,
                                                std::function<bool(const QJsonObject&)> onRecord) override;
    QCoro::Task<std::optional<AiEncyclopediaSettings>> getAiEncyclopediaSettings() override;
    QCoro::Task<std::optional<AiEncyclopediaSettings>> updateAiEncyclopediaSettings(bool autoParseEnabled) override;
    std::optional<QString> cachedContent(const CacheKey& key) override;
    void cacheContent(const CacheKey& key, const QString& content) override;

private:
    EncyclopediaApi& m_api;
    AiEncyclopediaMemoryCache& m_cache;
};
