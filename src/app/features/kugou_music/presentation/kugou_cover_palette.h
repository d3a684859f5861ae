#pragma once
#include "app_export.h"
#include "presentation/widgets/cover_colours_reader.h"

// The colours an album's or playlist's header takes from its cover; only a
// web cover is read. Without colours the header keeps the page's own.
class APP_EXPORT KugouCoverPalette : public CoverColoursReader {
    Q_OBJECT
public:
    explicit KugouCoverPalette(QObject* parent = nullptr);

    // The cache key of a cover: its trimmed web address under "kugou-detail|"; none otherwise.
    static QString keyFor(const QString& url);
};
