/*
 * Gives the hand-over interface's virtual destructor its one definition.
 */
#include "presentation/screens/dac_setup/dac_setup_hand_over.h"

DacSetupHandOver::~DacSetupHandOver() = default;
