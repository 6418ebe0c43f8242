#include "Sound.h"

#include "Mpv.h"

#include "SysUtils.h"
#include "System.h"
#include "WinPath.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace {

bool IsRegularFile(const std::string& hostPath) {
    struct stat st {};
    return ::stat(hostPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

class MpvSound final : public ISound {
  public:
    explicit MpvSound(MpvOptions options) : options_(std::move(options)) {}
    ~MpvSound() override {
        if (mpv_) Mpv()->terminate_destroy(mpv_);
    }

    bool PlaySound(const char* name, unsigned flags) override {
        if (!Ready()) return false;
        Drain();
        if (!name) {
            Stop();
            return true;
        }
        auto file = FindSoundFile(name);
        if (!file) {
            Stop();
            return false;
        }
        std::int64_t entry = Load(*file);
        if (entry == kFailed) {
            Stop();
            return false;
        }
        return WaitFor(entry, (flags & SND_ASYNC) == 0);
    }

  private:
    static constexpr std::int64_t kFailed = -2;
    static constexpr std::int64_t kUnknown = -1;

    bool Ready() {
        if (mpv_) return true;
        if (failed_) return false;
        // libmpv refuses to start unless numbers are formatted the C way.
        std::setlocale(LC_NUMERIC, "C");
        if (!Mpv()) {
            failed_ = true;
            return false;
        }
        mpv_ = Mpv()->create();
        if (!mpv_) {
            failed_ = true;
            return false;
        }
        MpvOptions all = {{"vid", "no"},
                          {"audio-display", "no"},
                          {"terminal", "no"},
                          {"config", "no"},
                          {"idle", "yes"},
                          {"audio-fallback-to-null", "yes"},
                          // Without it mpv ends a file while the output still holds its tail,
                          // and a waiting sound would return before it is heard out.
                          {"gapless-audio", "no"},
                          {"input-default-bindings", "no"},
                          {"load-scripts", "no"},
                          {"ytdl", "no"},
                          {"resume-playback", "no"}};
        if (const char* ao = std::getenv("KYREL_AO"); ao && *ao) all.emplace_back("ao", ao);
        all.insert(all.end(), options_.begin(), options_.end());
        for (const auto& [option, value] : all)
            Mpv()->set_option_string(mpv_, option.c_str(), value.c_str());
        if (Mpv()->initialize(mpv_) < 0) {
            Mpv()->terminate_destroy(mpv_);
            mpv_ = nullptr;
            failed_ = true;
            return false;
        }
        return true;
    }

    // Events of earlier sounds are of no further interest.
    void Drain() {
        while (Mpv()->wait_event(mpv_, 0)->event_id != MPV_EVENT_NONE) {
        }
    }

    void Stop() {
        const char* cmd[] = {"stop", nullptr};
        Mpv()->command(mpv_, cmd);
    }

    // The playlist entry of the new sound, kUnknown when mpv does not say, or kFailed.
    std::int64_t Load(const std::string& file) {
        const char* cmd[] = {"loadfile", file.c_str(), "replace", nullptr};
        mpv_node result;
        if (Mpv()->command_ret(mpv_, cmd, &result) < 0) return kFailed;
        std::int64_t entry = kUnknown;
        if (result.format == MPV_FORMAT_NODE_MAP) {
            const mpv_node_list* map = result.u.list;
            for (int i = 0; i < map->num; ++i)
                if (std::strcmp(map->keys[i], "playlist_entry_id") == 0 &&
                    map->values[i].format == MPV_FORMAT_INT64)
                    entry = map->values[i].u.int64;
        }
        Mpv()->free_node_contents(&result);
        return entry;
    }

    // Until the sound has loaded (or, waiting, ended); false when it could not be played.
    bool WaitFor(std::int64_t entry, bool untilEnd) {
        bool ours = false;
        bool loaded = false;
        for (;;) {
            mpv_event* e = Mpv()->wait_event(mpv_, -1);
            switch (e->event_id) {
            case MPV_EVENT_START_FILE: {
                auto* start = static_cast<mpv_event_start_file*>(e->data);
                if (entry == kUnknown) entry = start->playlist_entry_id;
                ours = start->playlist_entry_id == entry;
                break;
            }
            case MPV_EVENT_FILE_LOADED:
                if (ours) {
                    loaded = true;
                    if (!untilEnd) return true;
                }
                break;
            case MPV_EVENT_END_FILE: {
                auto* end = static_cast<mpv_event_end_file*>(e->data);
                if (end->playlist_entry_id == entry)
                    return loaded && end->reason == MPV_END_FILE_REASON_EOF;
                break;
            }
            case MPV_EVENT_SHUTDOWN:
                return false;
            default:
                break;
            }
        }
    }

    MpvOptions options_;
    mpv_handle* mpv_ = nullptr;
    bool failed_ = false;
};

} // namespace

std::optional<std::string> FindSoundFile(const AnsiString& name) {
    if (auto host = HostPath(name); host && IsRegularFile(*host)) return host;
    if (ExtractFileExt(name).empty() && !name.empty() && name.back() != '\\') {
        if (auto host = HostPath(name + ".WAV"); host && IsRegularFile(*host)) return host;
    }
    return std::nullopt;
}

std::unique_ptr<ISound> CreateMpvSound(MpvOptions options) {
    return std::make_unique<MpvSound>(std::move(options));
}

bool sndPlaySound(const char* name, unsigned flags) {
    return SoundService().PlaySound(name, flags);
}

ISound& SoundService() {
    return System().Sound();
}

std::unique_ptr<ISound> CreateHostSound() {
    return CreateMpvSound();
}
