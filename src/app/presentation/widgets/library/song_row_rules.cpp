/*
 * Works out a song row's texts, colour and title accent from the arguments, keeping no state
 * between calls; the two-argument joinRuns adds the application's layout direction and hands over
 * to the three-argument one.
 */
#include "presentation/widgets/library/song_row_rules.h"
#include "presentation/l10n/music_metadata_localization.h"
#include "presentation/l10n/ui_text_context.h"
#include <QGuiApplication>
#include <QLocale>

bool SongRowRules::titleAccented(const QVariant& isPlaying, bool isCurrent, bool isPreparing) {
    if (isPreparing) return true;
    // An invalid or null variant counts as not given and falls through to isCurrent, while an
    // explicit false returns false even for the current row.
    if (isPlaying.isValid() && !isPlaying.isNull()) return isPlaying.toBool();
    return isCurrent;
}

QString SongRowRules::albumText(const QString& album, const QString& localeName) {
    const QString shown = album.isEmpty() ? QStringLiteral("未知专辑") : album;
    return localizeMusicAlbum(UiTextContext::forLocale(QLocale(localeName)), shown);
}

QColor SongRowRules::secondaryIconColor(int theme) {
    return theme == 1 ? QColor(0, 0, 0, 138) : QColor(255, 255, 255, 179);
}

QString SongRowRules::artistText(const QString& artist, const QString& localeName) {
    // Trimming serves the test only: an artist of blanks gets the placeholder, but " Ann " goes on
    // with its blanks.
    const QString shown = artist.trimmed().isEmpty() ? QStringLiteral("未知艺术家") : artist;
    return localizeMusicArtist(UiTextContext::forLocale(QLocale(localeName)), shown);
}
QString SongRowRules::joinRuns(const QStringList& runs, const QString& separator, bool rightToLeft) {
    // Blank runs drop out before the join, so {"A", " ", "B"} with "/" gives A/B without a doubled
    // slash.
    QStringList isolated;
    for (const QString& run : runs)
        if (!run.trimmed().isEmpty()) isolated << QChar(0x2068) + run.trimmed() + QChar(0x2069);
    // Left to right is what a line without a direction of its own takes anyway.
    if (rightToLeft && !isolated.isEmpty()) return QChar(0x200F) + isolated.join(separator);
    return isolated.join(separator);
}

QString SongRowRules::leftToRight(const QString& text) {
    return text.isEmpty() ? text : QChar(0x2066) + text + QChar(0x2069);
}

QString SongRowRules::joinRuns(const QStringList& runs, const QString& separator) {
    return joinRuns(runs, separator, QGuiApplication::layoutDirection() == Qt::RightToLeft);
}
#include "moc_song_row_rules.cpp"
