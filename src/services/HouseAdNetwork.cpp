/*
 * Plays adverts from a fixed table in nodes of the scene. An advert is made by Create, given a
 * creative by Load and put on screen by Show; a successful Load makes no callback, so callers ask
 * IsLoaded. Initialize has to come before Show, since it finds the nodes that Show fills. Banners
 * only set text, while a full-screen advert holds showing_, and Update runs its countdown until
 * PressButton closes it.
 */
#include "services/HouseAdNetwork.h"

#include <cmath>

#include "engine/scene/Label.h"

namespace qv {

namespace {

// The game's own tips and features.
// Bodies are two short lines; the banner shows the title with its tagline.
struct Creative {
    const char* title;
    const char* tagline;
    const char* body;
};
constexpr Creative Creatives[] = {
    {"Slide the lanes", "tiles come back round",
     "Drag along a row of tiles:\nwhat leaves one end comes back."},
    {"Wildcards", "they match every colour",
     "A wildcard slice fits any colour.\nSave it for the tile that needs it."},
    {"Tools", "reveal, rotate, paint", "Reveal, rotate and paint open\nat levels 26, 36 and 46."},
    {"Undo", "take a merge back", "A merge that went wrong?\nUndo takes it back for a few coins."},
    {"500 levels", "37 packs to finish",
     "37 packs, four colour themes,\na gift at the end of every pack."},
    {"Daily gift", "come back tomorrow", "Come back tomorrow:\nfour boxes, one of them is yours."},
};
constexpr int CreativeCount = static_cast<int>(sizeof Creatives / sizeof Creatives[0]);

constexpr const char* BannerPath = "HUDRoot/AdRoot/BannerStrip";
constexpr const char* FullPath = "HUDRoot/AdRoot/AdFull";

}  // namespace

std::optional<HouseAdNetwork::Fill> HouseAdNetwork::ParseFill(std::string_view Name) {
    if (Name == "house") return Fill::House;
    if (Name == "nofill") return Fill::NoFill;
    if (Name == "offline") return Fill::Offline;
    return std::nullopt;
}

// The pointers are borrowed from the scene and stay null for a node that is not found, so each use
// tests them first.
void HouseAdNetwork::FindNodes() {
    banner_ = scene_.Find(BannerPath);
    full_ = scene_.Find(FullPath);
    close_ = full_ ? full_->Find("BtnAdClose") : nullptr;
}

void HouseAdNetwork::Initialize(std::function<void()> done) {
    FindNodes();
    if (done) done();
}

HouseAdNetwork::Ad* HouseAdNetwork::Find(AdId id) {
    const auto it = ads_.find(id);
    return it == ads_.end() ? nullptr : &it->second;
}

const HouseAdNetwork::Ad* HouseAdNetwork::Find(AdId id) const {
    const auto it = ads_.find(id);
    return it == ads_.end() ? nullptr : &it->second;
}

// Ids count up from 1 and are not reused, so -1 in showing_ can never name an advert. The unit id
// plays no part here.
AdService::AdId HouseAdNetwork::Create(AdUnitKind Kind, const std::string&, AdHandlers Handlers) {
    const AdId id = nextId_++;
    ads_.emplace(id, Ad{Kind, std::move(Handlers)});
    return id;
}

void HouseAdNetwork::Load(AdId id, const AdRequest& Request) {
    Ad* ad = Find(id);
    if (!ad) return;
    ad->lastRequest = Request;
    ad->loaded = fill_ == Fill::House;
    if (ad->loaded) {
        // The rotation is shared by all adverts: with six creatives, seven successful loads give 0
        // to 5 and then 0 again. A failed load does not advance it.
        ad->creative = nextCreative_;
        nextCreative_ = (nextCreative_ + 1) % CreativeCount;
        return;
    }
    const std::string why = fill_ == Fill::Offline ? "Network error: the house network is offline"
                                                   : "No fill: no house advert to show";
    // Called before Load returns, so a handler that loads again at once re-enters this method.
    if (ad->handlers.LoadFailed) ad->handlers.LoadFailed(why);
}

bool HouseAdNetwork::IsLoaded(AdId id) const {
    const Ad* ad = Find(id);
    return ad && ad->loaded;
}

void HouseAdNetwork::SetText(const char* path, const std::string& text) {
    if (!full_) return;
    if (Node* n = full_->Find(path); n && n->label) n->label.Edit().text = text;
}

void HouseAdNetwork::Show(AdId id) {
    Ad* ad = Find(id);
    if (!ad) return;
    const Creative& c = Creatives[ad->creative];
    if (ad->kind == AdUnitKind::Banner) {
        if (!banner_) return;
        banner_->SetActive(true);
        if (Node* t = banner_->Find("TextBanner"); t && t->label)
            t->label.Edit().text = std::string(c.title) + " - " + c.tagline;
        return;
    }
    // One full-screen advert at a time: a second Show is ignored, without a callback, until the
    // first is closed or released.
    if (!full_ || showing_ >= 0) return;
    ad->loaded = false;  // an advert is shown once
    showing_ = id;
    rewardEarned_ = false;
    countdown_ = ad->kind == AdUnitKind::Rewarded ? RewardCountdown : InterCountdown;
    SetText("Panel/TextAdTitle", c.title);
    SetText("Panel/TextAdBody", c.body);
    full_->SetActive(true);
    // A rewarded advert may always be left, without its reward; an interstitial only after
    // its countdown.
    if (close_) close_->SetActive(ad->kind == AdUnitKind::Rewarded);
    // Writes the first countdown text at once, for instance "Close in 5 s", so the text of an
    // earlier advert is not seen.
    Update(0);
    SetProcessing(true);
}

void HouseAdNetwork::Update(float dt) {
    Ad* ad = Find(showing_);
    // Also reached after Release has cleared showing_ during a countdown: Release leaves
    // processing on, and the next frame switches it off here.
    if (!ad) {
        SetProcessing(false);
        return;
    }
    countdown_ = std::max(0.0f, countdown_ - dt);
    // Rounded up, so 4.2 shows as 5 and 0.1 as 1; the text never says 0 while time remains.
    const int seconds = static_cast<int>(std::ceil(countdown_));
    const bool reward = ad->kind == AdUnitKind::Rewarded;
    if (countdown_ > 0) {
        SetText("Panel/TextAdCountdown",
                (reward ? "Reward in " : "Close in ") + std::to_string(seconds) + " s");
        return;
    }
    // The flag limits the grant to one for each showing, even if Update runs again before the
    // close. The handler is called when the countdown ends, not when the advert is closed.
    if (reward && !rewardEarned_) {
        rewardEarned_ = true;
        SetText("Panel/TextAdCountdown", "Reward earned: close to collect");
        if (ad->handlers.RewardEarned) ad->handlers.RewardEarned();
    } else if (!reward) {
        SetText("Panel/TextAdCountdown", "");
        if (close_) close_->SetActive(true);
    }
    SetProcessing(false);  // nothing moves until the close
}

bool HouseAdNetwork::PressButton(std::string_view Tag) {
    if (Tag != CloseTag) return false;
    // The tag counts as handled even while the button is hidden, so an early press does nothing
    // but still returns true.
    if (showing_ >= 0 && close_ && close_->ActiveInHierarchy()) CloseFullScreen();
    return true;
}

void HouseAdNetwork::CloseFullScreen() {
    Ad* ad = Find(showing_);
    // All state is reset before the Closed handler runs. The handler may then show another advert:
    // with showing_ still set that Show would be ignored, and a later SetProcessing(false) would
    // stop the new countdown.
    showing_ = -1;
    if (full_) full_->SetActive(false);
    SetProcessing(false);
    if (ad && ad->handlers.Closed) ad->handlers.Closed();
}

void HouseAdNetwork::Hide(AdId id) {
    const Ad* ad = Find(id);
    // All banners share the one strip, so hiding any of them hides it.
    if (ad && ad->kind == AdUnitKind::Banner && banner_) banner_->SetActive(false);
}

// Takes the advert off the screen without calling Closed, and drops its handlers with the entry.
void HouseAdNetwork::Release(AdId id) {
    if (id == showing_) {
        showing_ = -1;
        if (full_) full_->SetActive(false);
    }
    ads_.erase(id);
}

Vec2 HouseAdNetwork::BannerPixels(AdId) const {
    // A zero size until Initialize has found the strip.
    if (!banner_) return {};
    const Rect r = scene_.ScreenRect(*banner_);
    return {r.w, r.h};
}

void HouseAdNetwork::SetPartnerOption(std::string_view Network, std::string_view Key,
                                      std::string_view Value) {
    partners_[std::string(Network) + "." + std::string(Key)] = std::string(Value);
}

const AdRequest* HouseAdNetwork::LastRequest(AdId id) const {
    const Ad* ad = Find(id);
    // The pointer leads into the ads_ entry and is good only until Release of that id.
    return ad ? &ad->lastRequest : nullptr;
}

}  // namespace qv
