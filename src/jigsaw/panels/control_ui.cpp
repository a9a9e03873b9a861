/*
 * Runs the jigsaw scene's screens, from the list of picture packs through selection and play to
 * the completion card. A pack request passes from RequestNextPack to the downloader and ends in
 * MostrarNuevoPack; a picture then goes through ShowSelection, CreatePuzzle and StartPuzzle, or
 * through ContinuePuzzle when a table was saved. Delayed steps run by registered name, and leaving
 * play cancels those that belong to it. Packs, advert unlocks and the start counter are also
 * written to ClassicSession, from which OnStart and the first update rebuild the screen. Selection
 * must come before puzzle creation, which reads the picture it chose.
 */
#include "jigsaw/panels/control_ui.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/io/key_value_store.h"
#include "engine/io/picture_fit.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/run/engine_context.h"
#include "engine/run/translations.h"
#include "engine/run/notices.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_tweens.h"
#include "jigsaw/panels/classic_session.h"
#include "jigsaw/panels/classic_spread.h"
#include "jigsaw/panels/classic_table_saver.h"
#include "jigsaw/table/attach_pieces.h"
#include "jigsaw/table/completion_card.h"
#include "jigsaw/table/glide.h"
#include "jigsaw/panels/control_ui_spinner.h"
#include "jigsaw/packs/image_download_script.h"
#include "jigsaw/photo/photo_puzzle.h"
#include "jigsaw/table/difficulty.h"
#include "jigsaw/table/find_pieces.h"
#include "jigsaw/table/jigsaw_names.h"
#include "jigsaw/panels/language_manager.h"
#include "jigsaw/panels/unavailable_tile.h"
#include "jigsaw/table/move_pieces.h"
#include "jigsaw/table/picture_crop.h"
#include "jigsaw/table/play_time.h"
#include "jigsaw/table/table_camera.h"
#include "jigsaw/table/table_history.h"
#include "services/ads_controller.h"
#include "shared/daily_play.h"
#include "shared/local_day.h"
#include "shared/scene_numbers.h"

namespace jig {
namespace {

// Stored as 1 once the player has used a sort or closed the tutorial alert. StartPuzzle schedules
// that alert only while the value reads 0, so a changed key text would bring the tip back for
// players who have already dismissed it.
constexpr const char* kSortUsedKey = "yaUsoBotonSort";

// The language table's row for each download failure, and its English text for a table without it.
struct FailureText {
  const char* key;
  const char* english;
};
// None and NoConnection leave the switch and share the connection message at the end, so a caller
// gets a usable key and English text for whichever failure it passes.
FailureText TextFor(DownloadFailure failure) {
  switch (failure) {
    case DownloadFailure::ServerError:
      return {"serverError", "The picture server is not answering. Try again later."};
    case DownloadFailure::UnreadableList:
      return {"listUnreadable", "The list of pictures could not be read. Try again later."};
    case DownloadFailure::NotAPicture:
      return {"pictureUnreadable", "Some pictures could not be loaded. The others are ready to play."};
    case DownloadFailure::None:
    case DownloadFailure::NoConnection:
      break;
  }
  return {"connectInternet", "Connect to the internet and try again."};
}

// Gives null when the world has no EngineContext, so callers have to go on without a store:
// CompletionRecord then reads 0 and PackCached answers false.
KeyValueStore* StoreOf(World& world) {
  auto* context = world.FindService<EngineContext>();
  return context ? context->store : nullptr;
}

// Turns a negative index, an index past the end and an unset slot into the same null, so callers
// need one test. Indices here often come from picture or pack arithmetic that can step outside the
// list, such as continueButton at pack n - 1.
template <typename T>
T* At(const std::vector<Ref<T>>& list, int i) {
  return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)].Get() : nullptr;
}

void SetActive(const Ref<SceneObject>& object, bool value) {
  if (object) object->SetActive(value);
}

}  // namespace

// The names passed here are the labels the inspector knows the fields by, so renaming a member
// does not require changing its text.
void ControlUI::Describe(Inspector& in) {
  in.Field("imageDownloadScript", imageDownloadScript);
  in.Field("langManager", langManager);
  in.Field("panelScrollComponent", panelScrollComponent);
  in.Field("panelMain", panelMain);
  in.Field("panelSelection", panelSelection);
  in.Field("panelPreGame", panelPreGame);
  in.Field("panelInGame", panelInGame);
  in.Field("panelComplete", panelComplete);
  in.Field("buttonsPack", buttonsPack);
  in.Field("continueButton", continueButton);
  in.Field("playButton", playButton);
  in.Field("panelScroll", panelScroll);
  in.Field("packsCargados", packsCargados);
  in.Field("posicionPrimero", posicionPrimero);
  in.Field("cargandoNuevoPack", cargandoNuevoPack);
  in.Field("mensajeCheckeoWifi", mensajeCheckeoWifi);
  in.Field("buttonImages", buttonImages);
  in.Field("buttonBorders", buttonBorders);
  // Only the number of textures is exposed, not the textures themselves.
  in.ReadOnly("grayscalePuzzleImages", static_cast<int>(grayscalePuzzleImages.size()));
  in.BeginList("difficultyColors");
  // Bound by reference, so a colour changed through the inspector lands in the list itself;
  // OnStart assigns the whole list again.
  for (Color& c : difficultyColors) in.Field("", c);
  in.EndList();
  in.Field("smallHexOfThumbnail", smallHexOfThumbnail);
  in.Field("difficultyTick", difficultyTick);
  in.Field("preselectedPuzzle", preselectedPuzzle);
  in.Field("ultimoNumImagen", ultimoNumImagen);
  in.Field("spritePreseleccionado", spritePreseleccionado);
  in.Field("ultimaDificultadSeleccionada", ultimaDificultadSeleccionada);
  in.Field("prefabsPuzzle", prefabsPuzzle);
  in.Field("newPuzzle", newPuzzle);
  in.Field("tableCamera", tableCamera);
  in.Field("tableBoard", tableBoard);
  in.Field("boardAspect", boardAspect);
  in.Field("helpThumbnail", helpThumbnail);
  in.Field("startingTime", startingTime);
  in.Field("tableSaver", tableSaver);
  in.Field("helpsUsed", helpsUsed);
  in.Field("helpsCount", helpsCount);
  in.Field("puzzlesCount", puzzlesCount);
  in.Field("downloadPopUp", downloadPopUp);
  in.Field("connectPopUp", connectPopUp);
  in.Field("connectPopUpInGame", connectPopUpInGame);
  in.Field("tutorialAlert", tutorialAlert);
  in.Field("seguroMenu", seguroMenu);
  in.Field("clickSFX", clickSFX);
  in.Field("errorSFX", errorSFX);
  in.Field("desplegarSFX", desplegarSFX);
  in.Field("barajarSFX", barajarSFX);
  in.Field("completeSFX", completeSFX);
  in.Field("fixFondoSFX", fixFondoSFX);
  in.Field("fixGrupoSFX", fixGrupoSFX);
  in.Field("sortPiecesAlreadyRequested", sortPiecesAlreadyRequested);
  in.Field("bgHelpAlreadyRequested", bgHelpAlreadyRequested);
  in.Field("helpEnabled", helpEnabled);
  in.Field("backgroundHelp", backgroundHelp);
  in.Field("tickSort", tickSort);
  in.Field("tickGuia", tickGuia);
  in.Field("menuInGameEnabled", menuInGameEnabled);
  in.Field("arrowMenuInGame", arrowMenuInGame);
  in.Field("botonMenuInvisible", botonMenuInvisible);
  in.Field("completeInfo", completeInfo);
  in.Field("completeReward", completeReward);
  in.Field("tiempoEnPuzzle", tiempoEnPuzzle);
  in.Field("contadorTiempoAnuncio", contadorTiempoAnuncio);
  in.Field("tiempoParaAnuncio", tiempoParaAnuncio);
  in.Field("puedeMostrarAnuncio", puedeMostrarAnuncio);
  in.Field("puedeMostrarAnuncioExtra", puedeMostrarAnuncioExtra);
}

// CallLater, CancelCall and IsCallPending find these actions by their text, so a name must be
// spelt the same here and at each place that uses it. The registration comes before OnStart, whose
// RestoreSession already schedules two of them.
void ControlUI::OnCreate() {
  RegisterCall("MostrarNuevoPack", [this] { MostrarNuevoPack(); });
  // The flag is tested again when the call fires, because AbandonPackLoad may have ended the run
  // of packs after the call was scheduled.
  RegisterCall("OpenNextPackOfAll", [this] {
    if (openingAllPacks) RequestNextPack();
  });
  RegisterCall("EnableControls", [this] { EnableControls(); });
  RegisterCall("EnableTutorialPopUp", [this] { EnableTutorialPopUp(); });
  RegisterCall("SpreadForWindow", [this] {
    // The layout for the window's shape is not a help the player asked for, nor a step to undo.
    const int asked = helpsUsed, counted = helpsCount;
    // SpreadPieces raises the help counters and records an undo step through RecordHelpStep, which
    // is why the counters are saved beforehand and the history is emptied afterwards.
    SpreadPieces();
    helpsUsed = asked;
    helpsCount = counted;
    if (auto* history = Object().GetComponent<TableHistory>()) history->Clear();
  });
  RegisterCall("TrackStartedPuzzle", [this] {
    // Once the start scatter has landed: the first save is the table the player starts from.
    if (tableSaver && newPuzzle) tableSaver->Track(preselectedPuzzle, ultimaDificultadSeleccionada);
  });
  RegisterCall("ReiniciarsortPiecesAlreadyRequested", [this] { ReiniciarsortPiecesAlreadyRequested(); });
  RegisterCall("ReiniciarbgHelpAlreadyRequested", [this] { ReiniciarbgHelpAlreadyRequested(); });
}

void ControlUI::OnStart() {
  imageDownloadScript = Object().GetComponent<ImageDownloadScript>();
  langManager = Object().GetComponent<LanguageManager>();
  if (!tableSaver) tableSaver = Object().GetComponent<ClassicTableSaver>();
  panelScrollComponent = panelScroll ? panelScroll->Object().GetComponentInParent<ScrollView>() : nullptr;

  // Kept parallel to buttonImages, so one picture number indexes both. The border is the Image two
  // levels above the picture; where that chain is broken the slot stays empty and the code that
  // draws borders skips it.
  buttonBorders.assign(buttonImages.size(), Ref<Image>{});
  for (size_t i = 0; i < buttonImages.size(); ++i) {
    Image* image = buttonImages[i].Get();
    Transform* parent = image ? image->GetTransform().Parent() : nullptr;
    Transform* grandParent = parent ? parent->Parent() : nullptr;
    if (grandParent) buttonBorders[i] = grandParent->Object().GetComponent<Image>();
  }
  // Sprites for the selection tiles, empty at first. ShowSelection fills a slot the first time its
  // picture is chosen and lengthens both lists together if a number lies past the last button.
  imagenesAColor.assign(buttonImages.size(), nullptr);
  imagenesEnGris.assign(buttonImages.size(), nullptr);
  // Indexed by completion record, entry 0 being a picture with nothing solved. ShowRecordOn clamps
  // the record to kTopLevel, so the list must hold kTopLevel + 1 colours.
  difficultyColors = {Color{0.93f, 0.93f, 0.93f, 1}, Color{0.73f, 1, 0.79f, 1}, Color{1, 1, 0.73f, 1},
                      Color{1, 0.87f, 0.73f, 1},     Color{1, 0.73f, 0.73f, 1}, Color{0.87f, 0.73f, 1, 1}};
  // Must run before ShowPackPreview, which hides the preview when packsToRestore says that real
  // packs are about to appear.
  RestoreSession();
  ShowPackPreview();
  // Downloaded pictures come a pack at a time, each on the player's word.
  const bool builtIn = imageDownloadScript && !imageDownloadScript->onlyOnlineImages;
  for (const Ref<SceneObject>& all : showAllButtons) SetActive(all, builtIn);
}

// Brings back what outlives the scene. Unlocks are kept as end times in world time, so only the
// remainder is scheduled: with an end at 400 and the clock at 250, the sort stays unlocked for
// another 150 seconds. An end time already passed leaves the help locked.
void ControlUI::RestoreSession() {
  const ClassicSession& session = ClassicSession::Of(GetWorld());
  // Joined with "or", so a consent already set on this object is not taken away by a session that
  // has none.
  mensajeCheckeoWifi = mensajeCheckeoWifi || session.wifiAccepted;
  puzzlesCount = session.puzzlesCount;
  const float now = GetWorld().GetTime().time;
  if (session.sortUnlockedUntil > now) {
    sortPiecesAlreadyRequested = true;
    CallLater("ReiniciarsortPiecesAlreadyRequested", session.sortUnlockedUntil - now);
  }
  if (session.guideUnlockedUntil > now) {
    bgHelpAlreadyRequested = true;
    CallLater("ReiniciarbgHelpAlreadyRequested", session.guideUnlockedUntil - now);
  }
  // Only a flag is raised here; the next OnUpdate does the rebuilding through RestorePacks.
  packsToRestore = session.packs.packsShown > 0;
}

// Copies the downloader's list state and the number of open packs into the session, after a pack
// opens and again when a picture arrives. With no pack open it does nothing, so a fresh scene
// cannot overwrite the saved packs with an empty list.
void ControlUI::RememberPacks() {
  const ImageDownloadScript* downloader = imageDownloadScript.Get();
  if (!downloader || packsCargados == 0) return;
  ClassicSession::LoadedPacks& packs = ClassicSession::Of(GetWorld()).packs;
  // RestorePacks compares this source with the current one and ignores the saved packs when they
  // differ.
  packs.source = downloader->textURL;
  packs.packsShown = packsCargados;
  packs.linksLoaded = downloader->areLinksLoaded;
  packs.links = downloader->imageLinksLoaded;
  packs.totalPictures = downloader->totalPuzzleAmount;
  packs.pictures = downloader->puzzleImageList;
}

// Rebuilds the open packs from the session without downloading, repeating the bookkeeping of
// MostrarNuevoPack for each one but leaving out its sounds and scrolling.
void ControlUI::RestorePacks() {
  ImageDownloadScript* downloader = imageDownloadScript.Get();
  const ClassicSession::LoadedPacks packs = ClassicSession::Of(GetWorld()).packs;
  // Another picture list (a changed setting) starts its own pack list.
  if (!downloader || packs.source != downloader->textURL || packsCargados > 0) {
    packsToRestore = false;
    return;
  }
  downloader->areLinksLoaded = packs.linksLoaded;
  downloader->imageLinksLoaded = packs.links;
  // Gives the restored list one empty entry per link, so wwwImage matches the links in length.
  downloader->wwwImage.assign(packs.links.size(), nullptr);
  downloader->totalPuzzleAmount = packs.totalPictures;
  downloader->puzzleImageList = packs.pictures;
  if (playButton) playButton->interactable = false;  // as after the first pack's load
  // packsToRestore stays true until the loop is over. That keeps TexturaABoton from calling
  // RememberPacks halfway, when packsCargados would still be lower than the saved number of packs.
  for (int p = 0; p < packs.packsShown && p < static_cast<int>(buttonsPack.size()); ++p) {
    if (p > 0) {
      if (SceneObject* previous = At(continueButton, p - 1)) previous->SetActive(false);
    }
    if (SceneObject* pack = At(buttonsPack, p)) pack->SetActive(true);
    // The first pack has four pictures and later ones five, so three restored packs add 4 + 5 + 5
    // = 14. This has to agree with PackImageIndices.
    posicionPrimero += p == 0 ? 4 : 5;
    // Set before AjustarNuevoPack, which reads packsCargados to decide which pack's children it
    // should hide.
    packsCargados = p + 1;
    AjustarNuevoPack();
    for (int n : PackImageIndices(p)) {
      // Indices rise within a pack, so the first one past the total ends it; a last pack may be
      // partly filled.
      if (n >= packs.totalPictures) break;
      const TexturePtr picture = n < static_cast<int>(packs.pictures.size()) ? packs.pictures[static_cast<size_t>(n)] : nullptr;
      if (picture) {
        // A picture that is missing gets the unavailable tile only when the list is purely online.
        TexturaABoton(n, picture);
      } else if (downloader->onlyOnlineImages) {
        ShowUnavailablePicture(n);
      }
    }
  }
  packsToRestore = false;
  MarkPuzzlesInProgress();
}

void ControlUI::OnUpdate() {
  // Restoring packs and restoring a saved table are both put off to an update, because the objects
  // they fill have to be set up first.
  if (packsToRestore) RestorePacks();
  if (restoring) RestoreWhenSetUp();
  if (helpWaitingForAdvert != WaitingHelp::None) {
    AdsController* ads = AdsController::instance.Get();
    if (!panelInGame || !panelInGame->ActiveSelf()) {
      helpWaitingForAdvert = WaitingHelp::None;  // the puzzle was left: the help is no longer wanted
    } else if (ads && ads->IsRewardedReady()) {
      // The wait is cleared before the advert is shown, so the following frame cannot ask for the
      // same one again.
      const WaitingHelp help = std::exchange(helpWaitingForAdvert, WaitingHelp::None);
      ShowRewardedHelp(help);
    }
  }
  // Two thresholds on one clock: with tiempoParaAnuncio at 100, the plain flag is raised at 100
  // and the extra one at 200. If a single long frame jumps past both, the extra flag is set first
  // and the plain one on the next frame, since the first condition no longer holds. ResetAdTimer
  // starts the count over.
  contadorTiempoAnuncio += GetWorld().GetTime().deltaTime;
  if (contadorTiempoAnuncio >= 2 * tiempoParaAnuncio && !puedeMostrarAnuncioExtra) {
    puedeMostrarAnuncioExtra = true;
  } else if (contadorTiempoAnuncio >= tiempoParaAnuncio && !puedeMostrarAnuncio) {
    puedeMostrarAnuncio = true;
  }
}

AudioSource* ControlUI::JoinSound() const { return fixGrupoSFX; }
AudioSource* ControlUI::PlaceSound() const { return fixFondoSFX; }
AudioSource* ControlUI::CompleteSound() const { return completeSFX; }
std::optional<int> ControlUI::RecordedPicture() const { return preselectedPuzzle; }
// Doubles as the test for daily play: null means an ordinary puzzle, and also that no DailyPlay
// service exists.
const DailyPuzzle* ControlUI::Daily() const {
  const DailyPlay* daily = GetWorld().FindService<DailyPlay>();
  return daily ? daily->Playing(DailyGame::Jigsaw) : nullptr;
}

// The result and the coins are stored before ActivarPanelCompleto, because the completion card is
// built from lastResult and dailyCoins. Swapping the order would show the values of an earlier
// solve.
void ControlUI::PuzzleCompleted(AttachPieces& /*puzzle*/) {
  const double elapsed = static_cast<double>(GetWorld().GetTime().time) - startingTime;
  const auto* move = Object().GetComponent<MovePieces>();
  PlayStats stats(StoreOf(GetWorld()));
  const DailyPuzzle* daily = Daily();
  // A daily is recorded on a line of its own, whatever its difficulty, so its times do not mix
  // with those of the ordinary puzzles. The difficulty is clamped because it picks the line.
  const PlayLine line =
      daily ? PlayStats::DailyLine() : PlayStats::JigsawLine(ClampDifficulty(ultimaDificultadSeleccionada));
  const int today = LocalDay::Today();
  // Without a MovePieces component the move count is recorded as 0. An ordinary solve counts for
  // today, while a daily passes on what StreakDay answers for today.
  lastResult = stats.RecordSolve(line, RoundSeconds(elapsed), move ? move->drops : 0, helpsCount,
                                 daily ? daily->StreakDay(today) : std::optional<int>(today));
  // With no handler attached a daily earns 0 coins; an ordinary puzzle leaves the handler
  // uncalled.
  dailyCoins = daily && onDailySolved ? onDailySolved(*daily) : 0;
  ActivarPanelCompleto();
}

void ControlUI::PlaySound(const Ref<AudioSource>& source) const {
  if (source) source->Play();
}

// The highest level solved for picture n, from 0 to kTopLevel. Clamping a damaged or out-of-range
// stored value keeps callers from indexing past the colour and tile tables; without a store the
// answer is 0.
int ControlUI::CompletionRecord(int n) const {
  KeyValueStore* store = StoreOf(GetWorld());
  return store ? std::clamp(store->GetInt(CompletionRecordKey(n), 0), 0, kTopLevel) : 0;
}

// ---- Panels and packs ----

void ControlUI::ShowPanel(SceneObject* panel) {
  // Leaves at most one of the five panels on, and a null argument turns them all off. Panels that
  // are not set are skipped. The unlock timers for sort and guide are deliberately absent from the
  // cancelled calls below, since an unlock lasts from one puzzle to the next.
  for (const Ref<SceneObject>* p : {&panelMain, &panelSelection, &panelPreGame, &panelInGame, &panelComplete}) {
    if (*p) (*p)->SetActive(p->Get() == panel);
  }
  // The delayed steps of play belong to the in-game panel: leaving it drops them.
  if (panel != panelInGame.Get()) {
    CancelCall("EnableControls");
    CancelCall("EnableTutorialPopUp");
    CancelCall("SpreadForWindow");
    CancelCall("TrackStartedPuzzle");
  }
}

// Picture numbers shown by a pack: pack 0 holds 0 to 3, pack 1 holds 4 to 8 and pack 2 holds 9 to
// 13. A negative pack gives an empty list. The numbers are not limited to the pictures that exist,
// so callers stop at the total themselves.
std::vector<int> ControlUI::PackImageIndices(int packIndex) {
  std::vector<int> indices;
  if (packIndex < 0) return indices;
  const int first = packIndex == 0 ? 0 : 5 * packIndex - 1;
  const int last = packIndex == 0 ? 3 : 5 * packIndex + 3;
  for (int i = first; i <= last; ++i) indices.push_back(i);
  return indices;
}

// The spinner is looked for on the button's first child, which holds its look. A button without
// children, or without a spinner there, is left as it is.
void ControlUI::StartLoadingLook(SceneObject* button) {
  if (!button || button->GetTransform().ChildCount() == 0) return;
  if (auto* spinner = button->GetTransform().Child(0)->Object().GetComponent<LoadingSpinner>()) {
    spinner->SetEnabled(true);
  }
}

// Counterpart of StartLoadingLook: stops the spinner, then puts the look's first child on and its
// second off, whatever state the loading left them in. Missing children are tolerated.
void ControlUI::RestoreLoadButton(SceneObject* button) {
  if (!button || button->GetTransform().ChildCount() == 0) return;
  Transform& look = *button->GetTransform().Child(0);
  if (auto* spinner = look.Object().GetComponent<LoadingSpinner>()) spinner->SetEnabled(false);
  if (look.ChildCount() > 0) look.Child(0)->Object().SetActive(true);
  if (look.ChildCount() > 1) look.Child(1)->Object().SetActive(false);
}

// The click sound is kept here rather than in RequestNextPack, because the show-all run enters
// that method too, without a tap.
void ControlUI::LoadMorePuzzles() {
  PlaySound(clickSFX);
  RequestNextPack();
}

// Opens packs one after another, for lists that are not purely online. MostrarNuevoPack schedules
// the next request as long as the flag stands. If a pack is already loading, RequestNextPack
// returns at once, and that pack's own opening carries the run on.
void ControlUI::ShowAllPacks() {
  PlaySound(clickSFX);
  if (!imageDownloadScript || imageDownloadScript->onlyOnlineImages) return;
  openingAllPacks = true;
  RequestNextPack();
}

// Needs both pictures left and a container to put them in. With 20 pictures, four open packs cover
// 19, so a fifth is still due; after it posicionPrimero is 24 and the run ends.
bool ControlUI::MorePacksToOpen() const {
  const int total = imageDownloadScript ? imageDownloadScript->totalPuzzleAmount : 0;
  return posicionPrimero < total && packsCargados < static_cast<int>(buttonsPack.size());
}

// Single entry for opening the next pack. It either asks for consent, reports a missing connection
// or hands over to the downloader; the pack appears later, through MostrarNuevoPack. A second
// request during a load is ignored.
void ControlUI::RequestNextPack() {
  if (cargandoNuevoPack) return;
  ImageDownloadScript* downloader = imageDownloadScript.Get();
  if (!downloader) return;

  const int n = packsCargados;
  const bool cached = PackCached(n);
  if (n == 0 && playButton) playButton->interactable = false;

  const bool online = downloader->CheckInternet();
  if (online) {
    // Consent is asked only for a pack that must be fetched without wifi, and once given it is not
    // asked for again. Returning here leaves cargandoNuevoPack unset; AcceptWifiDownload takes the
    // request up again and DeclineWifiDownload puts the buttons back.
    if (!cached && !downloader->isWifiConnected && !mensajeCheckeoWifi) {
      PlaySound(errorSFX);
      SetActive(downloadPopUp, true);
      return;
    }
  } else if (!cached) {
    Log::Info("No tiene todo el pack guardado");
    ErrorWhileDownloading();  // its error sound is the one for this tap
    return;
  }

  // Raised before the loader is called, for the same reason as the look: a loader that fails at
  // once clears it through AbandonPackLoad, and setting it afterwards would block later requests.
  cargandoNuevoPack = true;
  // The look goes on before the request: a loader that fails at once restores the button itself.
  StartLoadingLook(n >= 1 ? At(continueButton, n - 1) : (playButton ? &playButton->Object() : nullptr));
  // The list of links is fetched only for an uncached first pack that is online and has no links
  // yet. A cached first pack goes straight to LoadPack, which is what lets it open offline.
  if (n == 0 && online && !cached && !downloader->areLinksLoaded) {
    downloader->LoadList();
  } else {
    downloader->LoadPack();
  }
}

// Resumes the request that stopped at the consent pop-up. The answer is also kept in the session,
// so RestoreSession can spare the player the same question after a scene change.
void ControlUI::AcceptWifiDownload() {
  mensajeCheckeoWifi = true;
  ClassicSession::Of(GetWorld()).wifiAccepted = true;
  const int n = packsCargados;
  cargandoNuevoPack = true;
  StartLoadingLook(n >= 1 ? At(continueButton, n - 1) : (playButton ? &playButton->Object() : nullptr));
  if (ImageDownloadScript* downloader = imageDownloadScript.Get()) {
    // Whether the pack is cached need not be tested again: the pop-up appears only for a pack that
    // is not.
    if (n >= 1 || downloader->areLinksLoaded) {
      downloader->LoadPack();
    } else {
      downloader->LoadList();
    }
  }
  PlaySound(clickSFX);
  SetActive(downloadPopUp, false);
}

// Ends a load that will not finish, whether declined or failed, and also stops a show-all run.
// With packs open, the button to restore is the load button of the last one; before that it is the
// play button, which RequestNextPack had made non-interactable.
void ControlUI::AbandonPackLoad() {
  cargandoNuevoPack = false;
  openingAllPacks = false;
  if (packsCargados > 0) {
    RestoreLoadButton(At(continueButton, packsCargados - 1));
  } else {
    ReturnPlayButton();
    if (playButton) playButton->interactable = true;
  }
}

void ControlUI::DeclineWifiDownload() {
  AbandonPackLoad();
  PlaySound(clickSFX);
  SetActive(downloadPopUp, false);
}

// With 6 pictures in total, pack 1 (numbers 4 to 8) needs only 4 and 5 in the store. One empty
// entry among those asked for, or no store, makes the pack count as not cached.
bool ControlUI::PackCached(int n) const {
  // The last pack may hold fewer pictures than a full one: only those it holds are asked for.
  const int total = imageDownloadScript ? imageDownloadScript->totalPuzzleAmount : 0;
  KeyValueStore* store = StoreOf(GetWorld());
  int held = 0;
  for (int index : PackImageIndices(n)) {
    if (index >= total) break;
    if (!store || store->GetString("puzzleGuardado" + std::to_string(index)).empty()) return false;
    ++held;
  }
  // Nothing asked for means not cached, so a pack starting past the last picture, or a total still
  // at 0, does not pass as complete.
  return held > 0;
}

void ControlUI::ErrorWhileDownloading() { ErrorWhileDownloading(DownloadFailure::NoConnection); }

// The load state and buttons are put back before the pop-up is shown, so the player can try again
// as soon as it closes.
void ControlUI::ErrorWhileDownloading(DownloadFailure failure) {
  AbandonPackLoad();
  ReportDownloadProblem(failure);
}

// Only tells the player: unlike ErrorWhileDownloading, it leaves a running pack load and its
// buttons alone. The message is set before the pop-up is switched on.
void ControlUI::ReportDownloadProblem(DownloadFailure failure) {
  SetConnectMessage(failure);
  PlaySound(errorSFX);
  SetActive(connectPopUp, true);
}

std::string ControlUI::TableText(std::string_view key, std::string_view fallback) const {
  return langManager ? langManager->TextOf(key, fallback) : std::string(fallback);
}

void ControlUI::SetConnectMessage(DownloadFailure failure) {
  Text* message = langManager ? langManager->connectInternet1.Get() : nullptr;
  if (!message) return;
  const FailureText text = TextFor(failure);
  message->text = TableText(text.key, text.english);
}

// Marks a tile whose picture could not be had. Its border is drawn with record 0 for the time
// being, though the stored record is untouched; TexturaABoton draws the real one and hides the
// label when the picture arrives.
void ControlUI::ShowUnavailablePicture(int n) {
  if (Image* button = At(buttonImages, n)) {
    // Built on first need and shared by the tiles that lack a picture.
    if (!unavailableTile) unavailableTile = UnavailableTileTexture();
    button->sprite = ConversionRapidaASprite(unavailableTile);
  }
  if (Image* border = At(buttonBorders, n)) {
    ShowRecordOn(*border, 0);
    if (Transform* label = border->GetTransform().Find("Unavailable")) {
      if (auto* text = label->Object().GetComponent<Text>()) text->text = TableText("pictureUnavailable", "Picture unavailable");
      label->Object().SetActive(true);
    }
  }
}

void ControlUI::ReturnPlayButton() {
  if (playButton) RestoreLoadButton(&playButton->Object());
}

void ControlUI::CloseConnectPopUp() {
  PlaySound(clickSFX);
  SetActive(connectPopUp, false);
  SetActive(connectPopUpInGame, false);
}

// cargandoNuevoPack is cleared only when the pack opens, so taps during this 0.2 second delay do
// not start another load.
void ControlUI::ActivarAnimBoton() { CallLater("MostrarNuevoPack", 0.2f); }

// Opens the pack that has just loaded. The counters are advanced first, since AjustarNuevoPack and
// ScrollToNewPack both work out the pack's tiles from them, and the session copy is taken once
// they are right.
void ControlUI::MostrarNuevoPack() {
  PlaySound(desplegarSFX);
  cargandoNuevoPack = false;
  const int n = packsCargados;
  if (n >= static_cast<int>(buttonsPack.size())) {
    // No container left for another pack: the list is full, the button goes back to rest.
    if (n > 0) RestoreLoadButton(At(continueButton, n - 1));
    return;
  }
  if (n > 0) {
    // Only the last open pack keeps its load button, so the previous one goes.
    if (SceneObject* previous = At(continueButton, n - 1)) previous->SetActive(false);
  }
  if (SceneObject* pack = At(buttonsPack, n)) pack->SetActive(true);
  posicionPrimero += n == 0 ? 4 : 5;
  packsCargados = n + 1;
  AjustarNuevoPack();
  if (packsCargados == 1) {
    ReturnPlayButton();
    // PLAY has done its work and stays non-interactable: it takes the dimmed look of a dead button
    // rather than staying lit.
    if (playButton) playButton->transition = ButtonTransition::ColorTint;
  } else {
    ScrollToNewPack();
  }
  RememberPacks();
  if (openingAllPacks) {
    openingAllPacks = MorePacksToOpen();
    // Scheduled rather than called directly, so this opening is finished before the next request
    // begins.
    if (openingAllPacks) CallLater("OpenNextPackOfAll", 0.0f);
  }
}

// Tiles are measured where they are drawn (canvas pixels) and brought back to the list's own units.
static float CanvasPixelsPerUnit(const UiRect& content) {
  // Canvas pixels for one list unit: a content 1500 pixels high on the canvas and 1000 units high
  // in its own measure gives 1.5. The small floor avoids dividing by zero for a content without
  // height.
  return content.WorldRect().height / std::max(1e-3f, content.LocalRect().height);
}

// Works on the pack just opened, so it must follow AjustarNuevoPack, which hides surplus tiles and
// sets the content height that limits the scroll. Without a content, a first tile or a viewport
// the list stays where it is.
void ControlUI::ScrollToNewPack() {
  UiRect* content = panelScroll.Get();
  // posicionPrimero already points past the new pack, so its first picture lies one pack back:
  // after the second pack it is 9, and 9 - 5 = 4. The tile itself is two levels above the picture.
  const Image* first = At(buttonImages, posicionPrimero - (packsCargados == 1 ? 4 : 5));
  const Transform* tile = first ? first->GetTransform().Parent() : nullptr;
  tile = tile ? tile->Parent() : nullptr;
  ScrollView* scroll = panelScrollComponent.Get();
  const UiRect* viewport = scroll ? scroll->Object().GetComponent<UiRect>() : nullptr;
  if (!content || !tile || !viewport) return;
  // Places in the list as depths below the content's top, in list units.
  const Rect contentRect = content->WorldRect();
  const float perUnit = CanvasPixelsPerUnit(*content);
  // Canvas y grows upwards while depth grows downwards. With the content's top at 1000, a point at
  // 700 and 1.5 pixels per unit, the depth is 200 units.
  const auto depth = [&](float worldY) { return (contentRect.yMax() - worldY) / perUnit; };
  const Rect firstRect = tile->Object().GetComponent<UiRect>()->WorldRect();
  const float rowTop = depth(firstRect.yMax()), rowBottom = depth(firstRect.y);
  // The pack's foot: its lowest tile shown, the load button (with SHOW ALL on it) when there is one.
  float foot = rowBottom;
  if (const SceneObject* pack = At(buttonsPack, packsCargados - 1)) {
    for (const Transform* t : pack->GetTransform().Children()) {
      if (t->Object().ActiveSelf()) foot = std::max(foot, depth(t->Object().GetComponent<UiRect>()->WorldRect().y));
    }
  }
  constexpr float kAbove = 6;  // list units of the row before it left in view
  constexpr float kBelow = 6;  // and of the list under the foot
  // The pack from a little above its first row; where the foot is out of view so, further on to
  // bring it in, but never past the first row's top.
  const float view = viewport->LocalRect().height;
  // Take a first row at 500 and a view of 600 units. A foot at 900 asks for 306, which is raised
  // to 494, a little above the row. A foot at 1092 asks for 498, which is used; one at 1200 asks
  // for 606 and is held at 500, so the first row stays in view.
  const float start = std::clamp(foot + kBelow - view, rowTop - kAbove, rowTop);
  const float room = content->LocalRect().height - view;
  // Keeps the target inside the content; a content shorter than the view gives no room and the
  // list stays at the top.
  const float target = std::clamp(start, 0.0f, std::max(0.0f, room));
  // Movement left over from the player's swipe would otherwise pull against the tween.
  scroll->StopMovement();
  AnchorPosYTo(*content, target, 0.35f);
}

void ControlUI::AjustarNuevoPack() {
  SetActive(packPreview, false);
  const int total = imageDownloadScript ? imageDownloadScript->totalPuzzleAmount : 0;
  Log::Info("There is a total of " + std::to_string(total) + " images");
  const int k = packsCargados;
  SceneObject* pack = At(buttonsPack, k - 1);
  if (pack) {
    const Transform& t = pack->GetTransform();
    for (int c = 0; c < t.ChildCount(); ++c) {
      // Picture number that belongs to child c of the newest pack: the second pack starts at 5 * 2
      // - 6 = 4 and the third at 9, as in PackImageIndices. A child after the five tiles gets the
      // next pack's first number, so with 9 pictures in total the sixth child of the second pack
      // has index 9 and is hidden.
      const int index = k == 1 ? c : 5 * k - 6 + c;
      if (index >= total) t.Child(c)->Object().SetActive(false);
    }
  }
  // Comes after the hiding, because the limits are measured from the tiles still active.
  AjustarLimitesScrollVertical();
}

// Scrolling is switched on from the second pack. The content height then follows the lowest active
// tile: a top at 1500, a lowest edge at 300 and 1.5 pixels per unit give 800 units, plus the 10 of
// margin.
void ControlUI::AjustarLimitesScrollVertical() {
  if (packsCargados >= 2 && panelScrollComponent && !panelScrollComponent->Enabled()) {
    panelScrollComponent->SetEnabled(true);
  }
  UiRect* content = panelScroll.Get();
  if (!content) return;
  // The content reaches just below the lowest tile shown (the load button included).
  const Rect contentRect = content->WorldRect();
  // Starting from the content's own top means that a list without active tiles comes out as just
  // the margin, not as a negative height.
  float lowest = contentRect.yMax();
  for (const Ref<SceneObject>& pack : buttonsPack) {
    if (!pack || !pack->ActiveSelf()) continue;
    for (const Transform* tile : pack->GetTransform().Children()) {
      if (tile->Object().ActiveSelf()) lowest = std::min(lowest, tile->Object().GetComponent<UiRect>()->WorldRect().y);
    }
  }
  constexpr float kBelow = 10;  // list units under the last row, as many as above the first
  content->SetSizeWithCurrentAnchors(1, (contentRect.yMax() - lowest) / CanvasPixelsPerUnit(*content) + kBelow);
}

// ---- Button pictures ----

static TexturePtr CopyTexture(const Texture& source) {
  // Pixels are copied into a texture of its own, so dropping the source's pixels later does not
  // touch the copy.
  auto copy = std::make_shared<Texture>(source.Width(), source.Height(), source.Pixels());
  copy->name = source.name;
  copy->filter = source.filter;
  copy->mipmaps = source.mipmaps;
  return copy;
}

// A button shows its picture about 420 screen pixels tall and the selection's tiles about 750: copies
// that size, so a pack of large pictures does not keep full-size colour and grey copies (and their
// uploads) on every button.
constexpr int kButtonPictureSide = 480;
constexpr int kSelectionPictureSide = 800;

// Shrinks only. A picture whose longer side already fits, or a null one, comes back as the very
// same pointer; TexturaABoton relies on that to tell whether it still holds the caller's texture.
static TexturePtr SizedFor(const TexturePtr& picture, int side) {
  if (!picture || std::max(picture->Width(), picture->Height()) <= side) return picture;
  auto small = std::make_shared<Texture>(ScaleToFit(*picture, side));
  small->name = picture->name;
  small->filter = picture->filter;
  small->mipmaps = picture->mipmaps;
  small->Apply();
  return small;
}

// Shows grey samples of the first pack until a pack is opened. It stands aside when packs are
// already open or are about to be restored.
void ControlUI::ShowPackPreview() {
  ImageDownloadScript* downloader = imageDownloadScript.Get();
  if (!downloader || packsToRestore || packsCargados > 0) {
    SetActive(packPreview, false);
    return;
  }
  const std::vector<int> first = PackImageIndices(0);
  for (size_t slot = 0; slot < previewImages.size() && slot < first.size(); ++slot) {
    Image* image = previewImages[slot].Get();
    if (!image) continue;
    // Built-in pictures are loaded into the list the first pack takes them from; cached ones are
    // only read, so the pack's own load decides where they go.
    const int n = first[slot];
    const TexturePtr picture =
        downloader->onlyOnlineImages ? downloader->ReadTextureFromStore(n) : downloader->LoadBuiltInPicture(n);
    if (!picture) continue;
    // Cropped, then shrunk, then turned grey, so the pixel-by-pixel grey pass runs over the small
    // copy.
    image->sprite =
        ConversionRapidaASprite(ConvertToGrayscale(SizedFor(CenterCrop(picture, boardAspect), kButtonPictureSide)));
    // The full picture waits in the list for its play; the tile draws its own copy meanwhile.
    picture->DropPixels();
  }
}

// Puts a loaded picture on its tile together with border, ticks and progress mark. A null picture
// changes nothing, and a number without a button or border skips that part, yet the marks and the
// session copy are still brought up to date.
void ControlUI::TexturaABoton(int numeroBoton, TexturePtr imagenTex) {
  if (!imagenTex) return;
  if (Image* button = At(buttonImages, numeroBoton)) {
    // The caller's texture stays as it is: a grey picture is a new texture anyway, so only a colour
    // one needs the copy first.
    const bool grey = CompletionRecord(numeroBoton) < kTopLevel;
    const TexturePtr shaped = SizedFor(CenterCrop(imagenTex, boardAspect), kButtonPictureSide);
    // If neither crop nor shrink was needed, shaped is the caller's own texture. Showing it
    // directly in colour would tie the button to a texture whose pixels are dropped just below.
    button->sprite = ConvertirASprite(numeroBoton, shaped != imagenTex || grey ? shaped : CopyTexture(*imagenTex));
    imagenTex->DropPixels();  // the button draws its own copy; the picture waits for its play
  }
  if (Image* border = At(buttonBorders, numeroBoton)) {
    ShowRecordOn(*border, CompletionRecord(numeroBoton));
    // A picture that came on a retry replaces its "unavailable" tile.
    if (Transform* label = border->GetTransform().Find("Unavailable")) label->Object().SetActive(false);
  }
  MarkPuzzlesInProgress();
  if (!packsToRestore) RememberPacks();  // a picture that came on a retry is kept too
}

void ControlUI::TextureToButtonDirect(int buttonNum, TexturePtr imageTex) {
  TexturaABoton(buttonNum, std::move(imageTex));
}

// A tile stays grey until its record reaches kTopLevel and is shown in colour from then on.
SpritePtr ControlUI::ConvertirASprite(int numeroBoton, TexturePtr imagenTex) {
  if (!imagenTex) return nullptr;
  if (CompletionRecord(numeroBoton) < kTopLevel) {
    Log::Info("NUM " + std::to_string(numeroBoton) + " " + imagenTex->name);
    imagenTex = ConvertToGrayscale(imagenTex);
  }
  // Holds the texture that is shown, which is a coloured one for a picture solved at the top
  // level.
  grayscalePuzzleImages.push_back(imagenTex);
  return ConversionRapidaASprite(std::move(imagenTex));
}

// Returns a new opaque texture and leaves the source unchanged. Worked values: black gives 0.2 and
// is stored as 51, pure red gives 0.2126 + 0.2 = 0.4126 and is stored as 105, and white would be
// 1.2 and is held at 255. The source's alpha is not carried over.
TexturePtr ControlUI::ConvertToGrayscale(const TexturePtr& imagenTex2D) {
  if (!imagenTex2D) return nullptr;
  // Each channel's share of the grey level for every 8-bit value; every pixel's level is the same
  // sum of three terms in the same order, so the result does not depend on the walk. The walk is
  // row by row, the order the pixels lie in memory.
  static const auto kShares = [] {
    // Built once, on the first call, and reused for later pictures, so the loop below needs three
    // look-ups per pixel instead of multiplications and divisions.
    std::array<std::array<float, 256>, 3> shares{};
    for (int v = 0; v < 256; ++v) {
      shares[0][static_cast<size_t>(v)] = 0.2126f * static_cast<float>(v) / 255.0f;
      shares[1][static_cast<size_t>(v)] = 0.7152f * static_cast<float>(v) / 255.0f;
      shares[2][static_cast<size_t>(v)] = 0.0722f * static_cast<float>(v) / 255.0f;
    }
    return shares;
  }();
  const std::vector<Rgba8>& source = imagenTex2D->Pixels();
  std::vector<Rgba8> pixels(source.size());
  for (size_t i = 0; i < source.size(); ++i) {
    const Rgba8 p = source[i];
    // Brightened by 0.2; a level above 1 is stored as 1 in the 8-bit channels.
    const float l = kShares[0][p.r] + kShares[1][p.g] + kShares[2][p.b] + 0.2f;
    const auto v = static_cast<uint8_t>(std::min(l, 1.0f) * 255.0f + 0.5f);
    pixels[i] = {v, v, v, 255};
  }
  auto grey = std::make_shared<Texture>(imagenTex2D->Width(), imagenTex2D->Height(), std::move(pixels));
  grey->name = imagenTex2D->name;
  grey->filter = imagenTex2D->filter;
  grey->mipmaps = imagenTex2D->mipmaps;
  grey->Apply();
  return grey;
}

// Record 2, for example, takes colour 2 and shows the first two ticks. The children of "Ticks"
// therefore have to stand in order of level; a border without that child is only coloured.
void ControlUI::ShowRecordOn(Image& border, int record) {
  border.color = difficultyColors[static_cast<size_t>(std::clamp(record, 0, kTopLevel))];
  Transform* ticks = border.GetTransform().Find("Ticks");
  if (!ticks) return;
  for (int i = 0; i < ticks->ChildCount(); ++i) ticks->Child(i)->Object().SetActive(i < record);
}

SpritePtr ControlUI::ConversionRapidaASprite(TexturePtr imagenTex) {
  if (!imagenTex) return nullptr;
  // Read before the pointer is moved into the call, after which it could no longer be used. The
  // minimum of 1 keeps a texture without width from passing on a zero.
  const auto width = static_cast<float>(std::max(1, imagenTex->Width()));
  return Sprite::Create(std::move(imagenTex), {0, 0}, width);
}

// ---- Selection and play ----

int ControlUI::CargarSaveDificultades(int numImagen) {
  // Enables one tick per level solved, so record 3 lights ticks 0, 1 and 2, and returns the record
  // so ShowSelection need not read it again.
  const int v = CompletionRecord(numImagen);
  for (int i = 0; i < static_cast<int>(difficultyTick.size()); ++i) {
    if (Image* tick = difficultyTick[static_cast<size_t>(i)].Get()) tick->SetEnabled(i < v);
  }
  return v;
}

void ControlUI::SelectImage(int numImagen) {
  PlaySound(clickSFX);
  ShowSelection(numImagen);
}

// Fills the selection panel for a picture and makes it the one that later steps use: LoadTexture
// reads preselectedPuzzle, and the help thumbnail and guide read spritePreseleccionado. When the
// picture is not at hand it returns before the panel changes.
void ControlUI::ShowSelection(int numImagen) {
  const int v = CargarSaveDificultades(numImagen);
  // How many thumbnail tiles are drawn in colour for each record: at record 3 the first 7 are
  // coloured and the others stay grey.
  static constexpr std::array<int, kTopLevel + 1> kColouredTiles{0, 2, 5, 7, 10, 12};
  const int c = v >= 0 && v <= kTopLevel ? kColouredTiles[static_cast<size_t>(v)] : 0;

  const std::vector<TexturePtr>* images = imageDownloadScript ? &imageDownloadScript->puzzleImageList : nullptr;
  const TexturePtr picture =
      CenterCrop(images && numImagen >= 0 && numImagen < static_cast<int>(images->size())
                     ? (*images)[static_cast<size_t>(numImagen)]
                     : nullptr,
                 boardAspect);
  if (!picture) {
    if (imageDownloadScript && imageDownloadScript->IsUnavailable(numImagen)) {
      // The "picture unavailable" tile: tapping it is asking for that picture again.
      imageDownloadScript->RetryPicture(numImagen);
      return;
    }
    if (imageDownloadScript && imageDownloadScript->IsLetGo(numImagen)) {
      // Let go under the memory budget: read back from the cache off the frame, then shown.
      imageDownloadScript->BringBack(numImagen);
      return;
    }
    Log::Warning("No picture " + std::to_string(numImagen) + " to select");
    return;
  }
  if (imageDownloadScript) imageDownloadScript->PictureShown(numImagen);
  const auto slot = static_cast<size_t>(numImagen);
  // Picture numbers can exceed the number of buttons, so both lists grow together and the slot is
  // valid in either.
  if (slot >= imagenesAColor.size()) {
    imagenesAColor.resize(slot + 1);
    imagenesEnGris.resize(slot + 1);
  }
  // Choosing the same picture again keeps its sprites; the tiles below are still assigned anew,
  // because the record may have risen since.
  if (numImagen != ultimoNumImagen) {
    preselectedPuzzle = numImagen;
    spritePreseleccionado = ConversionRapidaASprite(picture);
    if (!imagenesAColor[slot] || !imagenesEnGris[slot]) {
      // Copies at the size the tiles are shown, not the full picture twice over.
      const TexturePtr small = SizedFor(picture, kSelectionPictureSide);
      imagenesAColor[slot] = ConversionRapidaASprite(small);
      imagenesEnGris[slot] = ConversionRapidaASprite(ConvertToGrayscale(small));
    }
  }
  for (int i = 0; i < static_cast<int>(smallHexOfThumbnail.size()); ++i) {
    if (Image* tile = smallHexOfThumbnail[static_cast<size_t>(i)].Get()) {
      tile->sprite = i < c ? imagenesAColor[slot] : imagenesEnGris[slot];
    }
  }
  ShowPanel(panelSelection);
  ultimoNumImagen = numImagen;
}

SceneObject* ControlUI::PuzzleRoot() const { return newPuzzle.Get(); }

// Shows an advert on every second start: a count of 0 becomes 1 without one, and a count of 1
// shows it and goes back to 0. The count goes into the session so that the rhythm survives a scene
// change. LoadTexture must follow CreatePuzzle, because it paints the pieces that now exist.
void ControlUI::IniciarPuzzle(int dificultadSeleccionada) {
  if (puzzlesCount == 1) {
    if (AdsController* ads = AdsController::instance.Get()) ads->ShowInterstitial();
    puzzlesCount = 0;
  } else {
    ++puzzlesCount;
  }
  ClassicSession::Of(GetWorld()).puzzlesCount = puzzlesCount;
  PlaySound(clickSFX);
  if (!CreatePuzzle(dificultadSeleccionada)) return;
  ShowPanel(panelPreGame);
  LoadTexture();
  EnableBackgroundHelp();
}

// Replaces whatever puzzle is on the table with a fresh clone and returns null when the difficulty
// has no template. By then the old puzzle is already gone, so a failure leaves the table empty.
SceneObject* ControlUI::CreatePuzzle(int difficulty) {
  ultimaDificultadSeleccionada = difficulty;
  // A saved table still waiting belongs to the earlier puzzle. ContinuePuzzle sets its own save
  // after this call for that reason.
  restoring.reset();
  // A puzzle made on the pre-game panel and left there would otherwise stay on the table under
  // the next one (and answer the tag lookups of StartPuzzle).
  if (SceneObject* old = newPuzzle.Get()) {
    old->SetActive(false);
    GetWorld().Destroy(old);
    newPuzzle = nullptr;
  }

  SceneObject* prefab = At(prefabsPuzzle, difficulty);
  if (!prefab) {
    Log::Error("No puzzle template for difficulty " + std::to_string(difficulty));
    return nullptr;
  }
  // The template list and kDifficulties are separate, so the index is clamped again for the second
  // one.
  const Vec3 position = kDifficulties[static_cast<size_t>(ClampDifficulty(difficulty))].playPosition;
  SceneObject* puzzle = GetWorld().Clone(*prefab, position, prefab->GetTransform().Rotation());
  puzzle->SetName(prefab->Name());
  puzzle->SetActive(true);
  newPuzzle = puzzle;
  helpsUsed = 0;
  if (tableCamera) tableCamera->ShowHome();
  return puzzle;
}

// Continues a saved table when there is one that can be laid out, and otherwise falls back to
// choosing a difficulty.
void ControlUI::OpenPicture(int numImagen) {
  if (tableSaver && tableSaver->HasSave(numImagen) && ContinuePuzzle(numImagen)) return;
  SelectImage(numImagen);
}

// First half of continuing: builds the puzzle and leaves the save in restoring. OnUpdate finishes
// the job through RestoreWhenSetUp, once the pieces have recorded their solved layout. False tells
// OpenPicture to show the selection instead.
bool ControlUI::ContinuePuzzle(int numImagen) {
  std::optional<ClassicSave> save = tableSaver ? tableSaver->Load(numImagen) : std::nullopt;
  if (!save) return false;
  const std::vector<TexturePtr>* images = imageDownloadScript ? &imageDownloadScript->puzzleImageList : nullptr;
  // Checked before anything changes, since without a loaded picture the pieces could not be
  // painted.
  if (!images || numImagen < 0 || numImagen >= static_cast<int>(images->size()) ||
      !(*images)[static_cast<size_t>(numImagen)]) {
    return false;
  }
  // Sets preselectedPuzzle and the sprite that LoadTexture and EnableBackgroundHelp read below.
  // The panel it shows stays up until RestoreWhenSetUp switches to play.
  SelectImage(numImagen);
  if (!CreatePuzzle(save->difficulty)) return false;
  LoadTexture();
  EnableBackgroundHelp();
  DisableBGHelp();
  restoring = std::move(save);
  return true;
}

// Called on each update while a save waits. It gives up if the puzzle has gone, and otherwise
// tries again until the root is ready.
void ControlUI::RestoreWhenSetUp() {
  SceneObject* root = newPuzzle.Get();
  auto* attach = root ? root->GetComponent<AttachPieces>() : nullptr;
  if (!attach) {
    restoring.reset();
    return;
  }
  // The root records its solved layout on its first frame; the saved table goes on after that.
  if (attach->puzzleWidth == 0) return;
  // Taken out of the member before it is applied, so a save that does not fit is tried once and
  // not on every frame.
  const ClassicSave save = std::move(*restoring);
  restoring.reset();
  if (!ApplyPhotoTable(*attach, save.table)) {
    Log::Warning("Jigsaw: the saved table does not fit its puzzle; starting it afresh");
    ShowPanel(panelPreGame);
    return;
  }
  auto* move = Object().GetComponent<MovePieces>();
  if (move) {
    move->attachPieces = attach;
    move->zPos = 0;  // the next pick lifts in front of every piece as it lies
  }
  // Undo goes on back through the steps saved with the table (none in older saves).
  if (auto* history = Object().GetComponent<TableHistory>()) history->Resume(save.table.history);
  helpsUsed = save.helpsUsed;
  // Moves the start back by the time already played: at clock 500 with 120 seconds saved, the
  // start becomes 380, and the completion time goes on from 120.
  startingTime = GetWorld().GetTime().time - static_cast<float>(save.elapsed);
  ShowPanel(panelInGame);
  CallLater("EnableControls", 0.5f);
  if (tableSaver) tableSaver->Track(save.picture, save.difficulty);
  // A table saved with nothing left to place has no further move that could trigger the check. It
  // comes last, because completion brings up its own panel, which the in-game panel would
  // otherwise replace.
  if (attach->unplacedPieces.empty()) attach->CheckIfCompleted();
}

// Matches the tiles to the saver's list. A mark is shown only on a tile that already has a sprite,
// so packs not yet filled stay unmarked. The wording is set on the mark and on the texts below it,
// so they agree.
void ControlUI::MarkPuzzlesInProgress() {
  const std::vector<int> inProgress = tableSaver ? tableSaver->InProgress() : std::vector<int>{};
  for (int n = 0; n < static_cast<int>(buttonBorders.size()); ++n) {
    Image* border = buttonBorders[static_cast<size_t>(n)].Get();
    Transform* mark = border ? border->GetTransform().Find("InProgress") : nullptr;
    if (!mark) continue;
    const bool on = std::find(inProgress.begin(), inProgress.end(), n) != inProgress.end() &&
                    At(buttonImages, n) && At(buttonImages, n)->sprite;
    if (on) {
      if (auto* text = mark->Object().GetComponent<Text>()) text->text = TableText("inProgress", "IN PROGRESS");
      for (Text* text : mark->Object().GetComponentsInChildren<Text>(true)) {
        text->text = TableText("inProgress", "IN PROGRESS");
      }
    }
    mark->Object().SetActive(on);
  }
}

// Gives the pieces one shared, cropped picture. Pieces are found by tag, so the puzzle must be on
// the table already; one without a material receives its own. A selection outside the picture list
// leaves them as they are.
void ControlUI::LoadTexture() {
  const std::vector<TexturePtr>* images = imageDownloadScript ? &imageDownloadScript->puzzleImageList : nullptr;
  if (!images || preselectedPuzzle < 0 || preselectedPuzzle >= static_cast<int>(images->size())) return;
  const TexturePtr picture = CenterCrop((*images)[static_cast<size_t>(preselectedPuzzle)], boardAspect);
  for (SceneObject* piece : GetWorld().FindObjectsWithTag("PiezaPuzzle")) {
    auto* renderer = piece->GetComponent<MeshRenderer>();
    if (!renderer) continue;
    if (!renderer->material) renderer->material = std::make_shared<Material>();
    renderer->material->mainTexture = picture;
  }
}

// Sets just the small thumbnail. The guide under the pieces is backgroundHelp, which
// EnableBGHelpAceptado handles.
void ControlUI::EnableBackgroundHelp() {
  if (helpThumbnail) helpThumbnail->sprite = spritePreseleccionado;
}

// Begins play on the puzzle made by CreatePuzzle: scatter the pieces, clear what the last round
// counted, then show the in-game panel. Dragging stays off until EnableControls runs half a second
// later.
void ControlUI::StartPuzzle() {
  auto* move = Object().GetComponent<MovePieces>();
  SceneObject* root = GetWorld().FindWithTag("MatrizPuzzle");
  if (move) move->attachPieces = root ? root->GetComponent<AttachPieces>() : nullptr;
  DisableBGHelp();
  // A daily's scatter is the day's: the same on every machine.
  if (const DailyPuzzle* daily = Daily()) GetWorld().GetRandom().Seed(daily->cutSeed);
  if (newPuzzle) ShufflePieces(newPuzzle.Get());
  if (auto* history = Object().GetComponent<TableHistory>()) history->Clear();
  startingTime = GetWorld().GetTime().time;
  helpsCount = 0;
  lastResult.reset();
  if (move) move->drops = 0;
  ShowPanel(panelInGame);
  // This and the delayed calls below are the four that ShowPanel cancels, so a player who leaves
  // quickly does not get them on another panel.
  CallLater("EnableControls", 0.5f);
  CallLater("TrackStartedPuzzle", 0.5f);
  if (tableCamera && tableCamera->FreeAspect() > kWideWindowAspect) CallLater("SpreadForWindow", 0.5f);
  KeyValueStore* store = StoreOf(GetWorld());
  // The tip comes after 30 seconds, and only for a player who has neither sorted nor dismissed it
  // before. Without a store it counts as not yet seen.
  if ((store ? store->GetInt(kSortUsedKey, 0) : 0) == 0) CallLater("EnableTutorialPopUp", 30);
}

// The state may have changed during the delay, so it is checked again. An open menu keeps dragging
// off, and closing that menu turns it on.
void ControlUI::EnableControls() {
  if (menuInGameEnabled || (panelInGame && !panelInGame->ActiveSelf())) return;
  if (auto* move = Object().GetComponent<MovePieces>()) move->isPuzzlePlaying = true;
}

void ControlUI::VolverAMenu() {
  if (puedeMostrarAnuncioExtra || puedeMostrarAnuncio) ResetAdTimer();
  PlaySound(clickSFX);
  ShowPanel(panelMain);
}

void ControlUI::BackToSelection() {
  RemovePuzzle();
  SelectImage(preselectedPuzzle);
}

void ControlUI::RemovePuzzle() {
  if (SceneObject* puzzle = newPuzzle.Get()) {
    puzzle->SetActive(false);
    GetWorld().Destroy(puzzle);
    newPuzzle = nullptr;
  }
}

// EnableMenuInGame is a toggle, so a choice made in the open menu closes it before the question
// appears.
void ControlUI::VerifyButton(const std::string& opcion) {
  EnableMenuInGame();
  if (opcion == "Menu") SetActive(seguroMenu, true);
}

// Leaving for good: the save is given up first, so that a daily's scene change cannot skip it and
// MarkPuzzlesInProgress no longer finds the picture. Declining only closes the question.
void ControlUI::VolverDesdePuzzle(bool confirmacion) {
  PlaySound(clickSFX);
  if (confirmacion) {
    if (tableSaver) tableSaver->Abandon();
    if (LeaveDaily()) return;
    MarkPuzzlesInProgress();
    if (auto* move = Object().GetComponent<MovePieces>()) move->isPuzzlePlaying = false;
    RemovePuzzle();
    SelectImage(preselectedPuzzle);
  }
  SetActive(seguroMenu, false);
}

// Leaving with the table kept. Leave is called while the puzzle still stands, before a daily
// changes scene and before the pieces are destroyed; the marks are refreshed at the end so the
// tile shows the picture in progress.
void ControlUI::ContinueLater() {
  PlaySound(clickSFX);
  SetActive(seguroMenu, false);
  if (tableSaver) tableSaver->Leave();
  if (LeaveDaily()) return;
  if (auto* move = Object().GetComponent<MovePieces>()) move->isPuzzlePlaying = false;
  if (menuInGameEnabled) EnableMenuInGame();  // closed, for the next puzzle
  if (SceneObject* puzzle = newPuzzle.Get()) {
    puzzle->SetActive(false);
    GetWorld().Destroy(puzzle);
    newPuzzle = nullptr;
  }
  DisableBGHelp();
  if (puedeMostrarAnuncioExtra || puedeMostrarAnuncio) ResetAdTimer();
  ShowPanel(panelMain);
  MarkPuzzlesInProgress();
}

// ---- Helps ----

int ControlUI::UniqueDepthIndex(int n, std::vector<int>& used, Random& random) {
  // Draws a number and, if it is taken, steps upwards and wraps from 0 to -n. With n = 3 and -1
  // and 0 used, a draw of -1 tries 0 and then lands on -3. The range holds n + 1 values, so a list
  // may be used for at most that many draws; beyond it the search would not end. ScatterChildren
  // keeps within this by passing its child count.
  int i = random.Range(-n, 0);
  while (std::find(used.begin(), used.end(), i) != used.end()) i = i + 1 <= 0 ? i + 1 : -n;
  used.push_back(i);
  return i;
}

// Names carry the cell as "_row" then "x" then column. For width 10 and height 8 the parts looked
// for are "_0x", "x0", "x9" and "_7x", so "_7x4" is on the border and "_3x5" is not. A plain
// search suffices because no column number goes beyond width - 1.
bool ControlUI::IsBorderPiece(const std::string& name, int width, int height) {
  const auto has = [&name](const std::string& part) { return name.find(part) != std::string::npos; };
  return has("_0x") || has("x0") || has("x" + std::to_string(width - 1)) || has("_" + std::to_string(height - 1) + "x");
}

// A joined group counts as border only if each of its pieces does, so one inner piece sends it to
// the other side. Children whose names hold no cell are ignored, and a group without pieces is not
// border.
bool ControlUI::IsBorderUnit(const SceneObject& unit, int width, int height) {
  if (unit.Name() != kGroupName) return IsBorderPiece(unit.Name(), width, height);
  bool any = false;
  for (const Transform* member : unit.GetTransform().Children()) {
    if (!PieceCellFromName(member->Object().Name())) continue;
    if (!IsBorderPiece(member->Object().Name(), width, height)) return false;
    any = true;
  }
  return any;
}

// Starts one glide per child, with lerp choosing the target area. The shared used list gives each
// child a depth of its own, index -12 becoming -0.012, so overlapping pieces do not lie in one
// plane. skipPlaced leaves pieces already laid on the board where they are.
void ControlUI::ScatterChildren(SceneObject& root, bool skipPlaced, LerpFn lerp, float speed) {
  std::vector<int> used;
  const Transform& t = root.GetTransform();
  const std::vector<Transform*> children = t.Children();
  for (Transform* child : children) {
    if (skipPlaced && child->Object().CompareTag("PiezaColocada")) continue;
    const int i = UniqueDepthIndex(t.ChildCount(), used, GetWorld().GetRandom());
    StartRoutine((this->*lerp)(&child->Object(), static_cast<float>(i) * 0.001f, speed));
  }
}

// The opening scatter takes the placed pieces too and records no undo step, unlike the sorts.
void ControlUI::ShufflePieces(SceneObject* root) {
  if (!root) return;
  if (auto* move = Object().GetComponent<MovePieces>()) move->zPos = 0;
  ScatterChildren(*root, false, &ControlUI::LerpChild, 2.25f);
  PlaySound(barajarSFX);
}

void ControlUI::SortRemainingPieces() {
  if (auto* move = Object().GetComponent<MovePieces>()) move->zPos = 0;
  if (KeyValueStore* store = StoreOf(GetWorld())) store->SetInt(kSortUsedKey, 1);
  helpsUsed |= kHelpSort;
  // The table is captured before the pieces start to move, so undo leads back to how it lay. The 5
  // must match the glide speed below, from which the undo lock is worked out.
  RecordHelpStep(5);
  if (SceneObject* root = PuzzleRoot()) ScatterChildren(*root, true, &ControlUI::LerpChild, 5);
  PlaySound(barajarSFX);
  ++helpsCount;
}

// Runs at once while the unlock lasts, offers an advert when online, and otherwise asks for a
// connection. The sort itself is done in SortBorderPiecesAccepted.
void ControlUI::SortBorderPieces() {
  if (sortPiecesAlreadyRequested) {
    SortBorderPiecesAccepted();
  } else if (imageDownloadScript && imageDownloadScript->CheckInternet()) {
    OfferRewardedHelp(WaitingHelp::SortBorders);
  } else {
    PlaySound(errorSFX);
    SetActive(connectPopUpInGame, true);
  }
}

void ControlUI::SortBorderPiecesAccepted() {
  if (KeyValueStore* store = StoreOf(GetWorld())) store->SetInt(kSortUsedKey, 1);
  sortPiecesAlreadyRequested = true;
  helpsUsed |= kHelpSortBorders;
  // The unlock lasts 300 seconds from its first use and is not prolonged: started at 100, it ends
  // at 400 even if the sort is used again at 350. A remainder scheduled by RestoreSession counts
  // as pending as well.
  if (!IsCallPending("ReiniciarsortPiecesAlreadyRequested")) {
    CallLater("ReiniciarsortPiecesAlreadyRequested", 300);
    ClassicSession::Of(GetWorld()).sortUnlockedUntil = GetWorld().GetTime().time + 300;
  }
  RecordHelpStep(5);
  if (SceneObject* root = PuzzleRoot()) ScatterChildren(*root, true, &ControlUI::LerpChildBordes, 5);
  PlaySound(barajarSFX);
  ++helpsCount;
  UpdatePauseButtons();
}

void ControlUI::SpreadPieces() {
  SceneObject* root = PuzzleRoot();
  if (!root) return;
  RecordHelpStep(kSpreadSpeed);
  SpreadLoosePieces(*this, *root, tableBoard.Get(), tableCamera.Get(), Object().GetComponent<MovePieces>());
  helpsUsed |= kHelpSpread;
  PlaySound(barajarSFX);
  ++helpsCount;
}

// Brings out loose pieces that are hidden. Nothing is added to helpsUsed or helpsCount here, and
// it does nothing while a piece is held.
void ControlUI::FindPieces() {
  auto* move = Object().GetComponent<MovePieces>();
  if (move) move->PutBackLifted();  // a help moves the table as it lies, a lifted piece back in it
  if (!move || !move->attachPieces || move->isSelected) return;
  auto* history = Object().GetComponent<TableHistory>();
  if (history) history->BeginStep();  // a step only when a hidden piece was moved out
  FindLoosePieces(*this, *move->attachPieces, tableCamera.Get());
  if (history) history->EndStep();
}

// Stores the table for undo ahead of a help, and refuses when the puzzle is already complete. The
// lock lasts 0.5 / glideSpeed plus a margin of 0.1, so a speed of 5 blocks undo for 0.2 seconds.
void ControlUI::RecordHelpStep(float glideSpeed) {
  auto* history = Object().GetComponent<TableHistory>();
  auto* move = Object().GetComponent<MovePieces>();
  if (move) move->PutBackLifted();  // a help moves the table as it lies, a lifted piece back in it
  if (!history || !move || !move->attachPieces || move->attachPieces->completed) return;
  // No undo until the glides have laid the pieces down.
  history->RecordStep(CaptureTable(*move->attachPieces), GetWorld().GetTime().time + 0.5f / glideSpeed + 0.1f);
}

// The place is drawn during this call, not when the glide runs, so the draws follow the order of
// the children. A seeded daily depends on that to get the same scatter each time.
Routine ControlUI::LerpChild(Ref<SceneObject> piece, float depth, float speed) {
  if (!piece) return {};
  Random& random = GetWorld().GetRandom();
  const float x = random.Range(-2.6f, 2.6f);
  const float y = random.Range(5.2f, 5.5f);
  return GlideTo(piece, {x, y, depth}, speed);
}

// Border units go left, x from -2.6 to -1.0, and the others right, from 1.0 to 2.6, which leaves a
// gap between the two heaps.
Routine ControlUI::LerpChildBordes(Ref<SceneObject> pieza, float depth, float velocidadRecogida) {
  if (!pieza) return {};
  Random& random = GetWorld().GetRandom();
  const SceneObject* root = PuzzleRoot();
  const AttachPieces* attach = root ? root->GetComponent<AttachPieces>() : nullptr;
  const PuzzleSize size = attach ? attach->size : PuzzleSize{};
  const bool border = IsBorderUnit(*pieza, size.width, size.height);
  const float x = border ? random.Range(-2.6f, -1.0f) : random.Range(1.0f, 2.6f);
  const float y = random.Range(5.2f, 5.5f);
  return GlideTo(pieza, {x, y, depth}, velocidadRecogida);
}

Routine ControlUI::GlideTo(Ref<SceneObject> piece, Vec3 finalPos, float speed) {
  return jig::GlideTo(GetWorld(), std::move(piece), finalPos, speed);
}

// Switching the guide off needs no unlock. Switching it on goes through the same three cases as
// SortBorderPieces.
void ControlUI::EnableBGHelp() {
  if (helpEnabled) {
    helpEnabled = false;
    if (backgroundHelp) backgroundHelp->sprite = nullptr;
    UpdatePauseButtons();
  } else if (bgHelpAlreadyRequested) {
    PlaySound(clickSFX);
    EnableBGHelpAceptado();
  } else if (imageDownloadScript && imageDownloadScript->CheckInternet()) {
    OfferRewardedHelp(WaitingHelp::Guide);
  } else {
    PlaySound(errorSFX);
    SetActive(connectPopUpInGame, true);
  }
}

void ControlUI::OfferRewardedHelp(WaitingHelp help) {
  const AdsController* ads = AdsController::instance.Get();
  if (ads && ads->IsRewardedReady()) {
    // The sort makes its own sound once granted, so only the guide needs a click here.
    if (help == WaitingHelp::Guide) PlaySound(clickSFX);
    helpWaitingForAdvert = WaitingHelp::None;
    ShowRewardedHelp(help);
    return;
  }
  // The next advert is still loading (one was just watched): say so, as a refused buy does, and
  // show it as soon as it has loaded.
  PlaySound(errorSFX);
  Notices::Of(GetWorld()).PostEachTime(
      TableText("adNotReady", "The video is not ready yet. The help starts as soon as it is."));
  // One help can wait at a time, so a later request replaces this one. OnUpdate shows the advert
  // when it is ready, or drops the wait if the player leaves the puzzle.
  helpWaitingForAdvert = help;
}

void ControlUI::ShowRewardedHelp(WaitingHelp help) {
  AdsController* ads = AdsController::instance.Get();
  if (!ads) return;
  // The reward may arrive after this object is gone, so the callbacks hold a Ref and test it
  // instead of using a bare pointer.
  Ref<ControlUI> self = this;
  if (help == WaitingHelp::SortBorders) {
    ads->ShowRewarded([self] {
      if (self) self->SortBorderPiecesAccepted();
    });
  } else if (help == WaitingHelp::Guide) {
    ads->ShowRewarded([self] {
      if (self) self->EnableBGHelpAceptado();
    });
  }
}

// Works as a toggle, and only switching on counts as a help. The unlock runs 480 seconds from its
// first use and, like the one for sorting, is not extended by later uses.
void ControlUI::EnableBGHelpAceptado() {
  bgHelpAlreadyRequested = true;
  if (!IsCallPending("ReiniciarbgHelpAlreadyRequested")) {
    CallLater("ReiniciarbgHelpAlreadyRequested", 480);
    ClassicSession::Of(GetWorld()).guideUnlockedUntil = GetWorld().GetTime().time + 480;
  }
  helpEnabled = !helpEnabled;
  if (helpEnabled) {
    helpsUsed |= kHelpGuide;
    ++helpsCount;
  }
  if (backgroundHelp) backgroundHelp->sprite = helpEnabled ? spritePreseleccionado : nullptr;
  UpdatePauseButtons();
}

// Hides the guide but leaves the unlock running, so it can be shown again without an advert.
void ControlUI::DisableBGHelp() {
  helpEnabled = false;
  if (backgroundHelp) backgroundHelp->sprite = nullptr;
  UpdatePauseButtons();
}

void ControlUI::ReiniciarsortPiecesAlreadyRequested() {
  sortPiecesAlreadyRequested = false;
  UpdatePauseButtons();
}

// Ends the unlock only: a guide already on the table stays until it is switched off.
void ControlUI::ReiniciarbgHelpAlreadyRequested() {
  bgHelpAlreadyRequested = false;
  UpdatePauseButtons();
}

// Each mark shows while pressing its button would call for an advert. The guide's is also hidden
// while the guide is on, because switching it off is free.
void ControlUI::UpdatePauseButtons() {
  SetActive(tickSort, !sortPiecesAlreadyRequested);
  SetActive(tickGuia, !bgHelpAlreadyRequested && !helpEnabled);
}

// Half a minute has passed since this was scheduled, so play must still be showing with the menu
// closed; otherwise the tip is skipped for this puzzle. Puzzles of kSpreadTipPieces or more get
// the advice to spread, smaller ones the advice to sort.
void ControlUI::EnableTutorialPopUp() {
  if (!panelInGame || !panelInGame->ActiveSelf() || menuInGameEnabled) return;
  if (langManager && langManager->tutorialAlert) {
    const SceneObject* root = PuzzleRoot();
    const AttachPieces* attach = root ? root->GetComponent<AttachPieces>() : nullptr;
    const PuzzleSize size = attach ? attach->size : PuzzleSize{};
    langManager->tutorialAlert->text = size.width * size.height >= kSpreadTipPieces
                                           ? langManager->tutorialSpreadString
                                           : langManager->tutorialSortString;
  }
  SetActive(tutorialAlert, true);
}

// Dismissing the tip stores the same key as using a sort, so it is not scheduled again.
void ControlUI::CloseTutorialAlert() {
  PlaySound(clickSFX);
  if (KeyValueStore* store = StoreOf(GetWorld())) store->SetInt(kSortUsedKey, 1);
  SetActive(tutorialAlert, false);
}

void ControlUI::CloseTutorialAlertAbriendoMenuInGame() {
  CloseTutorialAlert();
  EnableMenuInGame();
}

// Opens or closes the menu, and dragging is always the opposite of it. Callers that need one
// particular state must look at menuInGameEnabled first, as ContinueLater does.
void ControlUI::EnableMenuInGame() {
  PlaySound(desplegarSFX);
  menuInGameEnabled = !menuInGameEnabled;
  if (botonMenuInvisible) botonMenuInvisible->Object().SetActive(menuInGameEnabled);
  if (auto* move = Object().GetComponent<MovePieces>()) move->isPuzzlePlaying = !menuInGameEnabled;
  if (menuInGameEnabled) {
    CancelCall("EnableControls");  // closing the menu switches dragging on itself
    UpdatePauseButtons();
    if (arrowMenuInGame) arrowMenuInGame->GetTransform().SetRotation(Quat::Euler(0, 0, 180));
    if (tutorialAlert && tutorialAlert->ActiveSelf()) CloseTutorialAlert();
  } else if (arrowMenuInGame) {
    arrowMenuInGame->GetTransform().SetRotation(Quat::Identity());
  }
  StartRoutine(SlideMenuInGame(menuInGameEnabled));
}

// Slides between hidden (0) and shown (1) at 5 per second, so in about 0.2 seconds. Halfway, the
// lower offset is -184.5 and the upper -419. The loop ends only once the value has passed its
// limit, and the clamp makes that last step land exactly on the final position.
Routine ControlUI::SlideMenuInGame(bool mostrarMenu) {
  Ref<UiRect> panelRect = panelInGame ? panelInGame->GetComponent<UiRect>() : nullptr;
  const float posShownBottom = 0, posShownTop = -235, posHiddenBottom = -369, posHiddenTop = -603;
  float transition = mostrarMenu ? 0.0f : 1.0f;
  const float transitionSpeed = 5;
  while (transition >= 0 && transition <= 1) {
    const float step = transitionSpeed * GetWorld().GetTime().deltaTime;
    transition += mostrarMenu ? step : -step;
    const float c = std::clamp(transition, 0.0f, 1.0f);
    if (arrowMenuInGame) arrowMenuInGame->anchoredPosition = {0, 15 - 5 * c};
    if (panelRect) {
      panelRect->SetOffsetMin({0, posHiddenBottom + c * (posShownBottom - posHiddenBottom)});
      panelRect->SetOffsetMax({0, posHiddenTop + c * (posShownTop - posHiddenTop)});
    }
    co_await NextFrame{};
  }
  co_await NextFrame{};
}

// ---- Completion and the advert timer ----

void ControlUI::ActivarPanelCompleto() {
  // Also gives up the save, so the finished picture loses its mark when the list is next
  // refreshed.
  if (tableSaver) tableSaver->Abandon();  // finished: nothing left to continue
  if (tableCamera) tableCamera->ShowHome();
  ShowPanel(panelComplete);
  const double elapsed = static_cast<double>(GetWorld().GetTime().time) - startingTime;
  const int t = RoundSeconds(elapsed);
  tiempoEnPuzzle = t;
  const Difficulty& played = kDifficulties[static_cast<size_t>(ClampDifficulty(ultimaDificultadSeleccionada))];
  CompletionCardTexts texts;
  texts.solved = TableText(played.textKey, played.name);
  if (Daily()) texts.solved = TableText("daily", "DAILY") + " " + texts.solved;
  if (Text* reward = completeReward.Get()) {
    reward->text = "+" + std::to_string(dailyCoins);
    // The coin line's parent is switched with it, so an ordinary puzzle shows no reward at all.
    if (Transform* holder = reward->GetTransform().Parent()) holder->Object().SetActive(Daily() != nullptr);
  }
  texts.timeLabel = langManager ? langManager->timerString : "Time";
  texts.bestFormat = TableText("bestTime", "BEST {0}");
  texts.newBest = TableText("newBest", "new best!");
  // lastResult is empty until a solve has been recorded, and the card then gets null in place of a
  // result.
  if (completeInfo) completeInfo->text = CompletionCardText(texts, t, lastResult ? &*lastResult : nullptr);
}

// True means that the menu scene has been asked for and the caller must return without touching
// its own panels.
bool ControlUI::LeaveDaily() {
  if (!Daily()) return false;
  GetWorld().LoadScene(kMenuScene);
  return true;
}

void ControlUI::VolverAMenuTrasCompletar() {
  PlaySound(clickSFX);
  if (LeaveDaily()) return;
  if (auto* move = Object().GetComponent<MovePieces>()) move->isPuzzlePlaying = false;
  if (SceneObject* puzzle = newPuzzle.Get()) {
    puzzle->SetActive(false);
    GetWorld().Destroy(puzzle);
    newPuzzle = nullptr;
  }
  // Refreshes ticks and tiles with the new record, but also brings up the selection panel.
  // ShowPanel(panelMain) has to stay after it for the player to end up on the main panel.
  SelectImage(preselectedPuzzle);
  const int v = CompletionRecord(preselectedPuzzle);
  if (Image* border = At(buttonBorders, preselectedPuzzle)) ShowRecordOn(*border, v);
  // Reaching the top level turns the tile from grey to colour, so its sprite is built again; at
  // lower levels the new border and ticks are enough.
  if (v == kTopLevel && imageDownloadScript) {
    const auto& images = imageDownloadScript->puzzleImageList;
    if (preselectedPuzzle >= 0 && preselectedPuzzle < static_cast<int>(images.size())) {
      TexturaABoton(preselectedPuzzle, images[static_cast<size_t>(preselectedPuzzle)]);
    }
  }
  if (puedeMostrarAnuncioExtra || puedeMostrarAnuncio) ResetAdTimer();
  ShowPanel(panelMain);
  MarkPuzzlesInProgress();
}

void ControlUI::ResetAdTimer() {
  contadorTiempoAnuncio = 0;
  puedeMostrarAnuncio = false;
  puedeMostrarAnuncioExtra = false;
}

}  // namespace jig
