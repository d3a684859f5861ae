#pragma once
#include "app_export.h"
#include "presentation/widgets/cover_colours_reader.h"
#include <QStringList>

// The colours a detail page's background takes from its cover (http(s) only):
// the first two of the cover's palette, else the page's own pair.
class APP_EXPORT AppleMusicCoverPalette : public CoverColoursReader {
    Q_OBJECT
public:
    explicit AppleMusicCoverPalette(QList<QColor> fallback, QObject* parent = nullptr);
    // For QML: the colours in order as #AARRGGBB names, empty while there are none.
    QStringList colourNames() const;
};
