/*
 * Holds the active colour theme, derives the screen colours from it and keeps the choice in the
 * preference store. Colours are computed on each read, so a single themeChanged is enough to make
 * every bound colour re-evaluate. A choice is written to the store before memory changes, and
 * loadTheme takes it back from there as a number.
 */
#include "providers/theme_provider.h"
#include "my_app.h"
#include "platform/preferences_plugin.h"
#include "core/log/log_categories.h"

namespace {
const QString kThemeKey = QStringLiteral("app_theme");

// The top byte is alpha, and fromRgba keeps it where the QColor constructor taking a QRgb would
// ignore it. For example, 0x8A000000 is black at alpha 138 of 255, about 54 percent.
QColor argb(quint32 value) { return QColor::fromRgba(value); }
}  // namespace

ThemeProvider::ThemeProvider(PreferencesPlugin& store, PreferenceWriteFeedback::Tell tell, QObject* parent)
    : QObject(parent), m_store(store), m_tell(std::move(tell)) {}

QColor ThemeProvider::pageBackgroundColor() const {
    // Dark leaves the switch and shares the final return, which also covers a value outside the
    // enum.
    switch (m_theme) {
    case AppTheme::White: return argb(0xFFF4F6FA);
    case AppTheme::Blue: return argb(0xFF081721);
    case AppTheme::Dark: break;
    }
    return argb(0xFF030305);
}

// White is the one light theme, so Blue and Dark share the second colour here and in the getters
// below.
QColor ThemeProvider::primaryTextColor() const { return isLight() ? argb(0xFF000000) : argb(0xFFFFFFFF); }
QColor ThemeProvider::secondaryTextColor() const { return isLight() ? argb(0x8A000000) : argb(0xB3FFFFFF); }
QColor ThemeProvider::iconSecondaryColor() const { return isLight() ? argb(0x8A000000) : argb(0x8AFFFFFF); }
QColor ThemeProvider::iconDisabledColor() const { return isLight() ? argb(0x61000000) : argb(0x62FFFFFF); }
QColor ThemeProvider::dividerColor() const { return isLight() ? argb(0x19000000) : argb(0x19FFFFFF); }
QColor ThemeProvider::surfaceColor() const { return isLight() ? argb(0x14000000) : argb(0x26FFFFFF); }
QColor ThemeProvider::surfaceAltColor() const { return isLight() ? argb(0x12000000) : argb(0x19FFFFFF); }

QColor ThemeProvider::switchThumbColor(bool enabled) const {
    if (isLight()) return {};
    return enabled ? argb(0xFFFFFFFF) : iconDisabledColor();
}

void ThemeProvider::loadTheme() {
    const QVariant stored = m_store.value(kThemeKey);
    if (stored.isValid()) {
        // setTheme stores a qint64, so another type or a negative number cannot be a position.
        // Such a value leaves the theme alone and ends without the signal.
        if (stored.typeId() != QMetaType::LongLong || stored.toLongLong() < 0) {
            qCDebug(lcUi).noquote() << "[Theme] Failed to load theme: invalid stored value";
            return;
        }
        const qint64 position = stored.toLongLong();
        // A stored 1 gives White; a 7 lies past Dark, the last position, so the current theme
        // stays and the signal still goes out.
        if (position <= static_cast<qint64>(AppTheme::Dark)) m_theme = static_cast<AppTheme>(position);
    }
    emit themeChanged();
}

void ThemeProvider::setTheme(AppTheme theme) {
    if (theme == m_theme) return;
    // A theme that cannot be stored is not taken: the page keeps showing the stored one.
    if (!PreferenceWriteFeedback::write(m_store, kThemeKey, static_cast<qint64>(theme), m_tell)) return;
    m_theme = theme;
    emit themeChanged();
    qCDebug(lcUi).noquote() << "[Theme] Theme changed to:" << themeName(theme);
}

void ThemeProvider::setThemeByName(const QString& name) {
    // Names match exactly, in English or Chinese; anything else, including an empty name, selects
    // Dark.
    if (name == u"Blue" || name == u"蓝色") setTheme(AppTheme::Blue);
    else if (name == u"White" || name == u"白色") setTheme(AppTheme::White);
    else setTheme(AppTheme::Dark);
}

QString ThemeProvider::themeName(AppTheme theme) {
    switch (theme) {
    case AppTheme::Blue: return QStringLiteral("Blue");
    case AppTheme::White: return QStringLiteral("White");
    case AppTheme::Dark: break;
    }
    return QStringLiteral("Dark");
}

ThemeProvider* ThemeProvider::create(QQmlEngine*, QJSEngine*) { return MyApp::forQml(&MyApp::themeProvider); }
#include "moc_theme_provider.cpp"
