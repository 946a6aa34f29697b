/*
 * Fits a downloaded picture over the whole screen by comparing its width-to-height ratio with the
 * screen's, once for each onImageSet event.
 */
#include "module/portal/CustomUI.h"

#include "module/portal/ServerLoadImage.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"

namespace touchline::ARPortalSubmodule {

void CustomUI::Start() {
  if (serverLoadedImage == nullptr) {
    GetLog().Warning("[CustomUI] no picture to fit on " + GetObject().Name());
    return;
  }
  serverLoadedImage->onImageSet.Subscribe(*this, [this] { Fit(); });
}

void CustomUI::Fit() {
  if (rectTransform == nullptr || targetImage == nullptr || fitter == nullptr) return;
  const auto& texture = targetImage->Texture();
  const platform::Screen& screen = GetRuntime().GetScreen();
  // Both heights are divisors below, so a missing or empty texture leaves the layout as it was.
  if (!texture || texture->Height() <= 0 || screen.height <= 0) return;
  const float screenRatio = static_cast<float>(screen.width) / static_cast<float>(screen.height);
  const float pictureRatio =
      static_cast<float>(texture->Width()) / static_cast<float>(texture->Height());
  // A 1000 by 1000 picture (ratio 1) on a 1080 by 1920 screen (0.5625) takes this branch: its
  // height becomes 1920, its width also 1920, and 420 is cut off on either side.
  if (pictureRatio > screenRatio) {
    fitter->SetMode(platform::AspectMode::HeightControlsWidth);
    rectTransform->SetAnchors({0.5f, 0}, {0.5f, 1});
  } else {
    fitter->SetMode(platform::AspectMode::WidthControlsHeight);
    rectTransform->SetAnchors({0, 0.5f}, {1, 0.5f});
  }
  fitter->SetAspectRatio(pictureRatio);
  // Zero offsets make the stretched axis meet both edges of the parent.
  rectTransform->SetOffsetMin({0, 0});
  rectTransform->SetOffsetMax({0, 0});
  rectTransform->SetAnchoredPosition({0, 0});
}

}  // namespace touchline::ARPortalSubmodule
