#pragma once
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

// The geometry a layout check judges, apart from any scene: boxes in window
// coordinates, each already cut to what its clipping ancestors let show.
namespace LayoutRules {

struct Box {
    // Cover: the bottom bar, which the page's lists end above. Floating: a
    // button floating over the page, which rows run beneath and keep a lane clear of.
    enum Kind { Text, Control, Cover, Floating };
    Kind kind = Text;
    QString name;        // class and nearest objectName, for the finding
    QRectF box;          // where it draws, cut by its clipping ancestors
    qreal width = 0;     // its own width before any cut: a text of width 0 shows nothing
    int row = -1;        // index into Layout::rows of the list row it stands in; -1: none
    QList<int> parents;  // indices of the boxes it lies inside in the tree: no overlap with them counts
    // A text's own box (as far as it shows), its letters' run direction aside;
    // its text; and its alignment as drawn (Qt::AlignLeft, AlignRight or AlignHCenter).
    QRectF own;
    QString text;
    int alignment = 0;
    qreal pixelSize = 0;  // a text's letters' size as drawn
    // A control's whole box, before any cut (empty: its box), and whether a
    // view it lies in can still scroll to bring the rest of it in.
    QRectF whole;
    bool scrollsIntoView = false;
};

struct Layout {
    QRectF window;
    QList<QRectF> rows;
    QList<Box> boxes;
    // The page is laid out right to left; the pictures (covers, logos, icons) as they show.
    bool rightToLeft = false;
    QList<QRectF> pictures;
};

// Less than this much overlap in either direction is a shared edge, not an overlap.
inline constexpr qreal kSlack = 1.0;
// Letters smaller than this are no longer read; a button smaller than this
// across is no longer hit (a layout that shrinks them with the window).
inline constexpr qreal kSmallestLetters = 8;
inline constexpr qreal kSmallestButton = 16;

// What is wrong, one line per fault: a text with content and no width, a text
// outside the window or its row, a text over another text or a control, a
// text under a floating button, a control under the bottom bar, a control a
// floating button hides (any part of a tile or a button, the middle or a
// quarter of a row across the page: a row that only runs beneath it with its
// own texts and buttons clear is no fault), a control the window cuts where
// no view scrolls to the rest of it, letters or a button shrunk below
// what is read or hit.
QStringList findings(const Layout& layout);

// A scrolled view at its end: its last text or control (`last`, in window
// coordinates) still shows below the view's top (`top`), and stands clear
// above what covers the view's foot (`foot`: the view's bottom or the bar's
// top); empty when so, else why not. The room a list leaves under its last
// row for the bar that slides back is no fault.
QString endFinding(const QRectF& last, qreal top, qreal foot);

// The reading side, right to left: a text beside or under a picture starts
// at the picture's inner edge (not across its row). Which way a chevron points
// is read from its pixels (LayoutCheck::backwardChevrons), never from its text.
QStringList readingSideFindings(const Layout& layout);

}  // namespace LayoutRules
