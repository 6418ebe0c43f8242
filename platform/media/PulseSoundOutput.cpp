// Sounds through the desktop's sound server with libpulse's threaded main loop: everything
// that talks to the server (connecting, opening the stream, feeding it) runs on the loop's
// own thread; the caller's thread only hands a sound over under the loop's lock. libpulse
// itself is loaded, and the loop started, on a thread of their own when the output is made.
#include "Pulse.h"
#include "SoundOutput.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <future>

namespace {

// Until the first sound says otherwise, the stream takes the format CDs' effects come in,
// so that the first sound usually finds it open.
constexpr pa_sample_spec kFirstFormat = {PA_SAMPLE_S16LE, 22050, 1};
constexpr std::chrono::seconds kRetryEvery{5};
// How far ahead of the speaker the server holds the sound: short enough that a waiting
// sound comes back soon after it is heard out, long enough that a busy machine, late to
// feed the stream, does not break it up.
constexpr pa_usec_t kLatencyUs = 100'000;

class LoopLock {
  public:
    LoopLock(const PulseApi& api, pa_threaded_mainloop* loop) : api_(api), loop_(loop) {
        api_.threaded_mainloop_lock(loop_);
    }
    ~LoopLock() { api_.threaded_mainloop_unlock(loop_); }
    LoopLock(const LoopLock&) = delete;
    LoopLock& operator=(const LoopLock&) = delete;

  private:
    const PulseApi& api_;
    pa_threaded_mainloop* loop_;
};

class PulseSoundOutput final : public ISoundOutput {
  public:
    // Loading libpulse, with the libraries it brings, takes milliseconds: not on the
    // caller's thread, which at start is the one that draws the first frame.
    PulseSoundOutput() : started_(std::async(std::launch::async, [this] { Start(); })) {}

    ~PulseSoundOutput() override {
        if (!Started()) return;
        {
            auto lock = Lock();
            closing_ = true; // a connection still queued must not make a new context
            CloseStream();
            CloseContext();
        }
        api_->threaded_mainloop_stop(loop_);
        api_->threaded_mainloop_free(loop_);
    }

    PulseSoundOutput(const PulseSoundOutput&) = delete;
    PulseSoundOutput& operator=(const PulseSoundOutput&) = delete;

    bool Play(std::shared_ptr<const PcmSound> sound) override {
        if (!sound || sound->Channels <= 0 || sound->Channels > static_cast<int>(PA_CHANNELS_MAX) ||
            !Started())
            return false;
        auto lock = Lock();
        // The first sound may come while the connection made at start is still on its way.
        while (!settled_) api_->threaded_mainloop_wait(loop_);
        if (!Connected()) {
            // This sound is silence. When the server went away (it restarts with the
            // desktop's audio) a new connection is tried in the background for the next
            // one, now and then: the attempt holds the loop's lock for some milliseconds,
            // which a machine without a server should not pay at every sound.
            const auto now = std::chrono::steady_clock::now();
            if (wasConnected_ && !connecting_ && now - lastAttempt_ >= kRetryEvery) {
                connecting_ = true;
                api_->mainloop_api_once(api_->threaded_mainloop_get_api(loop_), &Connect, this);
            }
            return false;
        }
        CancelDrain();
        const pa_sample_spec format = {PA_SAMPLE_S16LE, static_cast<std::uint32_t>(sound->Rate),
                                       static_cast<std::uint8_t>(sound->Channels)};
        const bool reopen = !StreamUsable() || !api_->sample_spec_equal(&format_, &format);
        if (reopen) CloseStream();
        sound_ = std::move(sound);
        written_ = 0;
        playing_ = true;
        if (reopen) {
            OpenStream(format); // fed once the server has made it
            return stream_ != nullptr;
        }
        Forget(api_->stream_flush(stream_, nullptr, nullptr)); // cuts what the last one left
        Forget(api_->stream_cork(stream_, 0, nullptr, nullptr));
        Feed();
        return true;
    }

    void Stop() override {
        if (!Started()) return;
        auto lock = Lock();
        CancelDrain();
        sound_.reset();
        playing_ = false;
        if (StreamReady()) {
            Forget(api_->stream_flush(stream_, nullptr, nullptr));
            Forget(api_->stream_cork(stream_, 1, nullptr, nullptr));
        }
    }

    void WaitUntilDrained() override {
        if (!Started()) return;
        auto lock = Lock();
        while (playing_) api_->threaded_mainloop_wait(loop_);
    }

  private:
    void Start() {
        api_ = Pulse();
        if (!api_) return;
        loop_ = api_->threaded_mainloop_new();
        if (!loop_) return;
        if (api_->threaded_mainloop_start(loop_) < 0) {
            api_->threaded_mainloop_free(loop_);
            loop_ = nullptr;
            return;
        }
        // Making the context reads the client's configuration and may ask the X server
        // where the sound server is: all of that on the loop's thread too.
        auto lock = Lock();
        connecting_ = true;
        api_->mainloop_api_once(api_->threaded_mainloop_get_api(loop_), &Connect, this);
    }

    // Waits for the start, if it is still on its way; false when it gave no loop (no
    // libpulse), and every sound is silence.
    bool Started() const {
        started_.wait();
        return loop_ != nullptr;
    }

    LoopLock Lock() const { return LoopLock(*api_, loop_); }

    // All below runs on the loop's thread, or under its lock.

    static void Connect(pa_mainloop_api*, void* self) {
        static_cast<PulseSoundOutput*>(self)->Connect();
    }

    void Connect() {
        if (closing_) return;
        CloseStream();
        CloseContext();
        connecting_ = true;
        lastAttempt_ = std::chrono::steady_clock::now();
        context_ = api_->context_new(api_->threaded_mainloop_get_api(loop_),
                                     program_invocation_short_name);
        // No server is started for us and no fallback is tried: without a server there is
        // silence, and nothing on the terminal.
        if (!context_) {
            Settle();
            return;
        }
        api_->context_set_state_callback(context_, &OnContextState, this);
        if (api_->context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) Settle();
    }

    static void OnContextState(pa_context* c, void* self) {
        auto* out = static_cast<PulseSoundOutput*>(self);
        switch (out->api_->context_get_state(c)) {
        case PA_CONTEXT_READY:
            out->wasConnected_ = true;
            out->OpenStream(kFirstFormat);
            out->Settle();
            break;
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            out->CloseStream();
            out->Settle();
            break;
        default:
            break;
        }
    }

    // The connection has its outcome: wake whoever waits for it, or for a sound that
    // will now never end.
    void Settle() {
        connecting_ = false;
        settled_ = true;
        if (!Connected()) {
            playing_ = false;
            sound_.reset();
        }
        api_->threaded_mainloop_signal(loop_, 0);
    }

    bool Connected() const {
        return context_ && api_->context_get_state(context_) == PA_CONTEXT_READY;
    }

    void CloseContext() {
        if (!context_) return;
        api_->context_set_state_callback(context_, nullptr, nullptr);
        api_->context_disconnect(context_);
        api_->context_unref(context_);
        context_ = nullptr;
    }

    // Opened corked: an idle stream would keep the server's output awake.
    void OpenStream(const pa_sample_spec& format) {
        format_ = format;
        // The channel order of wave files; null (the server's default) past what it names.
        pa_channel_map map;
        const pa_channel_map* order =
            api_->channel_map_init_auto(&map, format.channels, PA_CHANNEL_MAP_WAVEEX);
        stream_ = api_->stream_new(context_, "sound effects", &format_, order);
        if (!stream_) {
            playing_ = false;
            return;
        }
        api_->stream_set_state_callback(stream_, &OnStreamState, this);
        api_->stream_set_write_callback(stream_, &OnWritable, this);
        pa_buffer_attr buffer;
        buffer.maxlength = static_cast<std::uint32_t>(-1);
        buffer.tlength = static_cast<std::uint32_t>(api_->usec_to_bytes(kLatencyUs, &format_));
        buffer.prebuf = static_cast<std::uint32_t>(-1);
        buffer.minreq = static_cast<std::uint32_t>(-1);
        buffer.fragsize = static_cast<std::uint32_t>(-1);
        const auto flags = static_cast<pa_stream_flags_t>(
            PA_STREAM_ADJUST_LATENCY | (sound_ ? PA_STREAM_NOFLAGS : PA_STREAM_START_CORKED));
        if (api_->stream_connect_playback(stream_, nullptr, &buffer, flags, nullptr, nullptr) < 0)
            CloseStream();
    }

    void CloseStream() {
        CancelDrain();
        if (!stream_) return;
        api_->stream_set_state_callback(stream_, nullptr, nullptr);
        api_->stream_set_write_callback(stream_, nullptr, nullptr);
        api_->stream_disconnect(stream_);
        api_->stream_unref(stream_);
        stream_ = nullptr;
        playing_ = false;
        api_->threaded_mainloop_signal(loop_, 0);
    }

    bool StreamReady() const {
        return stream_ && api_->stream_get_state(stream_) == PA_STREAM_READY;
    }
    bool StreamUsable() const {
        return stream_ && PA_STREAM_IS_GOOD(api_->stream_get_state(stream_));
    }

    static void OnStreamState(pa_stream* s, void* self) {
        auto* out = static_cast<PulseSoundOutput*>(self);
        switch (out->api_->stream_get_state(s)) {
        case PA_STREAM_READY:
            // Opened corked for want of a sound, but one came while the server made it.
            if (out->sound_) out->Forget(out->api_->stream_cork(s, 0, nullptr, nullptr));
            out->Feed();
            break;
        case PA_STREAM_FAILED:
        case PA_STREAM_TERMINATED:
            // The next sound opens a new one.
            out->CloseStream();
            break;
        default:
            break;
        }
    }

    static void OnWritable(pa_stream*, std::size_t, void* self) {
        static_cast<PulseSoundOutput*>(self)->Feed();
    }

    // Writes as much of the sound as the server takes now; once all of it is written, asks
    // to hear when it has been played out.
    void Feed() {
        if (!StreamReady() || !sound_ || drain_) return;
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(sound_->Samples.data());
        const std::size_t total = sound_->Samples.size() * sizeof(std::int16_t);
        const std::size_t frame = api_->frame_size(&format_);
        while (written_ < total) {
            std::size_t n = api_->stream_writable_size(stream_);
            if (n == static_cast<std::size_t>(-1)) return;
            n = std::min(n, total - written_) / frame * frame;
            if (n == 0) return;
            if (api_->stream_write(stream_, bytes + written_, n, nullptr, 0, PA_SEEK_RELATIVE) < 0)
                return;
            written_ += n;
        }
        drain_ = api_->stream_drain(stream_, &OnDrained, this);
        if (!drain_) playing_ = false;
    }

    // Only the drain of the sound playing is ever pending: a new sound or a stop cancels the
    // one before, so this is always the current sound's end.
    static void OnDrained(pa_stream* s, int, void* self) {
        auto* out = static_cast<PulseSoundOutput*>(self);
        out->CancelDrain();
        out->playing_ = false;
        out->sound_.reset();
        out->Forget(out->api_->stream_cork(s, 1, nullptr, nullptr));
        out->api_->threaded_mainloop_signal(out->loop_, 0);
    }

    void CancelDrain() {
        if (!drain_) return;
        api_->operation_cancel(drain_);
        api_->operation_unref(drain_);
        drain_ = nullptr;
    }

    void Forget(pa_operation* op) const {
        if (op) api_->operation_unref(op);
    }

    const PulseApi* api_ = nullptr;
    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    pa_sample_spec format_ = kFirstFormat;
    pa_operation* drain_ = nullptr;
    std::shared_ptr<const PcmSound> sound_;
    std::size_t written_ = 0;
    bool connecting_ = false; // a connection is on its way
    bool settled_ = false;    // the first connection has its outcome
    bool wasConnected_ = false;
    bool closing_ = false;
    std::chrono::steady_clock::time_point lastAttempt_;
    bool playing_ = false; // a sound started and neither heard out nor cut
    // Last, so that everything the start touches is made before it runs.
    std::future<void> started_;
};

} // namespace

std::unique_ptr<ISoundOutput> CreatePulseSoundOutput() {
    return std::make_unique<PulseSoundOutput>();
}
