#pragma once

// The audio-quality class of a track's format.
enum class MusicAudioQuality { lossless, lossy, unknown };
