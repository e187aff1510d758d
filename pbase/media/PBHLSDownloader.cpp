/*
 * Remuxes a playlist on a worker thread: packets are read from the input, given new times and
 * written to the output container. start() launches threadBody(), which runs download() from
 * opening the input to the trailer and then clears m_downloading under m_endMutex; waitForEnd()
 * waits for that. AAC audio passes a bitstream filter on the way, and a StreamTimes per stream
 * holds what the next packet's time depends on. m_cancel is shared by both threads: it ends the
 * read loop, aborts blocking reads and silences the final state report.
 */
#include "media/PBHLSDownloader.h"

#include <cstdio>
#include <mutex>
#include <new>
#include <vector>

#include "media/FFLog.h"
#include "media/FFMediaInput.h"
#include "media/MediaLibrary.h"

namespace pbase {

namespace {

// The largest magnitude of a packet time (and of the offsets added to it) that is copied: far beyond any
// real clip in any time base, and small enough that the sums of a few such values stay in 64 bits.
constexpr int64_t kMaxTimeMagnitude = int64_t(1) << 52;

// Both limits are inclusive. Two values that pass add up to at most 2^53 in magnitude, far from
// the 64-bit limit.
bool inRange(int64_t value) {
    return value >= -kMaxTimeMagnitude && value <= kMaxTimeMagnitude;
}

// Missing times pass, because download() fills them in afterwards. A negative duration is refused
// since the rewrite adds durations to step forward in time.
bool timesInRange(const AVPacket& packet) {
    return (packet.pts == AV_NOPTS_VALUE || inRange(packet.pts)) &&
           (packet.dts == AV_NOPTS_VALUE || inRange(packet.dts)) && packet.duration >= 0 &&
           packet.duration <= kMaxTimeMagnitude;
}


// Per input stream: the rewrite of its timestamps (all in the input stream's time base).
struct StreamTimes {
    bool hasFirst = false;
    // The pts of the stream's first packet, subtracted from each written time so that the track
    // starts at zero.
    int64_t first = 0;
    int64_t ptsOffset = 0;
    int64_t dtsOffset = 0;
    bool hasLast = false;
    // The last adjusted times before the duration rule is applied; they show whether the next
    // packet steps back.
    int64_t lastPts = 0;
    int64_t lastDts = 0;
    // The time given to the previous packet, in input units, and its duration: their sum is the
    // next packet's time.
    int64_t previousPts = 0;
    int64_t previousDuration = 0;
};

// Several downloaders may get here on their own threads at once; call_once runs the set-up for one
// of them and makes the others wait until it is done.
void initNetworkOnce() {
    static std::once_flag once;
    std::call_once(once, [] { mediaLibrary().avformat_network_init(); });
}

}  // namespace

// The caller owns the result. The handler is kept as a plain pointer, so it must outlive the
// worker.
PBHLSDownloader* PBHLSDownloader::createInstance(const char* m3u8Url, const char* outputPath,
                                                 PBHLSDownloaderHandler* handler) {
    return new (std::nothrow) PBHLSDownloaderImpl(m3u8Url, outputPath, handler);
}

// Null arguments become empty strings, since std::string cannot be built from null. A missing
// address or path is not refused here: download() reports it, so the caller learns of it through
// the handler.
PBHLSDownloaderImpl::PBHLSDownloaderImpl(const char* m3u8Url, const char* outputPath, PBHLSDownloaderHandler* handler)
    : m_url(m3u8Url ? m3u8Url : ""),
      m_outputPath(outputPath ? outputPath : ""),
      m_hasUrl(m3u8Url && *m3u8Url),
      m_hasPath(outputPath && *outputPath),
      m_handler(handler) {
    m_thread = createThread(&PBHLSDownloaderImpl::threadBody, this, "RAZ_RECV_DATA");
}

// The flag goes up before the stop so that the worker leaves its read loop or a blocking read
// early instead of copying the rest. The thread must be gone before the members are, because
// download() uses them to the end.
PBHLSDownloaderImpl::~PBHLSDownloaderImpl() {
    if (m_thread) {
        m_cancel = true;
        m_thread->stop(-1);
        delete m_thread;
    }
}

// The lock is held across the thread's start: a worker that finishes at once must wait for it
// before clearing m_downloading, so its false cannot be overwritten by the true stored here. A
// failed start stores false and leaves waitForEnd() nothing to wait for. m_cancel is not lowered,
// so a cancelled downloader stays cancelled.
void PBHLSDownloaderImpl::start() {
    std::lock_guard<std::mutex> guard(m_endMutex);
    if (m_thread && !m_downloading && !m_thread->isRunning()) {
        m_downloading = m_thread->start(false);
    }
}

// Returns at once; the worker sees the flag before its next packet or in interruptCallback(). Use
// waitForEnd() to know that it has finished.
void PBHLSDownloaderImpl::cancel() {
    m_cancel = true;
}

// Reading and zeroing are one atomic step, so bytes the worker adds in between are kept for the
// next call.
int PBHLSDownloaderImpl::takeReceivedBytes() {
    return m_receivedBytes.exchange(0);
}

// Without a running download the condition already holds and the wait ends at once. Must not be
// called from a handler method: those run on the worker, which would then wait for itself.
void PBHLSDownloaderImpl::waitForEnd() {
    {
        std::unique_lock<std::mutex> lock(m_endMutex);
        m_ended.wait(lock, [this] { return !m_downloading; });
    }
    if (m_thread) {
        m_thread->stop(-1);
    }
}

// The flag changes under the mutex so that a waiter which has just checked it, but does not sleep
// yet, cannot miss the notification.
bool PBHLSDownloaderImpl::threadBody(void* userData, intptr_t) {
    auto* self = static_cast<PBHLSDownloaderImpl*>(userData);
    self->download();
    {
        std::lock_guard<std::mutex> guard(self->m_endMutex);
        self->m_downloading = false;
    }
    self->m_ended.notify_all();
    return false;
}

// FFmpeg calls this during blocking input operations; a non-zero result makes the operation fail
// early.
int PBHLSDownloaderImpl::interruptCallback(void* opaque) {
    return static_cast<PBHLSDownloaderImpl*>(opaque)->m_cancel ? 1 : 0;
}

// After a cancel the handler hears nothing about the end. The address passed on points into m_url
// and is valid only while the downloader lives.
void PBHLSDownloaderImpl::reportState(int code) {
    if (m_handler && !m_cancel) {
        m_handler->onDownLoadState(m_url.c_str(), code);
    }
}

// Before the packet loop each failing step reports its code and returns; once cleanUp exists, each
// return calls it as well. The report comes before cleanUp(), so the output is still open while
// the handler runs.
void PBHLSDownloaderImpl::download() {
    if (!m_hasUrl || !m_hasPath) {
        reportState(-1);
        return;
    }
    if (!loadMediaLibrary()) {
        reportState(AVERROR(ENOSYS));
        return;
    }
    routeFFmpegLog();
    initNetworkOnce();

    FFMediaInput input;
    const AVIOInterruptCB interrupt{&PBHLSDownloaderImpl::interruptCallback, this};
    int result = input.open(m_url.c_str(), &interrupt, nullptr);
    if (result < 0) {
        reportState(result);
        return;
    }
    AVFormatContext* in = input.context();
    result = input.findStreamInfo();
    if (result < 0) {
        reportState(result);
        return;
    }
    mediaLibrary().av_dump_format(in, 0, m_url.c_str(), 0);

    AVFormatContext* out = nullptr;
    // The container is guessed from the file name's extension. The result code is not kept because
    // a failure leaves out null.
    mediaLibrary().avformat_alloc_output_context2(&out, nullptr, nullptr, m_outputPath.c_str());
    if (!out) {
        reportState(AVERROR_UNKNOWN);
        return;
    }
    AVBSFContext* filter = nullptr;
    // Captures by reference, so it sees the filter and the output as they are when it is called; a
    // null filter is accepted. The file is closed before the context is freed, since freeing the
    // context does not close it.
    const auto cleanUp = [&] {
        mediaLibrary().av_bsf_free(&filter);
        if (out->pb && !(out->oformat->flags & AVFMT_NOFILE)) {
            mediaLibrary().avio_closep(&out->pb);
        }
        mediaLibrary().avformat_free_context(out);
        input.close();
    };

    int videoIndex = -1;
    int audioIndex = -1;
    for (unsigned i = 0; i < in->nb_streams; ++i) {
        AVStream* source = in->streams[i];
        if (source->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
            videoIndex = static_cast<int>(i);
        } else {
            audioIndex = static_cast<int>(i);
        }
        // One output stream is made for each input stream, in the same order, so one index
        // addresses both sides in the packet loop.
        AVStream* target = mediaLibrary().avformat_new_stream(out, nullptr);
        if (!target) {
            reportState(AVERROR_UNKNOWN);
            cleanUp();
            return;
        }
        result = mediaLibrary().avcodec_parameters_copy(target->codecpar, source->codecpar);
        if (result < 0) {
            std::fprintf(stderr, "Failed to copy context from input to output stream codec context\n");
            reportState(result);
            cleanUp();
            return;
        }
        // A tag from the source container may be unknown to the output's and make the header fail;
        // zero lets the muxer choose.
        target->codecpar->codec_tag = 0;
    }
    mediaLibrary().av_dump_format(out, 0, m_outputPath.c_str(), 1);

    if (!(out->oformat->flags & AVFMT_NOFILE)) {
        AVDictionary* options = nullptr;
        // Limits the output to FFmpeg's file protocol, so a path naming another protocol does not
        // open.
        mediaLibrary().av_dict_set(&options, "protocol_whitelist", "file", 0);
        result = mediaLibrary().avio_open2(&out->pb, localMediaName(m_outputPath).c_str(), AVIO_FLAG_WRITE, nullptr,
                                           &options);
        mediaLibrary().av_dict_free(&options);
        if (result < 0) {
            std::fprintf(stderr, "Could not open output file '%s'\n", m_outputPath.c_str());
            reportState(result);
            cleanUp();
            return;
        }
    }

    // If the filter cannot be found, made or initialised, the pointer is null and the audio
    // packets are copied as they come.
    if (audioIndex >= 0 && in->streams[audioIndex]->codecpar->codec_id == AV_CODEC_ID_AAC) {
        const AVBitStreamFilter* adtsToAsc = mediaLibrary().av_bsf_get_by_name("aac_adtstoasc");
        if (adtsToAsc && mediaLibrary().av_bsf_alloc(adtsToAsc, &filter) == 0) {
            // The filter reads its input parameters and time base in av_bsf_init(), so both are
            // set first.
            mediaLibrary().avcodec_parameters_copy(filter->par_in, in->streams[audioIndex]->codecpar);
            filter->time_base_in = in->streams[audioIndex]->time_base;
            if (mediaLibrary().av_bsf_init(filter) < 0) {
                mediaLibrary().av_bsf_free(&filter);
            }
        }
    }
    // A playlist without a declared duration (or shorter than a millisecond) reports no percentages.
    const int64_t durationMs = in->duration > 0 ? in->duration * 1000 / AV_TIME_BASE : 0;
    // The muxer may replace the streams' time bases here, so target->time_base is read only after
    // this call.
    result = mediaLibrary().avformat_write_header(out, nullptr);
    if (result < 0) {
        std::fprintf(stderr, "Error occurred when opening output file\n");
        reportState(result);
        cleanUp();
        return;
    }
    if (m_handler) {
        m_handler->onDownloadProgress(m_url.c_str(), 0);
    }

    std::vector<StreamTimes> times(in->nb_streams);
    int64_t lastPercent = 0;
    int writeError = 0;
    int readResult = 0;
    AVPacket* packet = mediaLibrary().av_packet_alloc();
    while (packet && !m_cancel) {
        readResult = mediaLibrary().av_read_frame(in, packet);
        if (readResult < 0) {
            break;
        }
        const int index = packet->stream_index;
        if (index < 0 || index >= static_cast<int>(in->nb_streams)) {
            mediaLibrary().av_packet_unref(packet);
            continue;
        }
        std::vector<AVPacket*> ready;
        if (index == audioIndex && filter) {
            // One packet may yield none, one or several; receiving goes on until the filter has no
            // more.
            if (mediaLibrary().av_bsf_send_packet(filter, packet) == 0) {
                for (;;) {
                    AVPacket* filtered = mediaLibrary().av_packet_alloc();
                    if (!filtered || mediaLibrary().av_bsf_receive_packet(filter, filtered) != 0) {
                        mediaLibrary().av_packet_free(&filtered);
                        break;
                    }
                    ready.push_back(filtered);
                }
            }
            // An accepted packet is already empty here; a refused one still holds its data and is
            // dropped.
            mediaLibrary().av_packet_unref(packet);
        } else {
            AVPacket* own = mediaLibrary().av_packet_alloc();
            if (own) {
                // The data moves into a packet of its own, which leaves the shared one free for
                // the next read.
                mediaLibrary().av_packet_move_ref(own, packet);
                ready.push_back(own);
            } else {
                mediaLibrary().av_packet_unref(packet);
            }
        }

        const AVStream* source = in->streams[index];
        const AVStream* target = out->streams[index];
        StreamTimes& t = times[static_cast<size_t>(index)];
        // The list holds bare pointers: each path through this body has to free its item.
        for (AVPacket* item : ready) {
            if (!timesInRange(*item)) {
                // Times no real segment has: the sums below would overflow.
                mediaLibrary().av_packet_free(&item);
                continue;
            }
            // A missing pts takes the dts, else the last pts, else 0, and a missing dts then takes
            // the pts. Both must be real numbers before offsets are added, because AV_NOPTS_VALUE
            // is the smallest 64-bit integer.
            if (item->pts == AV_NOPTS_VALUE) {
                item->pts = item->dts != AV_NOPTS_VALUE ? item->dts : (t.hasLast ? t.lastPts : 0);
            }
            if (item->dts == AV_NOPTS_VALUE) {
                item->dts = item->pts;
            }
            if (!t.hasFirst) {
                t.hasFirst = true;
                t.first = item->pts;
            }
            int64_t pts = item->pts + t.ptsOffset;
            int64_t dts = item->dts + t.dtsOffset;
            if (t.hasLast && pts <= t.lastPts) {
                // Timestamps that start again (a new segment from zero) continue after the last packet.
                t.ptsOffset = t.lastPts - pts;
                t.dtsOffset = t.lastDts - dts;
                // The extra 10 ticks keep the step positive even for a duration of 0. After 90000,
                // a packet of duration 3600 gets 90000 + 1800 + 10 = 91810.
                pts = t.lastPts + item->duration / 2 + 10;
                dts = t.lastDts + item->duration / 2 + 10;
            }
            if (!inRange(pts) || !inRange(dts) || !inRange(t.ptsOffset) || !inRange(t.dtsOffset)) {
                mediaLibrary().av_packet_free(&item);
                continue;
            }
            // Stored only after the range check, so the next packet's sums start from bounded
            // values.
            t.hasLast = true;
            t.lastPts = pts;
            t.lastDts = dts;

            if (index == videoIndex && durationMs > 0) {
                const int64_t start = source->start_time != AV_NOPTS_VALUE ? source->start_time : 0;
                const int64_t elapsedMs =
                    mediaLibrary().av_rescale_q(pts - start, source->time_base, AVRational{1, 1000});
                // With 20000 ms in all, 5000 ms elapsed give 5000 * 100 / 20000 = 25. Values from
                // 100 up are passed on as 99, because the end is told by the state report.
                const int64_t percent = elapsedMs > 0 ? elapsedMs * 100 / durationMs : 0;
                if (percent > lastPercent) {
                    if (m_handler) {
                        m_handler->onDownloadProgress(m_url.c_str(), percent >= 100 ? 99 : static_cast<int>(percent));
                    }
                    lastPercent = percent;
                }
            }
            // After a packet with a duration, the next time is that packet's time plus its
            // duration, whatever the source says: 90000 and 3600 give 93600. Gaps between source
            // times are closed this way.
            if (t.previousDuration > 0) {
                pts = t.previousPts + t.previousDuration;
            }
            t.previousPts = pts;
            t.previousDuration = item->duration;

            item->pts =
                mediaLibrary().av_rescale_q_rnd(pts - t.first, source->time_base, target->time_base,
                                                static_cast<AVRounding>(AV_ROUND_NEAR_INF | AV_ROUND_PASS_MINMAX));
            // The rewritten times only grow, in the order the packets come: they serve as decoding times too.
            item->dts = item->pts;
            item->duration = mediaLibrary().av_rescale_q(item->duration, source->time_base, target->time_base);
            item->pos = -1;
            item->stream_index = index;
            // Read before the write, because the muxer takes the data over and leaves the packet
            // empty.
            const int size = item->size;
            const int written = mediaLibrary().av_interleaved_write_frame(out, item);
            mediaLibrary().av_packet_free(&item);
            if (written < 0) {
                // The packet is lost; the copy goes on and the download ends in an error.
                if (writeError == 0) {
                    writeError = written;
                }
                continue;
            }
            m_receivedBytes += size;
            m_totalBytes += size;
        }
    }
    mediaLibrary().av_packet_free(&packet);
    // A cancelled copy gets no trailer: it is not to be played. A trailer that cannot be written (a full
    // disk) fails the copy.
    if (!m_cancel) {
        const int trailer = mediaLibrary().av_write_trailer(out);
        if (trailer < 0 && writeError == 0) {
            writeError = trailer;
        }
    }

    if (!m_cancel) {
        // Only one code is reported, the first that applies: a read error other than the normal
        // end, a failed segment, the first write error, else success.
        if (readResult < 0 && readResult != AVERROR_EOF) {
            reportState(readResult);
        } else if (input.nestedError() != 0) {
            reportState(input.nestedError());  // a segment failed; the demuxer went on without it
        } else if (writeError != 0) {
            reportState(writeError);
        } else {
            reportState(0);
        }
    }
    cleanUp();
}

}  // namespace pbase
