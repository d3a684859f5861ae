#pragma once
#include "data/services/dac/dac_net_remote_client.h"
#include "data/services/preferences/dac_device_state_store.h"
#include "providers/dac_device_provider.h"
#include "providers/dac_inputs_provider.h"
#include "providers/dac_notify_session.h"
#include "providers/dac_playback_provider.h"
#include "providers/dac_volume_provider.h"

// The DAC link and the jobs that ride on it, wired as the app wires them;
// the jobs go before the link.
struct DacLinkParts {
    DacLinkParts(DacDeviceStateStore store, const DacNetRemoteClient& client, Clock& clock)
        : link(std::move(store), client, clock), notifies(link), volume(link), inputs(link, notifies),
          playback(link, notifies, volume, inputs) {}

    // Every object the link and its jobs hold.
    qsizetype childCount() const {
        qsizetype n = 0;
        for (const QObject* o : std::initializer_list<const QObject*>{&link, &notifies, &volume, &inputs, &playback})
            n += o->findChildren<QObject*>().size();
        return n;
    }

    DacDeviceProvider link;
    DacNotifySession notifies;
    DacVolumeProvider volume;
    DacInputsProvider inputs;
    DacPlaybackProvider playback;
};
