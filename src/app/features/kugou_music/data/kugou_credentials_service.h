#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include <QCoroTask>
#include <memory>

class AsyncLatch;
class KugouMusicApi;
class KugouRuntimeConfig;

// Loads the partner id and key from the player, single-flight: the first
// signed request starts the exchange and every other one waits for it.
// Reloaded once they are within 30 s of their end.
class APP_EXPORT KugouCredentialsService {
public:
    static inline const QString kLoadFailed = QStringLiteral("获取酷狗运行时凭据失败");
    static inline const QString kNoCipher = QStringLiteral("酷狗运行时凭据响应缺少密文");
    static inline const QString kIncomplete = QStringLiteral("酷狗运行时凭据响应不完整");

    KugouCredentialsService(KugouMusicApi& api, KugouRuntimeConfig& config);
    ~KugouCredentialsService();

    QCoro::Task<Outcome<>> ensureLoaded(bool forceRefresh = false);

private:
    struct Flight;
    QCoro::Task<Outcome<>> load();

    KugouMusicApi& m_api;
    KugouRuntimeConfig& m_config;
    std::shared_ptr<Flight> m_inFlight;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
