#pragma once
// The lines of a section catalog made into entries: the rules of the catalog file, apart
// from reading it, so that they can be checked on any text (the fuzzer) without a screen.
#include "Strings.h"

// A line made of characters of codes 0 to 32 alone (space and the control characters), which
// the catalog skips.
bool BlankCatalogLine(const AnsiString& line);

// Appends an entry to Titles and Targets for every line that is not blank (codes 0 to 32
// only): the text before the line's first "=" as the title and the text after it as the
// target, or the whole line as the title and "*" as the target when it has no "=".
// Nothing is trimmed.
void SplitCatalog(const TStrings& Lines, TStrings& Titles, TStrings& Targets);
