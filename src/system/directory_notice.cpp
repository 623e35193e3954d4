#include "system/directory_notice.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <signal.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <ctime>

namespace zok {
namespace {

// The file systems whose directories change only by the calls of the
// system that mounts them.
constexpr std::array<unsigned long, 7> LocalFileSystems = {
    EXT4_SUPER_MAGIC, XFS_SUPER_MAGIC, BTRFS_SUPER_MAGIC, TMPFS_MAGIC, F2FS_SUPER_MAGIC, MSDOS_SUPER_MAGIC,
    EXFAT_SUPER_MAGIC};

bool OnLocalFileSystem(int directory) {
  struct statfs system;
  if (::fstatfs(directory, &system) != 0) return false;
  return std::find(LocalFileSystems.begin(), LocalFileSystems.end(), static_cast<unsigned long>(system.f_type)) !=
         LocalFileSystems.end();
}

sigset_t Sigio() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGIO);
  return set;
}

void SetSigioAction(void (*action)(int)) {
  struct sigaction set {};
  set.sa_handler = action;
  sigemptyset(&set.sa_mask);
  ::sigaction(SIGIO, &set, nullptr);
}

// The thread is made the owner before the notice is asked, so that no
// change is told to the process at large, and again after it, where the
// system makes the process the owner of a notice.
bool Arm(int directory) {
  const f_owner_ex thread{F_OWNER_TID, ::gettid()};
  return ::fcntl(directory, F_SETOWN_EX, &thread) == 0 &&
         ::fcntl(directory, F_NOTIFY, DN_CREATE | DN_DELETE | DN_RENAME | DN_MULTISHOT) == 0 &&
         ::fcntl(directory, F_SETOWN_EX, &thread) == 0;
}

}  // namespace

// SIGIO is held before it is ignored, and ignored before the notice is
// asked: one raised for the process while the process owns the notice then
// ends no thread of it.
std::unique_ptr<DirectoryNotice> DirectoryNotice::Ask(int directory) {
  if (!OnLocalFileSystem(directory)) return nullptr;
  struct sigaction action;
  if (::sigaction(SIGIO, nullptr, &action) != 0 || action.sa_handler != SIG_DFL) return nullptr;
  const sigset_t sigio = Sigio();
  sigset_t held;
  if (::pthread_sigmask(SIG_BLOCK, &sigio, &held) != 0 || sigismember(&held, SIGIO) == 1) return nullptr;
  SetSigioAction(SIG_IGN);
  std::unique_ptr<DirectoryNotice> notice(new DirectoryNotice(directory, ::pthread_self()));
  if (!Arm(directory)) return nullptr;
  return notice;
}

// The notice is taken back first, so that no change is told once SIGIO is
// no longer held and ignored. Off its thread SIGIO stays ignored: the
// thread that holds it may have one waiting.
DirectoryNotice::~DirectoryNotice() {
  ::fcntl(directory_, F_NOTIFY, 0);
  if (!OnItsThread()) return;
  const sigset_t sigio = Sigio();
  ::pthread_sigmask(SIG_UNBLOCK, &sigio, nullptr);
  SetSigioAction(SIG_DFL);
}

bool DirectoryNotice::OnItsThread() const { return ::pthread_equal(::pthread_self(), thread_) != 0; }

// A signal of the process's may wait beside the thread's.
bool DirectoryNotice::Told() {
  sigset_t waiting;
  if (::sigpending(&waiting) == 0 && sigismember(&waiting, SIGIO) == 0) return false;
  const sigset_t sigio = Sigio();
  const timespec now{};
  while (::sigtimedwait(&sigio, nullptr, &now) == SIGIO) {
  }
  return true;
}

}  // namespace zok
