#pragma once
#include "app_export.h"
#include <complex>
#include <vector>

namespace RoomCorrectionDsp {

using ComplexVector = std::vector<std::complex<double>>;

// The one FFT of room correction, so that another library is a change of
// this file alone. Sizes are powers of two up to kMaxSize.
class APP_EXPORT Fft {
public:
    static constexpr int kMaxSize = 524288;

    // In place; not scaled.
    static void forward(ComplexVector& data);
    // In place; divided by the size, so inverse(forward(x)) == x.
    static void inverse(ComplexVector& data);
    // Smallest power of two not below `n` (at least 1).
    static int sizeFor(long long n);
};

}  // namespace RoomCorrectionDsp
