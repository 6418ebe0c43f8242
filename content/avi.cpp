/*
 * Writes a movie as an AVI file with Cinepak pictures and 16-bit mono PCM sound, using the FFmpeg
 * libraries. The pictures are encoded in parallel runs, each with its own encoder, while the
 * calling thread prepares the container and the sound encoder. It then collects the runs in order
 * and writes their packets, sending the matching sound ahead of each picture. Because several runs
 * call plan.picture at the same time, that function must bear being called from several threads.
 */
#include "avi.h"

#include "wav.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <cstring>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace mkcd {

namespace {

// FFmpeg reports errors as negative numbers. Turning them into exceptions lets the smart pointers
// below release everything on the way out.
void check(int result, const char* what) {
    if (result < 0) {
        char text[AV_ERROR_MAX_STRING_SIZE] = {};
        av_strerror(result, text, sizeof text);
        throw std::runtime_error(std::string("movie: ") + what + ": " + text);
    }
}

// The free functions want the address of a pointer so that they can null it; the by-value
// parameter serves as that variable.
struct CodecCloser {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameCloser {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketCloser {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct OutputCloser {
    void operator()(AVFormatContext* f) const {
        // Freeing the context does not close the file, so this comes first. pb is still null if
        // something failed before avio_open.
        if (f->pb) avio_closep(&f->pb);
        avformat_free_context(f);
    }
};

using Codec = std::unique_ptr<AVCodecContext, CodecCloser>;
using Frame = std::unique_ptr<AVFrame, FrameCloser>;
using Packet = std::unique_ptr<AVPacket, PacketCloser>;

// Used for each run and once more for the stream description in writeAvi, so the header and the
// packets agree. With a time base of 1/fps, a timestamp is simply a frame number.
Codec openVideo(const AVCodec* cinepak, const MoviePlan& plan) {
    Codec vc(avcodec_alloc_context3(cinepak));
    vc->width = plan.width;
    vc->height = plan.height;
    vc->pix_fmt = AV_PIX_FMT_RGB24;
    vc->time_base = AVRational{1, plan.fps};
    vc->framerate = AVRational{plan.fps, 1};
    vc->keyint_min = plan.keyInterval;
    vc->gop_size = plan.keyInterval;
    vc->flags |= AV_CODEC_FLAG_BITEXACT;
    // A single strip per frame keeps the encoder quick and the file playable by old decoders.
    av_opt_set_int(vc->priv_data, "max_strips", 1, 0);
    av_opt_set_int(vc->priv_data, "max_extra_cb_iterations", 0, 0);
    check(avcodec_open2(vc.get(), cinepak, nullptr), "open Cinepak");
    return vc;
}

std::vector<Packet> receive(AVCodecContext* codec) {
    std::vector<Packet> packets;
    for (;;) {
        Packet packet(av_packet_alloc());
        const int r = avcodec_receive_packet(codec, packet.get());
        // Both are normal ends: EAGAIN means the encoder wants more input, EOF that it has been
        // flushed and emptied.
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return packets;
        check(r, "encode");
        packets.push_back(std::move(packet));
    }
}

// One run of frames through an encoder of its own. A run starts on a key frame, so runs
// encoded side by side join into one valid stream; their number is fixed, so the bytes do
// not depend on the machine.
std::vector<Packet> encodeRun(const AVCodec* cinepak, const MoviePlan& plan, int first, int end) {
    Codec vc = openVideo(cinepak, plan);
    Frame picture(av_frame_alloc());
    picture->format = AV_PIX_FMT_RGB24;
    picture->width = plan.width;
    picture->height = plan.height;
    check(av_frame_get_buffer(picture.get(), 0), "frame buffer");
    std::vector<Packet> packets;
    for (int i = first; i < end; ++i) {
        const QImage img = plan.picture(i).convertToFormat(QImage::Format_RGB888);
        if (img.width() != plan.width || img.height() != plan.height)
            throw std::runtime_error("movie: picture of the wrong size");
        // The encoder may still hold a reference to the last buffer; this makes a new one in that
        // case, so the copy below cannot alter a frame in use.
        check(av_frame_make_writable(picture.get()), "frame writable");
        // Rows are copied one at a time because both sides may pad them differently. A QImage row
        // of 101 pixels has 303 bytes of colour but takes 304.
        for (int y = 0; y < plan.height; ++y)
            std::memcpy(picture->data[0] + static_cast<std::ptrdiff_t>(y) * picture->linesize[0],
                        img.constScanLine(y), static_cast<std::size_t>(plan.width) * 3);
        // Counted over the whole movie, not the run, so joined runs need no renumbering.
        picture->pts = i;
        check(avcodec_send_frame(vc.get(), picture.get()), "send picture");
        for (Packet& p : receive(vc.get())) packets.push_back(std::move(p));
    }
    // A null frame tells the encoder that the input is over, and it gives up any packets it still
    // holds.
    check(avcodec_send_frame(vc.get(), nullptr), "flush video");
    for (Packet& p : receive(vc.get())) packets.push_back(std::move(p));
    return packets;
}

} // namespace

void writeAvi(const std::filesystem::path& path, const MoviePlan& plan) {
    av_log_set_level(AV_LOG_ERROR);
    const AVCodec* cinepak = avcodec_find_encoder(AV_CODEC_ID_CINEPAK);
    const AVCodec* pcm = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
    if (!cinepak || !pcm) throw std::runtime_error("movie: Cinepak or PCM encoder missing");

    // Cinepak's encoder searches hard for every frame; the frames go in four runs at once.
    constexpr int kRuns = 4;
    // Divides by the number of runs, rounding up, then rounds up to whole key intervals so that
    // runs start where a key frame is due. With 250 frames and an interval of 12: 63, then 72, so
    // the runs start at 0, 72, 144 and 216. A short movie may need fewer runs.
    const int perRun = ((plan.frames + kRuns - 1) / kRuns + plan.keyInterval - 1) /
                       plan.keyInterval * plan.keyInterval;
    std::vector<std::future<std::vector<Packet>>> runs;
    // The plan is passed by reference. That holds even if an exception leaves this function, since
    // a future from std::async waits for its task when destroyed.
    for (int first = 0; first < plan.frames; first += perRun)
        runs.push_back(std::async(std::launch::async, encodeRun, cinepak, std::cref(plan), first,
                                  std::min(plan.frames, first + perRun)));

    AVFormatContext* raw = nullptr;
    check(avformat_alloc_output_context2(&raw, nullptr, "avi", path.c_str()), "container");
    std::unique_ptr<AVFormatContext, OutputCloser> out(raw);
    out->flags |= AVFMT_FLAG_BITEXACT;

    // Encodes no picture; it only supplies the stream parameters and the time base.
    Codec vc = openVideo(cinepak, plan);
    AVStream* video = avformat_new_stream(out.get(), nullptr);
    check(avcodec_parameters_from_context(video->codecpar, vc.get()), "video parameters");
    video->time_base = vc->time_base;

    Codec ac(avcodec_alloc_context3(pcm));
    ac->sample_fmt = AV_SAMPLE_FMT_S16;
    ac->sample_rate = kSampleRate;
    av_channel_layout_default(&ac->ch_layout, 1);
    ac->time_base = AVRational{1, kSampleRate};
    ac->flags |= AV_CODEC_FLAG_BITEXACT;
    check(avcodec_open2(ac.get(), pcm, nullptr), "open PCM");
    AVStream* audio = avformat_new_stream(out.get(), nullptr);
    check(avcodec_parameters_from_context(audio->codecpar, ac.get()), "audio parameters");
    audio->time_base = ac->time_base;

    check(avio_open(&out->pb, path.c_str(), AVIO_FLAG_WRITE), "open file");
    check(avformat_write_header(out.get(), nullptr), "header");

    auto write = [&](Packet& packet, AVCodecContext* codec, AVStream* stream) {
        // Writing the header may change a stream's time base, so timestamps are converted from the
        // encoder's units for each packet.
        av_packet_rescale_ts(packet.get(), codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        check(av_interleaved_write_frame(out.get(), packet.get()), "write");
    };

    // Sound goes in chunks of one video frame's length, interleaved with the pictures.
    const int chunk = kSampleRate / plan.fps;
    std::size_t soundAt = 0;
    auto sendSound = [&](std::size_t until) {
        // Goes on from soundAt, so repeated calls never send a sample twice. The last chunk may be
        // shorter than the others.
        while (soundAt < std::min(until, plan.sound.size())) {
            const int n =
                static_cast<int>(std::min<std::size_t>(chunk, plan.sound.size() - soundAt));
            Frame samples(av_frame_alloc());
            samples->format = AV_SAMPLE_FMT_S16;
            samples->sample_rate = kSampleRate;
            check(av_channel_layout_copy(&samples->ch_layout, &ac->ch_layout), "layout");
            samples->nb_samples = n;
            check(av_frame_get_buffer(samples.get(), 0), "sound buffer");
            std::memcpy(samples->data[0], plan.sound.data() + soundAt,
                        static_cast<std::size_t>(n) * 2);
            samples->pts = static_cast<std::int64_t>(soundAt);
            check(avcodec_send_frame(ac.get(), samples.get()), "send sound");
            for (Packet& p : receive(ac.get())) write(p, ac.get(), audio);
            soundAt += static_cast<std::size_t>(n);
        }
    };

    // get() waits for the run and throws again here whatever went wrong in its thread. Taking the
    // runs in order keeps the frames in order.
    for (auto& run : runs)
        for (Packet& packet : run.get()) {
            // Sends the sound up to the end of this frame first: frame 0 needs one chunk, frame 9
            // ten.
            sendSound(static_cast<std::size_t>(packet->pts + 1) * chunk);
            write(packet, vc.get(), video);
        }
    // Sound that outlasts the pictures is written here.
    sendSound(plan.sound.size());
    check(avcodec_send_frame(ac.get(), nullptr), "flush sound");
    for (Packet& p : receive(ac.get())) write(p, ac.get(), audio);
    // Must come after the last packet: it completes the file's index and sizes.
    check(av_write_trailer(out.get()), "trailer");
}

} // namespace mkcd
