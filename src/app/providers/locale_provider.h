#pragma once
#include "app_export.h"
#include "providers/preference_write_feedback.h"
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <qqmlregistration.h>

class PreferencesPlugin;
class QQmlEngine;
class QJSEngine;

// A language the user can pick: its locale and its name in that language.
struct AppLanguageOption {
    QString language;
    QString region;
    QString nativeName;
};

// The language the app shows its texts in. Starts from the desktop's
// language, reads the stored choice after the first frame, and stores each
// new choice under "language_code".
class APP_EXPORT LocaleProvider : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString localeName READ localeName NOTIFY localeChanged)
    Q_PROPERTY(QString languageTag READ currentLanguageTag NOTIFY localeChanged)
    Q_PROPERTY(QString languageDisplayName READ getLanguageDisplayName NOTIFY localeChanged)
    Q_PROPERTY(QVariantList languageOptions READ languageOptionsForQml CONSTANT)
    // Right to left for Arabic; the window mirrors its layout by it.
    Q_PROPERTY(bool rightToLeft READ isRightToLeft NOTIFY localeChanged)
    // No stored choice: the app follows the desktop's language.
    Q_PROPERTY(bool followsSystem READ followsSystem NOTIFY localeChanged)

public:
    struct Locale {
        QString language;
        QString region;
        bool operator==(const Locale&) const = default;
    };

    static constexpr auto kPreferenceKey = "language_code";

    // `preferences` may be null (no store): the choice then lasts for this run.
    // `tell`: how the user hears that a choice was not stored.
    LocaleProvider(PreferencesPlugin* preferences, const Locale& desktopLocale, PreferenceWriteFeedback::Tell tell = {},
                   QObject* parent = nullptr);
    // The desktop's preferred locale as Qt reports it.
    static Locale desktopLocale();

    static const QList<AppLanguageOption>& languageOptions();

    Locale locale() const { return m_locale; }
    // The catalogue locale name: "zh_TW", "en".
    QString localeName() const;
    QString currentLanguageTag() const { return languageTag(m_locale); }

    // Applies the stored choice, if any.
    void loadLocale();
    void setLocale(const Locale& locale);
    Q_INVOKABLE void setLanguageTag(const QString& tag) { setLocale(localeFromLanguageTag(tag)); }
    // Forgets the stored choice and takes the desktop's language again.
    Q_INVOKABLE void followSystem();
    bool followsSystem() const { return m_followsSystem; }
    bool isSelected(const Locale& locale) const;
    Q_INVOKABLE bool isSelected(const QString& tag) const { return isSelected(localeFromLanguageTag(tag)); }
    QString getLanguageDisplayName() const;
    Qt::LayoutDirection layoutDirection() const { return layoutDirectionOf(m_locale); }
    bool isRightToLeft() const { return layoutDirection() == Qt::RightToLeft; }

    static Locale resolveSupportedLocale(const Locale& locale);
    static QString localeKey(const Locale& locale);
    static QString languageTag(const Locale& locale);
    static Locale localeFromLanguageTag(const QString& tag);
    // The writing direction of the locale's language.
    static Qt::LayoutDirection layoutDirectionOf(const Locale& locale);

    // QML reaches the app's one instance.
    static LocaleProvider* create(QQmlEngine*, QJSEngine*);

signals:
    void localeChanged();

private:
    QVariantList languageOptionsForQml() const;
    // Keeps the application's direction (dialogs, text input) with the language.
    void applyLayoutDirection() const;

    PreferencesPlugin* m_preferences;
    PreferenceWriteFeedback::Tell m_tell;
    Locale m_desktopLocale;
    Locale m_locale;
    bool m_followsSystem = true;
};
