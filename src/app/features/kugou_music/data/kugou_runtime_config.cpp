#include "features/kugou_music/data/kugou_runtime_config.h"
#include "core/async/clock.h"

void KugouRuntimeConfig::setRuntimeCredentials(qint64 expiresAt, const QString& pid, const QString& pkey,
                                               const QString& profile) {
    m_expiresAt = expiresAt;
    m_pid = pid.trimmed();
    m_pkey = pkey.trimmed();
    m_profile = profile.trimmed();
}

void KugouRuntimeConfig::setRuntimeUserAuth(const QString& token, const QString& userId) {
    m_token = token.trimmed();
    m_userId = userId.trimmed();
}

void KugouRuntimeConfig::setRuntimeDeviceIdentity(const QString& deviceId, const QString& clientIp) {
    m_deviceId = deviceId.trimmed();
    m_clientIp = clientIp.trimmed();
}

qint64 KugouRuntimeConfig::nowSeconds() const { return m_clock.now().toSecsSinceEpoch(); }

bool KugouRuntimeConfig::hasValidRuntimeCredentials() const {
    if (!canUseVipApi()) return false;
    return m_expiresAt <= 0 || m_expiresAt - nowSeconds() > kExpiryMarginSeconds;
}
