#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include <QCoroTask>
#include <QString>
#include <functional>
#include <optional>

class KugouAuthService;
class KugouCredentialsService;
class KugouPlatformClient;
class KugouRuntimeConfig;

// The short text Discover shows on Kugou's row. Unlike the other platform
// requests its body is small and insists on the device id shared with the
// player and this computer's real LAN address. Each call stands alone.
class APP_EXPORT KugouEntryContentService {
public:
    using ClientIpLookup = std::function<std::optional<QString>()>;
    static constexpr qint64 kTimeoutMs = 10'000;
    static inline const QString kPath = QStringLiteral("/config/entry_content");
    static inline const QString kIncompleteConfig = QStringLiteral("酷狗接口配置不完整，请先获取 pid/pkey");
    static inline const QString kMissingIdentity = QStringLiteral("酷狗入口文案请求缺少设备标识或客户端 IP");
    static inline const QString kNoClientIp = QStringLiteral("无法获取客户端局域网 IP");
    static inline const QString kFailed = QStringLiteral("获取酷狗入口文案失败");

    KugouEntryContentService(KugouPlatformClient& platform, KugouCredentialsService& credentials,
                             KugouRuntimeConfig& config, KugouAuthService& auth, ClientIpLookup clientIp);

    // The entry text (possibly empty), or the user's text of why not.
    QCoro::Task<Outcome<QString>> fetchEntryContent();
    // Only this form of the device id reaches the log.
    static QString maskDeviceId(const QString& deviceId);

private:
    KugouPlatformClient& m_platform;
    KugouCredentialsService& m_credentials;
    KugouRuntimeConfig& m_config;
    KugouAuthService& m_auth;
    ClientIpLookup m_clientIp;
};
