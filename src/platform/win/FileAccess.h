#pragma once
// Who may change or read a file. Settings that grant trust (a log-on without password) or hold
// a secret are honoured only from a file the user running the program cannot change, as the
// machine part of the registry could only be changed by administrators; files that hold a
// log-on are refused when other users can read or change them.

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>

namespace tl {

// True when neither the file nor any folder above it can be changed by the user running the
// program: each is owned by root or by another user and is not writable by its group or by
// others (a folder writable by others passes only with the sticky bit, where nobody can
// replace another's file). When the program runs as root, files of root count. A symbolic
// link is judged by its target and by the folders of both. Otherwise false, and why says
// why in a sentence for the log.
bool OnlyAdministratorsCanChange(const std::string &path, std::string &why);

// True when users other than the file's owner can read it or change it (read by others,
// written by its group or others); why says which. A file that cannot be examined counts as
// reachable, with the reason.
bool OthersCanReachFile(const std::string &path, std::string &why);

// A notice about a setting that was ignored for safety: written to the standard error and
// appended to security.log in the user's log folder. A hook, when set, receives the notices
// instead (tests read them there); the previous hook is returned.
void SecurityNotice(const std::string &text);
using TSecurityNoticeHook = std::function<void(const std::string &)>;
TSecurityNoticeHook SetSecurityNoticeHook(TSecurityNoticeHook hook);

// The user the program runs as (its effective user). Tests take the part of another user, so
// that files they write themselves can count as an administrator's, or as the user's own.
uid_t ProgramUser();
void SetProgramUserForTesting(std::optional<uid_t> uid);

} // namespace tl
