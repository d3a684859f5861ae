#pragma once
#include <QByteArray>
#include <QList>
#include <QRect>
#include <QSize>

namespace TinyGif {
// A GIF of `screen` (its logical screen, bytes 6 to 9) drawing one tiny LZW
// block for each frame in `frames`, each after a graphic control block: a few
// dozen bytes whatever sizes they declare.
inline QByteArray bytes(QSize screen, const QList<QRect>& frames) {
    QByteArray g("GIF89a");
    const auto u16 = [&g](int v) { g.append(char(v & 0xff)).append(char(v >> 8)); };
    u16(screen.width());
    u16(screen.height());
    g.append(char(0x80)).append(char(0)).append(char(0));  // a two-colour table follows
    g.append("\0\0\0\xff\xff\xff", 6);
    for (const QRect& frame : frames) {
        g.append("\x21\xf9\x04\x00\x00\x00\x00\x00", 8);
        g.append(char(0x2c));
        u16(frame.x());
        u16(frame.y());
        u16(frame.width());
        u16(frame.height());
        g.append(char(0));
        g.append("\x02\x02\x44\x01\x00", 5);  // LZW: minimum code size 2, one short block
    }
    g.append(char(0x3b));
    return g;
}
}  // namespace TinyGif
