/*
 * Serves the catalogue texts to QML in the provider's current locale. It holds one catalogue,
 * replaced whenever localeChanged arrives, and both fixedText and message read from it.
 */
#include "generated/l10n/qml_catalogue.h"
#include "my_app.h"
#include "providers/locale_provider.h"
#include <QJSEngine>
#include <QPointer>

namespace {
// One locale's table read by key index, as the generated accessors read it.
struct IndexedCatalogue : MessageCatalogue {
    // The base keeps text protected; this wrapper makes it public, and copying the catalogue
    // copies only an index.
    explicit IndexedCatalogue(const MessageCatalogue& catalogue) : MessageCatalogue(catalogue) {}
    using MessageCatalogue::text;
};
}  // namespace

QmlCatalogue::QmlCatalogue(LocaleProvider& provider, QObject* parent)
    : QmlCatalogueTexts(parent), m_provider(provider) {
    reload();
    connect(&provider, &LocaleProvider::localeChanged, this, &QmlCatalogue::reload);
}

void QmlCatalogue::reload() {
    const MessageCatalogue next = MessageCatalogue::lookup(m_provider.locale().language, m_provider.locale().region);
    // Compared before the assignment: going from en_GB to en_US resolves to "en" both times, so no
    // signal is sent.
    const bool changed = next.localeName() != m_catalogue.localeName();
    m_catalogue = next;
    if (changed) emit textsChanged();
}

QString QmlCatalogue::fixedText(int key) const { return IndexedCatalogue(m_catalogue).text(key); }

QString QmlCatalogue::message(const QString& key, const QVariantList& arguments, const QString&) const {
    return m_catalogue.message(key, arguments);
}

QmlCatalogue* QmlCatalogue::create(QQmlEngine*, QJSEngine*) { return MyApp::forQml(&MyApp::catalogue); }
#include "moc_qml_catalogue.cpp"
