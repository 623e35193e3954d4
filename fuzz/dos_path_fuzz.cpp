// A typed DOS path over a folder made from the input, on the disk in memory:
// its host path must name, name by name, what was typed (after a drive,
// below a root that ".." cannot leave), each name either as typed or as an
// entry of its directory that equals it but for letter case (as typed when
// that exists, a plain file first for the name that is read, and kept as
// typed once one is missing); the same path resolves the same way twice and
// whatever order the directories list their entries in; a drive path stays
// inside the folder; the path opens for reading exactly when it names a
// plain file. Both forms of names on the host (the bytes typed, or the UTF-8
// of the characters shown) and both look-ups (any entry for a file to be
// written, a plain file for one to be read) are taken. What was typed is
// split into names and put in the host's form here, by the path rules, so
// that a fault in the program's own mapping shows.
//
// Input: byte 0 is the salt of the directory listings; byte 1 the form
// (bit 0: UTF-8) and the look-up (bit 1: any entry); the rest are pieces
// ended by LF, the last one the typed path (bytes below 32 typed as 32 more,
// cut to 80). Each piece before it makes an entry: its first byte says what
// ('d' a directory, 'l' a link whose name and target stand apart by '=',
// anything else a file), the rest is its path below the folder, '/' between
// names.
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "channel/dos_path.h"
#include "channel/io.h"
#include "console/scripted_terminal.h"
#include "harness.h"
#include "support/memory_disk.h"
#include "text/cp437.h"

namespace zok::fuzz {
namespace {

constexpr std::size_t TypedLimit = 80;

// No host name holds a NUL.
void MakeEntry(testing::MemoryDisk& disk, std::string_view piece) {
  if (piece.empty() || piece.find('\0') != std::string_view::npos) return;
  const char kind = piece.front();
  piece.remove_prefix(1);
  if (kind == 'd') {
    disk.AddDirectory(piece);
  } else if (kind == 'l') {
    const std::size_t equals = piece.find('=');
    if (equals != std::string_view::npos) disk.AddLink(piece.substr(0, equals), piece.substr(equals + 1));
  } else {
    disk.AddFile(piece, piece);
  }
}

// Makes the entries; returns the typed path.
std::string MakeFolder(testing::MemoryDisk& disk, std::string_view data) {
  std::size_t end;
  while ((end = data.find('\n')) != std::string_view::npos) {
    MakeEntry(disk, data.substr(0, end));
    data.remove_prefix(end + 1);
  }
  std::string typed;
  for (char c : data.substr(0, TypedLimit)) typed += Typed(static_cast<std::uint8_t>(c));
  return typed;
}

std::vector<std::string> Split(std::string_view path) {
  std::vector<std::string> names;
  for (std::size_t start = 0;; ) {
    const std::size_t end = path.find('/', start);
    names.emplace_back(path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return names;
    start = end + 1;
  }
}

bool IsDrivePath(std::string_view typed) {
  return typed.size() >= 2 && typed[1] == ':' &&
         ((typed[0] >= 'a' && typed[0] <= 'z') || (typed[0] >= 'A' && typed[0] <= 'Z'));
}

// The typed names between separators: a backslash separates as a slash does.
std::vector<std::string> TypedNames(std::string_view typed) {
  std::vector<std::string> names(1);
  for (char c : typed) {
    if (c == '\\' || c == '/') {
      names.emplace_back();
    } else {
      names.back() += c;
    }
  }
  return names;
}

// The UTF-8 bytes of a character.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// A typed name as the host writes it: the bytes typed, or in a UTF-8 locale
// the UTF-8 of the characters the screen shows for them.
std::string HostName(const std::string& typed, NameForm form) {
  if (form == NameForm::Bytes) return typed;
  std::string host;
  for (char c : typed) AppendUtf8(host, Cp437Glyph(static_cast<unsigned char>(c)));
  return host;
}

// The names below a drive's root, the current directory, which ".." cannot
// leave: "." and empty names are dropped but a last one, ".." goes one name
// back.
std::vector<std::string> NamesBelowRoot(const std::vector<std::string>& typed) {
  std::vector<std::string> names;
  for (std::size_t k = 0; k < typed.size(); ++k) {
    if (typed[k] == "..") {
      if (!names.empty()) names.pop_back();
    } else if (typed[k] != "." && (!typed[k].empty() || k + 1 == typed.size())) {
      names.push_back(typed[k]);
    }
  }
  if (names.empty()) names.emplace_back();  // the folder itself
  return names;
}

// What a typed path names by the path rules, in the host's form: after a
// drive, names below the current directory as its root; without one, the
// names as they stand, from the root when a separator leads.
struct NamedPath {
  bool absolute = false;
  std::vector<std::string> names;
};

NamedPath Named(const std::string& typed, NameForm form) {
  NamedPath path;
  const bool drive = IsDrivePath(typed);
  std::vector<std::string> names = TypedNames(std::string_view(typed).substr(drive ? 2 : 0));
  if (drive) {
    names = NamesBelowRoot(names);
  } else if (names.size() > 1 && names.front().empty()) {
    path.absolute = true;
    names.erase(names.begin());
  }
  for (const std::string& name : names) path.names.push_back(HostName(name, form));
  return path;
}

// The way one input resolves its path.
struct Resolution {
  NameForm form = NameForm::Bytes;
  LookUp lookUp = LookUp::PlainFile;
};

std::string Joined(const std::string& directory, const std::string& name) {
  if (directory.empty() || directory == "/") return directory + name;
  return directory + '/' + name;
}

bool Exists(System& disk, const std::string& path) {
  struct stat info;
  return disk.LinkStatus(path.c_str(), info) == 0;
}

bool PlainFile(System& disk, const std::string& path) {
  struct stat info;
  return disk.PathStatus(path.c_str(), info) == 0 && S_ISREG(info.st_mode);
}

// The entries of the directory that equal the name but for letter case.
std::vector<std::string> FoldedEntries(System& disk, const std::string& directory, const std::string& name) {
  std::vector<std::string> found;
  disk.ListDirectory(directory.empty() ? "." : directory.c_str(), [&](const char* entry) {
    if (::strcasecmp(entry, name.c_str()) == 0) found.emplace_back(entry);
  });
  return found;
}

void CheckNames(System& disk, const std::string& typed, Resolution how, const std::string& resolved) {
  const NamedPath named = Named(typed, how.form);
  const bool absolute = named.absolute;
  if (absolute != (!resolved.empty() && resolved.front() == '/')) Fail("the root gained or lost");
  const std::vector<std::string>& names = named.names;
  const std::vector<std::string> found = Split(absolute ? std::string_view(resolved).substr(1) : resolved);
  if (names.size() != found.size()) Fail("names gained or lost");
  std::string directory = absolute ? "/" : "";
  bool lookUp = true;
  for (std::size_t k = 0; k < names.size(); ++k) {
    const std::string& name = names[k];
    const bool special = name.empty() || name == "." || name == "..";
    // A last name that is read: a plain file of another case form comes
    // before an exact name that is none.
    const bool read = how.lookUp == LookUp::PlainFile && k + 1 == names.size() && lookUp && !special &&
                      !PlainFile(disk, Joined(directory, name));
    std::vector<std::string> plainForms;
    if (read) {
      for (const std::string& form : FoldedEntries(disk, directory, name)) {
        if (PlainFile(disk, Joined(directory, form))) plainForms.push_back(form);
      }
    }
    if (!plainForms.empty()) {
      if (std::find(plainForms.begin(), plainForms.end(), found[k]) == plainForms.end())
        Fail("a read name became no plain file, though one equals it but for case");
    } else if (!lookUp || special || Exists(disk, Joined(directory, name))) {
      if (found[k] != name) Fail("a name that was not to be looked up changed");
    } else {
      const std::vector<std::string> folded = FoldedEntries(disk, directory, name);
      lookUp = !folded.empty();
      if (!lookUp && found[k] != name) Fail("a name with no entry changed");
      if (lookUp && std::find(folded.begin(), folded.end(), found[k]) == folded.end())
        Fail("a name became no entry that equals it but for case");
    }
    directory = Joined(directory, found[k]);
  }
}

void CheckDrivePath(const std::string& typed, const std::string& resolved) {
  if (!IsDrivePath(typed)) return;
  if (!resolved.empty() && resolved.front() == '/') Fail("a drive path left the folder");
  for (const std::string& name : Split(resolved)) {
    if (name == "..") Fail("a drive path left the folder");
  }
}

// Opens for reading exactly when the path, as a read resolves it, names a
// plain file.
void CheckOpening(testing::MemoryDisk& disk, const std::string& typed, NameForm form, const std::string& resolved) {
  // Kept for the process: the channel's buffer is 64 KiB, the console's screen 4 KiB.
  static TextChannel channel;
  static ScriptedTerminal terminal;
  static Console console(terminal, 7);
  Io io(console, disk, "", form);
  io.BindChannel(channel, typed);
  io.OpenForReading(channel);
  const bool opened = io.LastIOResult() == 0;
  if (opened) io.CloseChannel(channel);
  struct stat info;
  const bool plainFile = disk.PathStatus(resolved.c_str(), info) == 0 && S_ISREG(info.st_mode);
  if (opened != plainFile) Fail("a path opens though it names no plain file, or the other way round");
  if (disk.OpenDescriptors() != 0) Fail("a descriptor left open");
}

void Resolve(std::string_view data) {
  if (data.size() < 2) return;
  const auto salt = static_cast<std::uint8_t>(data[0]);
  const auto choice = static_cast<std::uint8_t>(data[1]);
  const Resolution how{(choice & 1) != 0 ? NameForm::Utf8 : NameForm::Bytes,
                       (choice & 2) != 0 ? LookUp::AnyEntry : LookUp::PlainFile};
  testing::MemoryDisk disk;
  disk.ShuffleListings(salt);
  const std::string typed = MakeFolder(disk, data.substr(2));
  const std::string resolved = HostPath(disk, typed, how.form, how.lookUp);
  if (HostPath(disk, typed, how.form, how.lookUp) != resolved) Fail("the same path resolved two ways");
  disk.ShuffleListings(salt ^ 0xA5u);
  if (HostPath(disk, typed, how.form, how.lookUp) != resolved)
    Fail("the path resolved another way in another listing order");
  CheckNames(disk, typed, how, resolved);
  CheckDrivePath(typed, resolved);
  CheckOpening(disk, typed, how.form,
               how.lookUp == LookUp::PlainFile ? resolved : HostPath(disk, typed, how.form, LookUp::PlainFile));
}

}  // namespace
}  // namespace zok::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zok::fuzz::Resolve(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
