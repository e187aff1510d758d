#pragma once
// The media libraries (FFmpeg and faad2) as the camera engine calls them: a table of their functions that
// a module of their own beside the program fills (module/MediaLibraryModule.cpp). The program itself does
// not link them, so the dynamic loader maps them, and the codec libraries they pull in, only when media is
// first used, not at every start. Every media entry point asks loadMediaLibrary() first and fails with a
// clear error when the module is missing.

extern "C" {
#include <neaacdec.h>

#include <libavcodec/avcodec.h>
#include <libavcodec/bsf.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
#include <libavutil/opt.h>
#include <libavutil/time.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

// Every function of the media libraries that the camera engine calls, by name.
#define PBASE_MEDIA_LIBRARY_FUNCTIONS(X) \
    X(av_audio_fifo_alloc)               \
    X(av_audio_fifo_free)                \
    X(av_audio_fifo_read)                \
    X(av_audio_fifo_size)                \
    X(av_audio_fifo_write)               \
    X(av_buffer_alloc)                   \
    X(av_buffer_unref)                   \
    X(av_channel_layout_compare)         \
    X(av_channel_layout_copy)            \
    X(av_channel_layout_default)         \
    X(av_channel_layout_uninit)          \
    X(av_dict_copy)                      \
    X(av_dict_free)                      \
    X(av_dict_set)                       \
    X(av_dict_set_int)                   \
    X(av_fast_malloc)                    \
    X(av_frame_alloc)                    \
    X(av_frame_clone)                    \
    X(av_frame_free)                     \
    X(av_frame_get_buffer)               \
    X(av_frame_make_writable)            \
    X(av_frame_move_ref)                 \
    X(av_frame_unref)                    \
    X(av_free)                           \
    X(av_freep)                          \
    X(av_get_bytes_per_sample)           \
    X(av_get_sample_fmt_name)            \
    X(av_gettime_relative)               \
    X(av_image_alloc)                    \
    X(av_log)                            \
    X(av_log2)                           \
    X(av_log_set_callback)               \
    X(av_log_set_flags)                  \
    X(av_malloc)                         \
    X(av_mallocz)                        \
    X(av_opt_get)                        \
    X(av_opt_set)                        \
    X(av_rescale_q)                      \
    X(av_rescale_q_rnd)                  \
    X(av_samples_get_buffer_size)        \
    X(av_usleep)                         \
    X(av_bsf_alloc)                      \
    X(av_bsf_free)                       \
    X(av_bsf_get_by_name)                \
    X(av_bsf_init)                       \
    X(av_bsf_receive_packet)             \
    X(av_bsf_send_packet)                \
    X(av_packet_alloc)                   \
    X(av_packet_free)                    \
    X(av_packet_move_ref)                \
    X(av_packet_unref)                   \
    X(avcodec_alloc_context3)            \
    X(avcodec_decode_subtitle2)          \
    X(avcodec_find_decoder)              \
    X(avcodec_find_encoder)              \
    X(avcodec_find_encoder_by_name)      \
    X(avcodec_flush_buffers)             \
    X(avcodec_free_context)              \
    X(avcodec_open2)                     \
    X(avcodec_parameters_copy)           \
    X(avcodec_parameters_from_context)   \
    X(avcodec_parameters_to_context)     \
    X(avcodec_receive_frame)             \
    X(avcodec_receive_packet)            \
    X(avcodec_send_frame)                \
    X(avcodec_send_packet)               \
    X(avsubtitle_free)                   \
    X(av_dump_format)                    \
    X(av_find_best_stream)               \
    X(av_guess_frame_rate)               \
    X(av_interleaved_write_frame)        \
    X(av_read_frame)                     \
    X(av_read_pause)                     \
    X(av_read_play)                      \
    X(av_write_trailer)                  \
    X(avformat_alloc_context)            \
    X(avformat_alloc_output_context2)    \
    X(avformat_close_input)              \
    X(avformat_find_stream_info)         \
    X(avformat_free_context)             \
    X(avformat_network_deinit)           \
    X(avformat_network_init)             \
    X(avformat_new_stream)               \
    X(avformat_open_input)               \
    X(avformat_seek_file)                \
    X(avformat_write_header)             \
    X(avio_alloc_context)                \
    X(avio_closep)                       \
    X(avio_context_free)                 \
    X(avio_feof)                         \
    X(avio_open2)                        \
    X(avio_read)                         \
    X(avio_seek)                         \
    X(avio_size)                         \
    X(swr_alloc_set_opts2)               \
    X(swr_convert)                       \
    X(swr_free)                          \
    X(swr_get_out_samples)               \
    X(swr_init)                          \
    X(swr_set_compensation)              \
    X(sws_freeContext)                   \
    X(sws_getCachedContext)              \
    X(sws_scale)                         \
    X(NeAACDecClose)                     \
    X(NeAACDecDecode2)                   \
    X(NeAACDecGetCurrentConfiguration)   \
    X(NeAACDecGetErrorMessage)           \
    X(NeAACDecInit)                      \
    X(NeAACDecOpen)

namespace pbase {

struct MediaLibrary {
#define PBASE_MEDIA_LIBRARY_MEMBER(name) decltype(&::name) name;
    PBASE_MEDIA_LIBRARY_FUNCTIONS(PBASE_MEDIA_LIBRARY_MEMBER)
#undef PBASE_MEDIA_LIBRARY_MEMBER
};

// The module's one exported function: the table, filled once.
#define PBASE_MEDIA_LIBRARY_ENTRY "lumadeskMediaLibrary"
// The module's file name beside the program.
#define PBASE_MEDIA_LIBRARY_MODULE "lumadesk_media"

// Loads the module on the first call, from any thread; false (logged once) when it cannot be loaded.
bool loadMediaLibrary();

// The table, loading the module on the first call; without the module, functions that do nothing and
// return zero or nullptr (frees stay safe, allocations fail).
const MediaLibrary& mediaLibrary();

// Names the module before its first load (tests name a missing one); the default is the shipped module.
void setMediaLibraryModule(const char* name);

}  // namespace pbase
