#pragma once

// The four streaming services whose pages the app itself offers.
enum class PlayerStreamingEntry { appleMusic, netease, kugouHifi, qqMusic };
