/*
 * Turns a song into a flat map of what is known about it, and that map into labelled rows for
 * display. details() fills the map from a MusicModel, detailsOf() reaches it through a JSON
 * record, and rows() and badge() read the map back by the same keys. Figures that are missing or
 * not positive get no key, and rows() checks for them again, so a map filled elsewhere follows the
 * same rule.
 */
#include "presentation/widgets/library/song_detail_rules.h"
#include "data/models/library/music_model.h"
#include "data/models/library/music_model_display.h"
#include "presentation/l10n/status_text_localization.h"
#include "presentation/l10n/ui_text_context.h"
#include "presentation/widgets/library/library_sheet_rules.h"
#include "presentation/widgets/library/song_row_rules.h"
#include <QJsonObject>
#include <QLocale>

namespace {
// A number the song carries, or 0 when it has none.
qint64 known(const QVariantMap& details, const char* key) {
    // Negative numbers and text that is no number also give 0, so a caller can test the result
    // alone to decide on a row.
    const QVariant v = details.value(QLatin1String(key));
    return v.isValid() && !v.isNull() ? qMax<qint64>(0, v.toLongLong()) : 0;
}

QVariantMap row(const char* key, const QString& label, const QString& value) {
    return {{QStringLiteral("key"), QLatin1String(key)}, {QStringLiteral("label"), label}, {QStringLiteral("value"), value}};
}

// A path, a figure with its unit: read left to right even in a mirrored row
// (an Arabic folder name would otherwise put a path's leading "/" at its end).
QVariantMap leftToRightRow(const char* key, const QString& label, const QString& value) {
    return row(key, label, SongRowRules::leftToRight(value));
}

// A partial model that rows() passes to MusicModelDisplay for quality and size: the other fields
// keep their defaults. The format is set even when the map has none, then to an empty string.
MusicModel songOf(const QVariantMap& details) {
    MusicModel m;
    m.format = details.value(QStringLiteral("format")).toString();
    m.size = known(details, "size");
    return m;
}
}  // namespace

QVariantMap SongDetailRules::details(const MusicModel& song) {
    QVariantMap out{{QStringLiteral("title"), song.displayTitle()},
                    {QStringLiteral("artist"), song.artist.value_or(QString())},
                    {QStringLiteral("album"), song.album.value_or(QString())},
                    {QStringLiteral("path"), song.path},
                    {QStringLiteral("cover"), song.coverArt.value_or(QString())}};
    if (song.format) out.insert(QStringLiteral("format"), *song.format);
    // Inserts a number only when it is present and above zero: a sample rate of 0 leaves no key
    // instead of a 0.
    const auto put = [&](const char* key, const std::optional<qint64>& value) {
        if (value && *value > 0) out.insert(QLatin1String(key), *value);
    };
    put("duration", song.duration);
    put("size", song.size);
    put("bitRate", MusicModelDisplay::bitRateKbps(song));
    put("sampleRate", song.sampleRate);
    put("bitDepth", song.bitDepth);
    return out;
}

QVariantMap SongDetailRules::detailsOf(const QVariantMap& record) {
    // An unreadable record gives an empty map, for which rows() still returns the album, artist
    // and unknown-format rows.
    const std::optional<MusicModel> song = MusicModel::tryFromJson(QJsonObject::fromVariantMap(record));
    return song ? details(*song) : QVariantMap();
}

QVariantList SongDetailRules::rows(const QVariantMap& d, const QString& localeName) {
    const S s = UiTextContext::forLocale(QLocale(localeName)).catalogueOrEnglish();
    const QString format = d.value(QStringLiteral("format")).toString().trimmed();
    const MusicModel song = songOf(d);
    QVariantList out;
    out << row("album", s.songDetailAlbumLabel(), SongRowRules::albumText(d.value(QStringLiteral("album")).toString(), localeName));
    out << row("artist", s.songDetailArtistLabel(), SongRowRules::artistText(d.value(QStringLiteral("artist")).toString(), localeName));
    if (const qint64 ms = known(d, "duration")) out << leftToRightRow("duration", s.labelDuration(), LibrarySheetRules::formatDuration(ms));
    // Unlike the figures, a missing format keeps its row and says so; a known one is shown in
    // capitals, "flac" as "FLAC".
    if (format.isEmpty()) out << row("format", s.labelFormat(), s.unknownFormat());
    else out << leftToRightRow("format", s.labelFormat(), format.toUpper());
    if (const MusicAudioQuality quality = MusicModelDisplay::audioQualityType(song); quality != MusicAudioQuality::unknown)
        out << row("quality", s.songDetailAudioQuality(), StatusTextLocalization::musicAudioQualityText(s, quality));
    // The unit is joined on before the direction is set, so "320 kbps" keeps its order as one
    // piece in a mirrored row.
    if (const qint64 kbps = known(d, "bitRate")) out << leftToRightRow("bitRate", s.labelBitRate(), QString::number(kbps) + QStringLiteral(" kbps"));
    if (const qint64 hz = known(d, "sampleRate")) out << leftToRightRow("sampleRate", s.labelSampleRate(), QString::number(hz) + QStringLiteral(" Hz"));
    if (const qint64 bits = known(d, "bitDepth")) out << leftToRightRow("bitDepth", s.labelBitDepth(), QString::number(bits) + QStringLiteral(" bit"));
    if (known(d, "size") > 0) out << leftToRightRow("size", s.labelFileSize(), MusicModelDisplay::formattedSize(song));
    // Trimming only decides whether the path is blank; the row shows it with its own spaces.
    const QString path = d.value(QStringLiteral("path")).toString();
    if (!path.trimmed().isEmpty()) out << leftToRightRow("path", s.labelFilePath(), path);
    return out;
}

QString SongDetailRules::badge(const QVariantMap& details) {
    return SongRowRules::formatTag(details.value(QStringLiteral("format")).toString());
}
#include "moc_song_detail_rules.cpp"
