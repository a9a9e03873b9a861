// ControlUI: the classic jigsaw's panel controller on the object "Controller". It moves between the
// main panel (the pack list), the selection panel, the pre-game, in-game and completion panels; puts
// each received picture on its button (grey until solved at the top difficulty), creates the chosen
// difficulty's puzzle from its template, scatters and sorts its pieces, runs the two advert-locked
// helps, the in-game menu, the tutorial alert and the completion text. The scene builder wires it.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace jig {

class Translations;

class AudioSource;
class Button;
class Image;
class ImageDownloadScript;
class LanguageManager;
class MovePieces;
class Random;
class SceneObject;
class ScrollView;
class SpriteRenderer;
class Text;
class Transform;
class UiRect;

class ControlUI final : public Component {
  JIG_COMPONENT(ControlUI)

 public:
  void Describe(Inspector& in) override;
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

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

  // Image buttons.
  std::vector<Ref<Image>> buttonImages;
  std::vector<Ref<Image>> buttonBorders;
  std::vector<TexturePtr> grayscalePuzzleImages;
  std::array<Color, 6> difficultyColors{};

  // Selection and puzzle.
  std::vector<Ref<Image>> smallHexOfThumbnail;
  std::vector<Ref<Image>> difficultyTick;
  int preselectedPuzzle = 0;
  int ultimoNumImagen = -1;
  SpritePtr spritePreseleccionado;
  std::vector<SpritePtr> imagenesAColor, imagenesEnGris;
  int ultimaDificultadSeleccionada = 0;
  // One template per difficulty 0..4: hidden template objects cloned by IniciarPuzzle.
  std::vector<Ref<SceneObject>> prefabsPuzzle;
  Ref<SceneObject> newPuzzle;
  Ref<Image> helpThumbnail;
  float startingTime = 0;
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
  float contadorTiempoAnuncio = 0;
  float tiempoParaAnuncio = 480;
  bool puedeMostrarAnuncio = false;
  bool puedeMostrarAnuncioExtra = false;

  // Panels and packs.
  void ShowPanel(SceneObject* panel);
  void LoadMorePuzzles();
  void AcceptWifiDownload();
  void DeclineWifiDownload();
  void CloseConnectPopUp();
  void ErrorWhileDownloading();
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
  int CargarSaveDificultades(int numImagen);
  void IniciarPuzzle(int dificultadSeleccionada);
  void LoadTexture();
  void EnableBackgroundHelp();
  void StartPuzzle();
  void EnableControls();
  void VolverAMenu();
  void VerifyButton(const std::string& opcion);
  void VolverDesdePuzzle(bool confirmacion);

  // Helps.
  void ShufflePieces(SceneObject* root);
  void SortRemainingPieces();
  void SortBorderPieces();
  void SortBorderPiecesAccepted();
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

  // The completion time text for t whole seconds: "07s", "1:15m", "1:02:05".
  static std::string FormatTiempo(int t);
  // FormatTiempo's parts in the player's language: its units and their order come from the table.
  static std::string FormatDuration(const Translations& tr, int t);
  // Elapsed seconds to the nearest whole second, an exact half going to the even neighbour.
  static int RoundSeconds(double seconds);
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

 private:
  void StartLoadingLook(SceneObject* button);
  void RestoreLoadButton(SceneObject* button);
  // The load under way is given up: the flag cleared and the button that started it restored.
  void AbandonPackLoad();
  void PlaySound(const Ref<AudioSource>& source) const;
  SceneObject* PuzzleRoot() const;
};

}  // namespace jig
