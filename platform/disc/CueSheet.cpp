/*
 * Turns the text of a cue sheet into its files and tracks, then works out which bytes of a file
 * hold the first track. ParseCueSheet cuts the text into lines and words and feeds them to one
 * Parser, whose growing sheet is the only state: a TRACK belongs to the latest FILE and an INDEX
 * to the latest TRACK, so the order of lines matters. The first problem ends the parse, and the
 * line number is added to its message. FirstTrackLayout then needs a sheet that parsed
 * successfully.
 */
#include "CueSheet.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace disc {

namespace {

constexpr std::size_t kMaxTracks = 99;
constexpr std::uint32_t kFramesPerSecond = 75;

std::string Upper(std::string_view word) {
    std::string upper(word);
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

// The words of a line; a quoted word keeps its blanks.
std::vector<std::string_view> Words(std::string_view line) {
    // The words are views into the line, so they are valid only as long as the sheet's text is.
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        if (line[at] == ' ' || line[at] == '\t') {
            ++at;
            continue;
        }
        const bool quoted = line[at] == '"';
        const std::size_t begin = at + (quoted ? 1 : 0);
        const std::size_t end = quoted ? line.find('"', begin) : line.find_first_of(" \t", begin);
        // A quote that is never closed runs to the end of the line.
        const std::size_t stop = end == std::string_view::npos ? line.size() : end;
        words.push_back(line.substr(begin, stop - begin));
        // Steps over the closing quote, which would otherwise open a new word.
        at = stop + (quoted && end != std::string_view::npos ? 1 : 0);
    }
    return words;
}

// A word of the sheet as a message may show it: on one line, whatever the sheet holds.
std::string Printable(std::string word) {
    // Where char is signed, bytes from 0x80 up are negative and fall under the first test; where
    // it is unsigned, the second catches them.
    for (char& c : word)
        if (c < 0x20 || c > 0x7E) c = '?';
    return word;
}

std::string BaseName(std::string_view path) {
    // Both separators count, whatever the host, so a Windows path such as "C:\rip\disc.bin" is cut
    // to "disc.bin".
    const std::size_t slash = path.find_last_of("/\\");
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::optional<std::uint32_t> Number(std::string_view digits, std::uint32_t most) {
    // Six digits at most keep the sum within 32 bits, so the range can be checked once at the end.
    if (digits.empty() || digits.size() > 6) return std::nullopt;
    std::uint32_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + std::uint32_t(c - '0');
    }
    if (value > most) return std::nullopt;
    return value;
}

// mm:ss:ff, in sectors.
std::optional<std::uint32_t> Frames(std::string_view time) {
    const std::size_t first = time.find(':');
    // When the first colon is missing, npos is passed on as the start and this search fails too,
    // so one test below covers both.
    const std::size_t second = time.find(':', first == std::string_view::npos ? first : first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    const auto minutes = Number(time.substr(0, first), 999);
    const auto seconds = Number(time.substr(first + 1, second - first - 1), 59);
    const auto frames = Number(time.substr(second + 1), kFramesPerSecond - 1);
    if (!minutes || !seconds || !frames) return std::nullopt;
    // 00:02:16 is 2 * 75 + 16 = 166 sectors. The largest accepted time, 999:59:74, is 4499999 and
    // fits easily.
    return (*minutes * 60 + *seconds) * kFramesPerSecond + *frames;
}

// Commands that say nothing about where the data is.
bool IsIgnored(const std::string& command) {
    static const std::array<const char*, 10> ignored = {
        "REM",   "CATALOG",   "CDTEXTFILE", "FLAGS",  "ISRC",
        "TITLE", "PERFORMER", "SONGWRITER", "PREGAP", "POSTGAP"};
    return std::any_of(ignored.begin(), ignored.end(),
                       [&](const char* word) { return command == word; });
}

// Each handler returns nullopt when the line is accepted, and otherwise the reason it is not.
class Parser {
  public:
    std::optional<std::string> Line(const std::vector<std::string_view>& words) {
        // The caller skips blank lines, so there is always a first word.
        const std::string command = Upper(words[0]);
        if (command == "FILE") return File(words);
        if (command == "TRACK") return Track(words);
        if (command == "INDEX") return Index(words);
        if (IsIgnored(command)) return std::nullopt;
        return "unknown command " + Printable(command.substr(0, 16));
    }
    CueSheet sheet;

  private:
    std::optional<std::string> File(const std::vector<std::string_view>& words) {
        if (words.size() < 2 || BaseName(words[1]).empty()) return "FILE names no file";
        sheet.files.push_back(BaseName(words[1]));
        return std::nullopt;
    }
    std::optional<std::string> Track(const std::vector<std::string_view>& words) {
        if (sheet.files.empty()) return "TRACK before any FILE";
        // The track number must be in range but is not stored; tracks are known by their place in
        // the sheet.
        if (words.size() < 3 || !Number(words[1], kMaxTracks)) return "a TRACK without its mode";
        if (sheet.tracks.size() == kMaxTracks) return "more than 99 tracks";
        // The file index is that of the latest FILE, which the check above guarantees to exist.
        sheet.tracks.push_back({sheet.files.size() - 1, Upper(words[2]), {}, {}});
        return std::nullopt;
    }
    std::optional<std::string> Index(const std::vector<std::string_view>& words) {
        if (sheet.tracks.empty()) return "INDEX before any TRACK";
        const auto number = words.size() == 3 ? Number(words[1], 99) : std::nullopt;
        const auto frames = words.size() == 3 ? Frames(words[2]) : std::nullopt;
        if (!number || !frames) return "an INDEX without its number and time";
        // Other index numbers are checked for form and then dropped. A repeated INDEX 00 or 01
        // replaces the earlier time.
        if (*number == 0) sheet.tracks.back().gap = frames;
        if (*number == 1) sheet.tracks.back().start = frames;
        return std::nullopt;
    }
};

struct SectorFormat {
    const char* mode;
    std::uint32_t stride;
    std::uint32_t payload;
};

// Data track modes and where the 2048 bytes of user data sit in each of their sectors: after
// the sync and header, and in mode 2 after the subheader too.
constexpr std::array<SectorFormat, 5> kDataModes = {{{"MODE1/2048", 2048, 0},
                                                     {"MODE1/2352", 2352, 16},
                                                     {"MODE2/2048", 2048, 0},
                                                     {"MODE2/2336", 2336, 8},
                                                     {"MODE2/2352", 2352, 24}}};

} // namespace

std::optional<CueSheet> ParseCueSheet(std::string_view text, std::string& error) {
    // A UTF-8 byte order mark would otherwise become part of the first command and make it
    // unknown.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    Parser parser;
    std::size_t number = 0;
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
        ++number;
        // Accepts CR LF line ends; a CR left on would stick to the last word and spoil a time or a
        // mode.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::vector<std::string_view> words = Words(line);
        if (words.empty()) continue;
        if (std::optional<std::string> problem = parser.Line(words)) {
            error = "not a cue sheet: line " + std::to_string(number) + ": " + *problem;
            return std::nullopt;
        }
    }
    if (parser.sheet.tracks.empty()) {
        error = "not a cue sheet: it names no track";
        return std::nullopt;
    }
    // The sheet is a member of a local object, so without the move it would be copied.
    return std::move(parser.sheet);
}

std::optional<TrackLayout> FirstTrackLayout(const CueSheet& sheet, std::uint64_t fileBytes,
                                            std::string& error) {
    // Relies on at least one track, which ParseCueSheet ensures.
    const CueTrack& track = sheet.tracks.front();
    const auto format = std::find_if(kDataModes.begin(), kDataModes.end(),
                                     [&](const SectorFormat& f) { return track.mode == f.mode; });
    if (format == kDataModes.end()) {
        error = track.mode == "AUDIO" ? "not a CD-ROM: its first track is audio"
                                      : "the first track's mode is not one this reader takes: " +
                                            Printable(track.mode.substr(0, 16));
        return std::nullopt;
    }
    if (!track.start) {
        error = "not a cue sheet: the first track has no INDEX 01";
        return std::nullopt;
    }
    // The index counts sectors of this track's own stride: 00:02:00 in MODE1/2352 is sector 150,
    // byte 352800. The sector count is filled in below.
    TrackLayout layout{std::uint64_t(*track.start) * format->stride, format->stride,
                       format->payload, 0};
    // Whole sectors only; a partial one at the end of the file is not counted.
    std::uint64_t end = fileBytes / format->stride;
    // The next track in the same file ends this one where its gap or itself begins.
    if (sheet.tracks.size() > 1 && sheet.tracks[1].file == track.file) {
        // With INDEX 00 at sector 1000 and INDEX 01 at 1150, this track ends at 1000. If the next
        // track has neither, the file's end stands.
        const std::optional<std::uint32_t> next =
            sheet.tracks[1].gap ? sheet.tracks[1].gap : sheet.tracks[1].start;
        if (next) end = std::min<std::uint64_t>(end, *next);
    }
    // Holds the difference below to what 32 bits can carry.
    end = std::min<std::uint64_t>(end, *track.start + std::uint64_t(UINT32_MAX));
    // A start at or past the end gives an empty track instead of wrapping round.
    layout.sectors = end > *track.start ? std::uint32_t(end - *track.start) : 0;
    return layout;
}

} // namespace disc
