#pragma once
// The list of the desktop's font families kept from one run to the next, so that a start
// need not read the desktop's fonts before its first frame. It is kept with a fingerprint
// of what the list comes from, and taken only while that fingerprint is the same: fontconfig's
// configuration and its caches, the font folders and the folders in them two levels down,
// and the folders of the fonts the program adds itself. Installing or removing fonts
// changes one of those; a list that is not taken is read afresh and kept again.
#include "Strings.h"

#include <optional>
#include <string>
#include <vector>

// The fingerprint of the desktop's fonts as they are now; moreFolders are folders of fonts
// of the program's own.
std::string FontsFingerprint(const std::vector<std::string>& moreFolders);
// The list kept in the file, when it was kept with this fingerprint and reads as such a
// list; nullopt otherwise (no file, another fingerprint, a damaged or foreign file).
std::optional<TStringList> ReadKeptFonts(const std::string& file, const std::string& fingerprint);
// Keeps the list in the file with the fingerprint, replacing the file whole; false when it
// cannot be written.
bool KeepFonts(const std::string& file, const std::string& fingerprint, const TStringList& fonts);
