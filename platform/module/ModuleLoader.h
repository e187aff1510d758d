#pragma once
// Private modules of the client: shared objects beside the running program, named lib<name>.so, that the
// program loads the first time it needs what they hold (the embedded browser, the media libraries, SDL), so
// that the dynamic loader does not map their dependencies at every start. A module exports one entry
// function; a loaded module stays loaded for the life of the process. No Qt here: the camera engine uses
// it too.

#include <string>

namespace platform {

// The folder of the running program (the link resolved), without a trailing slash.
std::string programDirectory();

// Loads <program folder>/lib<name>.so and resolves its entry function; nullptr with the loader's message
// in error when the module is missing, cannot be loaded or lacks the entry.
void* loadModuleEntry(const std::string& name, const char* entry, std::string* error);

}  // namespace platform
