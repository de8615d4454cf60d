#pragma once
// DirectSound-like sound objects over one software mixer.
//
// Objects are held by std::shared_ptr and released by dropping the last
// reference (a released buffer falls silent). Failures raise
// rt::RuntimeError numbered with the negative 32-bit result code, except a
// missing wave file (53) and a directory or unreadable file (75).
//
// Sound data is 44100 Hz stereo 16-bit after loading; positions are bytes
// (4 per frame). A duplicate shares its original's samples but has its own
// position, status, volume and pan. A lost buffer keeps its samples: Restore
// makes it playable again as it was.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/dsound/audio_device.h"

namespace kv::ds {

constexpr int32_t HResult(uint32_t code) { return static_cast<int32_t>(code); }

inline constexpr int32_t DSSCL_NORMAL = 1;
inline constexpr int32_t DSSCL_PRIORITY = 2;
inline constexpr int32_t DSSCL_EXCLUSIVE = 3;
inline constexpr int32_t DSSCL_WRITEPRIMARY = 4;

inline constexpr int32_t DSBSTATUS_PLAYING = 0x1;
inline constexpr int32_t DSBSTATUS_BUFFERLOST = 0x2;
inline constexpr int32_t DSBSTATUS_LOOPING = 0x4;

inline constexpr int32_t DSBPLAY_LOOPING = 0x1;

inline constexpr int32_t DSBVOLUME_MIN = -10000;
inline constexpr int32_t DSBVOLUME_MAX = 0;
inline constexpr int32_t DSBPAN_LEFT = -10000;
inline constexpr int32_t DSBPAN_CENTER = 0;
inline constexpr int32_t DSBPAN_RIGHT = 10000;

inline constexpr int32_t DS_OK = 0;
inline constexpr int32_t DSERR_GENERIC = HResult(0x80004005u);
inline constexpr int32_t DSERR_INVALIDPARAM = HResult(0x80070057u);
inline constexpr int32_t DSERR_OUTOFMEMORY = HResult(0x8007000Eu);
inline constexpr int32_t DSERR_BADFORMAT = HResult(0x88780064u);
inline constexpr int32_t DSERR_BUFFERLOST = HResult(0x88780096u);
inline constexpr int32_t DSERR_NODRIVER = HResult(0x88780078u);

inline constexpr int kBytesPerFrame = 4;
// A buffer stopped while it plays fades out over this many frames (about
// 6 ms) from that moment, and one started anywhere but at its beginning, or
// changing volume or pan while it plays, reaches its level over as many.
inline constexpr int kRampFrames = 256;
// Wave files larger than this are refused (DSERR_OUTOFMEMORY).
inline constexpr int64_t kMaxWaveFileBytes = 64 << 20;

// Interleaved stereo samples at kMixRate, shared by a buffer and its duplicates.
// Converted from another rate, a sound played looping reads its first and last
// frames as converted across the loop point (the frame after the last is the
// first): loopHead and loopTail hold those frames where they differ.
struct SoundData {
  std::vector<int16_t> samples;
  std::vector<int16_t> loopHead, loopTail;
  int Frames() const { return static_cast<int>(samples.size() / 2); }
  int LoopHeadFrames() const { return static_cast<int>(loopHead.size() / 2); }
  int LoopTailFrames() const { return static_cast<int>(loopTail.size() / 2); }
};

// Loads a wave file and converts it to kMixRate stereo 16-bit. Backslashes
// in path are directory separators.
std::shared_ptr<const SoundData> LoadWave(const std::string& path);

// Called at the start of every GetStatus, outside any lock: a backend whose
// time is virtual lets time (and so the mixer) advance while the program
// polls a sound for its end. Empty by default.
void SetStatusPollHook(std::function<void()> hook);

struct Voice;
class Session;

class DSBuffer {
 public:
  struct Key {
   private:
    friend class DSObject;
    Key() = default;
  };
  DSBuffer(Key, std::shared_ptr<const SoundData> data, std::shared_ptr<Session> session);
  ~DSBuffer();
  DSBuffer(const DSBuffer&) = delete;
  DSBuffer& operator=(const DSBuffer&) = delete;

  int32_t GetStatus() const;
  // reserved1 and reserved2 must be 0; plays from the current position.
  void Play(int32_t reserved1, int32_t reserved2, int32_t flags);
  // Stops where it is: the next Play goes on from here.
  void Stop();
  // Bytes from the start, rounded down to a whole frame; past the end is invalid.
  void SetCurrentPosition(int32_t bytes);
  int32_t GetCurrentPosition() const;
  // Hundredths of a decibel, DSBVOLUME_MIN..DSBVOLUME_MAX.
  void SetVolume(int32_t volume);
  int32_t GetVolume() const;
  // DSBPAN_LEFT..DSBPAN_RIGHT: the far side is attenuated by |pan|/100 dB.
  void SetPan(int32_t pan);
  int32_t GetPan() const;
  void Restore();

  const std::shared_ptr<const SoundData>& Data() const { return data_; }

 private:
  friend class Faults;
  std::shared_ptr<const SoundData> data_;
  std::shared_ptr<Session> session_;
  std::shared_ptr<Voice> voice_;
};

class DSObject {
 public:
  struct Key {
   private:
    friend class DSCreator;
    Key() = default;
  };
  DSObject(Key, std::shared_ptr<Session> session) : session_(std::move(session)) {}

  void SetCooperativeLevel(int32_t hwnd, int32_t level);
  std::shared_ptr<DSBuffer> CreateSoundBufferFromFile(const std::string& path);
  std::shared_ptr<DSBuffer> DuplicateSoundBuffer(const std::shared_ptr<DSBuffer>& buffer);

 private:
  std::shared_ptr<Session> session_;
};

class DSCreator {
 public:
  // Starts the global mixer on the installed AudioDevice; DSERR_NODRIVER
  // when there is none or it cannot start.
  std::shared_ptr<DSObject> DirectSoundCreate();
};

// Fault injection for tests.
class Faults {
 public:
  static constexpr int kAlways = -1;
  // The next n DirectSoundCreate calls fail with code (kAlways: until Reset).
  static void FailDirectSoundCreate(int32_t code, int n = kAlways);
  // The buffer stops and reports DSBSTATUS_BUFFERLOST until Restore; Play
  // fails with DSERR_BUFFERLOST meanwhile.
  static void LoseBuffer(DSBuffer& buffer);
  static void Reset();
};

}  // namespace kv::ds
