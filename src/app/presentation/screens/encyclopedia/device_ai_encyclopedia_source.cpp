/*
 * Adapts the encyclopedia page's source interface to the player's API and the session's article
 * cache. One-shot calls reduce an API result to an optional, so the page sees either a reply or
 * none, while streaming keeps the full result because the page treats a cancelled stream
 * differently from a failed one.
 */
#include "presentation/screens/encyclopedia/device_ai_encyclopedia_source.h"
#include "data/services/device_api/encyclopedia_api.h"
#include "data/services/library/ai_encyclopedia_memory_cache.h"
#include "my_app.h"

DeviceAiEncyclopediaSource* DeviceAiEncyclopediaSource::create(QQmlEngine*, QJSEngine*) {
    return MyApp::forQml(&MyApp::encyclopediaSource);
}

namespace {
template <class Record>
std::optional<Record> encyclopediaReplyOf(const ApiResult<Record>& result) {
    return result.ok() ? std::optional<Record>(*result) : std::nullopt;
}
}  // namespace

QCoro::Task<std::optional<EncyclopediaArticle>> DeviceAiEncyclopediaSource::getEncyclopedia(QString title, QString artist) {
    // The API takes the artist before the title, the reverse of this interface. Both are QString,
    // so a swapped pair would still compile.
    co_return encyclopediaReplyOf(co_await m_api.getEncyclopedia(std::move(artist), std::move(title)));
}

QCoro::Task<ApiDone> DeviceAiEncyclopediaSource::streamEncyclopediaByAi(
    QString title, QString artist, bool forceWebSearch, CancelToken token,
    std::function<bool(const QJsonObject&)> onRecord) {
    co_return co_await m_api.streamEncyclopediaByAi(std::move(artist), std::move(title), forceWebSearch,
                                                    std::move(token), std::move(onRecord));
}

QCoro::Task<std::optional<AiEncyclopediaSettings>> DeviceAiEncyclopediaSource::getAiEncyclopediaSettings() {
    co_return encyclopediaReplyOf(co_await m_api.getAiEncyclopediaSettings());
}

QCoro::Task<std::optional<AiEncyclopediaSettings>> DeviceAiEncyclopediaSource::updateAiEncyclopediaSettings(bool autoParseEnabled) {
    co_return encyclopediaReplyOf(co_await m_api.updateAiEncyclopediaSettings(autoParseEnabled));
}

std::optional<QString> DeviceAiEncyclopediaSource::cachedContent(const CacheKey& key) {
    // The cache takes the key's fields as separate strings in its own order; reading and writing
    // must fill them alike, or stored articles are not found again.
    return m_cache.readContent(key.artist, key.deviceKey, key.language, key.trackIdentity, key.title);
}

void DeviceAiEncyclopediaSource::cacheContent(const CacheKey& key, const QString& content) {
    m_cache.writeContent(key.artist, content, key.deviceKey, key.language, key.trackIdentity, key.title);
}
#include "moc_device_ai_encyclopedia_source.cpp"
