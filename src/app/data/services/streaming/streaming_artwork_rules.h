#pragma once
#include "app_export.h"
#include "core/media/artwork_url_utils.h"

class StreamingServiceRegistry;

// The artwork rules over the registry: every registered service's
// StreamingArtwork is asked, the first that claims the URL answers.
class APP_EXPORT StreamingArtworkRules final : public ArtworkServiceRules {
public:
    explicit StreamingArtworkRules(const StreamingServiceRegistry& services) : m_services(services) {}
    // Uninstalls itself when it is the installed one.
    ~StreamingArtworkRules() override;
    bool prefersDeviceThumbnail(const std::optional<QString>& artwork,
                                const std::optional<QString>& thumbnail) const override;
    std::optional<ArtworkRequestHeaders> requestHeaders(const std::optional<QString>& url) const override;
    bool loadsOwnImage(const QString& url) const override;
    QCoro::Task<std::optional<QByteArray>> loadOwnImage(QString url) const override;

private:
    const StreamingServiceRegistry& m_services;
};
