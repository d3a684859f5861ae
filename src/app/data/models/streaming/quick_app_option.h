#pragma once
#include "app_export.h"
#include <QString>
#include <optional>

class QuickAppNaming;

// The three groups of the player's apps that the home row can pick from, in
// the order they are listed: its own music services ("vsn_music_app"), apps
// of other makers ("stream_app") and cloud drives ("netfile_app").
enum class QuickAppCategory { streaming, apps, cloud };

// One app picked for the home row, as stored and as offered by a player. Two
// options with the same id are the same app.
struct APP_EXPORT QuickAppOption {
    QuickAppCategory category = QuickAppCategory::streaming;
    QString appName;  // as the player reports it, trimmed
    // The canonical name as the services spell it, set by of(); empty: the
    // plain spelling of appName.
    QString key;

    static QuickAppOption of(QuickAppCategory category, const QString& appName, const QuickAppNaming& naming);
    // Lower case without white space, "_" and "-", then as the services spell it.
    static QString canonicalAppName(const QString& name, const QuickAppNaming& naming);
    static QString categoryName(QuickAppCategory category);
    static std::optional<QuickAppCategory> categoryFromName(const QString& name);

    // "streaming:tidal".
    QString id() const;
    QString canonicalName() const;
    // {"category":"…","appName":"…"}, members in this order.
    QString toStorageValue() const;
    // None for anything but an object with a known category and a non-blank name.
    static std::optional<QuickAppOption> fromStorageValue(const QString& text, const QuickAppNaming& naming);
    // The name shown for the language code ("zh…" shows the Chinese names).
    QString displayName(const QString& languageCode, const QuickAppNaming& naming) const;
    // The name the shared app tables know the app by.
    QString mapperAppName(const QuickAppNaming& naming) const;
    // The app's picture, an asset path under the app's resources.
    QString homeIconAsset(const QuickAppNaming& naming) const;
    // The picture is drawn for a dark tile.
    bool hasDarkTile(const QuickAppNaming& naming) const;

    bool operator==(const QuickAppOption& other) const {
        return category == other.category && appName == other.appName && canonicalName() == other.canonicalName();
    }
};
