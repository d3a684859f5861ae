// QR codes read with ZXing, in a library of its own that the camera scanner
// loads with its first frame (platform/qr_camera_scanner), so the App library
// links no ZXing.
#include <QImage>
#include <QStringList>
#include <ZXing/ReadBarcode.h>

extern "C" Q_DECL_EXPORT void vsnReadQrCodes(const QImage& image, QStringList* texts) {
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                                int(gray.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    for (const auto& result : ZXing::ReadBarcodes(view, hints))
        if (result.isValid()) texts->append(QString::fromStdString(result.text()));
}
