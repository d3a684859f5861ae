#pragma once
#include "app_export.h"
#include <QLibrary>
#include <QMutex>
#include <QString>

// A library of the app's own that the build and the install put beside the
// App library, loaded by the first symbol asked of it (never unloaded), so
// the first frame does not wait for the loader to map its stack. Safe to ask
// from any thread.
class APP_EXPORT LoadedLibrary {
public:
    // `fileName`: a bare name is looked for beside the App library.
    explicit LoadedLibrary(const QString& fileName);
    static QString besideApp(const QString& name);

    QString path() const { return m_library.fileName(); }
    // The file is there and no load has failed.
    bool isPresent() const;
    // Null when the library cannot be loaded or lacks the symbol (logged once each).
    QFunctionPointer resolve(const char* symbol);

private:
    mutable QMutex m_mutex;
    QLibrary m_library;
    bool m_failed = false;
};
