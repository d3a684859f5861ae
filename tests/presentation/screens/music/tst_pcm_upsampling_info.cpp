/*
 * Checks how an AudioProcessingState turns into three labels (source, conversion, output) and the
 * dsd flag. Each row fills a state, hands it to a PcmUpsamplingInfo and compares the labels as one
 * ordered list.
 */
#include "presentation/screens/music/pcm_upsampling_info.h"
#include <QTest>

class TestPcmUpsamplingInfo : public QObject {
    Q_OBJECT
private slots:
    void labels_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<qint64>("source");
        QTest::addColumn<qint64>("output");
        QTest::addColumn<qint64>("factor");
        QTest::addColumn<QStringList>("expected");  // source, conversion, output
        // The zeros mean "not given", so DSD128 has to appear without any output rate or factor.
        QTest::newRow("to DSD from 44.1 kHz, whatever the DSD rate")
            << "pcm_to_dsd" << qint64(44100) << qint64(0) << qint64(0) << QStringList{"44.1 kHz", "1-bit SDM", "DSD128"};
        QTest::newRow("8x from 48 kHz") << "pcm_upsampling" << qint64(48000) << qint64(384000) << qint64(8)
                                        << QStringList{"48 kHz", "8× SRC", "384 kHz"};
        // Rates are given in Hz and shown in kHz: 352800 keeps its decimal as 352.8, while 384000
        // above is plain 384.
        QTest::newRow("8x from 44.1 kHz") << "pcm_upsampling" << qint64(44100) << qint64(352800) << qint64(8)
                                          << QStringList{"44.1 kHz", "8× SRC", "352.8 kHz"};
        QTest::newRow("2x from 96 kHz") << "pcm_upsampling" << qint64(96000) << qint64(192000) << qint64(2)
                                        << QStringList{"96 kHz", "2× SRC", "192 kHz"};
    }
    void labels() {
        QFETCH(QString, type);
        QFETCH(qint64, source);
        QFETCH(qint64, output);
        QFETCH(qint64, factor);
        QFETCH(QStringList, expected);
        AudioProcessingState state;
        state.type = type;
        state.sourceSampleRateHz = source;
        // A zero leaves the field at its default, so the state looks as if the value was never
        // reported.
        if (output) state.outputSampleRateHz = output;
        if (factor) state.factor = factor;
        PcmUpsamplingInfo info;
        info.setProcessing(state);
        QCOMPARE((QStringList{info.sourceLabel(), info.conversionLabel(), info.outputLabel()}), expected);
        QCOMPARE(info.dsd(), type == u"pcm_to_dsd");
    }
};

QTEST_MAIN(TestPcmUpsamplingInfo)
#include "tst_pcm_upsampling_info.moc"
