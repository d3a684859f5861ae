#pragma once
#include "app_export.h"
#include "providers/preference_write_feedback.h"
#include <QColor>
#include <QObject>
#include <qqmlregistration.h>

class PreferencesPlugin;
class QJSEngine;
class QQmlEngine;

// Which of the three colour themes is active, kept under "app_theme", and
// the colours screens read from it.
class APP_EXPORT ThemeProvider : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(AppTheme theme READ theme NOTIFY themeChanged)
    Q_PROPERTY(bool isLight READ isLight NOTIFY themeChanged)
    Q_PROPERTY(QColor pageBackgroundColor READ pageBackgroundColor NOTIFY themeChanged)
    Q_PROPERTY(QColor primaryTextColor READ primaryTextColor NOTIFY themeChanged)
    Q_PROPERTY(QColor secondaryTextColor READ secondaryTextColor NOTIFY themeChanged)
    Q_PROPERTY(QColor iconSecondaryColor READ iconSecondaryColor NOTIFY themeChanged)
    Q_PROPERTY(QColor iconDisabledColor READ iconDisabledColor NOTIFY themeChanged)
    Q_PROPERTY(QColor dividerColor READ dividerColor NOTIFY themeChanged)
    Q_PROPERTY(QColor surfaceColor READ surfaceColor NOTIFY themeChanged)
    Q_PROPERTY(QColor surfaceAltColor READ surfaceAltColor NOTIFY themeChanged)

public:
    // The stored value is the position.
    enum class AppTheme { Blue, White, Dark };
    Q_ENUM(AppTheme)

    // `tell`: how the user hears that a choice was not stored.
    explicit ThemeProvider(PreferencesPlugin& store, PreferenceWriteFeedback::Tell tell = {}, QObject* parent = nullptr);
    static ThemeProvider* create(QQmlEngine*, QJSEngine*);

    AppTheme theme() const { return m_theme; }
    bool isLight() const { return m_theme == AppTheme::White; }
    QColor pageBackgroundColor() const;
    QColor primaryTextColor() const;
    QColor secondaryTextColor() const;
    QColor iconSecondaryColor() const;
    QColor iconDisabledColor() const;
    QColor dividerColor() const;
    QColor surfaceColor() const;
    QColor surfaceAltColor() const;
    // The switch thumb: the style's own under the light theme (invalid colour).
    Q_INVOKABLE QColor switchThumbColor(bool enabled) const;

    // Applies the stored theme; listeners hear about it even when it stays.
    Q_INVOKABLE void loadTheme();
    Q_INVOKABLE void setTheme(ThemeProvider::AppTheme theme);
    Q_INVOKABLE void setThemeByName(const QString& name);

    static QString themeName(AppTheme theme);

signals:
    void themeChanged();

private:
    PreferencesPlugin& m_store;
    PreferenceWriteFeedback::Tell m_tell;
    AppTheme m_theme = AppTheme::Dark;
};
