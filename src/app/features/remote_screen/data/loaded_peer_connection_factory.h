#pragma once
#include "app_export.h"
#include "features/remote_screen/data/peer_connection.h"
#include <QStringList>
#include <memory>

class Clock;
class WebRtcPlugin;

// The peer connections of the WebRTC plug-in's library, which is loaded when
// the first session asks for its codecs or a connection, not at start. With
// no plug-in, or a library that does not load, there are no connections and
// the session fails to start as it does when the stack lacks an element.
class APP_EXPORT LoadedPeerConnectionFactory final : public PeerConnectionFactory {
public:
    LoadedPeerConnectionFactory(WebRtcPlugin* plugin, Clock& clock, QStringList localAddresses = {});
    ~LoadedPeerConnectionFactory() override;

    QStringList receiveCodecs() const override;
    std::unique_ptr<PeerConnection> create() override;
    QString missingPackage() const override;
    // Loads the library (when mirroring is first asked for) and starts its
    // media framework on a worker thread.
    QFuture<void> startInBackground() override;

private:
    PeerConnectionFactory* loaded() const;

    WebRtcPlugin* m_plugin;
    Clock& m_clock;
    QStringList m_localAddresses;
    mutable std::unique_ptr<PeerConnectionFactory> m_loaded;
    mutable bool m_tried = false;
};
