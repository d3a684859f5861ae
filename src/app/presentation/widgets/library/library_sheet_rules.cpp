/*
 * Holds the decisions of the library sheets as stateless functions, so the same input gives the
 * same menu, text or colour. QML passes its flags as a map, which is turned into a struct before
 * the one ordering routine runs; the keys that come out are the ones the delay rule here and the
 * options handler compare against.
 */
#include "presentation/widgets/library/library_sheet_rules.h"
#include "presentation/l10n/hardcoded_ui_text.h"
#include "presentation/l10n/ui_text_context.h"
#include <QLocale>
#include <QVariantMap>

// The order of the appends is the order on screen. Default flags give add_to_playlist,
// add_to_custom_playlist, toggle_favorite, show_details: play_next is on by default but needs
// library mode as well.
QStringList LibrarySheetRules::songMenuKeys(const SongMenuFlags& f) {
    QStringList keys;
    if (f.showLibraryActions && f.showPlayNextAction) keys << QStringLiteral("play_next");
    if (f.showAddToPlaylist) keys << QStringLiteral("add_to_playlist");
    keys << QStringLiteral("add_to_custom_playlist");
    if (f.showFavoriteAction) keys << QStringLiteral("toggle_favorite");
    if (f.showEditSongAction) keys << QStringLiteral("edit_song_information");
    // Details come once: here outside library mode, last inside it.
    if (!f.showLibraryActions) keys << QStringLiteral("show_details");
    if (f.showRemoveRecentAction) keys << QStringLiteral("remove_recent");
    if (f.showLibraryActions) {
        keys << QStringLiteral("remove_from_library");
        if (f.showPhysicalDeleteAction) keys << QStringLiteral("delete_local_file");
        keys << QStringLiteral("show_details");
    }
    return keys;
}

QStringList LibrarySheetRules::songMenuKeysFor(const QVariantMap& flags) {
    SongMenuFlags f;
    // The fallback passed in is the field's own initial value, so defaults are written only in the
    // struct. A key that is present but null reads as false, not as the default.
    const auto read = [&flags](const char* name, bool fallback) {
        const auto it = flags.constFind(QLatin1String(name));
        return it == flags.cend() ? fallback : it->toBool();
    };
    f.showAddToPlaylist = read("showAddToPlaylist", f.showAddToPlaylist);
    f.showFavoriteAction = read("showFavoriteAction", f.showFavoriteAction);
    f.showRemoveRecentAction = read("showRemoveRecentAction", f.showRemoveRecentAction);
    f.showLibraryActions = read("showLibraryActions", f.showLibraryActions);
    f.showPhysicalDeleteAction = read("showPhysicalDeleteAction", f.showPhysicalDeleteAction);
    f.showPlayNextAction = read("showPlayNextAction", f.showPlayNextAction);
    f.showEditSongAction = read("showEditSongAction", f.showEditSongAction);
    return songMenuKeys(f);
}

// These two choices lead to another sheet, which must wait for the closing one; other keys act at
// once.
int LibrarySheetRules::callbackDelayMs(const QString& key) {
    return key == u"add_to_custom_playlist" || key == u"show_details" ? kNextSheetDelayMs : 0;
}

QString LibrarySheetRules::formatDuration(qint64 ms) {
    // Negative lengths count as zero and part seconds are dropped: 59,999 ms gives "00:59".
    const qint64 seconds = qMax<qint64>(0, ms) / 1000;
    return QStringLiteral("%1:%2").arg(seconds / 60, 2, 10, QLatin1Char('0')).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString LibrarySheetRules::submittedName(const QString& text, int maxLength) {
    const QString name = text.trimmed();
    // The length is checked after trimming, and a name that is too long is rejected, not cut. A
    // limit of 0 or less means no limit.
    if (maxLength > 0 && name.size() > maxLength) return {};
    return name;
}

// Any value other than 1 or 2 gets the blue sheet. sheetTextColor() makes its own split on theme
// 1, so another light theme has to be added in both.
QColor LibrarySheetRules::sheetColor(int theme) {
    switch (theme) {
    case 1: return QColor::fromRgba(0xFFF4F6FA);
    case 2: return QColor::fromRgba(0xFF17181A);
    default: return QColor::fromRgba(0xFF15313D);
    }
}

QColor LibrarySheetRules::sheetTextColor(int theme, bool secondary) {
    // Dark text on the white sheet, light text on the others.
    if (theme == 1) return secondary ? QColor(0x5F, 0x66, 0x70) : QColor(0x1A, 0x1C, 0x1F);
    // Alpha 153 of 255 is 60 percent white, so secondary text takes on some of the sheet's tint.
    return secondary ? QColor(255, 255, 255, 153) : QColor(Qt::white);
}

QString LibrarySheetRules::uiText(const QString& text, const QString& localeName) {
    return localizeHardcodedUiText(UiTextContext::forLocale(QLocale(localeName)), text);
}
#include "moc_library_sheet_rules.cpp"
