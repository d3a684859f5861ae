#include "providers/outcome_feedback.h"
#include "providers/toast_utils.h"

QString OutcomeFeedback::textOf(OutcomeKind kind, const QString& message) {
    const QString own = message.trimmed();
    if (!own.isEmpty() || kind == OutcomeKind::None) return own;
    switch (kind) {
    case OutcomeKind::None:
    case OutcomeKind::Cancelled: return {};
    case OutcomeKind::NotConnected: return QStringLiteral("请先连接设备");
    case OutcomeKind::Busy: return QStringLiteral("设备忙，请稍后重试");
    case OutcomeKind::Refused: return QStringLiteral("设备拒绝了该操作");
    case OutcomeKind::Timeout: return QStringLiteral("设备响应超时，请稍后重试");
    case OutcomeKind::Connection: return QStringLiteral("无法连接设备，请检查网络后重试");
    case OutcomeKind::BadReply: return QStringLiteral("设备返回的操作结果无效，请稍后重试");
    case OutcomeKind::Unsupported: return QStringLiteral("当前设备版本不支持此功能");
    case OutcomeKind::Storage: return QStringLiteral("本地数据读写失败");
    case OutcomeKind::Failed: return QStringLiteral("操作失败，请稍后重试");
    case OutcomeKind::ServerError: return QStringLiteral("服务暂时不可用，请稍后重试");
    case OutcomeKind::NotSignedIn: return QStringLiteral("请先在设备上登录");
    case OutcomeKind::LoginExpired: return QStringLiteral("登录已失效，请重新登录");
    case OutcomeKind::SignatureRefused: return QStringLiteral("请求签名被拒绝，请稍后重试");
    case OutcomeKind::NotConfigured: return QStringLiteral("服务尚未配置");
    case OutcomeKind::TooLarge: return QStringLiteral("返回数据过大，无法加载");
    }
    return QStringLiteral("操作失败，请稍后重试");
}

bool OutcomeFeedback::showFailure(ToastUtils& toasts, OutcomeKind kind, const QString& message) {
    const QString text = textOf(kind, message);
    if (text.isEmpty()) return false;
    toasts.show(text);
    return true;
}

QString OutcomeFeedback::reasonForLog(OutcomeKind kind, const QString& message) {
    return QStringLiteral("kind=%1 %2").arg(int(kind)).arg(message);
}
