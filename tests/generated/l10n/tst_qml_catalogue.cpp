/*
 * Checks that catalogue texts reach QML and follow the language while the objects stay alive. The
 * tests that build an application first register an in-memory preference store, then create MyApp
 * on that registry and switch languages through its LocaleProvider; the bindings or properties are
 * then read again from the same objects. One test compares the properties of the QML class with
 * the catalogue key by key, and another scans the QML sources in the resources for names the
 * catalogue does not know.
 */
#include "my_app.h"
#include "providers/locale_provider.h"
#include "platform/plugin_registry.h"
#include "platform/preferences_plugin.h"
#include "generated/l10n/qml_catalogue.h"
#include <QDirIterator>
#include <QFile>
#include <QQmlComponent>
#include <QQmlPropertyMap>
#include <QRegularExpression>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

// The language switch reaches QML bindings without reloading anything.
class TestQmlCatalogue : public QObject {
    Q_OBJECT
    // A root over an in-memory preference store the test reads back.
    static PreferencesPlugin& registerPreferences(PluginRegistry& registry) {
        auto store = std::make_unique<PreferencesPlugin>();
        // The reference is taken before the pointer is moved away, since the store is handed over
        // in the next line. Use it only while the registry lives.
        PreferencesPlugin& ref = *store;
        registry.registrarFor(QStringLiteral("preferences"))->addPlugin(std::move(store));
        return ref;
    }

private slots:
    void bindingsFollowTheLanguage() {
        PluginRegistry registry;
        PreferencesPlugin& preferences = registerPreferences(registry);
        // Built after the preferences are registered and declared after the registry, so it is
        // also destroyed before the registry it refers to.
        MyApp app(registry, {"en", "US"});
        LocaleProvider& provider = app.localeProvider();

        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        // Fixed texts are properties and update by themselves. A call to message() gives the
        // engine no property to watch, so those bindings pass S.localeName as a further argument:
        // reading it is what makes them run again when the language changes.
        component.setData(R"(
            import QtQuick
            import Vessany
            Item {
                property string fixed: S.deviceNotConnected
                property string counted: S.message("songCount", [3], S.localeName)
                property string plural: S.message("kugouSongsCount", [1], S.localeName)
                property string language: LocaleProvider.languageDisplayName
            }
        )", QUrl());
        // create() leaves ownership with the caller and returns null when the QML has errors,
        // which the next line prints.
        std::unique_ptr<QObject> item(component.create());
        QVERIFY2(item, qPrintable(component.errorString()));
        QCOMPARE(item->property("fixed").toString(), QString("Not connected"));
        QCOMPARE(item->property("counted").toString(), QString("3 songs"));
        QCOMPARE(item->property("plural").toString(), QString("1 song"));

        // Nothing is created again from here on; the same item must show the new texts as soon as
        // the call returns.
        provider.setLanguageTag("zh");
        QCOMPARE(item->property("fixed").toString(), QString("未连接"));
        QCOMPARE(item->property("counted").toString(), QString("3首歌曲"));
        QCOMPARE(item->property("plural").toString(), QString("1首歌曲"));
        QCOMPARE(item->property("language").toString(), QString("简体中文"));
        // The choice must also have reached the store, not only the screen.
        QCOMPARE(preferences.value("language_code").toString(), QString("zh"));
    }

    // Each fixed text is a property of the class itself (no map built at start)
    // and reads its own key's text, in the first language and after a switch.
    void everyFixedTextIsThePropertyOfItsKey() {
        PluginRegistry registry;
        registerPreferences(registry);
        MyApp app(registry, {"en", "US"});
        QmlCatalogue& texts = app.catalogue();
        QVERIFY(!QmlCatalogue::staticMetaObject.inherits(&QQmlPropertyMap::staticMetaObject));
        // Watches from before the first switch, so that a signal sent for a language already in
        // use would be counted too.
        QSignalSpy changed(&texts, &QmlCatalogueTexts::textsChanged);
        int fixed = 0;
        for (const QString locale : {QStringLiteral("en"), QStringLiteral("zh")}) {
            app.localeProvider().setLanguageTag(locale);
            const MessageCatalogue reference = MessageCatalogue::lookup(locale);
            QCOMPARE(texts.property("localeName").toString(), reference.localeName());
            // Reset for each language, so that the total checked at the end belongs to one pass
            // and not to both together.
            fixed = 0;
            for (int key = 0; key < MessageCatalogue::keyCount(); ++key) {
                // Messages with arguments have no property; QML reaches them through message().
                if (MessageCatalogue::argumentCount(key) != 0) continue;
                const QString name = MessageCatalogue::keyName(key);
                // For a name that is not a property, property() returns an invalid value, which
                // tells a missing property from a wrong text.
                const QVariant value = texts.property(name.toUtf8().constData());
                QVERIFY2(value.isValid(), qPrintable(name));
                QCOMPARE(value.toString(), reference.message(name));
                ++fixed;
            }
        }
        QCOMPARE(changed.count(), 1);  // English was already the language
        // Guards against a loop that skipped nearly everything and so proved nothing.
        QVERIFY(fixed > 1000);
        // The one extra property is localeName. Properties inherited from QObject are subtracted,
        // so any further property added to the class changes this number.
        QCOMPARE(QmlCatalogue::staticMetaObject.propertyCount() - QObject::staticMetaObject.propertyCount(), fixed + 1);
    }

    // Every text a view names, as a property or through message(), is in the
    // catalogue: an unknown name would bind to nothing.
    void viewsNameOnlyCatalogueKeys() {
        // This pattern also matches S.message and S.localeName, which are members and not keys;
        // the set below lets them through.
        static const QRegularExpression property(QStringLiteral("\\bS\\.(\\w+)"));
        // Sees only keys written as a literal in the call. A key held in a variable or chosen by
        // an expression is not checked here.
        static const QRegularExpression message(QStringLiteral("\\bS\\.message\\(\\s*\"(\\w+)\""));
        static const QSet<QString> members = {QStringLiteral("message"), QStringLiteral("localeName")};
        QStringList unknown;
        int views = 0;
        QDirIterator it(QStringLiteral(":/Vessany"), {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(file.readAll());
            ++views;
            for (const QRegularExpression* re : {&property, &message}) {
                auto match = re->globalMatch(text);
                while (match.hasNext()) {
                    const QString key = match.next().captured(1);
                    if (re == &property && members.contains(key)) continue;
                    // A negative index means the catalogue has no such key. Names are collected
                    // with their file, so one run lists them all.
                    if (MessageCatalogue::keyIndex(key) < 0) unknown << file.fileName() + u": "_qs + key;
                }
            }
        }
        // A wrong resource path would find no files and leave the list of unknown names empty, so
        // the number of views is checked first.
        QVERIFY(views > 100);
        QVERIFY2(unknown.isEmpty(), qPrintable(unknown.join(u'\n')));
    }

    void startPageShowsCatalogueText() {
        PluginRegistry registry;
        PreferencesPlugin& preferences = registerPreferences(registry);
        // Starts in Chinese and switches to English, the other way round from the first test, and
        // on a page of the application instead of inline QML.
        MyApp app(registry, {"zh", "CN"});
        LocaleProvider& provider = app.localeProvider();

        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Vessany/presentation/screens/PlaceholderPage.qml")));
        std::unique_ptr<QObject> page(component.create());
        QVERIFY2(page, qPrintable(component.errorString()));
        // Found by its objectName anywhere below the page, so renaming it in the QML breaks this
        // test.
        auto* state = page->findChild<QObject*>(QStringLiteral("connectionState"));
        QVERIFY(state);
        QCOMPARE(state->property("text").toString(), QString("未连接"));
        provider.setLanguageTag("en");
        QCOMPARE(state->property("text").toString(), QString("Not connected"));
        QCOMPARE(preferences.value("language_code").toString(), QString("en"));
    }
};

// Qt Quick items need a GUI application object, which this macro creates.
QTEST_MAIN(TestQmlCatalogue)
#include "tst_qml_catalogue.moc"
