/*
 * Swaps missing or placeholder artist and album names for the catalogue's unknown text. Both
 * functions ask isUnknownMusicMarker first; it answers true for an empty optional, which is what
 * makes the later dereference valid.
 */
#include "presentation/l10n/music_metadata_localization.h"
#include "presentation/l10n/ui_text_context.h"
#include "presentation/l10n/ui_text_rules.h"
#include <algorithm>
#include <initializer_list>

namespace {

bool isUnknownMusicMarker(const std::optional<QString>& value, std::initializer_list<const char16_t*> markers) {
    if (!value) return true;
    // Only this comparison key is trimmed and lowercased, so markers must be listed in lower case:
    // " Unknown Artist " matches u"unknown artist".
    const QString key = UiTextRules::trimmed(*value).toString().toLower();
    return key.isEmpty() ||
           std::any_of(markers.begin(), markers.end(), [&](const char16_t* m) { return key == QStringView(m); });
}

}  // namespace

QString localizeMusicArtist(const UiTextContext& context, const std::optional<QString>& artist) {
    if (isUnknownMusicMarker(artist, {u"未知艺术家", u"未知藝術家", u"未知歌手", u"未知艺人", u"未知藝人", u"unknown artist"}))
        return context.catalogueOrEnglish().unknownArtist();
    return *artist;
}

QString localizeMusicAlbum(const UiTextContext& context, const std::optional<QString>& album) {
    if (isUnknownMusicMarker(album, {u"未知专辑", u"未知專輯", u"unknown album"}))
        return context.catalogueOrEnglish().unknownAlbum();
    return *album;
}
