/*
 * Pairs each notePageOpened with one notePageClosed; m_counted keeps an object destroyed before
 * completion from closing a page it never counted.
 */
#include "presentation/navigation/page_memory_release.h"
#include "platform/memory_release.h"
#include <QQmlEngine>

void PageMemoryRelease::componentComplete() {
    m_engine = qmlEngine(this);
    m_counted = true;
    notePageOpened();
}

PageMemoryRelease::~PageMemoryRelease() {
    if (m_counted) notePageClosed(m_engine);
}
#include "moc_page_memory_release.cpp"
