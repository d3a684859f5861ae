#pragma once

// Where a recently played entry came from.
enum class RecentMusicOrigin { local, unsupported, appleMusic, netease, kugou };
