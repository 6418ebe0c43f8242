/*
 * Sorts catalog lines into two lists kept in step, adding one string to each for every line used.
 */
#include "kymenu_catalog.h"

bool BlankCatalogLine(const AnsiString& line) {
    // The cast keeps accented letters, negative where char is signed, from passing as blanks.
    for (char c : line)
        if (static_cast<unsigned char>(c) > ' ') return false;
    return true;
}

void SplitCatalog(const TStrings& Lines, TStrings& Titles, TStrings& Targets) {
    for (const AnsiString& line : Lines) {
        if (BlankCatalogLine(line)) continue;
        // Blanks around the "=" belong to the title or the target.
        const std::size_t p = line.find('=');
        // Later "=" signs stay in the target: "a=b=c" gives "a" and "b=c".
        if (p != AnsiString::npos) {
            Titles.Add(line.substr(0, p));
            Targets.Add(line.substr(p + 1));
        } else {
            Titles.Add(line);
            Targets.Add("*");
        }
    }
}
