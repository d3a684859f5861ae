/*
 * Maps arrow keys to a step's sign, holding no state.
 */
#include "presentation/widgets/slider_keys.h"

int SliderKeys::step(int key, int modifiers, bool mirrored) {
    // Arrows on the number pad arrive with KeypadModifier set, so that flag alone passes.
    if (modifiers != Qt::NoModifier && modifiers != Qt::KeypadModifier) return 0;
    switch (key) {
    case Qt::Key_Up: return 1;
    case Qt::Key_Down: return -1;
    case Qt::Key_Right: return mirrored ? -1 : 1;
    case Qt::Key_Left: return mirrored ? 1 : -1;
    default: return 0;
    }
}
#include "moc_slider_keys.cpp"
