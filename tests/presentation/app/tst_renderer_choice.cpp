#include "window/renderer_choice.h"
#include <QQuickWindow>
#include <QTest>

using Renderer = RendererChoice::Renderer;
Q_DECLARE_METATYPE(RendererChoice::Renderer)

// Mesa's software rasterisers and a missing driver draw with Qt Quick's own
// renderer; a GPU keeps OpenGL; the user's VSN_RENDERER wins over both.
class TestRendererChoice : public QObject {
    Q_OBJECT

private slots:
    void followsTheDriversName_data() {
        QTest::addColumn<QString>("glRenderer");
        QTest::addColumn<QString>("wish");
        QTest::addColumn<Renderer>("expected");
        QTest::newRow("llvmpipe") << "llvmpipe (LLVM 15.0.6, 256 bits)" << "" << Renderer::Software;
        QTest::newRow("softpipe") << "softpipe" << "" << Renderer::Software;
        QTest::newRow("swrast") << "Mesa DRI swrast" << "" << Renderer::Software;
        QTest::newRow("classic swrast's own name") << "Software Rasterizer" << "" << Renderer::Software;
        QTest::newRow("in capitals") << "LLVMPIPE (LLVM 14.0.0, 128 bits)" << "" << Renderer::Software;
        QTest::newRow("no driver") << "" << "" << Renderer::Software;
        QTest::newRow("blank driver name") << "  " << "" << Renderer::Software;
        QTest::newRow("Intel GPU") << "Mesa Intel(R) UHD Graphics 620 (KBL GT2)" << "" << Renderer::OpenGL;
        QTest::newRow("AMD GPU") << "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)" << "" << Renderer::OpenGL;
        QTest::newRow("NVIDIA GPU") << "NVIDIA GeForce GTX 1650/PCIe/SSE2" << "" << Renderer::OpenGL;
        QTest::newRow("virtual GPU") << "virgl (AMD Radeon RX 6600)" << "" << Renderer::OpenGL;
        QTest::newRow("asked for software on a GPU") << "NVIDIA GeForce GTX 1650/PCIe/SSE2" << "software" << Renderer::Software;
        QTest::newRow("asked for OpenGL on llvmpipe") << "llvmpipe (LLVM 15.0.6, 256 bits)" << " OpenGL " << Renderer::OpenGL;
        QTest::newRow("asked for OpenGL without a driver") << "" << "opengl" << Renderer::OpenGL;
        QTest::newRow("an unknown wish leaves it to the driver") << "llvmpipe" << "vulkan" << Renderer::Software;
        QTest::newRow("auto on a GPU") << "Mesa Intel(R) Iris(R) Xe Graphics" << "auto" << Renderer::OpenGL;
    }
    void followsTheDriversName() {
        QFETCH(QString, glRenderer);
        QFETCH(QString, wish);
        QFETCH(Renderer, expected);
        QCOMPARE(RendererChoice::choose(glRenderer, wish), expected);
    }

    // Asked for, the switch is made before any window, without opening the driver.
    void theWishSwitchesQtQuicksRenderer() {
        qunsetenv("QT_QUICK_BACKEND");
        qunsetenv("QSG_RHI_BACKEND");
        qputenv("VSN_RENDERER", "software");
        QCOMPARE(RendererChoice::applyForEveryWindow(), Renderer::Software);
        QQuickWindow window;
        window.resize(40, 40);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(window.rendererInterface());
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
        const QSGRendererInterface::GraphicsApi before = QQuickWindow::graphicsApi();
        qputenv(variable.constData(), value);
        qputenv("VSN_RENDERER", expected == Renderer::Software ? "opengl" : "software");
        QCOMPARE(RendererChoice::applyForEveryWindow(), expected);
        QCOMPARE(QQuickWindow::graphicsApi(), before);
        qunsetenv(variable.constData());
    }
};

QTEST_MAIN(TestRendererChoice)
#include "tst_renderer_choice.moc"
