#include "sdk/BannerView.h"

#include "sdk/Backends.h"

namespace stampede::sdk {

BannerView::BannerView(const std::string& adUnitId, AdSize size, AdPosition position)
    : handle_(admobBackend().createBanner(*this, adUnitId, size, position)) {}

BannerView::~BannerView() = default;

void BannerView::LoadAd(const AdRequest&) { handle_->load(); }
void BannerView::Show() { handle_->show(); }
void BannerView::Hide() { handle_->hide(); }
void BannerView::SetPosition(AdPosition position) { handle_->setPosition(position); }
void BannerView::Destroy() { handle_->destroy(); }

const std::string& BannerView::GetAdUnitID() const { return handle_->unit(); }
AdSize BannerView::GetSize() const { return handle_->size(); }
AdPosition BannerView::GetPosition() const { return handle_->position(); }
bool BannerView::IsVisible() const { return handle_->visible(); }
ResponseInfo BannerView::GetResponseInfo() const { return handle_->responseInfo(); }

}  // namespace stampede::sdk
