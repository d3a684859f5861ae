/*
 * Chooses between Qt Quick's software renderer and OpenGL in two steps around the making of the
 * application object. beforeApplication() decides from the environment and the device nodes alone,
 * and may hold Qt's X11 OpenGL back; applyForEveryWindow() takes its answer, undoes that hold, and
 * probes the driver only when nothing has settled the choice. File-level state links the two, so
 * they run in that order, the second before any window exists.
 */
#include "window/renderer_choice.h"
#include "window/start_log.h"
#include <QDir>
#include <QElapsedTimer>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>

namespace {
// Mesa's rasterisers name themselves so ("llvmpipe (LLVM 15.0.6, 256 bits)",
// "softpipe", "Software Rasterizer" of swrast).
bool isSoftwareRasteriser(const QString& renderer) {
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
        if (renderer.contains(QLatin1String(name), Qt::CaseInsensitive)) return true;
    return false;
}
}  // namespace

std::optional<RendererChoice::Renderer> RendererChoice::asked(const QString& wish) {
    const QString w = wish.trimmed().toLower();
    // " Software " is trimmed and lowered to "software" and matches; "gl" or an empty text gives
    // none.
    if (w == u"software") return Renderer::Software;
    if (w == u"opengl") return Renderer::OpenGL;
    return std::nullopt;
}

RendererChoice::Renderer RendererChoice::choose(const QString& glRenderer, const QString& wish) {
    if (const auto r = asked(wish)) return *r;
    // An empty text means that no context could be made, so OpenGL could not draw at all.
    if (glRenderer.trimmed().isEmpty() || isSoftwareRasteriser(glRenderer)) return Renderer::Software;
    return Renderer::OpenGL;
}

bool RendererChoice::hasGpuDevice(const QString& devices) {
    const QDir dev(devices);
    // Device nodes are not regular files: QDir lists them only with QDir::System. A missing "dri"
    // folder gives an empty list, and the search goes on below.
    if (!QDir(dev.filePath(QStringLiteral("dri"))).entryList({QStringLiteral("renderD*"), QStringLiteral("card*")},
                                                            QDir::System | QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)
             .isEmpty())
        return true;
    // "nvidia0" matches the first pattern; "nvidia-modeset" does not, as it is no card.
    return !dev.entryList({QStringLiteral("nvidia[0-9]*"), QStringLiteral("nvidiactl"), QStringLiteral("dxg")},
                          QDir::System | QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)
                .isEmpty();
}

std::optional<RendererChoice::Renderer> RendererChoice::chooseWithoutDriver(const QString& wish, bool gpuDevice) {
    // A wish for OpenGL gives none even without a GPU node: applyForEveryWindow() reads the wish
    // again and honours it there.
    if (const auto r = asked(wish)) return r == Renderer::Software ? r : std::nullopt;
    if (!gpuDevice) return Renderer::Software;
    return std::nullopt;
}

namespace {
// Set here for the application's start only; the programs it starts do not inherit it.
bool s_glIntegrationHeldBack = false;
QtMessageHandler s_beforeHeldBack = nullptr;

// The application still asks for the web view's shared context, which the web
// engine needs asked for; without Qt's OpenGL it cannot be made, as intended.
void dropHeldBackGlNotice(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // Only this one warning is swallowed; every other message goes on to the handler that was
    // installed before.
    if (type == QtWarningMsg && message.contains(u"Cannot create platform OpenGL context")) return;
    if (s_beforeHeldBack) s_beforeHeldBack(type, context, message);
}

bool userSetBackend() {
    // A variable that is set but empty counts as not set.
    return !qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND") || !qEnvironmentVariableIsEmpty("QSG_RHI_BACKEND");
}
}  // namespace

std::optional<RendererChoice::Renderer> RendererChoice::beforeApplication() {
    if (userSetBackend()) return std::nullopt;
#if defined(Q_OS_LINUX)
    const bool gpu = hasGpuDevice(QStringLiteral("/dev"));
#else
    // Elsewhere no node is looked for, so only the user's wish can choose software this early.
    const bool gpu = true;
#endif
    const std::optional<Renderer> chosen = chooseWithoutDriver(qEnvironmentVariable("VSN_RENDERER"), gpu);
    // A value the user gave, even an empty one, is left alone; the flag then stays false and
    // nothing is undone later.
    if (chosen == Renderer::Software && !qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION")) {
        qputenv("QT_XCB_GL_INTEGRATION", "none");
        s_glIntegrationHeldBack = true;
        s_beforeHeldBack = qInstallMessageHandler(dropHeldBackGlNotice);
    }
    return chosen;
}

QString RendererChoice::probeGlRenderer() {
    // The shared context the application made for the web view when it was
    // asked for; else a context of our own, which the window would make anyway.
    QOpenGLContext own;
    // Null unless the application was told to share OpenGL contexts.
    QOpenGLContext* context = QOpenGLContext::globalShareContext();
    if (!context || !context->isValid()) {
        own.setFormat(QSurfaceFormat::defaultFormat());
        if (!own.create()) return {};
        context = &own;
    }
    QOffscreenSurface surface;
    // The surface takes the context's format, since makeCurrent() needs the two to be compatible.
    surface.setFormat(context->format());
    surface.create();
    if (!surface.isValid() || !context->makeCurrent(&surface)) return {};
    // glGetString() needs a current context and may return null. The text is copied into a QString
    // before the context is released.
    const auto* text = reinterpret_cast<const char*>(context->functions()->glGetString(GL_RENDERER));
    const QString renderer = text ? QString::fromLatin1(text) : QString();
    context->doneCurrent();
    return renderer;
}

RendererChoice::Renderer RendererChoice::applyForEveryWindow(std::optional<Renderer> chosenBefore) {
    // The application has read the variable by now. It is unset so that child processes start
    // without it, and the flag keeps a second call from restoring the message handler again.
    if (s_glIntegrationHeldBack) {
        qunsetenv("QT_XCB_GL_INTEGRATION");
        qInstallMessageHandler(s_beforeHeldBack);
        s_glIntegrationHeldBack = false;
    }
    if (userSetBackend()) {
        // Nothing is switched here, as Qt reads these variables itself; any backend but "software"
        // is answered as OpenGL.
        const bool software = qEnvironmentVariable("QT_QUICK_BACKEND") == u"software";
        return software ? Renderer::Software : Renderer::OpenGL;
    }
    const QString wish = qEnvironmentVariable("VSN_RENDERER");
    // Must return before the probe: with the X11 integration held back, no context could be made
    // to ask.
    if (chosenBefore == Renderer::Software) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        qCInfo(lcStart).noquote() << "[Renderer] software for"
                                  << (asked(wish) ? QStringLiteral("VSN_RENDERER") : QStringLiteral("no GPU device"))
                                  << "without OpenGL";
        return Renderer::Software;
    }
    QElapsedTimer probing;
    probing.start();
    // Asked for outright: the driver is not opened only to be overruled.
    const QString glRenderer = asked(wish) ? QString() : probeGlRenderer();
    // With a wish, `glRenderer` is empty because the probe was skipped; choose() looks at the wish
    // first, so that is not taken for a missing driver.
    const Renderer renderer = choose(glRenderer, wish);
    if (renderer == Renderer::Software) QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    qCInfo(lcStart).noquote() << "[Renderer]" << (renderer == Renderer::Software ? "software" : "OpenGL")
                              << "for" << (asked(wish) ? QStringLiteral("VSN_RENDERER") : glRenderer) << "in"
                              << probing.elapsed() << "ms";
    return renderer;
}
