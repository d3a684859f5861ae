#pragma once

// Where a recently played entry came from: the player's library, a streaming
// service (which one is the identity's `service`), or a source nothing plays.
enum class RecentMusicOrigin { local, unsupported, streaming };
