#pragma once
#include "app_export.h"
#include <QString>
#include <optional>

// How a player's memory and storage figures read. Players report them as bare
// gigabytes ("12"), with a short unit ("12G") or a full one ("512MB"); pasting
// units around the raw text gave "12G/32GB". Every figure reads "<n> <unit>B".
class APP_EXPORT MemorySizeText {
public:
    // "12", "12G", "12 gb" -> "12 GB"; "1,5T" -> "1.5 TB". None for what is no
    // figure (the player's own "unknown", empty text).
    static std::optional<QString> amount(const QString& reported);
    // "12 GB / 64 GB"; the used amount alone when the total is no figure; none
    // when the used amount is none.
    static std::optional<QString> usedOfTotal(const QString& used, const std::optional<QString>& total);
};
