#include "data/services/streaming/capabilities/streaming_artwork.h"
#include "data/services/streaming/streaming_unavailable.h"

Outcome<QString> StreamingArtwork::artworkUrl(const QString&, int) const { return StreamingUnavailable::failure(); }
