/*
 * Builds the real jigsaw scene in a test world, calls the panel controller's methods directly, and
 * reads back the objects, sprites and stored values they leave behind. JigsawScene gives a test
 * its own world and store, so a record or a bought help does not leak into another test. Delayed
 * work, such as the start of dragging or a help locking again, shows only after enough time has
 * been stepped. A puzzle needs a fixed order of calls: fill puzzleImageList, SelectImage,
 * IniciarPuzzle, then StartPuzzle, which StartPlay bundles. A few tests need no scene and call
 * static functions.
 */
#include "jigsaw/panels/control_ui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "jigsaw/panels/control_ui_spinner.h"
#include "jigsaw/packs/image_download_script.h"
#include "jigsaw/panels/language_manager.h"
#include "jigsaw/table/move_pieces.h"
#include "jigsaw/table/play_time.h"
#include "shared/play_stats.h"
#include "scenarios/game_test_world.h"
#include "scenes/jigsaw_scene.h"

namespace jig {
namespace {

using test::GameTestWorld;

// The real scene 2 with its panels, the controller and the built-in pictures.
struct JigsawScene {
  // The builder has to be registered under 2 before the load asks for that number. The pointers
  // belong to the controller of this first scene; after another LoadSceneNow a test has to look
  // the controller up again.
  JigsawScene() {
    t.world.RegisterScene(2, BuildJigsawScene);
    t.world.LoadSceneNow(2);
    t.Step(2);
    SceneObject* controller = t.world.Find("Controller");
    ui = controller->GetComponent<ControlUI>();
    d = controller->GetComponent<ImageDownloadScript>();
    move = controller->GetComponent<MovePieces>();
  }
  // Writes straight to the store, so it must come before the call that reads it: TexturaABoton for
  // the badges and border, SelectImage for the difficulty ticks.
  void Record(int image, int value) { t.store->SetInt("puzzleCompleto" + std::to_string(image), value); }
  TexturePtr Picture(Rgba8 colour) {
    auto tex = std::make_shared<Texture>(4, 6, colour);
    tex->name = "test";
    return tex;
  }
  GameTestWorld t;
  ControlUI* ui = nullptr;
  ImageDownloadScript* d = nullptr;
  MovePieces* move = nullptr;
};

TEST(ControlUIPacks, PackIndicesAndButtonsWithoutAPicture) {
  // The first pack has four pictures and the later ones here five, so pack 1 starts at 4 and pack
  // 2 at 4 + 5 = 9.
  EXPECT_EQ(ControlUI::PackImageIndices(0), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(ControlUI::PackImageIndices(1), (std::vector<int>{4, 5, 6, 7, 8}));
  EXPECT_EQ(ControlUI::PackImageIndices(2), (std::vector<int>{9, 10, 11, 12, 13}));

  JigsawScene s;
  // Ten pictures end inside the third pack. posicionPrimero still moves on by whole packs, 4 + 5 +
  // 5 = 14, past the last picture there is.
  s.d->totalPuzzleAmount = 10;
  for (int pack = 0; pack < 3; ++pack) s.ui->MostrarNuevoPack();
  EXPECT_EQ(s.ui->packsCargados, 3);
  EXPECT_EQ(s.ui->posicionPrimero, 14);
  const auto visible = [&](int pack) {
    std::vector<bool> v;
    const Transform& t = s.ui->buttonsPack[static_cast<size_t>(pack)]->GetTransform();
    for (int c = 0; c < t.ChildCount(); ++c) v.push_back(t.Child(c)->Object().ActiveSelf());
    return v;
  };
  // Pack 1: pictures 0..3 and its "more" button (the way to picture 4), which the next reveal hides.
  EXPECT_EQ(visible(0), (std::vector<bool>{true, true, true, true, false}));
  EXPECT_EQ(visible(1), (std::vector<bool>{true, true, true, true, true, false}));
  // Pack 3 holds only picture 9; the rest, the "more" button included, is hidden.
  EXPECT_EQ(visible(2), (std::vector<bool>{true, false, false, false, false, false}));
  EXPECT_TRUE(s.t.log.Contains("There is a total of 10 images"));
}

// The packs' tiles run on in one grid: a pack's first picture takes the place of the load button
// before it (no hole), the content ends just below the lowest tile, and the view glides to the pack
// that opened.
TEST(ControlUIPacks, PacksRunOnInOneGridAndTheNewPackComesIntoView) {
  JigsawScene s;
  // Far more than the nine pictures of the first two packs, so the second pack keeps its load
  // button and its foot can be compared with the first one's.
  s.d->totalPuzzleAmount = 56;
  UiRect& content = *s.ui->panelScroll;
  const UiRect& viewport = *s.ui->panelScrollComponent->Object().GetComponent<UiRect>();
  const auto rectOf = [](const SceneObject& o) { return o.GetComponent<UiRect>()->WorldRect(); };
  // Climbs two parents from the picture to the whole tile, whose outline is what must line up with
  // the load button.
  const auto tile = [&](int n) { return rectOf(s.ui->buttonImages[n]->GetTransform().Parent()->Parent()->Object()); };
  // Where a rectangle is in the list: its left edge, and its top below the content's top.
  const auto place = [&](Rect r) { return Vec2{r.x, content.WorldRect().yMax() - r.yMax()}; };
  // The content's foot a little below its lowest tile.
  const auto footBelow = [&](Rect lowest) { return lowest.y - content.WorldRect().y; };

  s.ui->MostrarNuevoPack();
  EXPECT_FALSE(s.ui->panelScrollComponent->Enabled());
  // Measured before the second reveal, which hides this button and puts picture 4 in its place.
  // The place is kept relative to the content, so neither its growth nor its scrolling changes the
  // comparison.
  const Rect more = rectOf(*s.ui->continueButton[0]);
  const Vec2 morePlace = place(more);
  const float moreFoot = footBelow(more);
  EXPECT_GT(moreFoot, 0);
  EXPECT_LT(moreFoot, more.height * 0.2f);

  s.ui->MostrarNuevoPack();
  EXPECT_TRUE(s.ui->panelScrollComponent->Enabled());
  EXPECT_NEAR(place(tile(4)).x, morePlace.x, 0.01f);
  EXPECT_NEAR(place(tile(4)).y, morePlace.y, 0.01f);
  EXPECT_NEAR(footBelow(rectOf(*s.ui->continueButton[1])), moreFoot, 0.01f);

  // The checks above are relative to the content and hold while it glides. Those below compare
  // with the viewport, so the glide has to be over first.
  s.t.StepSeconds(0.5f);
  EXPECT_GT(content.anchoredPosition.y, 0) << "the list scrolled";
  // Only pictures 4 and 5 are checked; the loop leaves at 6.
  for (int n : ControlUI::PackImageIndices(1)) {
    SCOPED_TRACE(n);
    // The new pack's first row is in view.
    if (n > 5) break;
    EXPECT_GE(tile(n).y, viewport.WorldRect().y - 0.01f);
    EXPECT_LE(tile(n).yMax(), viewport.WorldRect().yMax() + 0.01f);
  }
}

// Takes a record part way, a full one and an empty one. Three ticks colour 7 of the 12 tiles and
// leave the picture grey; only the record of 5 colours all 12 and the picture itself.
TEST(ControlUISelection, RecordsGiveTicksTilesBordersAndColour) {
  struct Case {
    int record, ticks, colouredTiles;
    Color border;
    bool colourPicture;
  };
  for (const Case& c :
       {Case{3, 3, 7, Color{1, 0.87f, 0.73f, 1}, false}, Case{5, 5, 12, Color{0.87f, 0.73f, 1, 1}, true},
        Case{0, 0, 0, Color{0.93f, 0.93f, 0.93f, 1}, false}}) {
    SCOPED_TRACE(c.record);
    JigsawScene s;
    s.Record(0, c.record);
    const TexturePtr red = s.Picture({255, 0, 0, 255});
    s.d->puzzleImageList = {red};
    s.ui->TexturaABoton(0, red);
    EXPECT_EQ(s.ui->buttonBorders[0]->color, c.border);
    // The picture's button counts the record in tick badges too, the first ones shown.
    const Transform* badges = s.ui->buttonBorders[0]->GetTransform().Find("Ticks");
    ASSERT_NE(badges, nullptr);
    for (int i = 0; i < badges->ChildCount(); ++i) EXPECT_EQ(badges->Child(i)->Object().ActiveSelf(), i < c.ticks) << i;
    // Pure red cannot come out of the grey conversion, where red, green and blue are equal, so a
    // single pixel tells which version the button shows.
    const Rgba8 shown = s.ui->buttonImages[0]->sprite->texture->GetPixel(0, 0);
    EXPECT_EQ(shown == (Rgba8{255, 0, 0, 255}), c.colourPicture);
    EXPECT_EQ(red->GetPixel(0, 0), (Rgba8{255, 0, 0, 255}));  // the caller's texture is untouched

    s.ui->SelectImage(0);
    EXPECT_TRUE(s.ui->panelSelection->ActiveSelf());
    EXPECT_FALSE(s.ui->panelMain->ActiveSelf());
    int ticks = 0, coloured = 0;
    for (auto& tick : s.ui->difficultyTick) ticks += tick->Enabled() ? 1 : 0;
    // A tile counts as coloured when it holds the very sprite of the colour picture, not merely
    // one that looks like it.
    for (auto& tile : s.ui->smallHexOfThumbnail) coloured += tile->sprite == s.ui->imagenesAColor[0] ? 1 : 0;
    EXPECT_EQ(ticks, c.ticks);
    EXPECT_EQ(coloured, c.colouredTiles);
  }
}

// The thumbnail's hexagons interlock: every point between the tiles' centres lies in a tile or in
// the thin line of the frame between two; and the thumbnail keeps clear of the first difficulty.
TEST(ControlUISelection, TheThumbnailsHexagonsInterlockClearOfTheDifficulties) {
  JigsawScene s;
  // The panel is shown without choosing a picture, since only the layout is measured.
  s.ui->panelSelection->SetActive(true);
  std::vector<Rect> tiles;
  for (int i = 0; i < 12; ++i) {
    const SceneObject* tile = s.t.world.Find("Canvas/PanelSelection/Thumbnail/Tile" + std::to_string(i));
    ASSERT_NE(tile, nullptr) << i;
    tiles.push_back(tile->GetComponent<UiRect>()->WorldRect());
  }
  // Within `slack` of the flat-topped hexagon inscribed in `r`.
  const auto nearHexagon = [](const Rect& r, Vec2 p, float slack) {
    // The half-width allowed shrinks from a in the middle to a / 2 at the top and bottom edges.
    // With a = 40, b = 34 and dy = 17 it is 40 - 17 * 0.5 * 40 / 34 = 30. The sideways slack is a
    // little larger because a gap across a slanted side measures longer horizontally than at right
    // angles.
    const float a = r.width * 0.5f, b = r.height * 0.5f;
    const float dx = std::fabs(p.x - r.Center().x), dy = std::fabs(p.y - r.Center().y);
    return dy <= b + slack && dx <= a - dy * 0.5f * a / b + slack * 1.2f;
  };
  // Only the corner of span is used: it gathers the smallest centre coordinates while its size
  // stays zero, and right and top take the largest. Sampling from centre to centre leaves out the
  // ragged outer rim, where gaps are part of the shape.
  Rect span{tiles[0].Center().x, tiles[0].Center().y, 0, 0};
  for (const Rect& r : tiles) {
    span = Rect{std::min(span.x, r.Center().x), std::min(span.y, r.Center().y), 0, 0};
  }
  float right = span.x, top = span.y;
  for (const Rect& r : tiles) {
    right = std::max(right, r.Center().x);
    top = std::max(top, r.Center().y);
  }
  int uncovered = 0;
  for (float x = span.x; x <= right; x += 3) {
    for (float y = span.y; y <= top; y += 3) {
      bool covered = false;
      for (const Rect& r : tiles) covered = covered || nearHexagon(r, {x, y}, 3);
      uncovered += covered ? 0 : 1;
    }
  }
  EXPECT_EQ(uncovered, 0) << "points of the frame between the tiles";

  const Rect frame = s.t.world.Find("Canvas/PanelSelection/Thumbnail")->GetComponent<UiRect>()->WorldRect();
  const Rect easy = s.t.world.Find("Canvas/PanelSelection/Difficulty0")->GetComponent<UiRect>()->WorldRect();
  // World y grows upwards, so this is the thumbnail's lower edge minus the upper edge of the
  // difficulty below it. Overlap would make it negative.
  EXPECT_GE(frame.y - easy.yMax(), 40) << "room between the thumbnail and EASY";
}

TEST(ControlUISelection, SelectingTheSameImageAgainBuildsNoNewSprites) {
  JigsawScene s;
  s.d->puzzleImageList = {s.Picture({0, 0, 255, 255}), s.Picture({0, 255, 0, 255})};
  s.ui->SelectImage(1);
  const SpritePtr colour = s.ui->imagenesAColor[1];
  const SpritePtr preselected = s.ui->spritePreseleccionado;
  // The record changes between the two selections, so the second one has to refresh the ticks and
  // tiles while keeping the sprites it already has. A record of 2 lights the second tick and
  // colours five tiles, which is why tile 4 matches and tile 5 does not.
  s.Record(1, 2);
  s.ui->SelectImage(1);
  EXPECT_EQ(s.ui->imagenesAColor[1], colour);
  EXPECT_EQ(s.ui->spritePreseleccionado, preselected);
  EXPECT_EQ(s.ui->preselectedPuzzle, 1);
  EXPECT_TRUE(s.ui->difficultyTick[1]->Enabled());
  EXPECT_EQ(s.ui->smallHexOfThumbnail[4]->sprite, colour);
  EXPECT_NE(s.ui->smallHexOfThumbnail[5]->sprite, colour);
}

// The expected grey is 0.2 plus the Rec. 709 luminance: green gives 0.2 + 0.7152, red 0.2 +
// 0.2126. White would reach 1.2 and is held at 1, and black stays at the floor of 0.2.
TEST(ControlUIPictures, GreyLevels) {
  struct Case {
    Rgba8 in;
    float grey;
  };
  for (const Case& c : {Case{{0, 0, 0, 0}, 0.2f}, Case{{0, 255, 0, 255}, 0.9152f}, Case{{255, 0, 0, 255}, 0.4126f},
                        Case{{255, 255, 255, 255}, 1.0f}}) {
    auto tex = std::make_shared<Texture>(3, 2, c.in);
    const TexturePtr grey = ControlUI::ConvertToGrayscale(tex);
    ASSERT_NE(grey, tex);
    // The corner opposite (0, 0) in a 3 × 2 texture, so a conversion that stopped early would show
    // here.
    const Rgba8 p = grey->GetPixel(2, 1);
    // Half of one 8-bit level is the most that rounding to a byte can add.
    EXPECT_NEAR(p.r / 255.0f, c.grey, 0.5f / 255);
    EXPECT_EQ(p.r, p.g);
    EXPECT_EQ(p.g, p.b);
    // The first case goes in fully transparent, so this also shows that the result is made opaque.
    EXPECT_EQ(p.a, 255);
    EXPECT_EQ(tex->GetPixel(2, 1), c.in);
  }
}

TEST(ControlUIPlay, EveryOtherPuzzleAsksForAnInterstitialAndOldPuzzlesGo) {
  JigsawScene s;
  s.d->puzzleImageList = {s.Picture({9, 9, 9, 255})};
  s.ui->SelectImage(0);
  std::vector<int> counts;
  for (int d : {0, 1, 2, 0}) {
    s.ui->IniciarPuzzle(d);
    counts.push_back(s.ui->puzzlesCount);
    // Difficulties 0 and 1 put the puzzle's root off centre; difficulty 2 puts it at the origin.
    EXPECT_EQ(s.ui->newPuzzle->GetTransform().Position(), d <= 1 ? (Vec3{0.2f, -0.5f, 0}) : (Vec3{0, 0, 0}));
    s.t.Step();
  }
  // 1 after the first, 0 when the second asked for the advert, and so on.
  EXPECT_EQ(counts, (std::vector<int>{1, 0, 1, 0}));
  // Four puzzles were started and one root is left, so a new start clears away the puzzle before
  // it.
  EXPECT_EQ(s.t.world.FindObjectsWithTag("MatrizPuzzle").size(), 1u);
  EXPECT_TRUE(s.ui->panelPreGame->ActiveSelf());
}

TEST(ControlUIPlay, StartScattersWithUniqueDepthsAndEnablesDraggingLater) {
  JigsawScene s;
  s.d->puzzleImageList = {s.Picture({9, 9, 9, 255})};
  s.ui->SelectImage(0);
  s.ui->IniciarPuzzle(1);
  s.ui->StartPuzzle();
  EXPECT_TRUE(s.ui->panelInGame->ActiveSelf());
  // The panel opens at once but dragging waits, so a piece cannot be picked up while the scatter
  // has only just begun.
  EXPECT_FALSE(s.move->isPuzzlePlaying);
  s.t.StepSeconds(0.6f);
  EXPECT_TRUE(s.move->isPuzzlePlaying);
  std::set<int> depths;
  const Transform& root = s.ui->newPuzzle->GetTransform();
  for (Transform* child : root.Children()) {
    const Vec3 p = child->Position();
    EXPECT_GE(p.x, -2.6f);
    EXPECT_LE(p.x, 2.6f);
    EXPECT_GE(p.y, 5.2f);
    EXPECT_LE(p.y, 5.5f);
    // Depths are compared as whole thousandths, since tiny float differences would make equal
    // depths look distinct: -0.012 becomes -12. As many different values as children means that no
    // two pieces share a depth.
    depths.insert(static_cast<int>(std::lround(p.z * 1000)));
  }
  EXPECT_EQ(depths.size(), static_cast<size_t>(root.ChildCount()));
  EXPECT_GE(*depths.begin(), -root.ChildCount());
  EXPECT_LE(*depths.rbegin(), 0);
}

TEST(ControlUIHelps, UniqueDepthIndicesCoverMinusNToZero) {
  Random random(7);
  for (int n : {1, 2, 16}) {
    std::vector<int> used;
    // The returned index is not needed, because the call also adds it to used, and that is how the
    // next call knows what is taken. For n = 2 the two picks come from -2, -1 and 0, so one value
    // stays free.
    for (int k = 0; k < n; ++k) ControlUI::UniqueDepthIndex(n, used, random);
    const std::set<int> distinct(used.begin(), used.end());
    EXPECT_EQ(distinct.size(), used.size());
    EXPECT_GE(*distinct.begin(), -n);
    EXPECT_LE(*distinct.rbegin(), 0);
  }
}

// A name gives the row and then the column, while the sizes are passed columns first. With 6
// columns and 4 rows, Piece_2x5 is in the last column and Piece_3x1 in the last row, but Piece_2x4
// is one column short of the edge. A name that is not a piece's counts as no border.
TEST(ControlUIHelps, BorderPiecesOfASixByFourRoot) {
  struct Case {
    const char* name;
    bool border;
  };
  for (const Case& c :
       {Case{"Piece_0x2", true}, Case{"Piece_1x0", true}, Case{"Piece_2x5", true}, Case{"Piece_3x1", true},
        Case{"Piece_1x2", false}, Case{"Piece_2x4", false}, Case{"GrupoPiezas", false}}) {
    EXPECT_EQ(ControlUI::IsBorderPiece(c.name, 6, 4), c.border) << c.name;
  }
}

TEST(ControlUIHelps, BorderSortLockResetsThreeHundredSecondsAfterTheFirstUnlock) {
  JigsawScene s;
  s.ui->SortBorderPiecesAccepted();
  EXPECT_TRUE(s.ui->sortPiecesAlreadyRequested);
  EXPECT_FALSE(s.ui->tickSort->ActiveSelf());
  // This stored flag also keeps the tutorial alert from showing in later puzzles.
  EXPECT_EQ(s.t.store->GetInt("yaUsoBotonSort"), 1);
  s.t.StepSeconds(100);
  s.ui->SortBorderPieces();  // unlocked: no advert, and the reset is not pushed back
  // Now 301 s after the unlock. Had the second sort started the count again, the lock would not be
  // back before 400 s.
  s.t.StepSeconds(201);
  EXPECT_FALSE(s.ui->sortPiecesAlreadyRequested);
  EXPECT_TRUE(s.ui->tickSort->ActiveSelf());
}

TEST(ControlUIHelps, BackgroundHelpTogglesAndStaysUnlocked) {
  JigsawScene s;
  s.d->puzzleImageList = {s.Picture({9, 9, 9, 255})};
  s.ui->SelectImage(0);
  s.ui->EnableBGHelpAceptado();  // as the rewarded advert's callback
  EXPECT_EQ(s.ui->backgroundHelp->sprite, s.ui->spritePreseleccionado);
  const int clicks = s.ui->clickSFX->PlayCount();
  s.ui->EnableBGHelp();
  EXPECT_EQ(s.ui->backgroundHelp->sprite, nullptr);
  EXPECT_EQ(s.ui->clickSFX->PlayCount(), clicks);  // switching off is silent
  s.ui->EnableBGHelp();
  EXPECT_EQ(s.ui->backgroundHelp->sprite, s.ui->spritePreseleccionado);
  // The unlock and the visible picture are separate states: after these eight minutes the first
  // has run out, while the second is left alone.
  s.t.StepSeconds(481);
  EXPECT_FALSE(s.ui->bgHelpAlreadyRequested);
  EXPECT_TRUE(s.ui->helpEnabled);  // a picture that is showing stays until switched off
}

TEST(ControlUIMenu, SlideEndsExactlyAndVerifyButtonOnlyClosesTheMenu) {
  JigsawScene s;
  s.ui->ShowPanel(s.ui->panelInGame);
  UiRect& panel = *s.ui->panelInGame->GetComponent<UiRect>();
  s.ui->EnableMenuInGame();
  s.t.StepSeconds(0.3f);
  // EXPECT_FLOAT_EQ allows only a few rounding steps, so the slide has to land on its end values
  // and not just stop near them.
  EXPECT_FLOAT_EQ(panel.OffsetMin().y, 0);
  EXPECT_FLOAT_EQ(panel.OffsetMax().y, -235);
  EXPECT_FLOAT_EQ(s.ui->arrowMenuInGame->anchoredPosition.y, 10);
  EXPECT_TRUE(s.ui->botonMenuInvisible->Object().ActiveSelf());
  EXPECT_FALSE(s.move->isPuzzlePlaying);
  // Any name would do here except "Menu", which opens the confirmation panel seguroMenu.
  s.ui->VerifyButton("Other");
  s.t.StepSeconds(0.3f);
  EXPECT_FALSE(s.ui->menuInGameEnabled);
  EXPECT_FALSE(s.ui->seguroMenu->ActiveSelf());
  EXPECT_FLOAT_EQ(panel.OffsetMin().y, -369);
  EXPECT_FLOAT_EQ(panel.OffsetMax().y, -603);
  EXPECT_FLOAT_EQ(s.ui->arrowMenuInGame->anchoredPosition.y, 15);
}

TEST(ControlUICompletion, TimeTexts) {
  for (auto [t, text] : {std::pair{0, "0:00"}, std::pair{7, "0:07"}, std::pair{58, "0:58"}, std::pair{60, "1:00"},
                         std::pair{75, "1:15"}, std::pair{239, "3:59"}, std::pair{3600, "1:00:00"},
                         std::pair{3725, "1:02:05"}}) {
    EXPECT_EQ(FormatPlayTime(t), text) << t;
  }
  // A tie goes to the even second, so 58.5 falls to 58 and 59.5 rises to 60, while 60.5 falls to
  // 60 as well.
  EXPECT_EQ(RoundSeconds(58.5), 58);
  EXPECT_EQ(RoundSeconds(59.5), 60);
  EXPECT_EQ(RoundSeconds(60.5), 60);

  JigsawScene s;
  s.ui->langManager->difficultyString = "Difficulty:";
  s.ui->langManager->timerString = "Time:";
  s.ui->ultimaDificultadSeleccionada = 4;
  // Moving the start back stands for 75.2 s of play without stepping through them; the card rounds
  // that to 75.
  s.ui->startingTime = s.t.world.GetTime().time - 75.2f;
  s.ui->ActivarPanelCompleto();
  EXPECT_EQ(s.ui->tiempoEnPuzzle, 75);
  // Nothing was recorded (the panel was opened directly): the difficulty's name and the time only.
  EXPECT_EQ(s.ui->completeInfo->text, "EPIC\n\nTime: 1:15");
  EXPECT_TRUE(s.ui->panelComplete->ActiveSelf());
}

// A started puzzle of difficulty 0 (4 rows, 3 columns) on picture 0.
void StartPlay(JigsawScene& s, int difficulty = 0) {
  s.d->puzzleImageList = {s.Picture({9, 9, 9, 255})};
  s.ui->SelectImage(0);
  s.ui->IniciarPuzzle(difficulty);
  s.t.Step();
  s.ui->StartPuzzle();
  // Outlasts the delay before dragging, so callers get a puzzle that is scattered and in play.
  s.t.StepSeconds(0.6f);
}

// Each solve is counted in the statistics of its difficulty; the card shows the personal best
// beside the time, or "new best!" when this solve beat it.
TEST(ControlUICompletion, TheCardShowsThePersonalBestOfItsDifficultyOrANewBest) {
  JigsawScene s;
  s.ui->langManager->timerString = "Time:";
  struct Solve {
    double seconds;
    int helps;
    const char* card;
  };
  // The first solve has no earlier time to beat, so it shows BEST with its own time and not "new
  // best!". The third is slower than the second, so the best stays at 1:15.
  const Solve solves[] = {{100.2, 1, "EASY\n\nTime: 1:40\nBEST 1:40"},
                          {75.4, 0, "EASY\n\nTime: 1:15\nnew best!"},
                          {90, 2, "EASY\n\nTime: 1:30\nBEST 1:15"}};
  for (const Solve& solve : solves) {
    StartPlay(s, 0);
    // Each use counts, even of the same help, which gives 1 + 0 + 2 = 3 in the totals below.
    for (int i = 0; i < solve.helps; ++i) s.ui->SortRemainingPieces();
    // Set after the sorts and with no step before completion, so the time played is the one in the
    // table.
    s.ui->startingTime = s.t.world.GetTime().time - solve.seconds;
    SceneObject* root = s.t.world.FindWithTag("MatrizPuzzle");
    ASSERT_NE(root, nullptr);
    s.ui->PuzzleCompleted(*root->GetComponent<AttachPieces>());
    EXPECT_EQ(s.ui->completeInfo->text, solve.card);
    s.ui->VolverAMenuTrasCompletar();
    s.t.Step();
  }
  const PlayFigures f = PlayStats(s.t.store.get()).Read(PlayStats::JigsawLine(0));
  EXPECT_EQ(f.solved, 3);
  EXPECT_EQ(f.bestSeconds, 75);
  EXPECT_EQ(f.totalSeconds, 100 + 75 + 90);
  // The rounded times are what is added up: 265 / 3 is 88.3, shown as 88.
  EXPECT_EQ(f.AverageSeconds(), 88);
  EXPECT_EQ(f.helps, 3);
  EXPECT_EQ(PlayStats(s.t.store.get()).Read(PlayStats::JigsawLine(1)).solved, 0);
}

TEST(ControlUIHelps, SortsLeavePlacedPiecesAndSplitBorderFromInner) {
  JigsawScene s;
  StartPlay(s);
  Transform& root = s.ui->newPuzzle->GetTransform();
  SceneObject& placed = root.Child(4)->Object();  // Piece_1x1, an inner piece
  // The tag is what tells the sorts to leave a piece alone. Its position lies outside the areas
  // they send pieces to, so any move would show.
  placed.SetTag("PiezaColocada");
  placed.GetTransform().SetPosition({0.3f, -0.4f, 1});
  s.ui->SortBorderPiecesAccepted();
  s.t.StepSeconds(0.3f);
  for (Transform* child : root.Children()) {
    const Vec3 p = child->Position();
    if (&child->Object() == &placed) {
      EXPECT_EQ(p, (Vec3{0.3f, -0.4f, 1}));
      continue;
    }
    // Difficulty 0 has 3 columns and 4 rows, passed in that order. Border pieces go left of -1 and
    // inner ones right of 1, so the two sets cannot mix.
    const bool border = ControlUI::IsBorderPiece(child->Object().Name(), 3, 4);
    EXPECT_GE(p.x, border ? -2.6f : 1.0f) << child->Object().Name();
    EXPECT_LE(p.x, border ? -1.0f : 2.6f) << child->Object().Name();
    EXPECT_GE(p.y, 5.2f);
    EXPECT_LE(p.y, 5.5f);
  }
  // A value other than 0 tells the two sorts apart: the border sort keeps it, and the sort of all
  // the remaining pieces sets it back to 0.
  const float zPos = s.move->zPos = -0.05f;
  s.ui->SortBorderPiecesAccepted();
  EXPECT_EQ(s.move->zPos, zPos);  // the border sort leaves the pick depth alone
  s.ui->SortRemainingPieces();
  EXPECT_EQ(s.move->zPos, 0);
  s.t.StepSeconds(0.3f);
  EXPECT_EQ(placed.GetTransform().Position(), (Vec3{0.3f, -0.4f, 1}));
}

// A group of border pieces only goes with the border pieces; one with an inner piece with the rest.
TEST(ControlUIHelps, TheBorderSortSendsABorderOnlyGroupToTheBorderSide) {
  JigsawScene s;
  StartPlay(s);
  Transform& root = s.ui->newPuzzle->GetTransform();
  // Copied before any grouping, because moving pieces under a group changes the root's children,
  // and the numbers 3 and 4 would then mean other pieces.
  const std::vector<Transform*> pieces = root.Children();
  const auto groupOf = [&](std::initializer_list<int> children) {
    SceneObject* group = s.t.world.CreateObject("GrupoPiezas");
    std::vector<Transform*> members;
    for (int c : children) members.push_back(pieces[static_cast<size_t>(c)]);
    group->GetTransform().SetParent(&root, false);
    for (Transform* m : members) m->SetParent(&group->GetTransform(), true);
    return group;
  };
  SceneObject* border = groupOf({0, 1});  // row 0, columns 0 and 1
  SceneObject* mixed = groupOf({3, 4});   // row 1: column 0 (border) and 1 (inner)
  EXPECT_TRUE(ControlUI::IsBorderUnit(*border, 3, 4));
  EXPECT_FALSE(ControlUI::IsBorderUnit(*mixed, 3, 4));
  s.ui->SortBorderPiecesAccepted();
  s.t.StepSeconds(0.3f);
  EXPECT_LE(border->GetTransform().Position().x, -1.0f);
  EXPECT_GE(mixed->GetTransform().Position().x, 1.0f);
}

// Opening the menu (or leaving the panel) before the delayed start of dragging drops that start.
TEST(ControlUIPlay, DraggingDoesNotSwitchOnUnderAMenuOpenedBeforeIt) {
  JigsawScene s;
  s.d->puzzleImageList = {s.Picture({9, 9, 9, 255})};
  s.ui->SelectImage(0);
  s.ui->IniciarPuzzle(0);
  s.t.Step();
  s.ui->StartPuzzle();
  s.t.StepSeconds(0.2f);
  s.ui->EnableMenuInGame();
  // This makes 0.8 s since StartPuzzle, longer than the 0.6 s after which dragging is on in the
  // other tests, so a start that had not been dropped would show.
  s.t.StepSeconds(0.6f);
  EXPECT_FALSE(s.move->isPuzzlePlaying);
  EXPECT_FALSE(s.ui->IsCallPending("EnableControls"));
  s.ui->EnableMenuInGame();
  // Closing the menu switches dragging on in the same call; no step is needed.
  EXPECT_TRUE(s.move->isPuzzlePlaying);

  s.ui->VolverDesdePuzzle(true);
  s.ui->IniciarPuzzle(0);
  s.t.Step();
  s.ui->StartPuzzle();
  // Leaves without a step in between, so neither delayed call has had time to run by itself.
  s.ui->VolverAMenu();
  EXPECT_FALSE(s.ui->IsCallPending("EnableControls"));
  EXPECT_FALSE(s.ui->IsCallPending("EnableTutorialPopUp"));
}

// Leaving by HOME and coming back is the same run of the program: the wifi answer, the advert count
// and the helps bought with an advert carry over, and a bought help still locks again on time.
TEST(ControlUISession, TheWifiAnswerTheAdvertCountAndBoughtHelpsOutliveTheScene) {
  JigsawScene s;
  s.d->puzzleImageList = {s.Picture({9, 9, 9, 255})};
  s.ui->SelectImage(0);
  s.ui->IniciarPuzzle(0);
  s.ui->AcceptWifiDownload();
  s.ui->SortBorderPiecesAccepted();
  s.t.StepSeconds(100);
  s.ui->EnableBGHelpAceptado();
  s.t.world.LoadSceneNow(2);
  s.t.Step(2);
  ControlUI* again = s.t.world.Find("Controller")->GetComponent<ControlUI>();
  // A different component proves that the values below came from outside the old scene and are not
  // simply the old object read again.
  ASSERT_NE(again, s.ui);
  EXPECT_TRUE(again->mensajeCheckeoWifi);
  EXPECT_EQ(again->puzzlesCount, 1);
  EXPECT_TRUE(again->sortPiecesAlreadyRequested);
  EXPECT_TRUE(again->bgHelpAlreadyRequested);
  s.t.StepSeconds(201);  // 300 s after the sort was bought
  EXPECT_FALSE(again->sortPiecesAlreadyRequested);
  // Bought 100 s after the sort, this help is only about 201 s old, so each help keeps its own
  // time across the reload.
  EXPECT_TRUE(again->bgHelpAlreadyRequested);
}

// The pack list the player loaded is still there after HOME: the same packs and pictures, nothing
// loaded again, and the next pack follows on.
TEST(ControlUISession, TheLoadedPackListOutlivesTheScene) {
  JigsawScene s;
  s.ui->LoadMorePuzzles();
  s.t.StepSeconds(1);
  ASSERT_EQ(s.ui->packsCargados, 1);
  s.ui->LoadMorePuzzles();
  s.t.StepSeconds(1);
  ASSERT_EQ(s.ui->packsCargados, 2);
  const std::vector<TexturePtr> loaded = s.d->puzzleImageList;
  // Two packs make 4 + 5 = 9 pictures; fewer would send the loop below past the end of the list.
  ASSERT_GE(loaded.size(), 9u);

  s.t.world.LoadSceneNow(2);
  s.t.Step(2);
  ControlUI* again = s.t.world.Find("Controller")->GetComponent<ControlUI>();
  auto* downloader = s.t.world.Find("Controller")->GetComponent<ImageDownloadScript>();
  ASSERT_NE(again, s.ui);
  EXPECT_EQ(again->packsCargados, 2);
  EXPECT_EQ(again->posicionPrimero, 9);
  EXPECT_TRUE(again->buttonsPack[1]->ActiveSelf());
  EXPECT_FALSE(again->continueButton[0]->ActiveSelf());
  for (int n = 0; n < 9; ++n) {
    // Compares the texture pointers, so an equal picture loaded a second time would fail.
    EXPECT_EQ(downloader->puzzleImageList[static_cast<size_t>(n)], loaded[static_cast<size_t>(n)]) << n;
    EXPECT_TRUE(again->buttonImages[static_cast<size_t>(n)]->sprite) << n;
  }
  again->LoadMorePuzzles();
  s.t.StepSeconds(1);
  EXPECT_EQ(again->packsCargados, 3);
  // Picture 13 is the last of the third pack, which runs from 9 to 13.
  EXPECT_TRUE(again->buttonImages[13]->sprite);
}

TEST(ControlUIPlay, TheTutorialAlertComesOnlyDuringPlayAndOnlyUntilASortIsUsed) {
  {
    JigsawScene s;
    StartPlay(s);
    s.t.StepSeconds(29);
    // With the 0.6 s from StartPlay, play has lasted 29.6 s here and 30.6 s after the next step,
    // on either side of the alert's 30 s.
    EXPECT_FALSE(s.ui->tutorialAlert->ActiveSelf());
    s.t.StepSeconds(1);
    ASSERT_TRUE(s.ui->tutorialAlert->ActiveSelf());
    s.ui->CloseTutorialAlertAbriendoMenuInGame();
    EXPECT_FALSE(s.ui->tutorialAlert->ActiveSelf());
    EXPECT_TRUE(s.ui->menuInGameEnabled);
    // Going to the menu from the alert counts as having used the sort, so the alert has done its
    // work for good.
    EXPECT_EQ(s.t.store->GetInt("yaUsoBotonSort"), 1);
  }
  {
    JigsawScene s;
    StartPlay(s);
    s.ui->EnableMenuInGame();
    s.ui->VerifyButton("Menu");
    EXPECT_TRUE(s.ui->seguroMenu->ActiveSelf());
    s.ui->VolverDesdePuzzle(true);
    s.t.Step();
    EXPECT_FALSE(s.ui->newPuzzle);
    EXPECT_FALSE(s.move->isPuzzlePlaying);
    EXPECT_TRUE(s.ui->panelSelection->ActiveSelf());
    EXPECT_TRUE(s.t.world.FindObjectsWithTag("MatrizPuzzle").empty());
    s.t.StepSeconds(31);
    EXPECT_FALSE(s.ui->tutorialAlert->ActiveSelf());  // scheduled, but play is over
  }
  {
    JigsawScene s;
    s.t.store->SetInt("yaUsoBotonSort", 1);
    StartPlay(s);
    s.t.StepSeconds(31);
    EXPECT_FALSE(s.ui->tutorialAlert->ActiveSelf());
  }
}

TEST(ControlUIPlay, AdvertTimerFlagsAndReset) {
  JigsawScene s;
  s.ui->tiempoParaAnuncio = 2;
  s.t.StepSeconds(2.1f);
  EXPECT_TRUE(s.ui->puedeMostrarAnuncio);
  EXPECT_FALSE(s.ui->puedeMostrarAnuncioExtra);
  // The second flag needs the waiting time once more: at 2.1 s only the first is set, at 4.1 s
  // both are.
  s.t.StepSeconds(2);
  EXPECT_TRUE(s.ui->puedeMostrarAnuncioExtra);
  s.ui->VolverAMenu();
  EXPECT_FALSE(s.ui->puedeMostrarAnuncio);
  EXPECT_FALSE(s.ui->puedeMostrarAnuncioExtra);
  // The counter itself starts again, not just the flags; otherwise both would come back at once.
  EXPECT_LT(s.ui->contadorTiempoAnuncio, 0.1f);
  EXPECT_TRUE(s.ui->panelMain->ActiveSelf());
}

TEST(ControlUIPacks, TheLoadButtonSpinsUntilThePackIsRevealedOrTheLoadFails) {
  JigsawScene s;
  auto* spinner = s.ui->playButton->GetTransform().Child(0)->Object().GetComponent<LoadingSpinner>();
  ASSERT_NE(spinner, nullptr);
  SceneObject& label = s.ui->playButton->GetTransform().Child(0)->Child(0)->Object();
  s.ui->LoadMorePuzzles();  // built-in pictures: the pack is there at once, revealed 0.2 s later
  EXPECT_TRUE(spinner->Enabled());
  EXPECT_FALSE(label.ActiveSelf());
  EXPECT_FALSE(s.ui->playButton->interactable);
  s.ui->LoadMorePuzzles();  // a press while loading only clicks
  s.t.StepSeconds(0.3f);
  // Still one pack and not two, so the second press started no load of its own.
  EXPECT_EQ(s.ui->packsCargados, 1);
  EXPECT_FALSE(spinner->Enabled());
  EXPECT_TRUE(label.ActiveSelf());
  EXPECT_FALSE(s.ui->cargandoNuevoPack);

  // The next pack's download fails: its button rests again and the error pop-up shows.
  SceneObject* more = s.ui->continueButton[0];
  auto* moreSpinner = more->GetTransform().Child(0)->Object().GetComponent<LoadingSpinner>();
  // Puts the button into its loading state by hand, so the failure can be reported at a known
  // moment without a real download.
  s.ui->cargandoNuevoPack = true;
  moreSpinner->SetEnabled(true);
  s.ui->ErrorWhileDownloading();
  EXPECT_FALSE(moreSpinner->Enabled());
  EXPECT_FALSE(s.ui->cargandoNuevoPack);
  EXPECT_TRUE(s.ui->connectPopUp->ActiveSelf());
  EXPECT_EQ(s.ui->packsCargados, 1);
  s.ui->CloseConnectPopUp();
  EXPECT_FALSE(s.ui->connectPopUp->ActiveSelf());
}

TEST(ControlUIHelps, TheHelpPictureCoversTheBoard) {
  JigsawScene s;
  StartPlay(s);
  s.ui->EnableBGHelpAceptado();
  s.t.Step();
  const std::array<Vec3, 4> corners = s.ui->backgroundHelp->WorldCorners();
  const Vec3 root = s.ui->newPuzzle->GetTransform().Position();
  float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
  for (const Vec3& c : corners) {
    // Taking the extremes makes the check independent of the order in which the corners come.
    minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
  }
  // The board is 3.6 × 5.4 units around the root. With the root of difficulty 0 at (0.2, -0.5),
  // the picture has to run from -1.6 to 2.0 across and from -3.2 to 2.2 upwards, so one centred on
  // the origin would fail.
  EXPECT_NEAR(minX, root.x - 1.8f, 1e-3);
  EXPECT_NEAR(maxX, root.x + 1.8f, 1e-3);
  EXPECT_NEAR(minY, root.y - 2.7f, 1e-3);
  EXPECT_NEAR(maxY, root.y + 2.7f, 1e-3);
}

}  // namespace
}  // namespace jig
