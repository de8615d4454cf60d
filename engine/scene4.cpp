// Scene 4: two small animations and an alarm now and then.

#include "engine/procs.h"
#include "engine/program.h"
#include "engine/scene_blit.h"
#include "engine/scenes.h"

namespace kv::scene {

void DrawScene4() {
  auto& c = Scenes();
  auto& s = Saver();
  if (Ticks(c.giTickA, 2)) {
    c.giSc4Frame1 = NextFrame(c.giSc4Frame1, 9);
    DrawCell(kSc4Sprite1, c.giSc4Frame1, 0);
  }
  if (Ticks(c.giTickB, 4)) {
    c.giSc4Frame2 = NextFrame(c.giSc4Frame2, 1);
    const Sprite& t = kSc4Sprite2;
    Copy(s.goBackBuffer, DesignRect(t.x, t.y, t.w, t.h), s.*t.sheet,
         {t.w * c.giSc4Frame2, 0, kSc4Sprite2SrcW, t.h});
  }
  // The countdown and the chance run even when the alarm cannot sound.
  c.giAlarmWait = Dec(c.giAlarmWait);
  if (c.giAlarmWait <= 0 && RandInteger(1, 16) == 1) {
    if (OtherSoundsTicked()) PlayOnce(&SoundState::gsndAlarm);
    c.giAlarmWait = 50;
  }
}

}  // namespace kv::scene
