#include "platform/movie.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "platform/audio_mixer.h"
#include "platform/audio_output.h"
#include "platform/files.h"
#include "platform/system.h"

namespace {

// Pictures decoded ahead of the clock.
constexpr std::size_t kQueuedFrames = 6;
// Sound decoded ahead of the platform clock, in output frames.
constexpr std::size_t kAudioLead = kMixRate / 4;
// Sound decoded ahead of the clock, in output frames.
constexpr std::size_t kQueuedAudioFrames = kMixRate;

// Compressed packets read ahead of the decoders, at most.
constexpr std::size_t kMostPacketBytes = 32u << 20;

void FreePackets(std::deque<AVPacket*>& packets) {
    for (AVPacket* p : packets) av_packet_free(&p);
    packets.clear();
}

REFERENCE_TIME ToUnits(std::int64_t ts, AVRational base) {
    return av_rescale_q(ts, base, AVRational{1, static_cast<int>(kMovieUnitsPerSecond)});
}

struct CFrame {
    REFERENCE_TIME time = 0;
    std::vector<std::uint8_t> pixels;
};

// One frame handed to a renderer.
class CSample final : public IMediaSample {
public:
    CSample(CFrame& frame, REFERENCE_TIME length) : m_Frame(frame), m_Length(length) {}
    HRESULT GetPointer(BYTE** data) override {
        if (!data) return E_POINTER;
        *data = m_Frame.pixels.data();
        return S_OK;
    }
    long GetSize() override { return static_cast<long>(m_Frame.pixels.size()); }
    long GetActualDataLength() override { return static_cast<long>(m_Frame.pixels.size()); }
    HRESULT GetTime(REFERENCE_TIME* start, REFERENCE_TIME* end) override {
        if (start) *start = m_Frame.time;
        if (end) *end = m_Frame.time + m_Length;
        return S_OK;
    }

private:
    CFrame& m_Frame;
    REFERENCE_TIME m_Length;
};

}  // namespace

struct CMoviePipeline::CImpl {
    ~CImpl();

    bool OpenFile(const std::string& host);
    bool OpenDecoder(int index, AVCodecContext*& ctx);
    void StartThread() { thread = std::thread([this] { Run(); }); }

    // Streaming thread.
    void Run();
    // One piece of work without the lock (decode a packet, flush a decoder at
    // the end, or read a packet ahead); false when there is nothing to do.
    bool Work(bool wantVideo, bool wantAudio);
    void ReadPacket();
    void DecodePacket(AVCodecContext* ctx, const AVPacket* packet);
    void TakeVideo();
    void TakeAudio();
    // A decoded picture as bottom-up RGB24; false when it cannot be converted.
    bool Convert(const AVFrame* picture, REFERENCE_TIME t, CFrame& out);
    void PushHeld();
    void DropHeld();
    void DoSeek(REFERENCE_TIME target);
    // Moves the file to a time's packet, or to its first byte; resets the decoders.
    void SeekFile(REFERENCE_TIME from, bool firstByte);
    // Decodes up to the first picture after a seek: true when it is not later
    // than target (or there is none).
    bool FirstPictureBy(REFERENCE_TIME target);
    void DeliverDue(std::unique_lock<std::mutex>& lk);

    // With lock held.
    REFERENCE_TIME DurationLocked() const;
    REFERENCE_TIME RawPositionLocked() const;
    // Where the movie stops: the stop time, or the end.
    REFERENCE_TIME StopLocked() const { return stopTime < 0 ? DurationLocked() : std::min(stopTime, DurationLocked()); }
    REFERENCE_TIME PositionLocked() const { return std::min(RawPositionLocked(), StopLocked()); }
    // Tells the end-of-stream callback once when a running movie has stopped at its end.
    void NoteEndLocked();
    // The latest picture due by t becomes the current one (pull side).
    void TakeDueLocked(REFERENCE_TIME t);
    void RebaseLocked();
    void SetAudioRunningLocked();
    bool IdleLocked(REFERENCE_TIME t) const;

    AVFormatContext* fmt = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audioDec = nullptr;
    int videoIndex = -1;
    int audioIndex = -1;
    SwsContext* sws = nullptr;
    SwrContext* swr = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int width = 0, height = 0, pitch = 0;
    REFERENCE_TIME start = 0;         // the file's first time, subtracted from every time
    REFERENCE_TIME frameLength = 0;   // one picture's length
    REFERENCE_TIME containerDuration = -1;
    REFERENCE_TIME audioNext = 0;     // time of the next sound sample when a frame has none
    REFERENCE_TIME dropBefore = 0;    // after a seek: what lies before is not shown
    AVFrame* held = nullptr;          // the latest picture before dropBefore, not yet converted
    REFERENCE_TIME heldTime = 0;
    bool haveHeld = false;
    std::vector<CFrame> produced;     // pictures of the current step, pushed under the lock
    std::deque<AVPacket*> videoPackets, audioPackets;  // read ahead, not yet decoded
    std::size_t packetBytes = 0;
    bool demuxEnd = false, videoDone = false, audioDone = false;

    std::shared_ptr<CAudioStream> audio;  // null without a sound output
    CAudioMixer* mixer = nullptr;

    std::mutex lock;
    std::condition_variable wake;
    std::thread thread;
    std::deque<CFrame> queue;
    REFERENCE_TIME decodedEnd = 0;
    bool eof = false;
    bool settled = false;  // the decoder has all it wants for now
    bool quit = false;
    bool seekPending = false;
    REFERENCE_TIME seekTarget = 0;
    EMovieState state = EMovieState::Stopped;
    REFERENCE_TIME base = 0;
    DWORD tickRef = 0;
    std::uint64_t playedRef = 0;
    std::atomic<bool> audioClock{false};
    std::atomic<double> rate{1.0};
    CBaseVideoRenderer* renderer = nullptr;
    CFrame current;
    bool haveCurrent = false;
    std::uint64_t currentSerial = 0;
    std::uint64_t givenSerial = 0;
    REFERENCE_TIME stopTime = -1;  // -1: the end of the movie
    std::function<void()> onEnd;
    bool endTold = false;
};

CMoviePipeline::CImpl::~CImpl() {
    {
        std::lock_guard<std::mutex> lk(lock);
        quit = true;
    }
    wake.notify_all();
    if (thread.joinable()) thread.join();
    if (audio && mixer) mixer->RemoveStream(audio.get());
    FreePackets(videoPackets);
    FreePackets(audioPackets);
    sws_freeContext(sws);
    swr_free(&swr);
    av_frame_free(&frame);
    av_frame_free(&held);
    av_packet_free(&packet);
    avcodec_free_context(&video);
    avcodec_free_context(&audioDec);
    avformat_close_input(&fmt);
}

bool CMoviePipeline::CImpl::OpenDecoder(int index, AVCodecContext*& ctx) {
    const AVCodecParameters* par = fmt->streams[index]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(par->codec_id);
    if (!codec) return false;
    ctx = avcodec_alloc_context3(codec);
    if (!ctx || avcodec_parameters_to_context(ctx, par) < 0) return false;
    ctx->thread_count = 1;
    return avcodec_open2(ctx, codec, nullptr) >= 0;
}

bool CMoviePipeline::CImpl::OpenFile(const std::string& host) {
    if (avformat_open_input(&fmt, host.c_str(), nullptr, nullptr) < 0) return false;
    if (avformat_find_stream_info(fmt, nullptr) < 0) return false;
    videoIndex = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (videoIndex < 0 || !OpenDecoder(videoIndex, video)) return false;
    width = video->width;
    height = video->height;
    if (width <= 0 || height <= 0 || width > kMaxMovieSide || height > kMaxMovieSide) return false;
    pitch = (width * 3 + 3) & ~3;
    audioIndex = av_find_best_stream(fmt, AVMEDIA_TYPE_AUDIO, -1, videoIndex, nullptr, 0);
    if (audioIndex >= 0 && !OpenDecoder(audioIndex, audioDec)) {
        avcodec_free_context(&audioDec);
        audioIndex = -1;
    }
    if (audioDec) {
        AVChannelLayout out = AV_CHANNEL_LAYOUT_STEREO;
        if (swr_alloc_set_opts2(&swr, &out, AV_SAMPLE_FMT_S16, kMixRate, &audioDec->ch_layout,
                                audioDec->sample_fmt, audioDec->sample_rate, 0, nullptr) < 0 ||
            swr_init(swr) < 0) {
            swr_free(&swr);
            avcodec_free_context(&audioDec);
            audioIndex = -1;
        }
    }
    for (unsigned i = 0; i < fmt->nb_streams; ++i)
        if (static_cast<int>(i) != videoIndex && static_cast<int>(i) != audioIndex)
            fmt->streams[i]->discard = AVDISCARD_ALL;
    // Time 0 is the first picture's time; sound before it is not played.
    const AVStream* vs = fmt->streams[videoIndex];
    if (vs->start_time != AV_NOPTS_VALUE) start = ToUnits(vs->start_time, vs->time_base);
    else if (fmt->start_time != AV_NOPTS_VALUE) start = ToUnits(fmt->start_time, AV_TIME_BASE_Q);
    if (fmt->duration != AV_NOPTS_VALUE && fmt->duration > 0) containerDuration = ToUnits(fmt->duration, AV_TIME_BASE_Q);
    AVRational fps = fmt->streams[videoIndex]->avg_frame_rate;
    if (fps.num <= 0 || fps.den <= 0) fps = fmt->streams[videoIndex]->r_frame_rate;
    frameLength = fps.num > 0 && fps.den > 0 ? av_rescale(kMovieUnitsPerSecond, fps.den, fps.num) : kMovieUnitsPerSecond / 30;
    packet = av_packet_alloc();
    frame = av_frame_alloc();
    held = av_frame_alloc();
    if (!packet || !frame || !held) return false;
    if (audioDec && GetAudioOutput().Open()) {
        mixer = &GetAudioMixer();
        audio = std::make_shared<CAudioStream>();
        mixer->AddStream(audio);
    }
    // Prime: decode up to the first picture.
    while (queue.empty() && !videoDone && Work(true, false)) {
        for (CFrame& f : produced) queue.push_back(std::move(f));
        produced.clear();
    }
    eof = videoDone;
    return !queue.empty();
}

void CMoviePipeline::CImpl::ReadPacket() {
    if (av_read_frame(fmt, packet) < 0) {
        demuxEnd = true;
        return;
    }
    const bool keep = packet->stream_index == videoIndex || (packet->stream_index == audioIndex && audio);
    if (keep) {
        AVPacket* copy = av_packet_clone(packet);
        if (copy) {
            packetBytes += static_cast<std::size_t>(copy->size);
            (packet->stream_index == videoIndex ? videoPackets : audioPackets).push_back(copy);
        }
    }
    av_packet_unref(packet);
}

bool CMoviePipeline::CImpl::Work(bool wantVideo, bool wantAudio) {
    auto decodeFront = [this](std::deque<AVPacket*>& packets, AVCodecContext* ctx) {
        AVPacket* p = packets.front();
        packets.pop_front();
        packetBytes -= static_cast<std::size_t>(p->size);
        DecodePacket(ctx, p);
        av_packet_free(&p);
    };
    if (wantVideo && !videoPackets.empty()) {
        decodeFront(videoPackets, video);
        return true;
    }
    // Without the audio clock sound is decoded as it comes (the oldest dropped).
    if (!audioPackets.empty() && (wantAudio || !audioClock)) {
        decodeFront(audioPackets, audioDec);
        return true;
    }
    if (demuxEnd && !videoDone && videoPackets.empty()) {
        DecodePacket(video, nullptr);
        PushHeld();
        videoDone = true;
        return true;
    }
    if (demuxEnd && audio && !audioDone && audioPackets.empty()) {
        DecodePacket(audioDec, nullptr);
        audioDone = true;
        return true;
    }
    if ((wantVideo || wantAudio) && !demuxEnd && packetBytes < kMostPacketBytes) {
        ReadPacket();
        return true;
    }
    return false;
}

void CMoviePipeline::CImpl::DecodePacket(AVCodecContext* ctx, const AVPacket* pkt) {
    // A packet the decoder refuses is skipped; the next one is tried.
    if (avcodec_send_packet(ctx, pkt) < 0 && pkt) return;
    while (avcodec_receive_frame(ctx, frame) >= 0) {
        if (ctx == video) TakeVideo();
        else TakeAudio();
        av_frame_unref(frame);
    }
}

void CMoviePipeline::CImpl::TakeVideo() {
    if (frame->width <= 0 || frame->height <= 0 || frame->width > kMaxMovieSide || frame->height > kMaxMovieSide)
        return;
    const AVRational tb = fmt->streams[videoIndex]->time_base;
    std::int64_t ts = frame->best_effort_timestamp;
    REFERENCE_TIME t = ts == AV_NOPTS_VALUE ? decodedEnd : ToUnits(ts, tb) - start;
    t = std::max<REFERENCE_TIME>(t, 0);
    {
        std::lock_guard<std::mutex> lk(lock);
        decodedEnd = std::max(decodedEnd, t + frameLength);
    }
    if (t < dropBefore) {
        // Before the seek target only the latest picture may be shown, so it is
        // kept as decoded and converted only when it is.
        av_frame_unref(held);
        av_frame_move_ref(held, frame);
        heldTime = t;
        haveHeld = true;
        return;
    }
    if (haveHeld && t > dropBefore) PushHeld();
    DropHeld();
    CFrame out;
    if (Convert(frame, t, out)) produced.push_back(std::move(out));
}

bool CMoviePipeline::CImpl::Convert(const AVFrame* picture, REFERENCE_TIME t, CFrame& out) {
    sws = sws_getCachedContext(sws, picture->width, picture->height, static_cast<AVPixelFormat>(picture->format), width,
                               height, AV_PIX_FMT_BGR24, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!sws) return false;
    out.time = t;
    out.pixels.assign(static_cast<std::size_t>(pitch) * static_cast<std::size_t>(height), 0);
    // Bottom-up rows: start at the last row and step backwards.
    std::uint8_t* dst[4] = {out.pixels.data() + static_cast<std::size_t>(pitch) * (height - 1), nullptr, nullptr,
                            nullptr};
    int dstStride[4] = {-pitch, 0, 0, 0};
    sws_scale(sws, picture->data, picture->linesize, 0, picture->height, dst, dstStride);
    return true;
}

void CMoviePipeline::CImpl::PushHeld() {
    CFrame out;
    if (haveHeld && Convert(held, heldTime, out)) produced.push_back(std::move(out));
    DropHeld();
}

void CMoviePipeline::CImpl::DropHeld() {
    av_frame_unref(held);
    haveHeld = false;
}

void CMoviePipeline::CImpl::TakeAudio() {
    const AVRational tb = fmt->streams[audioIndex]->time_base;
    std::int64_t ts = frame->best_effort_timestamp;
    REFERENCE_TIME t = ts == AV_NOPTS_VALUE ? audioNext : ToUnits(ts, tb) - start;
    int room = swr_get_out_samples(swr, frame->nb_samples);
    if (room <= 0) return;
    std::vector<std::int16_t> out(static_cast<std::size_t>(room) * 2);
    std::uint8_t* outPlanes[1] = {reinterpret_cast<std::uint8_t*>(out.data())};
    int got = swr_convert(swr, outPlanes, room, const_cast<const std::uint8_t**>(frame->extended_data),
                          frame->nb_samples);
    if (got <= 0) return;
    REFERENCE_TIME length = static_cast<REFERENCE_TIME>(got) * kMovieUnitsPerSecond / kMixRate;
    audioNext = t + length;
    {
        std::lock_guard<std::mutex> lk(lock);
        decodedEnd = std::max(decodedEnd, t + length);
    }
    if (!audio) return;
    std::size_t skip = 0;
    if (t < dropBefore)
        skip = static_cast<std::size_t>(std::min<REFERENCE_TIME>((dropBefore - t) * kMixRate / kMovieUnitsPerSecond, got));
    std::lock_guard<std::mutex> lk(mixer->GetLock());
    if (rate != 1.0) return;
    audio->samples.insert(audio->samples.end(), out.begin() + static_cast<std::ptrdiff_t>(skip * 2),
                          out.begin() + static_cast<std::ptrdiff_t>(got) * 2);
    if (!audioClock && audio->QueuedFrames() > kQueuedAudioFrames) {
        // Nothing pulls in step with this movie: keep only the newest second.
        std::size_t excess = (audio->QueuedFrames() - kQueuedAudioFrames) * 2;
        audio->samples.erase(audio->samples.begin(), audio->samples.begin() + static_cast<std::ptrdiff_t>(excess));
    }
}

void CMoviePipeline::CImpl::SeekFile(REFERENCE_TIME from, bool firstByte) {
    std::int64_t ts = av_rescale_q(from + start, AVRational{1, static_cast<int>(kMovieUnitsPerSecond)}, AV_TIME_BASE_Q);
    if ((firstByte || av_seek_frame(fmt, -1, ts, AVSEEK_FLAG_BACKWARD) < 0) &&
        av_seek_frame(fmt, -1, 0, AVSEEK_FLAG_BYTE) < 0)
        avio_seek(fmt->pb, 0, SEEK_SET);
    avcodec_flush_buffers(video);
    if (audioDec) avcodec_flush_buffers(audioDec);
    if (swr) swr_init(swr);
    DropHeld();
    produced.clear();
    FreePackets(videoPackets);
    FreePackets(audioPackets);
    packetBytes = 0;
    demuxEnd = videoDone = audioDone = false;
}

bool CMoviePipeline::CImpl::FirstPictureBy(REFERENCE_TIME target) {
    // The decoder drops what depends on pictures it has not seen, so the first
    // picture out is that of the first key picture after the landing point.
    bool drained = false;
    while (!haveHeld && produced.empty()) {
        if (!videoPackets.empty()) {
            AVPacket* p = videoPackets.front();
            videoPackets.pop_front();
            packetBytes -= static_cast<std::size_t>(p->size);
            DecodePacket(video, p);
            av_packet_free(&p);
        } else if (!demuxEnd && packetBytes < kMostPacketBytes) {
            ReadPacket();
        } else if (demuxEnd && !drained) {
            DecodePacket(video, nullptr);  // the pictures the decoder still holds
            drained = true;
        } else {
            return false;  // no picture from here on: start earlier
        }
        std::lock_guard<std::mutex> lk(lock);
        if (quit || (seekPending && seekTarget != target)) return true;  // asked for something else meanwhile
    }
    return haveHeld || produced.front().time <= target;
}

void CMoviePipeline::CImpl::DoSeek(REFERENCE_TIME target) {
    dropBefore = target;
    audioNext = target;
    // A program stream has no index: the file lands on a packet near the time,
    // often after the key picture the target needs. Decode from there; while
    // the first picture is later than the target, start further back, so the
    // picture at the target is decoded (from its key picture) and shown at once
    // instead of the next key picture some hundreds of milliseconds later.
    REFERENCE_TIME from = target, back = kMovieUnitsPerSecond / 2;
    for (;;) {
        SeekFile(from, false);
        if (FirstPictureBy(target)) return;
        if (from == 0) break;
        from = std::max<REFERENCE_TIME>(from - back, 0);
        back *= 2;
    }
    // Even a seek to the first time landed past a key picture (a packet inside
    // it): read from the file's first byte.
    SeekFile(0, true);
}

REFERENCE_TIME CMoviePipeline::CImpl::DurationLocked() const {
    if (containerDuration < 0) return decodedEnd;
    return eof ? std::max(containerDuration, decodedEnd) : containerDuration;
}

REFERENCE_TIME CMoviePipeline::CImpl::RawPositionLocked() const {
    if (state != EMovieState::Running) return base;
    if (audioClock) {
        std::uint64_t played;
        {
            std::lock_guard<std::mutex> lk(mixer->GetLock());
            played = audio->played;
        }
        return base + static_cast<REFERENCE_TIME>((played - playedRef) * kMovieUnitsPerSecond / kMixRate);
    }
    DWORD elapsed = GetTickCount() - tickRef;
    return base + static_cast<REFERENCE_TIME>(static_cast<double>(elapsed) * 10000.0 * rate);
}

void CMoviePipeline::CImpl::RebaseLocked() {
    base = PositionLocked();
    tickRef = GetTickCount();
    audioClock = state == EMovieState::Running && audio && rate == 1.0 && GetAudioOutput().IsRealTime();
    if (audio) {
        std::lock_guard<std::mutex> lk(mixer->GetLock());
        playedRef = audio->played;
    }
}

void CMoviePipeline::CImpl::SetAudioRunningLocked() {
    if (!audio) return;
    std::lock_guard<std::mutex> lk(mixer->GetLock());
    audio->running = state == EMovieState::Running && rate == 1.0;
}

bool CMoviePipeline::CImpl::IdleLocked(REFERENCE_TIME t) const {
    if (seekPending) return false;
    if (queue.empty()) return eof;
    return queue.front().time > t;
}

void CMoviePipeline::CImpl::DeliverDue(std::unique_lock<std::mutex>&) {
    if (state != EMovieState::Running) return;
    const REFERENCE_TIME t = PositionLocked();
    if (!renderer) {
        // Pulled pictures: the due one becomes current here too, so decoding
        // goes on (and the end is reached) while nobody draws.
        TakeDueLocked(t);
        return;
    }
    while (!queue.empty() && queue.front().time <= t) {
        CSample sample(queue.front(), frameLength);
        renderer->DoRenderSample(&sample);
        queue.pop_front();
    }
}

void CMoviePipeline::CImpl::TakeDueLocked(REFERENCE_TIME t) {
    while (!queue.empty() && queue.front().time <= t) {
        current = std::move(queue.front());
        queue.pop_front();
        haveCurrent = true;
        ++currentSerial;
        wake.notify_all();
    }
}

void CMoviePipeline::CImpl::NoteEndLocked() {
    if (endTold || !onEnd || state != EMovieState::Running || seekPending) return;
    const REFERENCE_TIME stop = StopLocked();
    // At the end of the file every picture has gone out; at a stop time before
    // it, the position has reached it.
    if (RawPositionLocked() < stop || (stopTime < 0 && !(eof && queue.empty()))) return;
    endTold = true;
    onEnd();
}

void CMoviePipeline::CImpl::Run() {
    std::unique_lock<std::mutex> lk(lock);
    while (!quit) {
        if (seekPending) {
            REFERENCE_TIME target = seekTarget;
            lk.unlock();
            DoSeek(target);
            lk.lock();
            if (seekPending && seekTarget != target) continue;  // asked again meanwhile
            queue.clear();
            eof = false;
            settled = false;
            seekPending = false;
            if (audio) {
                std::lock_guard<std::mutex> mk(mixer->GetLock());
                audio->samples.clear();
            }
            continue;
        }
        DeliverDue(lk);
        NoteEndLocked();
        std::size_t audioQueued = 0;
        if (audio) {
            std::lock_guard<std::mutex> mk(mixer->GetLock());
            audioQueued = audio->QueuedFrames();
        }
        const bool wantVideo = !videoDone && queue.size() < kQueuedFrames;
        const bool wantAudio = audio && !audioDone && audioQueued < (audioClock ? kQueuedAudioFrames : kAudioLead);
        lk.unlock();
        const bool worked = Work(wantVideo, wantAudio);
        lk.lock();
        if (seekPending) {
            produced.clear();
            continue;
        }
        for (CFrame& f : produced) queue.push_back(std::move(f));
        produced.clear();
        eof = videoDone;
        if (worked) {
            settled = false;
            wake.notify_all();
            continue;
        }
        settled = true;
        wake.notify_all();
        // Frames fall due as the clock moves; the clock has no signal, so look again shortly.
        wake.wait_for(lk, std::chrono::milliseconds(2));
    }
}

CMoviePipeline::CMoviePipeline(std::unique_ptr<CImpl> impl) : m_Impl(std::move(impl)) {}

CMoviePipeline::~CMoviePipeline() = default;

std::unique_ptr<CMoviePipeline> CMoviePipeline::Open(const std::string& enginePath) {
    std::string host;
    if (!ResolveHostPath(enginePath, host)) return nullptr;
    av_log_set_level(AV_LOG_ERROR);
    auto impl = std::make_unique<CImpl>();
    if (!impl->OpenFile(host)) return nullptr;
    impl->StartThread();
    return std::unique_ptr<CMoviePipeline>(new CMoviePipeline(std::move(impl)));
}

int CMoviePipeline::GetWidth() const { return m_Impl->width; }
int CMoviePipeline::GetHeight() const { return m_Impl->height; }
int CMoviePipeline::GetPitch() const { return m_Impl->pitch; }
bool CMoviePipeline::HasAudio() const { return m_Impl->audioDec != nullptr; }

bool CMoviePipeline::Connect(CBaseVideoRenderer* renderer) {
    if (!renderer) return false;
    CMediaType type;
    type.majortype = EMediaMajorType::Video;
    type.subtype = EMediaSubtype::RGB24;
    type.formattype = EMediaFormatType::VideoInfo;
    type.format.rcSource = RECT{0, 0, m_Impl->width, m_Impl->height};
    type.format.rcTarget = type.format.rcSource;
    type.format.AvgTimePerFrame = m_Impl->frameLength;
    BITMAPINFOHEADER& h = type.format.bmiHeader;
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = m_Impl->width;
    h.biHeight = m_Impl->height;
    h.biPlanes = 1;
    h.biBitCount = 24;
    h.biSizeImage = static_cast<DWORD>(m_Impl->pitch) * static_cast<DWORD>(m_Impl->height);
    if (FAILED(renderer->CheckMediaType(type)) || FAILED(renderer->SetMediaType(type))) return false;
    std::lock_guard<std::mutex> lk(m_Impl->lock);
    m_Impl->renderer = renderer;
    return true;
}

void CMoviePipeline::Disconnect() {
    std::lock_guard<std::mutex> lk(m_Impl->lock);
    m_Impl->renderer = nullptr;
}

void CMoviePipeline::_SetState(EMovieState state) {
    CImpl& m = *m_Impl;
    std::lock_guard<std::mutex> lk(m.lock);
    m.RebaseLocked();
    m.state = state;
    m.RebaseLocked();
    m.SetAudioRunningLocked();
    m.wake.notify_all();
}

void CMoviePipeline::Run() { _SetState(EMovieState::Running); }
void CMoviePipeline::Pause() { _SetState(EMovieState::Paused); }
void CMoviePipeline::Stop() { _SetState(EMovieState::Stopped); }

EMovieState CMoviePipeline::GetState() {
    std::lock_guard<std::mutex> lk(m_Impl->lock);
    return m_Impl->state;
}

REFERENCE_TIME CMoviePipeline::GetDuration() {
    std::lock_guard<std::mutex> lk(m_Impl->lock);
    return m_Impl->DurationLocked();
}

REFERENCE_TIME CMoviePipeline::GetPosition() {
    std::lock_guard<std::mutex> lk(m_Impl->lock);
    return m_Impl->PositionLocked();
}

bool CMoviePipeline::Seek(REFERENCE_TIME time) {
    CImpl& m = *m_Impl;
    if (!m.fmt->pb || !(m.fmt->pb->seekable & AVIO_SEEKABLE_NORMAL)) return false;
    std::lock_guard<std::mutex> lk(m.lock);
    time = std::clamp<REFERENCE_TIME>(time, 0, m.DurationLocked());
    m.seekPending = true;
    m.seekTarget = time;
    m.endTold = false;
    m.base = time;
    m.tickRef = GetTickCount();
    if (m.audio) {
        std::lock_guard<std::mutex> mk(m.mixer->GetLock());
        m.playedRef = m.audio->played;
        m.audio->samples.clear();
    }
    m.wake.notify_all();
    return true;
}

bool CMoviePipeline::SetRate(double rate) {
    if (!(rate > 0.0)) return false;
    std::lock_guard<std::mutex> lk(m_Impl->lock);
    m_Impl->RebaseLocked();
    m_Impl->rate = rate;
    m_Impl->RebaseLocked();
    m_Impl->SetAudioRunningLocked();
    return true;
}

void CMoviePipeline::SetStopTime(REFERENCE_TIME time) {
    std::lock_guard<std::mutex> lk(m_Impl->lock);
    // The duration of a file without one grows as it is decoded, so a stop
    // time at or past the duration known so far is the end, wherever that is.
    m_Impl->stopTime = time >= m_Impl->DurationLocked() ? -1 : std::max<REFERENCE_TIME>(time, 0);
    m_Impl->endTold = false;
}

REFERENCE_TIME CMoviePipeline::GetStopTime() {
    std::lock_guard<std::mutex> lk(m_Impl->lock);
    return m_Impl->StopLocked();
}

void CMoviePipeline::SetEndOfStreamCallback(std::function<void()> callback) {
    std::lock_guard<std::mutex> lk(m_Impl->lock);
    m_Impl->onEnd = std::move(callback);
    m_Impl->endTold = false;
}

double CMoviePipeline::GetRate() {
    std::lock_guard<std::mutex> lk(m_Impl->lock);
    return m_Impl->rate;
}

bool CMoviePipeline::GetCurrentFrame(std::uint8_t* out, std::size_t bytes, bool& changed) {
    CImpl& m = *m_Impl;
    changed = false;
    std::unique_lock<std::mutex> lk(m.lock);
    const REFERENCE_TIME t = m.PositionLocked();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
        if (!m.seekPending) {
            m.TakeDueLocked(t);
            if (m.IdleLocked(t)) break;
        }
        if (m.wake.wait_until(lk, deadline) == std::cv_status::timeout) break;
    }
    if (!m.haveCurrent) return false;
    std::memcpy(out, m.current.pixels.data(), std::min(bytes, m.current.pixels.size()));
    changed = m.currentSerial != m.givenSerial;
    m.givenSerial = m.currentSerial;
    return true;
}

bool CMoviePipeline::WaitDelivered(DWORD timeoutMs) {
    CImpl& m = *m_Impl;
    std::unique_lock<std::mutex> lk(m.lock);
    return m.wake.wait_for(lk, std::chrono::milliseconds(timeoutMs), [&] {
        if (m.seekPending || !m.settled) return false;
        if (m.state != EMovieState::Running || !m.renderer) return true;
        return m.IdleLocked(m.PositionLocked());
    });
}
