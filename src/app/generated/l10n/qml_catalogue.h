#pragma once
#include "app_export.h"
#include "generated/l10n/message_catalogue.h"
#include "qml_catalogue_texts.h"
#include <qqmlregistration.h>

class LocaleProvider;
class QQmlEngine;
class QJSEngine;

// The catalogue as QML sees it, as the singleton `S`: every fixed text is a
// property (S.connected), so a binding re-evaluates when the language changes.
// The properties are generated with the catalogue, so their metaobject is
// built when the app is compiled, not at start.
// A message with arguments goes through message(); pass S.localeName as the
// last argument so the binding follows the language too:
//     text: S.message("songCount", [count], S.localeName)
class APP_EXPORT QmlCatalogue : public QmlCatalogueTexts {
    Q_OBJECT
    QML_NAMED_ELEMENT(S)
    QML_SINGLETON
    Q_PROPERTY(QString localeName READ localeName NOTIFY textsChanged)

public:
    explicit QmlCatalogue(LocaleProvider& provider, QObject* parent = nullptr);

    const MessageCatalogue& catalogue() const { return m_catalogue; }
    QString localeName() const { return m_catalogue.localeName(); }

    Q_INVOKABLE QString message(const QString& key, const QVariantList& arguments = {},
                                const QString& localeName = {}) const;

    static QmlCatalogue* create(QQmlEngine*, QJSEngine*);

protected:
    QString fixedText(int key) const override;

private:
    void reload();

    LocaleProvider& m_provider;
    MessageCatalogue m_catalogue;
};
