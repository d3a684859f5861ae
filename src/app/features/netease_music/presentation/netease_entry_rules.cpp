/*
 * Stateless helpers that read meaning out of login replies and error texts and blend a tab label's
 * colour; each result depends only on the arguments and the localized keywords.
 */
#include "features/netease_music/presentation/netease_entry_rules.h"
#include "app_localizations.h"
#include "features/netease_music/domain/netease_search_rules.h"
#include <algorithm>
#include <cmath>

bool NetEaseEntryRules::isDeviceLoginSuccess(const QJsonObject& reply) {
    return NeteaseSearchRules::loginReplySaysSignedIn(reply);
}

bool NetEaseEntryRules::isLoginTimeoutResponse(const QJsonObject& reply) {
    return reply.value(u"message").toString().trimmed() == u"登录超时";
}

bool NetEaseEntryRules::isTokenExpiredError(const QString& message) {
    const QString text = message.toLower();
    if (text.trimmed().isEmpty()) return false;
    // Blank keywords are skipped, because contains() is true for an empty string and would make
    // every error look like an expired login.
    for (const S& s : {lookupS(QLocale(QLocale::Chinese)), lookupS(QLocale(QLocale::English))})
        for (const QString& keyword : {s.neteaseAccessTokenExpiredKeyword(), s.neteaseTokenExpiredKeyword(),
                                       s.neteaseReauthorizeLoginKeyword()})
            if (!keyword.isEmpty() && text.contains(keyword.toLower())) return true;
    return false;
}

QColor NetEaseEntryRules::tabLabelColor(int index, double position) {
    const QColor grey(0xFF8D8E91);
    const QColor accent = (index == 3 || index == 4) ? QColor(0xFFEEC170) : QColor(0xFFE5484D);
    // t is 1 on the tab itself and 0 from one whole tab away. At position 2.25, tab 2 gets 0.75,
    // so its red goes from 141 to 141 + 88 * 0.75 = 207.
    const double t = std::clamp(1.0 - std::abs(position - index), 0.0, 1.0);
    const auto mix = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
    return QColor(mix(grey.red(), accent.red()), mix(grey.green(), accent.green()), mix(grey.blue(), accent.blue()));
}
