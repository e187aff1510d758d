/*
 * Records a camera's frames into one media file. PBMediaLocalRecordManager finds the camera's
 * record and hands it frames, which are copied into two locked queues; the record's thread runs
 * recordLoop(), which empties them through a PBLocalRecordSession holding the FFmpeg state. The
 * first key frame fixes the file's video format: matching frames are copied, others are decoded
 * and encoded again to fit. Sound is decoded, resampled and encoded, with its clock set beside the
 * video's, so each pass handles video first. m_stop ends the loop normally, while m_error ends it
 * as failed and makes the record refuse further frames.
 */
#include "media/PBMediaLocalRecord.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "PBase.h"
#include "media/FFLog.h"
#include "media/FFMediaInput.h"
#include "media/MediaLibrary.h"

namespace pbase {

namespace {

// A pass writes at most one video and one audio packet, so this pause limits the recording to
// about 100 of each a second.
constexpr int kPassSleepMs = 10;
// Camera frame intervals taken as they come; others (gaps, bursts, steps back) count as the mean of the
// accepted ones, or as 50 ms (20 pictures a second) before there is one.
constexpr int64_t kMinFrameIntervalMs = 21;
// Both limits are accepted: 21 and 99 count as they are, 20 and 100 are replaced.
constexpr int64_t kMaxFrameIntervalMs = 99;
constexpr int64_t kDefaultFrameIntervalMs = 50;
// The recording's sound: AAC, 16000 Hz mono, in encoder frames of 1024 samples (64 ms).
constexpr int kAudioRate = 16000;
constexpr int kAudioFrameSamples = 1024;
// 1024 samples at 16000 Hz last 1024 * 1000000 / 16000 = 64000 microseconds. Rate, frame size and
// this value must change together, since the audio clock advances by it.
constexpr int64_t kAudioFrameUs = 64000;
constexpr int64_t kAudioBitRate = 32000;
// Audio blocks closer than this to the previous one continue the running sound; a longer gap or a step
// back starts it again at the block's place beside the video.
constexpr int64_t kMaxAudioStepMs = 999;
// The re-encoder counts time in milliseconds, as the video clock does.
constexpr AVRational kMillisecond{1, 1000};
constexpr AVRational kMicrosecond{1, 1000000};

// Each value other than PB_CODEC_HEVC counts as H.264.
AVCodecID codecIdOf(uint16_t codec) {
    return codec == PB_CODEC_HEVC ? AV_CODEC_ID_HEVC : AV_CODEC_ID_H264;
}

// The camera's time of a frame in milliseconds: its seconds and its millisecond part.
int64_t cameraTimeMs(uint32_t seconds, uint32_t milliseconds) {
    // Widened before the multiplication: 1700000000 seconds make 1700000000000 ms, which does not
    // fit 32 bits.
    return int64_t(seconds) * 1000 + milliseconds;
}

// Returns a frame the caller owns, or null for empty input or a failed buffer allocation. The
// caller fills in time and format. The data goes into an FFmpeg buffer so that packetOf() can
// later pass it on without another copy.
PBMediaLocalRecord::QueuedFrame* copyFrame(const char* data, int size) {
    if (!data || size <= 0) {
        return nullptr;
    }
    auto* queued = new PBMediaLocalRecord::QueuedFrame;
    queued->payload = mediaLibrary().av_buffer_alloc(static_cast<size_t>(size) + AV_INPUT_BUFFER_PADDING_SIZE);
    if (!queued->payload) {
        delete queued;
        return nullptr;
    }
    std::memcpy(queued->payload->data, data, static_cast<size_t>(size));
    // FFmpeg's parsers may read past the end of the data, so the padding must exist and be zero.
    std::memset(queued->payload->data + size, 0, AV_INPUT_BUFFER_PADDING_SIZE);
    queued->size = size;
    return queued;
}

// The parameter sets (H.264 SPS and PPS; HEVC VPS, SPS and PPS) of an Annex B access unit, each behind a
// four-byte start code: the stream's extradata, so that the file describes the camera's own bitstream.
std::vector<uint8_t> parameterSets(const uint8_t* data, int size, AVCodecID codec) {
    std::vector<std::pair<int, int>> units;  // start, end
    int start = -1;
    // Looks for the three-byte start code, which also ends a four-byte one. In 00 00 00 01 67 the
    // match is at 1 and the unit starts at 1 + 3 = 4. The extra zero in front is left at the end
    // of the unit before it and trimmed below.
    for (int i = 0; i + 2 < size; ++i) {
        if (data[i] == 0 && data[i + 1] == 0 && data[i + 2] == 1) {
            if (start >= 0) {
                units.emplace_back(start, i);
            }
            start = i + 3;
            i += 2;
        }
    }
    if (start >= 0) {
        units.emplace_back(start, size);
    }
    std::vector<uint8_t> sets;
    for (auto [begin, end] : units) {
        while (end > begin && data[end - 1] == 0) {
            --end;  // trailing zeros and the first byte of a four-byte start code
        }
        if (end <= begin) {
            continue;
        }
        // H.264 keeps the type in the low five bits: 0x67 gives 7 (SPS), 0x68 gives 8 (PPS). HEVC
        // keeps it in six bits above the lowest one: 0x40 gives 32 (VPS).
        const int type = codec == AV_CODEC_ID_HEVC ? (data[begin] >> 1) & 0x3f : data[begin] & 0x1f;
        const bool isSet = codec == AV_CODEC_ID_HEVC ? (type >= 32 && type <= 34) : (type == 7 || type == 8);
        if (isSet) {
            sets.insert(sets.end(), {0, 0, 0, 1});
            sets.insert(sets.end(), data + begin, data + end);
        }
    }
    return sets;
}

}  // namespace

// After packetOf() has taken the payload the pointer is null and nothing is released here.
PBMediaLocalRecord::QueuedFrame::~QueuedFrame() {
    mediaLibrary().av_buffer_unref(&payload);
}

// The recording thread's FFmpeg state: the file, the re-encoder of the video and the audio chain.
class PBLocalRecordSession {
public:
    explicit PBLocalRecordSession(PBMediaLocalRecord& record) : m_record(record) {}
    // Covers an exit without an explicit close(); after one, the second run finds nothing left to
    // write or free.
    ~PBLocalRecordSession() { close(); }

    // Opens the file with the first key frame's size, codec and parameter sets; false on any failure.
    bool openFile(const PBMediaLocalRecord::QueuedFrame& keyFrame);
    // The next video packet (pts in milliseconds of recording time), or null.
    AVPacket* videoStep();
    // The next audio packet (pts and duration in 1/16000 s), or null.
    AVPacket* audioStep();
    // Both write methods take the packet over and free it on failure too, so the caller must not
    // touch it afterwards.
    bool writeVideo(AVPacket* packet);
    bool writeAudio(AVPacket* packet);
    // False once a write to the file failed (a full disk): the muxer reports it only at a later flush.
    bool fileWritable() const { return !m_format || !m_format->pb || m_format->pb->error >= 0; }
    // Writes the trailer when the header was written and closes everything; true when the header, the
    // trailer and the file's last bytes were all written.
    bool close();

private:
    PBMediaLocalRecord::QueuedFrame* frontVideo();
    PBMediaLocalRecord::QueuedFrame* takeVideo();
    PBMediaLocalRecord::QueuedFrame* takeAudio();
    // Compares with the format the file was opened with: such a frame can be copied into it
    // undecoded.
    bool matchesRecording(const PBMediaLocalRecord::QueuedFrame& frame) const {
        return frame.width == m_width && frame.height == m_height && codecIdOf(frame.codec) == m_codecId;
    }
    // Compares with the format the decoder was last set up for, which differs from the file's
    // while re-encoding.
    bool matchesDecoder(const PBMediaLocalRecord::QueuedFrame& frame) const {
        return frame.width == m_decoderWidth && frame.height == m_decoderHeight &&
               codecIdOf(frame.codec) == m_decoderCodecId;
    }
    int64_t videoClock(int64_t cameraMs);
    void audioClock(int64_t cameraMs);
    AVPacket* packetOf(PBMediaLocalRecord::QueuedFrame* frame, int64_t pts);
    bool setupDecoder(const PBMediaLocalRecord::QueuedFrame& frame);
    bool setupEncoder();
    void closeVideoCoding();
    // Scales (when needed) and encodes a decoded picture; the packet that comes out, or null.
    AVPacket* encodePicture(AVFrame* picture);
    AVPacket* receiveEncoded();
    bool setupResampler(const AVFrame* decoded);
    void resetResampler();

    // Supplies the path, the queues with their locks and m_error; it has to outlive the session,
    // which is a local of its recordLoop().
    PBMediaLocalRecord& m_record;
    AVFormatContext* m_format = nullptr;
    AVStream* m_videoStream = nullptr;
    AVStream* m_audioStream = nullptr;
    // Guards the trailer, which may be written only after a successful header.
    bool m_headerWritten = false;
    // Size and codec of the file's video track, fixed by the first key frame; later pictures are
    // converted to them.
    int m_width = 0;
    int m_height = 0;
    AVCodecID m_codecId = AV_CODEC_ID_NONE;

    // Video clock.
    int64_t m_intervalSum = 0;
    // Counts the accepted intervals only, as m_intervalSum does, so that their quotient is a mean
    // free of gaps and bursts.
    int64_t m_intervalCount = 0;
    // Recording time in milliseconds of the last video frame taken. Together with the camera time
    // below, which belongs to the same frame, it translates camera time into recording time for
    // the sound.
    int64_t m_lastVideoTime = -1;
    int64_t m_lastVideoCameraMs = -1;

    // Re-encoding.
    bool m_reencoding = false;
    AVCodecContext* m_decoder = nullptr;
    AVFrame* m_picture = nullptr;
    // Holds a picture in the recording's size and pixel format when the decoded one differs.
    AVFrame* m_converted = nullptr;
    SwsContext* m_scaler = nullptr;
    int m_decoderWidth = 0;
    int m_decoderHeight = 0;
    AVCodecID m_decoderCodecId = AV_CODEC_ID_NONE;
    // Set once the decoder was told that no more input comes, so that it is told once per set-up;
    // m_encoderDrained does the same for the encoder.
    bool m_decoderDrained = false;
    AVCodecContext* m_encoder = nullptr;
    bool m_encoderDrained = false;

    // Audio.
    int64_t m_audioTimeUs = -1;
    // Camera time of the last audio block, or -1 before the first; the distance to the next block
    // decides whether the sound runs on.
    int64_t m_lastAudioCameraMs = -1;
    AVCodecContext* m_audioDecoder = nullptr;
    AVFrame* m_decodedAudio = nullptr;
    SwrContext* m_resampler = nullptr;
    // Collects resampled sound until a whole encoder frame is there, since decoded blocks need not
    // match that size.
    AVAudioFifo* m_fifo = nullptr;
    AVFrame* m_audioFrame = nullptr;
    AVCodecContext* m_audioEncoder = nullptr;
};

// The key frame is only read and stays queued, so that videoStep() writes it as the first picture.
// A failure may leave things half made; close() frees them.
bool PBLocalRecordSession::openFile(const PBMediaLocalRecord::QueuedFrame& keyFrame) {
    const std::string& path = m_record.m_path;
    if (mediaLibrary().avformat_alloc_output_context2(&m_format, nullptr, nullptr, path.c_str()) < 0 || !m_format) {
        return false;
    }
    m_width = keyFrame.width;
    m_height = keyFrame.height;
    m_codecId = codecIdOf(keyFrame.codec);
    if (m_width <= 0 || m_height <= 0) {
        return false;
    }

    // Video: the camera's bitstream as it is, described by its own parameter sets.
    m_videoStream = mediaLibrary().avformat_new_stream(m_format, nullptr);
    if (!m_videoStream) {
        return false;
    }
    m_videoStream->id = static_cast<int>(m_format->nb_streams) - 1;
    m_videoStream->time_base = kMillisecond;
    AVCodecParameters* video = m_videoStream->codecpar;
    video->codec_type = AVMEDIA_TYPE_VIDEO;
    video->codec_id = m_codecId;
    video->width = m_width;
    video->height = m_height;
    video->format = AV_PIX_FMT_YUV420P;
    const std::vector<uint8_t> sets = parameterSets(keyFrame.payload->data, keyFrame.size, m_codecId);
    // Without parameter sets the track gets no extradata and opening goes on. The memory comes
    // from FFmpeg's allocator because the stream frees it together with the context.
    if (!sets.empty()) {
        video->extradata = static_cast<uint8_t*>(mediaLibrary().av_mallocz(sets.size() + AV_INPUT_BUFFER_PADDING_SIZE));
        if (!video->extradata) {
            return false;
        }
        std::memcpy(video->extradata, sets.data(), sets.size());
        video->extradata_size = static_cast<int>(sets.size());
    }

    // Audio: AAC 16000 Hz mono; this encoder stays open for the recording.
    const AVCodec* aac = mediaLibrary().avcodec_find_encoder_by_name("aac");
    m_audioEncoder = aac ? mediaLibrary().avcodec_alloc_context3(aac) : nullptr;
    if (!m_audioEncoder) {
        return false;
    }
    m_audioEncoder->sample_rate = kAudioRate;
    mediaLibrary().av_channel_layout_default(&m_audioEncoder->ch_layout, 1);
    m_audioEncoder->sample_fmt = AV_SAMPLE_FMT_FLTP;
    m_audioEncoder->bit_rate = kAudioBitRate;
    m_audioEncoder->time_base = AVRational{1, kAudioRate};
    // Containers that keep codec set-up data in their header need it from the encoder as
    // extradata. The flag must be set before the encoder is opened, and the stream's parameters
    // are copied after that, when the extradata exists.
    if (m_format->oformat->flags & AVFMT_GLOBALHEADER) {
        m_audioEncoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    if (mediaLibrary().avcodec_open2(m_audioEncoder, aac, nullptr) < 0) {
        return false;
    }
    m_audioStream = mediaLibrary().avformat_new_stream(m_format, nullptr);
    if (!m_audioStream || mediaLibrary().avcodec_parameters_from_context(m_audioStream->codecpar, m_audioEncoder) < 0) {
        return false;
    }
    m_audioStream->id = static_cast<int>(m_format->nb_streams) - 1;
    // Only a wish: writing the header may change it, which is why the write methods convert to the
    // stream's own time base.
    m_audioStream->time_base = m_audioEncoder->time_base;

    if (!(m_format->oformat->flags & AVFMT_NOFILE)) {
        AVDictionary* options = nullptr;
        mediaLibrary().av_dict_set(&options, "protocol_whitelist", "file", 0);
        const int opened =
            mediaLibrary().avio_open2(&m_format->pb, localMediaName(path).c_str(), AVIO_FLAG_WRITE, nullptr, &options);
        mediaLibrary().av_dict_free(&options);
        if (opened < 0) {
            return false;
        }
    }
    // Both streams and the open file must exist by now, as the header describes the tracks and is
    // written at once.
    if (mediaLibrary().avformat_write_header(m_format, nullptr) < 0) {
        return false;
    }
    m_headerWritten = true;
    return true;
}

// The order matters: the encoder's remaining sound goes into the file, then the coders are freed,
// the trailer is written, the file closed and the context freed. The header flag is saved first
// because it is lowered at the end; a second call therefore returns false and writes nothing.
bool PBLocalRecordSession::close() {
    const bool headerWritten = m_headerWritten;
    bool trailerWritten = false;
    bool fileClosed = true;
    // A null frame tells the encoder that the input has ended, and it then hands out what it
    // holds. Without a header there is no file body for these packets.
    if (m_headerWritten && m_audioEncoder && mediaLibrary().avcodec_send_frame(m_audioEncoder, nullptr) == 0) {
        // The sound the encoder still holds belongs to the recording.
        for (;;) {
            AVPacket* packet = mediaLibrary().av_packet_alloc();
            if (!packet || mediaLibrary().avcodec_receive_packet(m_audioEncoder, packet) != 0) {
                mediaLibrary().av_packet_free(&packet);
                break;
            }
            // The same rule as in recordLoop(): sound at or before time zero is not written.
            if (packet->pts > 0) {
                writeAudio(packet);
            } else {
                mediaLibrary().av_packet_free(&packet);
            }
        }
    }
    closeVideoCoding();
    mediaLibrary().avcodec_free_context(&m_audioDecoder);
    mediaLibrary().av_frame_free(&m_decodedAudio);
    resetResampler();
    mediaLibrary().av_frame_free(&m_audioFrame);
    mediaLibrary().avcodec_free_context(&m_audioEncoder);
    if (m_format) {
        if (m_headerWritten) {
            trailerWritten = mediaLibrary().av_write_trailer(m_format) >= 0;
        }
        if (m_format->pb && !(m_format->oformat->flags & AVFMT_NOFILE)) {
            // Flushes what is buffered; a write that failed earlier (a full disk) is reported here too.
            fileClosed = mediaLibrary().avio_closep(&m_format->pb) >= 0;
        }
        mediaLibrary().avformat_free_context(m_format);
        m_format = nullptr;
    }
    m_headerWritten = false;
    return headerWritten && trailerWritten && fileClosed;
}

// The pointer stays valid after the lock is released: producers only append, and while recording
// runs only its own thread removes frames.
PBMediaLocalRecord::QueuedFrame* PBLocalRecordSession::frontVideo() {
    PBLockGuard guard(m_record.m_videoLock);
    return m_record.m_videoQueue.empty() ? nullptr : m_record.m_videoQueue.front();
}

// Ownership passes to the caller, who deletes the frame; null when the queue is empty. takeAudio()
// works the same way.
PBMediaLocalRecord::QueuedFrame* PBLocalRecordSession::takeVideo() {
    PBLockGuard guard(m_record.m_videoLock);
    if (m_record.m_videoQueue.empty()) {
        return nullptr;
    }
    PBMediaLocalRecord::QueuedFrame* frame = m_record.m_videoQueue.front();
    m_record.m_videoQueue.pop_front();
    return frame;
}

PBMediaLocalRecord::QueuedFrame* PBLocalRecordSession::takeAudio() {
    PBLockGuard guard(m_record.m_audioLock);
    if (m_record.m_audioQueue.empty()) {
        return nullptr;
    }
    PBMediaLocalRecord::QueuedFrame* frame = m_record.m_audioQueue.front();
    m_record.m_audioQueue.pop_front();
    return frame;
}

// Turns camera times into a recording time that starts at 0 and always moves forward. Camera times
// 1000, 1050, 1090 and 1500 give 0, 50, 90 and 135: the gap of 410 is refused and the mean of 50
// and 40, which is 45, is used. Each call advances the clock, so it must be called once per frame,
// in order.
int64_t PBLocalRecordSession::videoClock(int64_t cameraMs) {
    if (m_lastVideoCameraMs < 0) {
        m_lastVideoCameraMs = cameraMs;
        m_lastVideoTime = 0;
        return 0;
    }
    int64_t interval = cameraMs - m_lastVideoCameraMs;
    if (interval >= kMinFrameIntervalMs && interval <= kMaxFrameIntervalMs) {
        m_intervalSum += interval;
        ++m_intervalCount;
    } else {
        interval = m_intervalCount > 0 && m_intervalSum > 0 ? m_intervalSum / m_intervalCount : kDefaultFrameIntervalMs;
    }
    // Updated even when the interval was refused, so that after a jump the next interval is
    // measured from the new camera time.
    m_lastVideoCameraMs = cameraMs;
    m_lastVideoTime += interval;
    return m_lastVideoTime;
}

// On success the frame keeps no payload but still has to be deleted by the caller. On failure the
// payload stays with the frame and goes with it.
AVPacket* PBLocalRecordSession::packetOf(PBMediaLocalRecord::QueuedFrame* frame, int64_t pts) {
    AVPacket* packet = mediaLibrary().av_packet_alloc();
    if (!packet) {
        return nullptr;
    }
    // The packet takes the queued payload over: no copy on the way to the muxer.
    packet->buf = frame->payload;
    frame->payload = nullptr;
    packet->data = packet->buf->data;
    packet->size = frame->size;
    if (frame->key) {
        packet->flags |= AV_PKT_FLAG_KEY;
    }
    packet->pts = packet->dts = pts;
    return packet;
}

// Frees the former decoder first, so it serves for the first change of format and for later ones.
// The format is noted even if a later step fails; the caller then sets m_error, which ends the
// recording.
bool PBLocalRecordSession::setupDecoder(const PBMediaLocalRecord::QueuedFrame& frame) {
    mediaLibrary().avcodec_free_context(&m_decoder);
    mediaLibrary().av_frame_free(&m_picture);
    mediaLibrary().av_frame_free(&m_converted);
    m_decoderWidth = frame.width;
    m_decoderHeight = frame.height;
    m_decoderCodecId = codecIdOf(frame.codec);
    m_decoderDrained = false;
    const AVCodec* codec = mediaLibrary().avcodec_find_decoder(m_decoderCodecId);
    m_decoder = codec ? mediaLibrary().avcodec_alloc_context3(codec) : nullptr;
    if (!m_decoder) {
        return false;
    }
    m_decoder->width = frame.width;
    m_decoder->height = frame.height;
    m_decoder->pix_fmt = AV_PIX_FMT_YUVJ420P;
    // Low delay and a single thread let a picture come out soon after its packet; several frame
    // threads would hold pictures back, and videoStep() asks only once per packet.
    m_decoder->flags |= AV_CODEC_FLAG_LOW_DELAY;
    m_decoder->thread_count = 1;
    m_picture = mediaLibrary().av_frame_alloc();
    if (mediaLibrary().avcodec_open2(m_decoder, codec, nullptr) < 0 || !m_picture) {
        return false;
    }
    // Made in advance only for a different size. If just the pixel format differs, encodePicture()
    // makes the picture when it needs it.
    if (frame.width != m_width || frame.height != m_height) {
        m_converted = mediaLibrary().av_frame_alloc();
        if (!m_converted) {
            return false;
        }
        m_converted->format = AV_PIX_FMT_YUV420P;
        m_converted->width = m_width;
        m_converted->height = m_height;
        if (mediaLibrary().av_frame_get_buffer(m_converted, 32) < 0) {
            return false;
        }
    }
    return true;
}

// Encodes to the recording's own codec and size, not to those of the incoming frames, so that the
// packets fit the existing track.
bool PBLocalRecordSession::setupEncoder() {
    mediaLibrary().avcodec_free_context(&m_encoder);
    m_encoderDrained = false;
    const AVCodec* codec = mediaLibrary().avcodec_find_encoder(m_codecId);
    m_encoder = codec ? mediaLibrary().avcodec_alloc_context3(codec) : nullptr;
    if (!m_encoder) {
        return false;
    }
    m_encoder->width = m_width;
    m_encoder->height = m_height;
    m_encoder->pix_fmt = AV_PIX_FMT_YUV420P;
    // Without B-frames pictures leave in display order, as needed by writeVideo(), which uses one
    // value for both pts and dts.
    m_encoder->max_b_frames = 0;
    m_encoder->time_base = kMillisecond;
    // Only guides the encoder's rate control; real times come with each picture. 20 a second
    // matches the default interval of 50 ms.
    m_encoder->framerate = AVRational{20, 1};
    // One picture in, one packet out: the recording thread writes what it encodes at once, and nothing
    // stays inside the encoder when the stream changes back or the recording stops. Parameter sets go
    // in-band (no global header), since the file's own describe the camera's stream.
    mediaLibrary().av_opt_set(m_encoder->priv_data, "preset", "veryfast", 0);
    mediaLibrary().av_opt_set(m_encoder->priv_data, "tune", "zerolatency", 0);
    if (m_codecId == AV_CODEC_ID_HEVC) {
        // Asks x265 to repeat its parameter sets in the stream, where a player finds them when the
        // re-encoded part begins.
        mediaLibrary().av_opt_set(m_encoder->priv_data, "x265-params", "log-level=error:repeat-headers=1", 0);
    }
    return mediaLibrary().avcodec_open2(m_encoder, codec, nullptr) >= 0;
}

// May run with nothing set up, because the free calls accept null. The scaler is passed by value,
// so its pointer is cleared by hand. m_reencoding is left to the caller.
void PBLocalRecordSession::closeVideoCoding() {
    mediaLibrary().avcodec_free_context(&m_decoder);
    mediaLibrary().av_frame_free(&m_picture);
    mediaLibrary().av_frame_free(&m_converted);
    mediaLibrary().sws_freeContext(m_scaler);
    m_scaler = nullptr;
    mediaLibrary().avcodec_free_context(&m_encoder);
    m_decoderWidth = m_decoderHeight = 0;
    m_decoderCodecId = AV_CODEC_ID_NONE;
}

// Null covers an encoder that has nothing ready as well as a failure; callers take it as no packet
// for now.
AVPacket* PBLocalRecordSession::receiveEncoded() {
    AVPacket* packet = mediaLibrary().av_packet_alloc();
    if (packet && mediaLibrary().avcodec_receive_packet(m_encoder, packet) == 0) {
        return packet;
    }
    mediaLibrary().av_packet_free(&packet);
    return nullptr;
}

// The picture still belongs to the caller, who unreferences it. Its time is the video clock's
// value, carried through the decoder with the packet. A failure sets m_error, while null without
// it means that the encoder gave no packet yet.
AVPacket* PBLocalRecordSession::encodePicture(AVFrame* picture) {
    AVFrame* input = picture;
    const int64_t pts =
        picture->best_effort_timestamp != AV_NOPTS_VALUE ? picture->best_effort_timestamp : picture->pts;
    // Only exact YUV420P of the right size goes in directly. Full-range YUVJ420P is a different
    // format value and is converted even at the same size.
    if (picture->width != m_width || picture->height != m_height || picture->format != AV_PIX_FMT_YUV420P) {
        if (!m_converted) {
            m_converted = mediaLibrary().av_frame_alloc();
            if (!m_converted) {
                m_record.m_error = true;
                return nullptr;
            }
            m_converted->format = AV_PIX_FMT_YUV420P;
            m_converted->width = m_width;
            m_converted->height = m_height;
            if (mediaLibrary().av_frame_get_buffer(m_converted, 32) < 0) {
                m_record.m_error = true;
                return nullptr;
            }
        }
        // The encoder may still refer to the buffer of the previous picture; this provides a
        // separate one instead of overwriting it.
        if (mediaLibrary().av_frame_make_writable(m_converted) < 0) {
            m_record.m_error = true;
            return nullptr;
        }
        // Reuses the scaler while sizes and format stay the same, else frees it and returns a new
        // one, so the old pointer must be replaced by the result.
        m_scaler = mediaLibrary().sws_getCachedContext(m_scaler, picture->width, picture->height,
                                                       static_cast<AVPixelFormat>(picture->format), m_width, m_height,
                                                       AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
        // The return value is the number of rows written; anything but the full height counts as a
        // failure.
        if (!m_scaler || mediaLibrary().sws_scale(m_scaler, picture->data, picture->linesize, 0, picture->height,
                                                  m_converted->data, m_converted->linesize) != m_height) {
            m_record.m_error = true;
            return nullptr;
        }
        input = m_converted;
    }
    input->pts = pts;
    // The decoded picture still carries its source type, which would force the encoder's choice;
    // NONE lets it decide.
    input->pict_type = AV_PICTURE_TYPE_NONE;
    if (mediaLibrary().avcodec_send_frame(m_encoder, input) < 0) {
        m_record.m_error = true;
        return nullptr;
    }
    return receiveEncoded();
}

// Each call yields at most one packet or one change of state. Say the file is 1920x1080 and
// 1280x720 frames arrive: the first call only sets up the coders and leaves the frame queued, the
// next ones decode and encode. When 1920x1080 returns, calls empty the decoder, then the encoder,
// and then go back to copying. Null is normal; failures are seen in m_error.
AVPacket* PBLocalRecordSession::videoStep() {
    PBMediaLocalRecord::QueuedFrame* front = frontVideo();
    if (!front) {
        return nullptr;
    }
    if (!m_reencoding) {
        if (matchesRecording(*front)) {
            PBMediaLocalRecord::QueuedFrame* frame = takeVideo();
            AVPacket* packet = packetOf(frame, videoClock(frame->timeMs));
            delete frame;
            return packet;
        }
        if (!setupDecoder(*front) || !setupEncoder()) {
            m_record.m_error = true;
            return nullptr;
        }
        // The frame was not taken: the next call finds it matching the decoder and handles it
        // there.
        m_reencoding = true;
        return nullptr;
    }

    if (matchesDecoder(*front)) {
        PBMediaLocalRecord::QueuedFrame* frame = takeVideo();
        AVPacket* input = packetOf(frame, videoClock(frame->timeMs));
        delete frame;
        if (!input) {
            m_record.m_error = true;
            return nullptr;
        }
        const int sent = mediaLibrary().avcodec_send_packet(m_decoder, input);
        // The decoder keeps its own reference to the data, so the packet can go whether or not it
        // was accepted.
        mediaLibrary().av_packet_free(&input);
        if (sent < 0) {
            m_record.m_error = true;
            return nullptr;
        }
        // The decoder may need more input before it gives a picture; that is no failure.
        if (mediaLibrary().avcodec_receive_frame(m_decoder, m_picture) != 0) {
            return nullptr;
        }
        AVPacket* packet = encodePicture(m_picture);
        mediaLibrary().av_frame_unref(m_picture);
        return packet;
    }

    // The stream changed again: drain the decoder and the encoder before the next set-up.
    if (!m_decoderDrained) {
        mediaLibrary().avcodec_send_packet(m_decoder, nullptr);
        m_decoderDrained = true;
    }
    // One held picture per call, so draining takes as many passes as there are pictures. The new
    // frame waits at the head of the queue, which keeps the order of the video.
    if (mediaLibrary().avcodec_receive_frame(m_decoder, m_picture) == 0) {
        AVPacket* packet = encodePicture(m_picture);
        mediaLibrary().av_frame_unref(m_picture);
        return packet;  // the frame stays queued
    }
    if (!m_encoderDrained) {
        mediaLibrary().avcodec_send_frame(m_encoder, nullptr);
        m_encoderDrained = true;
    }
    if (AVPacket* packet = receiveEncoded()) {
        return packet;
    }
    // With both coders empty, a frame that fits the file is copied again from the next call on.
    // Any other format gets a new decoder and encoder, and re-encoding goes on.
    if (matchesRecording(*front)) {
        closeVideoCoding();
        m_reencoding = false;
    } else if (!setupDecoder(*front) || !setupEncoder()) {
        m_record.m_error = true;
    }
    return nullptr;
}

// Drops the samples held in both, less than a frame's worth in the queue, so that sound from
// before a gap is not joined to what follows. The next decoded frame sets them up again.
void PBLocalRecordSession::resetResampler() {
    mediaLibrary().swr_free(&m_resampler);
    mediaLibrary().av_audio_fifo_free(m_fifo);
    m_fifo = nullptr;
}

// Converts from the format of the given decoded frame to mono float at 16000 Hz, the encoder's
// input. audioStep() calls it only while there is no resampler, so the source format is taken anew
// after each reset.
bool PBLocalRecordSession::setupResampler(const AVFrame* decoded) {
    AVChannelLayout mono;
    mediaLibrary().av_channel_layout_default(&mono, 1);
    const int made = mediaLibrary().swr_alloc_set_opts2(
        &m_resampler, &mono, AV_SAMPLE_FMT_FLTP, kAudioRate, const_cast<AVChannelLayout*>(&decoded->ch_layout),
        static_cast<AVSampleFormat>(decoded->format), decoded->sample_rate, 0, nullptr);
    if (made < 0 || mediaLibrary().swr_init(m_resampler) < 0) {
        return false;
    }
    // Room for four frames is a starting size; FFmpeg's sample queue grows when more is written.
    m_fifo = mediaLibrary().av_audio_fifo_alloc(AV_SAMPLE_FMT_FLTP, 1, kAudioFrameSamples * 4);
    if (!m_fifo) {
        return false;
    }
    // Kept across resets, as its format depends on the encoder alone; close() frees it.
    if (!m_audioFrame) {
        m_audioFrame = mediaLibrary().av_frame_alloc();
        if (!m_audioFrame) {
            return false;
        }
        m_audioFrame->format = AV_SAMPLE_FMT_FLTP;
        mediaLibrary().av_channel_layout_default(&m_audioFrame->ch_layout, 1);
        m_audioFrame->sample_rate = kAudioRate;
        m_audioFrame->nb_samples = m_audioEncoder->frame_size > 0 ? m_audioEncoder->frame_size : kAudioFrameSamples;
        if (mediaLibrary().av_frame_get_buffer(m_audioFrame, 0) < 0) {
            return false;
        }
    }
    return true;
}

// Aligns a block with the last video frame. If that frame had camera time 5000 and recording time
// 200, a block of camera time 5030 belongs at 200 - 5000 + 5030 = 230 ms, or 230000 microseconds.
// Before any video the place is 0.
void PBLocalRecordSession::audioClock(int64_t cameraMs) {
    const int64_t alignedUs = m_lastVideoCameraMs < 0 ? 0 : (m_lastVideoTime - m_lastVideoCameraMs + cameraMs) * 1000;
    if (m_lastAudioCameraMs < 0) {
        m_audioTimeUs = alignedUs;
    } else {
        // From 0 to 999 ms the clock is left alone, so uneven arrival does not shift the sound:
        // audioStep() advances it by whole frames.
        const int64_t interval = cameraMs - m_lastAudioCameraMs;
        if (interval < 0 || interval > kMaxAudioStepMs) {
            resetResampler();
            // The clock never goes back. At 500000 with an aligned place of 480000 it moves to
            // 564000, one frame further.
            m_audioTimeUs = alignedUs > m_audioTimeUs ? alignedUs : m_audioTimeUs + kAudioFrameUs;
        }
    }
    m_lastAudioCameraMs = cameraMs;
}

// Loops until it has one packet, the queue is empty or something fails. Sound goes from a queued
// block through decoder, resampler and sample queue to the encoder. Null with m_error unset means
// there is nothing to write yet.
AVPacket* PBLocalRecordSession::audioStep() {
    if (!m_audioDecoder) {
        const AVCodec* codec = mediaLibrary().avcodec_find_decoder(AV_CODEC_ID_AAC);
        m_audioDecoder = codec ? mediaLibrary().avcodec_alloc_context3(codec) : nullptr;
        m_decodedAudio = mediaLibrary().av_frame_alloc();
        if (!m_audioDecoder || !m_decodedAudio || mediaLibrary().avcodec_open2(m_audioDecoder, codec, nullptr) < 0) {
            m_record.m_error = true;
            return nullptr;
        }
    }
    for (;;) {
        const int frameSamples = m_audioFrame ? m_audioFrame->nb_samples : kAudioFrameSamples;
        // Whole frames already collected go out before another block is taken, because that block
        // may reset the sample queue or move the clock.
        if (m_fifo && mediaLibrary().av_audio_fifo_size(m_fifo) >= frameSamples) {
            if (mediaLibrary().av_frame_make_writable(m_audioFrame) < 0 ||
                mediaLibrary().av_audio_fifo_read(m_fifo, reinterpret_cast<void**>(m_audioFrame->data), frameSamples) !=
                    frameSamples) {
                m_record.m_error = true;
                return nullptr;
            }
            // Advanced before use: starting from 0, the first frame gets 64000 microseconds, which
            // is a pts of 1024 in units of 1/16000 s.
            m_audioTimeUs += kAudioFrameUs;
            m_audioFrame->pts = mediaLibrary().av_rescale_q(m_audioTimeUs, kMicrosecond, m_audioEncoder->time_base);
            if (mediaLibrary().avcodec_send_frame(m_audioEncoder, m_audioFrame) < 0) {
                m_record.m_error = true;
                return nullptr;
            }
            AVPacket* packet = mediaLibrary().av_packet_alloc();
            if (packet && mediaLibrary().avcodec_receive_packet(m_audioEncoder, packet) == 0) {
                return packet;
            }
            // The encoder can take a frame without giving a packet; the loop then goes on to the
            // next sound.
            mediaLibrary().av_packet_free(&packet);
            continue;
        }
        PBMediaLocalRecord::QueuedFrame* block = takeAudio();
        if (!block) {
            return nullptr;
        }
        // Comes before decoding, since it may drop the resampler that the new samples would
        // otherwise pass through, and before the block is deleted.
        audioClock(block->timeMs);
        // The block gets no pts: the encoder frames are dated by m_audioTimeUs, not by the
        // decoder.
        AVPacket* input = packetOf(block, AV_NOPTS_VALUE);
        delete block;
        const int sent = input ? mediaLibrary().avcodec_send_packet(m_audioDecoder, input) : AVERROR(ENOMEM);
        mediaLibrary().av_packet_free(&input);
        int decodedFrames = 0;
        // A block may decode to several frames; each is converted before the next is asked for.
        while (sent >= 0 && mediaLibrary().avcodec_receive_frame(m_audioDecoder, m_decodedAudio) == 0) {
            ++decodedFrames;
            if (!m_resampler && !setupResampler(m_decodedAudio)) {
                m_record.m_error = true;
                return nullptr;
            }
            // An upper bound that includes samples still held in the resampler. At least one
            // element is allocated so that the buffer's pointer is usable.
            const int room = mediaLibrary().swr_get_out_samples(m_resampler, m_decodedAudio->nb_samples);
            std::vector<float> converted(static_cast<size_t>(std::max(room, 1)));
            // Planar mono has a single plane, so one pointer is enough.
            uint8_t* out[1] = {reinterpret_cast<uint8_t*>(converted.data())};
            const int samples = mediaLibrary().swr_convert(m_resampler, out, room,
                                                           const_cast<const uint8_t**>(m_decodedAudio->extended_data),
                                                           m_decodedAudio->nb_samples);
            mediaLibrary().av_frame_unref(m_decodedAudio);
            // No samples is a valid result, as the resampler may keep them for later. A short
            // write to the queue is a failure, since sound would be missing.
            if (samples < 0 || (samples > 0 && mediaLibrary().av_audio_fifo_write(m_fifo, reinterpret_cast<void**>(out),
                                                                                  samples) != samples)) {
                m_record.m_error = true;
                return nullptr;
            }
        }
        // A block that is refused or gives no sound at all ends the recording as failed.
        if (sent < 0 || decodedFrames == 0) {
            m_record.m_error = true;
            return nullptr;
        }
    }
}

bool PBLocalRecordSession::writeVideo(AVPacket* packet) {
    // The packet comes in milliseconds and goes through microseconds to the stream's units: with a
    // time base of 1/16000, 50 ms become 800.
    packet->pts = packet->dts = mediaLibrary().av_rescale_q(packet->pts * 1000, kMicrosecond, m_videoStream->time_base);
    // The muxer takes a picture's duration from the next one's time; the last picture keeps this one (the
    // mean interval), so that it is not cut off the end of the track.
    const int64_t intervalMs =
        m_intervalCount > 0 && m_intervalSum > 0 ? m_intervalSum / m_intervalCount : kDefaultFrameIntervalMs;
    packet->duration = mediaLibrary().av_rescale_q(intervalMs * 1000, kMicrosecond, m_videoStream->time_base);
    packet->stream_index = m_videoStream->index;
    packet->pos = -1;
    // The muxer takes the data over whatever the result, so only the emptied packet is freed next.
    const int written = mediaLibrary().av_interleaved_write_frame(m_format, packet);
    mediaLibrary().av_packet_free(&packet);
    return written >= 0 && fileWritable();
}

bool PBLocalRecordSession::writeAudio(AVPacket* packet) {
    // Must run while m_audioEncoder exists, as its time base is the source unit; close() therefore
    // drains the sound before freeing the encoder.
    packet->pts = mediaLibrary().av_rescale_q(packet->pts, m_audioEncoder->time_base, m_audioStream->time_base);
    packet->dts = packet->pts;
    packet->duration =
        mediaLibrary().av_rescale_q(packet->duration, m_audioEncoder->time_base, m_audioStream->time_base);
    packet->stream_index = m_audioStream->index;
    packet->pos = -1;
    const int written = mediaLibrary().av_interleaved_write_frame(m_format, packet);
    mediaLibrary().av_packet_free(&packet);
    return written >= 0 && fileWritable();
}

PBMediaLocalRecord::PBMediaLocalRecord(const std::string& cameraID, const char* path, PBaseLocalRecodeHandler* handler)
    : m_cameraID(cameraID), m_path(path ? path : ""), m_handler(handler) {}

// The thread goes first because it uses the queues. The frames left over are then deleted without
// locks, as nobody else should hold the object any more.
PBMediaLocalRecord::~PBMediaLocalRecord() {
    if (m_thread) {
        m_stop = true;
        m_thread->stop(-1);
        delete m_thread;
    }
    for (QueuedFrame* frame : m_videoQueue) {
        delete frame;
    }
    for (QueuedFrame* frame : m_audioQueue) {
        delete frame;
    }
}

// The flags are cleared before the thread runs, as it reads them at once. False is returned only
// when the FFmpeg libraries cannot be loaded; the file is opened later on the thread, and a
// failure there reaches the handler.
bool PBMediaLocalRecord::startRecord() {
    if (!loadMediaLibrary()) {
        return false;
    }
    m_stop = false;
    m_error = false;
    m_completed = false;
    if (!m_thread) {
        m_thread = createThread(&PBMediaLocalRecord::threadBody, this, "thread_MediaLocalRecord");
    }
    if (m_thread && !m_thread->isRunning()) {
        m_thread->start(false);
    }
    return true;
}

// Frames still queued are not written, since the loop checks m_stop on each pass. The result is
// read after the stop because recordLoop() sets it once the file is closed.
bool PBMediaLocalRecord::stopRecord() {
    m_stop = true;
    if (m_thread) {
        m_thread->stop(-1);
    }
    return m_completed;
}

// Runs on the caller's thread. The data is copied before the lock is taken, so the recording
// thread is held up only for the append. Empty frames, and frames after an error, are dropped.
void PBMediaLocalRecord::pushVideoFrame(const PBMediaFrame* frame) {
    if (m_error || !frame) {
        return;
    }
    QueuedFrame* queued = copyFrame(frame->data, frame->dataSize);
    if (!queued) {
        return;
    }
    // All fields are filled before the frame is queued, because the recording thread may take it
    // as soon as the lock is free.
    queued->timeMs = cameraTimeMs(frame->timestamp, frame->timestamp_ms);
    queued->width = frame->width;
    queued->height = frame->height;
    queued->codec = frame->codec;
    queued->key = frame->isIFrame;
    PBLockGuard guard(m_videoLock);
    m_videoQueue.push_back(queued);
}

// No codec or size is noted: audioStep() decodes each block as AAC.
void PBMediaLocalRecord::pushAudioFrame(const PBAudioFrame* frame) {
    if (m_error || !frame) {
        return;
    }
    QueuedFrame* queued = copyFrame(frame->data, frame->dataSize);
    if (!queued) {
        return;
    }
    queued->timeMs = cameraTimeMs(frame->timestamp, frame->timestamp_ms);
    PBLockGuard guard(m_audioLock);
    m_audioQueue.push_back(queued);
}

// The locks are taken one after the other and never together, so the sum may mix two slightly
// different moments.
size_t PBMediaLocalRecord::queuedFrames() {
    size_t count = 0;
    {
        PBLockGuard guard(m_videoLock);
        count += m_videoQueue.size();
    }
    PBLockGuard guard(m_audioLock);
    return count + m_audioQueue.size();
}

void PBMediaLocalRecord::addRef() {
    m_refCount.fetch_add(1);
}

// fetch_sub() returns the old count, so the holder that takes it from 1 to 0 deletes the record,
// which also stops its thread. Nobody may use the pointer after its own release.
void PBMediaLocalRecord::release() {
    if (m_refCount.fetch_sub(1) - 1 < 1) {
        delete this;
    }
}

bool PBMediaLocalRecord::threadBody(void* userData, intptr_t) {
    static_cast<PBMediaLocalRecord*>(userData)->recordLoop();
    return false;
}

// Waits for a key frame to open the file, then makes one video and one audio step per pass until
// m_stop or m_error is set. The file is closed on either way out, and the outcome is stored after
// that.
void PBMediaLocalRecord::recordLoop() {
    routeFFmpegLog();
    PBLocalRecordSession session(*this);
    int64_t lastReportedMs = 0;
    while (!m_stop) {
        if (!m_opened) {
            bool opened = false;
            {
                PBLockGuard guard(m_videoLock);
                while (!m_videoQueue.empty() && !m_stop) {
                    QueuedFrame* front = m_videoQueue.front();
                    // Frames before the first key frame cannot be decoded without it and are
                    // thrown away.
                    if (!front->key) {
                        m_videoQueue.pop_front();
                        delete front;
                        continue;
                    }
                    // Runs under the video lock, so producers wait while the file is being opened.
                    // On success the key frame stays at the head for videoStep().
                    if (!session.openFile(*front)) {
                        m_error = true;
                    } else {
                        opened = true;
                    }
                    break;
                }
            }
            // No open file may mean an error or just no key frame yet; only the first ends the
            // recording.
            if (m_error) {
                break;
            }
            if (!opened) {
                sleepMs(kPassSleepMs);
                continue;
            }
            m_opened = true;
            lastReportedMs = 0;
            if (m_handler) {
                m_handler->onLocalRecordDuration(m_cameraID, 0);
            }
        }

        if (AVPacket* packet = session.videoStep()) {
            // Read now because writeVideo() frees the packet.
            const int64_t timeMs = packet->pts;
            // The handler hears only of a new full second: going from 960 to 1010 ms reports 1,
            // and 1060 ms reports nothing.
            if (timeMs / 1000 != lastReportedMs / 1000 && m_handler) {
                m_handler->onLocalRecordDuration(m_cameraID, timeMs / 1000);
            }
            lastReportedMs = timeMs;
            if (!session.writeVideo(packet)) {
                m_error = true;
            }
        }
        // Checked even when no packet came, as the steps report failures only through this flag.
        if (m_error) {
            break;
        }
        if (AVPacket* packet = session.audioStep()) {
            // Sound from before the first picture is dropped. A block 300 ms earlier sets the
            // clock to -300000 microseconds, its first frame lies at -236000, and the pts is
            // -3776.
            if (packet->pts > 0) {
                if (!session.writeAudio(packet)) {
                    m_error = true;
                }
            } else {
                mediaLibrary().av_packet_free(&packet);
            }
        }
        if (m_error) {
            break;
        }
        sleepMs(kPassSleepMs);
    }
    // Called here rather than left to the destructor because its result decides whether the
    // recording is complete.
    const bool closed = session.close();
    m_completed = m_opened && !m_error && closed;
    if (m_error && m_handler) {
        m_handler->onLocalRecordError(m_cameraID);
    }
}

// Made on the first call, which C++ makes once even with several threads, and never deleted.
PBMediaLocalRecordManager* PBMediaLocalRecordManager::getInstance() {
    static PBMediaLocalRecordManager* manager = new PBMediaLocalRecordManager;
    return manager;
}

// A recording already running for this camera is stopped and its file finished first. m_lock is
// held meanwhile, so pushes for other cameras wait too. The new record is stored even if its start
// failed; stopRecord() or the next start removes it.
bool PBMediaLocalRecordManager::startRecord(const std::string& cameraID, const char* path,
                                            PBaseLocalRecodeHandler* handler) {
    PBLockGuard guard(m_lock);
    auto found = m_records.find(cameraID);
    if (found != m_records.end()) {
        found->second->stopRecord();
        // Gives up the map's reference only: a push still in progress holds its own and keeps the
        // record alive until it ends.
        found->second->release();
        m_records.erase(found);
    }
    auto* record = new PBMediaLocalRecord(cameraID, path, handler);
    const bool started = record->startRecord();
    m_records[cameraID] = record;
    return started;
}

bool PBMediaLocalRecordManager::stopRecord(const std::string& cameraID) {
    PBLockGuard guard(m_lock);
    auto found = m_records.find(cameraID);
    if (found == m_records.end()) {
        return false;
    }
    // Despite the variable's name this is m_completed: true only when the file was opened,
    // recorded without error and closed properly.
    const bool opened = found->second->stopRecord();
    found->second->release();
    m_records.erase(found);
    return opened;
}

// The reference is added under m_lock, so the record cannot be released between being found and
// being kept. The caller must call release() on a result that is not null.
PBMediaLocalRecord* PBMediaLocalRecordManager::acquire(const std::string& cameraID) {
    PBLockGuard guard(m_lock);
    auto found = m_records.find(cameraID);
    if (found == m_records.end()) {
        return nullptr;
    }
    found->second->addRef();
    return found->second;
}

// The frame is copied after acquire() has let go of m_lock, so cameras do not hold each other up.
// Frames of a camera that is not being recorded are ignored.
void PBMediaLocalRecordManager::pushVideoFrame(const std::string& cameraID, const PBMediaFrame* frame) {
    if (PBMediaLocalRecord* record = acquire(cameraID)) {
        record->pushVideoFrame(frame);
        record->release();
    }
}

void PBMediaLocalRecordManager::pushAudioFrame(const std::string& cameraID, const PBAudioFrame* frame) {
    if (PBMediaLocalRecord* record = acquire(cameraID)) {
        record->pushAudioFrame(frame);
        record->release();
    }
}

}  // namespace pbase
