/*
 * Gives the control component its method bodies: Describe hands two fields to the inspector, and
 * the others return at once without acting on anything. Where a result is required it is a neutral
 * one: a null pointer, 0, false, or an empty string or list. Apart from those two fields no member
 * is read or changed here, so the order of calls has no effect.
 */
#include "jigsaw/control_ui.h"

#include "engine/audio/audio_source.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace jig {

void ControlUI::Describe(Inspector& in) {
  in.Field("preselectedPuzzle", preselectedPuzzle);
  in.Field("newPuzzle", newPuzzle);
}
// Creating, starting and updating leave the component's state as it was, so it has no work of its
// own per frame.
void ControlUI::OnCreate() {}
void ControlUI::OnStart() {}
void ControlUI::OnUpdate() {}
void ControlUI::ShowPanel(SceneObject*) {}
void ControlUI::LoadMorePuzzles() {}
void ControlUI::AcceptWifiDownload() {}
void ControlUI::DeclineWifiDownload() {}
void ControlUI::CloseConnectPopUp() {}
void ControlUI::ErrorWhileDownloading() {}
void ControlUI::ActivarAnimBoton() {}
void ControlUI::MostrarNuevoPack() {}
void ControlUI::AjustarNuevoPack() {}
void ControlUI::AjustarLimitesScrollVertical() {}
void ControlUI::ReturnPlayButton() {}
void ControlUI::TexturaABoton(int, TexturePtr) {}
void ControlUI::TextureToButtonDirect(int, TexturePtr) {}
// The texture and sprite conversions give null for a valid texture too, so a caller must test the
// result before using it.
SpritePtr ControlUI::ConvertirASprite(int, TexturePtr) { return nullptr; }
TexturePtr ControlUI::ConvertToGrayscale(const TexturePtr&) { return nullptr; }
SpritePtr ControlUI::ConversionRapidaASprite(TexturePtr) { return nullptr; }
void ControlUI::SelectImage(int) {}
int ControlUI::CargarSaveDificultades(int) { return 0; }
void ControlUI::IniciarPuzzle(int) {}
void ControlUI::LoadTexture() {}
void ControlUI::EnableBackgroundHelp() {}
void ControlUI::StartPuzzle() {}
void ControlUI::EnableControls() {}
void ControlUI::VolverAMenu() {}
void ControlUI::VerifyButton(const std::string&) {}
void ControlUI::VolverDesdePuzzle(bool) {}
void ControlUI::ShufflePieces(SceneObject*) {}
void ControlUI::SortRemainingPieces() {}
void ControlUI::SortBorderPieces() {}
void ControlUI::SortBorderPiecesAccepted() {}
// The co_return is what makes this a coroutine; without it the body would run off its end without
// returning a Routine. Once run, it completes without suspending in between.
Routine ControlUI::LerpChild(Ref<SceneObject>, float, float) { co_return; }
Routine ControlUI::LerpChildBordes(Ref<SceneObject>, float, float) { co_return; }
void ControlUI::EnableBGHelp() {}
void ControlUI::EnableBGHelpAceptado() {}
void ControlUI::DisableBGHelp() {}
void ControlUI::ReiniciarsortPiecesAlreadyRequested() {}
void ControlUI::ReiniciarbgHelpAlreadyRequested() {}
void ControlUI::UpdatePauseButtons() {}
void ControlUI::EnableTutorialPopUp() {}
void ControlUI::CloseTutorialAlert() {}
void ControlUI::CloseTutorialAlertAbriendoMenuInGame() {}
void ControlUI::EnableMenuInGame() {}
Routine ControlUI::SlideMenuInGame(bool) { co_return; }
void ControlUI::ActivarPanelCompleto() {}
void ControlUI::VolverAMenuTrasCompletar() {}
void ControlUI::ResetAdTimer() {}
std::string ControlUI::FormatTiempo(int) { return {}; }
// Empty for every argument, so a loop over the result runs zero times.
std::vector<int> ControlUI::PackImageIndices(int) { return {}; }
int ControlUI::CompletionRecord(int) const { return 0; }
// The vector comes by reference but is left as it was, and the result is 0 whatever it holds.
int ControlUI::UniqueDepthIndex(int, std::vector<int>&) { return 0; }
bool ControlUI::IsBorderPiece(const std::string&, int, int) { return false; }
void ControlUI::StartLoadingLook(SceneObject*) {}
void ControlUI::RestoreLoadButton(SceneObject*) {}
void ControlUI::PlaySound(const Ref<AudioSource>&) const {}
// Null on every call, so check before dereferencing.
SceneObject* ControlUI::PuzzleRoot() const { return nullptr; }

}  // namespace jig
