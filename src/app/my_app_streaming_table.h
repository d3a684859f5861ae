#pragma once
// The streaming services this build has, one line each: the root registers
// them in this order and the tests' registries loop over the same table. A
// new service is its folder under features/ and its line here.
#include "data/services/streaming/streaming_service_table.h"
#include "features/kugou_music/kugou_music_service.h"
#include "features/apple_music/apple_music_service.h"
#include "features/netease_music/netease_music_service.h"
#include "features/qq_music/qq_music_service.h"

using AppStreamingServiceTable = StreamingServiceTable<
    KugouMusicService,
    AppleMusicService,
    NeteaseMusicService,
    QqMusicService>;
