/*
 * Decodes one access unit per call and hands the picture back in the same PBMediaFrame that
 * brought the payload. processVideoFrame opens or reopens the decoder as needed, copies the
 * payload into a padded buffer, sends it and collects the picture before returning. m_initialised
 * is set only once the context, both pictures and the packet exist, and it decides whether the
 * next frame must open a decoder first.
 */
#include "media/FFVideoDecoder.h"

#include <cstdlib>
#include <cstring>

#include "PBRuntime.h"
#include "media/MediaLibrary.h"

namespace pbase {

namespace {

constexpr int kLogVideo = 16;

}  // namespace

FFVideoDecoder::~FFVideoDecoder() {
    closeFFmpeg();
    std::free(m_inputBuffer);
}

// Also cleans up after a partial open: the library's free functions accept null and reset the
// pointers. The codec is the library's own static data, so it is only forgotten. The input buffer
// is kept for the next decoder.
void FFVideoDecoder::closeFFmpeg() {
    m_initialised = false;
    mediaLibrary().av_frame_free(&m_picture);
    mediaLibrary().av_frame_free(&m_newerPicture);
    mediaLibrary().av_packet_free(&m_packet);
    mediaLibrary().avcodec_free_context(&m_context);
    m_codec = nullptr;
}

// Does not release an open decoder, whose pointers would be overwritten and leaked; call
// closeFFmpeg first, as reinitFFmpeg does.
bool FFVideoDecoder::initFFmpeg() {
    m_initialised = false;
    if (!loadMediaLibrary()) {
        return false;
    }
    m_codec = mediaLibrary().avcodec_find_decoder(m_codecId == PB_CODEC_HEVC ? AV_CODEC_ID_HEVC : AV_CODEC_ID_H264);
    if (!m_codec) {
        PB_LOG(1, kLogVideo, "Can not find H264 decoder");
        return false;
    }
    m_context = mediaLibrary().avcodec_alloc_context3(m_codec);
    if (!m_context) {
        PB_LOG(1, kLogVideo, "Can not create codec context");
        return false;
    }
    // Pictures leave the decoder as soon as they are complete; one thread, so no frame-threading delay.
    m_context->flags |= AV_CODEC_FLAG_LOW_DELAY;
    m_context->debug |= FF_DEBUG_MMCO;
    m_context->thread_count = 1;
    m_context->thread_type = FF_THREAD_SLICE;
    if (mediaLibrary().avcodec_open2(m_context, m_codec, nullptr) < 0) {
        PB_LOG(1, kLogVideo, "Can not open codec");
        mediaLibrary().avcodec_free_context(&m_context);
        return false;
    }
    m_picture = mediaLibrary().av_frame_alloc();
    m_newerPicture = mediaLibrary().av_frame_alloc();
    m_packet = mediaLibrary().av_packet_alloc();
    if (!m_picture || !m_newerPicture || !m_packet) {
        PB_LOG(1, kLogVideo, "Can not allocate frame");
        closeFFmpeg();
        return false;
    }
    m_initialised = true;
    return true;
}

bool FFVideoDecoder::reinitFFmpeg() {
    closeFFmpeg();
    return initFFmpeg();
}

int FFVideoDecoder::processVideoFrame(PBMediaFrame* frame) {
    if (!frame) {
        return -1;
    }
    PB_LOG(1, kLogVideo, "processVideoFrame ==> isIFrame:%d,seqNumber:%d,timestamp:%u,timestamp_ms:%u,sessionCount:%d",
           frame->isIFrame, frame->seqNumber, frame->timestamp, frame->timestamp_ms, frame->sessionCount);
    // The size remembered is the one the frame arrived with, not the picture's written back below,
    // so a stream whose stated and decoded sizes differ does not reopen on every frame.
    if (frame->width != m_width || frame->height != m_height || frame->codec != m_codecId) {
        m_codecId = frame->codec;
        PB_LOG(1, kLogVideo, "Video Frame Width Or Height Change,seqNumber:%d,isIFrame:%d", frame->seqNumber,
               frame->isIFrame);
        // A decoder that is open belongs to the old stream: start the new one from a fresh decoder.
        if (m_initialised) {
            reinitFFmpeg();
        }
        m_width = frame->width;
        m_height = frame->height;
        PB_LOG(1, kLogVideo, "reinit FFMPEG success");
    }
    // Covers the first frame and also a failed reopen above, so each later frame tries again.
    if (!m_initialised && !initFFmpeg()) {
        return -1;
    }
    // An empty packet would tell the decoder that the stream has ended, and it would refuse
    // further frames until flushed.
    if (!frame->data || frame->dataSize <= 0) {
        PB_LOG(1, kLogVideo, "videoFrame->videoData == NULL");
        return -1;
    }

    const int needed = frame->dataSize + AV_INPUT_BUFFER_PADDING_SIZE;
    if (needed > m_inputCapacity) {
        // The old buffer and its capacity stay valid when realloc fails, so the next frame can
        // still use them.
        auto* grown = static_cast<uint8_t*>(std::realloc(m_inputBuffer, static_cast<size_t>(needed)));
        if (!grown) {
            return -1;
        }
        m_inputBuffer = grown;
        m_inputCapacity = needed;
    }
    std::memcpy(m_inputBuffer, frame->data, static_cast<size_t>(frame->dataSize));
    std::memset(m_inputBuffer + frame->dataSize, 0, AV_INPUT_BUFFER_PADDING_SIZE);
    // The packet has no reference-counted buffer, so the decoder copies the data if it must keep
    // it, and the unref below only clears the fields without freeing m_inputBuffer.
    m_packet->data = m_inputBuffer;
    m_packet->size = frame->dataSize;

    int result = mediaLibrary().avcodec_send_packet(m_context, m_packet);
    mediaLibrary().av_packet_unref(m_packet);
    bool gotPicture = false;
    if (result >= 0) {
        gotPicture = mediaLibrary().avcodec_receive_frame(m_context, m_picture) >= 0;
        // Low delay gives one picture per frame; should more come out, the newest one is kept.
        while (gotPicture && mediaLibrary().avcodec_receive_frame(m_context, m_newerPicture) >= 0) {
            // av_frame_move_ref overwrites its target without releasing it, so the older picture
            // must be dropped first.
            mediaLibrary().av_frame_unref(m_picture);
            mediaLibrary().av_frame_move_ref(m_picture, m_newerPicture);
        }
    }
    // The surfaces read three planes of 8-bit 4:2:0; any other layout would be read wrongly.
    if (gotPicture && m_picture->format != AV_PIX_FMT_YUV420P && m_picture->format != AV_PIX_FMT_YUVJ420P) {
        PB_LOG(1, kLogVideo, "Decode Video Frame ==> unsupported pixel format:%d,seqNumber:%d", m_picture->format,
               frame->seqNumber);
        mediaLibrary().av_frame_unref(m_picture);
        gotPicture = false;
    }
    if (!gotPicture) {
        // errCode is the result of sending: 0 here means the packet was accepted but gave no
        // usable picture.
        PB_LOG(1, kLogVideo, "Decode Video Frame ==> errCode:%d,seqNumber:%d,isIFrame:%d", result, frame->seqNumber,
               frame->isIFrame);
        return -1;
    }

    // The picture stays where the decoder put it: the frame holds a second reference to it, which whoever
    // keeps the picture shares instead of copying it (the decoder never writes a picture it gave out).
    AVFrame* shared = mediaLibrary().av_frame_clone(m_picture);
    mediaLibrary().av_frame_unref(m_picture);
    if (!shared) {
        return -1;
    }
    // Every failure has returned by now, so a frame that fails keeps its payload. The payload must
    // come from malloc, since it is freed here.
    frame->receivedSize = frame->dataSize;
    std::free(frame->data);
    frame->data = nullptr;
    frame->dataSize = 0;
    for (int plane = 0; plane < 3; ++plane) {
        frame->planes[plane] = shared->data[plane];
        frame->lineSizes[plane] = shared->linesize[plane];
    }
    frame->width = shared->width;
    frame->height = shared->height;
    frame->pictureOwner =
        std::shared_ptr<const void>(shared, [](AVFrame* picture) { mediaLibrary().av_frame_free(&picture); });
    return 0;
}

}  // namespace pbase
