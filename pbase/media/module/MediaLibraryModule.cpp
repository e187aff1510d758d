// The module that holds the media libraries: it links FFmpeg and faad2, and nothing of the client, and
// hands the camera engine the table of their functions (media/MediaLibrary.h).

#include "media/MediaLibrary.h"

extern "C" __attribute__((visibility("default"))) const pbase::MediaLibrary* lumadeskMediaLibrary() {
#define PBASE_MEDIA_LIBRARY_ADDRESS(name) &::name,
    static const pbase::MediaLibrary library{PBASE_MEDIA_LIBRARY_FUNCTIONS(PBASE_MEDIA_LIBRARY_ADDRESS)};
#undef PBASE_MEDIA_LIBRARY_ADDRESS
    return &library;
}
