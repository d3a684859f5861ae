/*
 * Puts a factory from a plug-in library behind the ordinary factory interface. Codecs, connections
 * and the missing package go through loaded(), which tries the library once and keeps the result;
 * the warm-up resolves its own entry point and leaves that state alone.
 */
#include "features/remote_screen/data/loaded_peer_connection_factory.h"
#include "core/log/log_categories.h"
#include "platform/web_rtc_plugin.h"

namespace {
// The library's entry point (extern "C", see gst/gst_peer_connection.h).
using CreateFactory = PeerConnectionFactory* (*)(Clock&, const QStringList&);
}

LoadedPeerConnectionFactory::LoadedPeerConnectionFactory(WebRtcPlugin* plugin, Clock& clock, QStringList localAddresses)
    : m_plugin(plugin), m_clock(clock), m_localAddresses(std::move(localAddresses)) {}

// Destroying m_loaded runs the library's code, so the library must still be loaded here.
LoadedPeerConnectionFactory::~LoadedPeerConnectionFactory() = default;

PeerConnectionFactory* LoadedPeerConnectionFactory::loaded() const {
    if (!m_tried) {
        // Set before the attempt, so a failure is remembered: it is logged once, and later calls
        // get null without another try.
        m_tried = true;
        auto create = m_plugin ? reinterpret_cast<CreateFactory>(m_plugin->resolve("vsnCreatePeerConnectionFactory"))
                               : nullptr;
        if (create) m_loaded.reset(create(m_clock, m_localAddresses));
        if (!m_loaded) qCWarning(lcRealtime) << "[LoadedPeerConnectionFactory] no WebRTC stack: mirroring is off";
    }
    return m_loaded.get();
}

QStringList LoadedPeerConnectionFactory::receiveCodecs() const {
    if (auto* f = loaded()) return f->receiveCodecs();
    return {};
}

QFuture<void> LoadedPeerConnectionFactory::startInBackground() {
    using WarmUp = void (*)(QFuture<void>*);
    auto start = m_plugin ? reinterpret_cast<WarmUp>(m_plugin->resolve("vsnWarmUpPeerConnections")) : nullptr;
    // Already finished, so a caller does not wait forever when the entry point is absent.
    QFuture<void> started = QtFuture::makeReadyFuture();
    if (start) start(&started);
    return started;
}

// Empty also when the library did not load, so an empty answer does not prove that every package
// is installed.
QString LoadedPeerConnectionFactory::missingPackage() const {
    if (auto* f = loaded()) return f->missingPackage();
    return {};
}

std::unique_ptr<PeerConnection> LoadedPeerConnectionFactory::create() {
    if (auto* f = loaded()) return f->create();
    return nullptr;
}
