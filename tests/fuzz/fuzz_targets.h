#pragma once
#include <cstddef>
#include <cstdint>

// Entry points of the fuzz targets. tools/fuzz.sh builds each into a
// libFuzzer binary (VSN_LIBFUZZER); tst_fuzz_corpus runs them over the
// committed corpus in every test run. A broken invariant aborts.
int fuzzDnsMessageParser(const std::uint8_t* data, std::size_t size);
int fuzzJsonReader(const std::uint8_t* data, std::size_t size);
int fuzzNdjsonLineReader(const std::uint8_t* data, std::size_t size);
int fuzzLogRedactor(const std::uint8_t* data, std::size_t size);
int fuzzDacNetRemoteXml(const std::uint8_t* data, std::size_t size);
int fuzzMultiRoomReplies(const std::uint8_t* data, std::size_t size);
int fuzzQrPairingCode(const std::uint8_t* data, std::size_t size);
int fuzzIceCandidate(const std::uint8_t* data, std::size_t size);
int fuzzOfferSdp(const std::uint8_t* data, std::size_t size);
int fuzzSoundReplies(const std::uint8_t* data, std::size_t size);

#ifdef VSN_LIBFUZZER
#define VSN_FUZZ_ENTRY(function) \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { return function(data, size); }
#else
#define VSN_FUZZ_ENTRY(function)
#endif
