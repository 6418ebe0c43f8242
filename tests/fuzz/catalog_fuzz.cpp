// Any bytes as a section catalog: splitting them into lines and entries must neither crash
// nor read out of bounds, and the entries must be the lines they came from.
#include "FuzzCheck.h"
#include "Strings.h"
#include "kymenu_catalog.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TStringList lines;
    lines.SetText(AnsiString(reinterpret_cast<const char*>(data), size));
    TStringList titles, targets;
    SplitCatalog(lines, titles, targets);
    Check(titles.Count() == targets.Count());

    // Each entry is the next line that is not blank: title "=" target, or the line alone
    // with "*".
    int entry = 0;
    for (const AnsiString& line : lines) {
        Check(line.find('\r') == AnsiString::npos && line.find('\n') == AnsiString::npos);
        Check(line.find('\0') == AnsiString::npos);
        if (BlankCatalogLine(line)) continue;
        Check(entry < titles.Count());
        const AnsiString& title = titles[entry];
        const AnsiString& target = targets[entry];
        Check(title.find('=') == AnsiString::npos);
        if (line.find('=') == AnsiString::npos)
            Check(title == line && target == "*");
        else
            Check(title + "=" + target == line);
        ++entry;
    }
    Check(entry == titles.Count());
    return 0;
}
