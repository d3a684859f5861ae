#include "generated/l10n/qml_catalogue.h"
#include "my_app.h"
#include "providers/locale_provider.h"
#include <QJSEngine>
#include <QPointer>

QmlCatalogue::QmlCatalogue(LocaleProvider& provider, QObject* parent)
    : QQmlPropertyMap(this, parent), m_provider(provider) {
    reload();
    connect(&provider, &LocaleProvider::localeChanged, this, &QmlCatalogue::reload);
}

void QmlCatalogue::reload() {
    m_catalogue = MessageCatalogue::lookup(m_provider.locale().language, m_provider.locale().region);
    QVariantHash texts;
    texts.reserve(MessageCatalogue::keyCount() + 1);
    for (int key = 0; key < MessageCatalogue::keyCount(); ++key) {
        const QString name = MessageCatalogue::keyName(key);
        if (MessageCatalogue::argumentCount(key) == 0 && name != u"clear") texts.insert(name, m_catalogue.message(name));
    }
    texts.insert(QStringLiteral("localeName"), m_catalogue.localeName());
    insert(texts);  // emits valueChanged for each text that changed
}

QString QmlCatalogue::message(const QString& key, const QVariantList& arguments, const QString&) const {
    return m_catalogue.message(key, arguments);
}

QmlCatalogue* QmlCatalogue::create(QQmlEngine*, QJSEngine*) { return MyApp::forQml(&MyApp::catalogue); }
