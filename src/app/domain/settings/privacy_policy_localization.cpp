/*
 * Reduces an app language code to "zh" or "en" and derives from that choice the policy's URL, its
 * Accept-Language value, the notice decision and the script for the loaded page.
 * privacyPolicyLanguage comes first: the other functions compare or embed its result as it stands,
 * without normalising it again. No state is shared between them.
 */
#include "domain/settings/privacy_policy_localization.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QUrlQuery>

namespace {
QString canonicalLanguage(const QString& languageCode) {
    // Only the first subtag counts, whichever separator is used. An empty code stays empty and so
    // ends up with the English policy.
    const QString code = languageCode.section(QRegularExpression(QStringLiteral("[-_]")), 0, 0).toLower();
    // Deprecated codes by their preferred ones; none of them becomes "zh" or "en".
    if (code == u"iw") return QStringLiteral("he");
    if (code == u"in") return QStringLiteral("id");
    if (code == u"ji") return QStringLiteral("yi");
    return code;
}

// A JSON string literal, which is also a valid JavaScript one.
QString jsonString(const QString& text) {
    // The text travels as the only element of an array, whose two brackets are then cut off: hi
    // becomes ["hi"] and then "hi". Quotes and backslashes come out escaped.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// apply() returns false until both the language label and the switch button exist. Until then the
// observer retries it on each batch of DOM changes, for at most ten seconds.
constexpr char16_t kScript[] = uR"js((function () {
  var desired = %1;
  var title = %2;
  var switched = false;
  function apply() {
    var current = document.querySelector('.lang-current');
    var toggle = document.querySelector('.lang-switch-btn');
    if (!current || !toggle) return false;
    var pageInChinese = current.textContent.trim() === '中文';
    if (!switched && pageInChinese !== (desired === 'zh')) {
      switched = true;
      toggle.click();
    }
    var bar = document.querySelector('.lang-bar');
    if (bar) bar.style.display = 'none';
    document.documentElement.lang = desired === 'zh' ? 'zh-CN' : 'en';
    document.documentElement.dir = 'ltr';
    document.title = title;
    return true;
  }
  if (apply()) return;
  var observer = new MutationObserver(function () {
    if (apply()) observer.disconnect();
  });
  observer.observe(document.documentElement, { childList: true, subtree: true });
  setTimeout(function () { observer.disconnect(); }, 10000);
})();
)js";
}  // namespace

namespace PrivacyPolicyLocalization {

QUrl platformRoot() { return QUrl(QStringLiteral("https://www.vessany.com")); }

QString privacyPolicyLanguage(const QString& languageCode) {
    // The canonical code: "zh-Hant-TW", "zh_HK" and "ZH" are all Chinese.
    return canonicalLanguage(languageCode) == u"zh" ? QStringLiteral("zh") : QStringLiteral("en");
}

QUrl localizedPrivacyPolicyUri(const QString& language, const QUrl& root) {
    QUrl url = root;
    // A site root has no path; a local copy of the page keeps its file.
    if (!root.isLocalFile()) url.setPath(QString());
    QUrlQuery query(url);
    // Existing entries go first so that a single lang remains: "?a=1&lang=en" with "zh" becomes
    // "?a=1&lang=zh".
    query.removeAllQueryItems(QStringLiteral("lang"));
    query.addQueryItem(QStringLiteral("lang"), language);
    url.setQuery(query);
    return url;
}

QString acceptLanguage(const QString& language) {
    return language == u"zh" ? QStringLiteral("zh-CN,zh;q=0.9") : QStringLiteral("en");
}

bool showsLanguagesNotice(const QString& language, const QString& appLanguageCode) {
    const QString app = canonicalLanguage(appLanguageCode);
    return language == u"en" && app != u"zh" && app != u"en";
}

QString privacyPolicyLanguageScript(const QString& language, const QString& title) {
    // The two-argument arg() fills both places in one pass, so a "%1" or "%2" inside the title
    // stays plain text.
    return QString::fromUtf16(kScript).arg(jsonString(language), jsonString(title));
}

}  // namespace PrivacyPolicyLocalization
