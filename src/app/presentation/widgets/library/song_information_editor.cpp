/*
 * Prepares a song's stored metadata for an edit form and merges the typed text back into a map.
 * setSong() comes first: it replaces the record that the initial values are read from and loads
 * the selected genre. submit() then combines the typed text, those initial values and the current
 * genre without changing any state.
 */
#include "presentation/widgets/library/song_information_editor.h"
#include <QRegularExpression>

SongInformationEditor::SongInformationEditor(QObject* parent) : QObject(parent) {}

const QStringList& SongInformationEditor::genres() {
    static const QStringList list{"Pop",   "Rock",  "Hip-Hop/Rap", "R&B/Soul", "Dance/Electronic", "Classical", "Jazz",
                                  "Blues", "Country", "Folk",      "Latin",    "World",            "Reggae"};
    return list;
}

QString SongInformationEditor::editableMetadata(const QString& stored) {
    static const QStringList placeholders{"unknown", "unknown title", "unknown track", "unknown artist", "unknown album",
                                          "null",    "none",          "未知",          "未知标题",       "未知曲目",
                                          "未知艺术家", "未知歌手",     "未知专辑"};
    const qsizetype lineEnd = stored.indexOf(QRegularExpression(QStringLiteral("[\\r\\n]")));
    // "Unknown Artist", a line break and more text become "Unknown Artist", which matches a
    // placeholder in lower case and gives an empty string. Only the whole line is compared, so
    // "Unknown Road" is kept.
    const QString first = (lineEnd >= 0 ? stored.left(lineEnd) : stored).trimmed();
    return placeholders.contains(first.toLower()) ? QString() : first;
}

bool SongInformationEditor::supportsGenreEditing(const QString& path) {
    const QString p = path.trimmed().toLower();
    if (p.startsWith(u"http://") || p.startsWith(u"https://")) return false;
    // The cloud drive's web host, or its file-storage hosts followed by a path.
    static const QRegularExpression baidu(QStringLiteral("(^|[/.])pan\\.baidu\\.com|baidupcs\\.com/"));
    return !baidu.match(p).hasMatch();
}

void SongInformationEditor::setSong(const QVariantMap& song) {
    m_song = song;
    emit songChanged();
    // Comes after m_song is replaced, as storedGenre() reads it; a genre picked for the previous
    // song is dropped.
    setSelectedGenre(storedGenre());
}

QString SongInformationEditor::initialTitle() const {
    const QString title = m_song.value("title").toString();
    // The name steps in only for an empty title; a placeholder title leaves the field empty.
    return editableMetadata(title.isEmpty() ? m_song.value("name").toString() : title);
}

void SongInformationEditor::setSelectedGenre(const QString& genre) {
    if (m_selectedGenre == genre) return;
    m_selectedGenre = genre;
    emit selectedGenreChanged();
}

void SongInformationEditor::resetGenre() { setSelectedGenre(storedGenre()); }

QVariantMap SongInformationEditor::submit(const QString& title, const QString& artist, const QString& album) const {
    const auto pick = [](const QString& typed, const QString& stored) {
        // The fallback is the initial value, already cleaned, so an untouched placeholder is
        // handed back as empty.
        return typed.trimmed().isEmpty() ? stored : typed.trimmed();
    };
    return {{"title", pick(title, initialTitle())},
            {"artist", pick(artist, initialArtist())},
            {"album", pick(album, initialAlbum())},
            {"genre", m_selectedGenre}};
}
#include "moc_song_information_editor.cpp"
