/*
 * Places a bare library name beside the binary that contains this code and loads it on the first
 * resolve() call, under a mutex. A failed load is remembered, so later calls return null without
 * another attempt.
 */
#include "core/common/loaded_library.h"
#include "core/log/log_categories.h"
#include <QFileInfo>
#include <dlfcn.h>

QString LoadedLibrary::besideApp(const QString& name) {
    // dladdr maps the address of this very function to the binary that holds it; if that fails,
    // the bare name is left to the loader's own search.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&LoadedLibrary::besideApp), &info) == 0 || !info.dli_fname) return name;
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath() + u'/' + name;
}

LoadedLibrary::LoadedLibrary(const QString& fileName)
    : m_library(fileName.contains(u'/') ? fileName : besideApp(fileName)) {}

bool LoadedLibrary::isPresent() const {
    QMutexLocker lock(&m_mutex);
    return !m_failed && QFileInfo::exists(m_library.fileName());
}

QFunctionPointer LoadedLibrary::resolve(const char* symbol) {
    QMutexLocker lock(&m_mutex);
    if (m_failed) return nullptr;
    if (!m_library.isLoaded()) {
        qCInfo(lcPlatform) << "[LoadedLibrary] loading" << m_library.fileName();
        if (!m_library.load()) {
            qCWarning(lcPlatform) << "[LoadedLibrary] not loaded:" << m_library.errorString();
            m_failed = true;
            return nullptr;
        }
    }
    QFunctionPointer f = m_library.resolve(symbol);
    if (!f) qCWarning(lcPlatform) << "[LoadedLibrary] no" << symbol << "in" << m_library.fileName();
    return f;
}
