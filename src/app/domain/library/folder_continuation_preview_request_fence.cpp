#include "domain/library/folder_continuation_preview_request_fence.h"

int FolderContinuationPreviewRequestFence::begin(const FolderContinuationPreviewRequestContext& context) {
    m_currentContext = context;
    return ++m_generation;
}

bool FolderContinuationPreviewRequestFence::accepts(int generation,
                                                    const FolderContinuationPreviewRequestContext& context) const {
    return generation == m_generation && isCurrentContext(context);
}

bool FolderContinuationPreviewRequestFence::isCurrentContext(
    const FolderContinuationPreviewRequestContext& context) const {
    return m_currentContext && m_currentContext->isEquivalentTo(context);
}

void FolderContinuationPreviewRequestFence::invalidate(
    const std::optional<FolderContinuationPreviewRequestContext>& context) {
    m_currentContext = context;
    ++m_generation;
}
