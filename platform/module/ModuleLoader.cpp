/*
 * Loads a shared library that lies beside the running executable and returns the address of one
 * named entry, or null with an optional error text.
 */
#include "module/ModuleLoader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>

namespace platform {

std::string programDirectory() {
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) {
        return ".";
    }
    // readlink adds no terminator, so the returned length bounds the string.
    std::string program(path, static_cast<size_t>(length));
    const size_t slash = program.rfind('/');
    // "/opt/app/client" has its last slash at 8 and gives "/opt/app"; "/client" has it at 0 and
    // gives "/".
    return slash == std::string::npos || slash == 0 ? std::string(slash == 0 ? "/" : ".") : program.substr(0, slash);
}

void* loadModuleEntry(const std::string& name, const char* entry, std::string* error) {
    const std::string path = programDirectory() + "/lib" + name + ".so";
    // RTLD_LOCAL: the module's own dependencies stay out of the program's symbol lookup.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        if (error) {
            const char* message = ::dlerror();
            *error = message ? message : "cannot load " + path;
        }
        return nullptr;
    }
    ::dlerror();
    void* function = ::dlsym(handle, entry);
    if (!function) {
        if (error) {
            *error = path + " has no " + entry;
        }
        ::dlclose(handle);
        return nullptr;
    }
    // The handle stays open on success, since closing it could unmap the code behind this pointer.
    return function;
}

}  // namespace platform
