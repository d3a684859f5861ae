#pragma once
#include "fake_player.h"
#include <QColor>

// A player's cover as "/music/cover" answers it: a PNG square of `fill` with a
// white middle, so a test can tell the drawn cover from a placeholder.
FakeReply fakeCoverReply(const QColor& fill = QColor("#2E6BD6"));
