#pragma once
#include <QString>

// A device name as it is kept: the device sends its own name and may send
// anything, but a card or a list row shows one line of a few dozen
// characters. The rest never reaches the preferences or their log lines.
namespace StoredDeviceName {
inline constexpr qsizetype kMaxChars = 64;
// Trimmed and cut to kMaxChars (never inside a surrogate pair).
inline QString capped(const QString& name) {
    QStringView kept = QStringView(name).trimmed();
    if (kept.size() > kMaxChars) {
        kept = kept.left(kMaxChars);
        if (kept.back().isHighSurrogate()) kept.chop(1);
        kept = kept.trimmed();
    }
    return kept.toString();
}
}  // namespace StoredDeviceName
