#pragma once
// file: URLs of host files, and the %XX escapes that URLs write bytes with.
#include <string>
#include <string_view>

// Every byte but the letters, digits, "-", ".", "_", "~" and those of Plain written as %XX.
std::string PercentEncoded(std::string_view bytes, std::string_view plain = "/");

// The host path as a file: URL: every byte but the letters, digits, "/", "-", ".", "_" and
// "~" written as %XX, so that a name with blanks, "#" or "?" stays one path.
std::string FileUrl(const std::string& hostPath);
// Each %XX escape as its byte; a "%" without two hexadecimal digits after it stays as it is.
std::string PercentDecoded(const std::string& s);
