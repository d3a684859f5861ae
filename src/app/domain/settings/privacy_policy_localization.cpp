#include "domain/settings/privacy_policy_localization.h"
#include <QRegularExpression>
#include <QUrlQuery>

namespace PrivacyPolicyLocalization {

QUrl platformRoot() { return QUrl(QStringLiteral("https://www.vessany.com")); }

QString privacyPolicyLanguage(const QString& languageCode) {
    // The canonical code: "zh-Hant-TW", "zh_HK" and "ZH" are all Chinese.
    const QString code = languageCode.section(QRegularExpression(QStringLiteral("[-_]")), 0, 0).toLower();
    return code == u"zh" ? QStringLiteral("zh") : QStringLiteral("en");
}

QUrl localizedPrivacyPolicyUri(const QString& language, const QUrl& root) {
    QUrl url = root;
    url.setPath(QString());
    QUrlQuery query(url);
    query.removeAllQueryItems(QStringLiteral("lang"));
    query.addQueryItem(QStringLiteral("lang"), language);
    url.setQuery(query);
    return url;
}

}  // namespace PrivacyPolicyLocalization
