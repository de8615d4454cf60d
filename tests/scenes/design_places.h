#pragma once
// Where the scenes draw their sprites: place and destination size in design
// units, written down here from the scene descriptions and kept apart from
// the program's own tables, so that a wrong coordinate there shows.

namespace kv::test {

struct DesignPlace {
  int x, y, w, h;
  int planeW, planeH;  // the design plane the place is on
};

namespace place {

constexpr DesignPlace OnScene1(int x, int y, int w, int h) { return {x, y, w, h, 800, 600}; }
constexpr DesignPlace OnScenes2To5(int x, int y, int w, int h) { return {x, y, w, h, 512, 384}; }

inline constexpr DesignPlace kPortal = OnScene1(615, 367, 31, 47);
inline constexpr DesignPlace kRFlame = OnScene1(748, 354, 52, 133);
inline constexpr DesignPlace kLFlame = OnScene1(7, 386, 23, 29);
inline constexpr DesignPlace kRTorch = OnScene1(441, 336, 5, 25);
inline constexpr DesignPlace kLTorch = OnScene1(273, 349, 7, 18);
inline constexpr DesignPlace kLeftSouls = OnScene1(497, 327, 41, 82);
inline constexpr DesignPlace kRightSouls = OnScene1(702, 310, 54, 86);
inline constexpr DesignPlace kLava = OnScene1(566, 298, 64, 184);
inline constexpr DesignPlace kSky1 = OnScene1(0, 0, 529, 241);
inline constexpr DesignPlace kSky2 = OnScene1(503, 222, 200, 56);

inline constexpr DesignPlace kZombie = OnScenes2To5(185, 165, 72, 118);
inline constexpr DesignPlace kSc3Sky = OnScenes2To5(97, 66, 28, 85);
inline constexpr DesignPlace kSc3LeftPlat = OnScenes2To5(188, 179, 143, 79);
inline constexpr DesignPlace kSc3RightPlat = OnScenes2To5(399, 245, 113, 116);
inline constexpr DesignPlace kSc3Torch1 = OnScenes2To5(323, 127, 11, 18);
inline constexpr DesignPlace kSc3Torch2 = OnScenes2To5(465, 143, 11, 18);
inline constexpr DesignPlace kSc4Sprite1 = OnScenes2To5(251, 77, 21, 38);
inline constexpr DesignPlace kSc4Sprite2 = OnScenes2To5(156, 85, 36, 24);
inline constexpr DesignPlace kSc5Sprite1 = OnScenes2To5(68, 80, 152, 124);
inline constexpr DesignPlace kSc5Sprite2 = OnScenes2To5(391, 247, 71, 49);
inline constexpr DesignPlace kSc5Sprite3 = OnScenes2To5(391, 336, 16, 19);

}  // namespace place
}  // namespace kv::test
