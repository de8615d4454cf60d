// Scene 2: the zombie, with its slap and a chicken now and then.

#include "engine/procs.h"
#include "engine/program.h"
#include "engine/scene_blit.h"
#include "engine/scenes.h"

namespace kv::scene {

void DrawScene2() {
  auto& c = Scenes();
  if (!Ticks(c.giZombieTick, 2)) return;
  c.giZombieFrame = NextFrame(c.giZombieFrame, 23);
  Cell cell{c.giZombieCol, c.giZombieRow};
  MapCell(kZombieCells, c.giZombieFrame, cell);
  c.giZombieCol = cell.col;
  c.giZombieRow = cell.row;
  DrawCell(kZombie, c.giZombieCol, c.giZombieRow);
  // Without Other Sounds the chicken's countdown stands still.
  if (!OtherSoundsTicked()) return;
  if (c.giZombieFrame == 6 || c.giZombieFrame == 20) PlayOnce(&SoundState::gsndZombSlap);
  c.giChickenWait = Dec(c.giChickenWait);
  if (c.giChickenWait <= 0 && RandInteger(1, 20) == 1) {
    PlayOnce(&SoundState::gsndChicken);
    c.giChickenWait = 50;
  }
}

}  // namespace kv::scene
