/*
 * Resolves a service's name in a language and decides whether an app name from the player belongs
 * to the service.
 */
#include "data/services/streaming/streaming_service_profile.h"
#include "generated/l10n/message_catalogue.h"
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>

QString StreamingServiceProfile::catalogueText(const QString& key, const QString& languageCode) {
    const MessageCatalogue catalogue =
        languageCode.isEmpty() ? MessageCatalogue::lookup(QLocale::system()) : MessageCatalogue::lookup(QLocale(languageCode));
    return catalogue.message(key);
}

QString StreamingServiceProfile::nameIn(const QString& languageCode) const {
    if (!titleKey.isEmpty()) return catalogueText(titleKey, languageCode);
    const QString language = languageCode.isEmpty() ? QLocale::system().name() : languageCode;
    // With displayName "A" and otherName "B", "zh_CN" gives "A" and "en" gives "B"; with an empty
    // otherName both give "A".
    return language.startsWith(u"zh") || otherName.isEmpty() ? displayName : otherName;
}

namespace {
QString foldedAppName(const QString& name, StreamingAppMatch::Fold fold) {
    using Fold = StreamingAppMatch::Fold;
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    static const QRegularExpression separators(QStringLiteral("[\\s_-]+"));
    // "My_App - HD" becomes "my_app-hd" when case and space are ignored, and "myapphd" when dashes
    // are ignored too.
    switch (fold) {
    case Fold::exact: return name;
    case Fold::ignoringCaseAndSpace: return name.toLower().remove(blanks);
    case Fold::ignoringCaseSpaceAndDashes: return name.toLower().remove(separators);
    }
    return name;
}
}  // namespace

bool StreamingAppMatch::matches(const QString& appName, Reading reading) const {
    if (reading == Reading::row) {
        // Both sides go through the same fold, so names may be listed in their natural spelling.
        const QString key = foldedAppName(appName, fold);
        return std::any_of(names.cbegin(), names.cend(), [&](const QString& n) { return foldedAppName(n, fold) == key; });
    }
    // Installed: the trimmed, lower-case name is one of the names so written, or holds a part.
    const QString name = appName.trimmed().toLower();
    // The fold plays no role here. Only the app's name is lower-cased before the search for parts,
    // so a part with capitals would never be found, and an empty part would match every app.
    return std::any_of(names.cbegin(), names.cend(), [&](const QString& n) { return n.toLower() == name; }) ||
           std::any_of(parts.cbegin(), parts.cend(), [&](const QString& p) { return name.contains(p); });
}
