/*
 * Checks which renderer is picked, from the driver's name, from a folder of device nodes, and from
 * the wish and the presence of a GPU alone. The first three tests feed table rows to these
 * decisions and open no window. The last two go through applyForEveryWindow, which takes its input
 * from the process environment, so they set the variables themselves. All run in one process in
 * the declared order: what one test leaves in the environment or in Qt Quick's settings is still
 * there for the next.
 */
#include "window/renderer_choice.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

using Renderer = RendererChoice::Renderer;
// Data columns find their type through Qt's meta-type system; these declarations make the enum,
// and the optional around it, known there for addColumn and QFETCH.
Q_DECLARE_METATYPE(RendererChoice::Renderer)
Q_DECLARE_METATYPE(std::optional<RendererChoice::Renderer>)

// Mesa's software rasterisers and a missing driver draw with Qt Quick's own
// renderer; a GPU keeps OpenGL; the user's VSN_RENDERER wins over both.
class TestRendererChoice : public QObject {
    Q_OBJECT

private slots:
    // The rows come in groups: software names, no usable name, GPUs, then wishes that override or
    // fail to override the name.
    void followsTheDriversName_data() {
        QTest::addColumn<QString>("glRenderer");
        QTest::addColumn<QString>("wish");
        QTest::addColumn<Renderer>("expected");
        QTest::newRow("llvmpipe") << "llvmpipe (LLVM 15.0.6, 256 bits)" << "" << Renderer::Software;
        QTest::newRow("softpipe") << "softpipe" << "" << Renderer::Software;
        QTest::newRow("swrast") << "Mesa DRI swrast" << "" << Renderer::Software;
        QTest::newRow("classic swrast's own name") << "Software Rasterizer" << "" << Renderer::Software;
        // The name is matched without regard to case.
        QTest::newRow("in capitals") << "LLVMPIPE (LLVM 14.0.0, 128 bits)" << "" << Renderer::Software;
        QTest::newRow("no driver") << "" << "" << Renderer::Software;
        // Only spaces count as no name at all, so the answer is the same as for an empty one.
        QTest::newRow("blank driver name") << "  " << "" << Renderer::Software;
        QTest::newRow("Intel GPU") << "Mesa Intel(R) UHD Graphics 620 (KBL GT2)" << "" << Renderer::OpenGL;
        // A GPU's name may mention LLVM too, so that word alone must not lead to Software;
        // "llvmpipe" does.
        QTest::newRow("AMD GPU") << "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)" << "" << Renderer::OpenGL;
        QTest::newRow("NVIDIA GPU") << "NVIDIA GeForce GTX 1650/PCIe/SSE2" << "" << Renderer::OpenGL;
        QTest::newRow("virtual GPU") << "virgl (AMD Radeon RX 6600)" << "" << Renderer::OpenGL;
        QTest::newRow("asked for software on a GPU") << "NVIDIA GeForce GTX 1650/PCIe/SSE2" << "software" << Renderer::Software;
        // The wish is accepted with spaces around it and in mixed case: " OpenGL " beats a name
        // that would give Software.
        QTest::newRow("asked for OpenGL on llvmpipe") << "llvmpipe (LLVM 15.0.6, 256 bits)" << " OpenGL " << Renderer::OpenGL;
        QTest::newRow("asked for OpenGL without a driver") << "" << "opengl" << Renderer::OpenGL;
        // "vulkan" is no wish the choice knows, so the name decides as if nothing was asked:
        // llvmpipe gives Software.
        QTest::newRow("an unknown wish leaves it to the driver") << "llvmpipe" << "vulkan" << Renderer::Software;
        QTest::newRow("auto on a GPU") << "Mesa Intel(R) Iris(R) Xe Graphics" << "auto" << Renderer::OpenGL;
    }
    void followsTheDriversName() {
        QFETCH(QString, glRenderer);
        QFETCH(QString, wish);
        QFETCH(Renderer, expected);
        QCOMPARE(RendererChoice::choose(glRenderer, wish), expected);
    }

    // A machine's /dev with only these entries: a GPU driver has a node to open, or none does.
    void seesAGpuByItsDeviceNode_data() {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<bool>("gpu");
        // An entry with a trailing slash becomes a folder, the others become files.
        QTest::newRow("a container's /dev") << QStringList{"null", "zero", "pts/", "shm/"} << false;
        QTest::newRow("a DRM render node") << QStringList{"null", "dri/renderD128"} << true;
        QTest::newRow("a DRM card alone") << QStringList{"dri/card0"} << true;
        // The dri folder exists here but holds only a subfolder, so neither the folder nor just
        // anything inside it may count as a GPU.
        QTest::newRow("an empty dri folder") << QStringList{"dri/by-path/"} << false;
        QTest::newRow("NVIDIA's own nodes") << QStringList{"nvidiactl", "nvidia0"} << true;
        QTest::newRow("WSL's GPU") << QStringList{"dxg"} << true;
        // Both names begin like real ones, "nvidia" and "dri"; a bare prefix test would take them
        // for a GPU.
        QTest::newRow("a name that only starts alike") << QStringList{"nvidia-modeset-unrelated", "dri0"} << false;
    }
    // Builds each row's folder from empty plain files, so the check has to go by names and places
    // and cannot ask for real device nodes.
    void seesAGpuByItsDeviceNode() {
        QFETCH(QStringList, entries);
        QFETCH(bool, gpu);
        // Fresh for each row and deleted with its contents at the end, so no entry carries over.
        QTemporaryDir dev;
        for (const QString& entry : entries) {
            const QString path = dev.filePath(entry);
            if (entry.endsWith(u'/')) {
                QVERIFY(QDir().mkpath(path));
                continue;
            }
            // "dri/renderD128" needs its dri folder first; for "null" the parent is the temporary
            // folder itself, where mkpath simply succeeds.
            QVERIFY(QDir().mkpath(QFileInfo(path).path()));
            QFile node(path);
            QVERIFY(node.open(QIODevice::WriteOnly));
        }
        QCOMPARE(RendererChoice::hasGpuDevice(dev.path()), gpu);
    }

    // Without a GPU node no driver could draw faster: software, decided before the display opens.
    void choosesBeforeTheDriverOnlyWhatNoDriverChanges_data() {
        QTest::addColumn<QString>("wish");
        QTest::addColumn<bool>("gpuDevice");
        QTest::addColumn<std::optional<Renderer>>("expected");
        QTest::newRow("no GPU") << "" << false << std::optional(Renderer::Software);
        QTest::newRow("no GPU, auto") << "auto" << false << std::optional(Renderer::Software);
        // An empty optional means undecided: the driver's name has to be read first.
        QTest::newRow("a GPU: the driver tells") << "" << true << std::optional<Renderer>();
        QTest::newRow("asked for software on a GPU") << "software" << true << std::optional(Renderer::Software);
        // OpenGL is not settled here even though it was asked for; the choice with the driver's
        // name settles it, as "" with "opengl" gives OpenGL in the first table.
        QTest::newRow("asked for OpenGL without a GPU") << "opengl" << false << std::optional<Renderer>();
    }
    void choosesBeforeTheDriverOnlyWhatNoDriverChanges() {
        QFETCH(QString, wish);
        QFETCH(bool, gpuDevice);
        QFETCH(std::optional<Renderer>, expected);
        QCOMPARE(RendererChoice::chooseWithoutDriver(wish, gpuDevice), expected);
    }

    // Asked for, the switch is made before any window, without opening the driver.
    void theWishSwitchesQtQuicksRenderer() {
        // A backend variable inherited from the caller's shell would win over VSN_RENDERER and
        // spoil the result.
        qunsetenv("QT_QUICK_BACKEND");
        qunsetenv("QSG_RHI_BACKEND");
        qputenv("VSN_RENDERER", "software");
        // Has to come before the first QQuickWindow, since Qt Quick takes its graphics API only
        // until a window exists.
        QCOMPARE(RendererChoice::applyForEveryWindow(), Renderer::Software);
        QQuickWindow window;
        window.resize(40, 40);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(window.rendererInterface());
        // The return value only tells what was chosen; the shown window proves that Qt Quick
        // really draws with it.
        QCOMPARE(window.rendererInterface()->graphicsApi(), QSGRendererInterface::Software);
    }

    // A backend the user set for Qt Quick is left as it is, and said as it is.
    void theUsersQtQuickBackendWins_data() {
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<Renderer>("expected");
        QTest::newRow("an RHI backend") << QByteArray("QSG_RHI_BACKEND") << QByteArray("opengl") << Renderer::OpenGL;
        QTest::newRow("the software backend") << QByteArray("QT_QUICK_BACKEND") << QByteArray("software")
                                              << Renderer::Software;
    }
    void theUsersQtQuickBackendWins() {
        QFETCH(QByteArray, variable);
        QFETCH(QByteArray, value);
        QFETCH(Renderer, expected);
        // The earlier test may have switched the API already, so the value found now is the
        // reference, not a fixed one.
        const QSGRendererInterface::GraphicsApi before = QQuickWindow::graphicsApi();
        qputenv(variable.constData(), value);
        // The wish is set to the opposite of the expected result: with the backend "opengl" it
        // says "software", so a pass cannot come from the wish.
        qputenv("VSN_RENDERER", expected == Renderer::Software ? "opengl" : "software");
        QCOMPARE(RendererChoice::applyForEveryWindow(), expected);
        // The user's backend is only reported; the call must not set the API on top of it.
        QCOMPARE(QQuickWindow::graphicsApi(), before);
        // Otherwise the first row's QSG_RHI_BACKEND would still be set while the second row tests
        // QT_QUICK_BACKEND.
        qunsetenv(variable.constData());
    }
};

QTEST_MAIN(TestRendererChoice)
#include "tst_renderer_choice.moc"
