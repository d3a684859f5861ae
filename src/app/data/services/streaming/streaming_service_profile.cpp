#include "data/services/streaming/streaming_service_profile.h"
#include "generated/l10n/message_catalogue.h"
#include <QLocale>

QString StreamingServiceProfile::catalogueText(const QString& key, const QString& languageCode) {
    const MessageCatalogue catalogue =
        languageCode.isEmpty() ? MessageCatalogue::lookup(QLocale::system()) : MessageCatalogue::lookup(QLocale(languageCode));
    return catalogue.message(key);
}

QString StreamingServiceProfile::nameIn(const QString& languageCode) const {
    if (!titleKey.isEmpty()) return catalogueText(titleKey, languageCode);
    const QString language = languageCode.isEmpty() ? QLocale::system().name() : languageCode;
    return language.startsWith(u"zh") || otherName.isEmpty() ? displayName : otherName;
}
