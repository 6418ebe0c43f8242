#include "kymenu_catalog.h"

namespace {

// Made blank by characters of codes 0 to 32 alone (space and the control characters).
bool Blank(const AnsiString& line) {
    for (char c : line)
        if (static_cast<unsigned char>(c) > ' ') return false;
    return true;
}

} // namespace

void SplitCatalog(const TStrings& Lines, TStrings& Titles, TStrings& Targets) {
    for (const AnsiString& line : Lines) {
        if (Blank(line)) continue;
        // Blanks around the "=" belong to the title or the target.
        const std::size_t p = line.find('=');
        if (p != AnsiString::npos) {
            Titles.Add(line.substr(0, p));
            Targets.Add(line.substr(p + 1));
        } else {
            Titles.Add(line);
            Targets.Add("*");
        }
    }
}
