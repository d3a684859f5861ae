#pragma once
#include "app_export.h"
#include "generated/l10n/message_catalogue.h"
#include <QQmlPropertyMap>
#include <qqmlregistration.h>

class LocaleProvider;
class QQmlEngine;
class QJSEngine;

// The catalogue as QML sees it, as the singleton `S`: every fixed text is a
// property (S.connected), so a binding re-evaluates when the language changes.
// A message with arguments goes through message(); pass S.localeName as the
// last argument so the binding follows the language too:
//     text: S.message("songCount", [count], S.localeName)
// The one fixed text whose key names a method of the map itself, "clear",
// is reached the same way: S.message("clear", [], S.localeName).
class APP_EXPORT QmlCatalogue : public QQmlPropertyMap {
    Q_OBJECT
    QML_NAMED_ELEMENT(S)
    QML_SINGLETON

public:
    explicit QmlCatalogue(LocaleProvider& provider, QObject* parent = nullptr);

    const MessageCatalogue& catalogue() const { return m_catalogue; }

    Q_INVOKABLE QString message(const QString& key, const QVariantList& arguments = {},
                                const QString& localeName = {}) const;

    static QmlCatalogue* create(QQmlEngine*, QJSEngine*);

private:
    void reload();

    LocaleProvider& m_provider;
    MessageCatalogue m_catalogue;
};
