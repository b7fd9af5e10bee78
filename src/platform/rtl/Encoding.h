#pragma once
// The Windows Western code page (cp1252) against UTF-8, for the files and peers that speak it.

#include <cstdint>
#include <string>
#include <string_view>

namespace tl {

std::string Cp1252ToUtf8(std::string_view s);
// Characters cp1252 cannot hold become '?'; bytes that are no valid UTF-8 are taken as cp1252
// already, so a file that mixes both loses nothing that can be kept.
std::string Utf8ToCp1252(std::string_view s);
bool IsValidUtf8(std::string_view s);
// Appends the UTF-8 bytes of one code point.
void AppendUtf8(std::string &out, uint32_t codePoint);
// Starts with the UTF-8 byte order mark EF BB BF.
bool HasUtf8Bom(std::string_view s);

} // namespace tl
