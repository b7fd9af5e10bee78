#include "platform/win/Sound.h"

#include <unistd.h>

namespace {
std::mutex gSoundMutex;
std::unique_ptr<tl::ISoundService> gSound;
tl::TDefaultSoundService gDefaultSound;
} // namespace

bool MessageBeep(UINT type) { return tl::SoundService().Play(type); }

void Beep() { MessageBeep(0); }

namespace tl {

bool TDefaultSoundService::Play(UINT) {
  // The bell character rings where the program has a terminal; without one there is nothing
  // that could ring.
  for (int fd : {STDERR_FILENO, STDOUT_FILENO})
    if (isatty(fd)) return write(fd, "\a", 1) == 1;
  return false;
}

bool TRecordingSoundService::Play(UINT type) {
  std::lock_guard<std::mutex> guard(FMutex);
  FSounds.push_back(type);
  return true;
}

std::vector<UINT> TRecordingSoundService::Sounds() const {
  std::lock_guard<std::mutex> guard(FMutex);
  return FSounds;
}

ISoundService &SoundService() {
  std::lock_guard<std::mutex> guard(gSoundMutex);
  return gSound ? *gSound : static_cast<ISoundService &>(gDefaultSound);
}

std::unique_ptr<ISoundService> SetSoundService(std::unique_ptr<ISoundService> service) {
  std::lock_guard<std::mutex> guard(gSoundMutex);
  std::unique_ptr<ISoundService> previous = std::move(gSound);
  gSound = std::move(service);
  return previous;
}

TScopedSoundService::TScopedSoundService(std::unique_ptr<ISoundService> service)
    : FPrevious(SetSoundService(std::move(service))) {}

TScopedSoundService::~TScopedSoundService() { SetSoundService(std::move(FPrevious)); }

} // namespace tl
