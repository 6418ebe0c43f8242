#pragma once
// Names as directory records spell them, made into UTF-8 path components: a '/' or a control
// character becomes '_', and an empty name, "." or ".." gets a '_' in front.
#include <string>
#include <string_view>

namespace disc {

// Bytes in the maker's character set (Rock Ridge names, plain names, volume names): taken
// as UTF-8 when they are, else as Latin-1.
std::string TextName(std::string_view recorded);
// Big-endian UTF-16, which Joliet records (UCS-2 on older discs).
std::string Utf16Name(std::string_view recorded);
// A plain ISO 9660 name: its ";1" version and then a lone trailing "." dropped ("README.;1"
// is "README", "CD.;1" is "CD").
std::string PlainName(std::string_view recorded);
// A Joliet name, with its version dropped.
std::string JolietName(std::string_view recorded);

} // namespace disc
