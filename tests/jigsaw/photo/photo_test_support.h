// Own-photo test helpers: a procedural photo written to a file (a picture with detail everywhere, so
// wrong pixels show), and a headless world in scene 2 playing it (or resuming) with its data folder
// in a temporary directory.
//   PhotoWorld w(dir, {.photo = WritePhoto(dir, "p.jpg", 800, 600), .pieces = 24});  w.StepUntilPlaying();
#pragma once
#include <fstream>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/io/image_codec.h"
#include "engine/run/engine_context.h"
#include "jigsaw/table/attach_pieces.h"
#include "jigsaw/table/move_pieces.h"
#include "jigsaw/photo/photo_play.h"
#include "scenarios/game_test_world.h"
#include "scenes/jigsaw_scene.h"
#include "shared/launch_request.h"
#include "shared/scene_numbers.h"
#include "support/temp_dir.h"

namespace jig::test {

inline Texture MakePhotoTexture(int w, int h) {
  Texture t(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      t.SetPixel(x, y,
                 {static_cast<uint8_t>(x * 255 / w), static_cast<uint8_t>(y * 255 / h),
                  static_cast<uint8_t>(((x / 16) ^ (y / 16)) & 1 ? 200 : 40), 255});
    }
  }
  return t;
}

inline std::string WriteBytes(const TempDir& dir, const std::string& name, const std::vector<uint8_t>& bytes) {
  std::ofstream out(dir.File(name), std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return dir.File(name);
}

inline std::string WritePhoto(const TempDir& dir, const std::string& name, int w, int h) {
  return WriteBytes(dir, name, *EncodeJpeg(MakePhotoTexture(w, h), 90));
}

struct PhotoLaunch {
  std::string photo = {};
  int pieces = 24;
  bool resume = false;
  uint64_t seed = 7;
};

class PhotoWorld {
 public:
  PhotoWorld(const TempDir& dir, const PhotoLaunch& launch) {
    EngineContext::Of(t.world).dataDir = dir.Path().string();
    LaunchRequest& l = LaunchRequest::Of(t.world);
    l.photoFile = launch.photo;
    l.photoPieces = launch.pieces;
    l.photoResume = launch.resume;
    l.photoSeed = launch.seed;
    t.world.RegisterScene(kJigsawScene, BuildJigsawScene);
    t.world.LoadSceneNow(kJigsawScene);
  }
  PhotoPlay* Play() { return t.world.FindObjectOfType<PhotoPlay>(); }
  AttachPieces* Attach() { return Play() ? Play()->attachPieces.Get() : nullptr; }
  bool StepUntilPlaying(int maxFrames = 10) {
    for (int i = 0; i < maxFrames; ++i) {
      t.Step();
      if (Attach() && Attach()->puzzleWidth > 0 && t.world.FindObjectOfType<MovePieces>()->isPuzzlePlaying) return true;
    }
    return false;
  }
  GameTestWorld t;
};

inline SceneObject* Piece(AttachPieces& a, int row, int column) { return a.piecesArray[column][row].Get(); }

// Drags the piece (row, column) by the pointer from where it lies to its home.
inline void DragHome(PhotoWorld& w, int row, int column) {
  AttachPieces& a = *w.Attach();
  const Vec3 from = Piece(a, row, column)->GetTransform().Position();
  w.t.DragWorld(from, a.initialPiecePosArray[column][row]);
}

}  // namespace jig::test
