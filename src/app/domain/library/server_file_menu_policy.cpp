/*
 * Classifies a listing entry by its name alone, apart from the folder flag and the path needed for
 * playing. Audio detection rests on the extracted extension and one extension set, which the
 * playable check and the icon choice share.
 */
#include "domain/library/server_file_menu_policy.h"
#include "data/models/library/file_item.h"
#include <QSet>

namespace {
// Entries are lower case and have no dot, the form extensionOf returns; an entry written otherwise
// would never match.
const QSet<QString>& storageAudioExtensions() {
    static const QSet<QString> set{
        "mp3", "mp2", "wav", "ogg", "flac", "aac", "wma", "m4a", "ape", "opus", "3gp", "mid", "midi", "amr", "mmf", "m4r",
        "alac", "aiff", "aif", "dsf", "dff", "mqa", "wv", "ac3", "dts", "mka", "iso", "mds", "mdf", "cue", "dsd"};
    return set;
}
bool nameEndsWithAnyOf(const QString& lower, std::initializer_list<const char*> endings) {
    for (const char* e : endings)
        if (lower.endsWith(QLatin1String(e))) return true;
    return false;
}
}  // namespace

QString ServerFileMenuPolicy::extensionOf(const QString& name) {
    const QString lower = name.trimmed().toLower();
    const qsizetype dot = lower.lastIndexOf(u'.');
    // "Song.FLAC " gives "flac", "a.tar.gz" gives "gz", and "name." or "name" gives an empty text.
    if (dot < 0 || dot == lower.size() - 1) return {};
    return lower.mid(dot + 1);
}

bool ServerFileMenuPolicy::isAudioFileName(const QString& name) { return storageAudioExtensions().contains(extensionOf(name)); }

bool ServerFileMenuPolicy::isPlayableAudioFile(const FileItem& file) {
    return !file.filesPath.trimmed().isEmpty() && isAudioFileName(file.name);
}

ServerFileMenuPolicy::IconKind ServerFileMenuPolicy::iconKindOf(const QString& name, bool isFolder) {
    // The folder flag comes first, so a folder called "Live.mp3" keeps its folder icon.
    if (isFolder) return IconKind::Folder;
    if (isAudioFileName(name)) return IconKind::Music;
    const QString lower = name.trimmed().toLower();
    // These endings include the dot, so "readme.md" counts as text but "cmd" does not.
    if (nameEndsWithAnyOf(lower, {".jpg", ".jpeg", ".png", ".gif", ".bmp", ".webp"})) return IconKind::Photo;
    if (nameEndsWithAnyOf(lower, {".txt", ".lrc", ".log", ".md", ".json", ".xml"})) return IconKind::Text;
    return IconKind::Unknown;
}
