#include "features/room_correction/dsp/fft.h"
#include <kissfft.hh>

namespace RoomCorrectionDsp {
namespace {
void transform(ComplexVector& data, bool inverse) {
    if (data.size() < 2) return;
    // Double precision: the design's tolerances (a flat room's tap within
    // 1e-9) are beyond the float build of the C library.
    const kissfft<double> plan(data.size(), inverse);
    ComplexVector out(data.size());
    plan.transform(data.data(), out.data());
    data.swap(out);
}
}  // namespace

void Fft::forward(ComplexVector& data) { transform(data, false); }

void Fft::inverse(ComplexVector& data) {
    transform(data, true);
    const double scale = 1.0 / double(data.size());
    for (auto& v : data) v *= scale;
}

int Fft::sizeFor(long long n) {
    long long size = 1;
    while (size < n) size <<= 1;
    return int(size);
}

}  // namespace RoomCorrectionDsp
