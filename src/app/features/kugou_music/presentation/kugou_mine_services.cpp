#include "features/kugou_music/presentation/kugou_mine_services.h"

#include "moc_kugou_mine_services.cpp"
