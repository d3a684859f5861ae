#pragma once
#include "app_export.h"
#include <QString>

class Clock;

// What every Kugou request reads at the moment its body is built: the partner
// credentials the player handed over, the current login and the device id
// shared with the player. Memory only; the root owns the one instance.
class APP_EXPORT KugouRuntimeConfig {
public:
    static inline const QString kDefaultDeviceId = QStringLiteral("vsnconsoledeckapp_quorvex");
    static inline const QString kDefaultClientIp = QStringLiteral("127.0.0.1");
    // Credentials within their last 30 s count as expired.
    static constexpr qint64 kExpiryMarginSeconds = 30;

    explicit KugouRuntimeConfig(Clock& clock) : m_clock(clock) {}

    void setRuntimeCredentials(qint64 expiresAt, const QString& pid, const QString& pkey, const QString& profile);
    void setRuntimeUserAuth(const QString& token, const QString& userId);
    void setRuntimeDeviceIdentity(const QString& deviceId, const QString& clientIp = {});

    bool canUseVipApi() const { return !m_pid.isEmpty() && !m_pkey.isEmpty(); }
    bool hasValidRuntimeCredentials() const;
    bool hasUserAuth() const { return !m_userId.isEmpty() && !m_token.isEmpty(); }
    bool hasSharedDeviceIdentity() const { return !m_deviceId.isEmpty() && m_deviceId != kDefaultDeviceId; }

    QString pid() const { return m_pid; }
    QString pkey() const { return m_pkey; }
    qint64 expiresAt() const { return m_expiresAt; }
    QString userId() const { return m_userId; }
    QString token() const { return m_token; }
    QString deviceId() const { return m_deviceId.isEmpty() ? kDefaultDeviceId : m_deviceId; }
    QString clientIp() const { return m_clientIp.isEmpty() ? kDefaultClientIp : m_clientIp; }
    qint64 nowSeconds() const;
    Clock& clock() const { return m_clock; }

private:
    Clock& m_clock;
    QString m_pid;
    QString m_pkey;
    QString m_profile;
    qint64 m_expiresAt = 0;
    QString m_userId;
    QString m_token;
    QString m_deviceId;
    QString m_clientIp;
};
