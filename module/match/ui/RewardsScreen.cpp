/*
 * Shows the two prize pictures and opens the link behind each. SetRewardsModel hands in a model,
 * which is copied so that later taps can find their links; the pictures' visibility follows
 * ShowPrizes separately.
 */
#include "module/match/ui/RewardsScreen.h"

#include <ctime>

#include "module/match/ui/ImageDownloader.h"
#include "module/match/ui/ServerLoadImage.h"
#include "platform/device/LinkOpener.h"
#include "platform/json/StateWriter.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"

namespace touchline {

void RewardsScreen::Start() {
  SetRewardsModel.Subscribe(*this,
                            [this](const RewardsDataModel& model) { OnSetRewardsModel(model); });
  const std::tm local = GetRuntime().GetWallClock().LocalTime();
  char date[16];
  // With a four-digit year, ten characters and the terminator fit the 16 bytes. The date is taken
  // once here, so it does not move on at midnight.
  std::strftime(date, sizeof date, "%Y-%m-%d", &local);
  dateToday = date;
}

void RewardsScreen::FixedUpdate() {
  for (const auto& prize : {grandPrize, regularPrize}) {
    // Reapplied every physics step, so a change to ShowPrizes takes effect at the next one.
    if (ServerLoadImage* image = prize.Get()) image->GetObject().SetActive(ShowPrizes);
  }
}

void RewardsScreen::OnSetRewardsModel(const RewardsDataModel& model) {
  currentModel = model;
  if (ServerLoadImage* image = grandPrize.Get()) image->ImageURL(model.GrandPrize);
  if (ServerLoadImage* image = regularPrize.Get()) image->ImageURL(model.RegularPrize);
  if (ImageDownloader* downloader = ImageDownloader::Instance(GetRuntime())) {
    StartTask(downloader->GetTexture2DFromURL(model.GrandPrize));
    StartTask(downloader->GetTexture2DFromURL(model.RegularPrize));
  }
}

void RewardsScreen::OnClickGrandPrize() {
  if (currentModel) OpenLink(currentModel->grandPrizeUrl);
}

void RewardsScreen::OnClickRegularPrize() {
  if (currentModel) OpenLink(currentModel->regularPrizeUrl);
}

void RewardsScreen::OpenLink(const std::string& url) {
  // A prize without a link ignores the tap.
  if (!url.empty()) platform::OpenUrl(GetRuntime(), url);
}

void RewardsScreen::WriteState(platform::StateWriter& state) const {
  state.Field("ShowPrizes", ShowPrizes);
  state.Field("dateToday", dateToday);
}

}  // namespace touchline
