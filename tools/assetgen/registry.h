#pragma once
// The list of everything the tool writes. Each source file adds its own
// outputs through one Add... function, so each maker owns whole files:
//   void AddScene1(Registry&);          scene1.cpp
//   void AddScenes25(Registry&);        scenes25.cpp
//   void AddProgramPictures(Registry&); program_pictures.cpp
//   void AddSounds(Registry&);          sounds.cpp
//   void AddReadme(Registry&);          readme.cpp
// A maker that needs another output's pixels (a sheet whose background is
// the backdrop behind it) asks Registry::Picture(name), which renders once
// and caches; capture the registry by reference in the lambda.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tools/assetgen/bmp_writer.h"
#include "tools/assetgen/canvas.h"
#include "tools/assetgen/wave.h"

namespace assetgen {

enum class Target { kInstall, kResource };

// A sheet's cell layout; all zero for a single picture.
struct Grid {
  int cell_w = 0;
  int cell_h = 0;
  int cols = 0;
  int rows = 0;
};

struct Output {
  std::string name;             // file name, letter case as the program opens it
  std::function<Canvas()> make;
  bool keyed = false;           // black is transparent
  Target target = Target::kInstall;
  Grid grid{};
  BmpDepth depth = BmpDepth::k24;
};

struct SoundOutput {
  std::string name;
  std::function<Wave()> make;
  bool loop = false;
};

struct TextOutput {
  std::string name;
  std::function<std::string()> make;
};

// Where a sheet's cell sits over a backdrop, in the scene's sprite plane
// (800 x 600 for scene 1, 512 x 384 otherwise). The contact sheet uses it.
struct Placement {
  std::string backdrop;
  std::string sheet;
  int col = 0;
  int row = 0;
  int x = 0;  // plane units
  int y = 0;
  int w = 0;  // size in plane units (the cell is stretched to it)
  int h = 0;
  int plane_w = 800;
  int plane_h = 600;
};

class Registry {
 public:
  void Add(Output o) { pictures_.push_back(std::move(o)); }
  void AddSound(SoundOutput s) { sounds_.push_back(std::move(s)); }
  void AddText(TextOutput t) { texts_.push_back(std::move(t)); }
  void AddPlacement(Placement p) { placements_.push_back(std::move(p)); }

  const std::vector<Output>& pictures() const { return pictures_; }
  const std::vector<SoundOutput>& sounds() const { return sounds_; }
  const std::vector<TextOutput>& texts() const { return texts_; }
  const std::vector<Placement>& placements() const { return placements_; }

  const Output* Find(const std::string& name) const;
  // Renders the named picture once and keeps it; throws std::runtime_error
  // for an unknown name.
  const Canvas& Picture(const std::string& name);

 private:
  std::vector<Output> pictures_;
  std::vector<SoundOutput> sounds_;
  std::vector<TextOutput> texts_;
  std::vector<Placement> placements_;
  std::map<std::string, Canvas> cache_;
};

void AddScene1(Registry& r);
void AddScenes25(Registry& r);
void AddProgramPictures(Registry& r);
void AddSounds(Registry& r);
void AddReadme(Registry& r);

// Everything, in a fixed order.
void AddAll(Registry& r);

}  // namespace assetgen
