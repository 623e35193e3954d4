// DOS names onto this file system: a leading drive letter names the current
// directory as that drive's root, backslashes separate directories, and names
// are found without regard to letter case. A name that does not exist keeps
// its letters as typed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "system/system.h"

namespace zok {

// How typed names are written on this system: as the UTF-8 of the characters
// the screen shows (a UTF-8 locale), or as the bytes typed.
enum class NameForm : std::uint8_t { Bytes, Utf8 };

// What the last name of a path must be: any entry for a file to be written;
// a plain file for one to be read, so that another letter case of the name is
// tried when the exact one is no plain file.
enum class LookUp : std::uint8_t { AnyEntry, PlainFile };

// The host path of a DOS name, its existing parts looked up through system.
std::string HostPath(System& system, std::string_view dosName, NameForm form, LookUp lookUp);

// The host path of the plain file a read of the DOS name would find now,
// with its status in found, empty when it finds none: the look-up's own
// status, so the file is looked at once.
std::string PlainFileFound(System& system, std::string_view dosName, NameForm form, struct stat& found);

// The entry of a host directory (empty: the current one) that a name
// stands for: the exact name when it fits the look-up, otherwise the first
// entry in byte order that equals it but for letter case and fits, otherwise
// any entry of the name; empty when there is none. A PlainFile look-up gives
// the status of the plain file found in found (st_mode 0 when none); an
// AnyEntry look-up leaves found as it is.
std::string EntryFor(System& system, const std::string& directory, const std::string& name, LookUp lookUp,
                     struct stat& found);

// Whether the DOS name is one name of the current directory, with no drive
// or directory before it.
bool InCurrentDirectory(std::string_view dosName);
// What a DOS name of the current directory and every entry a look-up of it
// may find (the same but for letter case) have in common; CaseKey of an
// entry's name gives it for the entry.
std::string CaseKey(std::string_view dosName, NameForm form);
std::string CaseKey(std::string_view entry);

// The file a host path names for writing or deleting: a symbolic link leads
// to its target, links after links, so that the target is written or
// removed and the link stays; a dangling link gives where its file would be
// made. The path itself when it names no link.
std::string LinkTarget(System& system, std::string hostPath);

// True when the directory that would hold the file does not exist.
bool MissingDirectory(System& system, const std::string& hostPath);

}  // namespace zok
