#pragma once
#include "app_export.h"
#include "data/models/library/folder_continuation_preview_request_context.h"
#include <optional>

// Drops late answers of the queue sheet's folder-continuation preview: an
// answer counts only under the latest generation and an equivalent context.
class APP_EXPORT FolderContinuationPreviewRequestFence {
public:
    int begin(const FolderContinuationPreviewRequestContext& context);
    bool accepts(int generation, const FolderContinuationPreviewRequestContext& context) const;
    bool isCurrentContext(const FolderContinuationPreviewRequestContext& context) const;
    void invalidate(const std::optional<FolderContinuationPreviewRequestContext>& context = std::nullopt);

    int generation() const { return m_generation; }

private:
    int m_generation = 0;
    std::optional<FolderContinuationPreviewRequestContext> m_currentContext;
};
