// Built into the App library by -DVSN_STARTUP_ORDER_PROFILE=ON only: records
// each of the library's functions the first time it runs, in that order, and
// writes their offsets in the library to $VSN_STARTUP_ORDER_OUT.<pid> at exit.
// tools/gen-startup-order.sh turns them into the link's symbol order.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <unistd.h>

namespace {
std::atomic<std::size_t> g_count{0};
std::uintptr_t* g_calls = nullptr;
std::size_t g_capacity = 0;

void writeCalls() {
    const char* out = std::getenv("VSN_STARTUP_ORDER_OUT");
    Dl_info self{};
    if (!out || !dladdr(reinterpret_cast<void*>(&writeCalls), &self)) return;
    char path[4096];
    std::snprintf(path, sizeof path, "%s.%d", out, static_cast<int>(getpid()));
    std::FILE* file = std::fopen(path, "w");
    if (!file) return;
    const auto base = reinterpret_cast<std::uintptr_t>(self.dli_fbase);
    const std::size_t count = std::min(g_count.load(), g_capacity);
    for (std::size_t i = 0; i < count; ++i)
        if (g_calls[i]) std::fprintf(file, "%zx\n", static_cast<std::size_t>(g_calls[i] - base));
    std::fclose(file);
}
}  // namespace

extern "C" void __sanitizer_cov_trace_pc_guard_init(std::uint32_t* start, std::uint32_t* stop) {
    if (start == stop || *start) return;
    for (std::uint32_t* guard = start; guard < stop; ++guard) *guard = 1;
    if (g_calls) return;  // one table: the App library is one module
    g_capacity = static_cast<std::size_t>(stop - start);
    g_calls = static_cast<std::uintptr_t*>(std::calloc(g_capacity, sizeof *g_calls));
    std::atexit(writeCalls);
}

// A racing second thread may record a function twice: the generator keeps the first.
extern "C" void __sanitizer_cov_trace_pc_guard(std::uint32_t* guard) {
    if (!*guard) return;
    *guard = 0;
    const std::size_t index = g_count.fetch_add(1, std::memory_order_relaxed);
    if (index < g_capacity) g_calls[index] = reinterpret_cast<std::uintptr_t>(__builtin_return_address(0));
}
