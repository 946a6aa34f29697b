/*
 * Keeps the latest prize document, shows its picture, and opens and closes the popup around it.
 * Prizes arrive through the dispatcher's event and replace model whether or not the popup is open;
 * ShowPrizePopUp just fades the group in with whatever is there. Start makes both subscriptions,
 * for the title text and for the prizes, so it has to run before either can reach the popup.
 */
#include "module/match/ui/PrizePopupView.h"

#include "module/match/data/Config.h"
#include "module/match/data/DataDispatcher.h"
#include "module/match/ui/ImageDownloader.h"
#include "module/match/ui/ServerLoadImage.h"
#include "platform/device/LinkOpener.h"
#include "platform/json/StateWriter.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"

namespace touchline {

void PrizePopupView::Start() {
  platform::Runtime& runtime = GetRuntime();
  if (Config* config = Config::Instance(runtime)) {
    config->ConfigReady.Subscribe(*this, [this] {
      // Looked up again when the event fires, rather than keeping the pointer from Start.
      const Config* current = Config::Instance(GetRuntime());
      platform::Text* text = title.Get();
      if (text != nullptr && current != nullptr && current->ConfigModel) {
        text->AssignText(current->ConfigModel->tarnsPredictor.prizeTitleText);
      }
    });
  }
  if (DataDispatcher* dispatcher = DataDispatcher::Instance(runtime)) {
    dispatcher->UserPrizesModelReceived.Subscribe(
        *this, [this](const UserPrizes& prize) { OnPrizeReceived(prize); });
  } else {
    GetLog().Warning("[PrizePopupView] no DataDispatcher; no prize will show");
  }
}

void PrizePopupView::OnPrizeReceived(const UserPrizes& prize) {
  model = prize;
  if (ImageDownloader* downloader = ImageDownloader::Instance(GetRuntime())) {
    StartTask(downloader->GetTexture2DFromURL(prize.prizeUrl));
  }
  if (ServerLoadImage* image = prizeImage.Get()) image->ImageURL(prize.prizeUrl);
}

void PrizePopupView::ShowPrizePopUp() {
  if (platform::CanvasGroup* group = cg.Get()) fade.Open(*group);
}

void PrizePopupView::HidePrizePopUp() {
  if (platform::CanvasGroup* group = cg.Get()) {
    // The fade can end after the popup is gone, so the step holds a weak reference and checks it.
    // The picture is reset at the end of the fade, which keeps the prize visible while the popup
    // fades.
    auto self = platform::MakeWeak(*this);
    fade.Close(*group).OnComplete([self] {
      PrizePopupView* popup = self.Get();
      if (popup == nullptr || popup->IsDestroyed()) return;
      ServerLoadImage* image = popup->prizeImage.Get();
      auto* picture = image != nullptr ? image->GetComponent<platform::RawImage>() : nullptr;
      if (picture != nullptr) picture->SetTexture(popup->defaultPrizeTex);
    });
  }
  // Raised at once, and also when there is no group to fade.
  PrizePopupHideComplete.Raise();
}

void PrizePopupView::OnClickPrize() {
  if (!model) return;
  const std::string& link = model->prizeClickthroughUrl;
  // A match anywhere in the link counts, so "NOOP-1" opens nothing either.
  if (link.empty() || link.find(NoLink) != std::string::npos) return;
  platform::OpenUrl(GetRuntime(), link);
}

bool PrizePopupView::IsOpen() const {
  const platform::CanvasGroup* group = cg.Get();
  // PopupFade switches this flag before fading, so a popup still fading out already reports
  // closed.
  return group != nullptr && group->Interactable();
}

void PrizePopupView::WriteState(platform::StateWriter& writer) const {
  writer.Field("open", IsOpen());
  const platform::Text* text = title.Get();
  writer.Field("title", text != nullptr ? std::string_view(text->Value()) : "");
  if (model) {
    writer.Field("prizeUrl", model->prizeUrl);
    writer.Field("prizeClickthroughUrl", model->prizeClickthroughUrl);
  } else {
    writer.NullField("prizeUrl");
  }
}

}  // namespace touchline
