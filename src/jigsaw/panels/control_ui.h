// ControlUI: the classic jigsaw's panel controller on the object "Controller". It moves between the
// main panel (the pack list), the selection panel, the pre-game, in-game and completion panels; puts
// each received picture on its button (grey until solved at the top difficulty), creates the chosen
// difficulty's puzzle from its template, scatters and sorts its pieces, runs the two advert-locked
// helps, the in-game menu, the tutorial alert and the completion text. The scene builder wires it.
#pragma once
#include <array>
#include <optional>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "jigsaw/packs/download_failure.h"
#include "jigsaw/packs/pack_host.h"
#include "jigsaw/photo/photo_save_store.h"
#include "jigsaw/table/difficulty.h"
#include "jigsaw/table/table_host.h"
#include "shared/daily_puzzle.h"
#include "shared/play_stats.h"

namespace jig {

class AttachPieces;
class AudioSource;
class Button;
class ClassicTableSaver;
class Image;
class ImageDownloadScript;
class LanguageManager;
class MovePieces;
class Random;
class SceneObject;
class ScrollView;
class SpriteRenderer;
class TableCamera;
class Text;
class Transform;
class UiRect;

class ControlUI final : public TableHost, public PackHost {
  JIG_COMPONENT(ControlUI)

 public:
  void Describe(Inspector& in) override;
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

  // The table's host: the fix sounds, the selected picture's record and the completion panel.
  AudioSource* JoinSound() const override;
  AudioSource* PlaceSound() const override;
  AudioSource* CompleteSound() const override;
  std::optional<int> RecordedPicture() const override;
  void PuzzleCompleted(AttachPieces& puzzle) override;

  // The downloader's host: the pack list and its buttons.
  int PacksShown() const override { return packsCargados; }
  int FirstPictureOfNextPack() const override { return posicionPrimero; }
  void PictureArrived(int n, TexturePtr picture) override { TexturaABoton(n, std::move(picture)); }
  void PackArrived() override { ActivarAnimBoton(); }
  void PackFailed(DownloadFailure failure) override { ErrorWhileDownloading(failure); }
  void PictureUnavailable(int n) override { ShowUnavailablePicture(n); }
  void PictureBack(int n) override { ShowSelection(n); }
  void DownloadProblem(DownloadFailure failure) override { ReportDownloadProblem(failure); }
  std::vector<TexturePtr>& GreyPictures() override { return grayscalePuzzleImages; }

  // References taken at start-up.
  Ref<ImageDownloadScript> imageDownloadScript;
  Ref<LanguageManager> langManager;
  Ref<ScrollView> panelScrollComponent;

  // Panels.
  Ref<SceneObject> panelMain, panelSelection, panelPreGame, panelInGame, panelComplete;

  // Pack list.
  std::vector<Ref<SceneObject>> buttonsPack;
  std::vector<Ref<SceneObject>> continueButton;
  Ref<Button> playButton;
  Ref<UiRect> panelScroll;
  int packsCargados = 0;
  int posicionPrimero = 0;
  bool cargandoNuevoPack = false;
  bool mensajeCheckeoWifi = false;
  // Before the first pack opens: its pictures, greyed, where it will open (hidden once it has).
  Ref<SceneObject> packPreview;
  std::vector<Ref<Image>> previewImages;
  // The "show all" buttons beside each pack's load button: built-in pictures only.
  std::vector<Ref<SceneObject>> showAllButtons;
  bool openingAllPacks = false;

  // Image buttons.
  std::vector<Ref<Image>> buttonImages;
  std::vector<Ref<Image>> buttonBorders;
  std::vector<TexturePtr> grayscalePuzzleImages;
  std::array<Color, kTopLevel + 1> difficultyColors{};  // by completion level

  // Selection and puzzle.
  std::vector<Ref<Image>> smallHexOfThumbnail;
  std::vector<Ref<Image>> difficultyTick;
  int preselectedPuzzle = 0;
  int ultimoNumImagen = -1;
  SpritePtr spritePreseleccionado;
  std::vector<SpritePtr> imagenesAColor, imagenesEnGris;
  int ultimaDificultadSeleccionada = 0;
  // One template per difficulty (kDifficulties): hidden template objects cloned by IniciarPuzzle.
  std::vector<Ref<SceneObject>> prefabsPuzzle;
  Ref<SceneObject> newPuzzle;
  // The table's view: back to its home view for each new puzzle and for the completion panel.
  Ref<TableCamera> tableCamera;
  Ref<SceneObject> tableBoard;  // what SPREAD keeps clear of
  // The board's width / height: pictures are centre-cropped to it for buttons, preview and pieces
  // (0: shown as they come).
  float boardAspect = 0;
  Ref<Image> helpThumbnail;
  float startingTime = 0;
  // The puzzle in progress is kept here (set up at start-up from the same object).
  Ref<ClassicTableSaver> tableSaver;
  int helpsUsed = 0;  // ClassicHelp bits of the puzzle on the table
  int puzzlesCount = 0;

  // Pop-ups.
  Ref<SceneObject> downloadPopUp, connectPopUp, connectPopUpInGame, tutorialAlert, seguroMenu;

  // Sound sources.
  Ref<AudioSource> clickSFX, errorSFX, desplegarSFX, barajarSFX, completeSFX, fixFondoSFX, fixGrupoSFX;

  // Helps, in-game menu, completion and the advert timer.
  bool sortPiecesAlreadyRequested = false;
  bool bgHelpAlreadyRequested = false;
  bool helpEnabled = false;
  Ref<SpriteRenderer> backgroundHelp;
  Ref<SceneObject> tickSort, tickGuia;
  bool menuInGameEnabled = false;
  Ref<UiRect> arrowMenuInGame;
  Ref<Button> botonMenuInvisible;
  Ref<Text> completeInfo;
  int tiempoEnPuzzle = 0;
  // How many helps the puzzle being played has used (sort, borders, spread, the picture behind the
  // board), and what its completion recorded in the statistics (its personal best); both cleared at
  // the start.
  int helpsCount = 0;
  std::optional<PlayResult> lastResult;
  // A daily puzzle solved here (DailyPlay): what the rest of the game owes it (its coins, its mark
  // in the calendar), given by the scene; the statistics are counted here on the daily line.
  std::function<int(const DailyPuzzle&)> onDailySolved;
  // The daily puzzle in play here, if any.
  const DailyPuzzle* Daily() const;
  int dailyCoins = 0;  // what the last solved daily paid
  float contadorTiempoAnuncio = 0;
  float tiempoParaAnuncio = 480;
  bool puedeMostrarAnuncio = false;
  bool puedeMostrarAnuncioExtra = false;
  // A help tapped while its rewarded advert was still loading: it is shown once the advert is
  // ready, as long as the puzzle is still being played.
  enum class WaitingHelp { None, SortBorders, Guide };
  WaitingHelp helpWaitingForAdvert = WaitingHelp::None;
  // The tile of unavailable pictures, made on first use.
  TexturePtr unavailableTile;

  // Panels and packs.
  void ShowPanel(SceneObject* panel);
  void LoadMorePuzzles();
  // Built-in pictures: one press opens every pack still closed, one after another.
  void ShowAllPacks();
  void AcceptWifiDownload();
  void DeclineWifiDownload();
  void CloseConnectPopUp();
  void ErrorWhileDownloading();
  // The same, with the pop-up saying what went wrong ("no connection" only for a connection error).
  void ErrorWhileDownloading(DownloadFailure failure);
  // A download problem that did not stop the load (a pack loaded without some of its pictures, a
  // tile's retry that failed): the error sound and the pop-up with its reason.
  void ReportDownloadProblem(DownloadFailure failure);
  // Picture n will not come for now: its button shows the "picture unavailable" tile; tapping it
  // tries that picture again.
  void ShowUnavailablePicture(int n);
  void ActivarAnimBoton();
  void MostrarNuevoPack();
  void AjustarNuevoPack();
  void AjustarLimitesScrollVertical();
  void ReturnPlayButton();

  // Button pictures.
  void TexturaABoton(int numeroBoton, TexturePtr imagenTex);
  void TextureToButtonDirect(int buttonNum, TexturePtr imageTex);
  SpritePtr ConvertirASprite(int numeroBoton, TexturePtr imagenTex);
  static TexturePtr ConvertToGrayscale(const TexturePtr& imagenTex2D);
  static SpritePtr ConversionRapidaASprite(TexturePtr imagenTex);

  // Selection and play.
  void SelectImage(int numImagen);
  // The selection panel for picture n (SelectImage without its click).
  void ShowSelection(int numImagen);
  int CargarSaveDificultades(int numImagen);
  void IniciarPuzzle(int dificultadSeleccionada);
  void LoadTexture();
  void EnableBackgroundHelp();
  void StartPuzzle();
  void EnableControls();
  void VolverAMenu();
  // Back from the pre-game panel: the puzzle made for it goes, and the difficulty choice returns.
  void BackToSelection();
  void VerifyButton(const std::string& opcion);
  // The leave pop-up: true abandons the puzzle (its save removed), false stays in play.
  void VolverDesdePuzzle(bool confirmacion);
  // The leave pop-up's "continue later": the table is kept and the pack list shows it in progress.
  void ContinueLater();
  // A daily puzzle is a visit of its own: leaving it, finished or not, goes back to the main menu.
  // False when no daily is in play.
  bool LeaveDaily();
  // A picture's button: its puzzle in progress where it was, else the difficulty selection.
  void OpenPicture(int numImagen);
  // Puts picture n's saved puzzle back on the table and into play; false when there is none to continue.
  bool ContinuePuzzle(int numImagen);
  // Shows the "in progress" mark on the buttons of the pictures with a saved puzzle.
  void MarkPuzzlesInProgress();

  // Helps.
  void ShufflePieces(SceneObject* root);
  void SortRemainingPieces();
  void SortBorderPieces();
  void SortBorderPiecesAccepted();
  // SPREAD: free, at any time in play.
  void SpreadPieces();
  // FIND: pulses the loose pieces, brings hidden ones out, frames the last few.
  void FindPieces();
  // A help is one step of the table's history, from the table as it is before its glides.
  void RecordHelpStep(float glideSpeed);
  // The 30 s tip names SPREAD from this many pieces.
  static constexpr int kSpreadTipPieces = 70;
  // A window wider than this (free width / height) spreads the pieces for its shape once the start
  // scatter has landed: the strip above the board would leave its sides empty.
  static constexpr float kWideWindowAspect = 0.75f;
  Routine LerpChild(Ref<SceneObject> piece, float depth, float speed);
  Routine LerpChildBordes(Ref<SceneObject> pieza, float depth, float velocidadRecogida);
  // Moves the piece from where it is to finalPos over 0.5 / speed seconds (linearly, as the sorts do).
  Routine GlideTo(Ref<SceneObject> piece, Vec3 finalPos, float speed);
  void EnableBGHelp();
  void EnableBGHelpAceptado();
  void DisableBGHelp();
  void ReiniciarsortPiecesAlreadyRequested();
  void ReiniciarbgHelpAlreadyRequested();
  void UpdatePauseButtons();
  void EnableTutorialPopUp();
  void CloseTutorialAlert();
  void CloseTutorialAlertAbriendoMenuInGame();
  void EnableMenuInGame();
  Routine SlideMenuInGame(bool mostrarMenu);

  // Completion and the advert timer.
  void ActivarPanelCompleto();
  void VolverAMenuTrasCompletar();
  void ResetAdTimer();
  void ShowAd() {}
  void ShowRewardedAdExtra() {}
  void HandleShowResultExtra() {}
  void ShowRewardedAdSortPieces() {}
  void HandleShowResultSepararPiezas() { SortBorderPiecesAccepted(); }
  void ShowRewardedAdMostrarBG() { EnableBGHelpAceptado(); }
  void HandleShowResultMostrarBG() { EnableBGHelpAceptado(); }

  // The image indices of pack number packIndex + 1 (0-based pack index): 0..3, then five a pack.
  static std::vector<int> PackImageIndices(int packIndex);
  // The completion record of image n ("puzzleCompleto" + n).
  int CompletionRecord(int n) const;

  // Draws i from -n..-1 and steps past used values; the depth index of one moved child.
  static int UniqueDepthIndex(int n, std::vector<int>& used, Random& random);
  using LerpFn = Routine (ControlUI::*)(Ref<SceneObject>, float, float);
  // Starts `lerp` on every child of `root` (placed ones left where they are with skipPlaced), each
  // towards a depth of its own.
  void ScatterChildren(SceneObject& root, bool skipPlaced, LerpFn lerp, float speed);
  // Whether a child named `name` is a border piece of a W x H puzzle.
  static bool IsBorderPiece(const std::string& name, int width, int height);
  // A loose piece, or a group all of whose pieces are border pieces.
  static bool IsBorderUnit(const SceneObject& unit, int width, int height);

 private:
  void RemovePuzzle();
  // The wifi answer, the advert count and the bought helps of earlier visits (ClassicSession).
  void RestoreSession();
  // Fills the preview of the first pack with the pictures at hand: the built-in ones, or those an
  // earlier run cached; a picture not at hand leaves its tile empty.
  void ShowPackPreview();
  // The loaded pack list, kept in the session and shown again on the next visit (after the
  // downloader's start, which resets its own lists).
  void RememberPacks();
  void RestorePacks();
  bool packsToRestore = false;
  void StartLoadingLook(SceneObject* button);
  void RestoreLoadButton(SceneObject* button);
  // The load under way is given up: the flag cleared and the button that started it restored.
  void AbandonPackLoad();
  // The load the player's press (or "show all") asks for, without the press's click.
  void RequestNextPack();
  // The pack opened last comes into view: the list glides to its first row.
  void ScrollToNewPack();
  // Whether a closed pack is left to open.
  bool MorePacksToOpen() const;
  void PlaySound(const Ref<AudioSource>& source) const;
  // The connection pop-up's message, set for the failure it reports.
  void SetConnectMessage(DownloadFailure failure);
  std::string TableText(std::string_view key, std::string_view fallback) const;
  // Whether every picture pack n holds (up to the stored picture count) is cached.
  bool PackCached(int n) const;
  // The rewarded help `help`: its advert now, or the toast and a wait until the advert has loaded.
  void OfferRewardedHelp(WaitingHelp help);
  void ShowRewardedHelp(WaitingHelp help);
  SceneObject* PuzzleRoot() const;
  // The difficulty's template cloned onto the table (the one there before removed).
  SceneObject* CreatePuzzle(int difficulty);
  // A picture button's record: its border's colour and, when the scene gave it a "Ticks" row, one
  // tick shown per difficulty solved.
  void ShowRecordOn(Image& border, int record);
  // A continued puzzle waits for its root's set-up before its table goes back.
  void RestoreWhenSetUp();
  std::optional<ClassicSave> restoring;
};

}  // namespace jig
