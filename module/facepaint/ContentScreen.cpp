/*
 * Lets the fan pick a team for the face paint and go back. The choice lives in the GameManager,
 * not here: a tap writes it there, and ShowChosenTeam reads it back to colour the buttons. The
 * screen also opens without a manager, and then no choice is kept.
 */
#include "module/facepaint/ContentScreen.h"

#include "module/facepaint/GameManager.h"
#include "platform/json/StateWriter.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace touchline::Facepaint {

void ContentScreen::Start() {
  GameManager* manager = GameManager::instance(GetRuntime());
  if (manager == nullptr) {
    GetLog().Warning("[ContentScreen] no GameManager: opened without the loader");
  } else if (splashImage != nullptr && manager->_splash) {
    // Sprite and colour change together, so without a splash picture the image keeps both as they
    // were.
    splashImage->SetSprite(manager->_splash);
    splashImage->SetColor(platform::Color::White());
  }
  for (const TeamButton& team : teamButtons) {
    if (team.button == nullptr) continue;
    // The id is copied into the handler, so a later change to teamButtons does not alter what the
    // tap selects.
    team.button->Clicked.Subscribe(*this, [this, id = team.teamID] { OnClickTeam(id); });
  }
  if (backButton != nullptr) backButton->Clicked.Subscribe(*this, [this] { OnClickBack(); });
  // The manager may already hold a team, so it is marked before the first tap.
  ShowChosenTeam();
}

std::string ContentScreen::ChosenTeam() const {
  const GameManager* manager = GameManager::instance(GetRuntime());
  return manager != nullptr ? manager->GetTeamID() : std::string();
}

void ContentScreen::OnClickTeam(const std::string& teamID) {
  if (GameManager* manager = GameManager::instance(GetRuntime())) manager->SetTeamID(teamID);
  ShowChosenTeam();
}

void ContentScreen::OnClickBack() {
  if (GameManager* manager = GameManager::instance(GetRuntime())) {
    manager->Back();
  } else {
    // With no manager to handle the way back, the screen itself releases the assets and asks the
    // runtime to quit.
    GetRuntime().ReleaseUnreferencedAssets();
    GetRuntime().RequestQuit();
  }
}

void ContentScreen::ShowChosenTeam() {
  const std::string chosen = ChosenTeam();
  for (const TeamButton& team : teamButtons) {
    // The empty test matters for a button without a teamID, which would otherwise look chosen
    // while no team is.
    const bool isChosen = !chosen.empty() && team.teamID == chosen;
    if (team.background != nullptr) team.background->SetColor(isChosen ? chosenColor : idleColor);
    if (team.label != nullptr) team.label->SetColor(isChosen ? chosenTextColor : idleTextColor);
  }
}

void ContentScreen::WriteState(platform::StateWriter& writer) const {
  writer.Field("chosenTeam", ChosenTeam());
  writer.BeginArray("teams");
  for (const TeamButton& team : teamButtons) writer.Element(team.teamID);
  writer.End();
}

}  // namespace touchline::Facepaint
