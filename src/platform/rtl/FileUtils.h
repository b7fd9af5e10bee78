#pragma once
// Paths and files. Paths are joined with PathDelim ('/'); the platform's names are kept so
// that path handling reads as it did.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/DateUtils.h"

constexpr char PathDelim = '/';
constexpr char PathSep = ':';

std::string IncludeTrailingPathDelimiter(std::string_view path);
std::string ExcludeTrailingPathDelimiter(std::string_view path);
// "/a/b/c.txt": path "/a/b/", dir "/a/b", name "c.txt", ext ".txt".
std::string ExtractFilePath(std::string_view fileName);
std::string ExtractFileDir(std::string_view fileName);
std::string ExtractFileName(std::string_view fileName);
std::string ExtractFileExt(std::string_view fileName);
// ext with its dot; an empty ext removes the extension.
std::string ChangeFileExt(std::string_view fileName, std::string_view ext);
// An absolute path with "." and ".." resolved (no symbolic links followed).
std::string ExpandFileName(std::string_view fileName);
std::string ExtractRelativePath(std::string_view baseName, std::string_view destName);

bool FileExists(const std::string &fileName); // a file, not a folder
bool DirectoryExists(const std::string &dir);
// Creates the folder and its missing parents; false when that fails. An empty name raises
// EInOutError "Unable to create directory".
bool ForceDirectories(const std::string &dir);
bool CreateDir(const std::string &dir);
bool RemoveDir(const std::string &dir);
bool DeleteFile(const std::string &fileName);
bool RenameFile(const std::string &oldName, const std::string &newName);
bool CopyFile(const std::string &source, const std::string &dest, bool failIfExists);
int64_t FileSize(const std::string &fileName); // -1 when there is no such file
std::string GetCurrentDir();
bool SetCurrentDir(const std::string &dir);

// The modification time in seconds since 1-1-1970 (UTC); -1 when there is no such file.
int64_t FileAge(const std::string &fileName);
// Its modification time as a local TDateTime; false when there is no such file.
bool FileAge(const std::string &fileName, TDateTime &dt);
// A FileAge value as a local TDateTime.
TDateTime FileDateToDateTime(int64_t fileDate);
bool FileSetDate(const std::string &fileName, TDateTime dt);

// "*" and "?" wildcards; case-insensitive, as file masks were.
bool MatchesMask(std::string_view name, std::string_view mask);

namespace tl {

// Full paths of the files in dir whose names match mask, sorted; with recursive, sub-folders too.
std::vector<std::string> FindFiles(const std::string &dir, const std::string &mask = "*", bool recursive = false);
std::vector<std::string> FindDirectories(const std::string &dir, const std::string &mask = "*");

// Whole files as bytes. Reading raises EFOpenError, writing EFCreateError / EWriteError.
std::string ReadFileBytes(const std::string &fileName);
void WriteFileBytes(const std::string &fileName, std::string_view data);
// Writes to a temporary file beside the target, flushes it to disk and renames it over the
// target, so a crash leaves either the old or the new file, never half of one.
void WriteFileAtomic(const std::string &fileName, std::string_view data);

// Line files: cp1252 on disk unless utf8; lines split on CR LF, LF or CR; a UTF-8 byte order
// mark is honoured on reading.
std::vector<std::string> ReadLines(const std::string &fileName, bool utf8 = false);
void WriteLines(const std::string &fileName, const std::vector<std::string> &lines, bool utf8 = false,
                std::string_view lineBreak = "\r\n");
void AppendLine(const std::string &fileName, std::string_view line, bool utf8 = false,
                std::string_view lineBreak = "\r\n");

// The temporary folder (TMPDIR or /tmp) with a trailing delimiter.
std::string TempDirectory();
// Creates a new empty folder under the temporary folder and returns its path (no trailing delimiter).
std::string CreateTempDirectory(const std::string &prefix = "tl");
// Removes a folder with everything in it; false when something stayed.
bool RemoveDirectoryTree(const std::string &dir);

} // namespace tl
