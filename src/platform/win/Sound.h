#pragma once
// The system sounds: MessageBeep and Beep play the desktop's sound for a kind of message. They go
// through one replaceable service, so tests put a counting one in its place and hear nothing.

#include <memory>
#include <mutex>
#include <vector>

#include "platform/win/WinTypes.h"

// Plays the sound of a kind of message (the icon kinds of the message boxes; 0 is the default
// sound); false when no sound could be given.
bool MessageBeep(UINT type);
// The default sound (MessageBeep with 0).
void Beep();

namespace tl {

class ISoundService {
public:
  virtual ~ISoundService() = default;
  virtual bool Play(UINT type) = 0;
};

// The real service: the terminal's bell when the program has one; a desktop without it stays
// silent.
class TDefaultSoundService : public ISoundService {
public:
  bool Play(UINT type) override;
};

// A service for tests: it writes down the kind of every sound and plays none.
class TRecordingSoundService : public ISoundService {
public:
  bool Play(UINT type) override;
  std::vector<UINT> Sounds() const;

private:
  mutable std::mutex FMutex;
  std::vector<UINT> FSounds;
};

ISoundService &SoundService();
// Puts service in place (nullptr: the real one again) and returns the one it replaces.
std::unique_ptr<ISoundService> SetSoundService(std::unique_ptr<ISoundService> service);

// Puts a service in place for one scope and restores the previous one after it.
class TScopedSoundService {
public:
  explicit TScopedSoundService(std::unique_ptr<ISoundService> service);
  ~TScopedSoundService();
  TScopedSoundService(const TScopedSoundService &) = delete;
  TScopedSoundService &operator=(const TScopedSoundService &) = delete;

private:
  std::unique_ptr<ISoundService> FPrevious;
};

} // namespace tl
