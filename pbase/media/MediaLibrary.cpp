#include "media/MediaLibrary.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>

#include "module/ModuleLoader.h"

namespace pbase {

namespace {

// Stands in for a function of the missing module: does nothing and returns zero, nullptr or an empty value,
// so that freeing and closing stay safe and allocations fail.
template <typename Function>
struct Unavailable;
template <typename Result, typename... Arguments>
struct Unavailable<Result (*)(Arguments...)> {
    static Result call(Arguments...) { return Result(); }
};
template <typename Result, typename... Arguments>
struct Unavailable<Result (*)(Arguments..., ...)> {
    static Result call(Arguments..., ...) { return Result(); }
};

// The libraries' declarations carry attributes (printf formats, allocation sizes, unused results) that a
// function pointer type used as a template argument drops; the stand-ins need none of them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wignored-attributes"
#define PBASE_MEDIA_LIBRARY_UNAVAILABLE(name) &Unavailable<decltype(&::name)>::call,
const MediaLibrary kUnavailable{PBASE_MEDIA_LIBRARY_FUNCTIONS(PBASE_MEDIA_LIBRARY_UNAVAILABLE)};
#undef PBASE_MEDIA_LIBRARY_UNAVAILABLE
#pragma GCC diagnostic pop

std::mutex g_mutex;
std::string g_module = PBASE_MEDIA_LIBRARY_MODULE;
std::atomic<const MediaLibrary*> g_library{nullptr};
std::atomic<bool> g_failed{false};

}  // namespace

bool loadMediaLibrary() {
    if (g_library.load(std::memory_order_acquire)) {
        return true;
    }
    if (g_failed.load(std::memory_order_acquire)) {
        return false;
    }
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_library.load() && !g_failed.load()) {
        std::string error;
        auto entry =
            reinterpret_cast<MediaLibraryEntry>(platform::loadModuleEntry(g_module, PBASE_MEDIA_LIBRARY_ENTRY, &error));
        if (entry) {
            g_library.store(entry(), std::memory_order_release);
        } else {
            // Written whatever the engine log's settings: without the module no video, sound, recording or
            // download works.
            std::fprintf(stderr, "media libraries not loaded, video, sound and recording are unavailable: %s\n",
                         error.c_str());
            g_failed.store(true, std::memory_order_release);
        }
    }
    return g_library.load(std::memory_order_acquire) != nullptr;
}

const MediaLibrary& mediaLibrary() {
    if (const MediaLibrary* library = g_library.load(std::memory_order_acquire)) {
        return *library;
    }
    return loadMediaLibrary() ? *g_library.load(std::memory_order_acquire) : kUnavailable;
}

void setMediaLibraryModule(const char* name) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_library.load()) {
        g_module = name ? name : PBASE_MEDIA_LIBRARY_MODULE;
        g_failed.store(false);
    }
}

}  // namespace pbase
