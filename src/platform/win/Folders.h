#pragma once
// The user's special folders on the XDG folders, the temporary folder and the program's own
// folder. Every XDG_* variable is honoured, so tests move all of them into a temporary folder.
//
//   application data (roaming)   $XDG_CONFIG_HOME           (~/.config)
//   local application data       $XDG_DATA_HOME             (~/.local/share)
//   common application data      first of $XDG_DATA_DIRS    (/usr/local/share)
//   documents, desktop, pictures the user's XDG folders (user-dirs.dirs), else the home folder
//   the user's log folder        $XDG_STATE_HOME/tamberlode/log (~/.local/state/...)
//
// Folders come back without a trailing separator, except GetTempPath, which keeps the
// platform's trailing one.

#include <string>

constexpr int CSIDL_DESKTOP = 0x0000;
constexpr int CSIDL_PROGRAMS = 0x0002;
constexpr int CSIDL_PERSONAL = 0x0005;
constexpr int CSIDL_MYDOCUMENTS = CSIDL_PERSONAL;
constexpr int CSIDL_FAVORITES = 0x0006;
constexpr int CSIDL_STARTUP = 0x0007;
constexpr int CSIDL_RECENT = 0x0008;
constexpr int CSIDL_SENDTO = 0x0009;
constexpr int CSIDL_STARTMENU = 0x000B;
constexpr int CSIDL_MYMUSIC = 0x000D;
constexpr int CSIDL_MYVIDEO = 0x000E;
constexpr int CSIDL_DESKTOPDIRECTORY = 0x0010;
constexpr int CSIDL_FONTS = 0x0014;
constexpr int CSIDL_TEMPLATES = 0x0015;
constexpr int CSIDL_APPDATA = 0x001A;
constexpr int CSIDL_LOCAL_APPDATA = 0x001C;
constexpr int CSIDL_INTERNET_CACHE = 0x0020;
constexpr int CSIDL_COMMON_APPDATA = 0x0023;
constexpr int CSIDL_WINDOWS = 0x0024;
constexpr int CSIDL_SYSTEM = 0x0025;
constexpr int CSIDL_PROGRAM_FILES = 0x0026;
constexpr int CSIDL_MYPICTURES = 0x0027;
constexpr int CSIDL_PROFILE = 0x0028;
constexpr int CSIDL_COMMON_DOCUMENTS = 0x002E;
// Or-ed into the folder number: create the folder when it does not exist.
constexpr int CSIDL_FLAG_CREATE = 0x8000;

// The folder, or false when this system has no such folder (the Windows and system folders,
// the start menu) or it could not be created.
bool SHGetSpecialFolderPath(int csidl, std::string &path, bool create = false);

// The user's temporary folder ($TMPDIR, else /tmp) with a trailing separator.
std::string GetTempPath();

namespace tl {

// The folder, empty when there is none (see SHGetSpecialFolderPath).
std::string GetSpecialFolder(int csidl);

// The user's home folder ($HOME, else the password database).
std::string GetHomeFolder();
// $XDG_CONFIG_HOME/tamberlode: the program's own settings, the registry files by default.
std::string GetUserConfigFolder();
// Where the per-module log files go: $XDG_STATE_HOME/tamberlode/log. Not created here.
std::string GetUserLogFolder();
// $TMPDIR or /tmp, without a trailing separator.
std::string GetTempFolder();

// The user's own temporary folder, $TMPDIR/tamberlode-<uid>: made 0700 and checked to be the
// user's alone (a folder, no link, no rights for anyone else); raises EInOutError otherwise.
// Files of scripts and reports live here, never in the shared folder where anyone may put a link.
std::string GetPrivateTempFolder();
// A new empty file in the private temporary folder, "<prefix><random><suffix>" with a name no one
// can guess, made exclusively (0600, no link followed); returns its path.
std::string CreatePrivateTempFile(const std::string &prefix, const std::string &suffix);
// Writes a file of the private temporary folder; Name is reduced to its last part, so that no
// path leads elsewhere, and a link in its place is not followed. Append adds to the file, and
// MustExist refuses one that is not there (raises EInOutError).
void WritePrivateTempFile(const std::string &name, const std::string &bytes, bool append, bool mustExist = false);

// The running program's full file name and its folder (from /proc/self/exe).
std::string GetProgramFileName();
std::string GetProgramFolder();

// Creates the folder with its parents; false when it cannot be made.
bool ForceFolder(const std::string &path);

} // namespace tl
